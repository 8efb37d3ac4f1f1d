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

class CToken
{
public:
    CToken() = default;
    CToken(int32_t kind, std::string text);
    // Copies carry the value only for integer and real constants.
    CToken(const CToken& other);
    CToken& operator=(const CToken& other);
    virtual ~CToken() = default;

    int32_t kind = 0;
    std::string text;
    int32_t intValue = 0; // TOKEN_INTEGER only
    double realValue = 0; // TOKEN_REAL only
};

class CTokenizer
{
public:
    using TokenList = std::vector<CToken>;

    class CSymbol
    {
    public:
        CSymbol() = default;
        CSymbol(std::string text, int32_t id) : text(std::move(text)), id(id), count(1) {}
        virtual ~CSymbol() = default;

        std::string text;
        int32_t id = 0;
        int32_t count = 0; // how often the symbol was added
    };

    // With escape set, a backslash in a string constant starts an escape. The
    // twenty default symbols are added at once.
    explicit CTokenizer(bool escape = true);
    virtual ~CTokenizer();

    // An existing text counts up and keeps its id; a new one gets the highest id + 1
    // (1 in an empty set). An empty text is refused with 0: it would match everywhere.
    virtual int32_t AddSymbol(const std::string& symbol);
    virtual TokenList Tokenize(const std::string& text);
    virtual void RemoveLineBreaks(TokenList& tokens);
    virtual void RemoveComments(TokenList& tokens);
    // An existing text counts up and keeps its id; a new one gets the given id.
    virtual int32_t AddSymbol(int32_t id, const std::string& symbol);
    // Only into an empty set: ( ) [ ] { } : . + - ; , * / | # = < > ! as 8 ... 27.
    virtual void AddDefaultSymbols();

    const CSymbol* FindSymbol(const std::string& text) const;

protected:
    std::map<std::string, CSymbol> symbols; // ordered by text, byte-wise
    bool escape;
};

} // namespace Brellik
