/*
 * Tests TextFormat and the shared-buffer FormatText. A TextFormat holds a pattern with numbered
 * %n% placeholders that may carry fill, width, hex and precision specs. operator% yields a
 * formatter with the next argument bound, and Str renders it, leaving unbound or out-of-range
 * placeholders empty.
 */
#include "text/FormatText.h"
#include "text/TextFormat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(TextFormat, PlaceholdersAndPercent)
{
    EXPECT_EQ((TextFormat("level%1%") % 3).Str(), "level3");
    EXPECT_EQ((TextFormat("FX Volume %1%%%") % 80).Str(), "FX Volume 80%");
    EXPECT_EQ((TextFormat("%1%%") % 100).Str(), "100"); // open placeholder dropped
    EXPECT_EQ((TextFormat("%2% %1%") % "a" % std::string_view("b")).Str(), "b a");
    EXPECT_EQ((TextFormat("[%3%]") % "a" % "b").Str(), "[]");
    // Placeholder numbers start at 1, so %0% and %-1% render as nothing.
    EXPECT_EQ((TextFormat("[%0%][%-1%]") % "a").Str(), "[][]");
    EXPECT_EQ(TextFormat("").Str(), "");
    EXPECT_EQ(TextFormat("no args %1%").Str(), "no args ");
}

TEST(TextFormat, LeftOperandUnchanged)
{
    TextFormat base("%1%-%2%");
    // operator% leaves its left operand as it was, so one can be reused with 2 and then with 3,
    // and base still has nothing bound.
    TextFormat one = base % 1;
    EXPECT_EQ((one % 2).Str(), "1-2");
    EXPECT_EQ((one % 3).Str(), "1-3");
    EXPECT_EQ(base.Str(), "-");
}

TEST(TextFormat, IntegerArguments)
{
    struct Case
    {
        const char* format;
        long long value;
        const char* expected;
    };
    // A leading 0 or * picks the fill, and zero fill keeps the sign first ("-007"). A positive
    // width pads text with spaces on the right, and a too-small width never cuts. A negative width
    // keeps the last characters (1234 gives "34") but still pads on the left ("000042"). x gives
    // upper-case hex, with -1 shown as all 64 bits.
    const Case cases[] = {
        {"%01:4%", 7, "0007"},   {"%01:4%", -7, "-007"}, {"%1:4%", 7, "7   "},  {"%1:4x%", 255, "00FF"},
        {"%1x%", 10, "A"},       {"%*1:4%", 7, "***7"},  {"%1:-2%", 1234, "34"}, {"%01:-6%", 42, "000042"},
        {"%1:2%", 12345, "12345"}, {"%1x%", -1, "FFFFFFFFFFFFFFFF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ((TextFormat(c.format) % c.value).Str(), c.expected) << c.format << " " << c.value;

    EXPECT_EQ((TextFormat("%1%") % -3).Str(), "-3");
    // The unsigned value is not sign-extended: -3 cast to the 32-bit unsigned expected here prints
    // as 2^32 - 3.
    EXPECT_EQ((TextFormat("%1%") % static_cast<unsigned>(-3)).Str(), "4294967293");
    EXPECT_EQ((TextFormat("%1:-3%") % "abcdef").Str(), "def");
}

TEST(TextFormat, RealArguments)
{
    struct Case
    {
        const char* format;
        double value;
        const char* expected;
    };
    // A bare %1% prints only the integer part. ":w:p" adds p fraction digits, cut rather than
    // rounded. The width pads the integer part before the point, so 3.25 with "%1:4:1%" gives "3
    // .2".
    const Case cases[] = {
        {"%1%", 2.5, "2"},
        {"%1:0:2%", 2.5, "2.50"},
        {"%1:0:2%", -0.25, "-0.25"},
        {"%1:0:2%", 2.675, "2.67"}, // cut, not rounded
        {"%1:0:2%", 0.57, "0.56"},  // 0.57 lies just below
        {"%1%", -0.5, "-0"},
        {"%01:4%", 7.9, "0007"},
        {"%01:4%", -7.9, "-07"}, // a negative integer part costs one width
        {"%1:4:1%", 3.25, "3   .2"},
        {"%1%", 1e300, "18446744073709551615"}, // saturates instead of overflowing
    };
    for (const Case& c : cases)
        EXPECT_EQ((TextFormat(c.format) % c.value).Str(), c.expected) << c.format << " " << c.value;
}

TEST(TextFormat, HugeFieldsAreBounded)
{
    // Width and precision are capped: the width pads "a" to exactly 1024 characters, and the
    // precision yields "0." followed by 1024 digits.
    std::string text = (TextFormat("%1:99999999999999%") % "a").Str();
    EXPECT_EQ(text.size(), 1024u);
    std::string real = (TextFormat("%1:0:99999999999%") % 0.5).Str();
    EXPECT_EQ(real.size(), 2u + 1024u);
    EXPECT_EQ(real.substr(0, 3), "0.5");
}

TEST(FormatText, PrintfIntoSharedBuffer)
{
    // FormatText returns a pointer into one static buffer, so the next call overwrites first.
    // Output longer than the buffer is cut to 2999 characters.
    const char* first = FormatText("%s-%03d", "x", 7);
    EXPECT_STREQ(first, "x-007");
    std::string big(5000, 'y');
    const char* cut = FormatText("%s", big.c_str());
    EXPECT_EQ(std::strlen(cut), 2999u);
    EXPECT_EQ(first, cut); // one buffer for all calls
}
