#pragma once
// The directory table behind the two directory grids, and the list of found entries that a
// listing builds it from.
//
// DirData has per pane six columns per row: 0 the row number, 1 the size in KB, 2 the name, 3 the
// row kind (DirRowKind), 4 the date text, 5 the attribute letters. Row 0 is the head row with the
// listed path, then follow directory rows ("/" and the path relative to the listed one; a row made
// for a directory without an entry of its own keeps a final "/") each before the rows of its files,
// and the last row of a listing is the total row. Both panes always have the same number of rows;
// the rows beyond a pane's listing belong to nobody.
//
// The rows are compact records; the column texts are produced when they are read.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/DirMessages.h"
#include "engine/KpFlMstr.h"
#include "engine/Pane.h"
#include "engine/WindowServices.h"

enum DirRowKind : uint8_t { kDirRowDirectory = 0, kDirRowFile = 1, kDirRowTotal = 2 };

class DirTable {
public:
    // What a row is, beyond its kind, for the texts of its columns.
    enum class RowStyle : uint8_t {
        Unused,    // beyond the pane's listing
        Head,      // row 0: the listed path
        Directory, // a directory that was found as an entry
        Header,    // a directory without an entry of its own: no attribute letters, maybe no date
        File,
        Total,
    };

    int64_t Rows() const { return rows_; }
    // Both panes get rows rows; new rows are unused, rows beyond are dropped.
    void Resize(int64_t rows);
    void Clear() { Resize(0); }

    // Column texts of the pane, column 0..5, row 0..Rows()-1; column 3 as its decimal text.
    std::string Cell(Pane pane, int col, int64_t row) const;
    DirRowKind Kind(Pane pane, int64_t row) const { return Row(pane, row).kind; }
    std::string_view Name(Pane pane, int64_t row) const;
    RowStyle Style(Pane pane, int64_t row) const { return Row(pane, row).style; }
    int64_t KB(Pane pane, int64_t row) const { return Row(pane, row).kb; }
    // What the listing found of an entry: its size in bytes, local file time, attribute bits, and
    // whether it could be read.
    int64_t Size(Pane pane, int64_t row) const { return Row(pane, row).size; }
    int64_t LocalTime(Pane pane, int64_t row) const { return Row(pane, row).localTime; }
    uint8_t Attr(Pane pane, int64_t row) const { return Row(pane, row).attr; }
    bool Readable(Pane pane, int64_t row) const { return Row(pane, row).readable; }

    // The name column of a row, as a rename in the grid changes it.
    void SetName(Pane pane, int64_t row, std::string_view name);

    // A row as a listing writes it. dateKnown false leaves the date text empty.
    struct RowValues {
        RowStyle style = RowStyle::Unused;
        std::string_view name;
        int64_t kb = 0;
        int64_t size = 0;
        bool dateKnown = false;
        int64_t localTime = 0;
        uint8_t attr = 0;
        bool readable = false;
    };
    void SetRow(Pane pane, int64_t row, const RowValues& v);
    // Drops the pane's row texts (the rows themselves stay, unused).
    void ClearPane(Pane pane);

private:
    struct RowRec {
        uint64_t nameOff = 0;
        uint32_t nameLen = 0;
        DirRowKind kind = kDirRowDirectory;
        RowStyle style = RowStyle::Unused;
        uint8_t attr = 0;
        bool dateKnown = false;
        bool readable = false;
        int64_t kb = 0;
        int64_t size = 0;
        int64_t localTime = 0;
    };
    struct PaneRows {
        std::vector<RowRec> rows;
        std::string names; // the name bytes of all rows, one after the other
    };
    const RowRec& Row(Pane pane, int64_t row) const { return panes_[pane].rows[static_cast<size_t>(row)]; }
    void StoreName(PaneRows& p, RowRec& r, std::string_view name);

    PerPane<PaneRows> panes_;
    int64_t rows_ = 0;
};

// The entries found by one listing: compact records that keep every name exactly as found, in the
// order the walk reported them until the table is built from them.
class ListingList {
public:
    struct Entry {
        uint32_t dir = 0;     // index of the directory the entry stands for or lies in (Dirs())
        bool ownLine = false; // the entry is that directory itself
        uint64_t nameOff = 0; // a file's name in names_ (empty for a directory's own line)
        uint32_t nameLen = 0;
        int64_t size = 0;
        int64_t localTime = 0;
        uint8_t attr = 0;
        bool readable = false;
    };

    void Clear();
    bool Empty() const { return entries_.empty(); }
    int64_t Count() const { return static_cast<int64_t>(entries_.size()); }

    // A directory found as an entry: relPath is the path of its parent relative to the listed one
    // ("" or ending with "/"), name its name with final "/".
    void AddDirectory(std::string_view relPath, std::string_view name, int64_t localTime, uint8_t attr);
    void AddFile(std::string_view relPath, std::string_view name, int64_t size, int64_t localTime,
                 uint8_t attr, bool readable = true);

    // Relative directory paths, each ending with "/" ("" for the listed directory itself).
    const std::vector<std::string>& Dirs() const { return dirs_; }
    std::vector<Entry>& Entries() { return entries_; }
    const std::vector<Entry>& Entries() const { return entries_; }
    std::string_view NameOf(const Entry& e) const {
        return std::string_view(names_).substr(e.nameOff, e.nameLen);
    }

private:
    uint32_t DirIndex(std::string_view relPath);

    std::vector<Entry> entries_;
    std::vector<std::string> dirs_;
    std::string names_;
    std::unordered_map<std::string, uint32_t> dirIndex_;
    // Entries of one directory come together, so the last lookup is kept.
    uint32_t lastDir_ = 0;
    bool haveLast_ = false;
};

// Where the directory comparison appends its messages: a plain list (the batch run's), or the
// window's message list of the directory page.
class DirMessageList {
public:
    DirMessageList(std::vector<std::string>& plain) : plain_(&plain) {}
    DirMessageList(MessageList window) : window_(window) {}
    void Append(const std::string& text) const;

private:
    std::vector<std::string>* plain_ = nullptr;
    MessageList window_ = MessageList::Dirs;
};
