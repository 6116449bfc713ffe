#pragma once
// How a grid element is coloured: the colour kinds of the options, and what SetGridColour styles.

// The colour kinds: the entries of the options' text and background colours (and of the settings
// file's "Color0".."Color6"), so their values stay as they are.
enum ColourKind : int {
    kTable1 = 0,      // "Datei-/Verzeichnis Tabelle 1"
    kTable2 = 1,      // "Datei-/Verzeichnis Tabelle 2"
    kMessages = 2,    // "Meldungen"
    kUnequal = 3,     // "Ungleiche Zeilen"
    kNotCompared = 4, // "Nicht verglichene Zeilen"
    kCurrentRow = 5,  // "Aktuelle Zeile"
    kDirectories = 6, // "Verzeichnisse"
    kColourKinds = 7,
    // Not a colour kind: the colours the content cell of the grid's current row had before its
    // highlight, which moving the highlight away puts back.
    kSavedColours = 11,
};

// What SetGridColour styles: one cell, a whole row or a whole column.
enum class ColourMode : int { Cell = 1, Row = 2, Column = 3 };
