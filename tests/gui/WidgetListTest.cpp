// List boxes, image lists and combo boxes: selection by keys and clicks, double
// clicks with a stepped clock, hover reports, the scroll bar that follows the
// selection, the bar that hides itself, drawing, and the combo box drop-down.
#include "gui/GUIComboBox.h"
#include "gui/GUIListBox.h"

#include "gui/WidgetTestSupport.h"
#include "text/XMLElement.h"

#include <gtest/gtest.h>

using namespace GUI;
using GuiTest::FakeClock;
using GuiTest::WidgetFixture;

namespace
{
// 120 x 60 with rows of 12: five rows fit beside the 20-unit bar.
GUIListBox* TenItems(WidgetFixture& f, uint32_t style)
{
    auto* list = f.Put(new GUIListBox(0, 0, 120, 60, 6, style));
    for (int i = 0; i < 10; ++i)
        list->AddItem("item" + std::to_string(i), 100 + i);
    return list;
}
} // namespace

TEST(WidgetListBoxTest, KeysMoveTheSelection)
{
    struct Step
    {
        uint16_t key;
        int32_t expected;
    };
    const Step steps[] = {
        {KEY_UP, 0},   {KEY_UP, 0},   {KEY_DOWN, 1},    {KEY_END, 9},  {KEY_DOWN, 9},
        {KEY_PRIOR, 4}, {KEY_PRIOR, 0}, {KEY_NEXT_PAD, 5}, {KEY_NEXT, 9}, {KEY_HOME_PAD, 0},
    };
    WidgetFixture f;
    GUIListBox* list = TenItems(f, 0); // keys select even without click selection
    f.displayer.SetFocus(list);
    for (const Step& s : steps)
    {
        f.KeyDown(s.key);
        EXPECT_EQ(list->GetSelection(), s.expected) << "key " << s.key;
    }
    // Only real changes are reported; the first Up selects item 0 from none.
    EXPECT_EQ(f.Params(OET_SELECTION_CHANGED, list), (std::vector<intptr_t>{0, 1, 9, 4, 0, 5, 9, 0}));

    // Clearing reports -1 even when nothing is selected.
    list->SetSelection(-1);
    list->SetSelection(-1);
    EXPECT_EQ(f.Params(OET_SELECTION_CHANGED, list).size(), 10u);
    list->SetSelection(10); // beyond the items: ignored
    EXPECT_EQ(list->GetSelection(), -1);
}

TEST(WidgetListBoxTest, SelectionScrollsIntoView)
{
    WidgetFixture f;
    GUIListBox* list = TenItems(f, 0);
    EXPECT_EQ(list->VisibleRows, 5);
    EXPECT_EQ(list->Bar->Width, 20);
    list->SetSelection(9);
    EXPECT_EQ(list->FirstVisible, 5);
    // The last item ends the scrolling: no empty row below it.
    EXPECT_EQ(list->Bar->Maximum, 5);
    list->Bar->SetPosition(100);
    EXPECT_EQ(list->FirstVisible, 5);
    tRect rect;
    EXPECT_TRUE(list->GetItemRect(9, rect));
    EXPECT_EQ(rect.Top, 48);
    EXPECT_EQ(rect.Right, 100);
    EXPECT_FALSE(list->GetItemRect(2, rect));
    list->SetSelection(1);
    EXPECT_EQ(list->FirstVisible, 1);
    EXPECT_EQ(list->GetSelectedData(), 101);
    EXPECT_EQ(list->FindItem("item7"), 7);
    EXPECT_EQ(list->FindItemByData(104), 4);
    EXPECT_EQ(list->GetItemText(42), "");

    // Few items with the self-hiding bar: no bar, full width.
    auto* few = f.Put(new GUIListBox(200, 0, 120, 60, 7, LBS_AUTOHIDE_BAR));
    few->AddItem("a", 1);
    few->AddItem("b", 2);
    EXPECT_EQ(few->Bar->Width, 0);
    EXPECT_TRUE(few->Bar->IsHidden()) << "a flat bar is not shown";
    EXPECT_EQ(few->ItemWidth, 120);
    few->SetSize(120, 12);
    few->SetSize(120, 60);
    for (int i = 0; i < 6; ++i)
        few->AddItem("more", 0);
    EXPECT_EQ(few->Bar->Width, 20);
    EXPECT_FALSE(few->Bar->IsHidden());
    EXPECT_EQ(few->ItemWidth, 100);
}

TEST(WidgetListBoxTest, ClicksSelectAndDoubleClick)
{
    WidgetFixture f;
    GUIListBox* list = TenItems(f, LBS_CLICK_SELECT);
    const uint64_t start = FakeClock::Now();
    f.Click(50, 29); // row 2
    EXPECT_EQ(list->GetSelection(), 2);
    ASSERT_NE(f.recorder.Last(OET_SELECTION_CHANGED), nullptr);
    EXPECT_EQ(f.recorder.Last(OET_SELECTION_CHANGED)->Param2, 102);
    FakeClock::Now() = start + 300;
    f.Click(50, 29);
    EXPECT_EQ(f.Params(OET_ITEM_DOUBLE_CLICKED, list), (std::vector<intptr_t>{2}));
    FakeClock::Now() = start + 1000; // too late
    f.Click(50, 29);
    FakeClock::Now() = start + 1100; // another item is no double click either
    f.Click(50, 41);
    EXPECT_EQ(list->GetSelection(), 3);
    EXPECT_EQ(f.Params(OET_ITEM_DOUBLE_CLICKED, list).size(), 1u);
    // A click on the bar is the bar's: it scrolls, it does not select.
    f.Click(110, 55);
    EXPECT_EQ(list->GetSelection(), 3);
    EXPECT_EQ(list->FirstVisible, 1);
}

TEST(WidgetListBoxTest, HoverWithoutClickSelection)
{
    WidgetFixture f;
    GUIListBox* list = TenItems(f, 0);
    f.MouseAt(50, 5);
    f.MouseAt(50, 17);
    f.Click(50, 17);
    EXPECT_EQ(list->GetSelection(), -1);
    f.MouseAt(300, 300);
    EXPECT_EQ(f.Params(OET_ITEM_HOVER, list), (std::vector<intptr_t>{0, 1, -1}));

    // Emptying the list reports the hovered item going away.
    f.MouseAt(50, 5);
    f.recorder.Clear();
    list->ResetContent();
    EXPECT_EQ(f.Params(OET_ITEM_HOVER, list), (std::vector<intptr_t>{0}));
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_EQ(list->HoverItem, -1);
}

TEST(WidgetListBoxTest, Drawing)
{
    WidgetFixture f;
    GUIListBox* list = TenItems(f, 0);
    list->SetFont(f.font);
    list->ItemHeight = 20;
    list->Layout();
    list->Colors[8] = 0xFF000008;
    list->Colors[13] = 0xFF000013;
    list->Colors[14] = 0xFF000014;
    list->TextAlignment = TA_LEFT | TA_TOP;
    list->SetSelection(1);
    f.Draw();
    EXPECT_TRUE(f.Drew("FillRect 0,20 100x20 FF000013"));
    EXPECT_TRUE(f.Drew("DrawText 0,0 \"item0\" FF000008 0"));
    EXPECT_TRUE(f.Drew("DrawText 0,20 \"item1\" FF000014 0"));
    EXPECT_TRUE(f.Drew("DrawText 0,40 \"item2\" FF000008 0"));
    EXPECT_FALSE(f.DrewPrefix("DrawText 0,60"));

    auto* images = f.Put(new GUIImageList(300, 0, 120, 60, 8));
    images->SetItemSize(30, 100);
    images->AddImage(GuiTest::TestSection(8, 8), 1);
    images->AddImage(GuiTest::TestSection(8, 8), 2);
    images->SetSelection(1);
    f.Draw();
    EXPECT_TRUE(f.Drew("DrawSection 300,0 100x30 texture FFFFFFFF"));
    EXPECT_TRUE(f.Drew("FillRect 300,30 100x30 80FFFFFF"));
    images->RemoveImage(0);
    EXPECT_EQ(images->GetSelection(), 0);
    EXPECT_EQ(images->GetItemData(0), 2);
}

TEST(WidgetComboBoxTest, DropDownChooseAndClose)
{
    WidgetFixture f;
    auto* combo = f.Put(new GUIComboBox(10, 10, 150, 30, 11));
    combo->SetFont(f.font);
    EXPECT_EQ(combo->Height, 20);
    combo->AddItem("alpha", 1);
    combo->AddItem("beta", 2);
    combo->AddItem("gamma", 3);
    auto* other = f.Put(new GUIButton(400, 400, 50, 20, 12));

    // The drop button shows the list on the root, below the edit, with the focus.
    f.Click(150, 20);
    ASSERT_TRUE(combo->DroppedDown);
    EXPECT_EQ(combo->DropList->Parent, &f.displayer);
    EXPECT_FALSE(combo->DropList->IsHidden());
    EXPECT_EQ(combo->DropList->X, 10);
    EXPECT_EQ(combo->DropList->Y, 30);
    EXPECT_EQ(combo->DropList->ClientRect.Height(), 60);
    // The keys stay with the combo while its list is shown.
    EXPECT_EQ(f.displayer.GetFocus(), combo);

    // Choosing closes it, shows the text and reports; the release does not reopen.
    f.Click(50, 31 + 20 + 5);
    EXPECT_FALSE(combo->DroppedDown);
    EXPECT_EQ(combo->DropList->Parent, nullptr);
    EXPECT_EQ(combo->EditPart->GetCaption(), "beta");
    EXPECT_EQ(combo->GetSelectedText(), "beta");
    ASSERT_NE(f.recorder.Last(OET_COMBO_SELECTION_CHANGED), nullptr);
    EXPECT_EQ(f.recorder.Last(OET_COMBO_SELECTION_CHANGED)->Param1, 1);
    EXPECT_EQ(f.recorder.Last(OET_COMBO_SELECTION_CHANGED)->Param2, 2);
    EXPECT_EQ(f.displayer.GetFocus(), combo);

    // The wheel over the closed combo steps through the items: down to the next.
    f.Wheel(40, 20, false);
    EXPECT_EQ(combo->GetSelectedText(), "gamma");
    f.Wheel(40, 20, true);
    f.Wheel(40, 20, true);
    EXPECT_EQ(combo->GetSelectedText(), "alpha");

    // A click on the edit drops down; the focus going elsewhere closes up.
    f.Click(40, 20);
    ASSERT_TRUE(combo->DroppedDown);
    f.displayer.SetFocus(other);
    EXPECT_FALSE(combo->DroppedDown);
    EXPECT_EQ(combo->DropList->Parent, nullptr);

    // Deleted while dropped: the list goes with the tree, nothing leaks or dangles.
    f.Click(150, 20);
    ASSERT_TRUE(combo->DroppedDown);
    f.screen->Delete(combo);
    f.displayer.Update(0.0f);
}

TEST(WidgetComboBoxTest, KeyboardChoosesAndDrops)
{
    WidgetFixture f;
    auto* combo = f.Put(new GUIComboBox(10, 10, 150, 30, 11));
    combo->SetFont(f.font);
    for (const char* item : {"alpha", "beta", "gamma"})
        combo->AddItem(item, 0);
    f.displayer.SetFocus(combo);

    struct Step
    {
        uint16_t key;
        int32_t extra;
        const char* selected;
        bool dropped;
    };
    const Step steps[] = {
        {KEY_DOWN, 0, "alpha", false},            // from no choice to the first
        {KEY_DOWN_PAD, 0, "beta", false},         // Down: the next
        {KEY_DOWN, 0, "gamma", false},            //
        {KEY_DOWN, 0, "gamma", false},            // stays at the last
        {KEY_UP, 0, "beta", false},               // Up: the one above
        {KEY_F4, 0, "beta", true},                // F4 drops the list
        {KEY_UP_PAD, 0, "alpha", true},           // steps through the shown list
        {KEY_RETURN, 0, "alpha", false},          // Return closes it
        {KEY_DOWN, KEY_EXTRA_ALT, "alpha", true}, // Alt+Down drops it
        {KEY_F4, 0, "alpha", false},              // F4 again closes it
    };
    for (const Step& step : steps)
    {
        f.KeyDown(step.key, step.extra);
        EXPECT_EQ(combo->GetSelectedText(), step.selected) << step.key;
        EXPECT_EQ(combo->DroppedDown, step.dropped) << step.key;
        EXPECT_EQ(combo->EditPart->GetCaption(), step.selected) << step.key;
        EXPECT_EQ(f.displayer.GetFocus(), combo) << step.key;
    }
}

TEST(WidgetComboBoxTest, ADescribedComboShowsItsChoice)
{
    struct Case
    {
        const char* selected; // the "Selected" attribute, null when absent
        int items;
        const char* shown;
    };
    const Case cases[] = {
        {nullptr, 3, "alpha"}, // the first entry unless told otherwise
        {"2", 3, "gamma"},     //
        {"-1", 3, ""},         // deliberately none
        {"9", 3, ""},          // beyond the entries: none
        {nullptr, 0, ""},      // nothing to show
    };
    for (const Case& c : cases)
    {
        WidgetFixture f;
        Brellik::Strings::XMLElement element("Component");
        element.SetAttribute("Class", "Combobox");
        for (const auto& [name, value] :
             {std::pair{"X", "10"}, {"Y", "10"}, {"Width", "150"}, {"Height", "20"}})
            element.SetAttribute(name, value);
        if (c.selected != nullptr)
            element.SetAttribute("Selected", c.selected);
        const char* names[] = {"alpha", "beta", "gamma"};
        for (int i = 0; i < c.items; ++i)
        {
            auto item = std::make_unique<Brellik::Strings::XMLElement>("Item");
            item->SetAttribute("Text", names[i]);
            item->SetAttribute("Data", std::to_string(10 + i));
            element.AddChild(std::move(item));
        }
        auto* combo = f.Put(new GUIComboBox(10, 10, 150, 30, 11));
        combo->SetFont(f.font);
        combo->ParseXML(&element, nullptr);
        const std::string label = c.selected != nullptr ? c.selected : "(none)";
        EXPECT_EQ(combo->EditPart->GetCaption(), c.shown) << label;
        EXPECT_EQ(combo->GetSelectedText(), c.shown) << label;
        // The closed field draws what it shows (beside the drop button's "V").
        f.Draw();
        std::vector<std::string> texts;
        for (const std::string& call : f.renderer.Matching("DrawText "))
            if (call.find("\"V\"") == std::string::npos && call.find("\"\"") == std::string::npos)
                texts.push_back(call);
        EXPECT_EQ(texts.size(), *c.shown != '\0' ? 1u : 0u) << label;
        for (const std::string& call : texts)
            EXPECT_NE(call.find(std::string("\"") + c.shown + "\""), std::string::npos) << call;
    }
}
