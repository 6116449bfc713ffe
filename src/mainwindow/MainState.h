#pragma once
// The main window's module-level variables, gathered in one struct with one instance. The engine's
// share (file table, page flags, options, ProgramDir) lives in EngineState.
#include <array>
#include <cstdint>
#include <string>

#include "engine/Options.h"

struct MainWindowState {
    // 0 while the command-line files are being opened, 1 from then on.
    Flag StartupDone = 0;
    // Set just before the second command-line directory is listed, so that listing compares both.
    Flag AutoCompareDirsRequest = 0;
    Flag InlEditActive = 0;
    // Per pane: the inline editor holds a line of that pane that it has not written back yet.
    std::array<Flag, 3> InlEditLinePresent{};
    // The state last given to ShowStatus: 0 busy, 1 ready, 2 waiting for an answer; also the icon.
    int StatusState = 1;
    // The text and length text of the line whose cell is being edited, as they were when the edit
    // began: UndoText/UndoLength for grdFile1 (and the rename in the directory grids), the twins for
    // grdFile2.
    std::string UndoText, UndoLength, UndoText2, UndoLength2;
    // A file refused as not being text, handed to the binary comparison.
    int BinaryFilePane = 0;
    std::string BinaryFileName;
    // The next find starts afresh.
    Flag SearchDone = 0;
    // 1 while a rename in a directory grid is armed.
    Flag RenameMode = 0;
    // The file being copied, moved or deleted, for the status texts.
    std::string FileOpName;
    // The help document beside the program.
    std::string HelpFile;

    // ---- directory page -------------------------------------------------------------------------
    // ---- end of directory page

    // ---- preferences ----------------------------------------------------------------------------
    // Why the preferences form is open: 0 edit the settings, 1 compare the files, 2 compare the
    // directories. Set by the command that opens the form; never reset.
    uint16_t PrefMode = 0;
    // ---- end of preferences

    // ---- line editing ---------------------------------------------------------------------------
    // ---- end of line editing

    // ---- navigation and find --------------------------------------------------------------------
    // ---- end of navigation and find

    // ---- printing and small windows -------------------------------------------------------------
    // The print job, set anew by each job: the page being filled, lines and characters a page offers,
    // the printer font's average character width, the column stops of the directory layouts, and
    // whether a page has content but no footer yet.
    int64_t PrintPageNo = 0;
    int64_t PrintLinesPerPage = 0;
    int64_t PrintCharsPerLine = 0;
    int64_t PrintAvgCharWidth = 0;
    std::array<int64_t, 6> PrintColStops{};
    Flag PrintPageOpen = 0;
    // ---- end of printing and small windows
};

MainWindowState& Main();
void ResetMainState();

// The maker's support address and web page, settings of the build.
const char* SupportAddress();
const char* WebPage();

// Texts of the panes that several routines compare against.
namespace mwtext {
inline constexpr const char* NoFile = "Keine offene Datei";
inline constexpr const char* NoDirs = "Keine offenen Verzeichnisse";
inline constexpr const char* NoneChosen = "*NONE";
inline constexpr const char* FileFilter =
    "Text Dateien|*.txt|Konfigurations Dateien|*.ini|Delimitierte "
    "Dateien|*.csv|Webseiten|*.htm*|Batch Dateien|*.bat|Alle Dateien|*.*";
inline constexpr const char* WindowTitle = "Korvane DateienVergleich Version 4.1";
inline constexpr const char* ApplicationTitle = "Korvane for Windows 4.1";
} // namespace mwtext
