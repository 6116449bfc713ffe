#pragma once
// The text of one loaded file, as compact line records over one buffer.
//
// A line has four values: its text (without line end), the normalised text of the last comparison,
// the placeholder mark of a line inserted by the re-alignment, and its length, which is always the
// length of the text. The line number is the index + 1 and is produced when asked for.
// Loaded text stays in the file buffer; texts written later go to an arena, so a load of a million
// lines costs one allocation for the bytes and one for the 12-byte records. A text that replaces
// another reuses the old one's place in the arena where it can; the arena is compacted once its dead
// texts outweigh its live ones, so editing a line again and again costs its length once.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Memory.h"
#include "platform/core/TextEncoding.h"

class FilePane {
public:
    int64_t Count() const { return static_cast<int64_t>(lines_.size()); }
    bool Empty() const { return lines_.empty(); }

    std::string_view Text(int64_t i) const;
    int64_t Length(int64_t i) const { return lines_[static_cast<size_t>(i)].len; }
    std::string_view Norm(int64_t i) const;
    bool Placeholder(int64_t i) const { return Flags(i) & kPlaceholder; }

    // Column texts as the grids, the printout and the reports show them.
    static std::string NumberText(int64_t i) { return std::to_string(i + 1); }
    std::string LengthText(int64_t i) const { return std::to_string(Chars(i)); }
    // The length in characters of the pane's encoding.
    int64_t Chars(int64_t i) const {
        if (encoding_ == textenc::Encoding::Cp1252) return Length(i);
        return static_cast<int64_t>(textenc::CharCount(Text(i), encoding_));
    }

    // A new text; the line's normalised text is cleared.
    void SetText(int64_t i, std::string_view text);
    // A new text; the normalised text of the last comparison and the mark stay as they were.
    void ReplaceText(int64_t i, std::string_view text);
    void SetNorm(int64_t i, std::string_view norm);
    void ClearNorm(int64_t i) { SetNormKind(lines_[static_cast<size_t>(i)], kNormNone); }
    void ClearAllNorms();
    void SetPlaceholder(int64_t i, bool on);

    // Replaces the whole pane: the bytes are kept and the lines are the given byte ranges of them.
    struct Range {
        uint64_t off;
        uint32_t len;
    };
    void Assign(std::string_view bytes, const std::vector<Range>& lines);
    // The same in steps, for a loader that finds the lines while it reads: BeginLines empties the
    // pane with room for the lines expected, AppendLine adds each line as a byte range, SetBuffer
    // hands over the bytes the ranges lie in.
    void BeginLines(size_t expectedLines);
    // Makes room for the records up to line count expected, with a little to spare, and makes it
    // resident at once, for a loader that has an estimate of the count from the lines found so far.
    // The room is made while few lines are in the table, so that the table need not grow (and be
    // copied) while the rest is loaded.
    void PrefaultLines(size_t expected);
    void AppendLine(uint64_t off, uint32_t len) {
        lines_.push_back({off, len});
        if (!norms_.empty()) norms_.push_back(0);
    }
    void SetBuffer(memory::ByteBuffer buffer) { buffer_ = std::move(buffer); }
    std::string_view Buffer() const { return buffer_.View(); }
    // The encoding of the pane's text and the line end its save writes, as the file read had them; a
    // new or empty pane is UTF-8 with LF.
    textenc::Encoding Encoding() const { return encoding_; }
    void SetEncoding(textenc::Encoding enc) { encoding_ = enc; }
    bool CrLf() const { return crLf_; }
    void SetCrLf(bool on) { crLf_ = on; }
    void Clear();
    // The bytes the pane holds allocated, for the memory checks.
    size_t StorageBytes() const;
    // New lines have empty texts; existing lines keep their values.
    void Resize(int64_t count);

    // Inserts count empty lines before index at (0 <= at <= Count()).
    void InsertEmpty(int64_t at, int64_t count, bool placeholder);
    // Inserts many runs of empty lines in one pass. Each run is (index in the table as it was before
    // any of these insertions, count); runs must be sorted by index.
    struct Run {
        int64_t at;
        int64_t count;
    };
    void InsertRuns(const std::vector<Run>& runs, bool placeholder);
    void Erase(int64_t at, int64_t count);
    // Copies text, normalised text and mark of count lines from line from of src on into the lines
    // from line to of this pane on; the lines must exist.
    void CopyLineFrom(const FilePane& src, int64_t from, int64_t to, int64_t count = 1);

    // Removes in one pass every line for which remove() is true; returns how many went.
    template <class Pred> int64_t RemoveIf(Pred remove);

private:
    // The upper 16 bits of a record's first word hold its flags, the lower 48 its text offset.
    static constexpr int kFlagShift = 48;
    static constexpr uint64_t kOffMask = (uint64_t{1} << kFlagShift) - 1;
    enum : uint16_t {
        kPlaceholder = 1,
        kInArena = 2, // text lies in arena_, not in buffer_
        kNormShift = 2,
        kNormNone = 0,  // normalised text empty
        kNormSame = 1,  // normalised text equals the text
        kNormSlice = 2, // a part of the text: spans_[norm] holds offset from the text's start and length
        kNormArena = 3, // in normArena_: spans_[norm] holds its offset there and length
        kNormBits = 3 << kNormShift,
    };
    // 12 bytes: a file of very short lines costs little more than its bytes. The reference of a
    // normalised text that is a span (kNormSlice, kNormArena) is kept beside, in norms_, which exists
    // only once a line has such a text.
    struct __attribute__((packed, aligned(4))) LineRec {
        uint64_t offFlags = 0;
        uint32_t len = 0;
    };
    static_assert(sizeof(LineRec) == 12);
    struct Span {
        uint64_t off;
        uint32_t len;
    };
    uint16_t Flags(int64_t i) const {
        return static_cast<uint16_t>(lines_[static_cast<size_t>(i)].offFlags >> kFlagShift);
    }
    static uint64_t Off(const LineRec& r) { return r.offFlags & kOffMask; }
    static int NormKind(const LineRec& r) {
        return static_cast<int>((r.offFlags >> (kFlagShift + kNormShift)) & 3);
    }
    static void SetNormKind(LineRec& r, int kind) {
        r.offFlags = (r.offFlags & ~(uint64_t{kNormBits} << kFlagShift)) |
                     (static_cast<uint64_t>(kind) << (kFlagShift + kNormShift));
    }
    static void SetFlag(LineRec& r, uint16_t flag, bool on) {
        if (on)
            r.offFlags |= uint64_t{flag} << kFlagShift;
        else
            r.offFlags &= ~(uint64_t{flag} << kFlagShift);
    }
    uint32_t AddSpan(uint64_t off, uint32_t len);
    // The span reference of line i's normalised text (kinds kNormSlice and kNormArena only).
    uint32_t NormRef(size_t i) const { return norms_[i]; }
    void SetNormRef(size_t i, uint32_t ref) {
        if (norms_.size() != lines_.size()) norms_.resize(lines_.size());
        norms_[i] = ref;
    }
    void StoreText(LineRec& r, std::string_view text);
    // A line leaves the table or gets another text: its arena bytes become dead.
    void Release(const LineRec& r) {
        if ((r.offFlags >> kFlagShift) & kInArena) deadBytes_ += r.len;
    }
    void CompactArena();
    // SetNorm for a normalised text that is not the whole line.
    void SetNormOther(int64_t i, std::string_view norm);

    memory::ByteBuffer buffer_;
    textenc::Encoding encoding_ = textenc::Encoding::Utf8;
    bool crLf_ = false;
    std::string arena_;
    std::string normArena_;
    std::vector<Span> spans_;
    std::vector<LineRec> lines_;
    std::vector<uint32_t> norms_; // empty, or one for each line
    size_t deadBytes_ = 0; // bytes of arena_ that no line uses any more
};

// In the header: the comparison walks ask for every line's text and set every line's normalised text.
inline std::string_view FilePane::Text(int64_t i) const {
    const LineRec& r = lines_[static_cast<size_t>(i)];
    const char* src = (Flags(i) & kInArena) ? arena_.data() : buffer_.Data();
    return std::string_view(src + Off(r), r.len);
}

// The usual normalised text is the line itself, which needs no more than its mark.
inline void FilePane::SetNorm(int64_t i, std::string_view norm) {
    const std::string_view text = Text(i);
    if (!norm.empty() && norm.data() == text.data() && norm.size() == text.size()) {
        SetNormKind(lines_[static_cast<size_t>(i)], kNormSame);
        return;
    }
    SetNormOther(i, norm);
}

template <class Pred> int64_t FilePane::RemoveIf(Pred remove) {
    size_t out = 0;
    const bool norms = !norms_.empty();
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (remove(static_cast<int64_t>(i))) {
            Release(lines_[i]);
            continue;
        }
        if (norms) norms_[out] = norms_[i];
        lines_[out++] = lines_[i];
    }
    int64_t removed = static_cast<int64_t>(lines_.size() - out);
    lines_.resize(out);
    if (norms) norms_.resize(out);
    return removed;
}
