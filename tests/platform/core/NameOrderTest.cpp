/*
 * Tests the order of file names and the decoding beneath it. CompareNames must put any two
 * different names in one fixed order, because 0 means that two names are the same. The first test
 * pins single pairs, the second checks the laws of an order over awkward names, and the third
 * checks NextChar, which turns bytes into code points.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/NameOrder.h"

using nameorder::CompareNames;

namespace {

// Only the sign of a comparison counts, so 7 and 1 both become 1 before they are compared.
int Sign(int v) {
    return (v > 0) - (v < 0);
}

// The expected sign holds for a against b; the reverse comparison must give its negative.
struct OrderCase {
    const char* a;
    const char* b;
    int sign;
};

} // namespace

TEST(NameOrder, OrdersNamesCaseFoldedWithBytesAsTieBreak) {
    const OrderCase cases[] = {
        {"a", "B", -1},
        {"B", "a", 1},
        {"Makefile", "Makefile (copy)", -1}, // a name sorts before every longer name it begins
        {"Sub", "sub", -1},                  // equal when folded: the bytes decide
        {"README", "readme", -1},
        {"\xC3\x84pfel", "\xC3\xA4pfel", -1}, // Äpfel / äpfel fold together
        {"\xC3\xA4pfel", "\xC3\x84pfelb", -1},
        {"Zebra", "\xC3\xA4pfel", -1}, // z before ä: code point order of the folded letters
        {"_x", "a", -1},
        {" lead", "a", -1},
        {"a", "a b", -1},
        {"\xC5\xA0ula", "\xC5\xA1ulb", -1}, // Š folds to š
        {"a", "\xFF", -1},                  // an invalid byte sorts after the letters
        {"x", "x", 0},
    };
    for (const OrderCase& c : cases) {
        EXPECT_EQ(Sign(CompareNames(c.a, c.b)), c.sign) << c.a << " / " << c.b;
        EXPECT_EQ(Sign(CompareNames(c.b, c.a)), -c.sign) << c.b << " / " << c.a;
    }
}

// Sorting is undefined if the comparison contradicts itself. The loops therefore try all triples,
// 27 * 27 * 27 = 19683, for symmetry and transitivity, with broken UTF-8 among the names.
TEST(NameOrder, IsATotalOrderOnAdversarialNames) {
    const std::vector<std::string> names = {
        "a",        "A",    "a b",      "a(b",      "ab",           "Makefile",     "Makefile (copy)",
        "makefile", ".git", "(old)",    "_x",       " lead",        "\xC3\x84pfel", "\xC3\xA4pfel",
        "\xC3\xA4", "\xC3", "\xC3\x28", "\xFF\xFE", "\xE2\x82\xAC", "\xE2\x82",     "\xED\xA0\x80",
        "\xC0\x80", "a\nb", "*",        "?",        "\\",           "\xC2\xA7"};
    for (const std::string& a : names) {
        EXPECT_EQ(CompareNames(a, a), 0);
        for (const std::string& b : names) {
            const int ab = Sign(CompareNames(a, b));
            EXPECT_EQ(ab, -Sign(CompareNames(b, a))) << a << " / " << b;
            if (a != b) {
                EXPECT_NE(ab, 0) << "different names must never pair: " << a << " / " << b;
            }
            for (const std::string& c : names) {
                if (ab < 0 && CompareNames(b, c) < 0) {
                    EXPECT_LT(CompareNames(a, c), 0) << a << " < " << b << " < " << c;
                }
            }
        }
    }
}

// A bad byte becomes 0xDC00 plus its value, so C0 gives DCC0. Valid UTF-8 never yields that range,
// which keeps broken names apart from good ones.
TEST(NameOrder, DecodesUtf8AndMapsEveryBadByteToItself) {
    struct Case {
        std::string bytes;
        std::vector<char32_t> chars;
    };
    const Case cases[] = {
        {"a\xC3\xA4", {U'a', 0xE4}},
        {"\xE2\x82\xAC", {0x20AC}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\xC0\x80", {0xDCC0, 0xDC80}},                         // overlong
        {"\xE2\x82", {0xDCE2, 0xDC82}},                         // cut short
        {"\xED\xA0\x80", {0xDCED, 0xDCA0, 0xDC80}},             // a surrogate
        {"\xF4\x90\x80\x80", {0xDCF4, 0xDC90, 0xDC80, 0xDC80}}, // beyond Unicode
        {"\xC3(", {0xDCC3, U'('}},
    };
    for (const Case& c : cases) {
        std::vector<char32_t> got;
        // No step in the loop head: NextChar moves i itself and must advance by at least one byte,
        // or the loop would not end.
        for (size_t i = 0; i < c.bytes.size();)
            got.push_back(nameorder::NextChar(c.bytes, i));
        EXPECT_EQ(got, c.chars) << c.bytes;
    }
}
