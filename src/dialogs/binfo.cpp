/*
 * Compares two files byte by byte and reports in a status bar whether they are identical, differ
 * in size or content, or are both empty. A click on the compare button completes and checks the
 * two names, switches to the busy state, runs CompareFiles in the same thread and turns its code
 * into a text. The files are read through a reader made by readerFactory, which by default
 * supplies the POSIX one below. The lamp, the wait cursor and the text change together in
 * SetCompareStatus, so that is the place to go through for any change of state.
 */
#include "dialogs/binfo.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "dialogs/MainWindowState.h"
#include "engine/FuncBox.h"
#include "platform/core/FileAccess.h"
#include "platform/qt/UserInteraction.h"

namespace {

// Bytes read per pass from each file; one buffer of this size per file.
constexpr int64_t kBlock = 256 * 1024;

// Owns one file descriptor, with -1 meaning none. Open gives up whatever was held before, and the
// destructor closes the rest, so CompareFiles can return from anywhere without closing its files
// itself.
class PosixReader final : public BinFileReader {
public:
    ~PosixReader() override { Close(); }
    bool Open(const std::string& path) override {
        Close();
        // never blocks, should a FIFO have taken the file's place since the check
        fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) return false;
        // Asks about the descriptor just opened and not about the path, so the answer holds for
        // the very file that will be read. Directories, devices and pipes are turned away.
        struct stat st {};
        if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
            Close();
            return false;
        }
        ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
        return true;
    }
    bool Size(int64_t& size) override {
        struct stat st {};
        if (fd_ < 0 || ::fstat(fd_, &st) != 0) return false;
        size = static_cast<int64_t>(st.st_size);
        return true;
    }
    // Fills the buffer as far as the file allows: a read may deliver less than asked, so it is
    // repeated until n bytes are there. A result below n therefore means the end of the file, on
    // which CompareFiles relies; -1 means an error, and the bytes read before it are dropped.
    int64_t Read(char* buffer, int64_t n) override {
        int64_t got = 0;
        while (got < n) {
            const ssize_t r = ::read(fd_, buffer + got, static_cast<size_t>(n - got));
            // A signal interrupted the call before it delivered anything; this is no failure, so
            // the same read is tried again.
            if (r < 0 && errno == EINTR) continue;
            if (r < 0) return -1;
            if (r == 0) break;
            got += r;
        }
        return got;
    }
    // Resetting the descriptor makes a second call harmless; without it a number since reused for
    // another file could be closed.
    void Close() override {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

QPixmap Lamp(const QColor& colour) {
    QPixmap pix(16, 16);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.setBrush(colour);
    p.drawEllipse(2, 2, 11, 11);
    return pix;
}

// The lamp panel of the status bar, drawn by the window.
class LampPanel final : public QWidget {
public:
    // The form is borrowed, not owned. It holds the lamp pictures and the index, so the panel has
    // no state of its own that could fall out of step.
    LampPanel(TfmBinForm* form, QWidget* parent) : QWidget(parent), form_(form) { setFixedWidth(18); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        form_->stsCmpStsDrawPanel(p, 0, rect());
    }

private:
    TfmBinForm* form_;
};

QLabel* FixedText(const char* text, const char* colour, QWidget* parent) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setTextFormat(Qt::PlainText);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(colour)));
    return l;
}

constexpr const char* kInvalid = "Ungültiger Pfad zu Verzeichnis oder Datei existiert nicht. ";
constexpr const char* kUnavailable = "Gewählte Dateien sind zur Zeit nicht verfügbar ";

} // namespace

BinNameField::BinNameField(QWidget* parent) : QLineEdit(parent) {}

// Keeps the name's bytes beside the text made from them. A file name need not be valid in the
// current encoding, and decoding such a name may lose bytes. Setting the text from here emits no
// textEdited, so it does not reset the status as typing does.
void BinNameField::SetName(const std::string& name) {
    raw_ = name;
    shown_ = QFile::decodeName(name.c_str());
    setText(shown_);
}

// While the text is still the one SetName put there, the original bytes are returned; once it has
// been edited, the text is encoded afresh. Typing a change and undoing it brings the original
// bytes back.
std::string BinNameField::Name() const {
    return text() == shown_ ? raw_ : QFile::encodeName(text()).toStdString();
}

TfmBinForm::TfmBinForm(QWidget* owner) : kvui::FormBase(owner, "fmBinForm") {
    setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint);
    SetFixedClientSize(600, 300);
    // The directory is remembered when the form is built, so bare file names keep their meaning if
    // the current directory changes later.
    binHome = fileaccess::CurrentDirectory();
    // Each call makes a fresh reader; CompareFiles asks for two, since both files are open at
    // once. Another BinFileReader can be put in here without touching the comparison.
    readerFactory = [] { return std::make_unique<PosixReader>(); };
    img3Cols = {Lamp(QColor(0xE0, 0x20, 0x20)), Lamp(QColor(0x20, 0xC0, 0x20))};

    QLabel* head = FixedText("Wenn Datei 2 identisch ist mit Datei 1, ist sie redundant.", "blue", this);
    head->setAlignment(Qt::AlignCenter);
    head->setGeometry(10, 10, 580, 20);
    const char* lines[3] = {
        "Der Binär-Vergleich liest 2 Dateien byteweise. Es kommt zu 2 möglichen Resultaten:",
        "Die Dateien sind identisch oder nicht identisch. Um die Differenzen zu finden, muß",
        "die zugehörige Applikation gestartet werden (zB Microsoft Word für .doc Dateien)"};
    for (int i = 0; i < 3; ++i)
        FixedText(lines[i], "red", this)->setGeometry(10, 40 + i * 20, 580, 20);

    // The two rows differ in their height and names alone. The edit and browse parameters are
    // references to the form's members, so the new widgets land directly in txtF1, brw1 and their
    // counterparts.
    auto field = [this](const char* label, int y, BinNameField*& edit, QPushButton*& browse, const char* name,
                        const char* browseName) {
        auto* l = new QLabel(QString::fromUtf8(label), this);
        l->setGeometry(10, y + 3, 60, 20);
        edit = new BinNameField(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setAccessibleName(QString::fromUtf8(label));
        l->setBuddy(edit);
        edit->setGeometry(70, y, 470, 24);
        browse = new QPushButton(QStringLiteral("..."), this);
        browse->setObjectName(QString::fromLatin1(browseName));
        browse->setAccessibleName(QString::fromUtf8(label) + QStringLiteral(" wählen"));
        browse->setAutoDefault(false);
        browse->setGeometry(548, y, 40, 24);
    };
    field("Datei 1", 120, txtF1, brw1, "txtF1", "brw1");
    field("Datei 2", 155, txtF2, brw2, "txtF2", "brw2");

    btnComp1 = new QPushButton(QStringLiteral("&Vergleichen"), this);
    btnComp1->setObjectName(QStringLiteral("btnComp1"));
    btnComp1->setDefault(true);
    btnComp1->setGeometry(180, 200, 110, 28);
    btnClose1 = new QPushButton(QStringLiteral("&Abbruch"), this);
    btnClose1->setObjectName(QStringLiteral("btnClose1"));
    btnClose1->setAutoDefault(false);
    btnClose1->setGeometry(310, 200, 110, 28);

    stsCmpSts = new QStatusBar(this);
    stsCmpSts->setObjectName(QStringLiteral("stsCmpSts"));
    stsCmpSts->setSizeGripEnabled(false);
    stsCmpSts->setGeometry(0, 272, 600, 28);
    stsCmpSts->addWidget(new LampPanel(this, stsCmpSts));
    stsPanels[1] = new QLabel(QStringLiteral("Bereit"), stsCmpSts);
    stsPanels[1]->setFixedWidth(475);
    stsPanels[1]->setTextFormat(Qt::PlainText);
    stsCmpSts->addWidget(stsPanels[1]);
    stsPanels[2] = new QLabel(stsCmpSts);
    stsPanels[2]->setFixedWidth(100);
    stsPanels[2]->setAlignment(Qt::AlignCenter);
    stsCmpSts->addWidget(stsPanels[2]);

    // The first tick comes a second after the start; FormActivate fills the clock panel itself so
    // that it is not blank until then.
    timTim = new QTimer(this);
    timTim->setInterval(1000);
    connect(timTim, &QTimer::timeout, this, [this] { timTimTimer(); });
    timTim->start();

    connect(brw1, &QPushButton::clicked, this, [this] { brw1Click(); });
    connect(brw2, &QPushButton::clicked, this, [this] { brw2Click(); });
    connect(btnComp1, &QPushButton::clicked, this, [this] { btnComp1Click(); });
    // a name changed: the result shown was found for other files
    for (BinNameField* field : {txtF1, txtF2})
        connect(field, &QLineEdit::textEdited, this, [this] { SetCompareStatus(1, 0); });
    connect(btnClose1, &QPushButton::clicked, this, [this] { btnClose1Click(); });
}

// The override cursor belongs to the whole application, so a form destroyed while busy has to take
// it back or the wait cursor would remain.
TfmBinForm::~TfmBinForm() {
    if (busyCursor_) QGuiApplication::restoreOverrideCursor();
}

// Codes 1, 3, 5 and 6 are results of CompareFiles, while 0 and 2 are the idle and the running
// state. A code not listed, such as 4, gives an empty text.
std::string TfmBinForm::CompareStatusText(int code) {
    switch (code) {
    case 0:
        return "Bereit";
    case 1:
        return " Die Dateien sind nicht identisch. Unterschiedlicher Inhalt ";
    case 2:
        return "Vergleich der geladenen Dateien, bitte warten...";
    case 3:
        return " Die Dateien sind nicht identisch. Unterschiedliche Größe ";
    case 5:
        return " Die Dateien sind identisch ";
    case 6:
        return "Beide geöffneten Dateien sind leer ";
    default:
        return std::string();
    }
}

// Override cursors form a stack, so each one set has to be restored exactly once. The flag ensures
// this: two calls in a row with ready 0 push one cursor, and repeated calls with ready 1, which
// are common here, restore nothing that another part of the program has set.
void TfmBinForm::SetCompareStatus(int ready, int code) {
    if (ready == 0 && !busyCursor_) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        busyCursor_ = true;
    } else if (ready != 0 && busyCursor_) {
        QGuiApplication::restoreOverrideCursor();
        busyCursor_ = false;
    }
    // 0 picks the red lamp and any other value the green one, see stsCmpStsDrawPanel.
    BinLampIndex = ready;
    stsPanels[1]->setText(QString::fromUtf8(CompareStatusText(code)));
    // the comparison lets no window messages through: paint now
    if (isVisible()) {
        repaint();
        stsCmpSts->repaint();
    }
}

void TfmBinForm::stsCmpStsDrawPanel(QPainter& canvas, int panel, const QRect& rect) {
    if (panel != 0) return;
    const QPixmap& lamp = img3Cols[BinLampIndex == 0 ? 0 : 1];
    canvas.drawPixmap(rect.left(), rect.top() + 1, lamp);
}

void TfmBinForm::timTimTimer() {
    stsPanels[2]->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
}

// Takes over the file name for the one pane the main window names; the other field keeps what it
// held, so two files can be gathered one after the other.
void TfmBinForm::FormActivate() {
    const MainWindowState& m = Main();
    if (m.BinaryFilePane == 1) txtF1->SetName(m.BinaryFileName);
    if (m.BinaryFilePane == 2) txtF2->SetName(m.BinaryFileName);
    timTimTimer();
    SetCompareStatus(1, 0);
}

// The former result is cleared before the file dialog opens and stays cleared if the dialog is
// cancelled, in which case the name is left as it was.
void TfmBinForm::Browse(BinNameField* field) {
    SetCompareStatus(1, 0);
    kvui::FileDialogRequest request{kvui::ParseFilter("All Files|*.*"), 1, std::string()};
    if (kvui::Ui().OpenFileName(request)) field->SetName(request.fileName);
}

void TfmBinForm::brw1Click() {
    Browse(txtF1);
}

void TfmBinForm::brw2Click() {
    Browse(txtF2);
}

void TfmBinForm::btnClose1Click() {
    reject();
}

void TfmBinForm::btnComp1Click() {
    // the last result belongs to the names it was found for, not to the ones about to be checked
    SetCompareStatus(1, 0);
    std::array<std::string, 2> names;
    BinNameField* fields[2] = {txtF1, txtF2};
    for (int i = 0; i < 2; ++i) {
        std::string name = fields[i]->Name();
        // A name without a slash is taken to lie in binHome: with "/home/data", "a.doc" becomes
        // "/home/data/a.doc". The test for a trailing slash keeps a home of "/" from giving
        // "//a.doc". A name with a slash anywhere, even "sub/a.doc", is passed on unchanged.
        if (name.find('/') == std::string::npos)
            name = (binHome.empty() || binHome.back() != '/' ? binHome + "/" : binHome) + name;
        const int access = TFunctionBox::CheckFileAccess(name);
        // The first name that fails ends the attempt and gets the focus, so file 2 is not looked
        // at until file 1 is in order.
        if (access != 0) {
            kvui::Ui().Message(access == 1 ? kInvalid : kUnavailable, kvui::Icon::Exclamation,
                               kvui::Buttons::Ok);
            fields[i]->setFocus();
            return;
        }
        // Shows the completed name in the field. Its bytes are kept, so the next click finds a
        // name with a slash and adds nothing.
        fields[i]->SetName(name);
        names[static_cast<size_t>(i)] = name;
    }
    // Painted at once because the comparison below blocks the event loop; otherwise the completed
    // names would appear only after it.
    txtF1->repaint();
    txtF2->repaint();
    SetCompareStatus(0, 2);
    int failedField = 0;
    // A result of 0 or more is a status code; a negative one means failure, and failedField then
    // holds the index of the field, 0 or 1.
    const int code = CompareFiles(names[0], names[1], failedField);
    if (code >= 0) {
        SetCompareStatus(1, code);
        return;
    }
    // a file vanished or became unreadable after its check
    SetCompareStatus(1, 0);
    kvui::Ui().Message(kUnavailable, kvui::Icon::Exclamation, kvui::Buttons::Ok);
    fields[failedField]->setFocus();
}

// Returns 1 for different content, 3 for different size, 5 for identical, 6 for both empty, and -1
// when a file cannot be opened, measured or read. failedField is set in the last case alone.
int TfmBinForm::CompareFiles(const std::string& name1, const std::string& name2, int& failedField) {
    const std::unique_ptr<BinFileReader> f1 = readerFactory(), f2 = readerFactory();
    int64_t size1 = 0, size2 = 0;
    if (!f1->Open(name1) || !f1->Size(size1)) {
        failedField = 0;
        return -1;
    }
    if (!f2->Open(name2) || !f2->Size(size2)) {
        failedField = 1;
        return -1;
    }
    // A size of 0 is no proof of emptiness: files such as those of /proc say 0 until they are read,
    // so then the contents alone decide.
    const bool sizesKnown = size1 != 0 && size2 != 0;
    // Two known sizes that differ settle the matter without reading a byte.
    if (sizesKnown && size1 != size2) return 3;
    // Small files get small buffers. With two files of 1000 bytes the block is 1000, so the first
    // pass fills it and does not end the loop; the second reads 0 bytes from both, finds the end
    // and returns 5. That extra pass also notices a file that has grown meanwhile.
    const int64_t block = sizesKnown ? std::min<int64_t>(kBlock, size1) : kBlock;
    std::vector<char> b1(static_cast<size_t>(block)), b2(static_cast<size_t>(block));
    int64_t total = 0;
    for (;;) {
        const int64_t n1 = f1->Read(b1.data(), block);
        if (n1 < 0) {
            failedField = 0;
            return -1;
        }
        const int64_t n2 = f2->Read(b2.data(), block);
        if (n2 < 0) {
            failedField = 1;
            return -1;
        }
        // Just the part both reads delivered is compared, and content is judged before length.
        // With unknown sizes, 10 and 12 bytes that agree in the first 10 give 3, but a difference
        // within those 10 gives 1.
        const size_t common = static_cast<size_t>(std::min(n1, n2));
        if (std::memcmp(b1.data(), b2.data(), common) != 0) return 1;
        // a file that changed its size since it was measured is not identical to the other; of two
        // whose size was not known, the shorter one differs in size
        if (n1 != n2) return sizesKnown ? 1 : 3;
        // Reached when both blocks are equal in length and content, so one total serves for both
        // files. A block that is not full marks the end, and a total still at 0 there means that
        // neither file had any content.
        total += n1;
        if (n1 < block) return total == 0 ? 6 : 5;
    }
}
