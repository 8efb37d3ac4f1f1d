// AbstractEdit's input: keys, mouse and the clipboard.
#include "gui/GUIEdit.h"
#include "gui/EditLines.h"

#include "interfaces/XRenderer.h"
#include "gui/GUIComponentDisplayer.h"
#include "platform/Clipboard.h"

#include <algorithm>

using namespace GUI;
using Brellik::Strings::XMLElement;

namespace GUI
{
namespace
{
// Optional clipboard hooks for every edit. While a hook is null, the matching platform function is
// used. Each hook is checked on its own, so only one direction can be replaced.
tClipboardGet sClipboardGet = nullptr;
tClipboardSet sClipboardSet = nullptr;

std::string ReadClipboard()
{
    return sClipboardGet != nullptr ? sClipboardGet() : Platform::GetClipboardText();
}

void WriteClipboard(const std::string& text)
{
    if (sClipboardSet != nullptr)
        sClipboardSet(text);
    else
        Platform::SetClipboardText(text);
}
} // namespace

// Installs both hooks at once, and later calls replace earlier ones. Passing null for either one
// sends that direction back to the platform clipboard.
void SetClipboardFunctions(tClipboardGet get, tClipboardSet set)
{
    sClipboardGet = get;
    sClipboardSet = set;
}
} // namespace GUI

using namespace GUI::EditLines;

// These macros shorten the out-of-class member definitions below. They are undefined again before
// the explicit instantiation.
#define EDIT_TEMPLATE template <class Base, class ScrollBar, class Slider, class Button>
#define EDIT AbstractEdit<Base, ScrollBar, Slider, Button>

// ---------------------------------------------------------------------------
// Events

EDIT_TEMPLATE bool EDIT::HandleKey(const ComponentEvent& event)
{
    // The modifier keys travel as bits in event.Value, next to the key code in event.Key.
    const bool ctrl = (event.Value & KEY_EXTRA_CTRL) != 0;
    const bool shift = (event.Value & KEY_EXTRA_SHIFT) != 0;
    // This is the index of the last line. It bounds Down and Ctrl+End, and Delete only joins lines
    // while the caret is above it.
    const int32_t last = static_cast<int32_t>(Lines.size()) - 1;
    // This is the shared tail of every caret move. With Shift, the anchor is set at the caret only
    // when none exists yet, so repeated Shift moves extend one selection. Without Shift, the
    // selection is dropped. After the step, the column is clamped to the new line's length: moving
    // up from column 12 onto a 5-character line leaves column 5. The view then scrolls to the
    // caret and the caret's x is refreshed. Every move reports the key as handled.
    auto move = [&](auto&& step)
    {
        if (shift)
        {
            if (AnchorLine < 0)
            {
                AnchorLine = CaretLine;
                AnchorColumn = CaretColumn;
            }
        }
        else
            ClearAnchor();
        step();
        CaretColumn = std::clamp(CaretColumn, 0, Size(Lines[static_cast<size_t>(CaretLine)]));
        ScrollToCaretLine();
        UpdateCaretX(false);
        return true;
    };
    switch (event.Key)
    {
    // Ctrl+X and Ctrl+C both copy the selection, and only X then deletes it. Without a selection
    // the keys are still consumed.
    case KEY_X:
    case KEY_C:
        if (!ctrl)
            return false;
        if (HasSelection())
        {
            WriteClipboard(GetSelectedText());
            if (event.Key == KEY_X && DeleteSelection())
                Changed();
        }
        return true;
    case KEY_V:
    {
        if (!ctrl)
            return false;
        std::string text = ReadClipboard();
        // When AllowedCharacters is set, clipboard characters outside it are dropped before
        // insertion. For example, with "0123456789" a clipboard "a1b2" pastes "12".
        if (!AllowedCharacters.empty())
            text.erase(std::remove_if(text.begin(), text.end(),
                                      [&](char c) { return AllowedCharacters.find(c) == std::string::npos; }),
                       text.end());
        // The paste replaces the selection. Changed is raised even when the clipboard was empty.
        DeleteSelection();
        InsertText(text);
        Changed();
        return true;
    }
    case KEY_HOME_PAD:
    case KEY_HOME:
        return move(
            [&]
            {
                // Ctrl+Home also resets FirstLine, so the view scrolls to the top as well as the
                // caret.
                if (ctrl)
                {
                    CaretLine = 0;
                    FirstLine = 0;
                }
                CaretColumn = 0;
            });
    case KEY_END_PAD:
    case KEY_END:
        return move(
            [&]
            {
                // Ctrl+End first moves to the last line. The column is then the end of whichever
                // line the caret is on.
                if (ctrl)
                    CaretLine = last;
                CaretColumn = Size(Lines[static_cast<size_t>(CaretLine)]);
            });
    case KEY_LEFT_PAD:
    case KEY_LEFT:
        return move([&] { CaretColumn = PreviousColumn(Lines[static_cast<size_t>(CaretLine)], CaretColumn); });
    case KEY_RIGHT_PAD:
    case KEY_RIGHT:
        return move([&] { CaretColumn = NextColumn(Lines[static_cast<size_t>(CaretLine)], CaretColumn); });
    case KEY_UP_PAD:
    case KEY_UP:
        // In a single-line edit, Up and Down are reported unhandled, so they fall through to Base.
        if (!IsMultiLine())
            return false;
        return move([&] { CaretLine = std::max(0, CaretLine - 1); });
    case KEY_DOWN_PAD:
    case KEY_DOWN:
        if (!IsMultiLine())
            return false;
        return move([&] { CaretLine = std::min(last, CaretLine + 1); });
    case KEY_DELETE_PAD:
    case KEY_DELETE:
    {
        // Delete removes the selection if there is one. Otherwise it removes the span up to
        // NextColumn, or at a line end appends the next line to this one. At the end of the last
        // line nothing changes, but the key is still consumed.
        bool changed = DeleteSelection();
        if (!changed)
        {
            std::string& line = Lines[static_cast<size_t>(CaretLine)];
            if (CaretColumn < Size(line))
            {
                const int32_t next = NextColumn(line, CaretColumn);
                line.erase(static_cast<size_t>(CaretColumn), static_cast<size_t>(next - CaretColumn));
                changed = true;
            }
            else if (CaretLine < last)
            {
                line += Lines[static_cast<size_t>(CaretLine + 1)];
                Lines.erase(Lines.begin() + CaretLine + 1);
                changed = true;
            }
        }
        if (changed)
            Changed();
        return true;
    }
    case KEY_BACKSPACE:
    {
        bool changed = DeleteSelection();
        // Backspace at column 0 changes nothing. Unlike Delete at a line end, it never joins
        // lines.
        if (!changed && CaretColumn > 0)
        {
            std::string& line = Lines[static_cast<size_t>(CaretLine)];
            const int32_t previous = PreviousColumn(line, CaretColumn);
            line.erase(static_cast<size_t>(previous), static_cast<size_t>(CaretColumn - previous));
            CaretColumn = previous;
            changed = true;
        }
        if (changed)
            Changed();
        return true;
    }
    case KEY_RETURN:
    case KEY_ENTER_PAD:
    {
        bool changed = DeleteSelection();
        // With ES_NOTIFY_ENTER, Enter emits OET_EDIT_ENTER instead of a newline. A single-line
        // edit without that style only loses its selection.
        if ((Style & ES_NOTIFY_ENTER) != 0)
            GenerateEvent(OET_EDIT_ENTER);
        else if (IsMultiLine())
        {
            InsertText("\n");
            changed = true;
        }
        if (changed)
            Changed();
        return true;
    }
    default:
        return false;
    }
}

EDIT_TEMPLATE bool EDIT::ProcessEvent(const ComponentEvent& event)
{
    // Only input is refused while hidden: captions and sizes still arrive.
    if (IsDeleted() || (IsHidden() && IsInputEventType(event.Type)))
        return true;
    // Mouse input over a scroll bar belongs to the bar.
    const bool mouse = event.Type >= CET_MOUSE_MOVE && event.Type <= CET_LBUTTON_UP;
    // Mouse events that hit a child component go to Base unchanged and skip all the edit handling
    // below.
    if (mouse && this->ComponentAt(tPoint{event.X, event.Y}, false, false) != nullptr)
        return Base::ProcessEvent(event);
    const bool usable = IsUsable(*this);
    switch (event.Type)
    {
    // A press drops the selection and captures the mouse, so drag moves still reach this edit when
    // the pointer leaves it.
    case CET_LBUTTON_DOWN:
        if (usable)
        {
            ClearAnchor();
            GetRoot()->SetCapture(this);
            MouseSelecting = true;
        }
        break;
    case CET_LBUTTON_UP:
        if (usable)
        {
            // The capture is released only if this edit still holds it.
            if (GetRoot()->CaptureComponent == this)
                GetRoot()->ReleaseCapture();
            MouseSelecting = false;
            // A click without a drag leaves no anchor behind.
            if (!HasSelection())
                ClearAnchor();
        }
        break;
    case CET_MOUSE_MOVE:
        if (usable && (event.MouseButtons & MOUSE_LEFT) != 0)
        {
            PlaceCaretAt(event.X, event.Y);
            // The anchor is placed at the first caret position reached during a drag, and only on
            // a non-empty line. Until then, the moves just place the caret.
            if (MouseSelecting && AnchorLine < 0 && !Lines[static_cast<size_t>(CaretLine)].empty())
            {
                AnchorLine = CaretLine;
                AnchorColumn = CaretColumn;
            }
            UpdateCaretX(false);
        }
        break;
    case CET_MOUSE_WHEEL:
        // Wheel events go straight to the vertical bar when one exists, and Base never sees them.
        if (VerticalBar != nullptr && usable)
        {
            VerticalBar->ProcessEvent(event);
            return true;
        }
        break;
    case CET_SET_SIZE:
    {
        // Base applies the new size first, so LayoutBars lays the bars out against it.
        const bool result = Base::ProcessEvent(event);
        LayoutBars();
        return result;
    }
    case CET_ENABLE:
        // Enabling takes the button-face colour from another colour slot. Disabling takes the
        // displayer's default face colour forced opaque. ColorSet then marks the slot as
        // explicitly set.
        Colors[COLOR_INDEX_BUTTON_FACE] =
            event.Value != 0 ? Colors[5]
                             : (GUIComponentDisplayer::Instance().DefaultColors[COLOR_INDEX_BUTTON_FACE] | 0xFF000000u);
        ColorSet[COLOR_INDEX_BUTTON_FACE] = true;
        break;
    case CET_STYLE_CHANGED:
        if (event.Subject == this)
            SyncBars();
        break;
    case CET_SET_CAPTION:
    {
        // The caption arrives as a char pointer in Value, and null empties the edit. Caption is
        // then read back from the rebuilt lines, and Base never sees the event.
        const char* text = reinterpret_cast<const char*>(event.Value);
        Reset();
        InsertText(text != nullptr ? text : "");
        Caption = GetCaption();
        UpdateScrollRanges();
        ScrollToCaretLine();
        UpdateCaretX(false);
        return true;
    }
    case CET_KEY_DOWN:
        // A key goes to Base after HandleKey accepts it. Keys HandleKey refuses fall through and
        // reach Base alone.
        if (usable && (Style & ES_READONLY) == 0 && HandleKey(event))
        {
            Base::ProcessEvent(event);
            return true;
        }
        break;
    case CET_CHAR:
        // Characters below 32 are never inserted and go to Base untouched.
        if (usable && (Style & ES_READONLY) == 0 && event.Key >= 32)
        {
            HandleChar(event.Key);
            Base::ProcessEvent(event);
            return true;
        }
        break;
    default:
        break;
    }
    return Base::ProcessEvent(event);
}

#undef EDIT
#undef EDIT_TEMPLATE

// The members defined here, for the one edit there is.
template class AbstractEdit<GUIComponent, GUIScrollBar, GUISlider, GUIButton>;
