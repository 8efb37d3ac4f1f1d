/*
 * Implements a scrollable item list as a template over a component class and its scroll bar class,
 * compiled here for GUIComponent with GUIScrollBar, plus a text list, an image list and their
 * registrations by class name. Adding items, resizing and style changes all end in Layout, which
 * works out Columns and VisibleRows, sizes the bar and sets its range. The bar's scroll output
 * updates FirstVisible, a row number. GetItemRect and ItemAt convert between item indices and
 * client coordinates through FirstVisible times Columns, and drawing uses GetItemRect to place the
 * highlights and the items. Layout and scrolling do nothing until CreateBar has made the bar.
 */
#include "gui/GUIListBox.h"

#include "assets/RendererObjectMap.h"
#include "interfaces/XRenderer.h"
#include "gui/GUIComponentDisplayer.h"
#include "text/NumberText.h"
#include "text/XMLElement.h"

#include <algorithm>

using namespace GUI;

namespace
{
// Width of the vertical scroll bar in pixels; Layout gives the bar this width, or 0 when
// LBS_AUTOHIDE_BAR hides it.
constexpr int32_t kBarWidth = 20;

// Chooses the draw mode from the colour's top byte: 0xFF336699 gives mode 2 and 0x80336699 gives
// mode 4.
uint32_t FillMode(uint32_t color)
{
    return (color >> 24) == 0xFF ? 2 : 4;
}
} // namespace

// Shorthand for the template header and class name in the member definitions below; both macros
// are undefined after the last of them.
#define LIST_TEMPLATE template <class Base, class ScrollBar>
#define LIST AbstractListBox<Base, ScrollBar>

// The bar must be created before ItemWidth is set, because BarWidth reads it; ItemWidth starts as
// the client width beside the bar and Layout then fits the rows.
LIST_TEMPLATE LIST::AbstractListBox(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id, uint32_t style)
    : Base(x, y, width, height, id)
{
    this->ClassName = "ListBox";
    Style = style;
    Flags |= CF_TAB_STOP;
    TextAlignment = 13;
    this->TakeClassSkin("ListBox");
    CreateBar();
    ItemWidth = ClientRect.Width() - BarWidth();
    Layout();
}

// Bar is not in the initializer list, so it keeps its nullptr initializer until CreateBar runs;
// HoverItem, FirstVisible and VisibleRows start from their defaults, and Layout recomputes them.
LIST_TEMPLATE LIST::AbstractListBox(const AbstractListBox& other)
    : Base(other), Items(other.Items), Selection(other.Selection), ItemWidth(other.ItemWidth),
      ItemHeight(other.ItemHeight), Columns(other.Columns)
{
    // The bar is a child: the copy makes its own.
    CreateBar();
    Layout();
}

LIST_TEMPLATE void LIST::CreateBar()
{
    // The bar starts at the right edge at full client height, with the height clamped to zero or
    // more; its range stays empty until Layout sets it.
    Bar = new ScrollBar(ClientRect.Width() - kBarWidth, 0, kBarWidth, std::max(0, ClientRect.Height()), 0, 0);
    // The bar is taken out of the tab order and marked as an inner part of the list.
    Bar->Flags = (Bar->Flags & ~CF_TAB_STOP) | CF_INNER_PART;
    Add(Bar);
    // As a listener, the list receives the bar's OET_SCROLLED output in ProcessEvent(OutputEvent),
    // which moves FirstVisible.
    Bar->AddListener(this);
}

LIST_TEMPLATE int32_t LIST::BarWidth() const
{
    // 0 before the bar exists, and also while Layout has auto-hidden it by giving it width 0.
    return Bar != nullptr ? Bar->Width : 0;
}

LIST_TEMPLATE void LIST::GetItemsArea(tRect& rect)
{
    // The width is clamped to 0 when the client area is narrower than the bar.
    rect = tRect{0, 0, std::max(0, ClientRect.Width() - BarWidth()), ClientRect.Height()};
}

// Example: client height 100 and ItemHeight 12 give fitRows 8. With 20 items in one column there
// are 20 rows, VisibleRows is 8 and the bar range is 0..12. With 5 items and LBS_AUTOHIDE_BAR,
// every item fits, so the bar width becomes 0.
LIST_TEMPLATE void LIST::Layout()
{
    // Events can arrive before CreateBar has run, so Layout does nothing without a bar.
    if (Bar == nullptr)
        return;
    const int32_t cw = ClientRect.Width();
    const int32_t ch = ClientRect.Height();
    const int32_t count = static_cast<int32_t>(Items.size());
    // Guards the divisions against an ItemHeight of 0.
    const int32_t height = std::max(1, ItemHeight);
    const int32_t fitRows = std::max(0, ch / height);
    const bool multi = (Style & LBS_MULTICOLUMN) != 0;
    // Example: client width 220, ItemWidth 50 and bar width 20 give (200/50) = 4 columns. A
    // single-column list, or an ItemWidth of 0, always gives 1.
    auto columnsFor = [&](int32_t barWidth)
    { return multi && ItemWidth > 0 ? std::max(1, (cw - barWidth) / ItemWidth) : 1; };

    int32_t barWidth = kBarWidth;
    Columns = columnsFor(barWidth);
    // The product is taken in 64 bits so that large counts cannot overflow.
    bool allVisible = int64_t{count} <= int64_t{fitRows} * Columns;
    // When the bar is hidden, its width is returned to the items, which may leave room for another
    // column.
    if ((Style & LBS_AUTOHIDE_BAR) != 0 && allVisible)
    {
        barWidth = 0;
        Columns = columnsFor(barWidth);
    }
    // A single column fills the width beside the bar. With LBS_MULTICOLUMN, ItemWidth stays as
    // set.
    if (!multi)
        ItemWidth = std::max(0, cw - barWidth);
    // VisibleRows never exceeds the item count, so a short list reports fewer rows than would fit.
    VisibleRows = std::min(count, fitRows);
    Bar->Move(cw - barWidth, 0);
    Bar->SetSize(barWidth, std::max(0, ch));
    // The bar is hidden exactly when its width is 0.
    ShowPart(*Bar, barWidth > 0);

    // Whole rows only: a full last row leaves no empty one to scroll to.
    const int32_t rows = static_cast<int32_t>((int64_t{count} + Columns - 1) / Columns);
    // Recomputed because Columns may have changed when the bar was hidden.
    allVisible = int64_t{count} <= int64_t{fitRows} * Columns;
    // When everything fits, the range collapses to 0..0 and the list returns to its top row.
    if (rows < VisibleRows || allVisible)
    {
        Bar->SetRange(0, 0, 0);
        FirstVisible = 0;
    }
    else
    {
        // The maximum position is the total row count minus VisibleRows, so scrolling stops with
        // the last row at the bottom. For example, 20 rows with 8 visible give positions 0..12.
        Bar->SetRange(0, rows - VisibleRows, VisibleRows);
        // Clamped so that a shrunken range cannot leave FirstVisible past its end.
        FirstVisible = std::clamp(FirstVisible, 0, rows - VisibleRows);
        // After every relayout that can scroll, the selection is brought back into view.
        ScrollToItem(Selection);
    }
}

// The item index is turned into its row, and the bar moves only as far as needed. Example: 8
// visible rows, FirstVisible 0 and item 10 in one column give row 10 and position 3. Nothing
// happens when the range is empty.
LIST_TEMPLATE void LIST::ScrollToItem(int32_t index)
{
    if (Bar == nullptr || !IsValid(index) || Bar->Maximum == Bar->Minimum)
        return;
    const int32_t row = index / std::max(1, Columns);
    if (row < FirstVisible)
        Bar->SetPosition(row);
    else if (VisibleRows > 0 && row >= FirstVisible + VisibleRows)
        Bar->SetPosition(row - VisibleRows + 1);
    // FirstVisible is read back from the bar so that it follows any clamping SetPosition applied.
    FirstVisible = Bar->GetPosition();
}

LIST_TEMPLATE bool LIST::ProcessEvent(const OutputEvent& event)
{
    // Param1 is the bar's new position, with negative values clamped to 0; the method always
    // returns false.
    if (!IsDeleted() && event.Type == OET_SCROLLED && event.Component == Bar)
        FirstVisible = std::max(0, static_cast<int32_t>(event.Param1));
    return false;
}

// A linear search by exact string equality that returns the first match.
LIST_TEMPLATE int32_t LIST::FindItem(const std::string& text)
{
    for (size_t i = 0; i < Items.size(); ++i)
        if (Items[i].Text == text)
            return static_cast<int32_t>(i);
    return -1;
}

LIST_TEMPLATE int32_t LIST::FindItemByData(int32_t data)
{
    for (size_t i = 0; i < Items.size(); ++i)
        if (Items[i].Data == data)
            return static_cast<int32_t>(i);
    return -1;
}

// Passing -1 always clears the selection and notifies, even when nothing was selected. An
// out-of-range index is ignored with no event. A valid index notifies even if it is already
// selected.
LIST_TEMPLATE void LIST::SetSelection(int32_t index)
{
    if (index == -1)
    {
        Selection = -1;
        GenerateEvent(OET_SELECTION_CHANGED, -1, 0);
        return;
    }
    if (!IsValid(index))
        return;
    Selection = index;
    ScrollToItem(index);
    // The event carries the item index as P1 and that item's Data as P2.
    GenerateEvent(OET_SELECTION_CHANGED, index, Items[static_cast<size_t>(index)].Data);
}

LIST_TEMPLATE int32_t LIST::GetSelection()
{
    return Selection;
}

LIST_TEMPLATE int32_t LIST::GetSelectedData()
{
    return GetItemData(Selection);
}

LIST_TEMPLATE int32_t LIST::GetItemCount()
{
    return static_cast<int32_t>(Items.size());
}

// Each call runs Layout, so adding many items repeats the layout once per item. The return value
// is the new last index.
LIST_TEMPLATE int32_t LIST::AddItem(const std::string& text, int32_t data)
{
    GUI::tListItem item;
    item.Text = text;
    item.Data = data;
    Items.push_back(std::move(item));
    Layout();
    return LastIndex();
}

// OET_ITEM_HOVER is sent with the previously hovered index and its data. No OET_SELECTION_CHANGED
// is sent, even though Selection is cleared.
LIST_TEMPLATE void LIST::ResetContent()
{
    const int32_t hovered = HoverItem;
    // The hovered item's data must be read before Items.clear, after which GetItemData would
    // return 0.
    const int32_t hoveredData = GetItemData(hovered);
    Items.clear();
    Selection = -1;
    if (hovered != -1)
        GenerateEvent(OET_ITEM_HOVER, hovered, hoveredData);
    HoverItem = -1;
    FirstVisible = 0;
    Layout();
}

LIST_TEMPLATE std::string LIST::GetItemText(int32_t index)
{
    return IsValid(index) ? Items[static_cast<size_t>(index)].Text : std::string();
}

LIST_TEMPLATE void LIST::SetItemText(int32_t index, const std::string& text)
{
    if (IsValid(index))
        Items[static_cast<size_t>(index)].Text = text;
}

LIST_TEMPLATE void LIST::SetItemData(int32_t index, int32_t data)
{
    if (IsValid(index))
        Items[static_cast<size_t>(index)].Data = data;
}

LIST_TEMPLATE int32_t LIST::GetItemData(int32_t index)
{
    return IsValid(index) ? Items[static_cast<size_t>(index)].Data : 0;
}

// Example: Columns 3 and FirstVisible 2 make index 4 relative -2, which gives column 1 and row -1,
// one row above the top and not visible. Index 7 is relative 1, which gives column 1 and row 0.
LIST_TEMPLATE bool LIST::GetItemRect(int32_t index, tRect& rect)
{
    const int32_t columns = std::max(1, Columns);
    // FirstVisible counts rows; items before it are those of the rows above.
    const int64_t relative = int64_t{index} - int64_t{FirstVisible} * columns;
    // A positive modulo, so that items above the first shown row still get a column from 0 to
    // columns-1.
    const int64_t column = ((relative % columns) + columns) % columns;
    const int64_t row = (relative - column) / columns;
    tRect area;
    GetItemsArea(area);
    const auto x = static_cast<int32_t>(column * ItemWidth);
    // Clamping keeps y + ItemHeight within int32 for items far from the view.
    const auto y = static_cast<int32_t>(std::clamp<int64_t>(row * ItemHeight, INT32_MIN / 2, INT32_MAX / 2));
    // In one column the rect reaches the items area's right edge, whatever ItemWidth is.
    rect = tRect{x, y, columns == 1 ? area.Right : x + ItemWidth, y + ItemHeight};
    // Visibility is decided before Top is clamped. An item below the view keeps Top at or beyond
    // the client height, which DisplayItems uses to stop its loop.
    const bool visible = rect.Bottom > 0 && rect.Top < ClientRect.Height();
    // An item partly scrolled above the view is cut at the top edge.
    rect.Top = std::max(rect.Top, 0);
    return visible;
}

// The order is height then width. In a single-column list the next Layout replaces ItemWidth with
// the width beside the bar.
LIST_TEMPLATE void LIST::SetItemSize(int32_t height, int32_t width)
{
    ItemHeight = std::max(1, height);
    ItemWidth = std::max(1, width);
    Layout();
}

// The inverse of GetItemRect. Example: ItemWidth 50, ItemHeight 12, Columns 3, FirstVisible 2 and
// point (120, 30) give column 2 and screen row 2, so index 2*3 + 2*3 + 2 = 14, or -1 if fewer
// items exist.
LIST_TEMPLATE int32_t LIST::ItemAt(int32_t x, int32_t y)
{
    tRect area;
    GetItemsArea(area);
    if (!area.Contains(x, y) || ItemWidth <= 0 || ItemHeight <= 0)
        return -1;
    const int32_t column = x / ItemWidth;
    // Points to the right of the last column, inside the items area, hit no item.
    if (column >= std::max(1, Columns))
        return -1;
    const int64_t index = int64_t{y / ItemHeight} * Columns + int64_t{FirstVisible} * Columns + column;
    return index < static_cast<int64_t>(Items.size()) ? static_cast<int32_t>(index) : -1;
}

LIST_TEMPLATE bool LIST::ProcessEvent(const ComponentEvent& event)
{
    // Only input is refused: a hidden, disabled widget still takes Enable, SetSize and the like.
    if (IsDeleted() || (IsHidden() && IsDisabled() && IsInputEventType(event.Type)))
        return true;
    // Mouse input over the scroll bar belongs to the bar.
    const bool mouse = event.Type >= CET_MOUSE_MOVE && event.Type <= CET_LBUTTON_UP;
    // If any child, in practice the bar, lies under the point, the base class handles the event
    // and the list ignores it.
    if (mouse && this->ComponentAt(tPoint{event.X, event.Y}, false, false) != nullptr)
        return Base::ProcessEvent(event);
    const bool usable = IsUsable(*this);
    switch (event.Type)
    {
    // Hover is cleared and listeners get OET_ITEM_HOVER with -1.
    case CET_MOUSE_LEAVE:
        HoverItem = -1;
        GenerateEvent(OET_ITEM_HOVER, -1, 0);
        break;
    case CET_MOUSE_MOVE:
        if (usable)
        {
            // Moving with the left button up re-arms clicking, so after a click the list ignores
            // further presses until such a move.
            if ((event.MouseButtons & MOUSE_LEFT) == 0)
                ClickArmed = true;
            tRect area;
            GetItemsArea(area);
            if (area.Contains(event.X, event.Y))
            {
                const int32_t item = ItemAt(event.X, event.Y);
                // Pointing at empty space resets the double-click timer.
                if (item == -1)
                    LastClickTick = 0;
                // Hover events are sent only on a change, including a change to -1.
                if (item != HoverItem)
                {
                    HoverItem = item;
                    GenerateEvent(OET_ITEM_HOVER, item, GetItemData(item));
                }
            }
        }
        break;
    case CET_MOUSE_WHEEL:
        if (IsMouseOver() && Bar != nullptr && usable)
        {
            // The wheel event is moved into the bar's own coordinates, and returning true keeps
            // the base class from handling it too.
            ComponentEvent wheel = event;
            wheel.X -= Bar->X;
            wheel.Y -= Bar->Y;
            Bar->ProcessEvent(wheel);
            return true;
        }
        break;
    case CET_LBUTTON_DOWN:
        // The press selects only with LBS_CLICK_SELECT, the left button down and the click armed;
        // a press on empty space leaves the click armed.
        if (usable && (Style & LBS_CLICK_SELECT) != 0 && (event.MouseButtons & MOUSE_LEFT) != 0 && ClickArmed)
        {
            const int32_t item = ItemAt(event.X, event.Y);
            if (item == -1)
                break;
            ClickArmed = false;
            const uint64_t now = NowTicks();
            // A second press on the already selected item within DoubleClickTime counts as a
            // double click; the tick difference is unsigned.
            const bool twice = item == Selection && now - LastClickTick <= DoubleClickTime();
            // Called even for the second click, so OET_SELECTION_CHANGED comes before
            // OET_ITEM_DOUBLE_CLICKED.
            SetSelection(item);
            LastClickTick = now;
            if (twice)
                GenerateEvent(OET_ITEM_DOUBLE_CLICKED, Selection);
            Base::ProcessEvent(event);
            return true;
        }
        break;
    case CET_KEY_DOWN:
    {
        // Without items the keys go on to the base class.
        if (Items.empty() || IsInputDead())
            break;
        const int32_t last = LastIndex();
        // A page is a screenful of items: 3 columns by 8 rows move 24 items.
        const int32_t page = Columns * std::max(1, VisibleRows);
        // -2 marks a key the list doesn't handle, because -1 already means no selection.
        int32_t target = -2;
        switch (event.Key)
        {
        case KEY_HOME_PAD:
        case KEY_HOME:
            target = 0;
            break;
        case KEY_END_PAD:
        case KEY_END:
            target = last;
            break;
        case KEY_UP_PAD:
        case KEY_UP:
            // Up moves one row, which is Columns items, and stays put on the top row; with no
            // selection it goes to the first item.
            target = Selection < 0 ? 0 : (Selection - Columns >= 0 ? Selection - Columns : Selection);
            break;
        case KEY_DOWN_PAD:
        case KEY_DOWN:
            target = Selection < 0 ? 0 : (Selection + Columns <= last ? Selection + Columns : Selection);
            break;
        case KEY_PRIOR_PAD:
        case KEY_PRIOR:
            // From no selection, Selection - page is below 0, so Page Up selects item 0.
            target = std::max(0, Selection - page);
            break;
        case KEY_NEXT_PAD:
        case KEY_NEXT:
            // From no selection, Page Down counts from item 0.
            target = std::min(last, std::max(0, Selection) + page);
            break;
        default:
            break;
        }
        if (target == -2)
            break;
        // SetSelection runs only on a change, so a key that doesn't move sends no event.
        if (target != Selection)
            SetSelection(target);
        Base::ProcessEvent(event);
        return true;
    }
    case CET_SET_SIZE:
    case CET_SET_CLIENT_SIZE:
    {
        // The base class applies the new size first, so ClientRect is current when ItemWidth and
        // Layout use it.
        const bool result = Base::ProcessEvent(event);
        // ItemWidth becomes the new width beside the current bar, and Columns starts at 1 before
        // Layout works it out again.
        ItemWidth = ClientRect.Width() - BarWidth();
        Columns = 1;
        Layout();
        return result;
    }
    case CET_STYLE_CHANGED:
    case CET_EDGE_CHANGED:
        // Only changes to this list itself cause a relayout.
        if (event.Subject == this)
            Layout();
        break;
    default:
        break;
    }
    return Base::ProcessEvent(event);
}

// Drawing is skipped without a renderer. When the list has focus, the items area gets a focus
// outline after the items are drawn.
LIST_TEMPLATE void LIST::DisplayContent(GUIComponentDisplayer* displayer, int32_t x, int32_t y)
{
    if (displayer == nullptr || displayer->Renderer == nullptr)
        return;
    DisplayItems(displayer, x, y);
    if ((Flags & CF_FOCUSED) != 0)
    {
        tRect area;
        GetItemsArea(area);
        DrawFocusOutline(displayer, *this, x, y, area);
    }
}

// The selection fill and then the hover fill are drawn first, and the text last, so text appears
// above the highlights; without a font nothing is drawn at all.
LIST_TEMPLATE void LIST::DisplayItems(GUIComponentDisplayer* displayer, int32_t x, int32_t y)
{
    if (Font == nullptr)
        return;
    XRenderer& renderer = *displayer->Renderer;
    tRect rect;
    if (IsValid(Selection) && GetItemRect(Selection, rect))
    {
        // The selection uses Colors[13], with the draw mode taken from its alpha byte.
        renderer.SetDrawMode(FillMode(Colors[13]));
        displayer->FillRect(x + rect.Left, y + rect.Top, rect.Width(), rect.Height(), Colors[13]);
    }
    const bool hover = (Style & LBS_NO_HOVER) == 0;
    if (hover && IsValid(HoverItem) && GetItemRect(HoverItem, rect))
    {
        renderer.SetDrawMode(FillMode(Colors[25]));
        displayer->FillRect(x + rect.Left, y + rect.Top, rect.Width(), rect.Height(), Colors[25]);
    }
    // The index of the first item in the first shown row.
    const int32_t first = FirstVisible * std::max(1, Columns);
    for (int32_t i = std::max(0, first); i < static_cast<int32_t>(Items.size()); ++i)
    {
        // Items above the view are skipped, and the loop ends at the first item whose top is at or
        // below the bottom edge.
        if (!GetItemRect(i, rect))
        {
            if (rect.Top >= ClientRect.Height())
                break;
            continue;
        }
        // Selected or hovered text uses Colors[14], and the rest Colors[8].
        const bool lit = i == Selection || (hover && i == HoverItem);
        displayer->DrawText(this, Font, x, y, Items[static_cast<size_t>(i)].Text, TextAlignment,
                            Colors[lit ? 14 : 8], &rect);
    }
}

// The base class parses first. ItemWidth and ItemHeight are read in base 10 and kept at 1 or more.
// Each "Item" child goes through the virtual AddDescribedItem, so the image list reads "Image"
// instead of "Text", and a final Layout applies the sizes.
LIST_TEMPLATE void LIST::ParseXML(Brellik::Strings::XMLElement* element, Brellik::IEnvironment* environment)
{
    Base::ParseXML(element, environment);
    if (element == nullptr)
        return;
    if (element->HasAttribute("ItemWidth"))
        ItemWidth = std::max(1, static_cast<int32_t>(TextToInt(element->GetAttribute("ItemWidth"), 10)));
    if (element->HasAttribute("ItemHeight"))
        ItemHeight = std::max(1, static_cast<int32_t>(TextToInt(element->GetAttribute("ItemHeight"), 10)));
    for (const auto& child : element->Children())
        if (child->GetName() == "Item")
            AddDescribedItem(*child, environment);
    Layout();
}

LIST_TEMPLATE void LIST::AddDescribedItem(const Brellik::Strings::XMLElement& item, Brellik::IEnvironment*)
{
    // "Text" becomes the item text, and "Data" is read in base 10.
    AddItem(item.GetAttribute("Text"), static_cast<int32_t>(TextToInt(item.GetAttribute("Data"), 10)));
}

// Only the two item sizes are written, not the items.
LIST_TEMPLATE void LIST::WriteXML(Brellik::Strings::XMLElement* element)
{
    Base::WriteXML(element);
    if (element == nullptr)
        return;
    element->SetAttribute("ItemWidth", IntToText(ItemWidth));
    element->SetAttribute("ItemHeight", IntToText(ItemHeight));
}

// After the base class, each item's image section is rebound to the current renderer objects.
LIST_TEMPLATE void LIST::RebindRendererObjects(const Vantor::Asset::RendererObjectMap& objects)
{
    Base::RebindRendererObjects(objects);
    for (GUI::tListItem& item : Items)
        objects.Rebind(item.Image);
}

#undef LIST
#undef LIST_TEMPLATE

// The only instantiation compiled here, matching the extern template declaration in the header.
template class AbstractListBox<GUIComponent, GUIScrollBar>;

// ---------------------------------------------------------------------------
// Image list

GUIImageList::GUIImageList(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id, uint32_t style)
    : AbstractListBox(x, y, width, height, id, style)
{
    // The base constructor took the "ListBox" skin; the image list replaces it and lays out again.
    ClassName = "ImageList";
    TakeClassSkin("ImageList");
    Layout();
}

// Like AddItem, but the item gets an image section and empty text; one Layout runs per call.
int32_t GUIImageList::AddImage(const tImageSection& section, int32_t data)
{
    GUI::tListItem item;
    item.Image = section;
    item.Data = data;
    Items.push_back(std::move(item));
    Layout();
    return LastIndex();
}

// Selection follows its item: removing index 2 while item 5 is selected leaves Selection 4.
// Removing the selected item clears the selection with no event. HoverItem is reset only if it now
// lies past the end.
void GUIImageList::RemoveImage(int32_t index)
{
    if (!IsValid(index))
        return;
    Items.erase(Items.begin() + index);
    if (Selection == index)
        Selection = -1;
    else if (Selection > index)
        --Selection;
    if (HoverItem >= static_cast<int32_t>(Items.size()))
        HoverItem = -1;
    Layout();
}

// The "Image" attribute names a section that GUIComponent::Section resolves through the
// environment; "Data" is read in base 10.
void GUIImageList::AddDescribedItem(const Brellik::Strings::XMLElement& item, Brellik::IEnvironment* environment)
{
    AddImage(GUIComponent::Section(item.GetAttribute("Image"), environment),
             static_cast<int32_t>(TextToInt(item.GetAttribute("Data"), 10)));
}

// The base class handles the event first. When this list's custom sections change, the arrow
// pictures are copied to the bar's buttons.
bool GUIImageList::ProcessEvent(const ComponentEvent& event)
{
    const bool result = AbstractListBox::ProcessEvent(event);
    if (event.Type == CET_CUSTOM_SECTION_CHANGED && event.Subject == this)
        GiveArrowPictures();
    return result;
}

void GUIImageList::GiveArrowPictures()
{
    if (Bar == nullptr)
        return;
    // List keys -> button keys (normal, mouse over, pushed, disabled).
    static const int kUp[4] = {0, 17, 18, 19};
    static const int kDown[4] = {1, 20, 21, 22};
    static const int kButton[4] = {SECTION_BUTTON, SECTION_BUTTON_MOUSE_OVER, SECTION_BUTTON_PUSHED,
                                   SECTION_BUTTON_DISABLED};
    // For each of the four button states a key that is present is copied, and a missing key leaves
    // that button's section as it was.
    for (int i = 0; i < 4; ++i)
    {
        auto up = CustomSections.find(kUp[i]);
        if (up != CustomSections.end())
            Bar->DecButton->SetCustomSection(kButton[i], up->second);
        auto down = CustomSections.find(kDown[i]);
        if (down != CustomSections.end())
            Bar->IncButton->SetCustomSection(kButton[i], down->second);
    }
}

// Images are drawn in mode 6, scaled to each item's rect. Translucent fills for the selection and
// then the hover follow in mode 4, and LBS_NO_HOVER is not checked here.
void GUIImageList::DisplayItems(GUIComponentDisplayer* displayer, int32_t x, int32_t y)
{
    XRenderer& renderer = *displayer->Renderer;
    tRect rect;
    const int32_t first = FirstVisible * std::max(1, Columns);
    renderer.SetDrawMode(6);
    for (int32_t i = std::max(0, first); i < static_cast<int32_t>(Items.size()); ++i)
    {
        if (!GetItemRect(i, rect))
        {
            if (rect.Top >= ClientRect.Height())
                break;
            continue;
        }
        displayer->DrawSection(x + rect.Left, y + rect.Top, Items[static_cast<size_t>(i)].Image, 0xFFFFFFFFu,
                               rect.Width(), rect.Height(), -1);
    }
    renderer.SetDrawMode(4);
    if (IsValid(Selection) && GetItemRect(Selection, rect))
        displayer->FillRect(x + rect.Left, y + rect.Top, rect.Width(), rect.Height(), 0x80FFFFFFu);
    if (IsValid(HoverItem) && GetItemRect(HoverItem, rect))
        displayer->FillRect(x + rect.Left, y + rect.Top, rect.Width(), rect.Height(), 0x808080FFu);
}

// The copy constructor makes the copy its own scroll bar; the copy's class name is then set.
GUI::ICloneAble* GUIListBox::Clone() const
{
    auto* copy = new GUIListBox(*this);
    copy->ClassName = "Listbox";
    return copy;
}

GUI::ICloneAble* GUIImageList::Clone() const
{
    auto* copy = new GUIImageList(*this);
    copy->ClassName = "ImageList";
    return copy;
}

namespace
{
// Factories for the registrations below: a zero-sized widget with style 0.
GUI::Component* MakeImageList()
{
    return new GUIImageList(0, 0, 0, 0, 0);
}

GUI::Component* MakeListBox()
{
    return new GUIListBox(0, 0, 0, 0, 0);
}

// Registers each factory under its class name when the program starts.
GUIClassRegistration gRegisterImageList("ImageList", &MakeImageList);
GUIClassRegistration gRegisterListBox("Listbox", &MakeListBox);
} // namespace
