#pragma once
// The text of one loaded file, as compact line records over one buffer.
//
// A line has four values: its text (without line end), the normalised text of the last comparison,
// the placeholder mark of a line inserted by the re-alignment, and its length, which is always the
// length of the text. The line number is the index + 1 and is produced when asked for.
// Loaded text stays in the file buffer; texts written later go to an arena, so a load of a million
// lines costs one allocation for the bytes and one for the records.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class FilePane {
public:
    int64_t Count() const { return static_cast<int64_t>(lines_.size()); }
    bool Empty() const { return lines_.empty(); }

    std::string_view Text(int64_t i) const;
    int64_t Length(int64_t i) const { return lines_[static_cast<size_t>(i)].len; }
    std::string_view Norm(int64_t i) const;
    bool Placeholder(int64_t i) const { return lines_[static_cast<size_t>(i)].flags & kPlaceholder; }

    // Column texts as the grids, the printout and the reports show them.
    static std::string NumberText(int64_t i) { return std::to_string(i + 1); }
    std::string LengthText(int64_t i) const { return std::to_string(Length(i)); }

    void SetText(int64_t i, std::string_view text);
    void SetNorm(int64_t i, std::string_view norm);
    void ClearNorm(int64_t i) { lines_[static_cast<size_t>(i)].flags &= ~kNormMask; }
    void ClearAllNorms();
    void SetPlaceholder(int64_t i, bool on);

    // Replaces the whole pane: the buffer is kept and the lines are the given byte ranges of it.
    struct Range {
        uint64_t off;
        uint32_t len;
    };
    void Assign(std::string buffer, const std::vector<Range>& lines);
    void Clear();
    // New lines have empty texts; existing lines keep their values.
    void Resize(int64_t count);

    // Inserts count empty lines before index at (0 <= at <= Count()).
    void InsertEmpty(int64_t at, int64_t count, bool placeholder);
    // Inserts many runs of empty placeholder lines in one pass. Each run is (index in the table as it
    // was before any of these insertions, count); runs must be sorted by index.
    struct Run {
        int64_t at;
        int64_t count;
    };
    void InsertRuns(const std::vector<Run>& runs, bool placeholder);
    void Erase(int64_t at, int64_t count);
    // Copies text, normalised text and mark of line from of src into line to of this pane.
    void CopyLineFrom(const FilePane& src, int64_t from, int64_t to);

    // Removes in one pass every line for which keep() is false; returns how many went.
    template <class Pred> int64_t RemoveIf(Pred remove);

private:
    enum : uint8_t {
        kPlaceholder = 1,
        kInArena = 2,   // text lies in arena_, not in buffer_
        kNormSlice = 4, // normalised text is a part of the text
        kNormArena = 8, // normalised text lies in normArena_
        kNormMask = kNormSlice | kNormArena,
    };
    struct LineRec {
        uint64_t off = 0;
        uint32_t len = 0;
        uint32_t normOff = 0; // slice: offset from the start of the text; arena: offset in normArena_
        uint32_t normLen = 0;
        uint8_t flags = 0;
    };
    std::string buffer_;
    std::string arena_;
    std::string normArena_;
    std::vector<LineRec> lines_;
};

template <class Pred> int64_t FilePane::RemoveIf(Pred remove) {
    size_t out = 0;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (remove(static_cast<int64_t>(i))) continue;
        lines_[out++] = lines_[i];
    }
    int64_t removed = static_cast<int64_t>(lines_.size() - out);
    lines_.resize(out);
    return removed;
}
