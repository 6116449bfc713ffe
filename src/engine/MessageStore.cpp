/*
 * Adding appends to runs_ with first taken from the running size_, so the runs stay sorted by
 * first and without gaps. That order lets RunOf map a message index to its run by binary search.
 * Text and LineNumbers both go through RunOf and then work from the record, and DifferenceText
 * supplies the wording for differences.
 */
#include "engine/MessageStore.h"

#include <algorithm>
#include <cstdint>

#include "engine/FuncBox.h"

namespace {

constexpr const char* kUnequalEnd =
    " ist(sind) ungleich. Doppelklicken um die Differenzen im Detail anzuzeigen.";

} // namespace

void MessageStore::AddDifference(Kind kind, int64_t row1, int64_t row2) {
    if (!runs_.empty()) {
        Run& last = runs_.back();
        const int64_t k = last.count;
        // After an Unequal run starting at 5/7 with count 3, the pair 8/10 extends it, while 8/11
        // starts a new run. For the other kinds row2 is the file number and has to stay the same.
        // A full 32-bit count also starts a new run, as it would otherwise wrap to 0.
        const bool next = last.kind == kind && last.count < UINT32_MAX && last.row1 + k == row1 &&
                          (kind == Kind::Unequal ? last.row2 + k == row2 : last.row2 == row2);
        if (next) {
            ++last.count;
            ++size_;
            return;
        }
    }
    runs_.push_back({row1, row2, size_, 1, kind});
    ++size_;
}

void MessageStore::Add(std::string text) {
    // The index is taken before the push, so it is the place the text is about to get.
    runs_.push_back({static_cast<int64_t>(texts_.size()), 0, size_, 1, Kind::Text});
    texts_.push_back(std::move(text));
    ++size_;
}

void MessageStore::Clear() {
    runs_.clear();
    runs_.shrink_to_fit();
    texts_.clear();
    texts_.shrink_to_fit();
    size_ = 0;
}

const MessageStore::Run& MessageStore::RunOf(size_t i, int64_t& k, size_t& run) const {
    const auto holds = [&](size_t r) {
        // The test first <= i comes before the subtraction, which is unsigned and would wrap.
        return r < runs_.size() && runs_[r].first <= i && i - runs_[r].first < runs_[r].count;
    };
    if (!holds(run)) {
        if (holds(run + 1)) {
            ++run;
        } else {
            // Finds the first run that starts after i; the one before it holds i. With runs
            // starting at 0, 3 and 4, i = 3 stops at the third and gives run 1. This relies on i <
            // size_.
            const auto after = std::upper_bound(runs_.begin(), runs_.end(), i,
                                                [](size_t index, const Run& r) { return index < r.first; });
            run = static_cast<size_t>(after - 1 - runs_.begin());
        }
    }
    const Run& r = runs_[run];
    k = static_cast<int64_t>(i - r.first);
    return r;
}

std::string MessageStore::Text(size_t i, size_t& run) const {
    int64_t k = 0;
    const Run& r = RunOf(i, k, run);
    if (r.kind == Kind::Text) return texts_[static_cast<size_t>(r.row1)];
    return DifferenceText(r.kind, r.row1 + k, r.kind == Kind::Unequal ? r.row2 + k : r.row2);
}

void MessageStore::LineNumbers(size_t i, int64_t& line1, int64_t& line2, size_t& run) const {
    int64_t k = 0;
    const Run& r = RunOf(i, k, run);
    if (r.kind == Kind::Missing || r.kind == Kind::Outside) {
        line1 = line2 = 0;
        return;
    }
    // numbers too long for the reader's integers are read from the text, as it reads them
    if (r.kind == Kind::Unequal && r.row1 + k <= INT32_MAX && r.row2 + k <= INT32_MAX) {
        line1 = r.row1 + k;
        line2 = r.row2 + k;
        return;
    }
    // RunOf has already set run, so this second lookup succeeds at once.
    const std::string text = Text(i, run);
    line1 = TFunctionBox::ExtractLineNumber(text, 1);
    line2 = TFunctionBox::ExtractLineNumber(text, 2);
}

std::vector<std::string> MessageStore::Texts() const {
    std::vector<std::string> texts;
    texts.reserve(size_);
    size_t run = 0;
    // Carrying run along keeps the loop linear.
    for (size_t i = 0; i < size_; ++i)
        texts.push_back(Text(i, run));
    return texts;
}

std::string MessageStore::DifferenceText(Kind kind, int64_t row1, int64_t row2) {
    switch (kind) {
    case Kind::Unequal:
        if (row1 == row2) return "Zeile " + std::to_string(row1) + kUnequalEnd;
        return "Zeilen " + std::to_string(row1) + " / " + std::to_string(row2) + kUnequalEnd;
    case Kind::Missing:
        return "Zeile " + std::to_string(row1) + " in Datei " + std::to_string(row2) + " " +
               " existiert nicht";
    case Kind::Outside:
        return "Zeile " + std::to_string(row1) + " in Datei " + std::to_string(row2) + " " +
               " ausserhalb der eingegebenen Suchbereiches";
    case Kind::Text:
        break;
    }
    return {};
}
