/*
 * Gives dialog forms their show, activate and close behaviour. An event filter on the application
 * remembers the window activated last, and runs a form's activation hook when focus comes from
 * another window of the program's own. Showing a form runs the hook directly and tells the filter,
 * while closing is led through done(), where a flag guards the close hook.
 */
#include "platform/qt/FormBase.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>

#include "platform/qt/UserInteraction.h"

namespace kvui {

namespace {

// Follows which top-level window of the program was activated last, so that a form can tell where
// the focus came back from.
class ActivationTracker final : public QObject {
public:
    // Created at the first call, which needs an existing QApplication: qApp must not be null when
    // the filter is installed.
    static ActivationTracker& Get() {
        static ActivationTracker* tracker = [] {
            auto* t = new ActivationTracker;
            qApp->installEventFilter(t);
            return t;
        }();
        return *tracker;
    }

    void Shown(QWidget* window) { current_ = window; }

protected:
    // Returns false on every path, so it watches the events without holding any back.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::WindowActivate || !watched->isWidgetType()) return false;
        auto* window = static_cast<QWidget*>(watched);
        if (!window->isWindow()) return false;
        QWidget* previous = current_;
        current_ = window;
        // Coming back from another program brings no other window of ours in between, so previous
        // is still this window and the hook does not run.
        if (previous == window) return false;
        // After a message box, previous is that box and fails the test. If the previous window has
        // been destroyed, the QPointer is null, which fails it as well.
        if (auto* form = qobject_cast<FormBase*>(window); form && IsFormOfOurs(previous)) form->RunActivate();
        return false;
    }

private:
    QPointer<QWidget> current_;
};

} // namespace

bool IsFormOfOurs(const QWidget* window) {
    return window && (qobject_cast<const FormBase*>(window) || qobject_cast<const QMainWindow*>(window));
}

FormBase::FormBase(QWidget* owner, const char* objectName) : QDialog(owner) {
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(QStringLiteral("Korvane DateienVergleich Version 4.1"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    ActivationTracker::Get();
}

void FormBase::SetFixedClientSize(int width, int height) {
    setFixedSize(width, height);
}

int FormBase::ShowModal() {
    return Ui().RunModal(*this);
}

void FormBase::ShowModeless() {
    // For a hidden form, show() reaches RunActivate through showEvent; an open one gets no such
    // event, so the hook is called here.
    if (!isVisible()) {
        show();
    } else {
        RunActivate();
    }
    raise();
    activateWindow();
}

void FormBase::RunActivate() {
    FormActivate();
}

void FormBase::CentreOnOwner() {
    const QWidget* owner = parentWidget();
    QRect area;
    if (owner && owner->isVisible())
        area = owner->frameGeometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    // With neither a visible owner nor a screen the area stays invalid and the form keeps its
    // place.
    if (area.isValid()) move(area.center() - QPoint(width() / 2, height() / 2));
}

void FormBase::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, for instance on restoring a minimised
    // window; the form was not opened anew and must not jump or run its hook.
    if (event->spontaneous()) return;
    closing_ = false;
    CentreOnOwner();
    // Told before the window's own activation event arrives: the filter then finds previous equal
    // to this form and does not run the hook a second time.
    ActivationTracker::Get().Shown(this);
    RunActivate();
}

void FormBase::done(int result) {
    if (!closing_) {
        // Set before the hook, so that a close started inside FormClose does not call it again.
        // The next showEvent clears it.
        closing_ = true;
        FormClose();
    }
    QDialog::done(result);
}

void FormBase::closeEvent(QCloseEvent* event) {
    // the close button: a rejection, through done() so that FormClose runs once
    if (isVisible() && !closing_) {
        // The event is refused because reject() does the hiding itself; with closing_ set, a close
        // event goes on to QDialog.
        event->ignore();
        reject();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace kvui
