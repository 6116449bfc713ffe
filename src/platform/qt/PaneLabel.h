#pragma once
// The heading of a pane: the name of the file or directory it shows. The caption is kept as the raw
// bytes of the name, which every disk call needs, and shown decoded, always as plain text.
#include <QFile>
#include <QLabel>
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
    }
    const std::string& Caption() const { return caption_; }
    // The caption for texts meant for the user (UTF-8).
    std::string Shown() const { return text().toStdString(); }

private:
    std::string caption_;
};
