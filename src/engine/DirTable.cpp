// The directory table, the listing of a directory tree into it, and the windowless batch lister.
#include "engine/DirTable.h"

#include <algorithm>
#include <chrono>
#include <numeric>
#include <thread>

#include "engine/FuncBox.h"
#include "platform/core/DirReader.h"
#include "platform/core/FileAttributes.h"
#include "platform/core/FileDates.h"
#include "platform/core/NameOrder.h"

// ---- DirTable ----------------------------------------------------------------------------------------

void DirTable::Resize(int64_t rows) {
    // A negative count becomes 0, so the cast to size_t below cannot turn it into a huge size.
    if (rows < 0) rows = 0;
    for (PaneRows& p : panes_) {
        p.rows.resize(static_cast<size_t>(rows));
        // The name bytes go only with the last row; in a shorter table the rows that stay still
        // hold offsets into them.
        if (rows == 0) p.names.clear();
    }
    rows_ = rows;
}

// Records and name bytes must be reset together: a record left with an old offset would reach past
// the emptied string, and substr in Name would throw. The row count stays, so both panes remain
// equally long.
void DirTable::ClearPane(Pane pane) {
    PaneRows& p = panes_[pane];
    std::fill(p.rows.begin(), p.rows.end(), RowRec{});
    p.names.clear();
}

// A row keeps offset and length instead of a pointer, as the growing string may move its bytes.
// The offset has to be taken before the append.
void DirTable::StoreName(PaneRows& p, RowRec& r, std::string_view name) {
    r.nameOff = p.names.size();
    r.nameLen = static_cast<uint32_t>(name.size());
    p.names.append(name);
}

// The new name is appended and the row pointed at it; the old bytes stay unused until ClearPane or
// Resize(0).
void DirTable::SetName(Pane pane, int64_t row, std::string_view name) {
    PaneRows& p = panes_[pane];
    StoreName(p, p.rows[static_cast<size_t>(row)], name);
}

// The row must already exist, since the index is not checked. The name is copied into the pane's
// own bytes, so the caller may reuse its buffer straight after the call.
void DirTable::SetRow(Pane pane, int64_t row, const RowValues& v) {
    PaneRows& p = panes_[pane];
    RowRec& r = p.rows[static_cast<size_t>(row)];
    r.style = v.style;
    // Three kinds cover six styles: Head, Header and Unused rows also count as directory rows, and
    // only the style tells them apart.
    r.kind = v.style == RowStyle::File ? kDirRowFile
                                       : (v.style == RowStyle::Total ? kDirRowTotal : kDirRowDirectory);
    r.kb = v.kb;
    r.size = v.size;
    r.dateKnown = v.dateKnown;
    r.localTime = v.localTime;
    r.attr = v.attr;
    r.readable = v.readable;
    StoreName(p, r, v.name);
}

// The view points into the pane's name bytes, so a later SetName or SetRow on the same pane can
// invalidate it.
std::string_view DirTable::Name(Pane pane, int64_t row) const {
    const RowRec& r = Row(pane, row);
    return std::string_view(panes_[pane].names).substr(r.nameOff, r.nameLen);
}

std::string DirTable::Cell(Pane pane, int col, int64_t row) const {
    const RowRec& r = Row(pane, row);
    // The "0" agrees with Kind(), because an unused record has the directory kind, whose value is
    // 0.
    if (r.style == RowStyle::Unused) return col == 3 ? "0" : "";
    switch (col) {
    case 0:
        return std::to_string(row + 1);
    case 1:
        return std::to_string(r.kb);
    case 2:
        return std::string(Name(pane, row));
    case 3:
        return std::to_string(static_cast<int>(r.kind));
    case 4:
        if (r.style == RowStyle::Head) return " ";
        // The total row carries its sum in column 1 and uses the date column for the unit.
        if (r.style == RowStyle::Total) return "KB";
        return r.dateKnown ? filedates::DateText(r.localTime) : std::string();
    case 5: {
        if (r.style == RowStyle::Head || r.style == RowStyle::Total) return "";
        std::string letters = fileattr::Letters(r.attr);
        return letters.empty() ? " " : letters;
    }
    default:
        return "";
    }
}

// ---- ListingList --------------------------------------------------------------------------------------

void ListingList::Clear() {
    entries_.clear();
    dirs_.clear();
    names_.clear();
    dirIndex_.clear();
    haveLast_ = false;
}

// Gives each distinct path one number, its position in dirs_. Paths are matched byte for byte, so
// spellings that differ in case get numbers of their own.
uint32_t ListingList::DirIndex(std::string_view relPath) {
    // haveLast_ has to be tested first: after Clear, lastDir_ may still hold an index that the
    // emptied dirs_ no longer has.
    if (haveLast_ && dirs_[lastDir_] == relPath) return lastDir_;
    std::string key(relPath);
    auto it = dirIndex_.find(key);
    uint32_t index;
    if (it != dirIndex_.end()) {
        index = it->second;
    } else {
        index = static_cast<uint32_t>(dirs_.size());
        // The index was read before this push, so it is the place the path takes here; the key may
        // be moved into the map only after this copy is made.
        dirs_.push_back(key);
        dirIndex_.emplace(std::move(key), index);
    }
    lastDir_ = index;
    haveLast_ = true;
    return index;
}

void ListingList::AddDirectory(std::string_view relPath, std::string_view name, int64_t localTime,
                               uint8_t attr) {
    std::string own(relPath);
    own.append(name);
    // With the final "/" a directory's own entry gets the same index as the files reported below
    // it: parent "a/" and name "b" give "a/b/", the path its files come with.
    if (own.empty() || own.back() != '/') own.push_back('/');
    Entry e;
    e.dir = DirIndex(own);
    e.ownLine = true;
    e.localTime = localTime;
    e.attr = attr;
    entries_.push_back(e);
}

// Here relPath is the directory that holds the file and must end with "/" or be empty, or the file
// would land in a different group from its directory's own entry.
void ListingList::AddFile(std::string_view relPath, std::string_view name, int64_t size, int64_t localTime,
                          uint8_t attr, bool readable) {
    Entry e;
    e.dir = DirIndex(relPath);
    e.nameOff = names_.size();
    e.nameLen = static_cast<uint32_t>(name.size());
    names_.append(name);
    e.size = size;
    e.localTime = localTime;
    e.attr = attr;
    e.readable = readable;
    entries_.push_back(e);
}

// ---- listing --------------------------------------------------------------------------------------------

namespace {

// Pre-order of the directory tree: a directory before everything below it, the sub-directories of
// one directory in name order. Paths are compared part by part, so "a/b/" comes before "a b/" and
// "Sub/" and "sub/" stay two directories, each in one piece.
bool DirPathLess(std::string_view a, std::string_view b) {
    for (;;) {
        // When all parts so far are equal, the path that ends first is the parent and comes first.
        // Two equal paths give false, as std::sort requires.
        if (a.empty()) return !b.empty();
        if (b.empty()) return false;
        const size_t ea = a.find('/');
        const size_t eb = b.find('/');
        const std::string_view pa = a.substr(0, ea);
        const std::string_view pb = b.substr(0, eb);
        const int c = nameorder::CompareNames(pa, pb);
        if (c != 0) return c < 0;
        // A path without "/" is used up at once. Without this case npos + 1 would wrap to 0,
        // substr would return the same text, and two equal paths would loop for ever.
        a = ea == std::string_view::npos ? std::string_view() : a.substr(ea + 1);
        b = eb == std::string_view::npos ? std::string_view() : b.substr(eb + 1);
    }
}

// Whole KB plus one for a size above zero: 1 and 1023 bytes give 1, 1024 gives 2, and an empty
// file gives 0.
int64_t KBOf(int64_t size) {
    return size > 0 ? size / 1024 + 1 : 0;
}

// The entries in listing order, as indices: the directories in pre-order, and in each its own row
// first, then its files by name. The entries are dealt into their directories in one pass; as the
// walk reports a directory's files in name order already, a directory's files are sorted only when
// they came otherwise.
std::vector<uint32_t> ListingOrder(const ListingList& lines) {
    const std::vector<std::string>& dirs = lines.Dirs();
    std::vector<uint32_t> byPath(dirs.size());
    std::iota(byPath.begin(), byPath.end(), 0u);
    std::sort(byPath.begin(), byPath.end(),
              [&dirs](uint32_t a, uint32_t b) { return DirPathLess(dirs[a], dirs[b]); });
    // Each directory owns two neighbouring slots by its rank in the pre-order: 2 * rank for its
    // own row and 2 * rank + 1 for its files.
    std::vector<size_t> slotOfDir(dirs.size());
    for (size_t r = 0; r < byPath.size(); ++r)
        slotOfDir[byPath[r]] = 2 * r;
    const std::vector<ListingList::Entry>& entries = lines.Entries();
    auto slot = [&](const ListingList::Entry& e) { return slotOfDir[e.dir] + (e.ownLine ? 0 : 1); };

    // A counting sort. Counts are stored one place further on, so the running sum turns next[k]
    // into the start of slot k. With a file in "", the entry of "a/" and a file in "a/", the slots
    // are 1, 2 and 3, and next becomes 0, 0, 1, 2, 3.
    std::vector<size_t> next(2 * dirs.size() + 1, 0);
    for (const ListingList::Entry& e : entries)
        ++next[slot(e) + 1];
    for (size_t k = 1; k < next.size(); ++k)
        next[k] += next[k - 1];
    std::vector<uint32_t> order(entries.size());
    // Going through the entries in walk order keeps that order within a slot, which is what makes
    // the sorted check below worth doing.
    for (uint32_t i = 0; i < entries.size(); ++i)
        order[next[slot(entries[i])]++] = i;

    auto byName = [&](uint32_t a, uint32_t b) {
        return nameorder::NameLess(lines.NameOf(entries[a]), lines.NameOf(entries[b]));
    };
    size_t begin = 0;
    // Dealing has moved next[k] from the start of slot k to its end, so each slot runs from the
    // previous end to this one. Only odd slots hold files.
    for (size_t k = 0; k + 1 < next.size(); ++k) {
        const size_t end = next[k];
        if (k % 2 == 1 && !std::is_sorted(order.begin() + begin, order.begin() + end, byName))
            std::sort(order.begin() + begin, order.begin() + end, byName);
        begin = end;
    }
    return order;
}

} // namespace

void TFunctionBox::ResetDirState() {
    DirState& d = Engine().Dir;
    for (const Pane pane : kPanes) {
        d.DirLoaded[pane] = 0;
        // -1 stands for no listing; BuildDirData then reserves no rows for this pane when it fills
        // the other one.
        d.LastDirRowIndex[pane] = -1;
    }
}

// On false localTime is left untouched, so the caller must look at the result before using the
// date.
bool TFunctionBox::GetDirDate(const std::string& path, int64_t& localTime) {
    dirreader::EntryInfo info;
    if (!dirreader::Describe(path, info)) return false;
    const size_t slash = path.rfind('/');
    const std::string_view name =
        slash == std::string::npos ? std::string_view(path) : std::string_view(path).substr(slash + 1);
    // The bits must equal kDirectory exactly; one more attribute bit also gives false.
    if (fileattr::FromMode(info.mode, name) != fileattr::kDirectory) return false;
    localTime = filedates::LocalFileTime(info.mtime);
    return true;
}

void TFunctionBox::ConfigureDirWalker(TKpFileMaster& walker, const std::string& path, Pane pane) {
    const Options& o = Engine().Opt;
    // Directories and ordinary files are always searched for; the other attributes are added only
    // where the pane's option is 1.
    TKpAttributes attrs{aDirectory, aAnyFile};
    if (o.IncludeReadOnly[pane] == 1) attrs.Include(aReadOnly);
    if (o.IncludeHidden[pane] == 1) attrs.Include(aHidden);
    if (o.IncludeSystem[pane] == 1) attrs.Include(aSysFile);
    walker.SearchAttributes = attrs;
    walker.SearchMask = o.DirMask[pane];
    walker.SetSearchPath(path);
    walker.RecurseSubDirs = o.IncludeSubfolders[pane] == 1;
}

// Applies the pane's options to each entry, directories included. If a directory is turned down
// here but files below it are still reported, BuildDirData gives them a Header row.
bool TFunctionBox::AddListingEntry(ListingList& list, const TKpFileInfoPack& fip, int filterPane) {
    const Options& o = Engine().Opt;
    if (fip.Attr.Has(aReadOnly) && o.IncludeReadOnly[PaneOf(filterPane)] == 0) return false;
    if (fip.Attr.Has(aHidden) && o.IncludeHidden[PaneOf(filterPane)] == 0) return false;
    if (fip.Attr.Has(aSysFile) && o.IncludeSystem[PaneOf(filterPane)] == 0) return false;
    const uint8_t attr = fip.Attr.FileBits();
    if (fip.Attr.Has(aDirectory))
        list.AddDirectory(fip.RelPath, fip.Name, LocalFileTimeOf(fip), attr);
    else
        list.AddFile(fip.RelPath, fip.Name, fip.Size, LocalFileTimeOf(fip), attr, fip.Readable);
    return true;
}

// Lays the sorted entries out as head row, n rows and total row, and returns n. An empty list
// still gives two rows, head and total.
int64_t TFunctionBox::BuildDirData(ListingList& lines, Pane pane, const std::string& listedPath) {
    DirState& d = Engine().Dir;
    const Pane other = Other(pane);

    const std::vector<uint32_t> order = ListingOrder(lines);
    const std::vector<std::string>& dirs = lines.Dirs();
    const std::vector<ListingList::Entry>& entries = lines.Entries();

    // A directory whose files were found without its own entry gets a row of its own first.
    int64_t headers = 0;
    {
        bool haveGroup = false;
        uint32_t group = 0;
        for (uint32_t k : order) {
            const ListingList::Entry& e = entries[k];
            // This condition must stay the same as the one in the writing loop, or the rows
            // reserved and the rows written no longer match. Testing a group's first entry is
            // enough, as ListingOrder puts a directory's own entry before its files. A file in ""
            // and one in "a/" without its own entry give one header, so n is 3 and the table needs
            // 5 rows.
            if ((!haveGroup || e.dir != group) && !e.ownLine && !dirs[e.dir].empty()) ++headers;
            haveGroup = true;
            group = e.dir;
        }
    }
    const int64_t n = lines.Count() + headers;

    // Both panes keep the rows of the longer listing, and this one always gets its n + 2.
    const int64_t otherRows = d.LastDirRowIndex[other] >= 0 ? d.LastDirRowIndex[other] + 1 : 0;
    const int64_t rows = std::max(n + 2, otherRows);
    DirTable& t = d.DirData;
    // Resizing never cuts into the other pane's listing, because rows is at least otherRows; only
    // this pane is then emptied.
    t.Resize(rows);
    t.ClearPane(pane);
    d.LastDirRowIndex[pane] = n - 1;
    // ListDirectoryBatch sets this to 1 again, and has to do so after this call.
    d.PropertiesFromListing[pane] = 0;

    using Style = DirTable::RowStyle;
    t.SetRow(pane, 0, {Style::Head, listedPath});
    int64_t row = 1;
    int64_t sum = 0;
    bool haveGroup = false;
    uint32_t group = 0;
    std::string name;
    std::string date;
    for (uint32_t k : order) {
        const ListingList::Entry& e = entries[k];
        const std::string& rel = dirs[e.dir];
        if ((!haveGroup || e.dir != group) && !e.ownLine && !rel.empty()) {
            name.assign("/").append(rel);
            std::string dirPath = listedPath + rel;
            // The final "/" must go, since GetDirDate takes the name from what follows the last
            // slash. rel is not empty here, so there is a character to remove.
            dirPath.pop_back();
            int64_t local = 0;
            const bool known = GetDirDate(dirPath, local);
            t.SetRow(pane, row++, {Style::Header, name, 0, 0, known, local});
        }
        haveGroup = true;
        group = e.dir;
        if (e.ownLine) {
            // Drops the final "/" that AddDirectory guarantees, so "a/b/" is shown as "/a/b"; the
            // length minus one relies on that guarantee.
            name.assign("/").append(rel, 0, rel.size() - 1);
            t.SetRow(pane, row++, {Style::Directory, name, 0, 0, true, e.localTime, e.attr});
        } else {
            const int64_t kb = KBOf(e.size);
            // The total adds the rounded values, so it matches the column: files of 100 and 1500
            // bytes count 1 + 2 = 3 KB, though 1600 bytes together would give 2.
            sum += kb;
            t.SetRow(pane, row++,
                     {Style::File, lines.NameOf(e), kb, e.size, true, e.localTime, e.attr, e.readable});
        }
    }
    t.SetRow(pane, row, {Style::Total, dirtext::TotalRow, sum});
    // The total row's index: head row 0, then rows 1 to n. The other pane's next listing reads it
    // to keep enough rows.
    d.LastDirRowIndex[pane] = n + 1;
    return n;
}

void TFunctionBox::fcBatchHandlerBeforeList(TKpFileMaster& sender, ListingList& list) {
    list.Clear();
    sender.StopListing();
}

void TFunctionBox::fcBatchHandlerFileFound(TKpFileMaster&, const TKpFileInfoPack& fip, ListingList& list) {
    // Both panes of a batch run carry the same flags; the first pane's serve.
    AddListingEntry(list, fip, 1);
}

void TFunctionBox::RunWalk(TKpFileMaster& walker, TKpFileMaster::TOnFileFoundEvent found,
                           TKpFileMaster::TNotifyEvent before) {
    // the handlers are this walk's for as long as it runs, whatever ends it
    struct Restore {
        // Holds the walker's previous handlers, moved out before the new ones go in; the
        // destructor puts them back even when the walk throws.
        TKpFileMaster& w;
        TKpFileMaster::TOnFileFoundEvent found;
        TKpFileMaster::TNotifyEvent before;
        ~Restore() {
            w.OnFileFound = std::move(found);
            w.BeforeList = std::move(before);
        }
    } restore{walker, std::move(walker.OnFileFound), std::move(walker.BeforeList)};
    walker.OnFileFound = std::move(found);
    walker.BeforeList = std::move(before);
    walker.List();
    // Returning earlier would be wrong: the handlers refer to the caller's local list, which must
    // outlive the last event.
    while (walker.Busy())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

bool TFunctionBox::ListDirectoryBatch(const std::string& path, Pane pane) {
    DirState& d = Engine().Dir;
    TKpFileMaster& walker = d.fcBatchHandler;
    ConfigureDirWalker(walker, path, pane);
    // Kept apart: a listing started meanwhile sets the walker up for itself.
    const std::string listedPath = walker.SearchPath();
    // Stays 0 until the table is complete, so a walk that ends in an exception leaves the pane
    // marked as not loaded.
    d.DirLoaded[pane] = 0;

    // The list belongs to this call.
    ListingList list;
    RunWalk(
        walker,
        [&list](TKpFileMaster& s, const TKpFileInfoPack& fip) { fcBatchHandlerFileFound(s, fip, list); },
        [&list](TKpFileMaster& s) { fcBatchHandlerBeforeList(s, list); });

    d.fcFinalList.clear();
    BuildDirData(list, pane, listedPath);
    // Nothing can change the tree between this listing and the batch comparison that follows, so
    // the comparison takes sizes, dates and attributes from the listing instead of asking again.
    d.PropertiesFromListing[pane] = 1;
    d.DirLoaded[pane] = 1;
    d.fcFinalList.clear();
    return true;
}
