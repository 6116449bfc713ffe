/*
 * Turns an exception that leaves a guarded body or an event handler into one report, through the
 * installed handler or else on standard error. Run catches, ReportFatal reports, and notify sends
 * its event deliveries through Run.
 */
#include "platform/qt/Guard.h"

#include <cstdio>
#include <exception>
#include <new>

namespace kvguard {

namespace {
FatalErrorHandler& Handler() {
    static FatalErrorHandler handler;
    return handler;
}
} // namespace

void SetFatalErrorHandler(FatalErrorHandler handler) {
    Handler() = std::move(handler);
}

void ReportFatal(const std::string& message) {
    if (Handler()) {
        // a handler that fails itself (no memory left even for its box) must not end the program
        try {
            Handler()(message);
            return;
        } catch (...) {
        }
    }
    std::fprintf(stderr, "kv41: Programmabbruch wegen unerwartetem Fehler: %s\n", message.c_str());
}

void Run(const std::function<void()>& body) {
    try {
        body();
    } catch (const std::bad_alloc&) {
        // bad_alloc derives from std::exception, so its clause must stay before the general one.
        ReportFatal("nicht gen\xC3\xBCgend Arbeitsspeicher");
    } catch (const std::exception& e) {
        ReportFatal(e.what());
    } catch (...) {
        ReportFatal("unbekannter Fehler");
    }
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    bool result = false;
    // When the delivery throws, result stays false.
    Run([&] { result = QApplication::notify(receiver, event); });
    return result;
}

} // namespace kvguard
