// Buttons, check boxes and radio buttons driven through the displayer's input:
// the click protocol with the mouse and the keyboard, toggles, radio groups, and
// what they draw.
#include "gui/GUIButton.h"

#include "gui/WidgetTestSupport.h"

#include <gtest/gtest.h>

using namespace GUI;
using GuiTest::WidgetFixture;

namespace
{
const std::initializer_list<int32_t> kButtonEvents = {OET_BUTTON_DOWN, OET_BUTTON_UP, OET_BUTTON_CLICKED};
}

TEST(WidgetButtonTest, MouseClickProtocol)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<tPoint, int>> moves; // mouse positions and buttons after resting on the button
        std::vector<int32_t> expected;
    };
    const tPoint on{30, 30};
    const tPoint off{300, 300};
    const Case cases[] = {
        {"click", {{on, MOUSE_LEFT}, {on, 0}}, {OET_BUTTON_DOWN, OET_BUTTON_CLICKED}},
        {"leave and come back",
         {{on, MOUSE_LEFT}, {off, MOUSE_LEFT}, {on, MOUSE_LEFT}, {on, 0}},
         {OET_BUTTON_DOWN, OET_BUTTON_UP, OET_BUTTON_DOWN, OET_BUTTON_CLICKED}},
        {"release outside", {{on, MOUSE_LEFT}, {off, MOUSE_LEFT}, {off, 0}}, {OET_BUTTON_DOWN, OET_BUTTON_UP}},
    };
    for (const Case& c : cases)
    {
        WidgetFixture f;
        auto* button = f.Put(new GUIButton(20, 20, 40, 20, 7));
        button->UserValue = 42;
        f.MouseAt(on.X, on.Y);
        for (const auto& [point, buttons] : c.moves)
            f.MouseAt(point.X, point.Y, buttons);
        EXPECT_EQ(f.Types(kButtonEvents, button), c.expected) << c.name;
        for (intptr_t p : f.Params(OET_BUTTON_CLICKED))
            EXPECT_EQ(p, 42) << c.name;
        // Nothing stays pushed or captured after the release.
        EXPECT_EQ(button->Style & (BS_PUSHED | BS_CAPTURED), 0u) << c.name;
        EXPECT_EQ(f.displayer.GetCaptureComponent(), nullptr) << c.name;
    }
}

TEST(WidgetButtonTest, KeyboardAndDisabled)
{
    WidgetFixture f;
    auto* button = f.Put(new GUIButton(20, 20, 40, 20, 7));
    f.displayer.SetFocus(button);

    // Space clicks on release, Return at once.
    f.KeyDown(KEY_SPACE);
    EXPECT_EQ(f.Types(kButtonEvents), (std::vector<int32_t>{OET_BUTTON_DOWN}));
    f.KeyUp(KEY_SPACE);
    f.KeyDown(KEY_RETURN);
    f.KeyDown(KEY_ENTER_PAD);
    EXPECT_EQ(f.Types(kButtonEvents),
              (std::vector<int32_t>{OET_BUTTON_DOWN, OET_BUTTON_CLICKED, OET_BUTTON_CLICKED, OET_BUTTON_CLICKED}));

    // A click sent by the application presses it too.
    f.recorder.Clear();
    button->ProcessEvent(ComponentEvent(CET_CLICK));
    EXPECT_EQ(f.Types(kButtonEvents), (std::vector<int32_t>{OET_BUTTON_CLICKED}));

    // Disabled: neither mouse nor keys do anything.
    f.recorder.Clear();
    button->Enable(false);
    f.Click(30, 30);
    f.KeyDown(KEY_RETURN);
    f.KeyDown(KEY_SPACE);
    f.KeyUp(KEY_SPACE);
    EXPECT_TRUE(f.Types(kButtonEvents).empty());
    EXPECT_EQ(f.displayer.GetCaptureComponent(), nullptr);
}

TEST(WidgetButtonTest, FlatStyleDropsTheEdge)
{
    WidgetFixture f;
    auto* button = f.Put(new GUIButton(0, 0, 40, 20, 1));
    EXPECT_EQ(button->Edge & EDGE_ANY, EDGE_RAISED);
    EXPECT_EQ(button->ClientRect.Left, 2);
    button->ModifyStyle(BS_FLAT, 0);
    EXPECT_EQ(button->Edge & EDGE_ANY, 0u);
    EXPECT_EQ(button->ClientRect.Left, 0);
}

TEST(WidgetButtonTest, Drawing)
{
    WidgetFixture f;
    auto* button = f.Put(new GUIButton(100, 50, 44, 24, 1));
    button->SetFont(f.font);
    button->SetCaption("OK");
    button->Colors[17] = 0xFF000017;
    button->Colors[18] = 0xFF000018;
    button->Colors[20] = 0xFF000020;
    button->Edge |= EDGE_NO_FOCUS_RECT;

    // Caption centred in the 40 x 20 client area at (102, 52): text 16 x 20.
    f.Draw();
    EXPECT_TRUE(f.Drew("DrawText 114,52 \"OK\" FF000018 0"));

    // Pushed: sunken and the caption one unit right and down, in the hover colour.
    f.MouseAt(110, 60);
    f.MouseAt(110, 60, MOUSE_LEFT);
    f.Draw();
    EXPECT_EQ(button->Edge & EDGE_ANY, EDGE_SUNKEN);
    EXPECT_TRUE(f.Drew("DrawText 115,53 \"OK\" FF000020 0"));
    f.MouseAt(110, 60);

    // Disabled: grey caption, or the disabled picture when the skin has one.
    button->Enable(false);
    f.Draw();
    EXPECT_TRUE(f.Drew("DrawText 114,52 \"OK\" FF000017 0"));
    button->SetCustomSection(SECTION_BUTTON, GuiTest::TestSection(40, 20));
    button->SetCustomSection(SECTION_BUTTON_DISABLED, GuiTest::TestSection(30, 10));
    f.Draw();
    EXPECT_TRUE(f.Drew("DrawSection 102,52 30x10 texture FFFFFFFF"));
    EXPECT_FALSE(f.Drew("DrawSection 102,52 40x20 texture FFFFFFFF"));
    button->Enable(true);
    f.Draw();
    EXPECT_TRUE(f.Drew("DrawSection 102,52 40x20 texture FFFFFFFF"));
}

TEST(WidgetCheckBoxTest, ClickTogglesAndReportsTheNewState)
{
    WidgetFixture f;
    auto* box = f.Put(new GUICheckBox(10, 10, 100, 20, 3));
    f.Click(15, 15);
    f.Click(15, 15);
    EXPECT_EQ(f.Params(OET_BUTTON_CLICKED, box), (std::vector<intptr_t>{1, 0}));
    EXPECT_FALSE(box->IsChecked());

    // Pressed and dragged away: no toggle.
    f.recorder.Clear();
    f.MouseAt(15, 15, MOUSE_LEFT);
    f.MouseAt(300, 300, MOUSE_LEFT);
    f.MouseAt(300, 300);
    EXPECT_EQ(f.Types(kButtonEvents, box), (std::vector<int32_t>{OET_BUTTON_DOWN, OET_BUTTON_UP}));
    EXPECT_FALSE(box->IsChecked());

    // SetChecked changes the style only when the state differs.
    box->SetChecked(true);
    EXPECT_TRUE(box->IsChecked());
    const uint32_t before = box->Style;
    box->SetChecked(true);
    EXPECT_EQ(box->Style, before);

    // Disabled: the press is swallowed.
    f.recorder.Clear();
    box->Enable(false);
    f.Click(15, 15);
    EXPECT_TRUE(f.Types(kButtonEvents).empty());
    EXPECT_TRUE(box->IsChecked());
}

TEST(WidgetCheckBoxTest, DrawingBoxAndCaption)
{
    WidgetFixture f;
    auto* box = f.Put(new GUICheckBox(0, 100, 200, 24, 3));
    box->SetFont(f.font);
    box->SetCaption("Sound");
    box->Colors[5] = 0xFF000005;
    box->Colors[8] = 0xFF000008;
    // Box 20 (24 - 4) at 2 from the left; caption from 2 + 20 + 4 = 26, vertically centred.
    f.Draw();
    EXPECT_TRUE(f.Drew("FillRect 2,102 20x20 FF000005"));
    EXPECT_TRUE(f.Drew("DrawText 26,102 \"Sound\" FF000008 0"));
    EXPECT_FALSE(f.DrewPrefix("DrawLine"));
    // Checked: a tick in the box (a cross reads as "off").
    box->SetChecked(true);
    f.Draw();
    EXPECT_TRUE(f.Drew("DrawLine 6,112 10,117 FF000008"));
    EXPECT_TRUE(f.Drew("DrawLine 10,117 18,107 FF000008"));
    EXPECT_FALSE(f.Drew("DrawLine 2,102 21,121 FF000008"));

    // Box at the right: the caption ends 20 + 2 + 2 units before the right edge.
    box->ModifyStyle(BS_BOX_RIGHT, 0);
    box->TextAlignment = TA_RIGHT | TA_VCENTER;
    f.Draw();
    EXPECT_TRUE(f.Drew("FillRect 180,102 20x20 FF000005"));
    EXPECT_TRUE(f.Drew("DrawText 136,102 \"Sound\" FF000008 0"));
}

TEST(WidgetRadioButtonTest, GroupsAreSiblingsOfTheSameClass)
{
    WidgetFixture f;
    auto* group = f.Put(new GUIComponent(0, 0, 400, 100));
    auto* a = f.Put(new GUIRadioButton(0, 0, 100, 20, 1), group);
    auto* b = f.Put(new GUIRadioButton(0, 30, 100, 20, 2), group);
    auto* other = f.Put(new GUICheckBox(0, 60, 100, 20, 3), group);
    other->SetChecked(true);

    // Selection happens on the move report after the release over it.
    f.Click(5, 5);
    EXPECT_TRUE(a->IsChecked());
    f.Click(5, 35);
    EXPECT_TRUE(b->IsChecked());
    EXPECT_FALSE(a->IsChecked());
    EXPECT_TRUE(other->IsChecked());
    EXPECT_EQ(f.Params(OET_BUTTON_CLICKED), (std::vector<intptr_t>{1, 1}));

    // Clicking the checked one again reports nothing.
    f.recorder.Clear();
    f.Click(5, 35);
    EXPECT_TRUE(f.Types({OET_BUTTON_CLICKED}).empty());

    // Directly on the root there is no group.
    auto* loneA = new GUIRadioButton(500, 0, 100, 20, 4);
    auto* loneB = new GUIRadioButton(500, 30, 100, 20, 5);
    f.displayer.Add(loneA);
    f.displayer.Add(loneB);
    f.Click(505, 5);
    f.Click(505, 35);
    EXPECT_TRUE(loneA->IsChecked());
    EXPECT_TRUE(loneB->IsChecked());

    // Disabled: swallowed, yet it can be enabled again.
    a->Enable(false);
    f.Click(5, 5);
    EXPECT_FALSE(a->IsChecked());
    EXPECT_TRUE(b->IsChecked());
    a->Enable(true);
    EXPECT_FALSE(a->IsDisabled());
    f.Click(5, 5);
    EXPECT_TRUE(a->IsChecked());
}

TEST(WidgetToggleTest, FocusMarkAndSpaceKey)
{
    struct Case
    {
        const char* name;
        GUIComponent* (*make)();
        std::vector<intptr_t> clicks; // OET_BUTTON_CLICKED parameters after two presses of Space
        bool checkedAfter;
    };
    const Case cases[] = {
        {"check box",
         [] { return static_cast<GUIComponent*>(new GUICheckBox(0, 100, 200, 24, 3)); },
         {1, 0},
         false},
        {"radio button",
         [] { return static_cast<GUIComponent*>(new GUIRadioButton(0, 100, 200, 24, 3)); },
         {1},
         true},
    };
    for (const Case& c : cases)
    {
        WidgetFixture f;
        GUIComponent* toggle = f.Put(c.make());
        toggle->SetFont(f.font);
        toggle->SetCaption("Sound");
        toggle->Colors[18] = 0xFF000018;
        // Caption "Sound" (40 x 20) from x 26, vertically centred: outlined 2 units wider
        // each side and one taller.
        const std::string top = "FillRect 24,101 44x1 FF000018";
        const std::string left = "FillRect 24,101 1x22 FF000018";
        f.Draw();
        EXPECT_FALSE(f.Drew(top)) << c.name << ": no mark without the focus";
        f.displayer.SetFocus(toggle);
        f.Draw();
        EXPECT_TRUE(f.Drew(top) && f.Drew(left)) << c.name << ": the focused caption is outlined";

        // Without a caption the box itself is outlined.
        toggle->SetCaption("");
        f.Draw();
        EXPECT_TRUE(f.Drew("FillRect 0,100 24x1 FF000018")) << c.name;

        for (int press = 0; press < 2; ++press)
        {
            f.KeyDown(KEY_SPACE);
            f.KeyUp(KEY_SPACE);
        }
        EXPECT_EQ(f.Params(OET_BUTTON_CLICKED, toggle), c.clicks) << c.name;
        EXPECT_EQ((toggle->Style & BS_CHECKED) != 0, c.checkedAfter) << c.name;
        EXPECT_EQ(toggle->Style & BS_PUSHED, 0u) << c.name;

        // Disabled: Space does nothing.
        f.recorder.Clear();
        toggle->Enable(false);
        f.KeyDown(KEY_SPACE);
        f.KeyUp(KEY_SPACE);
        EXPECT_TRUE(f.Types(kButtonEvents).empty()) << c.name;
    }
}

TEST(WidgetRadioButtonTest, ArrowKeysMoveThroughTheGroup)
{
    WidgetFixture f;
    auto* group = f.Put(new GUIComponent(0, 0, 400, 200));
    GUIRadioButton* radios[3] = {};
    for (int i = 0; i < 3; ++i)
    {
        radios[i] = f.Put(new GUIRadioButton(0, 40 * i, 100, 20, i + 1), group);
        if (i == 0)
            f.Put(new GUICheckBox(0, 20, 100, 20, 9), group); // not of the group
    }
    radios[0]->SetChecked(true);
    f.displayer.SetFocus(radios[0]);

    struct Step
    {
        uint16_t key;
        int chosen; // index of the checked and focused radio button afterwards
    };
    const Step steps[] = {
        {KEY_DOWN, 1}, {KEY_RIGHT_PAD, 2}, {KEY_DOWN, 0}, // round the end
        {KEY_UP, 2},   {KEY_LEFT, 1},      {KEY_UP_PAD, 0},
    };
    for (const Step& step : steps)
    {
        f.KeyDown(step.key);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(radios[i]->IsChecked(), i == step.chosen) << step.key << " " << i;
        EXPECT_EQ(f.displayer.GetFocus(), radios[step.chosen]) << step.key;
    }
    EXPECT_EQ(f.Params(OET_BUTTON_CLICKED).size(), 6u);

    // A disabled one is passed over.
    radios[1]->Enable(false);
    f.KeyDown(KEY_DOWN);
    EXPECT_TRUE(radios[2]->IsChecked());
    EXPECT_EQ(f.displayer.GetFocus(), radios[2]);
}

TEST(WidgetButtonTest, RegistryNamesAndClones)
{
    WidgetFixture f;
    std::unique_ptr<Component> button(f.displayer.Create("Button"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Width, 20);
    EXPECT_NE(dynamic_cast<GUIButton*>(button.get()), nullptr);
    std::unique_ptr<Component> copy(button->CloneComponent());
    EXPECT_NE(dynamic_cast<GUIButton*>(copy.get()), nullptr);
    EXPECT_EQ(copy->ClassName, "Button");
    std::unique_ptr<Component> box(f.displayer.Create("Checkbox"));
    EXPECT_NE(dynamic_cast<GUICheckBox*>(box.get()), nullptr);
    std::unique_ptr<Component> radio(f.displayer.Create("RadioButton"));
    EXPECT_NE(dynamic_cast<GUIRadioButton*>(radio.get()), nullptr);
    EXPECT_EQ(radio->Width, 0);
}
