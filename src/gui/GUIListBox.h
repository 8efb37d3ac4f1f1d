// Item lists: GUIListBox (a scrollable list of text items, optionally flowing into
// several columns) and GUIImageList (the same list showing image sections). Both
// are AbstractListBox over a vertical scroll bar the list makes for itself.
//
// Ownership: the scroll bar is a child of the list. Item sections are copied; their
// textures are not owned.
#pragma once

#include "gui/GUIComponent.h"
#include "gui/GUIScrollBar.h"
#include "gui/GUIWidgetSupport.h"

#include <string>
#include <vector>

namespace GUI
{
// List style bit: a click selects the item under the mouse.
inline constexpr uint32_t LBS_CLICK_SELECT = 0x1;
// List style bit: items flow into Columns columns of ItemWidth.
inline constexpr uint32_t LBS_MULTICOLUMN = 0x2;
// List style bit: the scroll bar goes while every item fits.
inline constexpr uint32_t LBS_AUTOHIDE_BAR = 0x4;
// List style bit: no highlight of the item under the mouse.
inline constexpr uint32_t LBS_NO_HOVER = 0x8;

// Output events of the list widgets.
enum ListOutputEvent : int32_t
{
    OET_ITEM_HOVER = 0x1200,         // P1 item under the mouse or -1, P2 its data
    OET_OWNER_DRAW_ITEM = 0x1301,    // list control, local: P1 = tListDrawItem*
    OET_SELECTION_CHANGED = 0x7000,  // P1 selection or -1, P2 item data (list box)
    OET_ITEM_DOUBLE_CLICKED = 0x7001,
    OET_ITEM_RETURN = 0x7002,
    OET_ITEM_CLICKED = 0x7003,
    OET_HEADER_CLICKED = 0x7010,
    OET_COMBO_SELECTION_CHANGED = 0xA000,
};

// One item of a list.
struct tListItem
{
    std::string Text;    // the shown text
    int32_t Data = 0;    // the application's value
    tImageSection Image; // image lists
};
} // namespace GUI

// The list behaviour over any component class and its scroll bar's class (see the top of this file).
template <class Base, class ScrollBar> class AbstractListBox : public Base
{
public:
    GUI_WIDGET_BASE_NAMES(Base);

    // A list at (x, y) of that size with LBS_* style bits; its scroll bar is made at once.
    AbstractListBox(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id, uint32_t style = 0);

    using Base::ProcessEvent;
    bool ProcessEvent(const GUI::ComponentEvent& event) override;
    // Output events of the scroll bar: it scrolls the list.
    bool ProcessEvent(const GUI::OutputEvent& event) override;
    void DisplayContent(GUIComponentDisplayer* displayer, int32_t x, int32_t y) override;
    void ParseXML(Brellik::Strings::XMLElement* element, Brellik::IEnvironment* environment) override;
    void WriteXML(Brellik::Strings::XMLElement* element) override;
    void RebindRendererObjects(const Vantor::Asset::RendererObjectMap& objects) override;

    // Places the scroll bar and fits rows and columns to the client area.
    virtual void Layout();
    // The first item with exactly this text, or -1.
    virtual int32_t FindItem(const std::string& text);
    // The first item with this data value, or -1.
    virtual int32_t FindItemByData(int32_t data);
    // Selects an item and scrolls to it (-1: none; an invalid index is ignored); sends
    // OET_SELECTION_CHANGED.
    virtual void SetSelection(int32_t index);
    virtual int32_t GetSelection();    // the selected item, or -1
    virtual int32_t GetSelectedData(); // the data of the selected item, or 0 without one
    virtual int32_t GetItemCount();    // number of items
    // Appends an item; its index.
    virtual int32_t AddItem(const std::string& text, int32_t data);
    virtual void ResetContent();                                      // removes every item
    virtual std::string GetItemText(int32_t index);                   // empty for an index out of range
    virtual void SetItemText(int32_t index, const std::string& text); // nothing for an index out of range
    virtual void SetItemData(int32_t index, int32_t data);            // nothing for an index out of range
    virtual int32_t GetItemData(int32_t index);                       // 0 for an index out of range
    // Client coordinates; true when any of it is visible.
    virtual bool GetItemRect(int32_t index, tRect& rect);
    // The client area without the scroll bar, where items are drawn.
    virtual void GetItemsArea(tRect& rect);
    // Row height and (with LBS_MULTICOLUMN) column width, at least 1 each; lays out again.
    virtual void SetItemSize(int32_t height, int32_t width);

    std::vector<GUI::tListItem> Items; // in order
    int32_t VisibleRows = 0;           // rows that fit in the client area
    int32_t FirstVisible = 0; // first shown row
    int32_t HoverItem = -1;   // the item under the mouse, or -1
    int32_t Selection = -1;   // the selected item, or -1
    int32_t ItemWidth = 0;    // column width
    int32_t ItemHeight = 12;  // row height
    int32_t Columns = 1;      // columns the items flow into
    uint64_t LastClickTick = 0; // the widgets' clock at the last click, for double clicks
    ScrollBar* Bar = nullptr;   // the scroll bar (a child)
    bool ClickArmed = true;     // false from a click's selection until the mouse moves without the button

protected:
    AbstractListBox(const AbstractListBox& other);
    void CreateBar();
    int32_t BarWidth() const;
    // The item under a point of the client area, or -1.
    int32_t ItemAt(int32_t x, int32_t y);
    void ScrollToItem(int32_t index);
    bool IsValid(int32_t index) const { return index >= 0 && index < static_cast<int32_t>(Items.size()); }
    int32_t LastIndex() const { return static_cast<int32_t>(Items.size()) - 1; }
    virtual void DisplayItems(GUIComponentDisplayer* displayer, int32_t x, int32_t y);
    // One "Item" child element of a description: "Text" and "Data".
    virtual void AddDescribedItem(const Brellik::Strings::XMLElement& item, Brellik::IEnvironment* environment);
};

extern template class AbstractListBox<GUIComponent, GUIScrollBar>;

// The text list widget, class "Listbox".
class GUIListBox : public AbstractListBox<GUIComponent, GUIScrollBar>
{
public:
    // A list at (x, y) of that size with LBS_* style bits.
    GUIListBox(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id, uint32_t style = 0)
        : AbstractListBox(x, y, width, height, id, style)
    {
    }
    ICloneAble* Clone() const override;

protected:
    GUIListBox(const GUIListBox& other) = default;
};

// The image list widget, class "ImageList": items drawn as image sections.
class GUIImageList : public AbstractListBox<GUIComponent, GUIScrollBar>
{
public:
    // An image list at (x, y) of that size with LBS_* style bits.
    GUIImageList(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id, uint32_t style = 0);
    ICloneAble* Clone() const override;

    // The list's ProcessEvent overloads stay callable beside this one.
    using AbstractListBox::ProcessEvent;
    bool ProcessEvent(const GUI::ComponentEvent& event) override;

    // Appends an item showing the section; its index.
    virtual int32_t AddImage(const tImageSection& section, int32_t data);
    // Removes an item; nothing for an index out of range.
    virtual void RemoveImage(int32_t index);

protected:
    GUIImageList(const GUIImageList& other) = default;
    void DisplayItems(GUIComponentDisplayer* displayer, int32_t x, int32_t y) override;
    // "Image" (an image section name) and "Data".
    void AddDescribedItem(const Brellik::Strings::XMLElement& item, Brellik::IEnvironment* environment) override;
    void GiveArrowPictures();
};
