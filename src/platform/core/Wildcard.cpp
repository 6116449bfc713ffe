/*
 * Matches a file name against a mask in a loop without recursion, stepping through both by decoded
 * characters. At a mismatch it returns to the last star and lets that star take one character
 * more. A mask ending in ".*" gets a second try without that ending.
 */
#include "platform/core/Wildcard.h"

#include "platform/core/NameOrder.h"

namespace wildcard {
namespace {

bool MatchStars(std::string_view mask, std::string_view name) {
    constexpr size_t kNone = static_cast<size_t>(-1);
    size_t m = 0, n = 0;
    // Where to resume: the mask just behind the last star, and the name where that star's run ends
    // at present. Earlier stars need no record, since a longer run for them gains nothing the last
    // star cannot reach.
    size_t starM = kNone, starN = 0;
    while (n < name.size()) {
        if (m < mask.size()) {
            size_t m2 = m;
            const char32_t mc = nameorder::NextChar(mask, m2);
            if (mc == U'*') {
                starM = m2;
                starN = n;
                m = m2;
                continue;
            }
            size_t n2 = n;
            const char32_t nc = nameorder::NextChar(name, n2);
            if (mc == U'?' || nameorder::Fold(mc) == nameorder::Fold(nc)) {
                m = m2;
                n = n2;
                continue;
            }
        }
        if (starM == kNone) return false;
        // The last star takes one more character of the name, and matching goes on behind it.
        nameorder::NextChar(name, starN);
        n = starN;
        // With "a*b" and "aab" the star first takes nothing, "b" fails on the second "a", the star
        // takes that "a", and "b" then matches.
        m = starM;
    }
    // The name is used up; stars left in the mask match the empty rest, anything else fails.
    while (m < mask.size() && mask[m] == '*')
        ++m;
    return m == mask.size();
}

} // namespace

bool MatchesMask(std::string_view mask, std::string_view name) {
    if (mask.empty() || mask.find('/') != std::string_view::npos) return false;
    if (mask == "*" || mask == "*.*") return true;
    if (MatchStars(mask, name)) return true;
    // "read.*" needs a dot in the first try; here "read" alone is matched, so the name "read"
    // passes too.
    return mask.size() >= 2 && mask.substr(mask.size() - 2) == ".*" &&
           MatchStars(mask.substr(0, mask.size() - 2), name);
}

} // namespace wildcard
