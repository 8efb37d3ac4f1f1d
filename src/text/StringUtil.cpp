/*
 * Builds new strings from byte strings and never changes the argument. It covers trimming,
 * repeated suffix removal, ASCII case-insensitive search, and a replace-all built on that search.
 * SubStr and DropFirst log suspicious offsets and lengths but still return a clipped result.
 */
#include "text/StringUtil.h"

#include "core/Log.h"

namespace
{
char UpperC(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
} // namespace

std::string Trim(const std::string& text)
{
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    size_t last = text.find_last_not_of(' ');
    // Example "  ab ": first is 2 and last is 3, so substr(2, 2) gives "ab".
    return text.substr(first, last - first + 1);
}

std::string TrimRight(const std::string& text, char character)
{
    size_t last = text.find_last_not_of(character);
    if (last == std::string::npos)
        return std::string();
    return text.substr(0, last + 1);
}

std::string RemoveTrailing(const std::string& text, const std::string& ending)
{
    if (ending.empty())
        return text;
    size_t size = text.size();
    // The size check keeps size - ending.size() from wrapping. For example, "a.b.." with ending
    // "." stops at "a.b".
    while (size >= ending.size() && text.compare(size - ending.size(), ending.size(), ending) == 0)
        size -= ending.size();
    return text.substr(0, size);
}

size_t FindNoCase(const std::string& text, const std::string& pattern, size_t start)
{
    // start > size is tested first so that text.size() - start cannot wrap; after this check,
    // lastStart is at least start.
    if (pattern.empty() || start > text.size() || pattern.size() > text.size() - start)
        return std::string::npos;
    size_t lastStart = text.size() - pattern.size();
    for (size_t pos = start; pos <= lastStart; ++pos)
    {
        size_t i = 0;
        // UpperC changes only a to z, so every other byte must match exactly.
        while (i < pattern.size() && UpperC(text[pos + i]) == UpperC(pattern[i]))
            ++i;
        if (i == pattern.size())
            return pos;
    }
    return std::string::npos;
}

std::string ReplaceAllNoCase(const std::string& text, const std::string& pattern, const std::string& replacement)
{
    if (pattern.empty())
        return text;
    std::string result;
    size_t from = 0;
    for (size_t found = FindNoCase(text, pattern, 0); found != std::string::npos;
         found = FindNoCase(text, pattern, from))
    {
        result.append(text, from, found - from);
        result += replacement;
        // Searching resumes after the match, so matches never overlap: "aAa" with pattern "aa"
        // replaces the first two bytes and keeps the last "a".
        from = found + pattern.size();
    }
    result.append(text, from, std::string::npos);
    return result;
}

std::string SubStr(const std::string& text, size_t offset, size_t length)
{
    if (offset >= text.size())
        LogInfo("SubStr Offset zu gross!");
    if (length > 999999)
        LogInfo("L\xE4nge zu gross");
    // offset + length > size, written so that it cannot overflow.
    if (offset > text.size() || length > text.size() - offset)
        LogInfo("L\xE4nge \xFC"
                "ber den Originalstring raus!");
    // An offset equal to the size only logs here; substr clips a length that runs past the end.
    if (offset >= text.size())
        return std::string();
    return text.substr(offset, length);
}

std::string DropFirst(const std::string& text)
{
    if (text.size() < 2)
        LogInfo("SubStr Offset zu gross!");
    // A one-byte text logs and still gives an empty text.
    return text.empty() ? std::string() : text.substr(1);
}
