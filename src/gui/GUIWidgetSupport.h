// What the widget families share: the clock and double-click time they measure
// clicks with (replaceable so that tests can step time), the "usable" test of a
// widget, the keyboard codes they react to, and small drawing helpers.
#pragma once

#include "gui/Component.h"

#include <cstdint>

class GUIComponentDisplayer;

namespace GUI
{
// Milliseconds of a monotonic clock.
using tTickSource = uint64_t (*)();
// Replaces the clock of every widget; null restores the platform clock.
void SetTickSource(tTickSource source);
uint64_t NowTicks(); // the widgets' clock now, in milliseconds
// Milliseconds within which a second press counts as a double click.
uint64_t DoubleClickTime();

// Enabled, visible and not deleted, without a disabled or deleted ancestor.
bool IsUsable(const Component& component);
// Hidden or deleted itself or in an ancestor.
bool IsHiddenUpwards(const Component& component);
// Mouse and keyboard events (1-13, 32-34): what a disabled widget refuses.
bool IsInputEventType(int32_t type);

// Sent by a widget to itself for a click (an application may send it as well).
inline constexpr int32_t CET_CLICK = 0x10000;
// Sent by an application with Value = the text table; list controls rename columns.
inline constexpr int32_t CET_TRANSLATE = 268;

// Key codes of CET_KEY_DOWN / CET_KEY_UP (keypad and extended forms side by side).
enum KeyCode : uint16_t
{
    KEY_BACKSPACE = 14,
    KEY_RETURN = 28,
    KEY_X = 45,
    KEY_C = 46,
    KEY_V = 47,
    KEY_SPACE = 57,
    KEY_F4 = 62,
    KEY_HOME_PAD = 71,
    KEY_UP_PAD = 72,
    KEY_PRIOR_PAD = 73,
    KEY_LEFT_PAD = 75,
    KEY_RIGHT_PAD = 77,
    KEY_END_PAD = 79,
    KEY_DOWN_PAD = 80,
    KEY_NEXT_PAD = 81,
    KEY_DELETE_PAD = 83,
    KEY_ENTER_PAD = 156,
    KEY_HOME = 199,
    KEY_UP = 200,
    KEY_PRIOR = 201,
    KEY_LEFT = 203,
    KEY_RIGHT = 205,
    KEY_END = 207,
    KEY_DOWN = 208,
    KEY_NEXT = 209,
    KEY_DELETE = 211,
};

// Bits of a key event's Value.
enum : intptr_t
{
    KEY_EXTRA_CTRL = 0x1,
    KEY_EXTRA_SHIFT = 0x2,
    KEY_EXTRA_ALT = 0x4,
};

// A line in GUI units at page coordinates, converted to window pixels; nothing while
// the clip is empty.
void DrawGuiLine(GUIComponentDisplayer* displayer, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                 uint32_t color);
// A one-pixel outline in GUI units.
void DrawGuiRect(GUIComponentDisplayer* displayer, int32_t x, int32_t y, int32_t width, int32_t height,
                 uint32_t color);
// Shows or hides an inner part (a scroll bar laid out flat is not shown at all).
void ShowPart(Component& part, bool shown);
// The keyboard focus mark: the displayer's focus outline one unit inside area (client
// units of the component, whose client origin is at page position x, y).
void DrawFocusOutline(GUIComponentDisplayer* displayer, Component& component, int32_t x, int32_t y,
                      const tRect& area);
} // namespace GUI

// The names of the component a widget template uses unqualified (its base is a
// dependent type, so they must be brought in by hand).
#define GUI_WIDGET_BASE_NAMES(Base)                                                                       \
    using Base::Style;                                                                                    \
    using Base::Flags;                                                                                    \
    using Base::Edge;                                                                                     \
    using Base::X;                                                                                        \
    using Base::Y;                                                                                        \
    using Base::Width;                                                                                    \
    using Base::Height;                                                                                   \
    using Base::ClientRect;                                                                               \
    using Base::Caption;                                                                                  \
    using Base::ID;                                                                                       \
    using Base::TextAlignment;                                                                            \
    using Base::Colors;                                                                                   \
    using Base::ColorSet;                                                                                 \
    using Base::Font;                                                                                     \
    using Base::Children;                                                                                 \
    using Base::Parent;                                                                                   \
    using Base::ParentComponent;                                                                          \
    using Base::Owner;                                                                                    \
    using Base::CustomSections;                                                                           \
    using Base::Sections;                                                                                 \
    using Base::GenerateEvent;                                                                            \
    using Base::Notify;                                                                                   \
    using Base::GetRoot;                                                                                  \
    using Base::IsInputDead;                                                                              \
    using Base::IsDeleted;                                                                                \
    using Base::IsHidden;                                                                                 \
    using Base::IsDisabled;                                                                               \
    using Base::IsMouseOver;                                                                              \
    using Base::ModifyStyle;                                                                              \
    using Base::ModifyFlags;                                                                              \
    using Base::ModifyEdge;                                                                               \
    using Base::Add;                                                                                      \
    using Base::Remove;                                                                                   \
    using Base::Move;                                                                                     \
    using Base::SetSize;                                                                                  \
    using Base::SetCaption;                                                                               \
    using Base::AddListener;                                                                              \
    using Base::RemoveListener;                                                                           \
    using Base::RecalcClientRect;                                                                         \
    using Base::SetTextAlignment
