/*
 * Draws the start-up picture in code, shows it before the event loop runs, and offers a wait that
 * keeps it visible. Wait takes its end from WaitEnd and polls the clock between sleeps, blocking
 * the calling thread throughout. A Splash needs an existing QApplication, because its constructor
 * already builds a pixmap.
 */
#include "platform/qt/Splash.h"

#include <QApplication>
#include <QPainter>
#include <chrono>
#include <thread>

namespace kvsplash {

int64_t MonotonicMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Dividing first drops the fraction of the starting second: start 5700 with 2 seconds gives (5 +
// 2) * 1000 = 7000, a wait of 1300 ms.
int64_t WaitEnd(int64_t startMs, int seconds) {
    return (startMs / 1000 + seconds) * 1000;
}

void Wait(int seconds, const std::function<int64_t()>& now, const std::function<void()>& sleep) {
    if (seconds <= 0) return;
    const int64_t start = now();
    const int64_t end = WaitEnd(start, seconds);
    // a clock that went backwards cannot stretch the wait beyond its length
    const int64_t longest = int64_t{seconds} * 1000;
    for (int64_t t = start; t < end; t = now()) {
        if (t < start || t - start >= longest) break;
        if (sleep)
            sleep();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

namespace {

QPixmap SplashPicture() {
    QPixmap pix(420, 180);
    pix.fill(QColor(0xF4, 0xF1, 0xE8));
    QPainter p(&pix);
    p.setPen(QPen(QColor(0x80, 0x00, 0x00), 3));
    // The 3 pixel pen is centred on the outline, so a 417 x 177 rectangle at (1, 1) makes the
    // frame just fill the picture.
    p.drawRect(pix.rect().adjusted(1, 1, -2, -2));
    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(22);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(0x20, 0x20, 0x60));
    p.drawText(QRect(0, 30, pix.width(), 40), Qt::AlignCenter, QStringLiteral("Korvane DateienVergleich"));
    title.setPixelSize(16);
    p.setFont(title);
    p.drawText(QRect(0, 70, pix.width(), 30), Qt::AlignCenter, QStringLiteral("Version 4.1"));
    QFont motto(QStringLiteral("DejaVu Sans"));
    motto.setPixelSize(13);
    motto.setItalic(true);
    motto.setBold(true);
    p.setFont(motto);
    p.setPen(QColor(0xC0, 0x00, 0x00));
    p.drawText(QRect(0, 120, pix.width(), 30), Qt::AlignCenter,
               QStringLiteral("Korvane - Findet die Nadel im Heustock"));
    return pix;
}

} // namespace

Splash::Splash() : screen_(SplashPicture()) {}

void Splash::Show() {
    screen_.show();
    // painted at once: the start-up that follows does not return to the event loop for a while
    screen_.repaint();
    // User input is held back, not dropped: it stays queued for the event loop.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Splash::Close() {
    screen_.close();
}

} // namespace kvsplash
