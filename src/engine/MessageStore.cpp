#include "engine/MessageStore.h"

#include <cstdint>

#include "engine/FuncBox.h"

namespace {

constexpr const char* kUnequalEnd =
    " ist(sind) ungleich. Doppelklicken um die Differenzen im Detail anzuzeigen.";

} // namespace

void MessageStore::AddDifference(Kind kind, int64_t row1, int64_t row2) {
    records_.push_back(
        {(uint64_t{static_cast<uint8_t>(kind)} << kKindShift) | static_cast<uint64_t>(row1), row2});
}

void MessageStore::Add(std::string text) {
    records_.push_back({static_cast<uint64_t>(texts_.size()), 0});
    texts_.push_back(std::move(text));
}

void MessageStore::Clear() {
    records_.clear();
    records_.shrink_to_fit();
    texts_.clear();
    texts_.shrink_to_fit();
}

std::string MessageStore::Text(size_t i) const {
    const Record& r = records_[i];
    const auto kind = static_cast<Kind>(r.kindAndFirst >> kKindShift);
    const auto first = static_cast<int64_t>(r.kindAndFirst & ((uint64_t{1} << kKindShift) - 1));
    if (kind == Kind::Text) return texts_[static_cast<size_t>(first)];
    return DifferenceText(kind, first, r.second);
}

void MessageStore::LineNumbers(size_t i, int64_t& line1, int64_t& line2) const {
    const Record& r = records_[i];
    const auto kind = static_cast<Kind>(r.kindAndFirst >> kKindShift);
    const auto first = static_cast<int64_t>(r.kindAndFirst & ((uint64_t{1} << kKindShift) - 1));
    if (kind == Kind::Missing || kind == Kind::Outside) {
        line1 = line2 = 0;
        return;
    }
    // numbers too long for the reader's integers are read from the text, as it reads them
    if (kind == Kind::Unequal && first <= INT32_MAX && r.second <= INT32_MAX) {
        line1 = first;
        line2 = r.second;
        return;
    }
    const std::string text = Text(i);
    line1 = TFunctionBox::ExtractLineNumber(text, 1);
    line2 = TFunctionBox::ExtractLineNumber(text, 2);
}

std::vector<std::string> MessageStore::Texts() const {
    std::vector<std::string> texts;
    texts.reserve(records_.size());
    for (size_t i = 0; i < records_.size(); ++i)
        texts.push_back(Text(i));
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
