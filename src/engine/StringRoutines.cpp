// Text search and cutting as every part of the program uses them.
#include <algorithm>

#include "engine/FuncBox.h"
#include "platform/core/Cp1252.h"

namespace {

bool IsTrimmed(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

std::string_view TrimControl(std::string_view s) {
    while (!s.empty() && IsTrimmed(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsTrimmed(s.back()))
        s.remove_suffix(1);
    return s;
}

bool SameChars(std::string_view a, std::string_view b, bool fold) {
    if (a.size() != b.size()) return false;
    if (!fold) return a == b;
    for (size_t i = 0; i < a.size(); ++i)
        if (cp1252::ToUpper(static_cast<unsigned char>(a[i])) !=
            cp1252::ToUpper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool MatchAt(std::string_view text, size_t pos, std::string_view pat, bool fold) {
    return SameChars(text.substr(pos, pat.size()), pat, fold);
}

// The bytes that fold to each upper-case byte, so that a search without regard to case can jump from
// one possible first character to the next instead of folding every byte of the text.
struct CaseVariants {
    unsigned char bytes[256][4]{};
    unsigned char count[256]{};
    CaseVariants() {
        for (int b = 0; b < 256; ++b) {
            const unsigned char u = cp1252::ToUpper(static_cast<unsigned char>(b));
            if (count[u] < 4) bytes[u][count[u]++] = static_cast<unsigned char>(b);
        }
    }
};

// The first occurrence of pat (not empty) in text at or after from; npos when there is none.
class ForwardSearch {
public:
    ForwardSearch(std::string_view text, std::string_view pat, bool fold)
        : text_(text), pat_(pat), fold_(fold) {
        if (!fold_) return;
        static const CaseVariants variants;
        const unsigned char u = cp1252::ToUpper(static_cast<unsigned char>(pat[0]));
        count_ = variants.count[u];
        for (int k = 0; k < count_; ++k) {
            first_[k] = static_cast<char>(variants.bytes[u][k]);
            next_[k] = 0;
        }
    }

    size_t Next(size_t from) {
        if (!fold_) return text_.find(pat_, from);
        const size_t n = text_.size();
        while (from + pat_.size() <= n) {
            // where each possible first character occurs next, kept between calls
            size_t at = std::string_view::npos;
            for (int k = 0; k < count_; ++k) {
                if (next_[k] != std::string_view::npos && next_[k] < from + 1) {
                    const size_t f = text_.find(first_[k], from);
                    next_[k] = f == std::string_view::npos ? f : f + 1;
                }
                if (next_[k] != std::string_view::npos) at = std::min(at, next_[k] - 1);
            }
            if (at == std::string_view::npos || at + pat_.size() > n) return std::string_view::npos;
            if (MatchAt(text_, at, pat_, true)) return at;
            from = at + 1;
        }
        return std::string_view::npos;
    }

private:
    std::string_view text_;
    std::string_view pat_;
    bool fold_;
    int count_ = 0;
    char first_[4]{};
    size_t next_[4]{}; // 1 + the position found, 0 before the first search, npos when none is left
};

} // namespace

int TFunctionBox::FindPos(std::string_view pattern, std::string_view text, bool fromEnd, bool ignoreCase,
                          bool wholeWord) {
    const std::string_view p = TrimControl(pattern);
    const bool fold = ignoreCase;
    const size_t L = p.size();
    const size_t n = text.size();

    if (L == 0) return n == 0 ? 1 : 0;

    if (wholeWord) {
        if (n < L + 2) {
            std::string_view t = TrimControl(text);
            if (!SameChars(t, p, fold)) return 0;
            return static_cast<int>(t.data() - text.data()) + 1;
        }
        ForwardSearch search(text, p, fold);
        for (size_t i = search.Next(0); i != std::string_view::npos; i = search.Next(i + 1)) {
            bool startOk = i == 0 || text[i - 1] == ' ';
            bool endOk = i + L == n || text[i + L] == ' ';
            if (startOk && endOk) return static_cast<int>(i) + 1;
        }
        return 0;
    }

    if (L > n) return 0;
    if (fromEnd) {
        for (size_t i = n - L + 1; i-- > 0;)
            if (MatchAt(text, i, p, fold)) return static_cast<int>(i) + 1;
        return 0;
    }
    const size_t at = ForwardSearch(text, p, fold).Next(0);
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

void TFunctionBox::SubStr(std::string_view s, char mode, int64_t start, int64_t count, int& error,
                          std::string& result) {
    // first and last as the mode gives them; the tests below are arranged so that nothing overflows
    const int64_t len = static_cast<int64_t>(s.size());
    int64_t first = 1;
    bool ok = count >= 1 && count <= len;
    switch (cp1252::ToUpper(static_cast<unsigned char>(mode))) {
    case 'L':
        break;
    case 'R':
        first = len - count + 1;
        break;
    default:
        first = start;
        ok = ok && start >= 1 && start <= len && count <= len - start + 1;
        break;
    }
    if (ok) {
        result = std::string(s.substr(static_cast<size_t>(first - 1), static_cast<size_t>(count)));
        error = 0;
    } else {
        result = std::string(s);
        error = 1;
    }
}

std::string_view TFunctionBox::StripLeadingTabs(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && s[i] == '\t')
        ++i;
    return s.substr(i);
}

std::string_view TFunctionBox::StripTrailingTabs(std::string_view s) {
    size_t n = s.size();
    while (n > 0 && s[n - 1] == '\t')
        --n;
    return s.substr(0, n);
}
