#pragma once
// Why the preferences form is open: the page it shows first and what its "&OK" button does.

enum class PrefPurpose : int {
    Settings = 0,     // "&OK": the entries stay in force
    CompareFiles = 1, // "&Vergleich" on the page "Dateien vergleichen"
    CompareDirs = 2,  // "&Vergleich" on the page "Verzeichnisse vergleichen"
};
