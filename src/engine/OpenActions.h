#pragma once
// The ways a listed file is opened.

// What a double click on a listed file's name does: the setting FileAction, which the settings file
// keeps by these numbers.
enum class DoubleClickAction : int {
    Load = 0,        // into the file pane of the same side, without asking
    Editor = 1,      // the desktop's plain text editor
    Associated = 2,  // the application the desktop associates with the file
    AskThenLoad = 3, // "Laden für Vergleich?", then as Load
    Nothing = 4,
};

// The items of the directory popup's "Öffnen mit...".
enum class OpenWith : int {
    Korvane,    // "Korvane": into the file pane of the same side
    Editor,     // "Notepad"
    Associated, // "Mutter-Applikation"
};
