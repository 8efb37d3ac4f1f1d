/*
 * Runs a vertical text menu and holds the input look-ups the screens share. Each frame, Update
 * fades every item's Highlight toward 1 if it is selected and toward 0 if not, then turns this
 * frame's presses into a new Selection or sets Chosen. Display draws each item in a colour blended
 * from its highlight, at the position ItemTop gives. The binding helpers read the key from the
 * application's settings and fall back on a pad button.
 */
#include "game/MenuList.h"

#include "assets/FrameLookups.h"
#include "core/Environment.h"
#include "framework/CXFrameApp.h"
#include "interfaces/KeyBindings.h"
#include "interfaces/XRenderer.h"

#include <algorithm>

namespace
{
// Raw key codes (DirectInput scan codes) and the alternative layout's codes.
constexpr int kKeyUp = 200;
constexpr int kKeyDown = 208;
constexpr int kKeyPad8 = 72;
constexpr int kKeyPad2 = 80;
constexpr int kKeySpace = 57;
constexpr int kKeyReturn = 28;
constexpr int kKeyPadEnter = 156;
constexpr int kAlternativeUp = 221;
constexpr int kAlternativeDown = 222;
constexpr int kAlternativeAction = 223;

constexpr int kKeyEscape = 1;
// The pad's stand-ins for the bindings 0 Left ... 4 Action.
constexpr int kPadOfBinding[5] = {INPUT_PAD_LEFT, INPUT_PAD_RIGHT, INPUT_PAD_UP, INPUT_PAD_DOWN, INPUT_PAD_A};

bool IsPadKey(XInput& input, tKeyObject key)
{
    // Any code from INPUT_PAD_A up to, but not including, INPUT_PAD_END counts, and keys are
    // compared as key objects.
    for (int code = INPUT_PAD_A; code < INPUT_PAD_END; ++code)
        if (input.KeyFromCode(code) == key)
            return true;
    return false;
}

// The pad code that stands in for a binding, or 0 when the binding holds a pad
// button itself.
int PadStandIn(XInput& input, int binding, tKeyObject bound)
{
    if (binding < 0 || binding >= 5 || (bound != 0 && IsPadKey(input, bound)))
        return 0;
    return kPadOfBinding[binding];
}

bool AnyRawPressed(XInput& input, std::initializer_list<int> codes)
{
    for (int code : codes)
        if (input.WasRawKeyPressed(code))
            return true;
    return false;
}
} // namespace

XInput* GameInput()
{
    return Brellik::GetEnvironment().GetServiceAs<XInput>("Input");
}

tKeyObject GameKeyBinding(int index)
{
    auto* frame = Brellik::GetEnvironment().GetServiceAs<Brellik::Gamebase::Framework>("GlobalRegistry");
    return frame ? frame->Settings().Bindings.GetKeyBinding(index) : 0;
}

bool IsBindingDown(XInput& input, int index)
{
    const tKeyObject key = GameKeyBinding(index);
    if (key != 0 && input.IsKeyDown(key))
        return true;
    const int pad = PadStandIn(input, index, key);
    return pad != 0 && input.IsRawKeyDown(pad);
}

bool WasBindingPressed(XInput& input, int index)
{
    const tKeyObject key = GameKeyBinding(index);
    if (key != 0 && input.WasKeyPressed(key))
        return true;
    const int pad = PadStandIn(input, index, key);
    return pad != 0 && input.WasRawKeyPressed(pad);
}

bool WasEscapePressed(XInput& input, bool inMenu)
{
    return input.WasRawKeyPressed(kKeyEscape) || input.WasRawKeyPressed(INPUT_PAD_START) ||
           (inMenu && input.WasRawKeyPressed(INPUT_PAD_B));
}

void MenuList::Update(float elapsedSeconds)
{
    // Highlight moves 5 per second: at 60 frames a second that is about 0.083 per frame, so a full
    // fade takes 0.2 s.
    const float change = 5.0f * elapsedSeconds;
    for (size_t i = 0; i < Items.size(); ++i)
    {
        float& highlight = Items[i].Highlight;
        highlight += static_cast<int32_t>(i) == Selection ? change : -change;
        highlight = std::clamp(highlight, 0.0f, 1.0f);
    }
    if (Chosen)
        return;
    XInput* input = GameInput();
    // An empty list returns here, before the modulo by count below could divide by zero.
    if (!input || Items.empty())
        return;
    const int32_t count = static_cast<int32_t>(Items.size());
    // Adding count keeps the left operand non-negative: with 3 items, Up from 0 gives (0 + 3 - 1)
    // % 3 = 2, the last item. Up and Down in the same frame cancel out.
    if (AnyRawPressed(*input, {kKeyUp, kAlternativeUp, kKeyPad8, INPUT_PAD_UP}) ||
        WasBindingPressed(*input, Brellik::Gamebase::BINDING_UP))
        Selection = (Selection + count - 1) % count;
    if (AnyRawPressed(*input, {kKeyDown, kAlternativeDown, kKeyPad2, INPUT_PAD_DOWN}) ||
        WasBindingPressed(*input, Brellik::Gamebase::BINDING_DOWN))
        Selection = (Selection + 1) % count;
    if (AnyRawPressed(*input, {kKeySpace, kKeyReturn, kAlternativeAction, kKeyPadEnter, INPUT_PAD_A}) ||
        WasBindingPressed(*input, Brellik::Gamebase::BINDING_ACTION))
        Chosen = true;
}

int MenuList::ItemTop(int index, int rendererHeight, int offset) const
{
    const int count = static_cast<int>(Items.size());
    // The whole block is centred vertically: 3 items on a 600-pixel renderer with offset 0 start
    // at (600 - 120) / 2 = 240, so item 1 sits at 280.
    return offset + (rendererHeight - ItemHeight * count) / 2 + ItemHeight * index;
}

uint32_t MenuList::ItemColor(float highlight)
{
    // Each byte is mixed on its own. With highlight 0.5 the weight is 127, so a channel of 0xFF
    // over 0x80 gives (255*127 + 128*128) / 255 = 191, and the alpha bytes, both 0xFF, stay 255.
    const uint32_t weight =
        static_cast<uint32_t>(static_cast<int>(255.0f * std::clamp(highlight, 0.0f, 1.0f)));
    uint32_t color = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        uint32_t over = (HighlightColor >> shift) & 0xFF;
        uint32_t under = (PlainColor >> shift) & 0xFF;
        color |= ((over * weight + under * (255 - weight)) / 255) << shift;
    }
    return color;
}

void MenuList::Display(XRenderer& renderer, int offset) const
{
    XFont* font = XFrameApp::Font("GUI");
    if (!font)
        return;
    const int width = renderer.Width();
    const int height = renderer.Height();
    for (size_t i = 0; i < Items.size(); ++i)
    {
        const tMenuItem& item = Items[i];
        int x = width / 2 - font->TextWidth(item.Text.c_str()) / 2;
        int y = ItemTop(static_cast<int>(i), height, offset);
        renderer.DrawText(font, x, y, item.Text.c_str(), ItemColor(item.Highlight), 0);
    }
}
