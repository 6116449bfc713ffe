/*
 * Puts the program's questions to the user through Qt's dialogs and hands files and addresses to
 * the desktop, the trash or an editor. Callers go through Ui(), which gives the installed service
 * or else a single QtUserInteraction. The Make functions only build a dialog; the function that
 * called them shows it and holds a NormalCursorScope while it is up. Printing shares one printer:
 * the dialog sets it up and the sink draws on it.
 */
#include "platform/qt/UserInteraction.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <cstdlib>
#include <memory>
#include <unistd.h>

#include "platform/core/Trash.h"
#include "platform/qt/Colors.h"
#include "platform/qt/FileNames.h"
#include "platform/qt/FormBase.h"
#include "platform/qt/QtPrintSink.h"

namespace kvui {

namespace {

// Not owned; nullptr means that the Qt service answers. Whoever installs a service must take it
// out again before it is destroyed.
UserInteraction* g_service = nullptr;

// May be nullptr when no window of the program is active; the dialog then has no parent.
QWidget* DialogParent() {
    return QApplication::activeWindow();
}

QMessageBox::Icon ToQt(Icon icon) {
    switch (icon) {
    case Icon::Stop:
        return QMessageBox::Critical;
    case Icon::Exclamation:
        return QMessageBox::Warning;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// Changes the request only when the dialog was accepted with a file, so after a cancel the caller
// still has its preset name and type.
bool RunFileDialog(FileDialogRequest& request, bool save) {
    std::unique_ptr<QFileDialog> dialog(QtUserInteraction::MakeFileDialog(request, save, DialogParent()));
    NormalCursorScope normal;
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return false;
    request.fileName = QFile::encodeName(dialog->selectedFiles().constFirst()).toStdString();
    const qsizetype chosen = dialog->nameFilters().indexOf(dialog->selectedNameFilter());
    // typeIndex counts from 1: the second filter has position 1 in the list and gives 2. A filter
    // that is not found (-1) leaves the preset type.
    if (chosen >= 0) request.typeIndex = static_cast<int>(chosen) + 1;
    return true;
}

} // namespace

UserInteraction& Ui() {
    static QtUserInteraction qt;
    return g_service ? *g_service : qt;
}

void SetUserInteraction(UserInteraction* service) {
    g_service = service;
}

// Splits "name|pattern|name|pattern" into pairs. "Text|*.txt|Alle|*.*" has bars at 4, 10 and 15
// and gives {Text, *.txt} and {Alle, *.*}. A last name without a bar after it is dropped.
std::vector<FileType> ParseFilter(const std::string& filter) {
    std::vector<FileType> out;
    size_t pos = 0;
    while (pos < filter.size()) {
        const size_t bar = filter.find('|', pos);
        if (bar == std::string::npos) break;
        size_t end = filter.find('|', bar + 1);
        if (end == std::string::npos) end = filter.size();
        out.push_back({filter.substr(pos, bar - pos), filter.substr(bar + 1, end - bar - 1)});
        pos = end + 1;
    }
    return out;
}

QStringList QtNameFilters(const std::vector<FileType>& types) {
    QStringList out;
    for (const FileType& t : types) {
        QString pattern = QString::fromUtf8(t.pattern);
        // As a wildcard "*.*" matches only names with a dot; "*" shows the others too.
        if (pattern == QLatin1String("*.*")) pattern = QStringLiteral("*");
        // Qt takes the patterns from the parentheses. The list keeps the order of the types,
        // because typeIndex is matched by position.
        out << QString::fromUtf8(t.name) + QStringLiteral(" (") + pattern + QLatin1Char(')');
    }
    return out;
}

QString DisplayText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            out += c;
            continue;
        }
        out += '\n';
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        // Two different line-end characters in a row are one break, two equal ones are two:
        // "a\r\nb" becomes "a\nb", while "a\n\nb" keeps its empty line.
        if ((next == '\r' || next == '\n') && next != c) ++i;
    }
    return QString::fromUtf8(out);
}

// Without an override cursor nothing is pushed, and pushed_ tells the destructor not to pop one
// either.
NormalCursorScope::NormalCursorScope() {
    if (QGuiApplication::overrideCursor() == nullptr) return;
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    pushed_ = true;
}

NormalCursorScope::~NormalCursorScope() {
    // one cursor off the stack in every case: a busy state that ended meanwhile has taken one already,
    // and what is left is its own, which is to go as well
    if (pushed_ && QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

// The caller owns the dialog, also when it has a parent; deleting it first takes it off the
// parent's list of children.
QFileDialog* QtUserInteraction::MakeFileDialog(const FileDialogRequest& request, bool save, QWidget* parent) {
    // no caption: the title is Qt's own for the mode, in the language of the loaded translation
    auto* dialog = new QFileDialog(parent);
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // the program asks about overwriting itself, and adds the extension itself
    dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    const QStringList filters = QtNameFilters(request.types);
    dialog->setNameFilters(filters);
    // The request counts types from 1; 0 or a number past the end leaves Qt's own choice of
    // filter.
    if (request.typeIndex >= 1 && request.typeIndex <= filters.size())
        dialog->selectNameFilter(filters.at(request.typeIndex - 1));
    if (!request.fileName.empty()) {
        const QFileInfo preset(QFile::decodeName(request.fileName.c_str()));
        // For "/a/b.txt" the dialog opens in /a with b.txt preset. A relative name sets no
        // directory, and only its last part is preset.
        if (preset.isAbsolute()) dialog->setDirectory(preset.absolutePath());
        dialog->selectFile(preset.fileName());
    }
    return dialog;
}

QMessageBox* QtUserInteraction::MakeMessageBox(const std::string& text, Icon icon, Buttons buttons,
                                               QWidget* parent) {
    auto* box = new QMessageBox(parent);
    box->setWindowTitle(QString::fromUtf8(MessageCaption));
    // a file name is shown as it is, never read as markup
    box->setTextFormat(Qt::PlainText);
    box->setText(DisplayText(text));
    box->setIcon(ToQt(icon));
    switch (buttons) {
    case Buttons::Ok:
        box->setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::YesNo:
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case Buttons::YesNoCancel:
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // button() gives nullptr for a button the box does not have, so the three checks serve every
    // set of buttons. The labels are set here and so do not depend on a loaded Qt translation.
    if (QAbstractButton* yes = box->button(QMessageBox::Yes)) yes->setText(QStringLiteral("&Ja"));
    if (QAbstractButton* no = box->button(QMessageBox::No)) no->setText(QStringLiteral("&Nein"));
    if (QAbstractButton* cancel = box->button(QMessageBox::Cancel))
        cancel->setText(QStringLiteral("Abbrechen"));
    return box;
}

Answer QtUserInteraction::Message(const std::string& text, Icon icon, Buttons buttons) {
    std::unique_ptr<QMessageBox> box(MakeMessageBox(text, icon, buttons, DialogParent()));
    NormalCursorScope normal;
    switch (box->exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Ok:
        return Answer::Ok;
    default:
        // Cancel arrives here, and so does any other result: it counts as No for a Yes/No box, as
        // Ok for a plain message and otherwise as Cancel.
        return buttons == Buttons::YesNo ? Answer::No : buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
    }
}

bool QtUserInteraction::OpenFileName(FileDialogRequest& request) {
    return RunFileDialog(request, false);
}

bool QtUserInteraction::SaveFileName(FileDialogRequest& request) {
    return RunFileDialog(request, true);
}

bool QtUserInteraction::OpenTarget(const std::string& target) {
    QString text;
    if (!ExactName(target, text)) return false;
    const QUrl url(text);
    // A scheme of one letter is taken for a drive letter, not an address: "c:/x" is opened as a
    // local file, "https:" and the like as a URL.
    const bool isAddress = url.isValid() && url.scheme().size() > 1;
    return QDesktopServices::openUrl(isAddress ? url : QUrl::fromLocalFile(text));
}

bool QtUserInteraction::MoveToTrash(const std::string& path) {
    // the raw name: a name that is no valid UTF-8 goes to the trash as it is
    return kvtrash::MoveToTrash(path);
}

int QtUserInteraction::RunModal(FormBase& form) {
    NormalCursorScope normal;
    return form.exec();
}

bool QtUserInteraction::OpenHelp(const std::string& document, int context) {
    QString name;
    if (!ExactName(document, name)) return false;
    QUrl url = QUrl::fromLocalFile(name);
    // The fragment is set after the path has become a URL, so a '#' in the file name stays part of
    // the path. Context 12 gives the anchor "12"; 0 gives none.
    if (context > 0) url.setFragment(QString::number(context));
    return QDesktopServices::openUrl(url);
}

bool QtUserInteraction::ChooseColour(int32_t& colour) {
    const QColor initial = kvcolor::ToQColor(colour, QApplication::palette());
    NormalCursorScope normal;
    const QColor chosen = QColorDialog::getColor(initial, DialogParent());
    // A cancelled dialog returns an invalid colour, and the caller's value stays as it was.
    if (!chosen.isValid()) return false;
    // Red goes into the lowest byte: red 255, green 128, blue 0 gives 255 + 128 * 256 = 33023.
    colour = static_cast<int32_t>(chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16));
    return true;
}

std::string QtUserInteraction::EditorProgram() {
    // A value that is not empty wins over the list and is taken whole as the program's name,
    // without a check that it exists.
    if (const char* configured = std::getenv("KV_EDITOR"); configured && *configured) return configured;
    // PATH only: never a program of the working directory
    static const char* const editors[] = {"gnome-text-editor", "gedit", "kate",  "kwrite",
                                          "mousepad",          "xed",   "pluma", "featherpad"};
    const QStringList path =
        QString::fromLocal8Bit(qgetenv("PATH")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    QStringList absolute;
    for (const QString& dir : path)
        if (QDir::isAbsolutePath(dir)) absolute << dir;
    // The first editor found wins, so the order of the list is the order of preference.
    for (const char* editor : editors) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(editor), absolute);
        if (!found.isEmpty()) return QFile::encodeName(found).toStdString();
    }
    // The last resort leaves the choice of program to the desktop. If this is not found either,
    // the result is empty and StartEditor returns false.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"), absolute);
    return QFile::encodeName(opener).toStdString();
}

// True means only that the program was started; the call does not wait for it, and the editor may
// outlive this program.
bool QtUserInteraction::StartEditor(const std::string& path) {
    QString name;
    if (!ExactName(path, name)) return false;
    const std::string program = EditorProgram();
    if (program.empty()) return false;
    // an argument vector, never a shell string
    return QProcess::startDetached(QFile::decodeName(program.c_str()), {name});
}

QPrinter& QtUserInteraction::PrinterDevice() {
    // one printer for the program's life, so that the toolbar prints where the last dialog chose
    if (!printer_) printer_ = new QPrinter(QPrinter::HighResolution);
    return *printer_;
}

// The dialog works on the shared printer itself, so an accepted choice holds for the later jobs of
// the sink as well.
bool QtUserInteraction::PrintDialog1() {
    QPrintDialog dialog(&PrinterDevice(), DialogParent());
    NormalCursorScope normal;
    // setOptions replaces Qt's default set, so options not named here, such as a page range, are
    // switched off.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    return dialog.exec() == QDialog::Accepted;
}

// Before the first use there is no printer yet, which counts as not printing to a file.
bool QtUserInteraction::PrintsToFile() const {
    return printer_ && !printer_->outputFileName().isEmpty();
}

// The sink keeps a reference to the printer, so the printer must outlive it and must not be
// replaced once the sink exists. Every call returns the same sink, which stays with the service.
kvprint::PrintSink* QtUserInteraction::Printer() {
    if (!sink_) sink_ = new kvprint::QtPrintSink(PrinterDevice());
    return sink_;
}

} // namespace kvui
