#pragma once
// Small parts that the insert and delete and the block transfer dialogs share.
#include <QFrame>
#include <QLabel>

namespace dlgparts {

// The bold, centred label with a pane's file name.
inline QLabel* FileNameLabel(QWidget* parent, const QString& name, int y, int width) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignCenter);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setGeometry(8, y, width, 18);
    return l;
}

// A thin horizontal bar between the halves and above the buttons.
inline void SeparatorBar(QWidget* parent, int y, int width) {
    auto* bar = new QFrame(parent);
    bar->setFrameShape(QFrame::HLine);
    bar->setFrameShadow(QFrame::Sunken);
    bar->setGeometry(8, y, width, 3);
}

} // namespace dlgparts
