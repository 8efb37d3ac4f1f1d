// The five predefined XML entities, the only references the reader knows.
#pragma once

#include <string>

namespace Brellik::Strings
{
// "&" -> "&amp;", "<" -> "&lt;", ">" -> "&gt;", "'" -> "&apos;", '"' -> "&quot;".
std::string EncodeEntities(const std::string& text);
// The reverse, with the reference names compared without regard to case. One scan
// from left to right: what a replacement produces is not scanned again, so
// "&amp;lt;" gives "&lt;". Numeric and other named references stay as written.
std::string DecodeEntities(const std::string& text);
} // namespace Brellik::Strings
