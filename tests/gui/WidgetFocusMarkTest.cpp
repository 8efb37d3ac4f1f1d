// The keyboard focus is visible on every widget Tab can reach: lists, tables and
// trees outline their rows, sliders and scroll bars their knob, a combo box its field.
#include "gui/GUIComboBox.h"
#include "gui/GUIListBox.h"
#include "gui/GUIListControl.h"
#include "gui/GUIScrollBar.h"
#include "gui/GUITreeCtrl.h"

#include "gui/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

using namespace GUI;
using GuiTest::WidgetFixture;

namespace
{
// The colour the test gives to slot 18 of each widget, and of the inner part that draws the mark,
// so a thin fill in it can be counted as part of a focus outline.
constexpr uint32_t kMarkColor = 0xFF000018;

// The bounding box of the one-pixel fills drawn in the mark's colour, and their number.
tRect OutlineOf(const std::vector<std::string>& calls, int& lines)
{
    // Starts inverted, with left and top at the largest value and right and bottom at the
    // smallest, so the first matching fill sets every edge; with no match the box stays inverted
    // and only lines, left at zero, tells the caller so.
    tRect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    lines = 0;
    for (const std::string& call : calls)
    {
        int x = 0, y = 0, w = 0, h = 0;
        unsigned color = 0;
        // A call that is not a FillRect with all five fields read, or is in another colour, is
        // skipped; %X reads the colour as hex, so "FillRect 24,101 44x1 FF000018" gives
        // 0xFF000018.
        if (std::sscanf(call.c_str(), "FillRect %d,%d %dx%d %X", &x, &y, &w, &h, &color) != 5 ||
            color != kMarkColor)
            continue;
        // Only fills one unit thin in either direction count as outline sides; a filled block in
        // the same colour, such as a 20x20 box, is left out.
        if (w != 1 && h != 1)
            continue;
        ++lines;
        // Right and bottom are exclusive ends: a fill at x 24 with width 44 stretches the box to
        // 68.
        box = tRect{std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + w),
                    std::max(box.Bottom, y + h)};
    }
    return box;
}

tRect PageClientRect(const Component* c)
{
    // The client area is relative to the component's screen rectangle: a screen rectangle at
    // (100,100) with a client left of 2 gives a page left of 102.
    tRect rect = ComponentContainer::GetScreenRect(c);
    return tRect{rect.Left + c->ClientRect.Left, rect.Top + c->ClientRect.Top,
                 rect.Left + c->ClientRect.Right, rect.Top + c->ClientRect.Bottom};
}
} // namespace

TEST(WidgetFocusMarkTest, WhatTabReachesShowsAnOutline)
{
    struct Case
    {
        const char* name;
        std::function<Component*(WidgetFixture&)> make;
        // Where the outline must lie (page units) for the widget that has the focus.
        std::function<tRect(Component*)> area;
    };
    // A scroll bar's knob belongs to its inner slider, so the knob rectangle comes from SliderPart
    // and is moved from that slider's client coordinates into page units.
    auto knobOf = [](Component* c)
    {
        auto* slider = dynamic_cast<GUISlider*>(c);
        if (slider == nullptr)
            slider = dynamic_cast<GUIScrollBar*>(c)->SliderPart;
        tRect knob;
        slider->GetKnobRect(knob);
        const tRect origin = PageClientRect(slider);
        knob.Offset(origin.Left, origin.Top);
        return knob;
    };
    const Case cases[] = {
        {"list box",
         [](WidgetFixture& f)
         {
             auto* list = f.Put(new GUIListBox(100, 100, 200, 100, 1, LBS_CLICK_SELECT));
             list->AddItem("alpha", 1);
             return list;
         },
         [](Component* c)
         {
             tRect items;
             dynamic_cast<GUIListBox*>(c)->GetItemsArea(items);
             const tRect origin = PageClientRect(c);
             items.Offset(origin.Left, origin.Top);
             return items;
         }},
        {"list control", [](WidgetFixture& f) { return f.Put(new GUIListControl(100, 100, 200, 100, 1)); },
         [](Component* c)
         {
             tRect rows = PageClientRect(c);
             rows.Top += dynamic_cast<GUIListControl*>(c)->HeaderHeight;
             return rows;
         }},
        {"tree", [](WidgetFixture& f) { return f.Put(new GUITreeCtrl(100, 100, 200, 100, 1)); },
         [](Component* c) { return PageClientRect(c); }},
        {"slider",
         [](WidgetFixture& f)
         {
             auto* slider = f.Put(new GUISlider(100, 100, 200, 20, 1, SS_HORIZONTAL));
             slider->SetRange(100, 40);
             return slider;
         },
         knobOf},
        {"scroll bar",
         [](WidgetFixture& f)
         {
             auto* bar = f.Put(new GUIScrollBar(100, 100, 200, 20, SB_HORIZONTAL, 1));
             bar->SetRange(0, 100, 20);
             // The inner slider draws the knob's mark with its own colours, so it needs the mark
             // colour too; the combo box's EditPart gets it for the same reason.
             bar->SliderPart->Colors[18] = kMarkColor;
             return bar;
         },
         knobOf},
        {"combo box",
         [](WidgetFixture& f)
         {
             auto* combo = f.Put(new GUIComboBox(100, 100, 200, 20, 1));
             combo->SetFont(f.font);
             combo->AddItem("alpha", 1);
             combo->SelectItem(0);
             combo->EditPart->Colors[18] = kMarkColor;
             return combo;
         },
         [](Component* c) { return PageClientRect(dynamic_cast<GUIComboBox*>(c)->EditPart); }},
    };
    for (const Case& c : cases)
    {
        WidgetFixture f;
        Component* widget = c.make(f);
        widget->Colors[18] = kMarkColor;
        int lines = 0;
        f.Draw();
        OutlineOf(f.renderer.calls, lines);
        // Before the focus arrives not one thin fill may appear in the mark colour.
        EXPECT_EQ(lines, 0) << c.name << ": no mark without the focus";

        f.displayer.SetFocus(widget);
        // If the widget refuses the focus, the case stops here, since the outline checks would
        // then mean nothing.
        ASSERT_EQ(f.displayer.GetFocus(), widget) << c.name;
        f.Draw();
        const tRect box = OutlineOf(f.renderer.calls, lines);
        const tRect area = c.area(widget);
        // Exactly four thin fills, one for each side of the outline.
        EXPECT_EQ(lines, 4) << c.name;
        // Strictly inside on every side, so the outline neither sits on the area's border nor is
        // cut by it.
        EXPECT_TRUE(box.Left > area.Left && box.Top > area.Top && box.Right < area.Right &&
                    box.Bottom < area.Bottom)
            << c.name << ": outline " << box.Left << "," << box.Top << "-" << box.Right << "," << box.Bottom
            << " inside " << area.Left << "," << area.Top << "-" << area.Right << "," << area.Bottom;
        // Wider than half the area: it outlines the whole, not a corner of it.
        EXPECT_GT(box.Width() * 2, area.Width()) << c.name;
    }
}
