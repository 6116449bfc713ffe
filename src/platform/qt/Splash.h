#pragma once
// The splash screen shown while the program starts, and the short wait that keeps it on the screen.
#include <QSplashScreen>
#include <cstdint>
#include <functional>

namespace kvsplash {

// Milliseconds of a monotonic clock; it never wraps.
int64_t MonotonicMs();

// The wait ends when the whole seconds of the clock have advanced by the given number, so it lasts
// between seconds - 1 and seconds; the moment (in the clock's milliseconds) at which it ends.
int64_t WaitEnd(int64_t startMs, int seconds);

// Waits in 1 ms sleeps until WaitEnd; nothing else runs meanwhile. 0 seconds returns at once.
void Wait(int seconds, const std::function<int64_t()>& now = MonotonicMs,
          const std::function<void()>& sleep = {});

// The splash form: shown and painted at once.
class Splash {
public:
    Splash();
    void Show();
    void Close();
    QSplashScreen* Screen() { return &screen_; }

private:
    QSplashScreen screen_;
};

} // namespace kvsplash
