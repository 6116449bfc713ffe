/*
 * Prints text on a character grid, turning row_ and column_ into device coordinates. Measure fixes
 * the font and the line height, Begin opens the painter, the output calls go through Draw, and End
 * or Abort closes the job. Draw first calls Ready, which starts the sheet a form feed left
 * pending. Nothing here counts rows against the page height, so the caller has to call NextPage
 * itself.
 */
#include "platform/qt/QtPrintSink.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

namespace kvprint {

namespace {

QFont PrinterFont() {
    QFont f(QStringLiteral("Courier New"), 10);
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    return f;
}

} // namespace

QtPrintSink::QtPrintSink(QPrinter& printer) : printer_(printer), font_(PrinterFont()) {}

QtPrintSink::~QtPrintSink() {
    // A job that End has not closed is dropped; after End this does nothing, as painter_ is empty.
    Abort();
}

bool QtPrintSink::Failed() const {
    return printer_.printerState() == QPrinter::Error || printer_.printerState() == QPrinter::Aborted;
}

bool QtPrintSink::Measure(PrintMetrics& metrics) {
    font_ = PrinterFont();
    const QFontMetrics fm(font_, &printer_);
    // the height of a sample of every printable character, as the layout was made for
    QString sample;
    for (int c = 32; c <= 255; ++c)
        sample += QChar(c);
    metrics.textHeight = fm.size(Qt::TextSingleLine, sample).height();
    metrics.avgCharWidth = fm.averageCharWidth();
    const QRect page = printer_.pageLayout().paintRectPixels(printer_.resolution());
    metrics.pageWidth = page.width();
    metrics.pageHeight = page.height();
    metrics_ = metrics;
    return true;
}

bool QtPrintSink::Begin() {
    Abort();
    // A height of zero or less counts as not measured yet; with a height of 0 Draw would put the
    // lines just 2 pixels apart.
    if (metrics_.textHeight <= 0) {
        PrintMetrics m;
        Measure(m);
    }
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(&printer_)) {
        painter_.reset();
        return false;
    }
    bold_ = false;
    pagePending_ = false;
    row_ = 0;
    column_ = 0;
    painter_->setFont(font_);
    painter_->setPen(Qt::black);
    return !Failed();
}

bool QtPrintSink::SetBold(bool on) {
    if (!painter_) return false;
    bold_ = on;
    // Derived from font_, which stays regular, so that switching off restores the plain face.
    QFont f = font_;
    f.setBold(on);
    painter_->setFont(f);
    return true;
}

// Starts the sheet that a form feed asked for, now that something is written on it.
bool QtPrintSink::Ready() {
    if (!painter_ || Failed()) return false;
    if (!pagePending_) return true;
    pagePending_ = false;
    row_ = 0;
    column_ = 0;
    return printer_.newPage() && !Failed();
}

bool QtPrintSink::Draw(std::string_view text) {
    if (!Ready()) return false;
    const QString in = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    QString out;
    const int start = column_;
    for (const QChar c : in) {
        if (c == QLatin1Char('\t')) {
            // Column 10 gives 16 and so 6 blanks; a TAB at column 8 also goes on to 16.
            const int next = (column_ / 8 + 1) * 8;
            out += QString(next - column_, QLatin1Char(' '));
            column_ = next;
            continue;
        }
        out += c.unicode() < 32 || c.unicode() == 127 ? QChar(QLatin1Char(' ')) : c;
        ++column_;
    }
    const QFontMetrics fm(painter_->font(), painter_->device());
    // the painter's origin is the top left corner of the printable area
    const int x = start * fm.horizontalAdvance(QLatin1Char(' '));
    // drawText takes the baseline, hence the ascent: with a height of 20, row 3 has its top at 66.
    const int y = row_ * (metrics_.textHeight + 2) + fm.ascent();
    painter_->drawText(QPoint(x, y), out);
    return !Failed();
}

bool QtPrintSink::Line(std::string_view text) {
    if (!Draw(text)) return false;
    ++row_;
    column_ = 0;
    return true;
}

bool QtPrintSink::Text(std::string_view text) {
    return Draw(text);
}

bool QtPrintSink::NextPage() {
    if (!painter_ || Failed()) return false;
    pagePending_ = true;
    return true;
}

bool QtPrintSink::End() {
    if (!painter_) return false;
    const bool ok = painter_->end() && !Failed();
    painter_.reset();
    return ok;
}

void QtPrintSink::Abort() {
    if (!painter_) return;
    // Aborting comes before the painter ends, since ending it first would finish the job as a
    // complete one.
    printer_.abort();
    if (painter_->isActive()) painter_->end();
    painter_.reset();
}

} // namespace kvprint
