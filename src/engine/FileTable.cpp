#include "engine/FileTable.h"

#include <algorithm>
#include <cstring>

std::string_view FilePane::Text(int64_t i) const {
    const LineRec& r = lines_[static_cast<size_t>(i)];
    const std::string& src = (r.flags & kInArena) ? arena_ : buffer_;
    return std::string_view(src.data() + r.off, r.len);
}

std::string_view FilePane::Norm(int64_t i) const {
    const LineRec& r = lines_[static_cast<size_t>(i)];
    if (r.flags & kNormSlice) return Text(i).substr(r.normOff, r.normLen);
    if (r.flags & kNormArena) return std::string_view(normArena_.data() + r.normOff, r.normLen);
    return {};
}

void FilePane::SetText(int64_t i, std::string_view text) {
    LineRec& r = lines_[static_cast<size_t>(i)];
    r.off = arena_.size();
    r.len = static_cast<uint32_t>(text.size());
    arena_.append(text);
    r.flags = static_cast<uint8_t>((r.flags | kInArena) & ~kNormMask);
}

void FilePane::SetNorm(int64_t i, std::string_view norm) {
    LineRec& r = lines_[static_cast<size_t>(i)];
    r.flags &= ~kNormMask;
    if (norm.empty()) return;
    // Most normalised texts are a part of the line itself (a cut comment, trimmed blanks).
    std::string_view text = Text(i);
    if (norm.data() >= text.data() && norm.data() + norm.size() <= text.data() + text.size()) {
        r.normOff = static_cast<uint32_t>(norm.data() - text.data());
        r.normLen = static_cast<uint32_t>(norm.size());
        r.flags |= kNormSlice;
        return;
    }
    r.normOff = static_cast<uint32_t>(normArena_.size());
    r.normLen = static_cast<uint32_t>(norm.size());
    normArena_.append(norm);
    r.flags |= kNormArena;
}

void FilePane::ClearAllNorms() {
    for (LineRec& r : lines_)
        r.flags &= ~kNormMask;
    normArena_.clear();
}

void FilePane::SetPlaceholder(int64_t i, bool on) {
    LineRec& r = lines_[static_cast<size_t>(i)];
    if (on)
        r.flags |= kPlaceholder;
    else
        r.flags &= ~kPlaceholder;
}

void FilePane::Assign(std::string buffer, const std::vector<Range>& lines) {
    buffer_ = std::move(buffer);
    arena_.clear();
    normArena_.clear();
    lines_.clear();
    lines_.shrink_to_fit();
    lines_.resize(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        lines_[i].off = lines[i].off;
        lines_[i].len = lines[i].len;
    }
}

void FilePane::Clear() {
    buffer_.clear();
    buffer_.shrink_to_fit();
    arena_.clear();
    arena_.shrink_to_fit();
    normArena_.clear();
    normArena_.shrink_to_fit();
    lines_.clear();
    lines_.shrink_to_fit();
}

void FilePane::Resize(int64_t count) {
    lines_.resize(static_cast<size_t>(std::max<int64_t>(count, 0)));
}

void FilePane::InsertEmpty(int64_t at, int64_t count, bool placeholder) {
    if (count <= 0) return;
    LineRec fresh;
    fresh.flags = placeholder ? kPlaceholder : 0;
    lines_.insert(lines_.begin() + at, static_cast<size_t>(count), fresh);
}

void FilePane::InsertRuns(const std::vector<Run>& runs, bool placeholder) {
    int64_t added = 0;
    for (const Run& r : runs)
        added += r.count;
    if (added == 0) return;
    LineRec fresh;
    fresh.flags = placeholder ? kPlaceholder : 0;
    size_t oldSize = lines_.size();
    lines_.resize(oldSize + static_cast<size_t>(added));
    // Fill from the back so that every old line moves exactly once.
    size_t src = oldSize;
    size_t dst = lines_.size();
    for (size_t k = runs.size(); k-- > 0;) {
        size_t at = static_cast<size_t>(std::clamp<int64_t>(runs[k].at, 0, static_cast<int64_t>(oldSize)));
        while (src > at)
            lines_[--dst] = lines_[--src];
        for (int64_t c = 0; c < runs[k].count; ++c)
            lines_[--dst] = fresh;
    }
}

void FilePane::Erase(int64_t at, int64_t count) {
    if (count <= 0) return;
    lines_.erase(lines_.begin() + at, lines_.begin() + at + count);
}

void FilePane::CopyLineFrom(const FilePane& src, int64_t from, int64_t to) {
    // Copy through a value first: src may be this pane.
    std::string text(src.Text(from));
    std::string norm(src.Norm(from));
    bool mark = src.Placeholder(from);
    SetText(to, text);
    SetNorm(to, norm);
    SetPlaceholder(to, mark);
}
