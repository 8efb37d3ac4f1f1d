// The five predefined XML entities, the only references the reader knows.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Brellik::Strings
{
// "&" -> "&amp;", "<" -> "&lt;", ">" -> "&gt;", "'" -> "&apos;", '"' -> "&quot;".
std::string EncodeEntities(std::string_view text);
// The reverse, with the reference names compared without regard to case. One scan
// from left to right: what a replacement produces is not scanned again, so
// "&amp;lt;" gives "&lt;". Numeric and other named references stay as written.
std::string DecodeEntities(std::string_view text);
// For the text after an "&": the length of the known reference it starts with (";"
// included), its character stored in `character`; 0 when none, `character` untouched.
size_t MatchEntity(std::string_view afterAmpersand, char& character);
} // namespace Brellik::Strings
