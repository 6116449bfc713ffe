#pragma once
// A user-interaction service that answers from a script and records every request with its exact
// text, for tests and the benchmark harness. An unscripted question is recorded as unexpected and
// answered with Cancel (No for Yes/No, Ok for a plain message); a dialog without a scripted answer
// counts as cancelled. Like the real service it asks every box and dialog under the normal cursor.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/PrintSink.h"
#include "platform/qt/UserInteraction.h"

namespace kvui {

class ScriptedUserInteraction final : public UserInteraction {
public:
    struct Record {
        enum Kind {
            Message,
            OpenDialog,
            SaveDialog,
            OpenTarget,
            Trash,
            Modal,
            Help,
            Colour,
            Editor,
            Print
        } kind = Message;
        // message text, the dialog's preset name, the target, the form's name, the help document or the
        // file given to the editor
        std::string text;
        Icon icon = Icon::None;
        Buttons buttons = Buttons::Ok;
        int typeIndex = 0; // the dialog's preset type; the help context; the colour offered
        bool unexpected = false;
    };

    // Installs itself as the service for its lifetime.
    ScriptedUserInteraction();
    ~ScriptedUserInteraction() override;

    // The answers to the next questions (Yes/No/Cancel boxes) in order; plain messages take none.
    void Answers(std::initializer_list<Answer> answers);
    // Answers every plain message (Ok button) from the script too, instead of acknowledging it.
    bool scriptPlainMessages = false;
    // The next open or save dialog returns this name and type; nullopt cancels it.
    void NextFile(std::optional<std::string> name, int typeIndex = 0);

    // Runs while a message box would be up, with its record (to look at the window and the cursor
    // meanwhile).
    std::function<void(const Record&)> onMessage;

    bool openTargetResult = true;
    bool trashResult = true;
    bool helpResult = true;
    bool editorResult = true;
    // whether the last print went into a file
    bool printsToFile = false;

    // The next modal form runs this step on the real, shown form (fill its controls, press a button);
    // a form still open after its step is rejected, and a form without a step counts as cancelled.
    using ModalStep = std::function<void(FormBase&)>;
    void NextModal(ModalStep step);
    // The next colour dialog returns this colour; nullopt cancels it.
    void NextColour(std::optional<int32_t> colour);
    // The next print dialog is confirmed or cancelled; a print dialog without an answer is cancelled.
    void NextPrint(bool confirm);
    // The printer of the jobs: the recording sink unless a test puts another in its place.
    kvprint::RecordingPrintSink recorder;
    kvprint::PrintSink* printSink = &recorder;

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
    bool PrintsToFile() const override { return printsToFile; }
    kvprint::PrintSink* Printer() override { return printSink; }

    const std::vector<Record>& Records() const { return records_; }
    // The texts of the message boxes shown, in order.
    std::vector<std::string> MessageTexts() const;
    bool AnyUnexpected() const;
    size_t PendingAnswers() const {
        return answers_.size() + files_.size() + modals_.size() + colours_.size() + prints_.size();
    }
    void Clear();

private:
    bool Dialog(FileDialogRequest& request, Record::Kind kind);

    UserInteraction* previous_ = nullptr;
    std::deque<Answer> answers_;
    struct FileAnswer {
        std::optional<std::string> name;
        int typeIndex;
    };
    std::deque<FileAnswer> files_;
    std::deque<ModalStep> modals_;
    std::deque<std::optional<int32_t>> colours_;
    std::deque<bool> prints_;
    std::vector<Record> records_;
};

} // namespace kvui
