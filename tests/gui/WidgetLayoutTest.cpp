// The widget toolkit with the game's own skin, headless: every description of the
// asset project (the showcase among them) is built with the pieces the project
// names, and every visible part must lie inside its parent's client area and keep
// a client area of its own; the skin's text colours must read against their
// backgrounds.
#include "gui/GUIDescriptionBuilder.h"
#include "gui/GUILoader.h"

#include "common/ColorContrast.h"
#include "core/Environment.h"
#include "gui/GUITestSupport.h"
#include "gui/WidgetTestSupport.h"
#include "text/NumberText.h"
#include "text/XML.h"
#include "text/XMLElement.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace GUI;
using Brellik::Strings::XMLElement;

namespace
{
std::string ReadContent(const std::string& relative)
{
    std::ifstream file(std::string(VANTOR_TEST_DATA) + "/../../" + relative, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

const XMLElement* FindGroup(const XMLElement& project, const std::string& type)
{
    for (const auto& child : project.Children())
        if (child->GetName() == "AssetGroup" && child->GetAttribute("Type") == type)
            return child.get();
    return nullptr;
}

// The asset project's GUI skin without a renderer: every image section stands in
// with its size, and the GUI settings are applied to the fixture's displayer.
struct SkinnedProject
{
    SkinnedProject()
    {
        const std::string text = ReadContent("content/Vesk.AssetProject");
        if (!xml.LoadFromMemory(text.data(), text.size()))
            return;
        const XMLElement* project = xml.FindElement("AssetProject");
        const XMLElement* sections = project != nullptr ? FindGroup(*project, "ImageSection") : nullptr;
        settings = project != nullptr ? FindGroup(*project, "GUIComponent") : nullptr;
        if (sections == nullptr || settings == nullptr)
            return;
        std::vector<std::string> names;
        for (const auto& section : sections->Children())
            names.push_back(section->GetAttribute("Name"));
        assets.Declare(Vantor::Asset::AssetImageSection, "ImageSection", names);
        pieces.reserve(names.size());
        for (const auto& section : sections->Children())
        {
            static XTexture texture;
            tImageSection piece;
            piece.Texture = &texture;
            piece.Width = static_cast<int32_t>(TextToInt(section->GetAttribute("W"), 10));
            piece.Height = static_cast<int32_t>(TextToInt(section->GetAttribute("H"), 10));
            pieces.push_back(piece);
            assets.Set(Vantor::Asset::AssetImageSection, section->GetAttribute("Name"), "Section",
                       &pieces.back());
        }
        loader.SetDisplayer(&f.displayer);
        loader.Initialize(*settings, nullptr, nullptr);
        loader.ApplySkinDefaults(f.displayer, &Brellik::GetEnvironment());
    }

    GuiTest::WidgetFixture f;
    GuiTest::ScopedAssets assets;
    Brellik::Strings::XML xml;
    const XMLElement* settings = nullptr;
    std::vector<tImageSection> pieces;
    GUI::Loader loader;
};

std::string Describe(const Component* c)
{
    std::string path;
    for (; c != nullptr; c = c->ParentComponent)
        path = c->ClassName + "#" + std::to_string(c->ID) + (path.empty() ? "" : " > " + path);
    return path;
}

// Every visible part below the root, inner parts included.
std::vector<std::string> LayoutFaults(Component* root)
{
    std::vector<std::string> faults;
    std::vector<Component*> stack(root->Children.begin(), root->Children.end());
    while (!stack.empty())
    {
        Component* c = stack.back();
        stack.pop_back();
        if (c->IsHidden() || c->IsDeleted())
            continue;
        const Component* parent = c->ParentComponent;
        // A pull-in rests mostly beyond its edge by design; extended it lies inside
        // (the pull-in's own test holds that).
        if (parent != nullptr && c->ClassName != "PullIn" &&
            (c->X < 0 || c->Y < 0 || c->X + c->Width > parent->ClientRect.Width() ||
             c->Y + c->Height > parent->ClientRect.Height()))
            faults.push_back(Describe(c) + " lies outside its parent's client area");
        if (c->ClientRect.IsEmpty())
            faults.push_back(Describe(c) + " has no client area");
        stack.insert(stack.end(), c->Children.begin(), c->Children.end());
    }
    return faults;
}
} // namespace

TEST(WidgetLayoutTest, EveryDescriptionFitsTheSkin)
{
    SkinnedProject p;
    ASSERT_NE(p.settings, nullptr);
    // The skin gives small widgets their own pieces.
    ASSERT_EQ(p.f.displayer.ClassSkins.count("Scrollbar.Arrow"), 1u);

    std::vector<const XMLElement*> descriptions;
    for (const auto& description : p.loader.Descriptions())
        if (description->GetName() == "Component")
            descriptions.push_back(description.get());
    // The showcase as its source file has it, too.
    Brellik::Strings::XML source;
    const std::string text = ReadContent("content-src/showcase-screen.xml");
    ASSERT_TRUE(source.LoadFromMemory(text.data(), text.size()));
    descriptions.push_back(source.FindElement("Component"));
    ASSERT_GE(descriptions.size(), 3u);

    for (const XMLElement* description : descriptions)
    {
        SCOPED_TRACE(description->GetAttribute("Name"));
        Component* built = BuildFromDescription(*description, p.f.displayer);
        ASSERT_NE(built, nullptr);
        p.f.displayer.Add(built);
        for (const std::string& fault : LayoutFaults(built))
            ADD_FAILURE() << fault;
        p.f.displayer.Delete(built);
        p.f.displayer.Update(0.0f);
    }
}

TEST(WidgetLayoutTest, CaptionsReadAgainstTheirBackgrounds)
{
    SkinnedProject p;
    ASSERT_NE(p.settings, nullptr);
    struct Pair
    {
        const char* what;
        int text, back;
    };
    const Pair pairs[] = {
        {"window text", 8, 5}, {"button text", 18, 15},    {"hot button text", 20, 15},
        {"grey text", 17, 15}, {"selected text", 14, 13},  {"hot tip", 23, 24},
        {"caption bar", 9, 2}, {"caption bar end", 9, 26}, {"hovered row", 33, 25},
        {"edit caret", 32, 5}, {"text on a panel", 8, 15},
    };
    for (const Pair& pair : pairs)
    {
        const double ratio =
            ColorContrast::Ratio(p.loader.DefaultColors[pair.text], p.loader.DefaultColors[pair.back]);
        EXPECT_GE(ratio, 4.5) << pair.what;
    }
}
