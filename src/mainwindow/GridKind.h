#pragma once
// The two kinds of grid the main window sets up: the file grids of the page "Dateien" and the
// directory grids of the page "Verzeichnisse".

enum class GridKind : char { File = 'F', Dir = 'D' };
