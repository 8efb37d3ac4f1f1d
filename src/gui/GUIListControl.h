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
inline constexpr uint32_t LCS_CLICK_SELECT = 0x1;
inline constexpr uint32_t LCS_HEADER = 0x2;
inline constexpr uint32_t LCS_DEFAULT = 0x4;
inline constexpr uint32_t LCS_SORT_ON_HEADER = 0x8;

struct tListColumn
{
    std::string Name;
    int32_t RequestedWidth = -1; // -1 takes the remaining width
    int32_t Width = 0;
    int32_t X = 0;
    int32_t Alignment = 13;
    int32_t TextID = -1; // -1: the name is not from the text table
};

struct tListCell
{
    std::string Text;
    void* Data = nullptr;
    int32_t ImageKey = -1;
};

struct tListRow
{
    int32_t Data = 0;
    std::vector<tListCell> Cells;
};

// The record of OET_OWNER_DRAW_ITEM (Param1 points to it during the call).
struct tListDrawItem
{
    Component* Control = nullptr;
    int32_t X = 0; // page position of the control's client area
    int32_t Y = 0;
    int32_t Row = -1;
    tRect Cell;    // the row's rectangle in client coordinates
    XRenderer* Renderer = nullptr;
};

// Orders two rows for a column: negative, 0 or positive.
using tListCompare = std::function<int(const tListRow& a, const tListRow& b, int32_t column)>;
} // namespace GUI

template <class Base, class ScrollBar> class AbstractListCtrl : public Base
{
public:
    GUI_WIDGET_BASE_NAMES(Base);

    AbstractListCtrl(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id);

    using Base::ProcessEvent;
    bool ProcessEvent(const GUI::ComponentEvent& event) override;
    bool ProcessEvent(const GUI::OutputEvent& event) override;
    void DisplayContent(GUIComponentDisplayer* displayer, int32_t x, int32_t y) override;
    void ParseXML(Brellik::Strings::XMLElement* element, Brellik::IEnvironment* environment) override;
    void WriteXML(Brellik::Strings::XMLElement* element) override;
    void RebindRendererObjects(const Vantor::Asset::RendererObjectMap& objects) override;

    virtual void Layout();
    virtual int32_t AddColumn(const std::string& name, int32_t width, int32_t alignment);
    virtual void LayoutColumns();
    // Row whose first cell has the text, or -1.
    virtual int32_t FindItem(const std::string& text);
    virtual void SetSelection(int32_t row);
    virtual int32_t GetSelection();
    virtual int32_t GetItemCount();
    // -1 without columns.
    virtual int32_t AddItem(const std::string& text, int32_t data);
    virtual void DeleteItem(int32_t row);
    virtual void DeleteAllItems();
    virtual void DeleteAll();
    virtual std::string GetItemText(int32_t row, int32_t column);
    virtual void SetItemText(int32_t row, int32_t column, const std::string& text);
    virtual void SetSubItemData(int32_t row, int32_t column, void* data);
    virtual void* GetSubItemData(int32_t row, int32_t column);
    // Client rectangle of a cell at a display position; false when scrolled away.
    virtual bool GetCellRect(int32_t position, int32_t column, tRect& rect);
    // Column of the header under the point, or -1.
    virtual int32_t HeaderHitTest(int32_t x, int32_t y);
    // Display position under the point and its column, or -1.
    virtual int32_t ItemHitTest(int32_t x, int32_t y, int32_t* column);

    void SortBy(int32_t column, bool ascending);
    bool IsValidRow(int32_t row) const { return row >= 0 && row < static_cast<int32_t>(Rows.size()); }
    int32_t PositionOf(int32_t row) const;

    std::vector<GUI::tListColumn> ColumnsInfo;
    std::vector<GUI::tListRow> Rows;
    std::vector<int32_t> DisplayOrder;
    int32_t HeaderHeight = 12;
    int32_t ItemHeight = 12;
    int32_t Selection = -1;
    int32_t HoverRow = -1;
    int32_t FirstVisible = 0;
    int32_t PressedColumn = -1;
    int32_t SortColumn = -1;
    bool SortAscending = true;
    GUI::tListCompare Compare;
    std::map<int32_t, tImageSection> ItemImages;
    ScrollBar* VerticalBar = nullptr;
    ScrollBar* HorizontalBar = nullptr;
    uint64_t LastClickTick = 0;
    bool ClickArmed = true;

protected:
    AbstractListCtrl(const AbstractListCtrl& other);
    void CreateBars();
    int32_t HeaderSpace() const { return (Style & GUI::LCS_HEADER) != 0 ? HeaderHeight : 0; }
    int32_t VisibleRows() const;
    void ScrollToPosition(int32_t position);
};

class GUIListControl : public AbstractListCtrl<GUIComponent, GUIScrollBar>
{
public:
    GUIListControl(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id)
        : AbstractListCtrl(x, y, width, height, id)
    {
    }
    ICloneAble* Clone() const override;

protected:
    GUIListControl(const GUIListControl& other) = default;
};
