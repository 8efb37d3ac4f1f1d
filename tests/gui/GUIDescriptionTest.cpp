// Description attributes, the class registry, skin pieces and edge measures of
// GUIComponent, and the GUI loader's colours, text table and live captions.
#include "gui/GUIComponent.h"
#include "gui/GUIComponentDisplayer.h"
#include "gui/GUIListControl.h"
#include "gui/GUILoader.h"
#include "gui/GUIScreen.h"

#include "common/LogCapture.h"
#include "framework/LocalRegistry.h"
#include "gui/GUITestSupport.h"
#include "io/Database.h"
#include "text/XMLElement.h"

#include <gtest/gtest.h>

using Brellik::Strings::XMLElement;
using namespace GUI;
using GuiTest::DisplayerFixture;
using GuiTest::ScopedAssets;

namespace
{
// Builds a "Component" element that carries the given attribute pairs, so each test can describe a
// component inline.
XMLElement Element(std::initializer_list<std::pair<const char*, const char*>> attributes)
{
    XMLElement element("Component");
    for (const auto& [name, value] : attributes)
        element.SetAttribute(name, value);
    return element;
}

// Parses the attributes into a new GUIComponent, passing null as the second argument to ParseXML,
// and the caller owns the result. Tests create a DisplayerFixture first and compare against its
// default colours and font.
std::unique_ptr<GUIComponent> Parsed(std::initializer_list<std::pair<const char*, const char*>> attributes)
{
    XMLElement element = Element(attributes);
    auto component = std::make_unique<GUIComponent>();
    component->ParseXML(&element, nullptr);
    return component;
}

// Makes a skin piece of the given size on the given texture. The other fields of tImageSection
// keep their default values.
tImageSection Piece(int32_t w, int32_t h, XTexture* texture)
{
    tImageSection s;
    s.Texture = texture;
    s.Width = w;
    s.Height = h;
    return s;
}
} // namespace

TEST(GUIDescriptionTest, BaseAttributes)
{
    DisplayerFixture f;
    // "W" wins over "Width"; without it "Width" and "Height" are used.
    EXPECT_EQ(Parsed({{"W", "10"}, {"H", "12"}, {"Width", "50"}, {"Height", "60"}})->Width, 10);
    auto sized = Parsed({{"Width", "50"}, {"Height", "60"}, {"X", "-5"}, {"Y", "7"}});
    EXPECT_EQ(sized->Width, 50);
    EXPECT_EQ(sized->Height, 60);
    EXPECT_EQ(sized->X, -5);
    EXPECT_EQ(sized->Y, 7);

    // Only FALSE, NO and N (any case) mean false.
    struct
    {
        const char* value;
        bool hidden;
    } visible[] = {{"no", true}, {"N", true}, {"False", true}, {"0", false}, {"", false}, {"nope", false}};
    for (const auto& c : visible)
    {
        // The same strings drive both flags. A numeric "0", the empty string and "nope" leave the
        // component shown and enabled, so only the listed words count as false.
        EXPECT_EQ(Parsed({{"Visible", c.value}})->IsHidden(), c.hidden) << c.value;
        EXPECT_EQ(Parsed({{"Enabled", c.value}})->IsDisabled(), c.hidden) << c.value;
    }

    // Absent "TextAlignment" reads as 0, not the constructor's 15; absent "HottipID" as 0.
    auto plain = Parsed({{"Caption", "Hello"}, {"ID", "42"}});
    EXPECT_EQ(GUIComponent().TextAlignment, 15);
    EXPECT_EQ(plain->TextAlignment, 0);
    EXPECT_EQ(plain->HottipID, 0);
    EXPECT_EQ(plain->Caption, "Hello");
    EXPECT_EQ(plain->ID, 42);

    // Colours: set and marked; the others keep the displayer's defaults unmarked.
    auto green = Parsed({{"Color.ButtonFace", "FF00FF00"}, {"Color.HotlightText", "80112233"}});
    EXPECT_EQ(green->Colors[15], 0xFF00FF00u);
    EXPECT_TRUE(green->ColorSet[15]);
    // Index 33 is given a non-opaque alpha byte of 0x80, and the parser stores the value as
    // written.
    EXPECT_EQ(green->Colors[33], 0x80112233u);
    EXPECT_FALSE(green->ColorSet[16]);
    EXPECT_EQ(green->Colors[16], f.displayer.DefaultColors[16]);

    // The edge takes effect on the client rectangle; the size is applied after it.
    auto edged = Parsed({{"Width", "40"}, {"Height", "30"}, {"Edge", "2"}});
    // Worked numbers: a 40 by 30 box with Edge 2 is inset by one pixel on each side, giving {1, 1,
    // 39, 29}. EDGE_THIN gives the same result in EdgeMeasuresWithoutPieces.
    EXPECT_EQ(edged->ClientRect, (tRect{1, 1, 39, 29}));
}

TEST(GUIDescriptionTest, WriteAndReadBack)
{
    DisplayerFixture f;
    // The caption mixes angle brackets, an ampersand and quotes, so the round trip shows that
    // these characters are written and read back unchanged.
    auto original = Parsed({{"X", "3"},
                            {"Y", "4"},
                            {"Width", "70"},
                            {"Height", "20"},
                            {"Caption", "A <b> & \"c\""},
                            {"ID", "9"},
                            {"HottipID", "11"},
                            {"Edge", "5"},
                            {"Style", "6"},
                            {"Flags", "128"},
                            {"TextAlignment", "17"}});
    XMLElement written("Component");
    original->WriteXML(&written);
    // The target element had no Class attribute, so WriteXML fills in "Component".
    EXPECT_EQ(written.GetAttribute("Class"), "Component");
    auto copy = std::make_unique<GUIComponent>();
    copy->ParseXML(&written, nullptr);
    EXPECT_EQ(copy->X, 3);
    EXPECT_EQ(copy->Y, 4);
    EXPECT_EQ(copy->Width, 70);
    EXPECT_EQ(copy->Height, 20);
    EXPECT_EQ(copy->Caption, "A <b> & \"c\"");
    EXPECT_EQ(copy->ID, 9);
    EXPECT_EQ(copy->HottipID, 11);
    EXPECT_EQ(copy->Edge, 5u);
    EXPECT_EQ(copy->Style, 6u);
    EXPECT_EQ(copy->Flags, 128u);
    EXPECT_EQ(copy->TextAlignment, 17);

    // An existing class name is kept.
    XMLElement button("Component");
    button.SetAttribute("Class", "Button");
    // Writing into an element that already names "Button" keeps that name. WriteXML does not
    // overwrite an existing Class.
    original->WriteXML(&button);
    EXPECT_EQ(button.GetAttribute("Class"), "Button");
}

TEST(GUIDescriptionTest, ClassRegistryIsCaseSensitive)
{
    DisplayerFixture f;
    std::unique_ptr<Component> component(f.displayer.Create("GUI.Component"));
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->ClassName, "GUI.Component");
    EXPECT_NE(dynamic_cast<GUIComponent*>(component.get()), nullptr);
    std::unique_ptr<Component> screen(f.displayer.Create("Screen"));
    ASSERT_NE(dynamic_cast<GUIScreen*>(screen.get()), nullptr);
    EXPECT_EQ(screen->ClassName, "Screen");

    // Lookups are exact. A change of case, a trailing space or the empty string each return null,
    // so nothing is created and there is nothing to free.
    for (const char* name : {"button", "screen", "gui.component", "GUI.Component ", ""})
        EXPECT_EQ(f.displayer.Create(name), nullptr) << name;

    // CloneComponent keeps both the concrete type and the class name of the screen.
    std::unique_ptr<Component> clone(static_cast<GUIScreen*>(screen.get())->CloneComponent());
    EXPECT_EQ(clone->ClassName, "Screen");
    EXPECT_NE(dynamic_cast<GUIScreen*>(clone.get()), nullptr);
}

TEST(GUIDescriptionTest, SkinPiecesFontsAndMissingAssets)
{
    DisplayerFixture f;
    ScopedAssets assets;
    XTexture texture;
    tImageSection corner = Piece(3, 4, &texture);
    tImageSection button = Piece(30, 20, &texture);
    // Declare registers the names of one asset kind, and Set binds a named property of each name
    // to the local pieces and font. The parsed component holds the address of the local texture,
    // as the later comparison with &texture shows.
    assets.Declare(Vantor::Asset::AssetImageSection, "ImageSection", {"Corner", "Knob"});
    assets.Declare(Vantor::Asset::AssetFont, "Font", {"Big"});
    assets.Set(Vantor::Asset::AssetImageSection, "Corner", "Section", &corner);
    assets.Set(Vantor::Asset::AssetImageSection, "Knob", "Section", &button);
    assets.Set(Vantor::Asset::AssetFont, "Big", "Font", f.Font());

    // LogCapture collects what the parse logs for unknown assets, so the test can search for the
    // message text.
    LogCapture log;
    auto component = Parsed({{"Width", "100"},
                             {"Height", "50"},
                             {"Edge", "4"},
                             {"Font", "Big"},
                             {"EdgeTopLeft", "Corner"},
                             {"EdgeBottomRight", "Corner"},
                             {"Background", "Nope"},
                             {"CustomSection.Button", "Knob"},
                             {"CustomSection.ArrowLeft", "Knob"}});
    EXPECT_EQ(component->Font, f.Font());
    EXPECT_EQ(component->Sections[0].Texture, &texture);
    // Raised edge with piece 0 set: inset by pieces 0 and 7.
    EXPECT_EQ(component->ClientRect, (tRect{3, 4, 97, 46}));
    // Worked numbers: the corner piece is 3 wide and 4 high, so the 100 by 50 box has the client
    // rectangle {3, 4, 97, 46}. Growing a 10 by 10 client size adds both corners: 10 + 3 + 3 = 16
    // wide and 10 + 4 + 4 = 18 high.
    tSize size{10, 10};
    component->AdjustSize(size, true);
    EXPECT_EQ(size, (tSize{16, 18}));
    // "Nope" was never declared, so the background lookup logs an error and piece 16 stays empty
    // instead of failing the parse.
    EXPECT_TRUE(log.Contains("GUIComponent::Section Section (Nope) not found"));
    EXPECT_TRUE(component->Sections[16].IsEmpty());
    // CustomSection.Button is stored under key 10 and carries the Knob piece's width of 30.
    ASSERT_EQ(component->CustomSections.count(10), 1u);
    EXPECT_EQ(component->CustomSections[10].Width, 30);
    // Arrow left comes only from the GUI settings element.
    EXPECT_EQ(component->CustomSections.count(2), 0u);

    auto missing = Parsed({{"Font", "Tiny"}});
    EXPECT_TRUE(log.Contains("GUIComponent::ParseXML Font (Tiny) not found"));
    // An unknown font name is logged and falls back to the displayer's default font.
    EXPECT_EQ(missing->Font, f.displayer.DefaultFont);

    // A piece set on a parent reaches its children.
    auto* child = new GUIComponent(0, 0, 10, 10);
    component->Add(child);
    // The child is added before SetSection, yet it still receives the piece afterwards. Setting a
    // piece on a parent therefore updates children that are already attached.
    component->SetSection(8, corner);
    EXPECT_EQ(child->Sections[8].Width, 3);
}

TEST(GUIDescriptionTest, EdgeMeasuresWithoutPieces)
{
    DisplayerFixture f;
    struct
    {
        uint32_t edge;
        tRect client;
        int32_t adjust;
    } cases[] = {
        {0, {0, 0, 40, 30}, 0},
        {EDGE_THIN, {1, 1, 39, 29}, 2},
        {EDGE_RAISED, {2, 2, 38, 28}, 4},
        {EDGE_SUNKEN, {2, 2, 38, 28}, 4},
        {EDGE_NO_BACKGROUND, {0, 0, 40, 30}, 0},
    };
    for (const auto& c : cases)
    {
        GUIComponent component(0, 0, 40, 30);
        component.ModifyEdge(c.edge, 0xFFFFFFFFu);
        EXPECT_EQ(component.ClientRect, c.client) << c.edge;
        tSize size{10, 10};
        // With false, AdjustSize shrinks by the edges. A thin edge takes 1 from each side, so 10 -
        // 2 = 8. Raised and sunken edges take 2 from each side, so 10 - 4 = 6. Zero and
        // EDGE_NO_BACKGROUND leave 10.
        component.AdjustSize(size, false);
        EXPECT_EQ(size, (tSize{10 - c.adjust, 10 - c.adjust})) << c.edge;
    }
}

TEST(GUIDescriptionTest, DefaultColorsAndDisplayerDefaults)
{
    // System colours 0x00BBGGRR become opaque 0xFFRRGGBB; the GUI's own indices are fixed.
    EXPECT_EQ(SystemColorToArgb(0x00123456u), 0xFF563412u);
    EXPECT_EQ(DefaultColor(30), 0xFFFFFFFFu);
    EXPECT_EQ(DefaultColor(31), 0xFF000000u);
    EXPECT_EQ(DefaultColor(32), DefaultColor(8));
    EXPECT_EQ(DefaultColor(33), DefaultColor(14));
    EXPECT_EQ(DefaultColor(34), 0xFF000000u);
    // Every default colour below ComponentColorCount has a full alpha byte.
    for (int i = 0; i < ComponentColorCount; ++i)
        EXPECT_EQ(DefaultColor(i) >> 24, 0xFFu) << i;

    DisplayerFixture f;
    XTexture texture;
    f.displayer.SetDefaultSection(0, Piece(5, 5, &texture));
    f.displayer.SetDefaultSection(40, Piece(9, 9, &texture)); // beyond the table: ignored
    f.displayer.DefaultColors[15] = 0xFF0000FFu;
    // Created after the displayer defaults changed, so it starts with the new piece 0 and colour
    // 15.
    GUIComponent component;
    EXPECT_EQ(component.Sections[0].Width, 5);
    EXPECT_EQ(component.Colors[15], 0xFF0000FFu);
    // Only index 0 is stored. The out-of-range index 40 leaves the table at one entry.
    EXPECT_EQ(f.displayer.DefaultSections.size(), 1u);
}

// ---------------------------------------------------------------------------
// Loader

namespace
{
// Provides a displayer with a two-set text table, a registry with FX.Volume at 80, and a loader
// initialised from a settings element that holds one colour, one custom section name and two
// description children. Text 7 embeds [FX.Volume] in both languages, so a caption taken from it is
// also live.
struct LoaderFixture : DisplayerFixture
{
    LoaderFixture()
    {
        table.AddSet(1);
        table.AddSet(2);
        table.SetText(7, "Sound [FX.Volume]", 1);
        table.SetText(7, "Klang [FX.Volume]", 2);
        table.SetText(8, "Quit", 1);
        table.SetText(8, "Ende", 2);
        // Set 1 is current, so captions start in the first language until GUI.Language changes.
        table.CurrentSet = 1;
        registry.SetValue("FX.Volume", "80");
        XMLElement settings("AssetGroup");
        settings.SetAttribute("TextTable", "GUI");
        settings.SetAttribute("Color.BTNFACE", "FF102030");
        settings.SetAttribute("CustomSection.Slider.Left", "Slider.Left");
        settings.AddChild(std::make_unique<XMLElement>("Dialog"));
        settings.AddChild(std::make_unique<XMLElement>("Label"));
        loader.Initialize(settings, &table, &registry);
        screen = new GUIComponent(0, 0, 800, 600);
        displayer.Add(screen);
    }
    // Adds a 10 by 10 label under the screen, which owns it from then on.
    GUIComponent* AddLabel(const char* caption, int32_t id = 0, uint32_t flags = 0)
    {
        auto* label = new GUIComponent(0, 0, 10, 10, id);
        label->Caption = caption;
        label->Flags |= flags;
        screen->Add(label);
        return label;
    }
    Brellik::Database::KeyTable table;
    Brellik::LocalRegistry registry;
    GUI::Loader loader;
    GUIComponent* screen = nullptr;
};
} // namespace

TEST(GUILoaderTest, SettingsElement)
{
    LoaderFixture f;
    EXPECT_EQ(f.loader.DefaultColors[15], 0xFF102030u);
    EXPECT_TRUE(f.loader.DefaultColorSet[15]);
    EXPECT_FALSE(f.loader.DefaultColorSet[16]);
    EXPECT_EQ(f.displayer.DefaultColors[15], 0xFF102030u);
    EXPECT_EQ(f.displayer.DefaultColors[16], DefaultColor(16));
    EXPECT_EQ(f.loader.DefaultCustomSectionNames.at(32), "Slider.Left");
    ASSERT_EQ(f.loader.Descriptions().size(), 2u);
    EXPECT_EQ(f.loader.Descriptions()[1]->GetName(), "Label");
    // A component built after Initialize takes the loader's colour, so the settings element
    // changes the displayer defaults that every new component reads.
    EXPECT_EQ(GUIComponent().Colors[15], 0xFF102030u);

    // The kept copy does not point into the asset project's tree.
    XMLElement project("AssetProject");
    XMLElement* group = project.AddChild(std::make_unique<XMLElement>("AssetGroup"));
    // Initializing again from a group nested in a project keeps a detached copy that has neither a
    // parent nor a next sibling.
    f.loader.Initialize(*group, nullptr, nullptr);
    EXPECT_EQ(f.loader.Settings().GetParent(), nullptr);
    EXPECT_EQ(f.loader.Settings().Next(), nullptr);
}

TEST(GUILoaderTest, CaptionsFollowTheirVariable)
{
    LoaderFixture f;
    GUIComponent* volume = f.AddLabel("Volume [FX.Volume]");
    GUIComponent* both = f.AddLabel("[FX.Volume]/[Music.Volume] [unknown]");
    GUIComponent* open = f.AddLabel("a [b");
    f.registry.SetValue("Music.Volume", "30");
    // TranslateAll replaces bracketed registry names with their values. Because [unknown] has no
    // value it becomes empty, which gives "80/30 ", and the unclosed "[b" is kept literally.
    f.loader.TranslateAll(&f.displayer);
    EXPECT_EQ(volume->Caption, "Volume 80");
    EXPECT_EQ(both->Caption, "80/30 ");
    EXPECT_EQ(open->Caption, "a [b");

    // After TranslateAll, each registry change rewrites every caption that names that variable at
    // once, with no further call.
    f.registry.SetInt("FX.Volume", 55);
    EXPECT_EQ(volume->Caption, "Volume 55");
    EXPECT_EQ(both->Caption, "55/30 ");
    f.registry.SetValue("Music.Volume", "7");
    EXPECT_EQ(both->Caption, "55/7 ");

    // A language change re-translates without losing the live caption.
    f.registry.SetInt("GUI.Language", 2);
    f.registry.SetInt("FX.Volume", 10);
    EXPECT_EQ(volume->Caption, "Volume 10");

    // A deleted component is forgotten: later changes must not touch it.
    f.screen->Delete(volume);
    // Delete only marks the label, and the displayer Update flushes it. After the flush the loader
    // must stop updating it, while the other caption keeps following.
    f.displayer.Update(0.0f);
    f.registry.SetInt("FX.Volume", 20);
    EXPECT_EQ(both->Caption, "20/7 ");
}

TEST(GUILoaderTest, CaptionsByIdentifierAndLanguage)
{
    LoaderFixture f;
    // CF_TEXT_BY_ID takes the caption from the table text whose key is the component's ID, 7 or 8.
    // That text is then scanned for variables, giving "Sound 80".
    GUIComponent* sound = f.AddLabel("", 7, CF_TEXT_BY_ID);
    GUIComponent* quit = f.AddLabel("", 8, CF_TEXT_BY_ID);
    // A table's column named by text identifier.
    auto* table = new GUIListControl(0, 100, 200, 80, 9);
    f.screen->Add(table);
    // AddColumn returns the new column's index. Its TextID of 8 names the text, so the column name
    // follows language changes just as a caption does.
    table->ColumnsInfo[static_cast<size_t>(table->AddColumn("", -1, 1))].TextID = 8;
    f.loader.TranslateAll(&f.displayer);
    EXPECT_EQ(sound->Caption, "Sound 80");
    EXPECT_EQ(quit->Caption, "Quit");
    EXPECT_EQ(table->ColumnsInfo[0].Name, "Quit");

    f.registry.SetInt("GUI.Language", 2);
    // Setting GUI.Language switches the table's current set to 2 and translates every registered
    // caption again.
    EXPECT_EQ(f.table.CurrentSet, 2u);
    EXPECT_EQ(sound->Caption, "Klang 80");
    EXPECT_EQ(quit->Caption, "Ende");
    EXPECT_EQ(table->ColumnsInfo[0].Name, "Ende");
    f.registry.SetInt("FX.Volume", 5);
    EXPECT_EQ(sound->Caption, "Klang 5");
}

TEST(GUILoaderTest, SelfReferringVariableStops)
{
    LoaderFixture f;
    LogCapture log;
    // The value contains its own name, so each substitution brings the variable back.
    f.registry.SetValue("Loop", "x[Loop]");
    GUIComponent* label = f.AddLabel("[Loop]");
    f.loader.TranslateAll(&f.displayer);
    // The loader stops after a bounded number of substitutions and logs it, so the caption stays
    // short instead of growing without end.
    EXPECT_LT(label->Caption.size(), 1000u);
    EXPECT_TRUE(log.Contains("Too many substitutions"));
}

TEST(GUILoaderTest, HandOffTakesTheGlobalRegistry)
{
    DisplayerFixture f;
    Brellik::LocalRegistry registry;
    // HandOff reads the GlobalRegistry service, so the service is set only around that call and
    // removed right after.
    Brellik::GetEnvironment().SetService("GlobalRegistry", &registry);
    Brellik::Database::KeyTable table;
    GUI::Loader loader;
    XMLElement settings("AssetGroup");
    settings.SetAttribute("Color.MENUBAR", "FF00AA00");
    // HandOff returns a callable that takes the settings element and the text table.
    loader.HandOff()(settings, &table);
    Brellik::GetEnvironment().RemoveService("GlobalRegistry");
    EXPECT_EQ(loader.TextTable(), &table);
    // Color.MENUBAR lands at index 29 of the displayer's defaults.
    EXPECT_EQ(f.displayer.DefaultColors[29], 0xFF00AA00u);

    // The loader listens to the registry it was given.
    auto* label = new GUIComponent();
    label->Caption = "[A]";
    f.displayer.Add(label);
    // With true, Translate registers the label for live updates. The later SetValue on the local
    // registry still rewrites it after the service was removed, because the loader kept that
    // registry.
    loader.Translate(label, true);
    registry.SetValue("A", "yes");
    EXPECT_EQ(label->Caption, "yes");
}
