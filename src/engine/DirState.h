#pragma once
// State of the directory panes, the directory table and the directory comparison.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/DirTable.h"
#include "engine/KpFlMstr.h"
#include "engine/Options.h"
#include "engine/Pane.h"

struct DirectoryState {
    DirTable DirData;

    // Per pane: the pane holds a listing; the index of its total row.
    PerPane<Flag> DirLoaded{};
    PerPane<int64_t> LastDirRowIndex{{-1, -1}};
    // The pane's listing was made right before its comparison, so its recorded sizes, dates and
    // attributes stand for the disk; otherwise the comparison reads them from the disk.
    PerPane<Flag> PropertiesFromListing{};

    // The comparison in progress. DirRow is the 1-based row being examined in each listing (its
    // table index is DirRow - 1); NewDir: the row last fetched ended the group (a directory or the
    // total row); DirEnd: the total row was reached; DirState: the state of the comparison, 1..9.
    PerPane<int64_t> DirRow{};
    PerPane<Flag> NewDir{};
    PerPane<Flag> DirEnd{};
    int DirState = 0;
    // The directory of the group the comparison is in, per pane: the row index of the group's
    // directory row, the last row index asked about, and the directory's full path. Valid for one run.
    struct GroupDirectory {
        bool valid = false;
        int64_t dirRow = 0;
        int64_t asked = 0;
        std::string dir;
    };
    PerPane<GroupDirectory> GroupDir;
    // The listings were found out of step: the run must not end by claiming there were no differences.
    bool DirOutOfStep = false;

    // The windowless lister of the batch run and its message list, which the batch comparison fills
    // and the batch report is written from.
    TKpFileMaster fcBatchHandler;
    std::vector<std::string> fcFinalList;
};

using DirState = DirectoryState;
