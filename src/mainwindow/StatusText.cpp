/*
 * Works out the German wording of the status line in two independent steps. EffectiveCode settles
 * which code a ready state shows, and Text turns a code into a sentence, putting in the pane or
 * file names where needed. Text knows neither the state nor the page flags, so the F9 prompt
 * appears only if the caller passes it the code that EffectiveCode returned. Both work from their
 * arguments alone and keep nothing between calls.
 */
#include "mainwindow/StatusText.h"

namespace status {

StatusCode EffectiveCode(StatusState state, StatusCode code, const PageFlags& f) {
    if (state != StatusState::Ready) return code;
    // Stale needs an earlier comparison as well as a lost one: with both files loaded but
    // filesCompared still 0, the result stays Ready.
    const bool fileStale = f.dirPageActive == 0 && f.fileLoaded1 == 1 && f.fileLoaded2 == 1 &&
                           f.filesCompareCurrent == 0 && f.filesCompared == 1;
    const bool dirStale = f.dirPageActive == 1 && f.dirLoaded1 == 1 && f.dirLoaded2 == 1 &&
                          f.dirsCompareCurrent == 0 && f.dirsCompared == 1;
    // The two conditions exclude each other through dirPageActive. With stale files and current
    // directories, page flag 0 gives ReadyCompareStale and page flag 1 gives Ready, so the code
    // has to be worked out again after a page switch.
    return fileStale || dirStale ? StatusCode::ReadyCompareStale : StatusCode::Ready;
}

// Names go in unchanged, without quotes or shortening: LoadingFile1 with file1 "a.txt" gives
// "Datei a.txt wird geladen, bitte warten...".
std::string Text(StatusCode code, const Names& n) {
    const std::string wait = ", bitte warten...";
    switch (code) {
    case StatusCode::Ready:
        return "Bereit";
    case StatusCode::LoadingFile1:
        return "Datei " + n.file1 + " wird geladen" + wait;
    case StatusCode::LoadingFile2:
        return "Datei " + n.file2 + " wird geladen" + wait;
    case StatusCode::ClosingFiles:
        return "Dateien werden geschlossen, please wait...";
    case StatusCode::AnswerMessage:
        return "Bitte Meldung beantworten";
    case StatusCode::Searching:
        return "Durchsuchen der Datei im Gange" + wait;
    case StatusCode::SavingFile1:
        return "Datei " + n.file1 + " wird gesichert" + wait;
    case StatusCode::SavingFile2:
        return "Datei " + n.file2 + " wird gesichert" + wait;
    case StatusCode::CopyingFile:
        return "Datei " + n.fileOp + " wird kopiert" + wait;
    case StatusCode::MovingFile:
        return "Datei " + n.fileOp + " wird versetzt" + wait;
    case StatusCode::DeletingFile:
        return "Datei " + n.fileOp + " wird gelöscht" + wait;
    case StatusCode::PrintingFile1:
        return "Datei " + n.file1 + " wird gedruckt" + wait;
    case StatusCode::PrintingFile2:
        return "Datei " + n.file2 + " wird gedruckt" + wait;
    case StatusCode::PrintingDir1:
        return "Verzeichnis " + n.dir1 + " wird gedruckt" + wait;
    case StatusCode::PrintingDir2:
        return "Verzeichnis " + n.dir2 + " wird gedruckt" + wait;
    case StatusCode::PrintingFileDiffs:
        return "Datei-Differenzen werden gedruckt" + wait;
    case StatusCode::PrintingDirDiffs:
        return "Verzeichnis-Differenzen werden gedruckt" + wait;
    case StatusCode::SavingDirDiffs:
        return "Verzeichnis-Differenzen werden gesichert" + wait;
    case StatusCode::RemovingMarks:
        return "Markierungen werden entfernt" + wait;
    case StatusCode::SavingFileDiffs:
        return "Datei-Differenzen werden gesichert" + wait;
    case StatusCode::ComparingFiles:
        return "Geladene Dateien werden verglichen" + wait;
    case StatusCode::InsertingLines:
    case StatusCode::Realigning:
        return "Synchronisieren der Zeilen im Gange" + wait;
    case StatusCode::DeletingLines:
        return "Zeilen werden gelöscht" + wait;
    case StatusCode::TransferringLines:
        return "Zeilen werden übertragen" + wait;
    case StatusCode::ReadyCompareStale:
        return "Bereit - mit F9 den Vergleich aktualisieren";
    case StatusCode::ListingDir1:
        return "Durchsuchen von Verzeichnis " + n.dir1 + " im Gange" + wait;
    case StatusCode::ListingDir2:
        return "Durchsuchen von Verzeichnis " + n.dir2 + " im Gange" + wait;
    case StatusCode::ClosingDirs:
        return "Verzeichnisse werden geschlossen" + wait;
    case StatusCode::ComparingDirs:
        return "Geladene Verzeichnisse werden verglichen" + wait;
    // A newly added code without a case ends here and blanks the text silently; the default also
    // keeps compilers from warning about the unhandled enumerator.
    default:
        return {};
    }
}

} // namespace status
