/*
 * Tests CTokenizer, which turns text into a list of CToken values, each carrying a numeric kind
 * and the matched text, plus an int or real value for numeric constants. Going by the
 * expectations, kind 1 is an identifier, 2 an integer, 3 a real, 4 a string constant, 5 a single
 * other character, 6 a line break and 7 a comment. Default symbols such as '+' (16) and '=' (24)
 * have their own kinds, and symbols added later are numbered after them. Keywords, longest-match
 * rules and constructor escaping options are all checked against token lists.
 */
#include "text/Tokenizer.h"

#include "common/LogCapture.h"

#include <gtest/gtest.h>

using Brellik::CToken;
using Brellik::CTokenizer;

namespace
{
struct Expected
{
    int32_t kind;
    std::string text;
};

// Compares kind and text of each token in order. The ASSERT on the sizes returns from the helper
// first, so the loop never indexes past either vector.
void ExpectTokens(const CTokenizer::TokenList& tokens, const std::vector<Expected>& expected)
{
    ASSERT_EQ(tokens.size(), expected.size());
    for (size_t i = 0; i < tokens.size(); ++i)
    {
        EXPECT_EQ(tokens[i].kind, expected[i].kind) << "token " << i;
        EXPECT_EQ(tokens[i].text, expected[i].text) << "token " << i;
    }
}
} // namespace

TEST(Tokenizer, Statement)
{
    CTokenizer tokenizer;
    auto tokens = tokenizer.Tokenize("x = 10 + 2.5; // c");
    // Whitespace between tokens gives no token, and the comment keeps its "//" and runs to the end
    // of the input.
    ExpectTokens(tokens, {{1, "x"}, {24, "="}, {2, "10"}, {16, "+"}, {3, "2.5"}, {18, ";"}, {7, "// c"}});
    EXPECT_EQ(tokens[2].intValue, 10);
    EXPECT_DOUBLE_EQ(tokens[4].realValue, 2.5);
}

TEST(Tokenizer, NumbersCommentsAndOthers)
{
    CTokenizer tokenizer;
    auto tokens = tokenizer.Tokenize("1.2.3 99999999999 /* a\nb */x\r\ny /* open");
    ExpectTokens(tokens, {{3, "1.2.3"}, {2, "99999999999"}, {7, "/* a\nb */"}, {1, "x"}, {6, "\n"}, {1, "y"},
                          {7, "/* open*/"}});
    EXPECT_DOUBLE_EQ(tokens[0].realValue, 1.2);
    EXPECT_EQ(tokens[1].intValue, INT32_MAX);

    // A lone "\r" is an other-character token, not a line break, while the tab is skipped as
    // whitespace.
    ExpectTokens(tokenizer.Tokenize("a\rb$\t@\n"), {{1, "a"}, {5, "\r"}, {1, "b"}, {5, "$"}, {5, "@"}, {6, "\n"}});
    // The line comment stops before "\r\n", which then gives a single line-break token.
    ExpectTokens(tokenizer.Tokenize("//x\r\n"), {{7, "//x"}, {6, "\n"}});
}

TEST(Tokenizer, StringConstants)
{
    LogCapture log;
    CTokenizer escaping(true);
    ExpectTokens(escaping.Tokenize(R"("a\"b\\c\n\q" "open\)"), {{4, "a\"b\\c\nq"}, {4, "open"}});
    CTokenizer plain(false);
    // Without escaping, the backslash is kept literally and the quote after it ends the string.
    ExpectTokens(plain.Tokenize(R"("a\" x)"), {{4, "a\\"}, {1, "x"}});
    EXPECT_TRUE(log.Lines().empty());

    // A raw line break inside a string ends it as an other-kind token (5) holding the text so far,
    // and logs the error and the partial string. The "\n" itself yields no token here.
    ExpectTokens(escaping.Tokenize("\"ab\nc"), {{5, "ab"}, {1, "c"}});
    EXPECT_TRUE(log.Contains("Tokenizer: Fehler! Zeilenumbruch innerhalb einer Konstanten!"));
    EXPECT_TRUE(log.Contains("\"ab\"..."));

    log.Clear();
    // When "\r\n" follows instead, the line break still appears as its own token after the cut
    // string.
    ExpectTokens(escaping.Tokenize("\"ab\r\nc"), {{5, "ab"}, {6, "\n"}, {1, "c"}});
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST(Tokenizer, IdentifierLetters)
{
    CTokenizer tokenizer;
    // These single high bytes are accepted as identifier letters, and '_' may start an identifier.
    ExpectTokens(tokenizer.Tokenize("gr\xF6\xDF" "e _a1"), {{1, "gr\xF6\xDF" "e"}, {1, "_a1"}});
    // The same word in UTF-8 splits at the two-byte letters.
    ExpectTokens(tokenizer.Tokenize("gr\xC3\xB6\xC3\x9F" "e"),
                 {{1, "gr"}, {5, "\xC3"}, {5, "\xB6"}, {5, "\xC3"}, {5, "\x9F"}, {1, "e"}});
}

TEST(Tokenizer, Symbols)
{
    CTokenizer tokenizer;
    tokenizer.AddDefaultSymbols(); // a second call adds nothing
    // New symbols are numbered right after the defaults. Adding an existing name returns its kind
    // and raises its count.
    EXPECT_EQ(tokenizer.AddSymbol("set"), 28);
    EXPECT_EQ(tokenizer.AddSymbol("inc"), 29);
    EXPECT_EQ(tokenizer.AddSymbol("set"), 28);
    EXPECT_EQ(tokenizer.FindSymbol("set")->count, 2);
    EXPECT_EQ(tokenizer.FindSymbol("(")->count, 1);
    // An empty name is refused with kind 0.
    EXPECT_EQ(tokenizer.AddSymbol(""), 0);

    // An explicit kind is kept. Re-adding the same text with another kind returns the first kind,
    // and automatic kinds then continue from the highest, giving 101.
    EXPECT_EQ(tokenizer.AddSymbol(100, "<="), 100);
    EXPECT_EQ(tokenizer.AddSymbol(200, "<="), 100);
    EXPECT_EQ(tokenizer.AddSymbol("=>"), 101);
    // A keyword is its own kind; "<" sorts before "<=" and wins; "=" before "=>".
    ExpectTokens(tokenizer.Tokenize("set seta <= =>"), {{28, "set"}, {1, "seta"}, {25, "<"}, {24, "="}, {24, "="},
                                                         {26, ">"}});
}

TEST(Tokenizer, RemoveAndCopy)
{
    CTokenizer tokenizer;
    auto tokens = tokenizer.Tokenize("a // c\nb\n7");
    // Removing comments and then line breaks edits the list in place and leaves a, b and 7 in
    // their order.
    tokenizer.RemoveComments(tokens);
    tokenizer.RemoveLineBreaks(tokens);
    ExpectTokens(tokens, {{1, "a"}, {1, "b"}, {2, "7"}});

    // Copying a constant token keeps its value.
    CToken copy = tokens[2];
    EXPECT_EQ(copy.intValue, 7);
    CToken other(1, "x");
    other.intValue = 5;
    CToken otherCopy(other);
    EXPECT_EQ(otherCopy.intValue, 0); // values travel only with constants
}
