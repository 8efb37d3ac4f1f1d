// AbstractEdit and GUIEdit: layout and scroll bars, the text and its selection, the
// caret, drawing and the XML description. Keys, mouse and clipboard are in GUIEditInput.cpp.
#include "gui/GUIEdit.h"
#include "gui/EditLines.h"

#include "interfaces/XRenderer.h"
#include "gui/GUIComponentDisplayer.h"
#include "text/NumberText.h"
#include "text/XMLElement.h"

#include <algorithm>
#include <cctype>

using namespace GUI;
using Brellik::Strings::XMLElement;

namespace
{
// Width and height of each scroll bar; LayoutBars reserves this much of the client area for each
// bar.
constexpr int32_t kBarSize = 20;
// Row height used when there is no font or the font reports a height of zero or less.
constexpr int32_t kLineHeightWithoutFont = 20;

// A character code as UTF-8.
std::string Encode(uint16_t code)
{
    std::string out;
    // Produces one byte below 0x80, two below 0x800 and three otherwise. For example, 0xE9 gives
    // 0xC3 0xA9.
    if (code < 0x80)
        out += static_cast<char>(code);
    else if (code < 0x800)
    {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

int32_t Decimal(const XMLElement& element, const char* name)
{
    return static_cast<int32_t>(TextToInt(element.GetAttribute(name), 10));
}
} // namespace

using namespace GUI::EditLines;

// Shorthands for the template header and class name of each AbstractEdit member defined below;
// they are undefined again after the last one.
#define EDIT_TEMPLATE template <class Base, class ScrollBar, class Slider, class Button>
#define EDIT AbstractEdit<Base, ScrollBar, Slider, Button>

EDIT_TEMPLATE EDIT::AbstractEdit(uint32_t style)
{
    Style = style;
    InitEdit();
}

EDIT_TEMPLATE EDIT::AbstractEdit(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id, uint32_t style)
    : Base(x, y, width, height, id)
{
    Style = style;
    InitEdit();
}

// Copies the text, caret, scroll and filter state, but not the anchor or bar pointers, which keep
// their -1 and null initializers. SyncBars then makes bars of the copy's own when the style is
// multi-line.
EDIT_TEMPLATE EDIT::AbstractEdit(const AbstractEdit& other)
    : Base(other), Lines(other.Lines), AllowedCharacters(other.AllowedCharacters),
      MaxCharacters(other.MaxCharacters), CaretLine(other.CaretLine), CaretColumn(other.CaretColumn),
      FirstLine(other.FirstLine), FirstColumn(other.FirstColumn), CaretX(other.CaretX),
      VisibleLines(other.VisibleLines)
{
    // The bars are children: the copy makes its own.
    SyncBars();
}

// Shared by both constructors, after Style is set: it makes the field a tab stop, applies the Edit
// skin, and creates or drops the bars to suit that style.
EDIT_TEMPLATE void EDIT::InitEdit()
{
    this->ClassName = "Edit";
    TextAlignment = 13;
    Flags |= CF_TAB_STOP;
    this->TakeClassSkin("Edit");
    SyncBars();
}

EDIT_TEMPLATE int32_t EDIT::LineHeight() const
{
    return Font != nullptr && Font->LineHeight() > 0 ? Font->LineHeight() : kLineHeightWithoutFont;
}

EDIT_TEMPLATE int32_t EDIT::TextWidth(const std::string& text) const
{
    return Font != nullptr ? Font->TextWidth(text.c_str()) : 0;
}

EDIT_TEMPLATE int32_t EDIT::TextAreaWidth() const
{
    return ClientRect.Width() - (VerticalBar != nullptr ? VerticalBar->Width : 0);
}

EDIT_TEMPLATE int32_t EDIT::TextAreaHeight() const
{
    return ClientRect.Height() - (HorizontalBar != nullptr ? HorizontalBar->Height : 0);
}

EDIT_TEMPLATE int32_t EDIT::RowTop(int32_t line) const
{
    if (!IsMultiLine())
        return (TextAreaHeight() - LineHeight()) / 2;
    return (line - FirstLine) * LineHeight();
}

EDIT_TEMPLATE int32_t EDIT::LineStartX(int32_t line) const
{
    // Left and any other alignment start at 0. Right and centred alignment measure only the text
    // from FirstColumn on; with an area of 200 and a visible width of 80, right alignment gives
    // 120 and centred gives 60.
    const int32_t align = TextAlignment & TA_HMASK;
    if (align != TA_RIGHT && align != TA_HCENTER)
        return 0;
    const std::string& text = Lines[static_cast<size_t>(line)];
    const std::string visible = FirstColumn < Size(text) ? text.substr(static_cast<size_t>(FirstColumn)) : "";
    const int32_t width = TextWidth(visible);
    return align == TA_RIGHT ? TextAreaWidth() - width : (TextAreaWidth() - width) / 2;
}

// ---------------------------------------------------------------------------
// Scroll bars

EDIT_TEMPLATE void EDIT::SyncBars()
{
    // Detaches this field as a listener before deleting the bar, and nulls the member so nothing
    // uses the deleted bar afterwards.
    auto drop = [this](ScrollBar*& bar)
    {
        if (bar == nullptr)
            return;
        bar->RemoveListener(this);
        this->Delete(bar);
        bar = nullptr;
    };
    // Each new bar is added as a child and flagged, along with each of its current parts, with
    // CF_NO_CLICK_FOCUS. This field then listens to the bar, so its scroll notifications reach
    // ProcessEvent(OutputEvent).
    auto make = [this](uint32_t style, int32_t id)
    {
        auto* bar = new ScrollBar(0, 0, kBarSize, kBarSize, style, id);
        bar->Flags |= CF_NO_CLICK_FOCUS;
        for (GUI::Component* part : bar->Children)
            part->Flags |= CF_NO_CLICK_FOCUS;
        Add(bar);
        bar->AddListener(this);
        return bar;
    };
    // Single-line fields have no bars, so any existing bars are removed when the style lacks
    // ES_MULTILINE.
    if (!IsMultiLine())
    {
        drop(VerticalBar);
        drop(HorizontalBar);
        return;
    }
    if (VerticalBar == nullptr)
        VerticalBar = make(0, EDIT_VERTICAL_BAR_ID);
    if (HorizontalBar == nullptr)
        HorizontalBar = make(SB_HORIZONTAL, EDIT_HORIZONTAL_BAR_ID);
    LayoutBars();
}

EDIT_TEMPLATE void EDIT::LayoutBars()
{
    const int32_t cw = ClientRect.Width();
    const int32_t ch = ClientRect.Height();
    // With word wrap, the horizontal bar keeps existing but gets zero height, so the vertical bar
    // spans the full client height.
    const int32_t hbar = HorizontalBar == nullptr ? 0 : ((Style & ES_WORDWRAP) != 0 ? 0 : kBarSize);
    const int32_t vbar = VerticalBar == nullptr ? 0 : kBarSize;
    if (VerticalBar != nullptr)
    {
        VerticalBar->Move(cw - vbar, 0);
        VerticalBar->SetSize(vbar, std::max(0, ch - hbar));
    }
    if (HorizontalBar != nullptr)
    {
        HorizontalBar->Move(0, ch - hbar);
        HorizontalBar->SetSize(std::max(0, cw - vbar), hbar);
        // Wrapped lines never scroll sideways: the flat bar is not shown at all.
        ShowPart(*HorizontalBar, hbar > 0);
    }
    UpdateScrollRanges();
}

EDIT_TEMPLATE void EDIT::UpdateScrollRanges()
{
    // At least one line counts as visible, even when the area is shorter than a row. An area 95
    // high with 20-pixel rows gives 4.
    VisibleLines = std::max(1, TextAreaHeight() / LineHeight());
    if (VerticalBar != nullptr)
    {
        VerticalBar->SetRange(0, std::max(0, static_cast<int32_t>(Lines.size()) - VisibleLines),
                              VisibleLines);
        VerticalBar->SetPosition(FirstLine);
    }
    if (HorizontalBar != nullptr)
    {
        HorizontalBar->SetRange(0, 2000, 0);
        HorizontalBar->SetPosition(FirstColumn);
    }
}

EDIT_TEMPLATE void EDIT::ScrollToCaretLine()
{
    if (CaretLine < FirstLine)
        FirstLine = CaretLine;
    else if (CaretLine >= FirstLine + VisibleLines)
        FirstLine = CaretLine - VisibleLines + 1;
    FirstLine = std::max(0, FirstLine);
    if (VerticalBar != nullptr)
        UpdateScrollRanges();
}

EDIT_TEMPLATE bool EDIT::ProcessEvent(const OutputEvent& event)
{
    // Only scroll notifications from the bars are acted on, and every path returns false.
    if (IsDeleted() || event.Type != OET_SCROLLED)
        return false;
    if (event.Component != nullptr && event.Component == VerticalBar)
        FirstLine = std::clamp(static_cast<int32_t>(event.Param1), 0, std::max(0, static_cast<int32_t>(Lines.size()) - 1));
    else if (event.Component != nullptr && event.Component == HorizontalBar)
    {
        FirstColumn = std::max(0, static_cast<int32_t>(event.Param1));
        // The caret's x depends on FirstColumn, so it is recomputed for the new horizontal offset.
        UpdateCaretX(true);
    }
    return false;
}

// ---------------------------------------------------------------------------
// Text

EDIT_TEMPLATE void EDIT::Reset()
{
    // Leaves exactly one empty line, since Lines[CaretLine] and Lines.back() are indexed elsewhere
    // without checking for an empty vector.
    Lines.assign(1, std::string());
    CaretLine = CaretColumn = 0;
    FirstLine = FirstColumn = 0;
    CaretX = 0;
    ClearAnchor();
}

EDIT_TEMPLATE void EDIT::ClearAnchor()
{
    // A value of -1 in both anchor fields means no selection; HasSelection tests only AnchorLine.
    AnchorLine = AnchorColumn = -1;
}

EDIT_TEMPLATE std::string EDIT::GetCaption()
{
    // Lines are joined with CR LF between them and none after the last, so the lines "ab" and "c"
    // give a caption of five characters.
    std::string text;
    for (size_t i = 0; i < Lines.size(); ++i)
    {
        if (i > 0)
            text += "\r\n";
        text += Lines[i];
    }
    return text;
}

EDIT_TEMPLATE bool EDIT::HasSelection()
{
    // An anchor at the caret's own position counts as no selection.
    return AnchorLine >= 0 && (AnchorLine != CaretLine || AnchorColumn != CaretColumn);
}

EDIT_TEMPLATE void EDIT::OrderedSelection(int32_t& startLine, int32_t& startColumn, int32_t& endLine,
                                          int32_t& endColumn)
{
    // Returns anchor and caret as start and end in text order, whichever way the selection was
    // made. Anchor (2,5) with caret (1,3) gives start (1,3) and end (2,5). Callers check
    // HasSelection first, because an anchor of -1 would otherwise come back as the start.
    startLine = AnchorLine;
    startColumn = AnchorColumn;
    endLine = CaretLine;
    endColumn = CaretColumn;
    if (startLine > endLine || (startLine == endLine && startColumn > endColumn))
    {
        std::swap(startLine, endLine);
        std::swap(startColumn, endColumn);
    }
}

EDIT_TEMPLATE std::string EDIT::GetSelectedText()
{
    if (!HasSelection())
        return std::string();
    int32_t sl, sc, el, ec;
    OrderedSelection(sl, sc, el, ec);
    // Unlike the caption, selected lines here are joined by a bare LF.
    if (sl == el)
        return Lines[static_cast<size_t>(sl)].substr(static_cast<size_t>(sc), static_cast<size_t>(ec - sc));
    std::string text = Lines[static_cast<size_t>(sl)].substr(static_cast<size_t>(sc));
    for (int32_t line = sl + 1; line < el; ++line)
        text += "\n" + Lines[static_cast<size_t>(line)];
    text += "\n" + Lines[static_cast<size_t>(el)].substr(0, static_cast<size_t>(ec));
    return text;
}

EDIT_TEMPLATE void EDIT::SetSelection(int32_t fromLine, int32_t fromColumn, int32_t toLine, int32_t toColumn)
{
    const int32_t last = static_cast<int32_t>(Lines.size()) - 1;
    // When all four values are -1, everything is selected: the anchor goes to the start and the
    // caret after the last byte of the last line.
    if (fromLine == -1 && fromColumn == -1 && toLine == -1 && toColumn == -1)
    {
        fromLine = fromColumn = 0;
        toLine = last;
        toColumn = Size(Lines.back());
    }
    // Lines are clamped first, so that the column clamps below index an existing line.
    fromLine = std::clamp(fromLine, 0, last);
    toLine = std::clamp(toLine, 0, last);
    AnchorLine = fromLine;
    AnchorColumn = std::clamp(fromColumn, 0, Size(Lines[static_cast<size_t>(fromLine)]));
    CaretLine = toLine;
    CaretColumn = std::clamp(toColumn, 0, Size(Lines[static_cast<size_t>(toLine)]));
    ScrollToCaretLine();
    UpdateCaretX(false);
}

EDIT_TEMPLATE bool EDIT::DeleteSelection()
{
    if (!HasSelection())
    {
        ClearAnchor();
        return false;
    }
    int32_t sl, sc, el, ec;
    OrderedSelection(sl, sc, el, ec);
    // The tail is copied before the resize because sl and el may be the same line.
    const std::string tail = Lines[static_cast<size_t>(el)].substr(static_cast<size_t>(ec));
    Lines[static_cast<size_t>(sl)].resize(static_cast<size_t>(sc));
    Lines[static_cast<size_t>(sl)] += tail;
    Lines.erase(Lines.begin() + sl + 1, Lines.begin() + el + 1);
    CaretLine = sl;
    CaretColumn = sc;
    ClearAnchor();
    return true;
}

EDIT_TEMPLATE void EDIT::WrapLine(int32_t line)
{
    // Applies only with ES_WORDWRAP and a font. Once the line is at least as wide as the area less
    // the width of one W, the text after its last blank moves to a new line below.
    if ((Style & ES_WORDWRAP) == 0 || Font == nullptr)
        return;
    std::string& text = Lines[static_cast<size_t>(line)];
    if (TextWidth(text) < TextAreaWidth() - TextWidth("W"))
        return;
    const size_t blank = text.rfind(' ');
    // A line with no blank, or with a blank only at its end, is left as it is.
    if (blank == std::string::npos || blank + 1 >= text.size())
        return;
    // The rest after the last blank continues on a new line; the caret goes with it.
    std::string rest = text.substr(blank + 1);
    text.resize(blank + 1);
    Lines.insert(Lines.begin() + line + 1, rest);
    // The caret follows moved text: with the blank at 10 and the caret at column 14, the caret
    // moves to the new line at column 3. Carets on later lines shift down by one line.
    if (CaretLine == line && CaretColumn > static_cast<int32_t>(blank))
    {
        CaretLine = line + 1;
        CaretColumn -= static_cast<int32_t>(blank) + 1;
    }
    else if (CaretLine > line)
        ++CaretLine;
}

// Inserts one byte at the caret with no limit or wrap check; callers do both.
EDIT_TEMPLATE void EDIT::InsertCharacter(char c)
{
    std::string& line = Lines[static_cast<size_t>(CaretLine)];
    line.insert(static_cast<size_t>(CaretColumn), 1, c);
    ++CaretColumn;
}

// A newline splits the line at the caret, and other bytes below 32, such as CR or tab, are
// dropped. Insertion stops for good once the caret's line holds MaxCharacters bytes, dropping the
// rest of the text, including any later lines.
EDIT_TEMPLATE void EDIT::InsertText(const std::string& text)
{
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c == '\n')
        {
            std::string& line = Lines[static_cast<size_t>(CaretLine)];
            std::string rest = line.substr(static_cast<size_t>(CaretColumn));
            line.resize(static_cast<size_t>(CaretColumn));
            Lines.insert(Lines.begin() + CaretLine + 1, std::move(rest));
            ++CaretLine;
            CaretColumn = 0;
            continue;
        }
        if (static_cast<unsigned char>(c) < 32)
            continue;
        if (MaxCharacters != -1 && Size(Lines[static_cast<size_t>(CaretLine)]) >= MaxCharacters)
            break;
        InsertCharacter(c);
        WrapLine(CaretLine);
    }
}

// Runs after each edit: it refreshes Caption from the lines, keeps the view on the caret and sends
// OET_EDIT_CHANGED through GenerateEvent.
EDIT_TEMPLATE void EDIT::Changed()
{
    Caption = GetCaption();
    if (!IsMultiLine())
        FirstLine = 0;
    ScrollToCaretLine();
    UpdateCaretX(false);
    GenerateEvent(OET_EDIT_CHANGED);
}

EDIT_TEMPLATE bool EDIT::AcceptsTyped(uint16_t code)
{
    if (code < 32)
        return false;
    const std::string encoded = Encode(code);
    // AllowedCharacters is matched by a substring search for the UTF-8 bytes of the code.
    if (!AllowedCharacters.empty() && AllowedCharacters.find(encoded) == std::string::npos)
        return false;
    if ((Style & (ES_DECIMAL | ES_INTEGER)) == 0)
        return true;
    // The line as it will be once a selection is replaced, and where the character goes.
    std::string line = Lines[static_cast<size_t>(CaretLine)];
    int32_t column = CaretColumn;
    if (HasSelection())
    {
        int32_t sl, sc, el, ec;
        OrderedSelection(sl, sc, el, ec);
        line = Lines[static_cast<size_t>(sl)].substr(0, static_cast<size_t>(sc)) +
               Lines[static_cast<size_t>(el)].substr(static_cast<size_t>(ec));
        column = sc;
    }
    if (code >= '0' && code <= '9')
        return true;
    // A minus is allowed only at column 0, only without ES_NO_NEGATIVE, and only when the line
    // does not already start with one.
    if (code == '-')
        return column == 0 && (Style & ES_NO_NEGATIVE) == 0 && (line.empty() || line[0] != '-');
    // A point is allowed only with ES_DECIMAL and when the line has none yet; ES_INTEGER alone
    // rejects it.
    if (code == '.')
        return (Style & ES_DECIMAL) != 0 && line.find('.') == std::string::npos;
    return false;
}

EDIT_TEMPLATE void EDIT::HandleChar(uint16_t code)
{
    if (!AcceptsTyped(code))
        return;
    const bool replacing = HasSelection();
    // With a selection, the limit is checked only after the selection is deleted, since replacing
    // it may free room.
    if (!replacing && MaxCharacters != -1 && Size(Lines[static_cast<size_t>(CaretLine)]) >= MaxCharacters)
        return;
    if (code < 0x80)
    {
        // Case styles change only ASCII codes. With both bits set, upper case wins because it is
        // applied last.
        if ((Style & ES_LOWERCASE) != 0)
            code = static_cast<uint16_t>(std::tolower(code));
        if ((Style & ES_UPPERCASE) != 0)
            code = static_cast<uint16_t>(std::toupper(code));
    }
    DeleteSelection();
    // If the line is still full after the deletion, the deletion alone counts as the change.
    if (MaxCharacters != -1 && Size(Lines[static_cast<size_t>(CaretLine)]) >= MaxCharacters)
    {
        Changed();
        return;
    }
    for (char c : Encode(code))
        InsertCharacter(c);
    WrapLine(CaretLine);
    Changed();
}

EDIT_TEMPLATE void EDIT::SetMaxCharacters(int32_t count)
{
    // Any negative count means no limit and is stored as -1.
    MaxCharacters = count < 0 ? -1 : count;
}

// ---------------------------------------------------------------------------
// Caret

EDIT_TEMPLATE void EDIT::UpdateCaretX(bool)
{
    const std::string& line = Lines[static_cast<size_t>(CaretLine)];
    // With ES_AUTOSCROLL the view moves in steps of three columns. It moves left until the caret's
    // column is shown, then right until the text from FirstColumn to the caret fits in the area
    // less two W widths.
    if ((Style & ES_AUTOSCROLL) != 0)
    {
        while (CaretColumn < FirstColumn)
            FirstColumn = std::max(0, FirstColumn - 3);
        const int32_t limit = TextAreaWidth() - 2 * TextWidth("W");
        while (FirstColumn < CaretColumn &&
               TextWidth(line.substr(static_cast<size_t>(std::min(FirstColumn, Size(line))),
                                     static_cast<size_t>(std::max(0, CaretColumn - FirstColumn)))) > limit)
            FirstColumn = std::min(CaretColumn, FirstColumn + 3);
    }
    const int32_t from = std::min(FirstColumn, Size(line));
    const int32_t count = std::max(0, CaretColumn - from);
    // The caret's x is the line's start x plus the width of the visible text before the caret.
    CaretX = LineStartX(CaretLine) + TextWidth(line.substr(static_cast<size_t>(from), static_cast<size_t>(count)));
    // Resetting the blink makes the caret drawn right away, since DisplayContent shows it while
    // BlinkTime is at most 0.5.
    BlinkTime = 0.0f;
}

EDIT_TEMPLATE bool EDIT::GetCaretRect(tRect& rect)
{
    const int32_t top = RowTop(CaretLine);
    // The caret is two pixels wide and one row high at CaretX; a single-line caret is always
    // reported as visible.
    rect = tRect{CaretX, top, CaretX + 2, top + LineHeight()};
    return !IsMultiLine() || (CaretLine >= FirstLine && CaretLine < FirstLine + VisibleLines);
}

EDIT_TEMPLATE void EDIT::Update(float elapsedSeconds)
{
    Base::Update(elapsedSeconds);
    BlinkTime += elapsedSeconds;
    // Keeps BlinkTime within [0, 1), so the caret shows for the first half of each second.
    while (BlinkTime >= 1.0f)
        BlinkTime -= 1.0f;
}

EDIT_TEMPLATE void EDIT::PlaceCaretAt(int32_t x, int32_t y)
{
    // Finds the row from y, measured from the centred top for a single line, then walks the
    // visible characters from the line's start x.
    const int32_t top = IsMultiLine() ? 0 : RowTop(0);
    const int32_t last = static_cast<int32_t>(Lines.size()) - 1;
    // Points above the top give row 0, and rows past the text clamp to the last line.
    const int32_t row = y >= top ? (y - top) / LineHeight() : 0;
    CaretLine = std::clamp(row + FirstLine, 0, last);
    const std::string& line = Lines[static_cast<size_t>(CaretLine)];
    int32_t column = std::min(FirstColumn, Size(line));
    int32_t at = LineStartX(CaretLine);
    if (x < at)
    {
        CaretColumn = column;
        return;
    }
    while (column < Size(line))
    {
        const int32_t next = NextColumn(line, column);
        const int32_t width = TextWidth(line.substr(static_cast<size_t>(column), static_cast<size_t>(next - column)));
        if (x < at + width)
        {
            // The right half of a character puts the caret after it.
            CaretColumn = x >= at + width / 2 ? next : column;
            return;
        }
        at += width;
        column = next;
    }
    // A point right of the text puts the caret at the line's end.
    CaretColumn = Size(line);
}

// ---------------------------------------------------------------------------
// Drawing and description

EDIT_TEMPLATE void EDIT::DisplayContent(GUIComponentDisplayer* displayer, int32_t x, int32_t y)
{
    if (displayer == nullptr || displayer->Renderer == nullptr)
        return;
    XRenderer& renderer = *displayer->Renderer;
    const int32_t height = LineHeight();
    const int32_t areaWidth = TextAreaWidth();
    int32_t sl = -1, sc = 0, el = -1, ec = 0;
    if (HasSelection())
        OrderedSelection(sl, sc, el, ec);
    const int32_t count = static_cast<int32_t>(Lines.size());
    const int32_t first = IsMultiLine() ? FirstLine : 0;
    // One row more than VisibleLines is drawn, so a partly shown last row still appears.
    const int32_t rows = IsMultiLine() ? VisibleLines + 1 : 1;
    for (int32_t line = first; line < count && line < first + rows; ++line)
    {
        const std::string& text = Lines[static_cast<size_t>(line)];
        const int32_t from = std::min(FirstColumn, Size(text));
        const int32_t top = RowTop(line);
        int32_t at = LineStartX(line);
        // The visible part in up to three pieces: before, inside and after the selection.
        int32_t selFrom = Size(text), selTo = Size(text);
        // On a selected line, the selection runs from the start column on its first line (else 0)
        // to the end column on its last line (else the line's end).
        if (line >= sl && line <= el && sl >= 0)
        {
            selFrom = line == sl ? sc : 0;
            selTo = line == el ? ec : Size(text);
        }
        // Cuts are clamped to the visible start, so scrolled-off bytes are never drawn, and empty
        // pieces are skipped. A 10-byte line with FirstColumn 2 and a selection from 4 to 6 gives
        // the pieces 2-4, 4-6 and 6-10.
        const int32_t cuts[4] = {from, std::clamp(selFrom, from, Size(text)), std::clamp(selTo, from, Size(text)),
                                 Size(text)};
        for (int piece = 0; piece < 3; ++piece)
        {
            if (cuts[piece + 1] <= cuts[piece])
                continue;
            const std::string part =
                text.substr(static_cast<size_t>(cuts[piece]), static_cast<size_t>(cuts[piece + 1] - cuts[piece]));
            const int32_t width = TextWidth(part);
            const bool selected = piece == 1;
            if (selected)
            {
                const uint32_t highlight = displayer->DefaultColors[13];
                // The draw mode depends on whether the colour's top (alpha) byte is fully opaque.
                renderer.SetDrawMode((highlight >> 24) == 0xFF ? 2 : 4);
                displayer->FillRect(x + at, y + top, width, height, highlight);
            }
            // Each piece is clipped to a rect that runs from its start x to the right edge of the
            // text area.
            const tRect rect{at, top, std::max(at, areaWidth), top + height};
            displayer->DrawText(this, Font, x, y, part, TA_LEFT | TA_TOP, Colors[selected ? 14 : 8], &rect);
            at += width;
        }
    }
    const bool focused = (Flags & CF_FOCUSED) != 0;
    tRect caret;
    // The caret is drawn only when the field is focused and not input-dead, during the first half
    // of the blink, and when its line is in view.
    if (focused && !IsInputDead() && BlinkTime <= 0.5f && GetCaretRect(caret))
    {
        const uint32_t color = Colors[32];
        renderer.SetDrawMode((color >> 24) == 0xFF ? 2 : 4);
        displayer->FillRect(x + caret.Left, y + caret.Top, caret.Width(), caret.Height(), color);
    }
    // The field of a combo box shows the focus its combo holds.
    if (!focused && (Flags & CF_INNER_PART) != 0 && ParentComponent != nullptr &&
        (ParentComponent->Flags & CF_FOCUSED) != 0)
        DrawFocusOutline(displayer, *this, x, y, tRect{0, 0, ClientRect.Width(), ClientRect.Height()});
}

EDIT_TEMPLATE void EDIT::ParseXML(XMLElement* element, Brellik::IEnvironment* environment)
{
    // The base parses first. A missing MaxCharacters attribute keeps the current limit, and a
    // negative one removes it.
    Base::ParseXML(element, environment);
    if (element == nullptr)
        return;
    if (element->HasAttribute("AllowedCharacters"))
        AllowedCharacters = element->GetAttribute("AllowedCharacters");
    if (element->HasAttribute("MaxCharacters"))
        SetMaxCharacters(Decimal(*element, "MaxCharacters"));
}

EDIT_TEMPLATE void EDIT::WriteXML(XMLElement* element)
{
    Base::WriteXML(element);
    if (element == nullptr)
        return;
    // The caption is written with its lines joined by CR LF.
    element->SetAttribute("Caption", GetCaption());
    element->SetAttribute("AllowedCharacters", AllowedCharacters);
    element->SetAttribute("MaxCharacters", IntToText(MaxCharacters));
}

#undef EDIT
#undef EDIT_TEMPLATE

// Explicit instantiation: the member templates are defined only in this file, so this is the one
// combination that other files can link against.
template class AbstractEdit<GUIComponent, GUIScrollBar, GUISlider, GUIButton>;

GUI::ICloneAble* GUIEdit::Clone() const
{
    // Copies through the protected copy constructor, which gives the copy its own scroll bars.
    auto* copy = new GUIEdit(*this);
    copy->ClassName = "Edit";
    return copy;
}

namespace
{
GUI::Component* MakeEdit()
{
    return new GUIEdit();
}

// Registers the factory under the class name Edit during static initialisation.
GUIClassRegistration gRegisterEdit("Edit", &MakeEdit);
} // namespace
