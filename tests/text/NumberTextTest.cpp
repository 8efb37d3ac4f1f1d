/*
 * Checks the integer and real text conversions: signed and unsigned formatting at the 64-bit
 * limits, zero-padded upper-case hex, and parsing with and without an explicit base, covering
 * prefixes, leading junk, signs and overflow.
 */
#include "text/NumberText.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

TEST(NumberText, IntToTextAndHexText)
{
    EXPECT_EQ(IntToText(0), "0");
    EXPECT_EQ(IntToText(-120), "-120");
    // The most negative int64_t is the one value whose magnitude does not fit in the type, so this
    // case tests sign handling at the edge.
    EXPECT_EQ(IntToText(INT64_MIN), "-9223372036854775808");
    EXPECT_EQ(UIntToText(UINT64_MAX), "18446744073709551615");

    // As the cases show, a nonzero first argument pads with zeros to at least that many digits and
    // to an even digit count: 10 with 1 gives "0A" and 0x12345 with 2 gives six digits. A first
    // argument of 0 gives the bare digits.
    EXPECT_EQ(HexText(0, 10), "A");
    EXPECT_EQ(HexText(1, 10), "0A");
    EXPECT_EQ(HexText(4, 255), "00FF");
    EXPECT_EQ(HexText(0, 0), "0");
    EXPECT_EQ(HexText(2, 0x12345), "012345");
    EXPECT_EQ(HexText(0, 0x1000), "1000");
}

TEST(NumberText, TextToInt)
{
    struct Case
    {
        const char* text;
        int base;
        // withBase is the expected result of the two-argument call, and plain is the expected
        // result of the one-argument overload.
        int64_t withBase;
        int64_t plain;
    };
    // Lower-case "0x" and "#" switch to hex even with base 10. The one-argument form reads "FF"
    // and " -5" as 0. With a base, "1-2" skips the inner '-' and gives 12, and " -5" drops its
    // sign.
    const Case cases[] = {
        {"0x1F", 10, 31, 31},  {"#1f", 10, 31, 31},  {"FF", 16, 255, 0},  {"-12", 10, -12, -12},
        {"  42", 10, 42, 42},  {"abc", 10, 0, 0},    {"1-2", 10, 12, 1},  {" -5", 10, 5, 0},
        {"12ab", 10, 12, 12},  {"", 10, 0, 0},       {"0X1F", 10, 0, 0},  {"g1", 16, 0, 0},
        {"0xffffffffffffffff", 10, -1, -1},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(TextToInt(c.text, c.base), c.withBase) << '"' << c.text << '"';
        EXPECT_EQ(TextToInt(c.text), c.plain) << '"' << c.text << '"';
    }
    // Too many digits wrap modulo 2^64 instead of overflowing.
    EXPECT_EQ(TextToInt("99999999999999999999", 10), 7766279631452241919);
}

TEST(NumberText, TextToReal)
{
    struct Case
    {
        const char* text;
        double expected;
    };
    // Spaces and a doubled minus are skipped ("1 000" gives 1000, "--3" gives 3). Dots after the
    // first are ignored ("1.2.3" gives 1.23). Reading stops at any other character, and an
    // exponent out of range yields HUGE_VAL.
    const Case cases[] = {
        {"-1.25", -1.25}, {"1 000", 1000}, {"--3", 3},   {"2.5x", 2.5},     {"", 0},
        {"1.2.3", 1.23},  {"abc", 0},      {"1.5e3", 1500}, {"2E-2", 0.02}, {"1e99999", HUGE_VAL},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(TextToReal(c.text), c.expected) << '"' << c.text << '"';
}
