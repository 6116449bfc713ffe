/*
 * Builds a small fixed-size box with the product's name, a support address and an OK button. The
 * address is a label that behaves like a link: a left click, or Enter or Space while it has the
 * focus, runs a callback that hands the address to the desktop as a mail link. Both the link and
 * the button close the box as accepted.
 */
#include "dialogs/about.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <algorithm>

#include "dialogs/MainWindowState.h"
#include "engine/FuncBox.h"

namespace {

// A label that acts on a click with the left button, and, reached by Tab, on Enter or Space.
class LinkLabel final : public QLabel {
public:
    // A plain label takes no focus; the strong policy lets both Tab and a click give it, without
    // which the key handler would never run.
    LinkLabel(QWidget* parent, std::function<void()> onClick) : QLabel(parent), onClick_(std::move(onClick)) {
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    // Acts on release and within the label's bounds, so a press can still be called off by
    // dragging the pointer away first.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) onClick_();
    }
    void keyPressEvent(QKeyEvent* event) override {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // The Enter key of the number pad arrives with the keypad modifier, which is masked
            // out here. With Ctrl, Alt or Shift held, the key goes on to the base class instead.
            if (event->modifiers() & ~Qt::KeypadModifier) break;
            // taken here, so that Enter does not press the box's default button instead
            event->accept();
            onClick_();
            return;
        default:
            break;
        }
        QLabel::keyPressEvent(event);
    }
    // paintEvent draws the frame according to the focus, so gaining or losing the focus has to ask
    // for a new paint; otherwise the frame would appear late or stay behind.
    void focusInEvent(QFocusEvent* event) override {
        QLabel::focusInEvent(event);
        update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QLabel::focusOutEvent(event);
        update();
    }
    void paintEvent(QPaintEvent* event) override {
        QLabel::paintEvent(event);
        if (!hasFocus()) return;
        // where the keyboard is
        QStylePainter p(this);
        QStyleOptionFocusRect opt;
        opt.initFrom(this);
        opt.rect = contentsRect();
        // The label is wider than most texts, so the frame is cut to the text plus 4 pixels: a
        // text of 150 gives a frame of 154. A text too long for the label keeps the frame at the
        // label's width.
        opt.rect.setWidth(std::min(opt.rect.width(), fontMetrics().horizontalAdvance(text()) + 4));
        p.drawPrimitive(QStyle::PE_FrameFocusRect, opt);
    }

private:
    std::function<void()> onClick_;
};

} // namespace

TfmAbout::TfmAbout(QWidget* owner) : kvui::FormBase(owner, "fmAbout") {
    SetFixedClientSize(400, 170);

    auto* product = new QLabel(QStringLiteral("Korvane DateienVergleich Version 4.1"), this);
    QFont big = product->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 2);
    product->setFont(big);
    product->setAlignment(Qt::AlignCenter);
    product->setGeometry(10, 10, 380, 26);

    lblFullOrder = new QLabel(QStringLiteral("Kontakt Info für Support"), this);
    lblFullOrder->setObjectName(QStringLiteral("lblFullOrder"));
    lblFullOrder->setGeometry(30, 50, 340, 20);

    lblOnline = new QLabel(QStringLiteral("online:"), this);
    lblOnline->setObjectName(QStringLiteral("lblOnline"));
    QFont bold = lblOnline->font();
    bold.setBold(true);
    lblOnline->setFont(bold);
    lblOnline->setGeometry(30, 80, 60, 20);

    lblWebsite = new LinkLabel(this, [this] { lblWebsiteClick(); });
    lblWebsite->setObjectName(QStringLiteral("lblWebsite"));
    lblWebsite->setTextFormat(Qt::PlainText);
    // This text is also the address used: lblWebsiteClick reads it back from the label, so any
    // decoration added here would end up in the mail link.
    lblWebsite->setText(QString::fromUtf8(SupportAddress()));
    QFont link = bold;
    link.setUnderline(true);
    lblWebsite->setFont(link);
    lblWebsite->setStyleSheet(QStringLiteral("color: blue;"));
    lblWebsite->setCursor(Qt::PointingHandCursor);
    lblWebsite->setGeometry(95, 80, 280, 20);

    btnOK = new QPushButton(QApplication::style()->standardIcon(QStyle::SP_DialogOkButton),
                            QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnOK->setGeometry(150, 125, 100, 30);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
}

void TfmAbout::btnOKClick() {
    accept();
}

// Runs from the mouse and the key handler of the label alike, through the callback given to it in
// the constructor.
void TfmAbout::lblWebsiteClick() {
    // the desktop's mail program; its failure has had its message, and the box closes either way
    TFunctionBox::OpenWithShell("mailto:" + lblWebsite->text().toStdString());
    accept();
}
