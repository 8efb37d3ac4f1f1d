// Small helpers on byte strings: trimming, case-insensitive search and replace, and
// a checked substring. Only the space character (32) counts as blank here.
#pragma once

#include <cstddef>
#include <string>

// Leading and trailing spaces removed; a text of spaces becomes empty.
std::string Trim(const std::string& text);
// Every trailing occurrence of the character removed.
std::string TrimRight(const std::string& text, char character);
// The ending removed from the end for as long as the text ends with it. An empty
// ending changes nothing.
std::string RemoveTrailing(const std::string& text, const std::string& ending);

// First position at or after start where the pattern matches, comparing ASCII
// letters without regard to case; npos when it does not fit. An empty pattern
// never matches.
size_t FindNoCase(const std::string& text, const std::string& pattern, size_t start);
// Every occurrence (as FindNoCase finds it) replaced, left to right, without
// overlaps; the inserted replacement is not searched again. An empty pattern
// returns the text unchanged.
std::string ReplaceAllNoCase(const std::string& text, const std::string& pattern, const std::string& replacement);

// The part from offset, at most length bytes, cut at the end of the text. Logs at
// information level when the offset lies at or beyond the end, when the length is
// above 999999 and when offset + length runs past the end; an offset beyond the
// end gives an empty text.
std::string SubStr(const std::string& text, size_t offset, size_t length);
// The text without its first byte; logs like SubStr for texts shorter than 2 bytes.
std::string DropFirst(const std::string& text);
