// Key numbering of the input plug-in: DirectInput scan codes (PC set 1 scan codes,
// extended keys + 0x80), derived from the key messages of the main window, and
// their display names.
#pragma once

#include "platform/WindowMessages.h"

#include <cstdint>

namespace CtlCoreKeys
{
inline constexpr int KeyCount = 256;

inline constexpr int KeyEscape = 0x01;
inline constexpr int KeyReturn = 0x1C;
inline constexpr int KeyLeftCtrl = 0x1D;
inline constexpr int KeyLeftShift = 0x2A;
inline constexpr int KeyRightShift = 0x36;
inline constexpr int KeyLeftAlt = 0x38;
inline constexpr int KeySpace = 0x39;
inline constexpr int KeyNumLock = 0x45;
inline constexpr int KeyPadEnter = 0x9C;
inline constexpr int KeyRightCtrl = 0x9D;
inline constexpr int KeyRightAlt = 0xB8;
inline constexpr int KeyPause = 0xC5;
inline constexpr int KeyUp = 0xC8;
inline constexpr int KeyLeft = 0xCB;
inline constexpr int KeyRight = 0xCD;
inline constexpr int KeyDown = 0xD0;

// The scan code of a WM_KEYDOWN/WM_KEYUP lParam (bits 16-23 the PC scan code,
// bit 24 extended); 0 when the message carries none.
int CodeFromKeyMessage(Platform::LPARAM lParam);

// "Left", "Space", "A", "F3", ...; null for codes without a key.
const char* KeyName(int code);
} // namespace CtlCoreKeys
