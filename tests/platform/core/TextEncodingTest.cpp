// The two encodings of compared files: which bytes are UTF-8, how characters are counted and cut,
// how text converts and folds.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/TextEncoding.h"

namespace {

using textenc::Encoding;

struct TextCase {
    const char* what;
    std::string bytes;
    bool utf8;
    size_t chars; // in the encoding the file would get
    std::string upper;
};

const TextCase kTexts[] = {
    {"ASCII", "Apfel 12", true, 8, "APFEL 12"},
    {"UTF-8 umlauts", "\xC3\xA4pfel \xC3\xBC\x62\x65r Stra\xC3\x9F\x65", true, 17,
     "\xC3\x84PFEL \xC3\x9C\x42\x45R STRA\xC3\x9F\x45"},
    {"the same in Windows-1252", "\xE4pfel \xFC\x62\x65r Stra\xDF\x65", false, 17,
     "\xC4PFEL \xDC\x42\x45R STRA\xDF\x45"},
    {"UTF-8 letters the fold knows beyond Latin-1", "\xC5\xA1\xC5\xBE\xC5\x93\xC3\xBF\xC3\xA9", true, 5,
     "\xC5\xA0\xC5\xBD\xC5\x92\xC5\xB8\xC3\x89"},
    {"a 4-byte character", "a\xF0\x9F\x98\x80z", true, 3, "A\xF0\x9F\x98\x80Z"},
    {"invalid: a lone continuation byte", "a\x80z", false, 3, "A\x80Z"},
    {"invalid: an overlong form", "\xC0\xAF", false, 2, "\xC0\xAF"},
    {"invalid: a surrogate", "\xED\xA0\x80", false, 3, "\xCD\xA0\x80"},
    {"invalid: a character cut at the end", "ab\xE2\x82", false, 4, "AB\xC2\x82"},
};

TEST(TextEncoding, TextsAreJudgedCountedAndFolded) {
    for (const TextCase& c : kTexts) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(textenc::IsUtf8(c.bytes), c.utf8);
        const Encoding enc = c.utf8 ? Encoding::Utf8 : Encoding::Cp1252;
        EXPECT_EQ(textenc::CharCount(c.bytes, enc), c.chars);
        std::string up = c.bytes;
        textenc::UpperCaseInPlace(up, enc);
        EXPECT_EQ(up, c.upper);
        // through UTF-8 and back gives the bytes again
        EXPECT_EQ(textenc::FromUtf8(textenc::ToUtf8(c.bytes, enc), enc), c.bytes);
        EXPECT_TRUE(textenc::IsUtf8(textenc::ToUtf8(c.bytes, enc)));
        // character offsets and byte offsets agree both ways
        for (size_t k = 0; k <= c.chars; ++k)
            EXPECT_EQ(textenc::CharIndex(c.bytes, enc, textenc::ByteOffset(c.bytes, enc, k)), k);
    }
    // the same text in both encodings has the same UTF-8 form
    EXPECT_EQ(textenc::ToUtf8(kTexts[2].bytes, Encoding::Cp1252), kTexts[1].bytes);
}

TEST(TextEncoding, OffsetsNeverCutACharacter) {
    const std::string s = "\xC3\xA4"
                          "b\xF0\x9F\x98\x80"
                          "c"; // ä b 😀 c
    EXPECT_EQ(textenc::ByteOffset(s, Encoding::Utf8, 0), 0u);
    EXPECT_EQ(textenc::ByteOffset(s, Encoding::Utf8, 1), 2u);
    EXPECT_EQ(textenc::ByteOffset(s, Encoding::Utf8, 2), 3u);
    EXPECT_EQ(textenc::ByteOffset(s, Encoding::Utf8, 3), 7u);
    EXPECT_EQ(textenc::ByteOffset(s, Encoding::Utf8, 9), s.size());
    EXPECT_EQ(textenc::CharIndex(s, Encoding::Utf8, 5), 2u); // inside the 4-byte character
    EXPECT_EQ(textenc::ByteOffset(s, Encoding::Cp1252, 3), 3u);
}

TEST(TextEncoding, ValidPrefixStopsBeforeACutOrInvalidCharacter) {
    const auto prefix = [](const std::string& s) {
        return textenc::ValidUtf8Prefix(reinterpret_cast<const unsigned char*>(s.data()), s.size());
    };
    EXPECT_EQ(prefix("0123456789abcdef\xC3"), 16u);
    EXPECT_EQ(prefix("0123456789abcdef\xC3\xA4"), 18u);
    EXPECT_EQ(prefix("01234567\xFF"
                     "abc"),
              8u);
    EXPECT_EQ(prefix("\xF4\x90\x80\x80"), 0u); // above U+10FFFF
    EXPECT_EQ(prefix(""), 0u);
}

// The rules of UTF-8 written out plainly, one character at a time.
size_t ReferencePrefix(const std::string& s) {
    const auto* b = reinterpret_cast<const unsigned char*>(s.data());
    size_t i = 0;
    while (i < s.size()) {
        const unsigned c = b[i];
        size_t len;
        uint32_t cp;
        if (c < 0x80) { len = 1; cp = c; }
        else if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; }
        else return i;
        if (i + len > s.size()) return i;
        for (size_t k = 1; k < len; ++k) {
            if ((b[i + k] & 0xC0) != 0x80) return i;
            cp = cp << 6 | (b[i + k] & 0x3F);
        }
        static const uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kLeast[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return i;
        i += len;
    }
    return i;
}

TEST(TextEncoding, ValidPrefixAgreesWithTheRulesAtEveryPlace) {
    // German text with characters of every length, long enough for the 32-byte steps; then one byte
    // put wrong at every place in turn, with each kind of fault, and the text cut at every length
    std::string text;
    for (int k = 0; k < 6; ++k)
        text += "Gr\xC3\xBC\xC3\x9F""e aus der Stra\xC3\x9F""e, 20 \xE2\x82\xAC f\xC3\xBCr \xF0\x9F\x98\x80 ok\n";
    ASSERT_EQ(ReferencePrefix(text), text.size());
    const auto prefix = [](const std::string& s) {
        return textenc::ValidUtf8Prefix(reinterpret_cast<const unsigned char*>(s.data()), s.size());
    };
    EXPECT_EQ(prefix(text), text.size());
    const unsigned char wrong[] = {0x80, 0xBF, 0xC0, 0xC1, 0xC3, 0xE0, 0xED, 0xF0, 0xF4, 0xF5, 0xFF, 'a'};
    for (size_t at = 0; at < text.size(); ++at) {
        for (unsigned char w : wrong) {
            std::string s = text;
            s[at] = static_cast<char>(w);
            ASSERT_EQ(prefix(s), ReferencePrefix(s)) << "byte " << int(w) << " at " << at;
        }
        const std::string cut = text.substr(0, at);
        ASSERT_EQ(prefix(cut), ReferencePrefix(cut)) << "cut at " << at;
    }
    // the sequences just outside the ranges, after a long ASCII run
    const std::string run(70, 'x');
    for (const char* seq : {"\xE0\x9F\xBF", "\xED\xA0\x80", "\xF0\x8F\xBF\xBF", "\xF4\x90\x80\x80",
                            "\xC1\xBF", "\xE0\xA0\x80", "\xED\x9F\xBF", "\xF4\x8F\xBF\xBF"}) {
        const std::string s = run + seq + run;
        EXPECT_EQ(prefix(s), ReferencePrefix(s)) << seq;
    }
}

TEST(TextEncoding, TypedTextInWindows1252) {
    EXPECT_EQ(textenc::FromUtf8("gr\xC3\xBCn \xE2\x82\xAC \xE4\xB8\xAD", Encoding::Cp1252), "gr\xFCn \x80 ?");
    EXPECT_EQ(textenc::FromUtf8("gr\xC3\xBCn", Encoding::Utf8), "gr\xC3\xBCn");
}

} // namespace
