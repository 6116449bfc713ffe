#pragma once
// The module-level variables of the main window and its dialogs, gathered in one struct with one
// instance: the requests a dialog leaves for the main window to carry out, and what the window tells
// its dialogs. The engine's share (file table, page flags, options, ProgramDir) lives in EngineState.
#include <array>
#include <cstdint>
#include <string>

#include "dialogs/LineRequest.h"
#include "dialogs/PrefPurpose.h"
#include "engine/Options.h"
#include "engine/Pane.h"

struct MainWindowState {
    // 0 while the command-line files are being opened, 1 from then on.
    Flag StartupDone = 0;
    // Set just before the second command-line directory is listed, so that listing compares both.
    Flag AutoCompareDirsRequest = 0;
    Flag InlEditActive = 0;
    // Per pane: the inline editor holds a line of that pane that it has not written back yet.
    PerPane<Flag> InlEditLinePresent{};
    // The state last given to ShowStatus: 0 busy, 1 ready, 2 waiting for an answer; also the icon.
    int StatusState = 1;
    // The text and length text of the line whose cell is being edited, as they were when the edit
    // began: UndoText/UndoLength for grdFile1 (and the rename in the directory grids), the twins for
    // grdFile2.
    std::string UndoText, UndoLength, UndoText2, UndoLength2;
    // A file refused as not being text, handed to the binary comparison.
    int BinaryFilePane = 0;
    std::string BinaryFileName;
    // 1 while a rename in a directory grid is armed.
    Flag RenameMode = 0;
    // The file being copied, moved or deleted, for the status texts.
    std::string FileOpName;
    // The help document beside the program.
    std::string HelpFile;

    // ---- directory page -------------------------------------------------------------------------
    // The directory (with a final "/") and the full path of the file being renamed.
    std::string RenameDir, RenameOldPath;
    // The pane and grid row the rename was armed on: an edit anywhere else is no rename.
    int RenamePane = 0;
    int64_t RenameRow = 0;
    // 1 while a listing runs.
    Flag DirListing = 0;

    // ---- preferences ----------------------------------------------------------------------------
    // Why the preferences form is open: 0 edit the settings, 1 compare the files, 2 compare the
    // directories. Set by the command that opens the form; never reset.
    PrefPurpose PrefMode = PrefPurpose::Settings;

    // ---- line editing ---------------------------------------------------------------------------
    // The inline editor's request: 0 both lines, 1 or 2 that file's line, 255 none; the requested
    // lines (1-based, 0 none) and the lines it loaded, to which "Speichern" writes.
    Flag InlEditSide = 255;
    PerPane<int64_t> InlEditLine{};
    PerPane<int64_t> InlEditLoadedLine{};
    // The insert and delete request: insert or delete, per pane the
    // lines to insert before and after the clicked line and that line, the lines to delete and the
    // first of them (0: nothing for that pane).
    LineRequest InsDelMode = LineRequest::Insert;
    PerPane<int64_t> InsertBefore{}, InsertAfter{}, InsertRow{}, DeleteCount{}, DeleteRow{};
    // 1: compare again once a request of the insert and delete or the block dialog is carried out.
    Flag RecompareAfter = 0;
    // The block transfer: lines From to To of the source (0 = no request), the target line of the
    // other file, overwrite instead of insert, delete the block from the source afterwards, and the
    // source (0 file 1, 1 file 2).
    int64_t MergeFromLine = 0, MergeToLine = 0, MergeTargetLine = 0;
    Flag MergeOverwrite = 0, MergeMove = 0;
    int MergeSourcePane = 0;
};

MainWindowState& Main();
void ResetMainState();

// The maker's support address and web page, settings of the build.
const char* SupportAddress();
const char* WebPage();

// Texts of the panes that several routines compare against.
namespace mwtext {
inline constexpr const char* NoFile = "Keine offene Datei";
inline constexpr const char* ChangedOnDisk =
    "Die Datei wurde seit dem Laden von einem anderen Programm geändert. Trotzdem sichern?";
inline constexpr const char* NoDirs = "Keine offenen Verzeichnisse";
inline constexpr const char* NoneChosen = "*NONE";
inline constexpr const char* FileFilter =
    "Text Dateien|*.txt|Konfigurations Dateien|*.ini|Delimitierte "
    "Dateien|*.csv|Webseiten|*.htm*|Batch Dateien|*.bat|Alle Dateien|*.*";
inline constexpr const char* WindowTitle = "Korvane DateienVergleich Version 4.1";
// the application as screen readers name it
inline constexpr const char* ApplicationTitle = "Korvane DateienVergleich";
// the window class: the one the desktop entry names (StartupWMClass)
inline constexpr const char* WindowClass = "kv41";
} // namespace mwtext
