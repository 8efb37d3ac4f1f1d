// Columns of an edit field's UTF-8 lines, shared by the files of AbstractEdit: a column
// counts bytes and never stops inside a character.
#pragma once

#include <cstdint>
#include <string>

namespace GUI::EditLines
{
inline bool IsContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Column of the previous / next character start in a UTF-8 line.
inline int32_t PreviousColumn(const std::string& line, int32_t column)
{
    if (column <= 0)
        return 0;
    --column;
    while (column > 0 && IsContinuation(line[static_cast<size_t>(column)]))
        --column;
    return column;
}

inline int32_t NextColumn(const std::string& line, int32_t column)
{
    const auto size = static_cast<int32_t>(line.size());
    if (column >= size)
        return size;
    ++column;
    while (column < size && IsContinuation(line[static_cast<size_t>(column)]))
        ++column;
    return column;
}

inline int32_t Size(const std::string& text)
{
    return static_cast<int32_t>(text.size());
}
} // namespace GUI::EditLines
