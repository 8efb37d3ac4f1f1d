/*
 * Checks the trimming helpers, case-insensitive search and replace, and the substring helpers.
 * LogCapture records the messages that SubStr and DropFirst write when asked for bytes beyond the
 * string, and the tests count them.
 */
#include "text/StringUtil.h"

#include "common/LogCapture.h"

#include <gtest/gtest.h>

TEST(StringUtil, Trimming)
{
    EXPECT_EQ(Trim("  a b  "), "a b");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Trim("\ta\t"), "\ta\t"); // only spaces count
    EXPECT_EQ(TrimRight("ab\n\n", '\n'), "ab");
    EXPECT_EQ(TrimRight("xxx", 'x'), "");
    // Whole copies of the suffix are removed again and again. "x\r\n\n" ends in "\n" rather than
    // "\r\n", so nothing is removed from it.
    EXPECT_EQ(RemoveTrailing("x\r\n\r\n", "\r\n"), "x");
    EXPECT_EQ(RemoveTrailing("x\r\n\n", "\r\n"), "x\r\n\n");
    EXPECT_EQ(RemoveTrailing("abab", "ab"), "");
    EXPECT_EQ(RemoveTrailing("abc", ""), "abc");
}

TEST(StringUtil, FindAndReplaceNoCase)
{
    // ASCII letters match regardless of case. An empty needle finds nothing, and a start at or
    // past the end gives npos.
    EXPECT_EQ(FindNoCase("a&AMP;b", "&amp;", 0), 1u);
    EXPECT_EQ(FindNoCase("abcABC", "abc", 1), 3u);
    EXPECT_EQ(FindNoCase("abc", "abcd", 0), std::string::npos);
    EXPECT_EQ(FindNoCase("abc", "c", 3), std::string::npos);
    EXPECT_EQ(FindNoCase("abc", "c", 99), std::string::npos);
    EXPECT_EQ(FindNoCase("abc", "", 0), std::string::npos);
    EXPECT_EQ(FindNoCase("\xE4", "\xC4", 0), std::string::npos); // ASCII letters only

    EXPECT_EQ(ReplaceAllNoCase("Foo fOO bar", "foo", "x"), "x x bar");
    EXPECT_EQ(ReplaceAllNoCase("aaa", "a", "aa"), "aaaaaa"); // replacement not searched again
    EXPECT_EQ(ReplaceAllNoCase("aaaa", "aa", "b"), "bb");
    EXPECT_EQ(ReplaceAllNoCase("abc", "", "x"), "abc");
}

TEST(StringUtil, SubStrLogsAndClamps)
{
    const std::string offsetMsg = "SubStr Offset zu gross!";
    const std::string lengthMsg = "L\xE4nge zu gross";
    const std::string beyondMsg = "L\xE4nge \xFC"
                                  "ber den Originalstring raus!";
    LogCapture log;

    // Offset 3 equals the size, which logs the offset message. Because 3 + 1 also passes the end,
    // the beyond message is logged too.
    EXPECT_EQ(SubStr("abc", 3, 1), "");
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_NE(log.Lines()[0].find(offsetMsg), std::string::npos);
    EXPECT_NE(log.Lines()[1].find(beyondMsg), std::string::npos);

    log.Clear();
    EXPECT_EQ(SubStr("abc", 1, 5), "bc");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains(beyondMsg));

    log.Clear();
    EXPECT_EQ(SubStr("abcdef", 1, 2), "bc");
    EXPECT_TRUE(log.Lines().empty());

    // A length far past the string logs the separate length message, but the result is still
    // clamped to the rest of the string.
    EXPECT_EQ(SubStr("abc", 1, 1000000), "bc");
    EXPECT_TRUE(log.Contains(lengthMsg));

    log.Clear();
    // Offset 9 with length SIZE_MAX raises all three messages, and the sum must not wrap around to
    // a small end position.
    EXPECT_EQ(SubStr("abc", 9, SIZE_MAX), ""); // no overflow in offset + length
    EXPECT_EQ(log.Lines().size(), 3u);

    log.Clear();
    EXPECT_EQ(DropFirst("ab"), "b");
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(DropFirst("a"), "");
    EXPECT_EQ(DropFirst(""), "");
    // DropFirst takes from offset 1. On "a" (offset equals size) and on "" it logs the offset
    // message once each, so two in total, while "ab" logged nothing.
    EXPECT_EQ(log.Count(offsetMsg), 2u);
}
