/*
 * Turns a state and a code into the German text of the status line. The caller first passes its
 * code through EffectiveCode, which replaces it in the ready state, and then gives the result to
 * Text with the names to quote. Both functions work on their arguments alone and keep no state.
 */
#include "mainwindow/StatusText.h"

namespace status {

int EffectiveCode(int state, int code, const PageFlags& f) {
    // State 1 is ready; busy and waiting leave here with the code they were given.
    if (state != 1) return code;
    const bool fileStale = f.dirPageActive == 0 && f.fileLoaded1 == 1 && f.fileLoaded2 == 1 &&
                           f.filesCompareCurrent == 0 && f.filesCompared == 1;
    const bool dirStale = f.dirPageActive == 1 && f.dirLoaded1 == 1 && f.dirLoaded2 == 1 &&
                          f.dirsCompareCurrent == 0 && f.dirsCompared == 1;
    // With both files loaded, compared once and changed since, the file page gives 100. The same
    // flags give 0 while the directory page is shown and not stale itself, because each test asks
    // for its own page first.
    return fileStale || dirStale ? 100 : 0;
}

std::string Text(int code, const Names& n) {
    const std::string wait = ", bitte warten...";
    switch (code) {
    case 0:
        return "Bereit";
    case 1:
        return "Datei " + n.file1 + " wird geladen" + wait;
    case 2:
        return "Datei " + n.file2 + " wird geladen" + wait;
    case 3:
        return "Dateien werden geschlossen, please wait...";
    case 4:
        return "Bitte Meldung beantworten";
    case 8:
        return "Durchsuchen der Datei im Gange" + wait;
    case 11:
        return "Datei " + n.file1 + " wird gesichert" + wait;
    case 12:
        return "Datei " + n.file2 + " wird gesichert" + wait;
    case 13:
        return "Datei " + n.fileOp + " wird kopiert" + wait;
    case 14:
        return "Datei " + n.fileOp + " wird versetzt" + wait;
    case 15:
        return "Datei " + n.fileOp + " wird gelöscht" + wait;
    // Codes 21 to 26 are 20 plus the kind that PrintDocument gets: kind 5, the file differences,
    // arrives here as 25. A new kind of print needs its text at the matching code.
    case 21:
        return "Datei " + n.file1 + " wird gedruckt" + wait;
    case 22:
        return "Datei " + n.file2 + " wird gedruckt" + wait;
    case 23:
        return "Verzeichnis " + n.dir1 + " wird gedruckt" + wait;
    case 24:
        return "Verzeichnis " + n.dir2 + " wird gedruckt" + wait;
    case 25:
        return "Datei-Differenzen werden gedruckt" + wait;
    case 26:
        return "Verzeichnis-Differenzen werden gedruckt" + wait;
    case 27:
        return "Verzeichnis-Differenzen werden gesichert" + wait;
    case 28:
        return "Markierungen werden entfernt" + wait;
    case 29:
        return "Datei-Differenzen werden gesichert" + wait;
    case 31:
        return "Geladene Dateien werden verglichen" + wait;
    case 32:
    case 35:
        return "Synchronisieren der Zeilen im Gange" + wait;
    case 33:
        return "Zeilen werden gelöscht" + wait;
    case 34:
        return "Zeilen werden übertragen" + wait;
    case 100:
        return "Bereit - mit F9 den Vergleich aktualisieren";
    case 101:
        return "Durchsuchen von Verzeichnis " + n.dir1 + " im Gange" + wait;
    case 102:
        return "Durchsuchen von Verzeichnis " + n.dir2 + " im Gange" + wait;
    case 103:
        return "Verzeichnisse werden geschlossen" + wait;
    case 131:
        return "Geladene Verzeichnisse werden verglichen" + wait;
    default:
        return {};
    }
}

} // namespace status
