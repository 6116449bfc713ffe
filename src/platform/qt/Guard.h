#pragma once
// Exceptions never travel through Qt's event loop: every command starts inside a guard that catches
// them and hands them to the fatal-error handler, and the application object catches whatever a
// guard missed.
#include <QApplication>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

namespace kvguard {

using FatalErrorHandler = std::function<void(const std::string& message)>;

// The handler for exceptions that no routine caught (nullptr: a line on standard error).
void SetFatalErrorHandler(FatalErrorHandler handler);
void ReportFatal(const std::string& message);

// Runs the function and reports whatever it throws.
void Run(const std::function<void()>& body);

// A slot body wrapped in Run. A body that takes none of the signal's arguments is called without them.
template <class F> auto Guarded(F body) {
    return [body = std::move(body)](auto&&... args) {
        Run([&] {
            if constexpr (std::is_invocable_v<const F&, decltype(args)...>)
                body(std::forward<decltype(args)>(args)...);
            else
                body();
        });
    };
}

class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace kvguard
