/*
 * Implements a table widget as a template over a component class and its scroll bar class: named
 * columns, rows of cells, a header that sorts when clicked, two scroll bars and optional owner
 * drawing. Rows are stored in insertion order. DisplayOrder maps each display position to a stored
 * row, so sorting moves entries of DisplayOrder and leaves Rows in place. Selection and HoverRow
 * hold row indices, while FirstVisible, the hit tests and keyboard moves work in display
 * positions, converted through DisplayOrder and PositionOf. Every change to columns or rows ends
 * in Layout, which sizes the columns, shows or hides the horizontal bar and sets both bar ranges
 * once CreateBars has run.
 */
#include "gui/GUIListControl.h"

#include "assets/RendererObjectMap.h"
#include "interfaces/XRenderer.h"
#include "gui/GUIComponentDisplayer.h"
#include "io/Database.h"
#include "text/NumberText.h"
#include "text/XMLElement.h"

#include <algorithm>

using namespace GUI;
using Brellik::Strings::XMLElement;

namespace
{
// Thickness of both bars. The table's width always sets aside kBarSize for the vertical bar.
constexpr int32_t kBarSize = 20;

// Reads an attribute as a base-10 integer.
int32_t Decimal(const XMLElement& element, const char* name)
{
    return static_cast<int32_t>(TextToInt(element.GetAttribute(name), 10));
}
} // namespace

#define LC_TEMPLATE template <class Base, class ScrollBar>
#define LC AbstractListCtrl<Base, ScrollBar>

// Defaults: clicks select, the header is shown, and LCS_DEFAULT is set; the bars are created
// before the first Layout.
LC_TEMPLATE LC::AbstractListCtrl(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id)
    : Base(x, y, width, height, id)
{
    this->ClassName = "ListCtrl";
    Flags |= CF_TAB_STOP;
    Style = LCS_CLICK_SELECT | LCS_HEADER | LCS_DEFAULT;
    this->TakeClassSkin("ListCtrl");
    CreateBars();
    Layout();
}

// Columns, rows, display order, sort state, comparator and item images are copied, and fields not
// listed are not. The bars are not copied, so CreateBars gives the copy its own children.
LC_TEMPLATE LC::AbstractListCtrl(const AbstractListCtrl& other)
    : Base(other), ColumnsInfo(other.ColumnsInfo), Rows(other.Rows), DisplayOrder(other.DisplayOrder),
      HeaderHeight(other.HeaderHeight), ItemHeight(other.ItemHeight), Selection(other.Selection),
      SortColumn(other.SortColumn), SortAscending(other.SortAscending), Compare(other.Compare),
      ItemImages(other.ItemImages)
{
    CreateBars();
    Layout();
}

LC_TEMPLATE void LC::CreateBars()
{
    // Placeholder sizes; Layout moves and sizes both bars. The second bar is created with
    // SB_HORIZONTAL.
    VerticalBar = new ScrollBar(0, 0, kBarSize, kBarSize, 0, 0);
    HorizontalBar = new ScrollBar(0, 0, kBarSize, kBarSize, SB_HORIZONTAL, 0);
    for (ScrollBar* bar : {VerticalBar, HorizontalBar})
    {
        bar->Flags = (bar->Flags & ~CF_TAB_STOP) | CF_INNER_PART;
        Add(bar);
        bar->AddListener(this);
    }
}

// Example: client height 200, header space 20, a 20-pixel horizontal bar and ItemHeight 16 give
// 160/16 = 10 rows. Layout gives the horizontal bar height 0 when it isn't needed.
LC_TEMPLATE int32_t LC::VisibleRows() const
{
    const int32_t height = ClientRect.Height() - HeaderSpace() - (HorizontalBar != nullptr ? HorizontalBar->Height : 0);
    return std::max(0, height / std::max(1, ItemHeight));
}

// Columns with a requested width keep it. The first column with width -1 takes whatever is left,
// and any later -1 column gets 0. Example: 300 available and requests 100, -1, 50, -1 give widths
// 100, 150, 50, 0 at X 0, 100, 250, 300. If the fixed widths exceed the room, the filling column
// gets 0.
LC_TEMPLATE void LC::LayoutColumns()
{
    const int32_t available = std::max(0, ClientRect.Width() - kBarSize);
    int32_t fixed = 0;
    for (const tListColumn& column : ColumnsInfo)
        if (column.RequestedWidth >= 0)
            fixed += column.RequestedWidth;
    bool filled = false;
    int32_t x = 0;
    for (tListColumn& column : ColumnsInfo)
    {
        if (column.RequestedWidth >= 0)
            column.Width = column.RequestedWidth;
        else if (!filled)
        {
            column.Width = std::max(0, available - fixed);
            filled = true;
        }
        else
            column.Width = 0;
        column.X = x;
        x += column.Width;
    }
}

LC_TEMPLATE void LC::Layout()
{
    if (VerticalBar == nullptr)
        return;
    // Column widths come first, because their total decides whether the horizontal bar is needed.
    LayoutColumns();
    const int32_t cw = ClientRect.Width();
    const int32_t ch = ClientRect.Height();
    int32_t total = 0;
    for (const tListColumn& column : ColumnsInfo)
        total += column.Width;
    // The horizontal bar only when the columns are wider than the table.
    const int32_t across = total > cw - kBarSize ? kBarSize : 0;
    // Not needed, it is hidden rather than squeezed to nothing.
    if (across == 0)
        HorizontalBar->Flags |= CF_HIDDEN;
    else
        HorizontalBar->Flags &= ~CF_HIDDEN;
    HorizontalBar->Move(0, ch - across);
    HorizontalBar->SetSize(std::max(0, cw - kBarSize), across);
    // The scroll range covers the overflow: 400 - 280 = 120 pixels.
    HorizontalBar->SetRange(0, std::max(0, total - (cw - kBarSize)), std::max(1, cw - kBarSize));
    VerticalBar->Move(cw - kBarSize, 0);
    VerticalBar->SetSize(kBarSize, std::max(0, ch - across));
    // Called after the horizontal bar is sized, because VisibleRows subtracts that bar's height.
    const int32_t rows = VisibleRows();
    const int32_t extra = std::max(0, static_cast<int32_t>(Rows.size()) - rows);
    VerticalBar->SetRange(0, extra, std::max(1, rows));
    // Clamped and then written back, so the bar and FirstVisible agree after the row count
    // shrinks.
    FirstVisible = std::clamp(FirstVisible, 0, extra);
    VerticalBar->SetPosition(FirstVisible);
}

// A negative width becomes -1, meaning fill, and TA_VCENTER is always added to the alignment.
// Existing rows gain a cell so that each row has one per column. The return value is the new
// column's index.
LC_TEMPLATE int32_t LC::AddColumn(const std::string& name, int32_t width, int32_t alignment)
{
    tListColumn column;
    column.Name = name;
    column.RequestedWidth = width < 0 ? -1 : width;
    column.Alignment = alignment | TA_VCENTER;
    ColumnsInfo.push_back(column);
    for (tListRow& row : Rows)
        row.Cells.resize(ColumnsInfo.size());
    Layout();
    return static_cast<int32_t>(ColumnsInfo.size()) - 1;
}

// Compares only the first cell, scans in stored order, and returns a row index rather than a
// display position.
LC_TEMPLATE int32_t LC::FindItem(const std::string& text)
{
    for (size_t i = 0; i < Rows.size(); ++i)
        if (!Rows[i].Cells.empty() && Rows[i].Cells[0].Text == text)
            return static_cast<int32_t>(i);
    return -1;
}

// A linear search; -1 for a row not in DisplayOrder, including -1 itself.
LC_TEMPLATE int32_t LC::PositionOf(int32_t row) const
{
    auto it = std::find(DisplayOrder.begin(), DisplayOrder.end(), row);
    return it == DisplayOrder.end() ? -1 : static_cast<int32_t>(it - DisplayOrder.begin());
}

// Takes a display position and scrolls the least needed to show it, then reads FirstVisible back
// from the bar.
LC_TEMPLATE void LC::ScrollToPosition(int32_t position)
{
    const int32_t rows = VisibleRows();
    if (position < 0 || VerticalBar == nullptr)
        return;
    if (position < FirstVisible)
        VerticalBar->SetPosition(position);
    else if (rows > 0 && position >= FirstVisible + rows)
        VerticalBar->SetPosition(position - rows + 1);
    FirstVisible = VerticalBar->GetPosition();
}

// -1 clears the selection; PositionOf(-1) is -1, so no scrolling happens. The event carries only
// the row index.
LC_TEMPLATE void LC::SetSelection(int32_t row)
{
    if (row != -1 && !IsValidRow(row))
        return;
    Selection = row;
    ScrollToPosition(PositionOf(row));
    GenerateEvent(OET_SELECTION_CHANGED, row);
}

LC_TEMPLATE int32_t LC::GetSelection()
{
    return Selection;
}

LC_TEMPLATE int32_t LC::GetItemCount()
{
    return static_cast<int32_t>(Rows.size());
}

// Returns -1 while there are no columns. The new row goes to the end of the display order even if
// the table was sorted, because there is no re-sort.
LC_TEMPLATE int32_t LC::AddItem(const std::string& text, int32_t data)
{
    if (ColumnsInfo.empty())
        return -1;
    tListRow row;
    row.Data = data;
    row.Cells.resize(ColumnsInfo.size());
    row.Cells[0].Text = text;
    Rows.push_back(std::move(row));
    const auto index = static_cast<int32_t>(Rows.size()) - 1;
    DisplayOrder.push_back(index);
    Layout();
    return index;
}

// The row's entry leaves DisplayOrder, and higher row numbers drop by one so the entries still
// name rows 0..n-1. Example: order [2,0,1] without row 0 becomes [2,1] and then [1,0]. The
// selection is adjusted with no event, and the hover is cleared.
LC_TEMPLATE void LC::DeleteItem(int32_t row)
{
    if (!IsValidRow(row))
        return;
    Rows.erase(Rows.begin() + row);
    DisplayOrder.erase(std::remove(DisplayOrder.begin(), DisplayOrder.end(), row), DisplayOrder.end());
    for (int32_t& shown : DisplayOrder)
        if (shown > row)
            --shown;
    if (Selection == row)
        Selection = -1;
    else if (Selection > row)
        --Selection;
    HoverRow = -1;
    Layout();
}

// The columns and sort settings are kept.
LC_TEMPLATE void LC::DeleteAllItems()
{
    Rows.clear();
    DisplayOrder.clear();
    Selection = HoverRow = -1;
    FirstVisible = 0;
    Layout();
}

// Also removes the columns and forgets the sort column.
LC_TEMPLATE void LC::DeleteAll()
{
    ColumnsInfo.clear();
    SortColumn = -1;
    DeleteAllItems();
}

// Returns empty for a row or column out of range.
LC_TEMPLATE std::string LC::GetItemText(int32_t row, int32_t column)
{
    if (!IsValidRow(row) || column < 0 || column >= static_cast<int32_t>(Rows[static_cast<size_t>(row)].Cells.size()))
        return std::string();
    return Rows[static_cast<size_t>(row)].Cells[static_cast<size_t>(column)].Text;
}

LC_TEMPLATE void LC::SetItemText(int32_t row, int32_t column, const std::string& text)
{
    if (IsValidRow(row) && column >= 0 && column < static_cast<int32_t>(Rows[static_cast<size_t>(row)].Cells.size()))
        Rows[static_cast<size_t>(row)].Cells[static_cast<size_t>(column)].Text = text;
}

// Stores the pointer as given; an index out of range does nothing.
LC_TEMPLATE void LC::SetSubItemData(int32_t row, int32_t column, void* data)
{
    if (IsValidRow(row) && column >= 0 && column < static_cast<int32_t>(Rows[static_cast<size_t>(row)].Cells.size()))
        Rows[static_cast<size_t>(row)].Cells[static_cast<size_t>(column)].Data = data;
}

LC_TEMPLATE void* LC::GetSubItemData(int32_t row, int32_t column)
{
    if (!IsValidRow(row) || column < 0 || column >= static_cast<int32_t>(Rows[static_cast<size_t>(row)].Cells.size()))
        return nullptr;
    return Rows[static_cast<size_t>(row)].Cells[static_cast<size_t>(column)].Data;
}

// Position is a display position. Example: FirstVisible 5, position 7, header space 20 and
// ItemHeight 16 give top 52. One row past the page still counts as visible, for a partly shown
// last row.
LC_TEMPLATE bool LC::GetCellRect(int32_t position, int32_t column, tRect& rect)
{
    if (column < 0 || column >= static_cast<int32_t>(ColumnsInfo.size()))
        return false;
    const tListColumn& info = ColumnsInfo[static_cast<size_t>(column)];
    const int32_t scroll = HorizontalBar != nullptr ? HorizontalBar->GetPosition() : 0;
    const int32_t top = HeaderSpace() + (position - FirstVisible) * ItemHeight;
    rect = tRect{info.X - scroll, top, info.X - scroll + info.Width, top + ItemHeight};
    return position >= FirstVisible && position < FirstVisible + VisibleRows() + 1;
}

// Only with LCS_HEADER and a y inside the header; x is shifted by the horizontal scroll before
// columns are compared.
LC_TEMPLATE int32_t LC::HeaderHitTest(int32_t x, int32_t y)
{
    if ((Style & LCS_HEADER) == 0 || y < 0 || y >= HeaderHeight)
        return -1;
    const int32_t scroll = HorizontalBar != nullptr ? HorizontalBar->GetPosition() : 0;
    for (size_t i = 0; i < ColumnsInfo.size(); ++i)
    {
        const tListColumn& column = ColumnsInfo[i];
        if (x + scroll >= column.X && x + scroll < column.X + column.Width)
            return static_cast<int32_t>(i);
    }
    return -1;
}

// Returns a display position, not a row, and *column gets the column under x, or -1. Points in the
// header or over the vertical bar miss.
LC_TEMPLATE int32_t LC::ItemHitTest(int32_t x, int32_t y, int32_t* column)
{
    if (column != nullptr)
        *column = -1;
    if (y < HeaderSpace() || ItemHeight <= 0 || x < 0 || x >= ClientRect.Width() - kBarSize)
        return -1;
    // Example: FirstVisible 3, header space 20, ItemHeight 16 and y 60 give position 3 + 40/16 =
    // 5.
    const int32_t position = FirstVisible + (y - HeaderSpace()) / ItemHeight;
    if (position < 0 || position >= static_cast<int32_t>(DisplayOrder.size()))
        return -1;
    const int32_t scroll = HorizontalBar != nullptr ? HorizontalBar->GetPosition() : 0;
    if (column != nullptr)
        for (size_t i = 0; i < ColumnsInfo.size(); ++i)
            if (x + scroll >= ColumnsInfo[i].X && x + scroll < ColumnsInfo[i].X + ColumnsInfo[i].Width)
                *column = static_cast<int32_t>(i);
    return position;
}

// Only DisplayOrder is sorted, so row indices, Selection and HoverRow stay valid. The stable sort
// keeps rows with equal keys in their previous order. There is no Layout or scrolling afterwards.
LC_TEMPLATE void LC::SortBy(int32_t column, bool ascending)
{
    if (column < 0 || column >= static_cast<int32_t>(ColumnsInfo.size()))
        return;
    SortColumn = column;
    SortAscending = ascending;
    auto order = [&](int32_t a, int32_t b)
    {
        const tListRow& left = Rows[static_cast<size_t>(a)];
        const tListRow& right = Rows[static_cast<size_t>(b)];
        // A set Compare acts as a three-way comparison of two rows on the column; otherwise the
        // cells' strings are compared with std::string::compare. A negative result sorts ascending
        // and a positive one descending.
        const int result = Compare ? Compare(left, right, column)
                                   : left.Cells[static_cast<size_t>(column)].Text.compare(
                                         right.Cells[static_cast<size_t>(column)].Text);
        return ascending ? result < 0 : result > 0;
    };
    std::stable_sort(DisplayOrder.begin(), DisplayOrder.end(), order);
}

LC_TEMPLATE bool LC::ProcessEvent(const OutputEvent& event)
{
    // Only the vertical bar scrolls rows; Param1 is its position, clamped to 0 or more.
    if (!IsDeleted() && event.Type == OET_SCROLLED && event.Component == VerticalBar)
        FirstVisible = std::max(0, static_cast<int32_t>(event.Param1));
    return false;
}

LC_TEMPLATE bool LC::ProcessEvent(const ComponentEvent& event)
{
    // Only input is refused: a hidden, disabled widget still takes Enable, SetSize and the like.
    if (IsDeleted() || (IsHidden() && IsDisabled() && IsInputEventType(event.Type)))
        return true;
    const bool mouse = event.Type >= CET_MOUSE_MOVE && event.Type <= CET_LBUTTON_UP;
    // Mouse input over either bar goes to the bar through the base class.
    if (mouse && this->ComponentAt(tPoint{event.X, event.Y}, false, false) != nullptr)
        return Base::ProcessEvent(event);
    const bool usable = IsUsable(*this);
    switch (event.Type)
    {
    case CET_MOUSE_LEAVE:
        HoverRow = -1;
        break;
    case CET_MOUSE_MOVE:
        if (usable)
        {
            if ((event.MouseButtons & MOUSE_LEFT) == 0)
                ClickArmed = true;
            // Hover is stored as a row index, so it stays on its row through a sort.
            const int32_t position = ItemHitTest(event.X, event.Y, nullptr);
            HoverRow = position >= 0 ? DisplayOrder[static_cast<size_t>(position)] : -1;
        }
        break;
    case CET_MOUSE_WHEEL:
        if (usable && VerticalBar != nullptr)
        {
            // The wheel event is forwarded to the vertical bar without translating its
            // coordinates.
            VerticalBar->ProcessEvent(event);
            return true;
        }
        break;
    case CET_LBUTTON_DOWN:
    {
        if (!usable)
            break;
        // A header press only records the column for a sort on release, and sends
        // OET_HEADER_CLICKED with P1 -1 and P2 the column.
        const int32_t header = HeaderHitTest(event.X, event.Y);
        if (header >= 0)
        {
            PressedColumn = header;
            GenerateEvent(OET_HEADER_CLICKED, -1, header);
            break;
        }
        int32_t column = -1;
        const int32_t position = ItemHitTest(event.X, event.Y, &column);
        if (position < 0)
            break;
        // The display position is converted to the stored row, whose Data the events report.
        const int32_t row = DisplayOrder[static_cast<size_t>(position)];
        const int32_t data = Rows[static_cast<size_t>(row)].Data;
        bool twice = false;
        // Selection and double-click tracking need LCS_CLICK_SELECT and an armed click, but
        // OET_ITEM_CLICKED goes out in every case.
        if ((Style & LCS_CLICK_SELECT) != 0 && ClickArmed)
        {
            ClickArmed = false;
            const uint64_t now = NowTicks();
            twice = row == Selection && now - LastClickTick <= DoubleClickTime();
            if (row != Selection)
                SetSelection(row);
            LastClickTick = now;
        }
        GenerateEvent(OET_ITEM_CLICKED, data, column);
        if (twice)
            GenerateEvent(OET_ITEM_DOUBLE_CLICKED, data);
        break;
    }
    case CET_LBUTTON_UP:
        // A header click sorts when the mouse is still over the same column.
        if (PressedColumn >= 0 && (Style & LCS_SORT_ON_HEADER) != 0 &&
            HeaderHitTest(event.X, event.Y) == PressedColumn)
            SortBy(PressedColumn, PressedColumn == SortColumn ? !SortAscending : true);
        // Cleared on every release, so a press that ends elsewhere leaves nothing pending.
        PressedColumn = -1;
        break;
    case CET_KEY_DOWN:
    {
        if (Rows.empty() || IsInputDead())
            break;
        // Keys move through display positions, and the target is converted to a row at the end.
        const int32_t last = static_cast<int32_t>(DisplayOrder.size()) - 1;
        const int32_t current = PositionOf(Selection);
        const int32_t page = std::max(1, VisibleRows());
        int32_t target = -2;
        switch (event.Key)
        {
        case KEY_RETURN:
        case KEY_ENTER_PAD:
            // Sends the selected row, which is -1 when nothing is selected.
            GenerateEvent(OET_ITEM_RETURN, Selection);
            Base::ProcessEvent(event);
            return true;
        case KEY_HOME:
        case KEY_HOME_PAD:
            target = 0;
            break;
        case KEY_END:
        case KEY_END_PAD:
            target = last;
            break;
        case KEY_UP:
        case KEY_UP_PAD:
            // From no selection, Up and Down both go to position 0; Up stops at the top and Down
            // stops at the end.
            target = current < 0 ? 0 : std::max(0, current - 1);
            break;
        case KEY_DOWN:
        case KEY_DOWN_PAD:
            target = current < 0 ? 0 : std::min(last, current + 1);
            break;
        case KEY_PRIOR:
        case KEY_PRIOR_PAD:
            target = std::max(0, current - page);
            break;
        case KEY_NEXT:
        case KEY_NEXT_PAD:
            target = std::min(last, std::max(0, current) + page);
            break;
        default:
            break;
        }
        if (target == -2)
            break;
        // Rows is not empty and DisplayOrder holds one entry per row, so the target is a valid
        // position.
        const int32_t row = DisplayOrder[static_cast<size_t>(target)];
        if (row != Selection)
            SetSelection(row);
        Base::ProcessEvent(event);
        return true;
    }
    case CET_SET_SIZE:
    case CET_SET_CLIENT_SIZE:
    {
        // The base class applies the new size before Layout reads ClientRect.
        const bool result = Base::ProcessEvent(event);
        Layout();
        return result;
    }
    case CET_STYLE_CHANGED:
        if (event.Subject == this)
            Layout();
        break;
    case CET_TRANSLATE:
        // Value holds a pointer to a Database::Table. Columns with a TextID take their names from
        // it, and other columns keep theirs; the event is not passed on.
        if (auto* table = reinterpret_cast<Brellik::Database::Table*>(event.Value))
            for (tListColumn& column : ColumnsInfo)
                if (column.TextID != -1)
                    column.Name = table->GetText(column.TextID);
        return true;
    default:
        break;
    }
    return Base::ProcessEvent(event);
}

LC_TEMPLATE void LC::DisplayContent(GUIComponentDisplayer* displayer, int32_t x, int32_t y)
{
    if (displayer == nullptr || displayer->Renderer == nullptr)
        return;
    XRenderer& renderer = *displayer->Renderer;
    // The items area leaves out the vertical bar on the right and the horizontal bar at the
    // bottom.
    const int32_t areaRight = std::max(0, ClientRect.Width() - kBarSize);
    const int32_t areaBottom = ClientRect.Height() - (HorizontalBar != nullptr ? HorizontalBar->Height : 0);
    tRect clip;
    tPoint offset;
    displayer->GetClip(clip, offset);
    // Everything is cut to a cell: push a clip, draw, and pop it again.
    auto withClip = [&](const tRect& local, auto&& draw)
    {
        // The cut is the cell moved to (x, y), limited to the items area and intersected with the
        // current clip. Empty cuts return before the push, so pushes and pops always pair.
        tRect cut{std::max(x + local.Left, clip.Left), std::max(y + local.Top, clip.Top),
                  std::min(x + std::min(local.Right, areaRight), clip.Right),
                  std::min(y + std::min(local.Bottom, areaBottom), clip.Bottom)};
        if (cut.IsEmpty())
            return;
        displayer->PushCurrentClip();
        displayer->SetClipRect(cut.Left, cut.Top, cut.Width(), cut.Height());
        draw();
        displayer->PopClip();
    };
    if ((Style & LCS_HEADER) != 0)
    {
        // Header cells move with the horizontal scroll, like the cells below them.
        const int32_t scroll = HorizontalBar != nullptr ? HorizontalBar->GetPosition() : 0;
        for (const tListColumn& column : ColumnsInfo)
        {
            const tRect cell{column.X - scroll, 0, column.X - scroll + column.Width, HeaderHeight};
            withClip(cell,
                     [&]
                     {
                         renderer.SetDrawMode(2);
                         displayer->FillRect(x + cell.Left, y, cell.Width(), cell.Height(), Colors[15]);
                         displayer->DrawEdge(this, EDGE_RAISED,
                                             tRect{x + cell.Left, y, x + cell.Right, y + cell.Bottom}, false);
                         if (Font != nullptr)
                         {
                             // The text is inset 2 pixels from each side of the cell.
                             const tRect text{cell.Left + 2, 0, cell.Right - 2, HeaderHeight};
                             displayer->DrawText(this, Font, x, y, column.Name, column.Alignment, Colors[8], &text);
                         }
                     });
        }
    }
    const int32_t rows = VisibleRows();
    // The loop runs to FirstVisible + rows inclusive, which also draws the row partly visible at
    // the bottom.
    for (int32_t position = FirstVisible;
         position < static_cast<int32_t>(DisplayOrder.size()) && position <= FirstVisible + rows; ++position)
    {
        const int32_t row = DisplayOrder[static_cast<size_t>(position)];
        const int32_t top = HeaderSpace() + (position - FirstVisible) * ItemHeight;
        // In owner-draw mode, listeners get a pointer to an item on the stack, valid only during
        // Notify, and the default drawing of that row is skipped.
        if ((Flags & CF_OWNER_DRAW_ITEMS) != 0)
        {
            tListDrawItem item;
            item.Control = this;
            item.X = x;
            item.Y = y;
            item.Row = row;
            item.Cell = tRect{0, top, areaRight, top + ItemHeight};
            item.Renderer = displayer->Renderer;
            Notify(OET_OWNER_DRAW_ITEM, reinterpret_cast<intptr_t>(&item));
            continue;
        }
        if (row == Selection)
        {
            // An opaque selection colour uses mode 2 and any other mode 4, the same rule as the
            // list box.
            renderer.SetDrawMode((Colors[13] >> 24) == 0xFF ? 2 : 4);
            withClip(tRect{0, top, areaRight, top + ItemHeight},
                     [&] { displayer->FillRect(x, y + top, areaRight, ItemHeight, Colors[13]); });
        }
        // The selected row uses Colors[14], the hovered row Colors[33], and other rows Colors[8].
        const uint32_t color = row == Selection ? Colors[14] : (row == HoverRow ? Colors[33] : Colors[8]);
        const tListRow& data = Rows[static_cast<size_t>(row)];
        for (size_t c = 0; c < ColumnsInfo.size() && c < data.Cells.size(); ++c)
        {
            tRect cell;
            GetCellRect(position, static_cast<int32_t>(c), cell);
            const tListCell& value = data.Cells[c];
            // A cell whose ImageKey is found in ItemImages shows that image in place of its text.
            auto image = ItemImages.find(value.ImageKey);
            withClip(cell,
                     [&]
                     {
                         if (value.ImageKey != -1 && image != ItemImages.end())
                         {
                             renderer.SetDrawMode(6);
                             displayer->DrawSection(x + cell.Left, y + cell.Top, image->second, 0xFFFFFFFFu, -1, -1,
                                                    -1);
                         }
                         else if (Font != nullptr)
                         {
                             const tRect text{cell.Left + 2, cell.Top, cell.Right - 2, cell.Bottom};
                             displayer->DrawText(this, Font, x, y, value.Text,
                                                 ColumnsInfo[c].Alignment, color, &text);
                         }
                     });
        }
    }
    // The focus outline leaves out the header.
    if ((Flags & CF_FOCUSED) != 0)
        DrawFocusOutline(displayer, *this, x, y, tRect{0, HeaderSpace(), areaRight, areaBottom});
}

// Columns are read before rows, so AddItem has columns to size each row by. A column without
// "Width" fills the remaining space, and "ID" sets the TextID used by CET_TRANSLATE. Rows fill
// their cells in column order, and extra "Cell" elements are ignored.
LC_TEMPLATE void LC::ParseXML(XMLElement* element, Brellik::IEnvironment* environment)
{
    Base::ParseXML(element, environment);
    if (element == nullptr)
        return;
    if (element->HasAttribute("ItemHeight"))
        ItemHeight = std::max(1, Decimal(*element, "ItemHeight"));
    if (element->HasAttribute("HeaderHeight"))
        HeaderHeight = std::max(0, Decimal(*element, "HeaderHeight"));
    for (const auto& child : element->Children())
    {
        if (child->GetName() != "Column")
            continue;
        const int32_t index = AddColumn(child->GetAttribute("Name"),
                                        child->HasAttribute("Width") ? Decimal(*child, "Width") : -1,
                                        Decimal(*child, "TextAlignment"));
        if (child->HasAttribute("ID"))
            ColumnsInfo[static_cast<size_t>(index)].TextID = Decimal(*child, "ID");
    }
    // Rows after the columns: "Row" with "Data" and its "Cell" elements in column order.
    for (const auto& child : element->Children())
    {
        if (child->GetName() != "Row" || ColumnsInfo.empty())
            continue;
        const int32_t row = AddItem(std::string(), Decimal(*child, "Data"));
        int32_t column = 0;
        for (const auto& cell : child->Children())
            if (cell->GetName() == "Cell" && column < static_cast<int32_t>(ColumnsInfo.size()))
                SetItemText(row, column++, cell->GetAttribute("Text"));
    }
    Layout();
}

// Writes the sizes and columns but not the rows. A column with a TextID is written by ID instead
// of by name.
LC_TEMPLATE void LC::WriteXML(XMLElement* element)
{
    Base::WriteXML(element);
    if (element == nullptr)
        return;
    element->SetAttribute("ItemHeight", IntToText(ItemHeight));
    element->SetAttribute("HeaderHeight", IntToText(HeaderHeight));
    // The element may already describe columns (a copy of the one this was built from).
    element->RemoveChildren("Column");
    for (const tListColumn& column : ColumnsInfo)
    {
        auto child = std::make_unique<XMLElement>("Column");
        if (column.TextID != -1)
            child->SetAttribute("ID", IntToText(column.TextID));
        else
            child->SetAttribute("Name", column.Name);
        child->SetAttribute("Width", IntToText(column.RequestedWidth));
        child->SetAttribute("TextAlignment", IntToText(column.Alignment));
        element->AddChild(std::move(child));
    }
}

LC_TEMPLATE void LC::RebindRendererObjects(const Vantor::Asset::RendererObjectMap& objects)
{
    Base::RebindRendererObjects(objects);
    // Each cell image section is rebound to the current renderer objects.
    for (auto& [item, image] : ItemImages)
        objects.Rebind(image);
}

#undef LC
#undef LC_TEMPLATE

// The only instantiation compiled here.
template class AbstractListCtrl<GUIComponent, GUIScrollBar>;

// The copy constructor gives the copy its own bars; the copy's class name is then set.
GUI::ICloneAble* GUIListControl::Clone() const
{
    auto* copy = new GUIListControl(*this);
    copy->ClassName = "ListControl";
    return copy;
}

namespace
{
// Factory for "ListControl": built 20 by 20 and then resized to 0 by 0, with no columns.
GUI::Component* MakeListControl()
{
    auto* list = new GUIListControl(0, 0, 20, 20, 0);
    list->SetSize(0, 0);
    return list;
}

GUIClassRegistration gRegisterListControl("ListControl", &MakeListControl);
} // namespace
