/*
 * Keeps the line records of a pane in step with the storage their texts lie in. A load drops the
 * old storage, adds the records and then hands over the buffer; later writes go through StoreText,
 * which puts the text into the arena and counts the bytes it leaves behind until CompactArena
 * drops them. Normalised texts are recorded as a kind in the record plus, where needed, a span
 * made by AddSpan. Operations that insert or remove lines must change lines_ and a non-empty
 * norms_ alike. Views from Text and Norm point into this storage, so a later write can invalidate
 * them.
 */
#include "engine/FileTable.h"

#include <algorithm>
#include <cstring>

std::string_view FilePane::Norm(int64_t i) const {
    const LineRec& r = lines_[static_cast<size_t>(i)];
    switch (NormKind(r)) {
    case kNormSame:
        return Text(i);
    case kNormSlice:
        // The span counts from the start of the line's text, so it stays right when compaction
        // moves that text. For "  ab  " the normalised "ab" is offset 2, length 2.
        return Text(i).substr(spans_[NormRef(static_cast<size_t>(i))].off, spans_[NormRef(static_cast<size_t>(i))].len);
    case kNormArena:
        return std::string_view(normArena_.data() + spans_[NormRef(static_cast<size_t>(i))].off,
                                spans_[NormRef(static_cast<size_t>(i))].len);
    default:
        return {};
    }
}

void FilePane::SetText(int64_t i, std::string_view text) {
    LineRec& r = lines_[static_cast<size_t>(i)];
    StoreText(r, text);
    // An old slice would otherwise be applied to the new text, where its offset and length mean
    // nothing and may pass the end.
    SetNormKind(r, kNormNone);
}

void FilePane::ReplaceText(int64_t i, std::string_view text) {
    LineRec& r = lines_[static_cast<size_t>(i)];
    // a normalised text that lies inside the old text gets a copy of its own first
    const int kind = NormKind(r);
    // A text of kind kNormArena needs no rescue, since it does not depend on the line's own text.
    if (kind == kNormSame || kind == kNormSlice) {
        const std::string norm(Norm(i));
        SetNormKind(r, kNormNone);
        if (!norm.empty()) {
            const uint32_t ref = AddSpan(normArena_.size(), static_cast<uint32_t>(norm.size()));
            normArena_.append(norm);
            SetNormRef(static_cast<size_t>(i), ref);
            SetNormKind(lines_[static_cast<size_t>(i)], kNormArena);
        }
    }
    StoreText(lines_[static_cast<size_t>(i)], text);
}

void FilePane::StoreText(LineRec& r, std::string_view text) {
    // text may lie in the arena itself, which the store below moves or overwrites
    if (!arena_.empty() && text.data() >= arena_.data() && text.data() < arena_.data() + arena_.size()) {
        // The copy lies outside the arena, so the second call passes the check above and goes on
        // to store.
        const std::string copy(text);
        StoreText(r, copy);
        return;
    }
    const bool inArena = (r.offFlags >> kFlagShift) & kInArena;
    const uint64_t oldOff = Off(r);
    uint64_t off = arena_.size();
    if (inArena && text.size() <= r.len) {
        // the new text fits where the old one was
        off = oldOff;
        // The arena keeps its size and other lines their offsets. Replacing 10 bytes by 4 leaves 6
        // dead bytes behind the new text.
        deadBytes_ += r.len - text.size();
        arena_.replace(oldOff, text.size(), text);
    } else if (inArena && oldOff + r.len == arena_.size()) {
        // the old text ends the arena: the new one takes its place and grows past it
        off = oldOff;
        arena_.resize(oldOff);
        arena_.append(text);
    } else {
        // Must come before the record changes, because it reads the old length and flag. Text in
        // the file buffer adds no dead bytes.
        Release(r);
        arena_.append(text);
    }
    r.offFlags = (r.offFlags & ~kOffMask) | off;
    r.len = static_cast<uint32_t>(text.size());
    SetFlag(r, kInArena, true);
    // Runs last, since compaction copies what each record points to, and r must already describe
    // the new text. With an arena of 200,000 bytes, 90,000 dead ones are left alone, while 100,001
    // trigger it.
    if (deadBytes_ > 64 * 1024 && deadBytes_ > arena_.size() / 2) CompactArena();
}

void FilePane::CompactArena() {
    std::string live;
    // The minimum keeps the unsigned subtraction from wrapping.
    live.reserve(arena_.size() - std::min(deadBytes_, arena_.size()));
    for (LineRec& l : lines_) {
        // Lines still in the file buffer keep their offsets, which do not refer to the arena.
        if (!((l.offFlags >> kFlagShift) & kInArena)) continue;
        const uint64_t at = live.size();
        live.append(arena_, Off(l), l.len);
        l.offFlags = (l.offFlags & ~kOffMask) | at;
    }
    arena_ = std::move(live);
    deadBytes_ = 0;
}

size_t FilePane::StorageBytes() const {
    return buffer_.Capacity() + arena_.capacity() + normArena_.capacity() + spans_.capacity() * sizeof(Span) +
           lines_.capacity() * sizeof(LineRec) + norms_.capacity() * sizeof(uint32_t);
}

uint32_t FilePane::AddSpan(uint64_t off, uint32_t len) {
    // Spans of earlier comparisons that no line uses any more are dropped now and then, so that
    // comparing again and again does not grow the table.
    if (spans_.size() > 2 * lines_.size() + 1024) {
        // With 1,000 lines this starts above 3,024 spans. At most one span per line survives, so
        // the cost is spread over many later additions.
        std::vector<Span> live;
        std::string liveArena;
        for (size_t i = 0; i < lines_.size(); ++i) {
            const int kind = NormKind(lines_[i]);
            if (kind != kNormSlice && kind != kNormArena) continue;
            Span s = spans_[norms_[i]];
            if (kind == kNormArena) {
                const uint64_t at = liveArena.size();
                liveArena.append(normArena_, s.off, s.len);
                s.off = at;
            }
            // Spans are renumbered as they are kept, so the line's reference must change with
            // them.
            norms_[i] = static_cast<uint32_t>(live.size());
            live.push_back(s);
        }
        spans_ = std::move(live);
        normArena_ = std::move(liveArena);
    }
    spans_.push_back({off, len});
    return static_cast<uint32_t>(spans_.size() - 1);
}

void FilePane::SetNormOther(int64_t i, std::string_view norm) {
    LineRec& r = lines_[static_cast<size_t>(i)];
    if (norm.empty()) {
        SetNormKind(r, kNormNone);
        return;
    }
    const std::string_view text = Text(i);
    // Most other normalised texts are a part of the line (a cut comment, trimmed blanks).
    if (norm.data() >= text.data() && norm.data() + norm.size() <= text.data() + text.size()) {
        const uint32_t ref =
            AddSpan(static_cast<uint64_t>(norm.data() - text.data()), static_cast<uint32_t>(norm.size()));
        // The reference is written before the kind, because a line marked as having a span must
        // have a valid entry in norms_.
        SetNormRef(static_cast<size_t>(i), ref);
        SetNormKind(lines_[static_cast<size_t>(i)], kNormSlice);
        return;
    }
    // Equal content at another address, such as a caller's copy, still needs no storage of its
    // own.
    if (norm == text) {
        SetNormKind(r, kNormSame);
        return;
    }
    std::string copy(norm); // norm may point into normArena_, which AddSpan can move
    const uint32_t ref = AddSpan(normArena_.size(), static_cast<uint32_t>(copy.size()));
    normArena_.append(copy);
    SetNormRef(static_cast<size_t>(i), ref);
    SetNormKind(lines_[static_cast<size_t>(i)], kNormArena);
}

void FilePane::ClearAllNorms() {
    // The kinds must go together with the spans, or Norm would look up references that no longer
    // exist.
    for (LineRec& r : lines_)
        SetNormKind(r, kNormNone);
    normArena_.clear();
    spans_.clear();
    norms_.clear();
}

void FilePane::SetPlaceholder(int64_t i, bool on) {
    SetFlag(lines_[static_cast<size_t>(i)], kPlaceholder, on);
}

void FilePane::Assign(std::string_view bytes, const std::vector<Range>& lines) {
    // This lets go of the old buffer before bytes is read, so bytes must not point into this pane.
    BeginLines(lines.size());
    for (const Range& r : lines)
        AppendLine(r.off, r.len);
    SetBuffer(memory::ByteBuffer(bytes));
}

// Until SetBuffer follows, the added ranges have no bytes behind them and Text must not be called.
// Encoding and line end are kept, unlike in Clear.
void FilePane::BeginLines(size_t expectedLines) {
    buffer_.Release();
    arena_.clear();
    deadBytes_ = 0;
    normArena_.clear();
    spans_.clear();
    lines_.clear();
    lines_.shrink_to_fit();
    norms_.clear();
    norms_.shrink_to_fit();
    lines_.reserve(expectedLines);
}

void FilePane::PrefaultLines(size_t expected) {
    // the spare room stays untouched, and costs no memory, unless the lines need it
    const size_t room = expected + expected / 16 + 16;
    if (room > lines_.capacity()) lines_.reserve(room);
    // Only the part between the present lines and the expected count is touched; it lies within
    // the room reserved above.
    if (expected > lines_.size())
        memory::Prefault(lines_.data() + lines_.size(), (expected - lines_.size()) * sizeof(LineRec));
}

void FilePane::Clear() {
    buffer_.Release();
    arena_.clear();
    arena_.shrink_to_fit();
    deadBytes_ = 0;
    normArena_.clear();
    normArena_.shrink_to_fit();
    spans_.clear();
    spans_.shrink_to_fit();
    lines_.clear();
    lines_.shrink_to_fit();
    norms_.clear();
    norms_.shrink_to_fit();
    encoding_ = textenc::Encoding::Utf8;
    crLf_ = false;
}

void FilePane::Resize(int64_t count) {
    // Counts the arena texts of the lines cut off while their records still exist. When the table
    // grows the loop does not run, and a negative count is treated as 0.
    for (size_t i = static_cast<size_t>(std::max<int64_t>(count, 0)); i < lines_.size(); ++i)
        Release(lines_[i]);
    lines_.resize(static_cast<size_t>(std::max<int64_t>(count, 0)));
    if (!norms_.empty()) norms_.resize(lines_.size());
}

void FilePane::InsertEmpty(int64_t at, int64_t count, bool placeholder) {
    if (count <= 0) return;
    LineRec fresh;
    SetFlag(fresh, kPlaceholder, placeholder);
    lines_.insert(lines_.begin() + at, static_cast<size_t>(count), fresh);
    // The 0 is only a filler: a fresh record has kind kNormNone, so its reference is not read.
    if (!norms_.empty()) norms_.insert(norms_.begin() + at, static_cast<size_t>(count), 0);
}

void FilePane::InsertRuns(const std::vector<Run>& runs, bool placeholder) {
    int64_t added = 0;
    for (const Run& r : runs)
        added += r.count;
    if (added == 0) return;
    LineRec fresh;
    SetFlag(fresh, kPlaceholder, placeholder);
    // Fill from the back so that every old line moves exactly once.
    const auto spread = [&runs, added](auto& table, const auto& empty) {
        const size_t oldSize = table.size();
        table.resize(oldSize + static_cast<size_t>(added));
        size_t src = oldSize;
        size_t dst = table.size();
        for (size_t k = runs.size(); k-- > 0;) {
            // An index past the old end appends the run, and a negative one puts it in front.
            const size_t at =
                static_cast<size_t>(std::clamp<int64_t>(runs[k].at, 0, static_cast<int64_t>(oldSize)));
            while (src > at)
                table[--dst] = table[--src];
            for (int64_t c = 0; c < runs[k].count; ++c)
                table[--dst] = empty;
        }
    };
    spread(lines_, fresh);
    if (!norms_.empty()) spread(norms_, uint32_t{0});
}

// The range must lie within the table; unlike DeleteLines, nothing here cuts it to fit.
void FilePane::Erase(int64_t at, int64_t count) {
    if (count <= 0) return;
    for (int64_t k = at; k < at + count; ++k)
        Release(lines_[static_cast<size_t>(k)]);
    lines_.erase(lines_.begin() + at, lines_.begin() + at + count);
    if (!norms_.empty()) norms_.erase(norms_.begin() + at, norms_.begin() + at + count);
}

void FilePane::CopyLineFrom(const FilePane& src, int64_t from, int64_t to, int64_t count) {
    if (count <= 0) return;
    if (&src != this) {
        // the block's texts arrive in one piece of the arena
        size_t bytes = 0;
        for (int64_t k = 0; k < count; ++k)
            bytes += static_cast<size_t>(src.Length(from + k));
        const size_t need = arena_.size() + bytes;
        // At least doubling the capacity keeps many small copies from reallocating the arena each
        // time.
        if (arena_.capacity() < need) arena_.reserve(std::max(need, 2 * arena_.capacity()));
    }
    // within one pane a block that moves down is copied from its end, so no line is overwritten
    // before it is read
    const bool backwards = &src == this && to > from;
    for (int64_t step = 0; step < count; ++step) {
        const int64_t k = backwards ? count - 1 - step : step;
        // through values: src may be this pane
        const std::string text(src.Text(from + k));
        const std::string norm(src.Norm(from + k));
        const bool mark = src.Placeholder(from + k);
        // The text goes first, because SetText clears the normalised text. As norm is a separate
        // string here, a slice in the source becomes a copy in normArena_, while one equal to the
        // whole text is again only marked.
        SetText(to + k, text);
        SetNorm(to + k, norm);
        SetPlaceholder(to + k, mark);
    }
}
