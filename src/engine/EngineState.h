#pragma once
// The engine's module-level state, gathered in one struct with one instance.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/DirState.h"
#include "engine/FileTable.h"
#include "engine/FindModes.h"
#include "engine/MessageStore.h"
#include "engine/NullWindow.h"
#include "engine/Options.h"
#include "engine/Pane.h"
#include "engine/WindowServices.h"

struct EngineState {
    // The file table of each pane.
    PerPane<FilePane> FileData;

    // Per-pane file state.
    PerPane<Flag> FileLoaded{};
    PerPane<Flag> FileEdited{};
    PerPane<int64_t> LastLineIndex{{-1, -1}};
    PerPane<int64_t> MaxLineLength{};
    // The lines at the start of both files of a batch run that are equal byte for byte and not held:
    // line n of either file is entry n - 1 - UnheldLeadLines of its table. 0 for every other load.
    int64_t UnheldLeadLines = 0;
    PerPane<std::string> DirPath;

    // Page flags of the file and the directory page.
    Flag FilesCompareCurrent = 1;
    Flag FilesCompared = 0;
    Flag DirsCompareCurrent = 1;
    Flag DirsCompared = 0;
    Flag DirPageActive = 0;

    // First row of each pane at which the last comparison reported a difference (0 = none).
    PerPane<int64_t> FirstDiffRow{};

    // Colours to which the current-row highlight of each grid returns (GridId order).
    std::array<TColor, 4> GridTextColor{};
    std::array<TColor, 4> GridBackColor{};

    // Synchronised scrolling: the saved setting while the engine moves grids, and the echo guard.
    Flag SavedAutoscroll = 1;
    Flag ScrollSyncBusy = 0;

    Options Opt;

    // The directory of the program file with a final "/", where "KV.INI" lives.
    std::string ProgramDir;

    // The messages of a batch file comparison.
    MessageStore FileMessages;

    DirState Dir;

    // ---- directory dialogs ----------------------------------------------------------------------
    // The pane for which a directory dialog is shown, and the target directory chosen for each pane
    // (without a final "/" except for the root).
    int DirDialogPane = 1;
    PerPane<std::string> TargetDir;
    // The positions of the two dialogs' drive lists before they were last opened.
    int DirSelDriveIndex = 0;
    int TgtDirDriveIndex = 0;

    // ---- find and replace -----------------------------------------------------------------------
    // The find state that the find steps, the find window and the repeat command share. Texts are
    // in the characters of the page searched: Windows-1252 on the file page, UTF-8 on the directory
    // page. It starts as after the end of a search.
    std::string SearchText;
    std::string ReplaceText;
    SearchPanes SearchScope = SearchPanes::One;
    Flag SearchIgnoreCase = 0;
    Flag SearchWholeWord = 0;
    FindMode LastMode = FindMode::Find; // Find or Replace: the last step of "&Finden" or "&Ersetzen"
    Flag LastSearchPage = 0; // DirPageActive at the last step
    int64_t SearchStartRow = 1;
    int64_t SearchStartCol = 1;
    int SearchStartPane = 1;
    int64_t LastMatchRow = 0; // 0 when no hit is pending
    int LastMatchPane = 0;    // 0 after a search ran to its end
    int64_t NextCol = 1;      // where the next step's scan of its row begins
    int64_t HitStartCol = 1;  // where the scan of the last hit's row began
    Flag SearchDone = 1;      // 1: no hit pending, the next step starts a new search
    // 0 when the page's characters cannot hold the search text, so that no row can contain it.
    Flag SearchTextHeld = 1;

    // The main window while the interactive program runs; null in a batch run.
    WindowServices* Window = nullptr;
    bool BatchMode() const { return Window == nullptr; }
    // The main window, or the window-less stand-in of a batch run.
    WindowServices& Win() { return Window ? *Window : NullWindow; }
    NullWindowServices NullWindow;
};

// The one instance.
EngineState& Engine();
// Puts every variable back to its value at process start (tests call this between cases).
void ResetEngineState();
