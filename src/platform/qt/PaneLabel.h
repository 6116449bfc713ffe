#pragma once
// The heading of a pane: the name of the file or directory it shows. The caption is kept as the raw
// bytes of the name, which every disk call needs, and shown decoded, always as plain text. A label too
// narrow for its path shows it shortened in the middle, so that both the start of the path and the
// name at its end stay in sight; the whole path is the tooltip.
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <string>

class PaneLabel final : public QLabel {
public:
    explicit PaneLabel(QWidget* parent = nullptr) : QLabel(parent) {
        setTextFormat(Qt::PlainText);
        setAlignment(Qt::AlignCenter);
    }
    void SetCaption(const std::string& caption) {
        caption_ = caption;
        setText(QFile::decodeName(caption.c_str()));
        setToolTip(text());
        update();
    }
    const std::string& Caption() const { return caption_; }
    // The caption for texts meant for the user (UTF-8).
    std::string Shown() const { return text().toStdString(); }
    // The text as the label draws it in its present width.
    QString Painted() const {
        return fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        drawFrame(&p);
        style()->drawItemText(&p, contentsRect(), static_cast<int>(alignment()), palette(), isEnabled(),
                              Painted(), foregroundRole());
    }

private:
    std::string caption_;
};
