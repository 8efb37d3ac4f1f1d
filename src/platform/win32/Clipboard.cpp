// Win32 backend of the clipboard: CF_UNICODETEXT in a movable global block.
#include "platform/win32/Win32Api.h"

#include "platform/Clipboard.h"

#include <cstring>

namespace Platform
{
bool SetClipboardText(const std::string& text)
{
    std::wstring wide = Win32::Widen(text);
    if (wide.empty() && !text.empty())
        return false;
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, (wide.size() + 1) * sizeof(wchar_t));
    if (!block)
        return false;
    void* bytes = GlobalLock(block);
    if (!bytes)
    {
        ::GlobalFree(block);
        return false;
    }
    std::memcpy(bytes, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(block);
    if (!OpenClipboard(nullptr))
    {
        ::GlobalFree(block);
        return false;
    }
    EmptyClipboard();
    bool ok = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
    CloseClipboard();
    if (!ok)
        ::GlobalFree(block); // the clipboard owns the block only when it took it
    return ok;
}

std::string GetClipboardText()
{
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(nullptr))
        return {};
    std::string text;
    if (HANDLE block = GetClipboardData(CF_UNICODETEXT))
    {
        if (const auto* wide = static_cast<const wchar_t*>(GlobalLock(block)))
        {
            // The block may be larger than its text, never trust a terminator alone.
            size_t units = GlobalSize(block) / sizeof(wchar_t);
            size_t length = 0;
            while (length < units && wide[length])
                ++length;
            text = Win32::Narrow(wide, static_cast<int>(length));
            GlobalUnlock(block);
        }
    }
    CloseClipboard();
    return text;
}
} // namespace Platform
