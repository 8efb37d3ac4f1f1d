/*
 * Splits text into a flat list of CToken values: strings, comments, line breaks, integers, reals,
 * identifiers, registered symbols and single leftover bytes. The symbol map does double duty.
 * Words found in it get the symbol's id as their kind instead of TOKEN_IDENTIFIER, and any other
 * text is matched against its entries by prefix. The constructor seeds the punctuation symbols,
 * and symbols added with AddSymbol take effect on later Tokenize calls. RemoveLineBreaks and
 * RemoveComments can then thin the result.
 */
#include "text/Tokenizer.h"

#include "core/Log.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace Brellik
{

namespace
{
bool IsDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

// "_", digits, ASCII letters and the Windows-1252 letters ä ö ü Ä Ö Ü ß.
bool IsIdentifierChar(unsigned char c)
{
    if (c == '_' || IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
        return true;
    switch (c)
    {
    case 0xE4: case 0xF6: case 0xFC: case 0xC4: case 0xD6: case 0xDC: case 0xDF:
        return true;
    default:
        return false;
    }
}

// atoi's meaning without its overflow: out-of-range values saturate.
int32_t IntegerValue(const std::string& digits)
{
    // strtoll saturates at the long long limits, and the clamp then narrows to 32 bits:
    // "99999999999" gives INT32_MAX.
    long long value = std::strtoll(digits.c_str(), nullptr, 10);
    return static_cast<int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}
} // namespace

CToken::CToken(int32_t kind, std::string text) : kind(kind), text(std::move(text))
{
}

CToken::CToken(const CToken& other) : kind(other.kind), text(other.text)
{
    // Only the value field that matches the kind is copied.
    if (kind == TOKEN_INTEGER)
        intValue = other.intValue;
    else if (kind == TOKEN_REAL)
        realValue = other.realValue;
}

CToken& CToken::operator=(const CToken& other)
{
    if (this != &other)
    {
        kind = other.kind;
        text = other.text;
        // The value field that does not match the kind is reset to zero.
        intValue = kind == TOKEN_INTEGER ? other.intValue : 0;
        realValue = kind == TOKEN_REAL ? other.realValue : 0.0;
    }
    return *this;
}

CTokenizer::CTokenizer(bool escape) : escape(escape)
{
    AddDefaultSymbols();
}

CTokenizer::~CTokenizer() = default;

const CTokenizer::CSymbol* CTokenizer::FindSymbol(const std::string& text) const
{
    auto it = symbols.find(text);
    return it == symbols.end() ? nullptr : &it->second;
}

int32_t CTokenizer::AddSymbol(const std::string& symbol)
{
    if (symbol.empty())
        return 0;
    // A repeated symbol only raises its count and keeps its first id.
    auto it = symbols.find(symbol);
    if (it != symbols.end())
    {
        ++it->second.count;
        return it->second.id;
    }
    // A new id is one above the highest id in use, found by a full scan of the map, or 1 when no
    // id is above 0.
    int32_t highest = 0;
    for (const auto& entry : symbols)
        highest = std::max(highest, entry.second.id);
    int32_t id = symbols.empty() ? 1 : highest + 1;
    symbols.emplace(symbol, CSymbol(symbol, id));
    return id;
}

int32_t CTokenizer::AddSymbol(int32_t id, const std::string& symbol)
{
    if (symbol.empty())
        return 0;
    // For a known symbol this form acts like the one-argument form, and the stored id wins over
    // the one passed. Otherwise the given id is stored as it is.
    auto it = symbols.find(symbol);
    if (it != symbols.end())
    {
        ++it->second.count;
        return it->second.id;
    }
    symbols.emplace(symbol, CSymbol(symbol, id));
    return id;
}

void CTokenizer::AddDefaultSymbols()
{
    // Seeding happens only into an empty map, so the defaults cannot be added twice.
    if (!symbols.empty())
        return;
    static const char* const defaults[] = {"(", ")", "[", "]", "{", "}", ":", ".", "+", "-",
                                           ";", ",", "*", "/", "|", "#", "=", "<", ">", "!"};
    // Ids run up from TOKEN_FIRST_SYMBOL in list order: "(" gets TOKEN_FIRST_SYMBOL and "!" gets
    // TOKEN_FIRST_SYMBOL + 19.
    int32_t id = TOKEN_FIRST_SYMBOL;
    for (const char* text : defaults)
        AddSymbol(id++, text);
}

void CTokenizer::RemoveLineBreaks(TokenList& tokens)
{
    std::erase_if(tokens, [](const CToken& t) { return t.kind == TOKEN_LINEBREAK; });
}

void CTokenizer::RemoveComments(TokenList& tokens)
{
    std::erase_if(tokens, [](const CToken& t) { return t.kind == TOKEN_COMMENT; });
}

CTokenizer::TokenList CTokenizer::Tokenize(const std::string& text)
{
    TokenList tokens;
    const size_t size = text.size();
    size_t pos = 0;
    while (pos < size)
    {
        unsigned char c = static_cast<unsigned char>(text[pos]);

        // Spaces and tabs only separate tokens. A "\r" not followed by "\n" is not skipped here
        // and, unless registered as a symbol, becomes a TOKEN_OTHER byte.
        if (c == ' ' || c == '\t')
        {
            ++pos;
            continue;
        }

        if (c == '"')
        {
            CToken token(TOKEN_STRING, std::string());
            ++pos;
            bool broken = false;
            while (pos < size)
            {
                char b = text[pos];
                if (b == '"')
                {
                    ++pos;
                    break;
                }
                // For "\r\n" only the "\r" is eaten, so a line break token follows; a lone "\n"
                // produces no line break token.
                if (b == '\r' || b == '\n')
                {
                    // The line end is consumed with the broken constant.
                    ++pos;
                    broken = true;
                    break;
                }
                // Without escape processing a backslash is kept as an ordinary byte and cannot
                // hide a quote.
                if (b == '\\' && escape)
                {
                    ++pos;
                    // A backslash as the last byte ends the string with what has been read so far.
                    if (pos >= size)
                        break;
                    char e = text[pos++];
                    switch (e)
                    {
                    case 'n': token.text.push_back('\n'); break;
                    case 'r': token.text.push_back('\r'); break;
                    case 't': token.text.push_back('\t'); break;
                    default: token.text.push_back(e); break; // also '"' and '\\'
                    }
                    continue;
                }
                token.text.push_back(b);
                ++pos;
            }
            // A string cut by a line end is kept as TOKEN_OTHER, holding the bytes read. A string
            // cut by the end of the text stays TOKEN_STRING.
            if (broken)
            {
                LogInfo("Tokenizer: Fehler! Zeilenumbruch innerhalb einer Konstanten!");
                LogInfo("\"%s\"...", token.text.c_str());
                token.kind = TOKEN_OTHER;
            }
            tokens.push_back(std::move(token));
            continue;
        }

        if (c == '/' && pos + 1 < size && text[pos + 1] == '/')
        {
            // The line comment excludes its line end, which then becomes a line break token.
            size_t end = text.find_first_of("\r\n", pos);
            if (end == std::string::npos)
                end = size;
            tokens.emplace_back(TOKEN_COMMENT, text.substr(pos, end - pos));
            pos = end;
            continue;
        }

        if (c == '/' && pos + 1 < size && text[pos + 1] == '*')
        {
            size_t end = text.find("*/", pos + 2);
            size_t stop = end == std::string::npos ? size : end;
            tokens.emplace_back(TOKEN_COMMENT, text.substr(pos, stop - pos) + "*/");
            pos = end == std::string::npos ? size : end + 2;
            continue;
        }

        if (c == '\n' || (c == '\r' && pos + 1 < size && text[pos + 1] == '\n'))
        {
            tokens.emplace_back(TOKEN_LINEBREAK, "\n");
            pos += c == '\r' ? 2 : 1;
            continue;
        }

        // Digits are tested before identifier bytes, which include digits, so a word never starts
        // with a digit: "12ab" gives the integer 12 and the identifier "ab".
        if (IsDigit(c))
        {
            size_t end = pos;
            bool point = false;
            // Any run of digits and points is one token: "1.2.3" is a real whose value strtod
            // reads as 1.2.
            while (end < size && (IsDigit(static_cast<unsigned char>(text[end])) || text[end] == '.'))
                point |= text[end++] == '.';
            CToken token(point ? TOKEN_REAL : TOKEN_INTEGER, text.substr(pos, end - pos));
            if (point)
                token.realValue = std::strtod(token.text.c_str(), nullptr);
            else
                token.intValue = IntegerValue(token.text);
            tokens.push_back(std::move(token));
            pos = end;
            continue;
        }

        if (IsIdentifierChar(c))
        {
            size_t end = pos;
            while (end < size && IsIdentifierChar(static_cast<unsigned char>(text[end])))
                ++end;
            std::string word = text.substr(pos, end - pos);
            const CSymbol* symbol = FindSymbol(word);
            // Words registered as symbols become tokens whose kind is the symbol's id.
            int32_t kind = symbol ? symbol->id : TOKEN_IDENTIFIER;
            tokens.emplace_back(kind, std::move(word));
            pos = end;
            continue;
        }

        // Symbols in ascending order of their texts: a shorter one wins over a
        // longer one that begins the same way.
        bool matched = false;
        for (const auto& [symbolText, symbol] : symbols)
        {
            if (text.compare(pos, symbolText.size(), symbolText) == 0 && symbolText.size() <= size - pos)
            {
                tokens.emplace_back(symbol.id, symbolText);
                pos += symbolText.size();
                matched = true;
                break;
            }
        }
        if (matched)
            continue;

        // Anything else becomes a one-byte TOKEN_OTHER, including bytes above 127 other than the
        // listed letters.
        tokens.emplace_back(TOKEN_OTHER, std::string(1, static_cast<char>(c)));
        ++pos;
    }
    return tokens;
}

} // namespace Brellik
