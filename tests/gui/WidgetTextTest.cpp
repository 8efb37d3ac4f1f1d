// Labels, images and edit fields: double clicks with a stepped clock, typing
// filters, keyboard and mouse selection, the clipboard, multi-line editing, the
// caret and what the field draws.
#include "gui/GUIEdit.h"
#include "gui/GUIHottip.h"
#include "gui/GUILabel.h"

#include "gui/WidgetTestSupport.h"

#include <gtest/gtest.h>

using namespace GUI;
using GuiTest::FakeClipboard;
using GuiTest::FakeClock;
using GuiTest::WidgetFixture;

namespace
{
struct EditFixture : WidgetFixture
{
    GUIEdit* Field(uint32_t style, int32_t w = 200, int32_t h = 24)
    {
        auto* edit = Put(new GUIEdit(0, 0, w, h, 5, style));
        edit->SetFont(font);
        displayer.SetFocus(edit);
        return edit;
    }
};
} // namespace

TEST(WidgetLabelTest, DoubleClickWithinTheSystemTime)
{
    WidgetFixture f;
    auto* label = f.Put(new GUILabel(0, 0, 100, 20, 8));
    const uint64_t start = FakeClock::Now();
    const uint64_t presses[] = {start + 1000, start + 1200, start + 1400, start + 2500, start + 2900};
    for (uint64_t at : presses)
    {
        FakeClock::Now() = at;
        f.Click(10, 10);
    }
    // The 2nd and 3rd press follow quickly, the 4th is late, the 5th quick again.
    EXPECT_EQ(f.Types({OET_DOUBLE_CLICKED}, label).size(), 3u);
    EXPECT_EQ(label->Flags & CF_TAB_STOP, 0u);
    EXPECT_NE(label->Flags & CF_NO_CLICK_FOCUS, 0u);
    EXPECT_EQ(f.displayer.GetFocus(), nullptr);
}

TEST(WidgetLabelTest, DrawingMarginsAndPicture)
{
    WidgetFixture f;
    auto* label = f.Put(new GUILabel(10, 10, 100, 40, 8));
    label->SetFont(f.font);
    label->SetCaption("Hi");
    label->Colors[8] = 0xFF000008;
    label->Margins[0] = 20;
    label->TextAlignment = TA_LEFT | TA_TOP;
    f.Draw();
    EXPECT_TRUE(f.Drew("DrawText 30,10 \"Hi\" FF000008 0"));

    auto* image = f.Put(new GUIImage(200, 10, 64, 32, 9));
    image->Colors[COLOR_INDEX_BUTTON_FACE] = 0xFFFFFFFF;
    f.Draw();
    EXPECT_FALSE(f.Drew("DrawSection 200,10 64x32 texture FFFFFFFF"));
    image->Picture = GuiTest::TestSection(16, 16);
    f.Draw();
    EXPECT_TRUE(f.Drew("DrawSection 200,10 64x32 texture FFFFFFFF"));
}

TEST(WidgetEditTest, TypingFilters)
{
    struct Case
    {
        uint32_t style;
        const char* allowed;
        int32_t max;
        const char* typed;
        const char* expected;
    };
    const Case cases[] = {
        {ES_INTEGER, "", -1, "-12-3", "-123"},
        {ES_INTEGER, "", -1, "12.5", "125"},
        {ES_INTEGER | ES_NO_NEGATIVE, "", -1, "-12", "12"},
        {ES_DECIMAL, "", -1, "-1.2.3", "-1.23"},
        {ES_DECIMAL | ES_NO_NEGATIVE, "", -1, "-.5x", ".5"},
        {ES_UPPERCASE, "", -1, "abC1", "ABC1"},
        {ES_LOWERCASE, "", -1, "AbC", "abc"},
        {0, "ab", -1, "abcab", "abab"},
        {0, "", 3, "abcd", "abc"},
        {ES_READONLY, "", -1, "abc", ""},
    };
    for (const Case& c : cases)
    {
        EditFixture f;
        GUIEdit* edit = f.Field(c.style);
        edit->AllowedCharacters = c.allowed;
        edit->SetMaxCharacters(c.max);
        f.Type(c.typed);
        EXPECT_EQ(edit->GetCaption(), c.expected) << c.typed;
        EXPECT_EQ(f.Types({OET_EDIT_CHANGED}, edit).size(), std::string(c.expected).size()) << c.typed;
    }
}

TEST(WidgetEditTest, MaxCharactersStillLetsASelectionBeReplaced)
{
    EditFixture f;
    GUIEdit* edit = f.Field(0);
    edit->SetMaxCharacters(3);
    f.Type("abc");
    f.KeyDown(KEY_LEFT, KEY_EXTRA_SHIFT);
    f.Type("x");
    EXPECT_EQ(edit->GetCaption(), "abx");
    edit->SetSelection(-1, -1, -1, -1);
    f.Type("z");
    EXPECT_EQ(edit->GetCaption(), "z");
}

TEST(WidgetEditTest, KeyboardSelectionAndClipboard)
{
    EditFixture f;
    GUIEdit* edit = f.Field(0);
    f.Type("hello world");
    f.KeyDown(KEY_HOME);
    for (int i = 0; i < 6; ++i)
        f.KeyDown(KEY_RIGHT);
    f.KeyDown(KEY_END, KEY_EXTRA_SHIFT);
    EXPECT_EQ(edit->GetSelectedText(), "world");
    f.KeyDown(KEY_C, KEY_EXTRA_CTRL);
    EXPECT_EQ(FakeClipboard::Text(), "world");
    f.recorder.Clear();
    f.KeyDown(KEY_DELETE);
    EXPECT_EQ(edit->GetCaption(), "hello ");
    EXPECT_EQ(f.Types({OET_EDIT_CHANGED}, edit).size(), 1u);

    // Paste at the start; cut the first word; a plain move drops the selection.
    f.KeyDown(KEY_HOME);
    f.KeyDown(KEY_V, KEY_EXTRA_CTRL);
    EXPECT_EQ(edit->GetCaption(), "worldhello ");
    f.KeyDown(KEY_HOME);
    for (int i = 0; i < 5; ++i)
        f.KeyDown(KEY_RIGHT, KEY_EXTRA_SHIFT);
    f.KeyDown(KEY_X, KEY_EXTRA_CTRL);
    EXPECT_EQ(edit->GetCaption(), "hello ");
    EXPECT_EQ(FakeClipboard::Text(), "world");
    f.KeyDown(KEY_END, KEY_EXTRA_SHIFT);
    EXPECT_TRUE(edit->HasSelection());
    f.KeyDown(KEY_LEFT);
    EXPECT_FALSE(edit->HasSelection());

    // Backspace at column 0 does nothing; keys are ignored by a read-only field.
    f.KeyDown(KEY_HOME);
    f.recorder.Clear();
    f.KeyDown(KEY_BACKSPACE);
    EXPECT_EQ(edit->GetCaption(), "hello ");
    EXPECT_TRUE(f.Types({OET_EDIT_CHANGED}).empty());
    edit->ModifyStyle(ES_READONLY, 0);
    f.KeyDown(KEY_DELETE);
    EXPECT_EQ(edit->GetCaption(), "hello ");
}

TEST(WidgetEditTest, MultiLineEditing)
{
    EditFixture f;
    GUIEdit* edit = f.Field(ES_MULTILINE, 200, 100);
    ASSERT_NE(edit->VerticalBar, nullptr);
    ASSERT_NE(edit->HorizontalBar, nullptr);
    EXPECT_EQ(edit->VerticalBar->ID, EDIT_VERTICAL_BAR_ID);
    EXPECT_EQ(edit->HorizontalBar->ID, EDIT_HORIZONTAL_BAR_ID);

    FakeClipboard::Text() = "a\r\nbcd";
    f.KeyDown(KEY_V, KEY_EXTRA_CTRL);
    EXPECT_EQ(edit->Lines, (std::vector<std::string>{"a", "bcd"}));
    EXPECT_EQ(edit->GetCaption(), "a\r\nbcd");

    // Up keeps the column but clamps it to the shorter line; Return splits the line.
    f.KeyDown(KEY_UP);
    EXPECT_EQ(edit->CaretLine, 0);
    EXPECT_EQ(edit->CaretColumn, 1);
    f.KeyDown(KEY_RETURN);
    EXPECT_EQ(edit->Lines, (std::vector<std::string>{"a", "", "bcd"}));
    EXPECT_EQ(edit->CaretLine, 1);
    // Delete at the end of a line joins the next one.
    f.KeyDown(KEY_DELETE);
    EXPECT_EQ(edit->Lines, (std::vector<std::string>{"a", "bcd"}));
    // A selection over a line break comes out with "\n".
    edit->SetSelection(0, 0, 1, 2);
    EXPECT_EQ(edit->GetSelectedText(), "a\nbc");

    // Return with the notify style reports instead of splitting.
    edit->ModifyStyle(ES_NOTIFY_ENTER, 0);
    f.recorder.Clear();
    f.KeyDown(KEY_END, KEY_EXTRA_CTRL);
    f.KeyDown(KEY_RETURN);
    EXPECT_EQ(f.Types({OET_EDIT_ENTER, OET_EDIT_CHANGED}, edit), (std::vector<int32_t>{OET_EDIT_ENTER}));

    // Dropping the style removes the bars.
    edit->ModifyStyle(0, ES_MULTILINE);
    EXPECT_EQ(edit->VerticalBar, nullptr);
    EXPECT_EQ(edit->HorizontalBar, nullptr);
}

TEST(WidgetEditTest, VerticalScrollingFollowsTheCaret)
{
    EditFixture f;
    GUIEdit* edit = f.Field(ES_MULTILINE, 200, 84); // (84 - 20) / 20 = 3 lines visible
    edit->SetCaption("1\n2\n3\n4\n5\n6");
    EXPECT_EQ(edit->VisibleLines, 3);
    EXPECT_EQ(edit->CaretLine, 5);
    EXPECT_EQ(edit->FirstLine, 3);
    f.KeyDown(KEY_HOME, KEY_EXTRA_CTRL);
    EXPECT_EQ(edit->FirstLine, 0);
    // The bar reports a scroll position, which becomes the first line.
    edit->VerticalBar->SetPosition(2);
    EXPECT_EQ(edit->FirstLine, 2);
}

TEST(WidgetEditTest, MouseSelection)
{
    EditFixture f;
    GUIEdit* edit = f.Field(0);
    edit->SetCaption("abcdef");
    // Eight units per character: x 12 lies in the right half of "b", x 36 in "e".
    f.MouseAt(12, 10);
    f.MouseAt(12, 10, MOUSE_LEFT);
    f.MouseAt(36, 10, MOUSE_LEFT);
    f.MouseAt(36, 10);
    EXPECT_EQ(edit->GetSelectedText(), "cde");
    EXPECT_EQ(f.displayer.GetCaptureComponent(), nullptr);
    // A click without dragging leaves only the caret.
    f.Click(2, 10);
    EXPECT_FALSE(edit->HasSelection());
    EXPECT_EQ(edit->CaretColumn, 0);
}

TEST(WidgetEditTest, DrawingTextSelectionAndCaret)
{
    EditFixture f;
    GUIEdit* edit = f.Field(0);
    edit->Colors[8] = 0xFF000008;
    edit->Colors[14] = 0xFF000014;
    edit->Colors[32] = 0xFF000032;
    f.displayer.DefaultColors[13] = 0xFF000013;
    f.Type("abcd");
    f.KeyDown(KEY_LEFT, KEY_EXTRA_SHIFT);
    f.KeyDown(KEY_LEFT, KEY_EXTRA_SHIFT);
    f.Draw();
    // "ab" normal, "cd" selected over the highlight, caret at x 16 (row at y 2).
    EXPECT_TRUE(f.Drew("DrawText 0,2 \"ab\" FF000008 0"));
    EXPECT_TRUE(f.Drew("FillRect 16,2 16x20 FF000013"));
    EXPECT_TRUE(f.Drew("DrawText 16,2 \"cd\" FF000014 0"));
    EXPECT_TRUE(f.Drew("FillRect 16,2 2x20 FF000032"));
    // The caret blinks: hidden in the second half of each second, and without focus.
    edit->Update(0.6f);
    f.Draw();
    EXPECT_FALSE(f.Drew("FillRect 16,2 2x20 FF000032"));
    edit->Update(0.5f);
    f.displayer.SetFocus(nullptr);
    f.Draw();
    EXPECT_FALSE(f.Drew("FillRect 16,2 2x20 FF000032"));
}

TEST(WidgetHottipTest, ShownAfterTheDelayAndHiddenOnLeave)
{
    struct Case
    {
        int32_t targetY;
        tPoint expected;
    };
    // Above the target, centred; near the bottom pulled up to end 20 above it.
    const Case cases[] = {{500, {136, 474}}, {590, {136, 556}}};
    for (const Case& c : cases)
    {
        WidgetFixture f;
        auto* panel = f.Put(new GUIComponent(0, 0, 800, 600));
        auto* target = f.Put(new GUIButton(100, c.targetY, 100, 10, 77), panel);
        auto* tip = new GUIHottip();
        tip->AttachTo = 77;
        tip->SetCaption("Tip");
        f.Put(tip, panel);
        tip->SetFont(f.font);
        EXPECT_EQ(tip->Width, 28);
        EXPECT_EQ(tip->Height, 24);
        EXPECT_EQ(tip->Target, target);

        f.MouseAt(150, c.targetY + 5);
        f.displayer.Update(0.3f);
        EXPECT_TRUE(tip->IsHidden());
        f.displayer.Update(0.3f);
        EXPECT_FALSE(tip->IsHidden());
        EXPECT_EQ(tip->Parent, &f.displayer);
        EXPECT_EQ(tip->X, c.expected.X);
        EXPECT_EQ(tip->Y, c.expected.Y);

        f.MouseAt(700, 100);
        EXPECT_TRUE(tip->IsHidden());
        f.displayer.Update(1.0f);
        EXPECT_TRUE(tip->IsHidden());
    }
}

TEST(WidgetHottipTest, TargetDeletedFirst)
{
    WidgetFixture f;
    auto* target = f.Put(new GUIButton(100, 100, 100, 10, 77));
    auto* tip = new GUIHottip();
    tip->AttachTo = 77;
    f.Put(tip);
    ASSERT_EQ(tip->Target, target);
    f.MouseAt(150, 105);
    f.screen->Delete(target);
    f.displayer.Update(1.0f);
    EXPECT_EQ(tip->Target, nullptr);
    EXPECT_TRUE(tip->IsHidden());
}

TEST(WidgetHottipTest, PlacedBeforeItsTarget)
{
    WidgetFixture f;
    auto* tip = new GUIHottip();
    tip->AttachTo = 77;
    f.Put(tip);
    EXPECT_EQ(tip->Target, nullptr);
    auto* target = f.Put(new GUIButton(100, 100, 100, 10, 77));
    f.displayer.Update(0.0f);
    EXPECT_EQ(tip->Target, target);
    f.MouseAt(150, 105);
    f.displayer.Update(0.6f);
    EXPECT_FALSE(tip->IsHidden());
}

TEST(WidgetEditTest, WordWrapAndAutoScroll)
{
    EditFixture f;
    // 180 units of text beside the bar; a line breaks once it reaches 180 - 8 ("W").
    GUIEdit* wrapped = f.Field(ES_MULTILINE | ES_WORDWRAP, 200, 100);
    EXPECT_EQ(wrapped->HorizontalBar->Height, 0);
    EXPECT_TRUE(wrapped->HorizontalBar->IsHidden()) << "a flat bar is not shown";
    wrapped->ModifyStyle(0, ES_WORDWRAP);
    EXPECT_FALSE(wrapped->HorizontalBar->IsHidden());
    wrapped->ModifyStyle(ES_WORDWRAP, 0);
    EXPECT_TRUE(wrapped->HorizontalBar->IsHidden());
    f.Type("aaaa bbbb cccc dddd eeee");
    EXPECT_EQ(wrapped->Lines, (std::vector<std::string>{"aaaa bbbb cccc dddd ", "eeee"}));
    EXPECT_EQ(wrapped->CaretLine, 1);
    EXPECT_EQ(wrapped->CaretColumn, 4);

    // A single line of 100 units scrolls in steps of three columns to keep the caret
    // within 100 - 2 * 8 units, and back when the caret goes home.
    auto* line = f.Put(new GUIEdit(0, 200, 100, 24, 6, ES_AUTOSCROLL));
    line->SetFont(f.font);
    f.displayer.SetFocus(line);
    f.Type("abcdefghijklmno");
    EXPECT_EQ(line->FirstColumn, 6);
    EXPECT_EQ(line->CaretX, 72);
    f.KeyDown(KEY_HOME);
    EXPECT_EQ(line->FirstColumn, 0);
    EXPECT_EQ(line->CaretX, 0);
}

TEST(WidgetScrollBarTest, ArrowPicturesFromTheBarsSkin)
{
    WidgetFixture f;
    auto* bar = f.Put(new GUIScrollBar(0, 0, 20, 200, 0, 9));
    bar->SetCustomSection(SECTION_ARROW_UP, GuiTest::TestSection(7, 7));
    bar->SetCustomSection(SECTION_ARROW_LEFT, GuiTest::TestSection(5, 5)); // not for a vertical bar
    ASSERT_EQ(bar->DecButton->CustomSections.count(SECTION_BUTTON_IMAGE), 1u);
    EXPECT_EQ(bar->DecButton->CustomSections[SECTION_BUTTON_IMAGE].Width, 7);
    EXPECT_EQ(bar->IncButton->CustomSections.count(SECTION_BUTTON_IMAGE), 0u);
}
