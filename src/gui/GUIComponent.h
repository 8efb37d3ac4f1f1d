// GUIComponent: the skinned base of every widget. Adds edge and background
// sections, custom sections and the drawing hooks the displayer calls, and reads
// and writes the description attributes of a component element.
//
// Also the description vocabulary shared with the GUI settings element: colour
// attribute names, custom section names and the default colour table.
#pragma once

#include "interfaces/RenderTypes.h"
#include "gui/Component.h"

#include <cstdint>
#include <map>
#include <string>

class GUIComponentDisplayer;
class XRenderer;

namespace Vantor::Asset
{
class RendererObjectMap;
}

namespace GUI
{
// Pieces of the section table: edge pieces 0-7 raised, 8-15 sunken, 16 background.
inline constexpr int SectionCount = 17;
inline constexpr int BackgroundSection = 16; // index of the background piece

// Edge bits (Component::Edge).
enum EdgeBits : uint32_t
{
    EDGE_SUNKEN = 0x001,
    EDGE_THIN = 0x002,
    EDGE_RAISED = 0x004,
    EDGE_NO_BACKGROUND = 0x008,
    EDGE_STRETCH_BACKGROUND = 0x010,
    EDGE_TILE_SIDES = 0x020,
    EDGE_NO_FOCUS_RECT = 0x100,
    EDGE_ANY = EDGE_SUNKEN | EDGE_THIN | EDGE_RAISED,
};

// Text alignment bits (Component::TextAlignment and the DrawText argument).
enum TextAlignmentBits : int32_t
{
    TA_LEFT = 1,
    TA_RIGHT = 2,
    TA_HCENTER = 3,
    TA_HMASK = 3,
    TA_TOP = 4,
    TA_BOTTOM = 8,
    TA_VCENTER = 12,
    TA_VMASK = 12,
    TA_MULTILINE = 0x10,
    TA_WRAP = 0x20,
    TA_SHADOW = 0x40,
};

// Colour indices the drawing code uses by number.
enum ColorIndex : int
{
    COLOR_INDEX_BUTTON_FACE = 15,
    COLOR_INDEX_BUTTON_SHADOW = 16,
    COLOR_INDEX_BUTTON_HIGHLIGHT = 20,
    COLOR_INDEX_3D_DARK_SHADOW = 21,
    COLOR_INDEX_3D_LIGHT = 22,
    COLOR_INDEX_NC_AREA = 30,
};

// Attribute names of the 34 colours: in a component description and in the GUI
// settings element.
extern const char* const ComponentColorAttributes[ComponentColorCount];
// The names in the GUI settings element ("Color.BTNFACE" ...).
extern const char* const SettingsColorAttributes[ComponentColorCount];

// A custom section key and its attribute name.
struct tCustomSectionName
{
    int Key;          // the key (CustomSection.* keys)
    const char* Name; // the attribute name, "CustomSection.ArrowUp" ...
};
// Every custom section key with its attribute name (the settings element accepts all).
extern const tCustomSectionName CustomSectionNames[];
extern const int CustomSectionNameCount; // entries of CustomSectionNames
// Whether a component description may set the key (the others only come from the
// settings element).
bool IsComponentCustomSection(int key);

// The built-in default of a colour index (system colours made opaque ARGB, fixed
// values for the GUI's own indices); FF000000 above 33.
uint32_t DefaultColor(int index);
// 0x00BBGGRR -> 0xFFRRGGBB.
uint32_t SystemColorToArgb(uint32_t bgr);

// What the skin gives one widget class (a "Skin" element of the GUI settings): edge
// and background pieces, custom sections and colours, each only where it is named.
// Small widgets take thin pieces or none, so that their client area stays usable.
struct tClassSkin
{
    tImageSection Sections[SectionCount];        // edge pieces 0-7, sunken pieces 8-15, background 16
    bool HasSection[SectionCount] = {};          // which of them the skin names
    std::map<int, tImageSection> CustomSections; // by custom section key
    uint32_t Colors[ComponentColorCount] = {};   // the colours the skin names
    bool ColorSet[ComponentColorCount] = {};     // which of them it names
};

// "FALSE", "NO" and "N" in any case are false; anything else keeps the default.
bool IsFalseWord(const std::string& value);

// The base attributes of a description, in their order (the part of ParseXML every
// component shares), and the attributes WriteXML writes.
void ParseBaseAttributes(Component& component, const Brellik::Strings::XMLElement& element);
// Writes "ID", "HottipID", "Class", "X", "Y", "Width", "Height", "Caption", "Edge", "Style", "Flags",
// "TextAlignment".
void WriteBaseAttributes(const Component& component, Brellik::Strings::XMLElement& element);
// Reads every colour attribute present (in the given naming) into the table and marks it.
void ReadColorAttributes(const Brellik::Strings::XMLElement& element, const char* const names[],
                         uint32_t colors[ComponentColorCount], bool set[ComponentColorCount]);
} // namespace GUI

// The skinned component every widget derives from: edge and background pieces, custom sections,
// colours and font from the skin, drawing through the displayer.
class GUIComponent : public GUI::Component
{
public:
    GUIComponent();
    // A component at (x, y) of that size, with the active displayer's defaults.
    GUIComponent(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id = 0);
    ~GUIComponent() override;

    ICloneAble* Clone() const override;

    void ParseXML(Brellik::Strings::XMLElement* element, Brellik::IEnvironment* environment) override;
    void WriteXML(Brellik::Strings::XMLElement* element) override;
    void AdjustSize(tSize& size, bool grow) override;
    void RecalcClientRect() override;
    int GetEdgeWidth(int side) override;
    int GetEdgeHeight(int side) override;

    // Operations after SetFont, in this order (widgets append theirs).
    virtual void Display(GUIComponentDisplayer* displayer);
    // Draws the client area's content at (x, y) (the page offset); the base draws nothing.
    virtual void DisplayContent(GUIComponentDisplayer* displayer, int32_t x, int32_t y);
    // Draws the background and the edges at the displayer's page offset.
    virtual void DisplayFrame(GUIComponentDisplayer* displayer);
    // Draws the background and the edges at (x, y).
    virtual void DisplayOnPage(GUIComponentDisplayer* displayer, int32_t x, int32_t y);
    // Chooses blending for a colour: none for an opaque one.
    virtual void SetBlendForColor(GUIComponentDisplayer* displayer, uint32_t color);
    // Sets one of the edge and background pieces (GUI::SectionCount of them).
    virtual void SetSection(int index, const tImageSection& section);
    // Sets a custom section under its key.
    virtual void SetCustomSection(int key, const tImageSection& section);
    // The renderer changed: the font and every section take the new renderer's
    // objects (widgets with pictures of their own add theirs).
    virtual void RebindRendererObjects(const Vantor::Asset::RendererObjectMap& objects);

    // The section of the ImageSection asset of that name through the "AssetLoader"
    // of the environment; logged and empty when missing.
    static tImageSection Section(const std::string& name, Brellik::IEnvironment* environment);
    // A skin element's pieces ("EdgeTopLeft" .. "Background"), custom sections (every
    // key) and colours (component names), resolved through the environment.
    static GUI::tClassSkin ReadClassSkin(const Brellik::Strings::XMLElement& element,
                                         Brellik::IEnvironment* environment);
    // Takes what the active displayer's skin names for the class (nothing when the
    // skin has no entry for it).
    void TakeClassSkin(const std::string& name);

    tImageSection Sections[GUI::SectionCount];   // edge pieces 0-7, sunken pieces 8-15, background 16
    std::map<int, tImageSection> CustomSections; // by custom section key

protected:
    GUIComponent(const GUIComponent& other);
    // Defaults of the active displayer: pieces, custom sections, font and colours.
    void TakeDisplayerDefaults();
    bool HasEdgeBits() const { return (Edge & GUI::EDGE_ANY) != 0; }
    bool IsThinOnly() const;
};

// The draw record of OET_OWNER_DRAW (Param1 points to it during the call).
struct tOwnerDrawInfo
{
    XRenderer* Renderer = nullptr;     // the renderer to draw with
    int32_t X = 0;                     // x offset of the page, in window pixels
    int32_t Y = 0;                     // y offset of the page
    int32_t Item = -1;                 // -1 for the component itself
    int32_t State = 0;                 // always 0 for a component
    int32_t Reserved = 0;              // unused, 0
    int32_t Width = 0;                 // client width
    int32_t Height = 0;                // client height
    GUIComponent* Component = nullptr; // the component to draw
};
