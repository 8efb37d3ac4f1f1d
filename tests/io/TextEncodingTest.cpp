/*
 * Checks Utf8ToUtf16 and Utf16ToUtf8 against known encodings and malformed input. A large round
 * trip then checks the Win-prefixed pair against them, and ReplaceAll is tested on its own. Bytes
 * builds raw input from integers, so bytes above 0x7F need no escapes.
 */
#include "io/TextEncoding.h"

#include "common/LogCapture.h"

#include <gtest/gtest.h>

namespace
{
std::string Bytes(std::initializer_list<int> values)
{
    std::string out;
    // Each int is narrowed to char, so values 0x80 to 0xFF become that raw byte.
    for (int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}
} // namespace

TEST(Utf8ToUtf16, WellFormedText)
{
    EXPECT_EQ(Utf8ToUtf16(""), u"");
    EXPECT_EQ(Utf8ToUtf16("abc"), u"abc");
    EXPECT_EQ(Utf8ToUtf16(Bytes({0xC3, 0xA4})), u"\u00E4");
    EXPECT_EQ(Utf8ToUtf16(Bytes({0xE2, 0x82, 0xAC})), u"\u20AC");
    EXPECT_EQ(Utf8ToUtf16(Bytes({0xF0, 0x9F, 0x98, 0x80})), (std::u16string{0xD83D, 0xDE00}));
    // F4 8F BF BF is U+10FFFF, the highest scalar, giving the last surrogate pair DBFF DFFF. The
    // neighbours a and b show nothing around it is eaten.
    EXPECT_EQ(Utf8ToUtf16(Bytes({'a', 0xF4, 0x8F, 0xBF, 0xBF, 'b'})), (std::u16string{'a', 0xDBFF, 0xDFFF, 'b'}));
}

TEST(Utf8ToUtf16, MalformedInputStaysBounded)
{
    struct Case
    {
        std::string input;
        std::u16string expected;
    } cases[] = {
        {Bytes({0xED, 0xA0, 0x80}), u""},                       // encoded surrogate: dropped
        {Bytes({'x', 0xED, 0xB0, 0x80, 'y'}), u"xy"},           // encoded low surrogate: dropped
        {Bytes({0xF7, 0xBF, 0xBF, 0xBF}), u""},                 // above U+10FFFF: dropped
        {Bytes({'a', 0x80, 'b'}), u"a\uFFFDb"},                 // stray continuation keeps its neighbours
        {Bytes({0xE2, 0x82, 'z'}), u"\uFFFDz"},                 // sequence cut short
        {Bytes({0xE2}), u"\uFFFD"},                             // lead byte at the end
        {Bytes({0xC3, 0xA4, 0xA4}), u"\u00E4\uFFFD"},           // one continuation too many
        {Bytes({0xC0, 0x80}), std::u16string(1, u'\0')},        // overlong zero gives its value
    };
    // The lenient decoder drops sequences that decode to surrogates or go past U+10FFFF. It
    // replaces each stray or cut sequence with one U+FFFD, and it still decodes the overlong C0 80
    // to NUL.
    for (const Case& c : cases)
        EXPECT_EQ(Utf8ToUtf16(c.input), c.expected) << ::testing::PrintToString(c.input);
}

TEST(Utf16ToUtf8, PairsAndLoneSurrogates)
{
    EXPECT_EQ(Utf16ToUtf8(std::u16string{0xD83D, 0xDE00}), Bytes({0xF0, 0x9F, 0x98, 0x80}));
    EXPECT_EQ(Utf16ToUtf8(u"\u00E4"), Bytes({0xC3, 0xA4}));
    EXPECT_EQ(Utf16ToUtf8(u"\u20AC"), Bytes({0xE2, 0x82, 0xAC}));
    // U+07FF is the last two-byte value and U+0800 the first three-byte one.
    EXPECT_EQ(Utf16ToUtf8(u"A\u07FF\u0800"), Bytes({'A', 0xDF, 0xBF, 0xE0, 0xA0, 0x80}));
    const std::string replacement = Bytes({0xEF, 0xBF, 0xBD});
    EXPECT_EQ(Utf16ToUtf8(std::u16string{0xDE00, 'a'}), replacement + "a");     // lone low
    EXPECT_EQ(Utf16ToUtf8(std::u16string{0xD83D, 'a'}), replacement + "a");     // high without low
    EXPECT_EQ(Utf16ToUtf8(std::u16string{'a', 0xD83D}), "a" + replacement);     // high at the end
    // The first high surrogate has no low one after it and becomes U+FFFD; the second still pairs
    // with DE00.
    EXPECT_EQ(Utf16ToUtf8(std::u16string{0xD83D, 0xD83D, 0xDE00}), replacement + Bytes({0xF0, 0x9F, 0x98, 0x80}));
}

TEST(Utf16ToUtf8, RoundTripOfEveryScalarValue)
{
    std::u16string all;
    // Steps of 1 below 0x800 cover every one- and two-byte form; above that, steps of 97 sample
    // the rest.
    for (char32_t c = 1; c <= 0x10FFFF; c += (c < 0x800 ? 1 : 97))
    {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        if (c > 0xFFFF)
        {
            // For example, U+1F600: 0xF600 >> 10 = 0x3D gives D83D, and 0xF600 & 0x3FF = 0x200
            // gives DE00, as in the test above.
            all.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            all.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        }
        else
            all.push_back(static_cast<char16_t>(c));
    }
    const std::string utf8 = Utf16ToUtf8(all);
    EXPECT_EQ(Utf8ToUtf16(utf8), all);
    EXPECT_EQ(WinUtf8ToUtf16(utf8), all);
    EXPECT_EQ(WinUtf16ToUtf8(all), utf8);
}

TEST(WinUtf8ToUtf16, EmptyAndInvalidInputWithoutMessages)
{
    LogCapture log;
    EXPECT_EQ(WinUtf8ToUtf16(""), u"");
    EXPECT_EQ(WinUtf16ToUtf8(u""), "");
    // Strict decoding: surrogates, overlong forms and cut sequences become U+FFFD.
    EXPECT_EQ(WinUtf8ToUtf16(Bytes({0xED, 0xA0, 0x80})), u"\uFFFD\uFFFD\uFFFD");
    EXPECT_EQ(WinUtf8ToUtf16(Bytes({0xC0, 0x80, 'a'})), u"\uFFFD\uFFFDa");
    EXPECT_EQ(WinUtf8ToUtf16(Bytes({0xE2, 0x82, 'a'})), u"\uFFFDa");
    // None of these inputs may produce a log line.
    EXPECT_TRUE(log.Lines().empty());
}

TEST(ReplaceAll, NonOverlappingLeftToRight)
{
    EXPECT_EQ(ReplaceAll("a\\.\\b\\.\\c", "\\.\\", "\\"), "a\\b\\c");
    // Matches do not overlap, and replaced text is not searched again. "aaaa" holds two matches of
    // "aa", and turning "b" into "bb" does not loop.
    EXPECT_EQ(ReplaceAll("aaaa", "aa", "a"), "aa");
    EXPECT_EQ(ReplaceAll("abc", "b", "bb"), "abbc");
    EXPECT_EQ(ReplaceAll("abc", "x", "y"), "abc");
    // An empty pattern leaves the text unchanged.
    EXPECT_EQ(ReplaceAll("abc", "", "y"), "abc");
}
