#pragma once
// The three states of the status line and the codes of its texts. The values are the codes
// themselves: they number the texts, and the loading, saving, printing and listing codes of pane 2 or
// of the second document follow those of pane 1 by one.

enum class StatusState : int { Busy = 0, Ready = 1, Waiting = 2 };

enum class StatusCode : int {
    Ready = 0,        // "Bereit"
    LoadingFile1 = 1, // "Datei ... wird geladen, bitte warten..."
    LoadingFile2 = 2,
    ClosingFiles = 3,  // "Dateien werden geschlossen, please wait..."
    AnswerMessage = 4, // "Bitte Meldung beantworten", before a message box or question
    Searching = 8,     // "Durchsuchen der Datei im Gange, bitte warten..."
    SavingFile1 = 11,  // "Datei ... wird gesichert, bitte warten..."
    SavingFile2 = 12,
    CopyingFile = 13,   // "Datei ... wird kopiert, bitte warten..."
    MovingFile = 14,    // "Datei ... wird versetzt, bitte warten..."
    DeletingFile = 15,  // "Datei ... wird gelöscht, bitte warten..."
    PrintingFile1 = 21, // "Datei ... wird gedruckt, bitte warten..."
    PrintingFile2 = 22,
    PrintingDir1 = 23, // "Verzeichnis ... wird gedruckt, bitte warten..."
    PrintingDir2 = 24,
    PrintingFileDiffs = 25,  // "Datei-Differenzen werden gedruckt, bitte warten..."
    PrintingDirDiffs = 26,   // "Verzeichnis-Differenzen werden gedruckt, bitte warten..."
    SavingDirDiffs = 27,     // "Verzeichnis-Differenzen werden gesichert, bitte warten..."
    RemovingMarks = 28,      // "Markierungen werden entfernt, bitte warten..."
    SavingFileDiffs = 29,    // "Datei-Differenzen werden gesichert, bitte warten..."
    ComparingFiles = 31,     // "Geladene Dateien werden verglichen, bitte warten..."
    InsertingLines = 32,     // "Synchronisieren der Zeilen im Gange, bitte warten..."
    DeletingLines = 33,      // "Zeilen werden gelöscht, bitte warten..."
    TransferringLines = 34,  // "Zeilen werden übertragen, bitte warten..."
    Realigning = 35,         // the same text as InsertingLines
    ReadyCompareStale = 100, // "Bereit - mit F9 den Vergleich aktualisieren", only by the ready rule
    ListingDir1 = 101,       // "Durchsuchen von Verzeichnis ... im Gange, bitte warten..."
    ListingDir2 = 102,
    ClosingDirs = 103,   // "Verzeichnisse werden geschlossen, bitte warten..."
    ComparingDirs = 131, // "Geladene Verzeichnisse werden verglichen, bitte warten..."
};

// The n-th code (from 1) of a series that starts with first: pane 1 or 2 of loading, saving and
// listing, or one of the six printed documents.
constexpr StatusCode SeriesCode(StatusCode first, int n) {
    return static_cast<StatusCode>(static_cast<int>(first) + n - 1);
}
