#pragma once
// The about box: the support contact, whose mail address starts a new mail.
#include "platform/qt/FormBase.h"

class QLabel;
class QPushButton;

class TfmAbout final : public kvui::FormBase {
    Q_OBJECT
public:
    explicit TfmAbout(QWidget* owner);

    void btnOKClick();
    void lblWebsiteClick();

    QLabel* lblFullOrder = nullptr;
    QLabel* lblOnline = nullptr;
    QLabel* lblWebsite = nullptr;
    QPushButton* btnOK = nullptr;
};
