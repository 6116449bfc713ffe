/*
 * Stands in for the user: a question or dialog takes the front entry of its queue, and the request
 * is appended to records_ before the answer is returned. An empty queue marks the record
 * unexpected and yields a default answer, so a run goes on without waiting for anyone. Requests to
 * open a target, the help or the editor use no queue and return a preset flag. Construction
 * installs the object as the service and destruction reinstates the one before it, so nested
 * objects must be destroyed in reverse order.
 */
#include "platform/qt/ScriptedUserInteraction.h"

#include "platform/qt/FormBase.h"

namespace kvui {

namespace {
// The one service that is installed while a scripted one lives; kept here so that nesting restores it.
UserInteraction* g_installed = nullptr;
} // namespace

ScriptedUserInteraction::ScriptedUserInteraction() : previous_(g_installed) {
    g_installed = this;
    SetUserInteraction(this);
}

ScriptedUserInteraction::~ScriptedUserInteraction() {
    g_installed = previous_;
    SetUserInteraction(previous_);
}

void ScriptedUserInteraction::Answers(std::initializer_list<Answer> answers) {
    answers_.insert(answers_.end(), answers.begin(), answers.end());
}

void ScriptedUserInteraction::NextFile(std::optional<std::string> name, int typeIndex) {
    files_.push_back({std::move(name), typeIndex});
}

Answer ScriptedUserInteraction::Message(const std::string& text, Icon icon, Buttons buttons) {
    // asked as the real service asks: under the normal cursor
    NormalCursorScope normal;
    Record r;
    r.kind = Record::Message;
    r.text = text;
    r.icon = icon;
    r.buttons = buttons;
    // The callback gets the record before it is stored and before the script is looked at, so
    // unexpected is still false here.
    if (onMessage) onMessage(r);
    // A plain message leaves the queue alone, so that an answer meant for a later question is not
    // used up by it.
    if (buttons == Buttons::Ok && !scriptPlainMessages) {
        records_.push_back(r);
        return Answer::Ok;
    }
    if (answers_.empty()) {
        r.unexpected = true;
        records_.push_back(r);
        return buttons == Buttons::Ok ? Answer::Ok : buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }
    records_.push_back(r);
    const Answer a = answers_.front();
    answers_.pop_front();
    return a;
}

bool ScriptedUserInteraction::Dialog(FileDialogRequest& request, Record::Kind kind) {
    NormalCursorScope normal;
    Record r;
    r.kind = kind;
    r.text = request.fileName;
    r.typeIndex = request.typeIndex;
    if (files_.empty()) {
        r.unexpected = true;
        records_.push_back(r);
        return false;
    }
    records_.push_back(r);
    FileAnswer a = files_.front();
    files_.pop_front();
    // Cancelling leaves the request as it was, though the answer has been taken from the queue.
    if (!a.name) return false;
    request.fileName = *a.name;
    // A type of 0 or less keeps the type preset in the request.
    if (a.typeIndex > 0) request.typeIndex = a.typeIndex;
    return true;
}

bool ScriptedUserInteraction::OpenFileName(FileDialogRequest& request) {
    return Dialog(request, Record::OpenDialog);
}

bool ScriptedUserInteraction::SaveFileName(FileDialogRequest& request) {
    return Dialog(request, Record::SaveDialog);
}

bool ScriptedUserInteraction::OpenTarget(const std::string& target) {
    records_.push_back({Record::OpenTarget, target, Icon::None, Buttons::Ok, 0, false});
    return openTargetResult;
}

bool ScriptedUserInteraction::MoveToTrash(const std::string& path) {
    records_.push_back({Record::Trash, path, Icon::None, Buttons::Ok, 0, false});
    // With trashResult set the file is handed to a temporary real service, whose result counts;
    // otherwise it stays where it is and the call fails.
    return trashResult && QtUserInteraction().MoveToTrash(path);
}

void ScriptedUserInteraction::NextModal(ModalStep step) {
    modals_.push_back(std::move(step));
}

void ScriptedUserInteraction::NextColour(std::optional<int32_t> colour) {
    colours_.push_back(colour);
}

int ScriptedUserInteraction::RunModal(FormBase& form) {
    NormalCursorScope normal;
    Record r;
    r.kind = Record::Modal;
    r.text = form.objectName().toStdString();
    if (modals_.empty()) {
        r.unexpected = true;
        records_.push_back(r);
        return QDialog::Rejected;
    }
    records_.push_back(r);
    // Taken off the queue before it runs, so a step that opens another modal form gets the next
    // entry and not itself.
    ModalStep step = std::move(modals_.front());
    modals_.pop_front();
    // A result left from an earlier showing would otherwise be returned when the step hides the
    // form without accepting or rejecting it.
    form.setResult(QDialog::Rejected);
    form.show();
    if (step) step(form);
    if (form.isVisible()) form.reject();
    return form.result();
}

bool ScriptedUserInteraction::OpenHelp(const std::string& document, int context) {
    records_.push_back({Record::Help, document, Icon::None, Buttons::Ok, context, false});
    return helpResult;
}

bool ScriptedUserInteraction::ChooseColour(int32_t& colour) {
    NormalCursorScope normal;
    Record r{Record::Colour, std::string(), Icon::None, Buttons::Ok, colour, false};
    if (colours_.empty()) {
        r.unexpected = true;
        records_.push_back(r);
        return false;
    }
    records_.push_back(r);
    const std::optional<int32_t> c = colours_.front();
    colours_.pop_front();
    // The caller's colour changes only on a choice; the record keeps the one offered.
    if (!c) return false;
    colour = *c;
    return true;
}

bool ScriptedUserInteraction::StartEditor(const std::string& path) {
    records_.push_back({Record::Editor, path, Icon::None, Buttons::Ok, 0, false});
    return editorResult;
}

void ScriptedUserInteraction::NextPrint(bool confirm) {
    prints_.push_back(confirm);
}

bool ScriptedUserInteraction::PrintDialog1() {
    Record r{Record::Print, std::string(), Icon::None, Buttons::Ok, 0, false};
    if (prints_.empty()) {
        r.unexpected = true;
        records_.push_back(r);
        return false;
    }
    records_.push_back(r);
    const bool confirm = prints_.front();
    prints_.pop_front();
    return confirm;
}

std::vector<std::string> ScriptedUserInteraction::MessageTexts() const {
    std::vector<std::string> out;
    for (const Record& r : records_)
        if (r.kind == Record::Message) out.push_back(r.text);
    return out;
}

bool ScriptedUserInteraction::AnyUnexpected() const {
    for (const Record& r : records_)
        if (r.unexpected) return true;
    return false;
}

// Queued answers go too, but the preset results, scriptPlainMessages and onMessage keep their
// values.
void ScriptedUserInteraction::Clear() {
    records_.clear();
    answers_.clear();
    files_.clear();
    modals_.clear();
    colours_.clear();
    prints_.clear();
}

} // namespace kvui
