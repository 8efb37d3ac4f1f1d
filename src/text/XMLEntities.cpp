/*
 * Converts between plain text and the five predefined entities. EncodeEntities replaces each
 * special character with its reference. DecodeEntities copies the runs between ampersands and asks
 * MatchEntity which table entry, if any, follows each one. Matching upper-cases the text's ASCII
 * letters and compares them with the table's upper-case names, which include the closing ";".
 */
#include "text/XMLEntities.h"

#include <cstring>

namespace Brellik::Strings
{

namespace
{
struct tEntity
{
    const char* reference; // upper case, without "&"
    size_t length;
    char character;
};

const tEntity kEntities[] = {
    {"LT;", 3, '<'}, {"AMP;", 4, '&'}, {"GT;", 3, '>'}, {"APOS;", 5, '\''}, {"QUOT;", 5, '"'},
};

// Only the text side is folded, so "Amp;" matches "AMP;". The check returns false when fewer than
// length characters remain, so a trailing "&am" is never read past the view.
bool MatchesUpper(const char* text, size_t available, const char* upper, size_t length)
{
    if (available < length)
        return false;
    for (size_t i = 0; i < length; ++i)
    {
        char c = text[i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c != upper[i])
            return false;
    }
    return true;
}
} // namespace

std::string EncodeEntities(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (char c : text)
    {
        switch (c)
        {
        case '&': result += "&amp;"; break;
        case '<': result += "&lt;"; break;
        case '>': result += "&gt;"; break;
        case '\'': result += "&apos;"; break;
        case '"': result += "&quot;"; break;
        default: result.push_back(c); break;
        }
    }
    return result;
}

size_t MatchEntity(std::string_view afterAmpersand, char& character)
{
    for (const tEntity& entity : kEntities)
    {
        if (MatchesUpper(afterAmpersand.data(), afterAmpersand.size(), entity.reference, entity.length))
        {
            character = entity.character;
            // The length includes the ";", for example 4 for "amp;", and DecodeEntities adds it to
            // skip the whole reference.
            return entity.length;
        }
    }
    return 0;
}

std::string DecodeEntities(std::string_view text)
{
    if (text.find('&') == std::string_view::npos)
        return std::string(text);
    std::string result;
    result.reserve(text.size());
    const size_t size = text.size();
    size_t i = 0;
    while (i < size)
    {
        const char* amp = static_cast<const char*>(std::memchr(text.data() + i, '&', size - i));
        size_t at = amp ? static_cast<size_t>(amp - text.data()) : size;
        result.append(text, i, at - i);
        if (!amp)
            break;
        i = at + 1;
        char c = '&';
        // When nothing matches, nothing is skipped and the "&" is emitted, so "&#60;" stays as
        // written. For "&amp;lt;" the match consumes "amp;", and the following "lt;" is copied as
        // plain text, giving "&lt;".
        i += MatchEntity(text.substr(i), c);
        result.push_back(c);
    }
    return result;
}

} // namespace Brellik::Strings
