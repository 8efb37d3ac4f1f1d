// Splits a line of text into identifiers, numbers, string constants, comments, line
// breaks and symbols. Identifier letters include the Windows-1252 umlauts and ß.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Brellik
{

// Token kinds; symbols produce their own id, 8 and above.
enum : int32_t
{
    TOKEN_IDENTIFIER = 1,
    TOKEN_INTEGER = 2,
    TOKEN_REAL = 3,
    TOKEN_STRING = 4,
    TOKEN_OTHER = 5, // any other single byte, or a string constant broken by a line end
    TOKEN_LINEBREAK = 6,
    TOKEN_COMMENT = 7,
    TOKEN_FIRST_SYMBOL = 8,
};

// One token of a tokenized line: its kind, text and the value of a number.
class CToken
{
public:
    CToken() = default;
    // A token of a kind (TOKEN_*, or a symbol id) with its text.
    CToken(int32_t kind, std::string text);
    // Copies carry the value only for integer and real constants.
    CToken(const CToken& other);
    CToken& operator=(const CToken& other); // the same as the copy constructor
    virtual ~CToken() = default;

    int32_t kind = 0;     // TOKEN_* kind, or the id of a symbol
    std::string text;     // the token's text as it stood in the line
    int32_t intValue = 0; // TOKEN_INTEGER only
    double realValue = 0; // TOKEN_REAL only
};

// The tokenizer (see the top of this file); symbols are the operators and punctuation it knows.
class CTokenizer
{
public:
    // Tokens in line order.
    using TokenList = std::vector<CToken>;

    // A symbol text and the id its tokens get.
    class CSymbol
    {
    public:
        CSymbol() = default;
        // A symbol added once.
        CSymbol(std::string text, int32_t id) : text(std::move(text)), id(id), count(1) {}
        virtual ~CSymbol() = default;

        std::string text;  // the symbol's characters
        int32_t id = 0;    // the kind its tokens get
        int32_t count = 0; // how often the symbol was added
    };

    // With escape set, a backslash in a string constant starts an escape. The
    // twenty default symbols are added at once.
    explicit CTokenizer(bool escape = true);
    virtual ~CTokenizer();

    // An existing text counts up and keeps its id; a new one gets the highest id + 1
    // (1 in an empty set). An empty text is refused with 0: it would match everywhere.
    virtual int32_t AddSymbol(const std::string& symbol);
    // Splits the text into tokens. Symbols are tried in ascending order of their texts,
    // so a shorter one wins over a longer one that begins alike.
    virtual TokenList Tokenize(const std::string& text);
    // Drops the TOKEN_LINEBREAK tokens.
    virtual void RemoveLineBreaks(TokenList& tokens);
    // Drops the TOKEN_COMMENT tokens.
    virtual void RemoveComments(TokenList& tokens);
    // An existing text counts up and keeps its id; a new one gets the given id.
    virtual int32_t AddSymbol(int32_t id, const std::string& symbol);
    // Only into an empty set: ( ) [ ] { } : . + - ; , * / | # = < > ! as 8 ... 27.
    virtual void AddDefaultSymbols();

    // The symbol of that exact text, or null.
    const CSymbol* FindSymbol(const std::string& text) const;

protected:
    std::map<std::string, CSymbol> symbols; // ordered by text, byte-wise
    bool escape;
};

} // namespace Brellik
