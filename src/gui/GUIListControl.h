// GUIListControl: a multi-column table with a header, sortable by column, with
// rows drawn from their texts and images or by the application (owner-drawn rows).
// Rows keep their index when the table is sorted: sorting changes only the order
// in which they are shown, and selections and events name rows by index.
//
// Ownership: the two scroll bars are children; cell data pointers are not owned.
#pragma once

#include "gui/GUIComponent.h"
#include "gui/GUIListBox.h"
#include "gui/GUIScrollBar.h"
#include "gui/GUIWidgetSupport.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class XRenderer;

namespace GUI
{
// List control style bit: a click selects the row under the mouse.
inline constexpr uint32_t LCS_CLICK_SELECT = 0x1;
// List control style bit: the header is shown.
inline constexpr uint32_t LCS_HEADER = 0x2;
// List control style bit: set at construction together with the two above.
inline constexpr uint32_t LCS_DEFAULT = 0x4;
// List control style bit: a click on a header sorts by that column.
inline constexpr uint32_t LCS_SORT_ON_HEADER = 0x8;

// One column of a list control.
struct tListColumn
{
    std::string Name;            // the header's text
    int32_t RequestedWidth = -1; // -1 takes the remaining width
    int32_t Width = 0;           // the width given to it by the layout, in pixels
    int32_t X = 0;               // its left edge in client coordinates
    int32_t Alignment = 13;      // text alignment bits of its cells (vertically centred always added)
    int32_t TextID = -1; // -1: the name is not from the text table
};

// One cell of a row.
struct tListCell
{
    std::string Text;      // the shown text
    void* Data = nullptr;  // the application's pointer; not owned
    int32_t ImageKey = -1; // key into ItemImages of the picture shown, or -1
};

// One row of a list control.
struct tListRow
{
    int32_t Data = 0;             // the application's value
    std::vector<tListCell> Cells; // one per column
};

// The record of OET_OWNER_DRAW_ITEM (Param1 points to it during the call).
struct tListDrawItem
{
    Component* Control = nullptr; // the list control
    int32_t X = 0; // page position of the control's client area
    int32_t Y = 0; // page position of the control's client area
    int32_t Row = -1; // index of the row to draw
    tRect Cell;    // the row's rectangle in client coordinates
    XRenderer* Renderer = nullptr; // the renderer to draw with
};

// Orders two rows for a column: negative, 0 or positive.
using tListCompare = std::function<int(const tListRow& a, const tListRow& b, int32_t column)>;
} // namespace GUI

// The list control behaviour over any component class and its scroll bars' class (see the top of this file).
template <class Base, class ScrollBar> class AbstractListCtrl : public Base
{
public:
    GUI_WIDGET_BASE_NAMES(Base);

    // A list control at (x, y) of that size; its scroll bars are made at once.
    AbstractListCtrl(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id);

    using Base::ProcessEvent;
    bool ProcessEvent(const GUI::ComponentEvent& event) override;
    // Output events of the scroll bars: they scroll the table.
    bool ProcessEvent(const GUI::OutputEvent& event) override;
    void DisplayContent(GUIComponentDisplayer* displayer, int32_t x, int32_t y) override;
    void ParseXML(Brellik::Strings::XMLElement* element, Brellik::IEnvironment* environment) override;
    void WriteXML(Brellik::Strings::XMLElement* element) override;
    void RebindRendererObjects(const Vantor::Asset::RendererObjectMap& objects) override;

    // Fits the scroll bars, the columns and the visible rows to the client area.
    virtual void Layout();
    // Appends a column (width -1: the remaining width); its index.
    virtual int32_t AddColumn(const std::string& name, int32_t width, int32_t alignment);
    // Shares the width out among the columns: given widths first, the rest to the -1 ones.
    virtual void LayoutColumns();
    // Row whose first cell has the text, or -1.
    virtual int32_t FindItem(const std::string& text);
    // Selects a row (-1: none) and scrolls to it.
    virtual void SetSelection(int32_t row);
    virtual int32_t GetSelection(); // the selected row, or -1
    virtual int32_t GetItemCount(); // number of rows
    // -1 without columns.
    virtual int32_t AddItem(const std::string& text, int32_t data);
    // Removes a row; the rows after it move up by one.
    virtual void DeleteItem(int32_t row);
    // Removes every row; the columns stay.
    virtual void DeleteAllItems();
    // Removes every row and every column.
    virtual void DeleteAll();
    virtual std::string GetItemText(int32_t row, int32_t column); // empty for a cell that does not exist
    // Nothing for a cell that does not exist.
    virtual void SetItemText(int32_t row, int32_t column, const std::string& text);
    // Nothing for a cell that does not exist.
    virtual void SetSubItemData(int32_t row, int32_t column, void* data);
    virtual void* GetSubItemData(int32_t row, int32_t column); // null for a cell that does not exist
    // Client rectangle of a cell at a display position; false when scrolled away.
    virtual bool GetCellRect(int32_t position, int32_t column, tRect& rect);
    // Column of the header under the point, or -1.
    virtual int32_t HeaderHitTest(int32_t x, int32_t y);
    // Display position under the point and its column, or -1.
    virtual int32_t ItemHitTest(int32_t x, int32_t y, int32_t* column);

    // Shows the rows ordered by a column (Compare, else the cells' texts), stable.
    void SortBy(int32_t column, bool ascending);
    // True for an index of Rows.
    bool IsValidRow(int32_t row) const { return row >= 0 && row < static_cast<int32_t>(Rows.size()); }
    // The display position of a row, or -1.
    int32_t PositionOf(int32_t row) const;

    std::vector<GUI::tListColumn> ColumnsInfo;   // in column order
    std::vector<GUI::tListRow> Rows;             // by index; sorting leaves them in place
    std::vector<int32_t> DisplayOrder;           // row indices in the order shown
    int32_t HeaderHeight = 12;                   // in pixels
    int32_t ItemHeight = 12;                     // in pixels
    int32_t Selection = -1;                      // the selected row, or -1
    int32_t HoverRow = -1;                       // the row under the mouse, or -1
    int32_t FirstVisible = 0;                    // display position of the first row shown
    int32_t PressedColumn = -1;                  // the header column held down, or -1
    int32_t SortColumn = -1;                     // the column sorted by, or -1
    bool SortAscending = true;                   // the direction of that sort
    GUI::tListCompare Compare;                   // orders two rows for SortBy; empty compares the texts
    std::map<int32_t, tImageSection> ItemImages; // pictures of the cells, by ImageKey
    ScrollBar* VerticalBar = nullptr;            // the vertical scroll bar (a child)
    ScrollBar* HorizontalBar = nullptr;          // the horizontal scroll bar (a child)
    uint64_t LastClickTick = 0;                  // the widgets' clock at the last click, for double clicks
    bool ClickArmed = true; // false from a click's selection until the mouse moves without the button

protected:
    AbstractListCtrl(const AbstractListCtrl& other);
    void CreateBars();
    int32_t HeaderSpace() const { return (Style & GUI::LCS_HEADER) != 0 ? HeaderHeight : 0; }
    int32_t VisibleRows() const;
    void ScrollToPosition(int32_t position);
};

// The list control widget, class "ListControl".
class GUIListControl : public AbstractListCtrl<GUIComponent, GUIScrollBar>
{
public:
    // A list control at (x, y) of that size.
    GUIListControl(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id)
        : AbstractListCtrl(x, y, width, height, id)
    {
    }
    ICloneAble* Clone() const override;

protected:
    GUIListControl(const GUIListControl& other) = default;
};
