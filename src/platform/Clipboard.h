// The system clipboard as UTF-8 text.
#pragma once

#include <string>

namespace Platform
{
// False without a clipboard (no video).
bool SetClipboardText(const std::string& text);
// Empty when the clipboard is empty or unavailable.
std::string GetClipboardText();
} // namespace Platform
