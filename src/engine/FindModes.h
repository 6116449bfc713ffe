#pragma once
// What one find step does, and which panes a search runs through.

enum class FindMode : char {
    Find = 'F',       // selects the next hit
    Replace = 'R',    // replaces the next hit
    ReplaceAll = 'A', // replaces the next hit as a step of "Alle ersetzen": no message at the end
};

enum class SearchPanes : char {
    One = '1',  // pane 1 only
    Two = '2',  // pane 2 only
    Both = 'B', // pane 1, then pane 2
};
