// Sliders, scroll bars and progress bars: ranges in both directions, knob dragging
// and paging, arrow buttons and keys, the description attributes, and the filled
// part of a progress bar.
#include "gui/GUIScrollBar.h"

#include "gui/WidgetTestSupport.h"
#include "text/XMLElement.h"

#include <gtest/gtest.h>

using namespace GUI;
using GuiTest::Recorder;
using GuiTest::WidgetFixture;

TEST(WidgetScrollBarTest, KeysCountInTheDirectionOfTheRange)
{
    struct Case
    {
        int32_t minimum, maximum;
        uint16_t key;
        int32_t start, expected;
    };
    const Case cases[] = {
        {0, 100, KEY_DOWN, 50, 51},    {0, 100, KEY_UP_PAD, 50, 49},  {0, 100, KEY_NEXT, 50, 60},
        {0, 100, KEY_PRIOR, 5, 0},     {0, 100, KEY_HOME, 50, 0},     {0, 100, KEY_END_PAD, 50, 100},
        {10, 0, KEY_DOWN, 5, 4},       {10, 0, KEY_UP, 5, 6},         {10, 0, KEY_HOME, 5, 0},
        {10, 0, KEY_END, 5, 10},       {10, 0, KEY_NEXT_PAD, 5, 0},   {-5, 5, KEY_DOWN, 5, 5},
    };
    for (const Case& c : cases)
    {
        WidgetFixture f;
        auto* bar = f.Put(new GUIScrollBar(0, 0, 20, 200, 0, 9));
        bar->SetRange(c.minimum, c.maximum, 10);
        bar->SetPosition(c.start);
        ASSERT_EQ(bar->GetPosition(), c.start);
        f.displayer.SetFocus(bar);
        f.KeyDown(c.key);
        EXPECT_EQ(bar->GetPosition(), c.expected) << c.minimum << ".." << c.maximum << " key " << c.key;
        // A change is reported with the new position.
        if (c.expected != c.start)
        {
            EXPECT_EQ(f.Params(OET_SCROLLED, bar).back(), c.expected);
        }
    }
}

TEST(WidgetScrollBarTest, ArrowButtonsWheelAndLayout)
{
    WidgetFixture f;
    auto* bar = f.Put(new GUIScrollBar(300, 0, 20, 200, 0, 9));
    EXPECT_EQ(bar->DecButton->ID, SCROLLBAR_DEC_BUTTON_ID);
    EXPECT_EQ(bar->IncButton->Y, 180);
    EXPECT_EQ(bar->SliderPart->Y, 20);
    EXPECT_EQ(bar->SliderPart->Height, 160);
    EXPECT_EQ(bar->DecButton->Flags & CF_TAB_STOP, 0u);
    EXPECT_NE(bar->SliderPart->Flags & CF_INNER_PART, 0u);

    f.Click(310, 190);
    f.Click(310, 190);
    f.Click(310, 5);
    EXPECT_EQ(f.Params(OET_SCROLLED, bar), (std::vector<intptr_t>{1, 2, 1}));

    // The wheel moves by the step once, even over the slider: down toward the
    // larger end, up toward the smaller.
    f.recorder.Clear();
    f.Wheel(310, 100, false);
    f.Wheel(310, 100, true);
    EXPECT_EQ(f.Params(OET_SCROLLED, bar), (std::vector<intptr_t>{4, 1}));

    // A click on the track beside the knob moves by a page.
    bar->SetRange(0, 100, 25);
    bar->SetPosition(0);
    f.Click(310, 170);
    EXPECT_EQ(bar->GetPosition(), 25);
    f.Click(310, 30);
    EXPECT_EQ(bar->GetPosition(), 0);

    // Resizing lays the parts out again; a horizontal bar puts them side by side.
    bar->SetSize(20, 100);
    EXPECT_EQ(bar->IncButton->Y, 80);
    auto* across = f.Put(new GUIScrollBar(0, 300, 200, 16, SB_HORIZONTAL, 10));
    EXPECT_TRUE(across->SliderPart->IsHorizontal());
    EXPECT_EQ(across->IncButton->X, 184);
    EXPECT_EQ(across->SliderPart->Width, 168);
}

TEST(WidgetScrollBarTest, RangeAndPageGiveTheKnob)
{
    WidgetFixture f;
    auto* bar = f.Put(new GUIScrollBar(0, 0, 20, 220, 0, 9)); // slider 180 long
    bar->SetRange(0, 60, 30);
    EXPECT_EQ(bar->SliderPart->GetRange(), 60);
    EXPECT_EQ(bar->SliderPart->GetKnobLength(), 30 * 180 / 90);
    bar->SliderPart->Colors[13] = 0xFF000013;
    f.Draw();
    EXPECT_EQ(f.renderer.Matching("FillRect 0,20 20x60 FF000013").size(), 1u) << "the knob";
    bar->SetRange(0, 0, 0);
    EXPECT_EQ(bar->GetPageSize(), 20);
    EXPECT_EQ(bar->SliderPart->GetRange(), 0);
    // Nothing to scroll: an empty track.
    f.Draw();
    EXPECT_TRUE(f.renderer.Matching("FillRect").size() > 0);
    for (const std::string& call : f.renderer.Matching("FillRect"))
        EXPECT_EQ(call.find("FF000013"), std::string::npos) << call;

    // The description: "Min", "Max", then "VisibleArea" as part of the interval.
    Brellik::Strings::XMLElement element("Scrollbar");
    element.SetAttribute("Height", "220");
    element.SetAttribute("Width", "20");
    element.SetAttribute("Min", "0");
    element.SetAttribute("Max", "100");
    element.SetAttribute("VisibleArea", "25");
    bar->ParseXML(&element, nullptr);
    EXPECT_EQ(bar->SliderPart->GetRange(), 75);
    EXPECT_EQ(bar->SliderPart->GetKnobLength(), 25 * 180 / 100);
    Brellik::Strings::XMLElement written("Scrollbar");
    bar->WriteXML(&written);
    EXPECT_EQ(written.GetAttribute("Max"), "100");
    EXPECT_EQ(written.GetAttribute("VisibleArea"), "25");

    // A page larger than the interval never turns the range around.
    bar->SetPageSize(500);
    EXPECT_EQ(bar->SliderPart->GetRange(), 0);
    EXPECT_LE(bar->SliderPart->GetKnobLength(), 180);
}

TEST(WidgetSliderTest, DragStopsAtTheEndAndReleasesOnce)
{
    Recorder local;
    WidgetFixture f;
    auto* slider = f.Put(new GUISlider(100, 100, 20, 200, 4));
    slider->SetRange(100, 20);
    slider->AddListener(&local);

    f.MouseAt(110, 110);
    f.MouseAt(110, 110, MOUSE_LEFT); // on the knob, 10 units into it
    EXPECT_NE(slider->Style & SS_DRAGGING, 0u);
    f.MouseAt(110, 200, MOUSE_LEFT); // knob start at 90 of the free 180
    EXPECT_EQ(slider->GetPosition(), 50);
    f.MouseAt(110, 900, MOUSE_LEFT); // far beyond the end
    EXPECT_EQ(slider->GetPosition(), 100);
    EXPECT_EQ(slider->KnobOffset, 180);
    f.MouseAt(110, 900);
    f.MouseAt(110, 120);
    EXPECT_EQ(local.Count(OET_SLIDER_RELEASED), 1);
    EXPECT_EQ(slider->Style & SS_DRAGGING, 0u);
    EXPECT_EQ(f.displayer.GetCaptureComponent(), nullptr);
    EXPECT_EQ(f.Params(OET_SLIDER_MOVED, slider), (std::vector<intptr_t>{50, 100}));
    slider->RemoveListener(&local);
}

TEST(WidgetSliderTest, TrackClicksPageAndRangeZeroFillsTheTrack)
{
    WidgetFixture f;
    auto* slider = f.Put(new GUISlider(100, 100, 20, 200, 4));
    slider->SetRange(100, 20);
    ASSERT_EQ(slider->PageStep, 20);
    f.Click(110, 250); // below the knob
    EXPECT_EQ(slider->GetPosition(), 20);
    EXPECT_EQ(slider->KnobOffset, 36);
    f.Click(110, 250);
    EXPECT_EQ(slider->GetPosition(), 40);
    f.Click(110, 105); // above the knob: one page back, not to the click
    EXPECT_EQ(slider->GetPosition(), 20);

    // Negative range counts downwards.
    slider->SetRange(-50, 20);
    slider->SetPosition(-60);
    EXPECT_EQ(slider->GetPosition(), -50);
    EXPECT_EQ(slider->KnobOffset, 180);

    slider->SetRange(0);
    tRect knob;
    slider->GetKnobRect(knob);
    EXPECT_EQ(knob.Height(), 200);
    slider->ScrollBy(5);
    EXPECT_EQ(slider->GetPosition(), 0);

    // The knob is drawn in the highlight colour without a skin, over the track in the
    // field colour.
    slider->SetRange(100, 20);
    slider->SetPosition(0);
    slider->Colors[13] = 0xFF000013;
    slider->Colors[5] = 0xFF000005;
    f.Draw();
    const auto& calls = f.renderer.calls;
    const auto track = std::find(calls.begin(), calls.end(), "FillRect 100,100 20x200 FF000005");
    const auto knobFill = std::find(calls.begin(), calls.end(), "FillRect 100,100 20x20 FF000013");
    EXPECT_TRUE(track < knobFill && knobFill != calls.end());

    Brellik::Strings::XMLElement element("Slider");
    element.SetAttribute("Width", "20");
    element.SetAttribute("Height", "200");
    element.SetAttribute("FullLength", "40");
    element.SetAttribute("SliderLength", "50");
    slider->ParseXML(&element, nullptr);
    EXPECT_EQ(slider->GetRange(), 40);
    EXPECT_EQ(slider->GetKnobLength(), 50);
}

TEST(WidgetProgressBarTest, FilledWidthAndClampedValue)
{
    WidgetFixture f;
    auto* bar = f.Put(new GUIProgressBar());
    bar->SetSize(200, 10);
    // The fill is in the highlight colour, never in the face the bar stands on.
    bar->Colors[COLOR_INDEX_BUTTON_FACE] = 0xFF0000FF;
    bar->Colors[13] = 0xFF00FF00;
    bar->SetValue(50);
    f.displayer.ClipRect = tRect{0, 0, 800, 600};
    f.renderer.Clear();
    bar->DisplayBar(&f.displayer, 5, 7);
    EXPECT_TRUE(f.Drew("FillRect 5,7 100x10 FF00FF00"));
    EXPECT_FALSE(f.DrewPrefix("FillRect 5,7 100x10 FF0000FF"));

    bar->SetMaximum(40);
    EXPECT_EQ(bar->Value, 40);
    EXPECT_EQ(f.Params(OET_PROGRESS_CHANGED, bar), (std::vector<intptr_t>{50, 40}));
    bar->SetValue(90);
    EXPECT_EQ(bar->Value, 40);
    EXPECT_EQ(f.Params(OET_PROGRESS_CHANGED, bar).size(), 2u);

    // With a bar picture: whole copies, the last one narrowed.
    bar->BarSection = GuiTest::TestSection(30, 10);
    f.renderer.Clear();
    bar->DisplayBar(&f.displayer, 0, 0);
    EXPECT_EQ(f.renderer.Matching("DrawSection"),
              (std::vector<std::string>{
                  "DrawSection 0,0 30x10 texture FFFFFFFF", "DrawSection 30,0 30x10 texture FFFFFFFF",
                  "DrawSection 60,0 30x10 texture FFFFFFFF", "DrawSection 90,0 30x10 texture FFFFFFFF",
                  "DrawSection 120,0 30x10 texture FFFFFFFF", "DrawSection 150,0 30x10 texture FFFFFFFF",
                  "DrawSection 180,0 20x10 texture FFFFFFFF"}));
}
