// What the editor's sources share (not for other callers): key codes, colours,
// the screen layout and the small helpers more than one of them uses.
#pragma once

#include <cstdint>
#include <string>

namespace EditorDetail
{
// Raw key codes (DirectInput scan codes): only keys that type no character, and
// the digit row, which stands in the same place on the layouts we meet.
constexpr int kKeyDigit1 = 2;    // ... kKeyDigit1 + 3 is the digit 4
constexpr int kKeyMinus = 0x0C;  // US "-"
constexpr int kKeyEquals = 0x0D; // US "=" ("+" with Shift)
constexpr int kKeyPlusDE = 0x1B; // German "+"
constexpr int kKeyReturn = 0x1C;
constexpr int kKeyMinusDE = 0x35; // German "-" (US "/")
constexpr int kKeyF1 = 0x3B;
constexpr int kKeyF2 = 0x3C;
constexpr int kKeyF4 = 0x3E;
constexpr int kKeyF5 = 0x3F;
constexpr int kKeyF8 = 0x42;
constexpr int kKeyPadMinus = 0x4A;
constexpr int kKeyPadPlus = 0x4E;
constexpr int kKeyPadEnter = 0x9C;
constexpr int kKeyUp = 0xC8;
constexpr int kKeyPageUp = 0xC9;
constexpr int kKeyLeft = 0xCB;
constexpr int kKeyRight = 0xCD;
constexpr int kKeyDown = 0xD0;
constexpr int kKeyPageDown = 0xD1;
constexpr int kKeyDelete = 0xD3;

// Control characters of Ctrl with a letter (as the layout places the letter).
constexpr uint16_t kCtrlN = 0x0E;
constexpr uint16_t kCtrlO = 0x0F;
constexpr uint16_t kCtrlS = 0x13;
constexpr uint16_t kCtrlY = 0x19;
constexpr uint16_t kCtrlZ = 0x1A;
constexpr uint16_t kBackspace = 8;
constexpr uint16_t kEnter = 13;
constexpr uint16_t kEscape = 27;

constexpr int kMouseLeft = 1;
constexpr int kMouseRight = 2;

constexpr int32_t kObjectTypes = 12;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kSelectionColor = 0xFF00FF00;
constexpr uint32_t kBarColor = 0xFF141018;
constexpr uint32_t kPanelColor = 0xFF1A1620;
constexpr uint32_t kFrameColor = 0xFF8C5FBE;
constexpr uint32_t kTextColor = 0xFFE8DCC8;
constexpr uint32_t kDimText = 0xFF9C92A4;
constexpr uint32_t kAlertText = 0xFFFFB060;

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
constexpr int kDialogWidth = 520;
constexpr int kButtonWidth = 110;
constexpr int kButtonHeight = 24;

// 1 to 64 letters, digits, '_' or '-'.
bool ValidLevelName(const std::string& name);

// The dialog's button rectangles, left to right.
int ButtonX(int index, int count);
} // namespace EditorDetail
