// GUIEdit: single- or multi-line text entry with a caret, selection by keys and
// mouse, the system clipboard, input filters and, when multi-line, two scroll bars.
// The text is held as lines without line breaks; the caption reads them joined by
// "\r\n". Columns count bytes of the UTF-8 text; the caret never stops inside a
// character.
//
// Ownership: the scroll bars are children of the field.
#pragma once

#include "gui/GUIButton.h"
#include "gui/GUIComponent.h"
#include "gui/GUIScrollBar.h"
#include "gui/GUIWidgetSupport.h"

#include <string>
#include <vector>

namespace GUI
{
// Edit style bit: digits, one leading minus and one decimal point only.
inline constexpr uint32_t ES_DECIMAL = 0x001;
// Edit style bit: digits and one leading minus only.
inline constexpr uint32_t ES_INTEGER = 0x002;
// Edit style bit: letters are typed in upper case.
inline constexpr uint32_t ES_UPPERCASE = 0x004;
// Edit style bit: letters are typed in lower case.
inline constexpr uint32_t ES_LOWERCASE = 0x008;
// Edit style bit: with ES_DECIMAL or ES_INTEGER, no minus sign.
inline constexpr uint32_t ES_NO_NEGATIVE = 0x010;
// Edit style bit: Return sends OET_EDIT_ENTER.
inline constexpr uint32_t ES_NOTIFY_ENTER = 0x100;
// Edit style bit: several lines, with two scroll bars.
inline constexpr uint32_t ES_MULTILINE = 0x200;
// Edit style bit: the text cannot be changed, only selected and copied.
inline constexpr uint32_t ES_READONLY = 0x400;
// Edit style bit: long lines wrap at the field's width (no horizontal bar).
inline constexpr uint32_t ES_WORDWRAP = 0x800;
// Edit style bit: the view follows the caret sideways.
inline constexpr uint32_t ES_AUTOSCROLL = 0x1000;

// Output events of edit fields.
enum EditOutputEvent : int32_t
{
    OET_EDIT_CHANGED = 0x5000,
    OET_EDIT_ENTER = 0x5001,
};

// IDs of the scroll bars of a multi-line field.
inline constexpr int32_t EDIT_VERTICAL_BAR_ID = 2000000;
inline constexpr int32_t EDIT_HORIZONTAL_BAR_ID = 2000001; // ID of the horizontal bar

// The clipboard the edit fields use: the system clipboard unless replaced (tests).
using tClipboardGet = std::string (*)();
using tClipboardSet = bool (*)(const std::string&); // puts the text on the clipboard; true when it did
// Replaces the clipboard functions of every edit field; null restores the system clipboard's.
void SetClipboardFunctions(tClipboardGet get, tClipboardSet set);
} // namespace GUI

// The edit field behaviour over any component class and its parts' classes (see the top of this file).
template <class Base, class ScrollBar, class Slider, class Button> class AbstractEdit : public Base
{
public:
    GUI_WIDGET_BASE_NAMES(Base);

    // A field with ES_* style bits.
    explicit AbstractEdit(uint32_t style = 0);
    // A field at (x, y) of that size with ES_* style bits.
    AbstractEdit(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id, uint32_t style = 0);

    using Base::ProcessEvent;
    bool ProcessEvent(const GUI::ComponentEvent& event) override;
    // Scroll events of the bars.
    bool ProcessEvent(const GUI::OutputEvent& event) override;
    std::string GetCaption() override;
    void Update(float elapsedSeconds) override;
    void DisplayContent(GUIComponentDisplayer* displayer, int32_t x, int32_t y) override;
    void ParseXML(Brellik::Strings::XMLElement* element, Brellik::IEnvironment* environment) override;
    void WriteXML(Brellik::Strings::XMLElement* element) override;

    // The most bytes a line may hold; -1: no limit.
    virtual void SetMaxCharacters(int32_t count);
    // The caret in client coordinates; false when its line is scrolled out of view.
    virtual bool GetCaretRect(tRect& rect);
    // Puts CaretX at the caret's column (and scrolls with ES_AUTOSCROLL).
    virtual void UpdateCaretX(bool keepColumn);
    // Selected lines joined by "\n".
    virtual std::string GetSelectedText();
    virtual bool HasSelection(); // true when anchor and caret differ
    // Anchor at (fromLine, fromColumn), caret at (toLine, toColumn); all -1 selects
    // everything. Positions are clamped into the text.
    virtual void SetSelection(int32_t fromLine, int32_t fromColumn, int32_t toLine, int32_t toColumn);

    std::vector<std::string> Lines{std::string()}; // the text, one entry per line, without line breaks
    std::string AllowedCharacters;                 // the only characters that may be typed; empty: all
    int32_t MaxCharacters = -1;                    // the most bytes per line, or -1
    int32_t CaretLine = 0;                         // the caret's line
    int32_t CaretColumn = 0;                       // the caret's column, in bytes
    int32_t AnchorLine = -1;                       // the other end of the selection, or -1
    int32_t AnchorColumn = -1;                     // the other end of the selection, or -1
    int32_t FirstLine = 0;                         // the first line shown
    int32_t FirstColumn = 0;                       // the first column shown
    int32_t CaretX = 0;                            // the caret's x in client coordinates
    int32_t VisibleLines = 1;                      // lines that fit in the client area
    float BlinkTime = 0.0f;                        // seconds into the caret's blink
    bool MouseSelecting = false;                   // true while the mouse drags a selection
    ScrollBar* HorizontalBar = nullptr;            // the horizontal scroll bar (a child), or null
    ScrollBar* VerticalBar = nullptr;              // the vertical scroll bar (a child), or null

protected:
    AbstractEdit(const AbstractEdit& other);
    void InitEdit();
    bool IsMultiLine() const { return (Style & GUI::ES_MULTILINE) != 0; }
    int32_t LineHeight() const;
    int32_t TextAreaWidth() const;
    int32_t TextAreaHeight() const;
    int32_t TextWidth(const std::string& text) const;
    // Top of a visible row in client coordinates.
    int32_t RowTop(int32_t line) const;
    // x where the visible part of a line starts (alignment).
    int32_t LineStartX(int32_t line) const;

    void SyncBars();
    void LayoutBars();
    void UpdateScrollRanges();
    void ScrollToCaretLine();

    void Reset();
    void ClearAnchor();
    void OrderedSelection(int32_t& startLine, int32_t& startColumn, int32_t& endLine, int32_t& endColumn);
    bool DeleteSelection();
    void InsertText(const std::string& text);
    void InsertCharacter(char c);
    void WrapLine(int32_t line);
    // Typed character filters; false drops the character.
    bool AcceptsTyped(uint16_t code);
    void Changed();
    bool HandleKey(const GUI::ComponentEvent& event);
    void HandleChar(uint16_t code);
    void PlaceCaretAt(int32_t x, int32_t y);
};

// The edit field widget, class "Edit".
class GUIEdit : public AbstractEdit<GUIComponent, GUIScrollBar, GUISlider, GUIButton>
{
public:
    // A field with ES_* style bits.
    explicit GUIEdit(uint32_t style = 0) : AbstractEdit(style) {}
    // A field at (x, y) of that size with ES_* style bits.
    GUIEdit(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id, uint32_t style = 0)
        : AbstractEdit(x, y, width, height, id, style)
    {
    }
    ICloneAble* Clone() const override;

protected:
    GUIEdit(const GUIEdit& other) = default;
};
