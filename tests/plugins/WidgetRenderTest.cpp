// The widget showcase drawn by the real GfxCore (SDL's software renderer, headless)
// with the game's own skin, read back as pixels: what carries a state or a picture
// must be visible on screen, not only be asked for.
#include "GfxTestSupport.h"

#include "assets/XAssetLoader.h"
#include "common/ColorContrast.h"
#include "core/Environment.h"
#include "game/GSShowcase.h"
#include "gui/GUIButton.h"
#include "gui/GUIComboBox.h"
#include "gui/GUIComponentDisplayer.h"
#include "gui/GUIEdit.h"
#include "gui/GUILoader.h"
#include "gui/GUIScrollBar.h"
#include "io/AppPath.h"
#include "text/NumberText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace Brellik::Graphic;
using namespace GfxTest;
using Vantor::Asset::AssetGUIComponent;
using Vantor::Asset::AssetImage;
using Vantor::Asset::AssetImageSection;

namespace
{
// These are both the renderer's and the displayer's size, and Changed clips its rectangle to them.
constexpr int kWidth = 800, kHeight = 600;

// Showcase IDs.
constexpr int32_t kPushButton = 26, kCheckBox = 27, kRadioOn = 28, kRadioOff = 29, kNameEdit = 101,
                  kNotesEdit = 102, kScrollBar = 103, kProgress = 105, kCombo = 107;

class WidgetRenderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::string game = std::string(VANTOR_BINARY_DIR) + "/game/";
        // The test is skipped, not failed, when the graphics plug-in or the assembled program
        // folder with its asset project is missing.
        if (!PluginPresent())
            GTEST_SKIP() << PluginPath() << " not built";
        if (access((game + "Vesk.AssetProject").c_str(), R_OK) != 0)
            GTEST_SKIP() << "no assembled program folder";
        // Capture writes the shots into this folder, and TearDown removes it.
        folder = MakeTempFolder();
        ASSERT_FALSE(folder.empty());
        SetAppDirectory(game);
        ASSERT_TRUE(assets.LoadProject(game + "Vesk.AssetProject"));
        // No AssetLoader service may be registered already, because this fixture registers its own
        // loader and TearDown removes the service again.
        ASSERT_EQ(Brellik::GetEnvironment().GetService("AssetLoader"), nullptr);
        Brellik::GetEnvironment().SetService("AssetLoader", &assets);
        renderer = std::make_unique<LoadedRenderer>();
        ASSERT_NE(renderer->Get(), nullptr);
        ASSERT_TRUE((*renderer)->Initialize(kWidth, kHeight, 32, nullptr, false, &Brellik::GetEnvironment()));

        // The skin as the game applies it, then the showcase page on a screen.
        displayer = std::make_unique<GUIComponentDisplayer>();
        displayer->SetRenderer(renderer->Get());
        displayer->SetWindowSize(kWidth, kHeight);
        const Brellik::Strings::XMLElement* settings = assets.GetElement(AssetGUIComponent, -1);
        ASSERT_NE(settings, nullptr);
        gui.SetDisplayer(displayer.get());
        gui.Initialize(*settings, nullptr, nullptr);
        gui.ApplySkinDefaults(*displayer, &Brellik::GetEnvironment());
        // A root component covering the whole window receives the showcase page, and Part looks up
        // widgets by ID on that page.
        auto* screen = new GUIComponent(0, 0, kWidth, kHeight);
        displayer->Add(screen);
        page = showcase.BuildPage(*screen, gui.Descriptions(), nullptr);
        ASSERT_NE(page, nullptr);
    }
    void TearDown() override
    {
        // The displayer is released before the renderer it was given through SetRenderer, and the
        // service is removed before the assets it points to are released.
        displayer.reset();
        renderer.reset();
        Brellik::GetEnvironment().RemoveService("AssetLoader");
        assets.ReleaseAll();
        SetAppDirectory("");
        RemoveFolder(folder);
    }

    template <class T> T* Part(int32_t id)
    {
        // dynamic_cast gives null when the ID is missing or the widget is of another type;
        // EXPECT_NE records that and still returns null, so callers can stop with their own
        // ASSERT.
        auto* part = dynamic_cast<T*>(page->FindComponent(id));
        EXPECT_NE(part, nullptr) << "showcase part " << id;
        return part;
    }

    std::unique_ptr<ImageData> Shot()
    {
        // Returns null when the scene cannot begin; otherwise the window is first filled with
        // opaque black, so each shot starts from the same background before the widgets are drawn.
        if (!(*renderer)->BeginScene())
            return nullptr;
        (*renderer)->SetDrawMode(2);
        (*renderer)->FillRect(0, 0, kWidth, kHeight, 0xFF000000, 0, 0, 0, 0);
        displayer->Display();
        (*renderer)->EndScene();
        return Capture(*renderer->Get(), folder);
    }

    // Pixels of the rectangle that changed between two shots by at least the ratio
    // (their colours read against each other).
    static int Changed(const ImageData& before, const ImageData& after, const tRect& rect, double ratio)
    {
        // This counts the pixels of rect, clipped to the screen, whose colours in the two shots
        // have a contrast ratio of at least ratio.
        int count = 0;
        for (int y = std::max(0, rect.Top); y < std::min(kHeight, rect.Bottom); ++y)
            for (int x = std::max(0, rect.Left); x < std::min(kWidth, rect.Right); ++x)
                if (ColorContrast::Ratio(before.GetPixel(x, y), after.GetPixel(x, y)) >= ratio)
                    ++count;
        return count;
    }

    // The picture of an image section as its image file holds it.
    std::unique_ptr<ImageData> SectionPicture(const std::string& name)
    {
        // The section names its image, and that image's File attribute names the file under the
        // program folder; a missing section, image, load or conversion gives null.
        const int index = assets.FindIndex(AssetImageSection, name);
        if (index < 0)
            return nullptr;
        auto attribute = [&](const char* key)
        { return static_cast<int>(TextToInt(assets.GetAssetAttribute(AssetImageSection, index, key), 10)); };
        const int image =
            assets.FindIndex(AssetImage, assets.GetAssetAttribute(AssetImageSection, index, "Image"));
        if (image < 0)
            return nullptr;
        auto whole = ImageFormatManager::Instance().LoadImage(
            std::string(VANTOR_BINARY_DIR) + "/game/" + assets.GetAssetAttribute(AssetImage, image, "File"));
        if (!whole || !whole->ConvertSelfTo(A8R8G8B8))
            return nullptr;
        auto piece = std::make_unique<ImageData>();
        // X, Y, W and H place the section within the whole image, parsed as base 10 numbers.
        const int sx = attribute("X"), sy = attribute("Y"), w = attribute("W"), h = attribute("H");
        if (!piece->CreateData(w, h, A8R8G8B8))
            return nullptr;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const uint32_t c = whole->GetPixel(sx + x, sy + y);
                std::memcpy(piece->PixelAddress(x, y), &c, 4);
            }
        return piece;
    }

    // True when every opaque pixel of the picture shows at one place inside rect.
    static bool ShowsPicture(const ImageData& shot, const ImageData& picture, const tRect& rect)
    {
        // A picture with no fully opaque pixel returns false, because otherwise it would match at
        // any position.
        int opaque = 0;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                opaque += (picture.GetPixel(x, y) >> 24) == 0xFF ? 1 : 0;
        if (opaque == 0)
            return false;
        // The picture slides over every position that lies fully inside rect; for example, a 12×12
        // picture in a 20×20 rectangle is tried at 9×9 = 81 places.
        for (int top = rect.Top; top + picture.height <= rect.Bottom; ++top)
            for (int left = rect.Left; left + picture.width <= rect.Right; ++left)
            {
                bool all = true;
                for (int y = 0; y < picture.height && all; ++y)
                    for (int x = 0; x < picture.width && all; ++x)
                    {
                        const uint32_t p = picture.GetPixel(x, y);
                        // Pixels whose alpha is below 0xFF are ignored; opaque ones must match the
                        // shot's RGB, with alpha masked off, within a tolerance of 3 as Near
                        // judges it.
                        all = (p >> 24) != 0xFF || Near(Rgb(shot, left + x, top + y), p & 0xFFFFFF, 3);
                    }
                if (all)
                    return true;
            }
        return false;
    }

    std::string folder;
    Vantor::Asset::XAssetLoader assets;
    std::unique_ptr<LoadedRenderer> renderer;
    std::unique_ptr<GUIComponentDisplayer> displayer;
    GUI::Loader gui;
    GSShowcase showcase;
    GUI::Component* page = nullptr;
};

TEST_F(WidgetRenderTest, ProgressFillStandsOutFromTheEmptyPart)
{
    auto* bar = Part<GUIProgressBar>(kProgress);
    ASSERT_NE(bar, nullptr);
    // Integer division gives 6 only for a fill of 60 to 69 percent of the maximum; for example,
    // Value 60 and Maximum 100 give 600 / 100 = 6. So 30 percent of the width lies in the fill and
    // 90 percent in the empty part.
    ASSERT_EQ(bar->Value * 10 / bar->Maximum, 6);
    auto shot = Shot();
    ASSERT_NE(shot, nullptr);
    const tRect outer = GUI::ComponentContainer::GetScreenRect(bar);
    const int left = outer.Left + bar->ClientRect.Left, width = bar->ClientRect.Width();
    // This is the middle row of the client area, converted to screen coordinates through the
    // component's screen rectangle.
    const int y = outer.Top + bar->ClientRect.Top + bar->ClientRect.Height() / 2;
    const uint32_t filled = shot->GetPixel(left + width * 3 / 10, y);
    const uint32_t empty = shot->GetPixel(left + width * 9 / 10, y);
    EXPECT_GE(ColorContrast::Ratio(filled, empty), 3.0)
        << Hex(filled & 0xFFFFFF) << " on " << Hex(empty & 0xFFFFFF);
}

TEST_F(WidgetRenderTest, CheckedAndUncheckedTogglesLookDifferent)
{
    struct Case
    {
        int32_t id;
        std::function<void(GUIComponent&)> flip;
    };
    // Each case changes only the checked state of one toggle, so pixels that change in its
    // rectangle between the two shots come from that state.
    const Case cases[] = {
        {kCheckBox, [](GUIComponent& c) { dynamic_cast<GUICheckBox&>(c).SetChecked(true); }},
        {kRadioOn, [](GUIComponent& c) { dynamic_cast<GUIRadioButton&>(c).SetChecked(false); }},
        {kRadioOff, [](GUIComponent& c) { dynamic_cast<GUIRadioButton&>(c).SetChecked(true); }},
    };
    for (const Case& c : cases)
    {
        auto* toggle = Part<GUIComponent>(c.id);
        ASSERT_NE(toggle, nullptr);
        auto before = Shot();
        c.flip(*toggle);
        auto after = Shot();
        ASSERT_TRUE(before && after);
        // A mark of a few pixels at least, in a colour that reads against the box.
        EXPECT_GE(Changed(*before, *after, GUI::ComponentContainer::GetScreenRect(toggle), 3.0), 12)
            << "toggle " << c.id;
    }
}

TEST_F(WidgetRenderTest, FocusMarksAndTheCaretShowAgainstTheSkin)
{
    struct Case
    {
        int32_t id;
        const char* caption; // null: keep the description's
        int minimum;         // changed pixels: an outline or the caret
    };
    const Case cases[] = {
        {kPushButton, "Push me", 100}, // outline inside the button
        {kCheckBox, "Sound on", 60},   // outline around the caption
        {kRadioOff, "Sceptre", 60},    //
        {kNameEdit, nullptr, 20},      // the caret, 2 pixels wide and a line tall
    };
    for (const Case& c : cases)
    {
        auto* widget = Part<GUIComponent>(c.id);
        ASSERT_NE(widget, nullptr);
        // A set caption fixes the text the focus outline surrounds, so the minimum counts do not
        // depend on the page description's caption.
        if (c.caption != nullptr)
            widget->SetCaption(c.caption);
        // Focus is cleared first so the before shot shows no focus mark; the ASSERT then confirms
        // the widget really took the focus.
        displayer->SetFocus(nullptr);
        auto before = Shot();
        displayer->SetFocus(widget);
        ASSERT_EQ(displayer->GetFocus(), widget);
        auto after = Shot();
        ASSERT_TRUE(before && after);
        EXPECT_GE(Changed(*before, *after, GUI::ComponentContainer::GetScreenRect(widget), 3.0), c.minimum)
            << "widget " << c.id;
    }
}

TEST_F(WidgetRenderTest, ArrowButtonsShowTheirPictures)
{
    auto* bar = Part<GUIScrollBar>(kScrollBar);
    auto* notes = Part<GUIEdit>(kNotesEdit);
    auto* combo = Part<GUIComboBox>(kCombo);
    // VerticalBar is checked here because the cases below read its buttons.
    ASSERT_TRUE(bar && notes && combo && notes->VerticalBar != nullptr);
    struct Case
    {
        const char* what;
        GUI::Component* button;
        const char* section;
    };
    const Case cases[] = {
        {"scroll bar, left", bar->DecButton, "GUI.Arrow.Left"},
        {"scroll bar, right", bar->IncButton, "GUI.Arrow.Right"},
        {"edit's bar, up", notes->VerticalBar->DecButton, "GUI.Arrow.Up"},
        {"edit's bar, down", notes->VerticalBar->IncButton, "GUI.Arrow.Down"},
        {"combo's drop button", combo->DropButton, "GUI.Arrow.Down"},
    };
    // A single shot serves every case, since nothing on the page changes between them.
    auto shot = Shot();
    ASSERT_NE(shot, nullptr);
    for (const Case& c : cases)
    {
        ASSERT_NE(c.button, nullptr) << c.what;
        auto picture = SectionPicture(c.section);
        ASSERT_NE(picture, nullptr) << c.section;
        // The arrow picture must appear somewhere inside the button's screen rectangle, with every
        // opaque pixel matching.
        EXPECT_TRUE(ShowsPicture(*shot, *picture, GUI::ComponentContainer::GetScreenRect(c.button)))
            << c.what;
    }
}
} // namespace
