// The comparison of the two directory listings: directory groups paired in list order, the files of
// each pair by name or by position, size, date and attributes read from the disk.
#include <algorithm>
#include <string>

#include "engine/DirCompareSteps.h"
#include "engine/FuncBox.h"
#include "engine/ScrollGuard.h"
#include "platform/core/DirReader.h"
#include "platform/core/FileAttributes.h"
#include "platform/core/FileDates.h"
#include "platform/core/NameOrder.h"

void DirMessageList::Append(const std::string& text) const {
    if (plain_ != nullptr)
        plain_->push_back(text);
    else
        Engine().Win().AppendMessage(window_, text);
}

namespace {

// A pane holds a listing the comparison can walk: a head row, and a total row that ends it.
bool PaneListed(const DirState& d, Pane pane) {
    const int64_t last = d.LastDirRowIndex[pane];
    if (last < 1 || last >= d.DirData.Rows()) return false;
    return d.DirData.Kind(pane, 0) == kDirRowDirectory && d.DirData.Kind(pane, last) == kDirRowTotal;
}

void MarkDirRow(Pane pane, int64_t row) {
    EngineState& e = Engine();
    if (e.FirstDiffRow[pane] == 0) e.FirstDiffRow[pane] = row;
    if (!e.BatchMode()) e.Win().SetGridColour(DirGrid(pane), 3, row, ColourMode::Row, kUnequal);
}

// The directory of a row the comparison has reached. Each group's directory is kept as the
// comparison passes it and only the rows since the last question are looked at, so that a run
// over a flat directory of many files stays linear.
const std::string& EntryDirectory(Pane pane, int64_t row) {
    DirState& d = Engine().Dir;
    DirState::GroupDirectory& g = d.GroupDir[pane];
    const DirTable& t = d.DirData;
    const int64_t index = std::min(row - 1, t.Rows() - 1);
    if (index < 0) {
        g.valid = false;
        g.dir.clear();
        return g.dir;
    }
    if (g.valid && index >= g.dirRow && index <= g.asked) return g.dir;
    if (!g.valid || index < g.dirRow) {
        TFunctionBox::GetEntryDirectory(pane, index, g.dir);
        g.valid = true;
        g.dirRow = 0;
        for (int64_t r = index; r > 0; --r)
            if (t.Kind(pane, r) == kDirRowDirectory) {
                g.dirRow = r;
                break;
            }
        g.asked = index;
        return g.dir;
    }
    int64_t dirRow = -1;
    for (int64_t r = g.asked + 1; r <= index; ++r)
        if (t.Kind(pane, r) == kDirRowDirectory) dirRow = r;
    g.asked = index;
    if (dirRow >= 0) {
        // a directory row is its own group's row: nothing to walk back over
        TFunctionBox::GetEntryDirectory(pane, dirRow, g.dir);
        g.dirRow = dirRow;
    }
    return g.dir;
}

// Name + " existiert nur in Verzeichnis " + its directory, and the row marked.
void ReportOnlyIn(const DirMessageList& msgList, Pane pane, const std::string& name) {
    const int64_t row = Engine().Dir.DirRow[pane];
    msgList.Append(name + dirtext::OnlyIn + EntryDirectory(pane, row));
    MarkDirRow(pane, row);
}

void ReportNoPartner(const DirMessageList& msgList, Pane pane, int64_t row) {
    msgList.Append(dirtext::NoPartner + EntryDirectory(pane, row));
    MarkDirRow(pane, row);
}

// The rest of a listing whose partner has ended: its directories are reported, its files are not.
void ReportUnpairedDirectories(const DirMessageList& msgList, Pane pane) {
    DirState& d = Engine().Dir;
    ReportNoPartner(msgList, pane, d.DirRow[pane]);
    std::string unused;
    do {
        d.DirRow[pane] += 1;
        TFunctionBox::FetchDirEntry(unused, pane);
        if (d.DirEnd[pane] == 0 && d.NewDir[pane] == 1) ReportNoPartner(msgList, pane, d.DirRow[pane]);
    } while (d.DirEnd[pane] != 1);
}

bool GroupEnded(const DirState& d, Pane pane) {
    return d.DirEnd[pane] == 1 || d.NewDir[pane] == 1;
}

// What a compared file is, or why it cannot be compared.
struct Probe {
    bool exists = false;
    bool readable = false;
    int64_t size = 0;
    int64_t localTime = 0;
    uint8_t attr = 0;
};

// The file of the current row of a pane: as its listing recorded it when that listing stands for
// the disk, otherwise as the disk says now. Nothing is opened: a FIFO or a device cannot block.
Probe ProbeEntry(Pane pane, const std::string& name) {
    const DirState& d = Engine().Dir;
    Probe p;
    if (d.PropertiesFromListing[pane] == 1) {
        const int64_t row = d.DirRow[pane] - 1;
        p.exists = true;
        p.readable = d.DirData.Readable(pane, row);
        p.size = d.DirData.Size(pane, row);
        p.localTime = d.DirData.LocalTime(pane, row);
        p.attr = d.DirData.Attr(pane, row);
        return p;
    }
    dirreader::EntryInfo info;
    p.exists = dirreader::Describe(EntryDirectory(pane, d.DirRow[pane]) + name, info);
    if (!p.exists) return p;
    p.readable = info.readable;
    p.size = info.size;
    p.localTime = filedates::LocalFileTime(info.mtime);
    p.attr = fileattr::FromMode(info.mode, name);
    return p;
}

} // namespace

void TFunctionBox::CompareDirectories(const DirMessageList& msgList) {
    EngineState& e = Engine();
    DirState& d = e.Dir;
    if (!PaneListed(d, Pane::One) || !PaneListed(d, Pane::Two)) return;

    if (!e.BatchMode()) {
        // The marks to remove are the directory page's, whichever page the caller left shown.
        ClearDirMarks();
        e.Win().ShowStatus(StatusState::Busy, StatusCode::ComparingDirs);
    }

    for (const Pane pane : kPanes) {
        d.DirEnd[pane] = 0;
        d.NewDir[pane] = 0;
        d.DirRow[pane] = 1;
        d.GroupDir[pane].valid = false;
        e.FirstDiffRow[pane] = 0;
    }
    d.DirState = 4;
    d.DirOutOfStep = false;

    do {
        dircompare::ActOnDirState(msgList);
    } while (d.DirEnd[Pane::One] != 1 || d.DirEnd[Pane::Two] != 1);
    dircompare::FinishComparison(msgList);
}

void dircompare::ActOnDirState(const DirMessageList& msgList) {
    EngineState& e = Engine();
    DirState& d = e.Dir;
    switch (d.DirState) {
    case 4: {
        const std::string d1(d.DirData.Name(Pane::One, d.DirRow[Pane::One] - 1));
        const std::string d2(d.DirData.Name(Pane::Two, d.DirRow[Pane::Two] - 1));
        if (d.DirRow[Pane::One] > 1) msgList.Append("");
        msgList.Append(dirtext::Compare + d1 + dirtext::With + d2);
        if (e.Opt.DirFileName == 1)
            TFunctionBox::CompareDirByName(msgList);
        else
            TFunctionBox::CompareDirByPosition(msgList);
        break;
    }
    case 6:
        ReportUnpairedDirectories(msgList, Pane::One);
        break;
    case 7:
        ReportUnpairedDirectories(msgList, Pane::Two);
        break;
    case 9:
        break;
    default:
        msgList.Append(dirtext::OutOfStep + std::to_string(d.DirRow[Pane::One]) + dirtext::With +
                       std::to_string(d.DirRow[Pane::Two]));
        d.DirEnd[Pane::One] = d.DirEnd[Pane::Two] = 1;
        d.DirOutOfStep = true;
        break;
    }
}

void dircompare::FinishComparison(const DirMessageList& msgList) {
    EngineState& e = Engine();
    if (e.FirstDiffRow[Pane::One] == 0 && e.FirstDiffRow[Pane::Two] == 0) {
        // A run that lost its step found something wrong, even when it marked nothing.
        if (!e.Dir.DirOutOfStep) msgList.Append(kvtext::NoDifferences);
    } else if (!e.BatchMode()) {
        WindowServices& w = e.Win();
        w.EnableCommand(DiffCommand::PrintDirDiffs, true);
        w.EnableCommand(DiffCommand::SaveDirDiffs, true);
        const AutoscrollOff still;
        if (e.FirstDiffRow[Pane::One] > 0) w.SetTopRow(GridId::Dir1, e.FirstDiffRow[Pane::One]);
        if (e.FirstDiffRow[Pane::Two] > 0) w.SetTopRow(GridId::Dir2, e.FirstDiffRow[Pane::Two]);
    }
    e.DirsCompareCurrent = 1;
    e.DirsCompared = 1;
    if (!e.BatchMode()) e.Win().ShowStatus(StatusState::Ready, StatusCode::Ready);
}

void TFunctionBox::CompareDirByName(const DirMessageList& msgList) {
    DirState& d = Engine().Dir;
    std::string name1, name2;
    d.DirRow[Pane::One] += 1;
    d.NewDir[Pane::One] = d.NewDir[Pane::Two] = 0;
    FetchDirEntry(name1, Pane::One);
    while (!GroupEnded(d, Pane::One)) {
        int c = 1;
        while (c > 0) {
            d.DirRow[Pane::Two] += 1;
            FetchDirEntry(name2, Pane::Two);
            if (GroupEnded(d, Pane::Two)) {
                do {
                    ReportOnlyIn(msgList, Pane::One, name1);
                    d.DirRow[Pane::One] += 1;
                    FetchDirEntry(name1, Pane::One);
                } while (!GroupEnded(d, Pane::One));
                NextDirState();
                return;
            }
            // The listing ordered each group with this same comparison, so the merge never loses step.
            c = nameorder::CompareNames(name1, name2);
            if (c == 0) {
                const FileDifference code = CompareFileAttributes(name1, name2);
                if (code != FileDifference::None) {
                    msgList.Append(dirtext::DifferenceText(code) + ": " + name1);
                    MarkDirRow(Pane::One, d.DirRow[Pane::One]);
                    MarkDirRow(Pane::Two, d.DirRow[Pane::Two]);
                }
            } else if (c > 0) {
                ReportOnlyIn(msgList, Pane::Two, name2);
            } else {
                ReportOnlyIn(msgList, Pane::One, name1);
                d.DirRow[Pane::Two] -= 1; // the same entry of listing 2 is read again
            }
        }
        d.DirRow[Pane::One] += 1;
        FetchDirEntry(name1, Pane::One);
    }
    d.DirRow[Pane::Two] += 1;
    FetchDirEntry(name2, Pane::Two);
    while (!GroupEnded(d, Pane::Two)) {
        ReportOnlyIn(msgList, Pane::Two, name2);
        d.DirRow[Pane::Two] += 1;
        FetchDirEntry(name2, Pane::Two);
    }
    NextDirState();
}

void TFunctionBox::CompareDirByPosition(const DirMessageList& msgList) {
    DirState& d = Engine().Dir;
    std::string name1, name2;
    d.NewDir[Pane::One] = d.NewDir[Pane::Two] = 0;
    for (;;) {
        d.DirRow[Pane::One] += 1;
        d.DirRow[Pane::Two] += 1;
        FetchDirEntry(name1, Pane::One);
        FetchDirEntry(name2, Pane::Two);
        if (GroupEnded(d, Pane::One) || GroupEnded(d, Pane::Two)) break;
        const FileDifference code = CompareFileAttributes(name1, name2);
        if (code != FileDifference::None) {
            msgList.Append(dirtext::Row + std::to_string(d.DirRow[Pane::One]) + " " + name1 + dirtext::With +
                           name2 + ":" + dirtext::DifferenceText(code));
            MarkDirRow(Pane::One, d.DirRow[Pane::One]);
            MarkDirRow(Pane::Two, d.DirRow[Pane::Two]);
        }
    }
    for (const Pane pane : kPanes) {
        std::string& name = pane == Pane::One ? name1 : name2;
        while (!GroupEnded(d, pane)) {
            ReportOnlyIn(msgList, pane, name);
            d.DirRow[pane] += 1;
            FetchDirEntry(name, pane);
        }
    }
    NextDirState();
}

void TFunctionBox::NextDirState() {
    DirState& d = Engine().Dir;
    const bool end1 = d.DirEnd[Pane::One] == 1, end2 = d.DirEnd[Pane::Two] == 1;
    const bool new1 = d.NewDir[Pane::One] == 1, new2 = d.NewDir[Pane::Two] == 1;
    if (end1 && end2)
        d.DirState = 9;
    else if (end1)
        d.DirState = new2 ? 7 : 8;
    else if (end2)
        d.DirState = new1 ? 6 : 3;
    else if (new1)
        d.DirState = new2 ? 4 : 5;
    else
        d.DirState = new2 ? 2 : 1;
}

void TFunctionBox::FetchDirEntry(std::string& name, Pane pane) {
    DirState& d = Engine().Dir;
    const int64_t index = d.DirRow[pane] - 1;
    // A row outside the pane's listing reads as its end, so no walk of the table can leave it.
    if (index < 0 || index > d.LastDirRowIndex[pane] || index >= d.DirData.Rows()) {
        d.DirEnd[pane] = 1;
        d.NewDir[pane] = 1;
        return;
    }
    switch (d.DirData.Kind(pane, index)) {
    case kDirRowDirectory:
        name.assign(d.DirData.Name(pane, index));
        d.NewDir[pane] = 1;
        d.DirEnd[pane] = 0;
        break;
    case kDirRowFile:
        name.assign(d.DirData.Name(pane, index));
        d.NewDir[pane] = 0;
        d.DirEnd[pane] = 0;
        break;
    case kDirRowTotal:
        d.DirEnd[pane] = 1;
        d.NewDir[pane] = 1;
        break;
    }
}

FileDifference TFunctionBox::CompareFileAttributes(const std::string& name1, const std::string& name2) {
    const Options& o = Engine().Opt;
    if (o.DirFileSize != 1 && o.DirFileModified != 1 && o.DirFileAttributes != 1) return FileDifference::None;
    const Probe p1 = ProbeEntry(Pane::One, name1);
    const Probe p2 = ProbeEntry(Pane::Two, name2);
    bool sizeDiff = false, dateDiff = false, attrDiff = false;
    if (o.DirFileSize == 1) {
        if (!p1.readable || !p2.readable) return FileDifference::Failed;
        sizeDiff = p1.size != p2.size;
    }
    if (o.DirFileModified == 1) {
        if (!p1.readable || !p2.readable) return FileDifference::Failed;
        dateDiff = p1.localTime != p2.localTime;
    }
    if (o.DirFileAttributes == 1) {
        if (!p1.exists || !p2.exists) return FileDifference::Failed;
        attrDiff = p1.attr != p2.attr;
    }
    if (sizeDiff && dateDiff && attrDiff) return FileDifference::All;
    if (dateDiff && attrDiff) return FileDifference::DateAndAttributes;
    if (sizeDiff && attrDiff) return FileDifference::SizeAndAttributes;
    if (sizeDiff && dateDiff) return FileDifference::SizeAndDate;
    if (attrDiff) return FileDifference::Attributes;
    if (dateDiff) return FileDifference::Date;
    if (sizeDiff) return FileDifference::Size;
    return FileDifference::None;
}

void TFunctionBox::GetEntryDirectory(Pane pane, int64_t rowIndex, std::string& dir) {
    const DirTable& t = Engine().Dir.DirData;
    dir.clear();
    if (t.Rows() == 0) return;
    if (rowIndex >= t.Rows()) rowIndex = t.Rows() - 1;
    std::string_view rel;
    int64_t r = rowIndex;
    bool found = false;
    for (; r >= 0 && !found; --r) {
        if (t.Kind(pane, r) != kDirRowDirectory) continue;
        rel = t.Name(pane, r);
        found = true;
    }
    const std::string_view head = t.Name(pane, 0);
    if (r < 0) {
        dir.assign(head);
        return;
    }
    dir.assign(head.substr(0, head.empty() ? 0 : head.size() - 1)).append(rel);
    if (dir.empty() || dir.back() != '/') dir.push_back('/');
}
