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

} // namespace

int TFunctionBox::FindPos(std::string_view pattern, std::string_view text, int fromEnd, int ignoreCase,
                          int wholeWord) {
    const std::string_view p = TrimControl(pattern);
    const bool fold = ignoreCase == 1;
    const size_t L = p.size();
    const size_t n = text.size();

    if (L == 0) return n == 0 ? 1 : 0;

    if (wholeWord == 1) {
        if (n < L + 2) {
            std::string_view t = TrimControl(text);
            if (!SameChars(t, p, fold)) return 0;
            return static_cast<int>(t.data() - text.data()) + 1;
        }
        for (size_t i = 0; i + L <= n; ++i) {
            if (!MatchAt(text, i, p, fold)) continue;
            bool startOk = i == 0 || text[i - 1] == ' ';
            bool endOk = i + L == n || text[i + L] == ' ';
            if (startOk && endOk) return static_cast<int>(i) + 1;
        }
        return 0;
    }

    if (L > n) return 0;
    if (fromEnd == 1) {
        for (size_t i = n - L + 1; i-- > 0;)
            if (MatchAt(text, i, p, fold)) return static_cast<int>(i) + 1;
        return 0;
    }
    if (!fold) {
        size_t at = text.find(p);
        return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
    }
    // The first and the last character sift the places out before the whole pattern is compared.
    const unsigned char first = cp1252::ToUpper(static_cast<unsigned char>(p[0]));
    const unsigned char last = cp1252::ToUpper(static_cast<unsigned char>(p[L - 1]));
    for (size_t i = 0; i + L <= n; ++i)
        if (cp1252::ToUpper(static_cast<unsigned char>(text[i])) == first &&
            cp1252::ToUpper(static_cast<unsigned char>(text[i + L - 1])) == last && MatchAt(text, i, p, fold))
            return static_cast<int>(i) + 1;
    return 0;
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

void TFunctionBox::StripLeadingTabs(std::string_view s, std::string& result) {
    size_t i = 0;
    while (i < s.size() && s[i] == '\t')
        ++i;
    result = std::string(s.substr(i));
}

void TFunctionBox::StripTrailingTabs(std::string_view s, std::string& result) {
    size_t n = s.size();
    while (n > 0 && s[n - 1] == '\t')
        --n;
    result = std::string(s.substr(0, n));
}
