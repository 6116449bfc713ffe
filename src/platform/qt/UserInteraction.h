#pragma once
// Everything that asks the user something or hands something to the desktop goes through this one
// service: message boxes, the open and save dialogs, opening a document or a web address, and the
// trash. The program uses the Qt implementation; tests install a scripted one, so that no test ever
// opens a modal window or a browser.
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

class QFileDialog;
class QMessageBox;
class QPrinter;
class QWidget;

namespace kvprint {
class PrintSink;
}

namespace kvui {

class FormBase;

enum class Icon { None, Stop, Exclamation, Question, Information };
enum class Buttons { Ok, YesNo, YesNoCancel };
enum class Answer { Ok, Yes, No, Cancel };

// Caption of every message box of the program.
inline constexpr const char* MessageCaption = "Korvane Programm-Meldung";

// One file type of an open or save dialog: "Text Dateien" with the pattern "*.txt".
struct FileType {
    std::string name;
    std::string pattern;
};
// Splits the form library's filter text "Name|Pattern|Name|Pattern..." into file types.
std::vector<FileType> ParseFilter(const std::string& filter);
// The name filters of a Qt file dialog; "*.*" becomes "*", so that names without a dot show too.
QStringList QtNameFilters(const std::vector<FileType>& types);

struct FileDialogRequest {
    std::vector<FileType> types;
    int typeIndex = 1;    // 1-based; in: preset, out: the type chosen
    std::string fileName; // raw bytes; in: preset, out: the name chosen
};

class UserInteraction {
public:
    virtual ~UserInteraction() = default;
    // Text in UTF-8 exactly as the program builds it; the box shows it as plain text.
    virtual Answer Message(const std::string& text, Icon icon, Buttons buttons) = 0;
    // False when the user cancelled.
    virtual bool OpenFileName(FileDialogRequest& request) = 0;
    virtual bool SaveFileName(FileDialogRequest& request) = 0;
    // A document (a local path, raw bytes) or a web address; false when the desktop could not open it.
    virtual bool OpenTarget(const std::string& target) = 0;
    // True only when the file really went to the trash.
    virtual bool MoveToTrash(const std::string& path) = 0;
    // Runs a dialog form modally; the dialog's result code (QDialog::Accepted or Rejected, or what the
    // form passed to done()).
    virtual int RunModal(FormBase& form) = 0;
    // Opens the help document (a local path, raw bytes) at a context (0: its contents); false when the
    // desktop could not open it.
    virtual bool OpenHelp(const std::string& document, int context) = 0;
    // The colour dialog on a colour value of the form library (red in the low byte); false when
    // cancelled, the value then unchanged.
    virtual bool ChooseColour(int32_t& colour) = 0;
    // Starts the desktop's plain text editor on a file (raw bytes), detached; false when none started.
    virtual bool StartEditor(const std::string& path) = 0;
    // The print dialog on the program's one printer (a system printer or a PDF file, no page
    // selection); false when cancelled. The printer keeps the choice for the next job.
    virtual bool PrintDialog1() { return false; }
    // True when the last print went into a file rather than to a printer.
    virtual bool PrintsToFile() const { return false; }
    // The printer as the last print dialog left it, for one job at a time; null when there is none.
    virtual kvprint::PrintSink* Printer() { return nullptr; }
};

// The service in use; the Qt implementation unless a test installed another.
UserInteraction& Ui();
// Installs a service (nullptr: back to the Qt implementation). The caller keeps ownership.
void SetUserInteraction(UserInteraction* service);

// While it lives, the normal cursor shows over the box or dialog being asked, also while the window
// is busy (Qt shows the busy state's override cursor over every window); the cursor of before comes
// back at its end. Every box and dialog of the service is asked under one.
class NormalCursorScope {
public:
    NormalCursorScope();
    ~NormalCursorScope();
    NormalCursorScope(const NormalCursorScope&) = delete;
    NormalCursorScope& operator=(const NormalCursorScope&) = delete;

private:
    bool pushed_ = false;
};

// Line ends of the program's texts (CR LF, LF CR, lone CR or LF) become single line breaks for display.
QString DisplayText(const std::string& text);

class QtUserInteraction final : public UserInteraction {
public:
    Answer Message(const std::string& text, Icon icon, Buttons buttons) override;
    bool OpenFileName(FileDialogRequest& request) override;
    bool SaveFileName(FileDialogRequest& request) override;
    bool OpenTarget(const std::string& target) override;
    bool MoveToTrash(const std::string& path) override;
    int RunModal(FormBase& form) override;
    bool OpenHelp(const std::string& document, int context) override;
    bool ChooseColour(int32_t& colour) override;
    bool StartEditor(const std::string& path) override;
    bool PrintDialog1() override;
    bool PrintsToFile() const override;
    kvprint::PrintSink* Printer() override;

    // The editor StartEditor runs: $KV_EDITOR when set, else the first known plain text editor on
    // PATH, else xdg-open; empty when there is none.
    static std::string EditorProgram();

    // The box Message shows, built but not shown.
    static QMessageBox* MakeMessageBox(const std::string& text, Icon icon, Buttons buttons, QWidget* parent);
    // The open (save false) or save dialog the file dialogs show, built but not shown. It carries no
    // caption of ours: Qt's own title for opening or saving.
    static QFileDialog* MakeFileDialog(const FileDialogRequest& request, bool save, QWidget* parent);

private:
    QPrinter& PrinterDevice();

    QPrinter* printer_ = nullptr;
    kvprint::PrintSink* sink_ = nullptr;
};

} // namespace kvui
