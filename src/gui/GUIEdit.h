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
inline constexpr uint32_t ES_DECIMAL = 0x001;
inline constexpr uint32_t ES_INTEGER = 0x002;
inline constexpr uint32_t ES_UPPERCASE = 0x004;
inline constexpr uint32_t ES_LOWERCASE = 0x008;
inline constexpr uint32_t ES_NO_NEGATIVE = 0x010;
inline constexpr uint32_t ES_NOTIFY_ENTER = 0x100;
inline constexpr uint32_t ES_MULTILINE = 0x200;
inline constexpr uint32_t ES_READONLY = 0x400;
inline constexpr uint32_t ES_WORDWRAP = 0x800;
inline constexpr uint32_t ES_AUTOSCROLL = 0x1000;

enum EditOutputEvent : int32_t
{
    OET_EDIT_CHANGED = 0x5000,
    OET_EDIT_ENTER = 0x5001,
};

// IDs of the scroll bars of a multi-line field.
inline constexpr int32_t EDIT_VERTICAL_BAR_ID = 2000000;
inline constexpr int32_t EDIT_HORIZONTAL_BAR_ID = 2000001;

// The clipboard the edit fields use: the system clipboard unless replaced (tests).
using tClipboardGet = std::string (*)();
using tClipboardSet = bool (*)(const std::string&);
void SetClipboardFunctions(tClipboardGet get, tClipboardSet set);
} // namespace GUI

template <class Base, class ScrollBar, class Slider, class Button> class AbstractEdit : public Base
{
public:
    GUI_WIDGET_BASE_NAMES(Base);

    explicit AbstractEdit(uint32_t style = 0);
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

    virtual void SetMaxCharacters(int32_t count);
    // The caret in client coordinates; false when its line is scrolled out of view.
    virtual bool GetCaretRect(tRect& rect);
    virtual void UpdateCaretX(bool keepColumn);
    // Selected lines joined by "\n".
    virtual std::string GetSelectedText();
    virtual bool HasSelection();
    // Anchor at (fromLine, fromColumn), caret at (toLine, toColumn); all -1 selects
    // everything. Positions are clamped into the text.
    virtual void SetSelection(int32_t fromLine, int32_t fromColumn, int32_t toLine, int32_t toColumn);

    std::vector<std::string> Lines{std::string()};
    std::string AllowedCharacters;
    int32_t MaxCharacters = -1;
    int32_t CaretLine = 0;
    int32_t CaretColumn = 0;
    int32_t AnchorLine = -1;
    int32_t AnchorColumn = -1;
    int32_t FirstLine = 0;
    int32_t FirstColumn = 0;
    int32_t CaretX = 0;
    int32_t VisibleLines = 1;
    float BlinkTime = 0.0f;
    bool MouseSelecting = false;
    ScrollBar* HorizontalBar = nullptr;
    ScrollBar* VerticalBar = nullptr;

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

class GUIEdit : public AbstractEdit<GUIComponent, GUIScrollBar, GUISlider, GUIButton>
{
public:
    explicit GUIEdit(uint32_t style = 0) : AbstractEdit(style) {}
    GUIEdit(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id, uint32_t style = 0)
        : AbstractEdit(x, y, width, height, id, style)
    {
    }
    ICloneAble* Clone() const override;

protected:
    GUIEdit(const GUIEdit& other) = default;
};
