#pragma once
// The one base of the program's dialog forms. A form is created once with the main window and shown
// again and again; it carries the program's caption, a fixed size and a close button only, and is
// centred on its owner when shown. Its hooks follow the form library's events:
// - FormActivate runs when the form is shown, and again when the focus comes back to it from another
//   window of ours (the main window or another form); never after our own message boxes or common
//   dialogs, never when the user comes back from another program;
// - FormClose runs on every close: accepted, rejected, Escape or the close button.
// A modal form is run through the user-interaction service (ShowModal), so that the scripted service
// of the tests can work the real form's controls instead of entering a modal loop.
#include <QDialog>

namespace kvui {

class FormBase : public QDialog {
    Q_OBJECT
public:
    // The form's object name is the form's name ("fmPref"); owner is the main window or null.
    FormBase(QWidget* owner, const char* objectName);

    // A fixed client size; the title bar keeps only the close button.
    void SetFixedClientSize(int width, int height);

    // Runs the form modally through the user-interaction service; the dialog's result code.
    int ShowModal();
    // Shows the form modeless, raised and activated (a second call on an open form only raises it and
    // runs its activation again).
    void ShowModeless();

    // The activation hook as the focus tracker calls it (tests may call it too).
    void RunActivate();

protected:
    virtual void FormActivate() {}
    virtual void FormClose() {}

    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CentreOnOwner();

    bool closing_ = false;
};

// True for the windows whose activation counts as "another form of ours": the main window and the
// dialog forms, not message boxes, file, colour or print dialogs.
bool IsFormOfOurs(const QWidget* window);

} // namespace kvui
