#pragma once
// The print sink on a QPrinter (a system printer or a PDF file): "Courier New" 10 (fontconfig finds
// a metric twin), lines textHeight + 2 apart from the top of the printable area, bold between lines,
// TAB to the next multiple of 8 columns, other control characters as blanks. A new sheet is started
// only when output follows a form feed, so a job that ends on a full page leaves no blank sheet.
#include <QFont>
#include <memory>

#include "platform/core/PrintSink.h"

class QPainter;
class QPrinter;

namespace kvprint {

class QtPrintSink final : public PrintSink {
public:
    explicit QtPrintSink(QPrinter& printer);
    ~QtPrintSink() override;

    bool Measure(PrintMetrics& metrics) override;
    bool Begin() override;
    bool SetBold(bool on) override;
    bool Line(std::string_view text) override;
    bool Text(std::string_view text) override;
    bool NextPage() override;
    bool End() override;
    void Abort() override;

private:
    bool Ready();
    bool Draw(std::string_view text);
    bool Failed() const;

    QPrinter& printer_;
    std::unique_ptr<QPainter> painter_;
    QFont font_;
    PrintMetrics metrics_;
    bool bold_ = false;
    bool pagePending_ = false;
    int row_ = 0;    // line of the page being written
    int column_ = 0; // printed columns of that line so far
};

} // namespace kvprint
