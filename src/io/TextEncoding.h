// UTF-8 <-> UTF-16 conversion. Text inside the engine is 8-bit strings holding
// UTF-8; UTF-16 appears only where wide text comes in (XML input, wide stream
// strings) or goes out to operating-system calls.
#pragma once

#include <string>

// The engine's own converters. They never fail: malformed input still yields output
// (see the source for what it yields), so they are safe on any bytes.
std::u16string Utf8ToUtf16(const std::string& text);
std::string Utf16ToUtf8(const std::u16string& text); // the other way

// Strict converters in the manner of the system's code-page functions: a malformed
// sequence becomes U+FFFD. An empty input gives an empty result without a message.
std::u16string WinUtf8ToUtf16(const std::string& text);
std::string WinUtf16ToUtf8(const std::u16string& text); // the other way

// Every occurrence of search replaced, left to right, without overlaps; the inserted
// replacement is never searched again. An empty search text returns the text unchanged.
std::string ReplaceAll(const std::string& text, const std::string& search, const std::string& replacement);
