/*
 * Turns raw memory counts into nine display strings and builds the fixed-size window with the nine
 * labels that take them. MemoryValueTexts() and the form do not call each other: what ties them is
 * a shared order, three rows each of total, available and share, which the constructor's tables
 * and ValueLabels() repeat. A change to that order has to be made in all of these places together.
 * The constructor creates the labels first and sets the captions last, because SetCaptions()
 * writes through the label pointers.
 */
#include "dialogs/MemForm.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {

QFont CourierBold() {
    QFont f(QStringLiteral("Courier New"), 10);
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setBold(true);
    return f;
}

} // namespace

std::array<std::string, 9> MemoryValueTexts(const memstatus::MemoryCounts& c) {
    std::array<std::string, 9> out;
    const uint64_t pairs[3][2] = {
        {c.totalPhys, c.availPhys}, {c.totalPageFile, c.availPageFile}, {c.totalVirtual, c.availVirtual}};
    for (size_t k = 0; k < 3; ++k) {
        // Both divisions drop the fraction, so 1023 bytes count as 0 KB. With 1048576 KB in total
        // and 524288 KB available, the divisor below is 10485 and the share 50. A total under 100
        // KB would make that divisor 0, hence the fixed 0 for it.
        const uint64_t totalKB = pairs[k][0] / 1024, availKB = pairs[k][1] / 1024;
        // the share against the total cut to whole hundreds of KB, as the overview always showed it
        const uint64_t percent = totalKB < 100 ? 0 : availKB / (totalKB / 100);
        // Row k fills three neighbouring slots: k = 1, the page file, goes to 3, 4 and 5.
        out[k * 3] = std::to_string(totalKB) + " KB";
        out[k * 3 + 1] = std::to_string(availKB) + " KB";
        out[k * 3 + 2] = std::to_string(percent) + "  %";
    }
    return out;
}

TfmMemForm::TfmMemForm(QWidget* owner) : kvui::FormBase(owner, "fmMemForm") {
    SetFixedClientSize(520, 330);
    setStyleSheet(QStringLiteral("TfmMemForm { background: silver; }"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(pal);

    lblTitle = new QLabel(QStringLiteral("Speicher Übersicht"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont title = CourierBold();
    title.setUnderline(true);
    title.setPointSize(12);
    lblTitle->setFont(title);
    lblTitle->setAlignment(Qt::AlignCenter);
    lblTitle->setGeometry(10, 10, 500, 24);

    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    frame->setGeometry(10, 44, 500, 9 * 24 + 8);

    // The four tables run in step by row index, and the null entries at 2, 5 and 8 are the share
    // rows, which have no caption. They hold the addresses of the members, so that the loop can
    // set the members themselves.
    QLabel** captions[9] = {&lblTotPhy, &lblAvailPhy,   nullptr,          &lblTotPage, &lblAvailPage,
                            nullptr,    &lblTotVirtual, &lblAvailVirtual, nullptr};
    const char* captionNames[9] = {"lblTotPhy",     "lblAvailPhy",     nullptr,
                                   "lblTotPage",    "lblAvailPage",    nullptr,
                                   "lblTotVirtual", "lblAvailVirtual", nullptr};
    QLabel** values[9] = {&lblTotPhyKB, &lblAPhyKB,    &lblAPhyPC,  &lblTotPageKB, &lblAPageKB,
                          &lblAPagePC,  &lblTotVirtKB, &lblAVirtKB, &lblAVirtPC};
    const char* valueNames[9] = {"lblTotPhyKB", "lblAPhyKB",    "lblAPhyPC",  "lblTotPageKB", "lblAPageKB",
                                 "lblAPagePC",  "lblTotVirtKB", "lblAVirtKB", "lblAVirtPC"};
    const char* colours[3] = {"white", "yellow", "aqua"};
    for (int i = 0; i < 9; ++i) {
        // Rows are 24 apart: the last, i = 8, starts at 240 and ends at 262, inside the frame,
        // which ends at 268.
        const int y = 48 + i * 24;
        // Three rows share a colour: i = 0 to 2 white, 3 to 5 yellow, 6 to 8 aqua.
        const QString style = QStringLiteral("background: %1;").arg(QLatin1String(colours[i / 3]));
        if (captions[i]) {
            auto* c = new QLabel(this);
            c->setObjectName(QString::fromLatin1(captionNames[i]));
            c->setFont(CourierBold());
            c->setTextFormat(Qt::PlainText);
            c->setGeometry(16, y, 320, 22);
            *captions[i] = c;
        }
        auto* v = new QLabel(this);
        v->setObjectName(QString::fromLatin1(valueNames[i]));
        v->setFont(CourierBold());
        v->setTextFormat(Qt::PlainText);
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        v->setAutoFillBackground(true);
        v->setStyleSheet(style);
        v->setGeometry(340, y, 164, 22);
        *values[i] = v;
    }

    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnOK->setGeometry(210, 286, 100, 30);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    // Has to follow the loop: until then the caption pointers are still null.
    FormCreate();
}

// The order must stay that of MemoryValueTexts(), since text and label are matched by index alone.
std::array<QLabel*, 9> TfmMemForm::ValueLabels() const {
    return {lblTotPhyKB, lblAPhyKB,    lblAPhyPC,  lblTotPageKB, lblAPageKB,
            lblAPagePC,  lblTotVirtKB, lblAVirtKB, lblAVirtPC};
}

void TfmMemForm::SetCaptions() {
    lblTotPhy->setText(QStringLiteral("Gesamt Speicher..................."));
    lblAvailPhy->setText(QStringLiteral("Verfügbarer Speicher.............."));
    lblTotPage->setText(QStringLiteral("Gesamt Platten-Speicher..........."));
    lblAvailPage->setText(QStringLiteral("Verfügbarer Platten Speicher......"));
    lblTotVirtual->setText(QStringLiteral("Gesamt Virtueller Speicher........"));
    lblAvailVirtual->setText(QStringLiteral("Verfügbarer Virtueller Speicher..."));
}

void TfmMemForm::FormCreate() {
    SetCaptions();
}

void TfmMemForm::FormActivate() {
    SetCaptions();
}

void TfmMemForm::btnOKClick() {
    accept();
}
