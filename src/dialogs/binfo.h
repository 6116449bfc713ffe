#pragma once
// The binary comparison window: tells whether two files are identical byte for byte. Modeless; the
// file loader offers it a file that is not text (BinaryFilePane, BinaryFileName), which every
// activation fills into that pane's field again.
#include <QLineEdit>
#include <QPixmap>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/qt/FormBase.h"

class QLabel;
class QPushButton;
class QStatusBar;
class QTimer;

// A file read from the start in blocks; what the comparison needs of the disk.
class BinFileReader {
public:
    virtual ~BinFileReader() = default;
    virtual bool Open(const std::string& path) = 0;
    // The size in bytes of the open file; false when it cannot be had.
    virtual bool Size(int64_t& size) = 0;
    // Reads up to n bytes; the count read (0 at the end), or -1 on a failure.
    virtual int64_t Read(char* buffer, int64_t n) = 0;
    virtual void Close() = 0;
};

// A name field that keeps the raw bytes of a name put into it while it shows that name; what the user
// types is taken as UTF-8.
class BinNameField final : public QLineEdit {
public:
    explicit BinNameField(QWidget* parent);
    void SetName(const std::string& name);
    std::string Name() const;

private:
    std::string raw_;
    QString shown_; // raw_ as the field showed it
};

class TfmBinForm final : public kvui::FormBase {
    Q_OBJECT
public:
    explicit TfmBinForm(QWidget* owner);
    ~TfmBinForm() override;

    // Ready: 0 busy (hourglass), 1 ready; Code: the status text (0 "Bereit", 1 different content,
    // 2 comparing, 3 different size, 5 identical, 6 both empty; others empty).
    void SetCompareStatus(int ready, int code);
    static std::string CompareStatusText(int code);

    void brw1Click();
    void brw2Click();
    void btnComp1Click();
    void btnClose1Click();
    void timTimTimer();
    void stsCmpStsDrawPanel(QPainter& canvas, int panel, const QRect& rect);

    // The comparison's reader for each file; tests put a failing one here.
    std::function<std::unique_ptr<BinFileReader>()> readerFactory;
    // The directory a bare name is completed with: the working directory when the window was made.
    std::string binHome;
    int BinLampIndex = 1;

    BinNameField* txtF1 = nullptr;
    BinNameField* txtF2 = nullptr;
    QPushButton* brw1 = nullptr;
    QPushButton* brw2 = nullptr;
    QPushButton* btnComp1 = nullptr;
    QPushButton* btnClose1 = nullptr;
    QStatusBar* stsCmpSts = nullptr;
    std::array<QLabel*, 3> stsPanels{}; // panel 0 is drawn by the window
    std::array<QPixmap, 2> img3Cols;    // the lamp: 0 busy, 1 ready
    QTimer* timTim = nullptr;

protected:
    void FormActivate() override;

private:
    void Browse(BinNameField* field);
    // The comparison of two checked files: a status code, or -1 when a file failed (failedField set).
    int CompareFiles(const std::string& name1, const std::string& name2, int& failedField);

    bool busyCursor_ = false;
};
