// The displayer: input conversion, Tab and cursor focus movement, the service
// hook-up, and drawing the tree (clipping, offsets, edges, text) through a
// recording renderer.
#include "gui/GUIComponentDisplayer.h"
#include "gui/GUIScreen.h"

#include "common/LogCapture.h"
#include "core/Environment.h"
#include "gui/GUITestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace GUI;
using GuiTest::DisplayerFixture;
using GuiTest::EventProbe;

namespace
{
// Returns the event types in their recorded order with every occurrence of the listed types
// removed, so the assertions ignore enter, leave and focus noise that a given step may or may not
// produce.
std::vector<int32_t> Without(const std::vector<int32_t>& types, std::initializer_list<int32_t> drop)
{
    std::vector<int32_t> out;
    for (int32_t t : types)
        if (std::find(drop.begin(), drop.end(), t) == drop.end())
            out.push_back(t);
    return out;
}

// Sends only a key-down; the optional third value is passed through to the event as its extra
// field.
void Key(GUIComponentDisplayer& d, uint16_t code, int32_t extra = 0)
{
    d.ProcessEvent(tInputEvent::Key(INPUT_KEY_DOWN, code, extra));
}

// Cursor movement is driven through character events, not key events: the codes 205, 203, 200 and
// 208 are the right, left, up and down cases in the cone test below.
void Cursor(GUIComponentDisplayer& d, uint16_t code)
{
    d.ProcessEvent(tInputEvent::Char(code));
}

// True when the recorder logged exactly this call string; a partial match does not count.
bool Has(const std::vector<std::string>& calls, const std::string& call)
{
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}
} // namespace

TEST(GUIDisplayerInputTest, ButtonChangesBecomeSeparateEvents)
{
    DisplayerFixture f;
    EventProbe* probe = f.AddProbe(nullptr, 10, 10, 100, 100, 0);
    const auto move = [&](int x, int y, int buttons)
    { f.displayer.ProcessEvent(tInputEvent::Mouse(INPUT_MOUSE_MOVE, x, y, buttons)); };
    // The first move gives the probe its enter and focus events, which are cleared so that only
    // the button sequence is compared.
    move(50, 50, 0);
    probe->types.clear();
    // A move whose button mask differs from the previous one is split in two: the button-down or
    // button-up event, then the move itself. Four mask changes therefore give eight events.
    move(50, 50, MOUSE_LEFT);
    move(50, 50, 0);
    move(50, 50, MOUSE_RIGHT);
    move(50, 50, 0);
    EXPECT_EQ(Without(probe->types, {CET_MOUSE_ENTER, CET_FOCUS_GAINED, CET_FOCUS_LOST}),
              (std::vector<int32_t>{CET_LBUTTON_DOWN, CET_MOUSE_MOVE, CET_LBUTTON_UP, CET_MOUSE_MOVE,
                                    CET_RBUTTON_DOWN, CET_MOUSE_MOVE, CET_RBUTTON_UP, CET_MOUSE_MOVE}));
    // After the last move the displayer keeps the most recent mask, here no buttons.
    EXPECT_EQ(f.displayer.LastMouseButtons, 0);

    // Wheel, keys and characters.
    probe->types.clear();
    // Focus is set explicitly because key and character events go to the focused component, while
    // the wheel event goes to the component under the pointer.
    f.displayer.SetFocus(probe);
    f.displayer.ProcessEvent(tInputEvent::Mouse(INPUT_WHEEL_UP, 50, 50, 0));
    Key(f.displayer, 0x1E);
    f.displayer.ProcessEvent(tInputEvent::Key(INPUT_KEY_UP, 0x1E, 0));
    f.displayer.ProcessEvent(tInputEvent::Char('a'));
    EXPECT_EQ(Without(probe->types, {CET_FOCUS_GAINED}),
              (std::vector<int32_t>{CET_MOUSE_WHEEL, CET_KEY_DOWN, CET_KEY_UP, CET_CHAR}));
}

TEST(GUIDisplayerInputTest, NonClientMouseAndScaling)
{
    DisplayerFixture f;
    EventProbe* framed = f.AddProbe(nullptr, 100, 100, 50, 50, 0);
    framed->ModifyEdge(EDGE_RAISED, 0);
    framed->types.clear();
    // On the two-pixel edge: non-client; inside: client coordinates.
    f.displayer.ProcessEvent(tInputEvent::Mouse(INPUT_MOUSE_MOVE, 100, 120, MOUSE_LEFT));
    f.displayer.ProcessEvent(tInputEvent::Mouse(INPUT_MOUSE_MOVE, 100, 120, 0));
    EXPECT_EQ(
        Without(framed->types, {CET_MOUSE_ENTER, CET_FOCUS_GAINED}),
        (std::vector<int32_t>{CET_NC_LBUTTON_DOWN, CET_NC_MOUSE_MOVE, CET_NC_LBUTTON_UP, CET_NC_MOUSE_MOVE}));

    // Window pixels are turned into GUI units: 800 x 600 shown as 400 x 300.
    framed->types.clear();
    // With a 400 x 300 virtual size on the fixture's 800 x 600 window, each window coordinate is
    // halved: (250, 250) becomes (125, 125), inside the probe at 100..150.
    f.displayer.VirtualWidth = 400;
    f.displayer.VirtualHeight = 300;
    f.displayer.ProcessEvent(tInputEvent::Mouse(INPUT_MOUSE_MOVE, 250, 250, 0)); // GUI (125, 125)
    EXPECT_EQ(Without(framed->types, {CET_MOUSE_ENTER}), (std::vector<int32_t>{CET_MOUSE_MOVE}));
    // (160, 160) becomes (80, 80), left of and above the probe, so the pointer leaves it.
    f.displayer.ProcessEvent(tInputEvent::Mouse(INPUT_MOUSE_MOVE, 160, 160, 0)); // GUI (80, 80): outside
    EXPECT_EQ(framed->types.back(), CET_MOUSE_LEAVE);

    // Suspended input reaches nobody.
    framed->types.clear();
    // The flag is checked before any conversion, so no events are produced, not even enter or
    // leave.
    f.displayer.InputSuspended = true;
    f.displayer.ProcessEvent(tInputEvent::Mouse(INPUT_MOUSE_MOVE, 250, 250, 0));
    EXPECT_TRUE(framed->types.empty());
}

TEST(GUIDisplayerFocusTest, TabWrapsAndShiftTabGoesBack)
{
    DisplayerFixture f;
    GuiTest::FakeInput input;
    // The input service is queried for the shift state; without it Shift+Tab could not be told
    // from Tab.
    f.displayer.SetInputService(&input);
    auto* screen = f.AddProbe(nullptr, 0, 0, 800, 600, 0);
    EventProbe* a = f.AddProbe(screen, 0, 0, 10, 10);
    EventProbe* b = f.AddProbe(screen, 20, 0, 10, 10);
    // A plain group (not a tab stop) with two tab stops: Tab walks into it and out again.
    EventProbe* group = f.AddProbe(screen, 40, 0, 30, 10, 0);
    EventProbe* g1 = f.AddProbe(group, 0, 0, 10, 10);
    EventProbe* g2 = f.AddProbe(group, 20, 0, 10, 10);
    EventProbe* c = f.AddProbe(screen, 80, 0, 10, 10);
    // A second screen's tab stops are not part of the walk.
    auto* other = f.AddProbe(nullptr, 0, 0, 800, 600, 0);
    f.AddProbe(other, 0, 0, 10, 10);
    f.displayer.SetFocus(a);
    for (EventProbe* expected : {b, g1, g2, c, a}) // wraps at the end
    {
        // Key code 15 is Tab here. After c the walk wraps to the first tab stop, a.
        Key(f.displayer, 15);
        EXPECT_EQ(f.displayer.GetFocus(), expected);
    }
    // With shift held the walk runs in reverse, and from a it wraps to the last stop, c.
    input.shift = true;
    for (EventProbe* expected : {c, g2, g1, b}) // backwards, wrapped
    {
        Key(f.displayer, 15);
        EXPECT_EQ(f.displayer.GetFocus(), expected);
    }
    // Tab is consumed by the move: the focus never sees it.
    EXPECT_EQ(std::count(b->types.begin(), b->types.end(), CET_KEY_DOWN), 0);

    // A disabled focus swallows everything, Tab included.
    b->Enable(false);
    input.shift = false;
    Key(f.displayer, 15);
    Key(f.displayer, 0x1E);
    EXPECT_EQ(f.displayer.GetFocus(), b);
    EXPECT_EQ(std::count(b->types.begin(), b->types.end(), CET_KEY_DOWN), 0);
    // Also when the parent is the disabled one.
    b->Enable(true);
    // Disabling any ancestor has the same effect as disabling the focus itself.
    screen->Enable(false);
    Key(f.displayer, 15);
    EXPECT_EQ(f.displayer.GetFocus(), b);
    // Unregisters the local input object before it goes out of scope, while the displayer still
    // exists.
    f.displayer.SetInputService(nullptr);
}

TEST(GUIDisplayerFocusTest, HidingTheFocusMovesIt)
{
    DisplayerFixture f;
    auto* screen = f.AddProbe(nullptr, 0, 0, 800, 600, 0);
    EventProbe* a = f.AddProbe(screen, 0, 0, 10, 10);
    EventProbe* b = f.AddProbe(screen, 20, 0, 10, 10);
    f.displayer.SetFocus(a);
    // Hiding the focused component passes the focus on to the next tab stop, here b. Keys that
    // follow go there, and the hidden a receives nothing.
    a->Hide();
    EXPECT_EQ(f.displayer.GetFocus(), b);
    // Keys now reach b, not the hidden a.
    a->types.clear();
    Key(f.displayer, 0x1E);
    EXPECT_EQ(std::count(b->types.begin(), b->types.end(), CET_KEY_DOWN), 1);
    EXPECT_TRUE(a->types.empty());
}

TEST(GUIDisplayerFocusTest, CursorKeysMoveWithinTheConeAndDistance)
{
    struct
    {
        const char* what;
        uint16_t key;
        // Both probes are 10 x 10. The focus at (395, 295) therefore has its centre at (400, 300),
        // and the candidate's centre is offset by exactly (x, y).
        int32_t x, y; // candidate centre relative to the focus centre (focus at 400, 300)
        bool chosen;
    } cases[] = {
        {"right, straight", 205, 100, 0, true},
        {"right, at 45 degrees", 205, 100, -100, true},
        {"right, just past 45 degrees", 205, 100, -102, false},
        {"right, below at 45 degrees", 205, 100, 100, true},
        {"left", 203, -150, 20, true},
        {"left key, candidate right", 203, 150, 0, false},
        {"up (y grows downwards)", 200, 10, -200, true},
        {"down", 208, -10, 200, true},
        {"up key, candidate below", 200, 0, 200, false},
        {"too far: squared distance 100000", 205, 300, 100, false},
        {"just near enough", 205, 316, 0, true},
    };
    for (const auto& c : cases)
    {
        DisplayerFixture f;
        EventProbe* focus = f.AddProbe(nullptr, 395, 295, 10, 10);
        EventProbe* candidate = f.AddProbe(nullptr, 395 + c.x, 295 + c.y, 10, 10);
        f.displayer.SetFocus(focus);
        Cursor(f.displayer, c.key);
        EXPECT_EQ(f.displayer.GetFocus() == candidate, c.chosen) << c.what;
    }
}

TEST(GUIDisplayerFocusTest, CursorKeysPickTheNearestQualifyingTabStop)
{
    DisplayerFixture f;
    // The focus's centre is (105, 105). far's centre is (255, 105), 150 to the right.
    EventProbe* focus = f.AddProbe(nullptr, 100, 100, 10, 10);
    EventProbe* far = f.AddProbe(nullptr, 250, 100, 10, 10);
    // These three probes are all closer than far, but each is excluded: the first is not a tab
    // stop, the second is hidden, the third is disabled.
    f.AddProbe(nullptr, 160, 100, 10, 10, 0);               // nearer but no tab stop
    f.AddProbe(nullptr, 150, 100, 10, 10)->Hide();          // nearer but hidden
    f.AddProbe(nullptr, 140, 100, 10, 10)->Enable(false);   // nearer but disabled
    // The group is not a tab stop itself, yet its children are searched. nested lies 90 right of
    // the focus and beats far; the second right press then goes on to far.
    auto* group = f.AddProbe(nullptr, 170, 80, 60, 60, 0);  // container: searched into
    EventProbe* nested = f.AddProbe(group, 20, 20, 10, 10); // centre (195, 105)
    f.displayer.SetFocus(focus);
    Cursor(f.displayer, 205);
    EXPECT_EQ(f.displayer.GetFocus(), nested);
    Cursor(f.displayer, 205);
    EXPECT_EQ(f.displayer.GetFocus(), far);
    // A key the focus handles itself does not move it: a normal character.
    Cursor(f.displayer, 'x');
    EXPECT_EQ(f.displayer.GetFocus(), far);
}

TEST(GUIDisplayerServiceTest, WindowFrameInputAndAssets)
{
    Brellik::Service::Environment environment;
    DisplayerFixture f;
    Brellik::RenderFrame frame;
    frame.Width = 640;
    frame.Height = 480;
    GuiTest::FakeInput input;
    environment.SetService("WindowFrame", &frame);
    // Registering the GUI while a window frame exists copies the frame's size into the client
    // rectangle.
    environment.SetService("GUI", &f.displayer);
    EXPECT_EQ(f.displayer.ClientRect, (tRect{0, 0, 640, 480}));
    // "Input" registered later is picked up; its events arrive converted.
    environment.SetService("Input", &input);
    EventProbe* probe = f.AddProbe(nullptr, 0, 0, 100, 100, 0);
    input.SendEvent(tInputEvent::Mouse(INPUT_MOUSE_MOVE, 5, 5, 0));
    EXPECT_EQ(std::count(probe->types.begin(), probe->types.end(), CET_MOUSE_MOVE), 1);

    frame.SendEvent(Brellik::tRenderFrameEvent{1, 1024, 768, 0});
    EXPECT_EQ(f.displayer.ClientRect, (tRect{0, 0, 1024, 768}));
    // A resize with zero width keeps the old rectangle. The probe's last event is still the resize
    // notice from the 1024 x 768 event before it.
    frame.SendEvent(Brellik::tRenderFrameEvent{1, 0, 768, 0}); // width 0: ignored
    EXPECT_EQ(f.displayer.ClientRect, (tRect{0, 0, 1024, 768}));
    EXPECT_EQ(probe->types.back(), CET_WINDOW_RESIZED);

    LogCapture log;
    // With no loader passed, the notification is still reported as handled, but it logs that no
    // asset loader was found.
    EXPECT_TRUE(f.displayer.OnNotify("AssetLoader.AssetsLoaded", nullptr));
    EXPECT_TRUE(log.Contains("CAbstractComponentDisplayer No AssetLoader found"));
    GuiTest::ScopedAssets assets;
    // A font declared under the name GUI.Default becomes the displayer's default font once the
    // loader is passed in.
    assets.Declare(Vantor::Asset::AssetFont, "Font", {"GUI.Default"});
    assets.Set(Vantor::Asset::AssetFont, "GUI.Default", "Font", f.Font());
    EXPECT_TRUE(f.displayer.OnNotify("AssetLoader.AssetsLoaded", &assets.loader));
    EXPECT_EQ(f.displayer.DefaultFont, f.Font());

    // After the input service is removed, its events no longer reach the displayer.
    environment.RemoveService("Input");
    probe->types.clear();
    input.SendEvent(tInputEvent::Mouse(INPUT_MOUSE_MOVE, 6, 6, 0));
    EXPECT_TRUE(probe->types.empty());
    environment.RemoveService("GUI");
    environment.RemoveService("WindowFrame");
}

// ---------------------------------------------------------------------------
// Drawing

TEST(GUIDisplayerDrawTest, ClippingOffsetsAndPlainEdges)
{
    DisplayerFixture f;
    auto* screen = new GUIComponent(0, 0, 800, 600);
    // The screen draws no background, so every fill recorded comes from the panel or the inner
    // component.
    screen->ModifyEdge(EDGE_NO_BACKGROUND, 0);
    f.displayer.Add(screen);
    auto* panel = new GUIComponent(100, 50, 200, 100);
    panel->ModifyEdge(EDGE_THIN, 0);
    // Colour 15 fills the face of the client area, and colour 21 is used for a thin edge.
    panel->Colors[15] = 0xFF112233u;
    panel->Colors[21] = 0xFF000001u;
    screen->Add(panel);
    // Sticks out of the panel's client area (198 x 98) at the right and bottom.
    auto* inner = new GUIComponent(150, 60, 100, 100);
    inner->ModifyEdge(EDGE_RAISED, 0);
    inner->Colors[15] = 0xFF445566u;
    panel->Add(inner);
    auto* outside = new EventProbe(500, 500, 10, 10);
    panel->Add(outside);

    f.renderer.Clear();
    f.displayer.Display();
    const auto& calls = f.renderer.calls;
    // The panel: face over its client area, then the one-pixel edge in colour 21.
    EXPECT_TRUE(Has(calls, "FillRect 101,51 198x98 FF112233"));
    EXPECT_TRUE(Has(calls, "FillRect 100,50 200x1 FF000001"));
    EXPECT_TRUE(Has(calls, "FillRect 299,50 1x100 FF000001"));
    // The inner component starts at panel client (101, 51) + (150, 60) and is clipped
    // to the panel's client area: right 299, bottom 149.
    EXPECT_TRUE(Has(calls, "SetViewport 251,111,299,149"));
    // The raised edge is two pixels wide, so the face starts at (253, 113). Its size is 299 - 253
    // = 46 by 149 - 113 = 36.
    EXPECT_TRUE(Has(calls, "FillRect 253,113 46x36 FF445566"));
    // Raised edge without pieces: outer top in 3D light; its bottom and right lie outside.
    EXPECT_TRUE(Has(
        calls, "FillRect 251,111 48x1 " +
                   [&]
                   {
                       char text[16];
                       std::snprintf(text, sizeof(text), "%08X", f.displayer.DefaultColors[22]);
                       return std::string(text);
                   }()));
    // Every fill that starts inside the inner component must end within the panel's clip bounds.
    for (const std::string& call : calls)
    {
        int x = 0, y = 0, w = 0, h = 0;
        if (std::sscanf(call.c_str(), "FillRect %d,%d %dx%d", &x, &y, &w, &h) == 4 && x >= 251 && y >= 111)
        {
            EXPECT_TRUE(x + w <= 299 && y + h <= 149) << call;
        }
    }
    // Nothing at all for a child wholly outside its parent.
    EXPECT_EQ(outside->drawn, 0);
}

TEST(GUIDisplayerDrawTest, SkinnedEdgeAndBackground)
{
    DisplayerFixture f;
    XTexture texture;
    auto* c = new GUIComponent(10, 10, 100, 40);
    // Sections 0 to 7 form the edge pieces. Each is 4 wide and 3 high, and the client rectangle is
    // inset by exactly those amounts.
    for (int i = 0; i < 8; ++i)
    {
        tImageSection s;
        s.Texture = &texture;
        s.Width = 4;
        s.Height = 3;
        c->SetSection(i, s);
    }
    tImageSection background;
    background.Texture = &texture;
    background.Width = 16;
    background.Height = 16;
    // Section 16 is the background image.
    c->SetSection(16, background);
    c->ModifyEdge(EDGE_RAISED, 0);
    c->Colors[30] = 0xFFABCDEFu;
    c->Colors[15] = 0xFF808080u;
    f.displayer.Add(c);
    // The 100 x 40 component with a 4 by 3 inset leaves a client area from (4, 3) to (96, 37).
    EXPECT_EQ(c->ClientRect, (tRect{4, 3, 96, 37}));
    f.renderer.Clear();
    f.displayer.Display();
    const auto sections = f.renderer.Matching("DrawSection");
    // Background over the client area, tinted with the face colour; corners and
    // stretched sides tinted with colour 30.
    EXPECT_TRUE(Has(sections, "DrawSection 14,13 92x34 texture FF808080"));
    EXPECT_TRUE(Has(sections, "DrawSection 10,10 4x3 texture FFABCDEF"));
    // The bottom-right corner sits at (10 + 100 - 4, 10 + 40 - 3) = (106, 47).
    EXPECT_TRUE(Has(sections, "DrawSection 106,47 4x3 texture FFABCDEF"));
    // Sides are stretched between the corners: the top runs 92 wide, the left 34 high.
    EXPECT_TRUE(Has(sections, "DrawSection 14,10 92x3 texture FFABCDEF"));
    EXPECT_TRUE(Has(sections, "DrawSection 10,13 4x34 texture FFABCDEF"));
    // Nine sections in total: four corners, four sides and the background.
    EXPECT_EQ(sections.size(), 9u);
}

TEST(GUIDisplayerDrawTest, TextPlacement)
{
    DisplayerFixture f;
    XFont* font = f.Font(); // 8 pixels a byte, 20 a line
    auto* label = new EventProbe(0, 0, 200, 200);
    f.displayer.Add(label);
    struct
    {
        int32_t alignment;
        const char* text;
        std::vector<std::string> expected;
    } cases[] = {
        {TA_LEFT | TA_TOP, "abc", {"DrawText 10,20 \"abc\""}},
        {TA_RIGHT | TA_BOTTOM, "abc", {"DrawText 86,100 \"abc\""}},
        {15, "abcd", {"DrawText 44,60 \"abcd\""}},
        // Three lines centred vertically in 100 units start 20 below the top.
        {TA_HCENTER | TA_VCENTER | TA_MULTILINE,
         "one\nthree\nx",
         {"DrawText 48,40 \"one\"", "DrawText 40,60 \"three\"", "DrawText 56,80 \"x\""}},
        {TA_LEFT | TA_BOTTOM | TA_MULTILINE, "a\nb", {"DrawText 10,80 \"a\"", "DrawText 10,100 \"b\""}},
        // Wrapped at the rectangle's width (100 pixels: 12 bytes).
        {TA_LEFT | TA_TOP | TA_MULTILINE | TA_WRAP,
         "aaaa bbbb cccc dddddddddddddddd e",
         {"DrawText 10,20 \"aaaa bbbb\"", "DrawText 10,40 \"cccc\"", "DrawText 10,60 \"dddddddddddddddd\"",
          "DrawText 10,80 \"e\""}},
        // Without the wrap bit lines break only at line breaks.
        {TA_LEFT | TA_TOP | TA_MULTILINE, "aaaa bbbb cccc dddd", {"DrawText 10,20 \"aaaa bbbb cccc dddd\""}},
        {TA_LEFT | TA_TOP | TA_SHADOW, "s", {"DrawText 11,21 \"s\" FF000000", "DrawText 10,20 \"s\""}},
    };
    for (const auto& c : cases)
    {
        label->onDraw = [&](GUIComponentDisplayer* d, int32_t, int32_t)
        {
            // The rectangle is 100 x 100 at (10, 20). For example, right/bottom "abc" is 24 wide,
            // so x = 110 - 24 = 86 and y = 120 - 20 = 100.
            const tRect rect{10, 20, 110, 120};
            d->DrawText(label, font, 0, 0, c.text, c.alignment, 0xFFFFFFFFu, &rect);
        };
        f.renderer.Clear();
        f.displayer.Display();
        const auto texts = f.renderer.Matching("DrawText");
        // The draw-call count must match before lines are compared. Each comparison checks only
        // the expected prefix, so trailing colour and flag fields are ignored.
        ASSERT_EQ(texts.size(), c.expected.size()) << c.text;
        for (size_t i = 0; i < texts.size(); ++i)
            EXPECT_EQ(texts[i].compare(0, c.expected[i].size(), c.expected[i]), 0) << texts[i];
    }

    // No font, nothing drawn; the default rectangle is the client area at the offset.
    label->onDraw = [&](GUIComponentDisplayer* d, int32_t, int32_t)
    {
        // A null font produces no call at all. Without a rectangle, the label's client area at its
        // current position is used: "ab" is 16 wide, and right-aligned against 300 + 200 it starts
        // at 484.
        d->DrawText(label, nullptr, 0, 0, "x", 15, 0xFFFFFFFFu);
        d->DrawText(label, font, 0, 0, "ab", TA_RIGHT | TA_TOP, 0xFFFFFFFFu);
    };
    label->Move(300, 200);
    f.renderer.Clear();
    f.displayer.Display();
    EXPECT_EQ(f.renderer.Matching("DrawText"),
              (std::vector<std::string>{"DrawText 484,200 \"ab\" FFFFFFFF 0"}));

    // Scaled: GUI 400 x 300 on an 800 x 600 window.
    f.displayer.VirtualWidth = 400;
    f.displayer.VirtualHeight = 300;
    label->Move(10, 10);
    label->onDraw = [&](GUIComponentDisplayer* d, int32_t, int32_t)
    { d->DrawText(label, font, 0, 0, "ab", TA_LEFT | TA_TOP, 0xFFFFFFFFu); };
    f.renderer.Clear();
    f.displayer.Display();
    // At scale 2, the label's position (10, 10) becomes (20, 20). The text is drawn through the
    // scaled call with both factors set to 2.
    EXPECT_EQ(f.renderer.Matching("DrawText"),
              (std::vector<std::string>{"DrawTextScaled 20,20 \"ab\" 2.00 2.00 FFFFFFFF"}));
}

TEST(GUIDisplayerDrawTest, ChildRemovedWhileDrawingEndsItsSiblings)
{
    DisplayerFixture f;
    auto* screen = new GUIComponent(0, 0, 800, 600);
    f.displayer.Add(screen);
    EventProbe* first = f.AddProbe(screen, 0, 0, 10, 10, 0);
    EventProbe* second = f.AddProbe(screen, 20, 0, 10, 10, 0);
    EventProbe* third = f.AddProbe(screen, 40, 0, 10, 10, 0);
    std::unique_ptr<Component> taken;
    second->onDraw = [&](GUIComponentDisplayer*, int32_t, int32_t)
    {
        // The second probe detaches itself during its own draw. The rest of that pass over the
        // siblings ends, so third is drawn only in the next frame. The unique_ptr takes ownership
        // of the detached probe.
        screen->Remove(second);
        taken.reset(second);
    };
    f.displayer.Display();
    EXPECT_EQ(first->drawn, 1);
    EXPECT_EQ(third->drawn, 0);
    f.displayer.Display();
    EXPECT_EQ(third->drawn, 1);

    // Deleting while drawing: the components are marked, skipped and freed afterwards.
    int thirdDraws = 0;
    third->onDraw = [&](GUIComponentDisplayer*, int32_t, int32_t) { ++thirdDraws; };
    first->onDraw = [&](GUIComponentDisplayer*, int32_t, int32_t)
    {
        // Delete during drawing only marks the components. The third probe's draw is skipped, and
        // both are freed once the pass has finished.
        screen->Delete(first);
        screen->Delete(third);
    };
    f.displayer.Display();
    EXPECT_EQ(thirdDraws, 0);
    EXPECT_TRUE(screen->Children.empty());
}

TEST(GUIDisplayerDrawTest, UpdatePassAndCloseComponent)
{
    DisplayerFixture f;
    auto* screen = new GUIComponent(0, 0, 800, 600);
    f.displayer.Add(screen);
    // The last argument is an identifier: CloseComponent(5) finds a by it.
    EventProbe* a = f.AddProbe(screen, 0, 0, 10, 10, 0, 5);
    EventProbe* b = f.AddProbe(screen, 20, 0, 10, 10, 0, 6);
    // The queued position change is applied during Update, not when it is queued.
    b->QueueComponentEvent(ComponentEvent(CET_SET_POSITION, 70, 80));
    f.displayer.Update(0.25f);
    EXPECT_EQ(f.displayer.ElapsedSeconds, 0.25f);
    EXPECT_EQ(b->X, 70);
    // Closing only marks a as deleted; the next Update removes it from its parent.
    f.displayer.CloseComponent(5);
    EXPECT_TRUE(a->IsDeleted());
    f.displayer.Update(0.0f);
    EXPECT_EQ(screen->Children, (std::vector<Component*>{b}));
}

TEST(GUIDisplayerDrawTest, ScreenBackgroundImages)
{
    DisplayerFixture f;
    GuiTest::ScopedAssets assets;
    XTexture picture;
    picture.Width = 320;
    picture.Height = 200;
    assets.Declare(Vantor::Asset::AssetImage, "Image", {"Title"});
    assets.Set(Vantor::Asset::AssetImage, "Title", "Texture", &picture);
    LogCapture log;

    auto* first = new GUIScreen();
    first->SetSize(800, 600);
    first->ImageName = "Missing";
    f.displayer.Add(first);
    // Two frames with a missing image write the "not found" message only once.
    f.displayer.Display();
    f.displayer.Display();
    // Reported once, not every frame.
    EXPECT_EQ(log.Count("GUIComponentDisplayer::DisplayBackground Image (Missing) not found"), 1u);

    first->ImageName = "Title";
    auto* second = new GUIScreen();
    second->SetSize(800, 600);
    second->Move(0, 0);
    second->ImageName = "Title";
    // The second screen has no background flag, so its image is drawn on its own page rather than
    // used as the displayer background. Both images end up as 320 x 200 sections at (0, 0).
    second->ModifyEdge(EDGE_NO_BACKGROUND, 0);
    f.displayer.Add(second);
    f.renderer.Clear();
    f.displayer.Display();
    // The first screen's image as background, the second screen's on its page.
    EXPECT_EQ(f.renderer.Matching("DrawSection 0,0 320x200 texture").size(), 2u);
    EXPECT_EQ(f.displayer.BackgroundTexture.Texture, &picture);
    EXPECT_EQ(second->Texture.Texture, &picture);
}
