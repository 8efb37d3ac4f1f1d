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
inline constexpr uint32_t LBS_CLICK_SELECT = 0x1;
inline constexpr uint32_t LBS_MULTICOLUMN = 0x2;
inline constexpr uint32_t LBS_AUTOHIDE_BAR = 0x4;
inline constexpr uint32_t LBS_NO_HOVER = 0x8;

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

struct tListItem
{
    std::string Text;
    int32_t Data = 0;
    tImageSection Image; // image lists
};
} // namespace GUI

template <class Base, class ScrollBar> class AbstractListBox : public Base
{
public:
    GUI_WIDGET_BASE_NAMES(Base);

    AbstractListBox(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id, uint32_t style = 0);

    using Base::ProcessEvent;
    bool ProcessEvent(const GUI::ComponentEvent& event) override;
    bool ProcessEvent(const GUI::OutputEvent& event) override;
    void DisplayContent(GUIComponentDisplayer* displayer, int32_t x, int32_t y) override;
    void ParseXML(Brellik::Strings::XMLElement* element, Brellik::IEnvironment* environment) override;
    void WriteXML(Brellik::Strings::XMLElement* element) override;
    void RebindRendererObjects(const Vantor::Asset::RendererObjectMap& objects) override;

    virtual void Layout();
    virtual int32_t FindItem(const std::string& text);
    virtual int32_t FindItemByData(int32_t data);
    virtual void SetSelection(int32_t index);
    virtual int32_t GetSelection();
    virtual int32_t GetSelectedData();
    virtual int32_t GetItemCount();
    virtual int32_t AddItem(const std::string& text, int32_t data);
    virtual void ResetContent();
    virtual std::string GetItemText(int32_t index);
    virtual void SetItemText(int32_t index, const std::string& text);
    virtual void SetItemData(int32_t index, int32_t data);
    virtual int32_t GetItemData(int32_t index);
    // Client coordinates; true when any of it is visible.
    virtual bool GetItemRect(int32_t index, tRect& rect);
    virtual void GetItemsArea(tRect& rect);
    virtual void SetItemSize(int32_t height, int32_t width);

    std::vector<GUI::tListItem> Items;
    int32_t VisibleRows = 0;
    int32_t FirstVisible = 0; // first shown row
    int32_t HoverItem = -1;
    int32_t Selection = -1;
    int32_t ItemWidth = 0;
    int32_t ItemHeight = 12;
    int32_t Columns = 1;
    uint64_t LastClickTick = 0;
    ScrollBar* Bar = nullptr;
    bool ClickArmed = true;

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

class GUIListBox : public AbstractListBox<GUIComponent, GUIScrollBar>
{
public:
    GUIListBox(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id, uint32_t style = 0)
        : AbstractListBox(x, y, width, height, id, style)
    {
    }
    ICloneAble* Clone() const override;

protected:
    GUIListBox(const GUIListBox& other) = default;
};

class GUIImageList : public AbstractListBox<GUIComponent, GUIScrollBar>
{
public:
    GUIImageList(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id, uint32_t style = 0);
    ICloneAble* Clone() const override;

    using AbstractListBox::ProcessEvent;
    bool ProcessEvent(const GUI::ComponentEvent& event) override;

    virtual int32_t AddImage(const tImageSection& section, int32_t data);
    virtual void RemoveImage(int32_t index);

protected:
    GUIImageList(const GUIImageList& other) = default;
    void DisplayItems(GUIComponentDisplayer* displayer, int32_t x, int32_t y) override;
    // "Image" (an image section name) and "Data".
    void AddDescribedItem(const Brellik::Strings::XMLElement& item, Brellik::IEnvironment* environment) override;
    void GiveArrowPictures();
};
