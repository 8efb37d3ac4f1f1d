/*
 * Implements the skinned component and the description vocabulary it shares with the GUI settings
 * element. A new component first copies the active displayer's default pieces, custom sections,
 * font and colours; TakeClassSkin then overlays whatever a class skin names, and ParseXML overlays
 * the description's font and pieces after the base attributes. Every change to the piece table or
 * Edge is followed by RecalcClientRect, because the client rectangle, edge sizes and AdjustSize
 * all derive from the pieces and the edge bits. Drawing goes through the displayer: DisplayOnPage
 * paints the background and edges, and Display either hands an owner-draw record to listeners or
 * calls DisplayContent.
 */
#include "gui/GUIComponent.h"

#include "assets/RendererObjectMap.h"
#include "assets/XAssetLoader.h"
#include "core/Environment.h"
#include "core/Log.h"
#include "interfaces/XRenderer.h"
#include "gui/GUIComponentDisplayer.h"
#include "platform/SystemColors.h"
#include "text/NumberText.h"
#include "text/XMLElement.h"

#include <algorithm>
#include <cctype>
#include <iterator>

using Brellik::Strings::XMLElement;

namespace GUI
{
// Position in this table is the colour index, so index 15 is "Color.ButtonFace", matching
// COLOR_INDEX_BUTTON_FACE = 15; entries must stay in that order and number ComponentColorCount.
const char* const ComponentColorAttributes[ComponentColorCount] = {
    "Color.Scrollbar",
    "Color.Background",
    "Color.ActiveCaption",
    "Color.InactiveCaption",
    "Color.Menu",
    "Color.Window",
    "Color.WindowFrame",
    "Color.MenuText",
    "Color.WindowText",
    "Color.CaptionText",
    "Color.ActiveBorder",
    "Color.InactiveBorder",
    "Color.AppWorkspace",
    "Color.Highlight",
    "Color.HighlightText",
    "Color.ButtonFace",
    "Color.ButtonShadow",
    "Color.GrayText",
    "Color.ButtonText",
    "Color.InactiveCaptionText",
    "Color.ButtonHighlight",
    "Color.3dDarkShadow",
    "Color.3dLight",
    "Color.InfoText",
    "Color.InfoBack",
    "Color.Hotlight",
    "Color.GradientActiveCaption",
    "Color.GradientInactiveCaption",
    "Color.MenuHighlight",
    "Color.MenuBar",
    "Color.NCArea",
    "Color.ThinBorder",
    "Color.Cursor",
    "Color.HotlightText",
};

// Same index order as ComponentColorAttributes, only with the settings element's spelling, so both
// tables fill the same colour slots.
const char* const SettingsColorAttributes[ComponentColorCount] = {
    "Color.SCROLLBAR",
    "Color.BACKGROUND",
    "Color.ACTIVECAPTION",
    "Color.INACTIVECAPTION",
    "Color.MENU",
    "Color.WINDOW",
    "Color.WINDOWFRAME",
    "Color.MENUTEXT",
    "Color.WINDOWTEXT",
    "Color.CAPTIONTEXT",
    "Color.ACTIVEBORDER",
    "Color.INACTIVEBORDER",
    "Color.APPWORKSPACE",
    "Color.HIGHLIGHT",
    "Color.HIGHLIGHTTEXT",
    "Color.BTNFACE",
    "Color.BTNSHADOW",
    "Color.GRAYTEXT",
    "Color.BTNTEXT",
    "Color.INACTIVECAPTIONTEXT",
    "Color.BTNHIGHLIGHT",
    "Color.THREEDDKSHADOW",
    "Color.THREEDDLIGHT",
    "Color.INFOTEXT",
    "Color.INFOBK",
    "Color.HOTLIGHT",
    "Color.GRADIENTACTIVECAPTION",
    "Color.GRADIENTINACTIVECAPTION",
    "Color.MENUHILIGHT",
    "Color.MENUBAR",
    "Color.NC_AREA",
    "Color.THIN_BORDER",
    "Color.CURSOR",
    "Color.HOTLIGHTTEXT",
};

// Keys are not contiguous (13 has no entry), so lookups go through this table rather than by
// position.
const tCustomSectionName CustomSectionNames[] = {
    {0, "CustomSection.ArrowUp"},
    {1, "CustomSection.ArrowDown"},
    {2, "CustomSection.ArrowLeft"},
    {3, "CustomSection.ArrowRight"},
    {4, "CustomSection.ToggleMinus"},
    {5, "CustomSection.TogglePlus"},
    {6, "CustomSection.CheckboxUnchecked"},
    {7, "CustomSection.CheckboxChecked"},
    {8, "CustomSection.CheckboxCheck"},
    {9, "CustomSection.Slider"},
    {10, "CustomSection.Button"},
    {11, "CustomSection.ButtonMouseOver"},
    {12, "CustomSection.ButtonPushed"},
    {14, "CustomSection.RadioUnchecked"},
    {15, "CustomSection.RadioChecked"},
    {16, "CustomSection.ButtonDisabled"},
    {17, "CustomSection.ArrowUpMouseOver"},
    {18, "CustomSection.ArrowUpPushed"},
    {19, "CustomSection.ArrowUpDisabled"},
    {20, "CustomSection.ArrowDownMouseOver"},
    {21, "CustomSection.ArrowDownPushed"},
    {22, "CustomSection.ArrowDownDisabled"},
    {23, "CustomSection.ArrowLeftMouseOver"},
    {24, "CustomSection.ArrowLeftPushed"},
    {25, "CustomSection.ArrowLeftDisabled"},
    {26, "CustomSection.ArrowRightMouseOver"},
    {27, "CustomSection.ArrowRightPushed"},
    {28, "CustomSection.ArrowRightDisabled"},
    {29, "CustomSection.Slider.Top"},
    {30, "CustomSection.Slider.VCenter"},
    {31, "CustomSection.Slider.Bottom"},
    {32, "CustomSection.Slider.Left"},
    {33, "CustomSection.Slider.HCenter"},
    {34, "CustomSection.Slider.Right"},
};
// Taken from the array itself, so adding an entry needs no second edit.
const int CustomSectionNameCount = static_cast<int>(std::size(CustomSectionNames));

// Keys 2, 3, 9 and 23 to 34 are left out; ParseXML skips them and only ReadClassSkin, which takes
// every key, can set them.
bool IsComponentCustomSection(int key)
{
    return key == 0 || key == 1 || (key >= 4 && key <= 8) || (key >= 10 && key <= 12) ||
           (key >= 14 && key <= 22);
}

namespace
{
uint32_t SystemColor(int systemIndex)
{
    // Platform colours come back in BGR order and are converted to opaque ARGB here.
    return SystemColorToArgb(Platform::GetSysColor(systemIndex));
}

std::string Upper(const std::string& text)
{
    // Works on a copy; the unsigned char cast keeps toupper defined for bytes above 127.
    std::string out = text;
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

int32_t Decimal(const XMLElement& element, const char* name)
{
    // Every numeric base attribute is read as base 10; colours use base 16 in ReadColorAttributes
    // instead.
    return static_cast<int32_t>(TextToInt(element.GetAttribute(name), 10));
}
} // namespace

uint32_t SystemColorToArgb(uint32_t bgr)
{
    // Swaps the red and blue bytes and forces alpha to FF, e.g. 0x00112233 becomes 0xFF332211.
    return 0xFF000000u | ((bgr & 0xFFu) << 16) | (bgr & 0xFF00u) | ((bgr >> 16) & 0xFFu);
}

uint32_t DefaultColor(int index)
{
    // Out-of-range indices get opaque black rather than reading past the tables.
    if (index < 0 || index >= ComponentColorCount)
        return 0xFF000000u;
    // Indices 0 to 24 map one to one onto system colour indices.
    if (index <= 24)
        return SystemColor(index);
    // Indices 25 to 29 shift by one, so index 25 reads system colour 26.
    if (index <= 29)
        return SystemColor(index + 1);
    switch (index)
    {
    // Indices 30 and 31 are fixed white and black, not taken from the platform.
    case 30:
        return 0xFFFFFFFFu;
    case 31:
        return 0xFF000000u;
    case 32:
        return SystemColor(8); // window text
    default:
        // Only index 33 reaches here, since the range check above stops at ComponentColorCount.
        return SystemColor(14); // highlight text
    }
}

bool IsFalseWord(const std::string& value)
{
    // Comparison is case-insensitive, so "no", "No" and "NO" all count as false.
    const std::string upper = Upper(value);
    return upper == "FALSE" || upper == "NO" || upper == "N";
}

void ReadColorAttributes(const XMLElement& element, const char* const names[],
                         uint32_t colors[ComponentColorCount], bool set[ComponentColorCount])
{
    for (int i = 0; i < ComponentColorCount; ++i)
    {
        if (!element.HasAttribute(names[i]))
            continue;
        // Values are hexadecimal with no prefix handling shown; only attributes present are
        // written, so absent ones keep their earlier colour and set flag.
        colors[i] = static_cast<uint32_t>(TextToInt(element.GetAttribute(names[i]), 16));
        set[i] = true;
    }
}

void ParseBaseAttributes(Component& component, const XMLElement& element)
{
    // "W" takes precedence: when it is present the height is read from "H", even if "Height" is
    // also given.
    component.Move(Decimal(element, "X"), Decimal(element, "Y"));
    if (element.HasAttribute("W"))
        component.SetSize(Decimal(element, "W"), Decimal(element, "H"));
    else
        component.SetSize(Decimal(element, "Width"), Decimal(element, "Height"));
    component.SetCaption(element.GetAttribute("Caption"));
    component.ID = Decimal(element, "ID");
    component.HottipID = Decimal(element, "HottipID");
    // Edge and Flags are always passed with an all-ones mask, even when the attribute is absent;
    // Style is only touched when present.
    component.ModifyEdge(static_cast<uint32_t>(Decimal(element, "Edge")), 0xFFFFFFFFu);
    component.ModifyFlags(static_cast<uint32_t>(Decimal(element, "Flags")), 0xFFFFFFFFu);
    if (element.HasAttribute("Style"))
        component.ModifyStyle(static_cast<uint32_t>(Decimal(element, "Style")), 0xFFFFFFFFu);
    component.SetTextAlignment(Decimal(element, "TextAlignment"));
    // Enabled and Visible can only be switched off here; any other value, or none, leaves the
    // current state.
    if (IsFalseWord(element.GetAttribute("Enabled")))
        component.Enable(false);
    if (IsFalseWord(element.GetAttribute("Visible")))
        component.Hide();
    // Sets the size again with the current width and height, after Edge, Flags, Style and
    // alignment have been applied.
    component.SetSize(component.Width, component.Height);
    ReadColorAttributes(element, ComponentColorAttributes, component.Colors, component.ColorSet);
}

void WriteBaseAttributes(const Component& component, XMLElement& element)
{
    element.SetAttribute("ID", IntToText(component.ID));
    element.SetAttribute("HottipID", IntToText(component.HottipID));
    // Class is written only when absent, so a caller that set its own class name first keeps it.
    if (!element.HasAttribute("Class"))
        element.SetAttribute("Class", "Component");
    element.SetAttribute("X", IntToText(component.X));
    element.SetAttribute("Y", IntToText(component.Y));
    element.SetAttribute("Width", IntToText(component.Width));
    element.SetAttribute("Height", IntToText(component.Height));
    element.SetAttribute("Caption", component.Caption);
    element.SetAttribute("Edge", UIntToText(component.Edge));
    element.SetAttribute("Style", UIntToText(component.Style));
    // Marks that belong to one place in one tree are not part of a description.
    element.SetAttribute(
        "Flags", UIntToText(component.Flags & ~(CF_FOCUSED | CF_MOUSE_OVER | CF_MOVING | CF_DELETED)));
    element.SetAttribute("TextAlignment", IntToText(component.TextAlignment));
}
} // namespace GUI

namespace
{
// Indices 0 to 7 name the raised pieces and 8 to 15 the sunken ones, matching the section table,
// so ParseXML and ReadClassSkin can pass the index straight to SetSection.
const char* const kEdgeAttributes[16] = {
    "EdgeTopLeft",        "EdgeTop",
    "EdgeTopRight",       "EdgeLeft",
    "EdgeRight",          "EdgeBottomLeft",
    "EdgeBottom",         "EdgeBottomRight",
    "SunkenEdgeTopLeft",  "SunkenEdgeTop",
    "SunkenEdgeTopRight", "SunkenEdgeLeft",
    "SunkenEdgeRight",    "SunkenEdgeBottomLeft",
    "SunkenEdgeBottom",   "SunkenEdgeBottomRight",
};

GUI::Component* MakeGUIComponent()
{
    return new GUIComponent();
}

// The factory is paired with the class name "GUI.Component", the same name Clone stamps on copies.
GUIClassRegistration gRegisterComponent("GUI.Component", &MakeGUIComponent);

Vantor::Asset::IAssetLoader* FindAssetLoader(Brellik::IEnvironment* environment)
{
    // A null environment falls back to the global one; the result can still be null, which every
    // caller checks.
    if (environment == nullptr)
        environment = &Brellik::GetEnvironment();
    return environment->GetServiceAs<Vantor::Asset::IAssetLoader>("AssetLoader");
}
} // namespace

GUIComponent::GUIComponent()
{
    // Defaults come first, then the client rectangle, which depends on the pieces just copied.
    TakeDisplayerDefaults();
    RecalcClientRect();
}

GUIComponent::GUIComponent(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id)
    : GUI::Component(x, y, width, height, id)
{
    TakeDisplayerDefaults();
    RecalcClientRect();
}

GUIComponent::GUIComponent(const GUIComponent& other)
    : GUI::Component(other), CustomSections(other.CustomSections)
{
    // A copy keeps the source's pieces, custom sections and colours instead of the displayer
    // defaults, then recomputes its client rectangle.
    std::copy(std::begin(other.Sections), std::end(other.Sections), std::begin(Sections));
    RecalcClientRect();
}

GUIComponent::~GUIComponent() = default;

void GUIComponent::TakeDisplayerDefaults()
{
    GUIComponentDisplayer& displayer = GUIComponentDisplayer::Instance();
    // Copies only as many defaults as both sides have; any remaining pieces stay as constructed.
    const size_t pieces = std::min<size_t>(displayer.DefaultSections.size(), GUI::SectionCount);
    for (size_t i = 0; i < pieces; ++i)
        Sections[i] = displayer.DefaultSections[i];
    CustomSections = displayer.DefaultCustomSections;
    Font = displayer.DefaultFont;
    std::copy(std::begin(displayer.DefaultColors), std::end(displayer.DefaultColors), std::begin(Colors));
}

GUI::ICloneAble* GUIComponent::Clone() const
{
    auto* copy = new GUIComponent(*this);
    // The class name is set on the copy after copying, so the clone reports "GUI.Component"
    // whatever the source's name was.
    copy->ClassName = "GUI.Component";
    return copy;
}

tImageSection GUIComponent::Section(const std::string& name, Brellik::IEnvironment* environment)
{
    Vantor::Asset::IAssetLoader* loader = FindAssetLoader(environment);
    void* resource = nullptr;
    if (loader != nullptr)
        if (Vantor::Asset::XAsset* asset = loader->GetAsset(Vantor::Asset::AssetImageSection, name))
            resource = asset->GetResource("Section");
    // A missing loader, asset or resource all end here with a logged message and an empty section.
    if (resource == nullptr)
    {
        LogInfo("GUIComponent::Section Section (%s) not found", name.c_str());
        return tImageSection();
    }
    // Returns a copy of the asset's section by value.
    return *static_cast<tImageSection*>(resource);
}

GUI::tClassSkin GUIComponent::ReadClassSkin(const XMLElement& element, Brellik::IEnvironment* environment)
{
    GUI::tClassSkin skin;
    // Only named pieces are copied and flagged in HasSection, so TakeClassSkin can leave the
    // others alone.
    for (int i = 0; i < 16; ++i)
        if (element.HasAttribute(kEdgeAttributes[i]))
        {
            skin.Sections[i] = Section(element.GetAttribute(kEdgeAttributes[i]), environment);
            skin.HasSection[i] = true;
        }
    if (element.HasAttribute("Background"))
    {
        skin.Sections[GUI::BackgroundSection] = Section(element.GetAttribute("Background"), environment);
        skin.HasSection[GUI::BackgroundSection] = true;
    }
    // Unlike ParseXML, every custom key is accepted here, including the settings-only ones.
    for (int i = 0; i < GUI::CustomSectionNameCount; ++i)
    {
        const GUI::tCustomSectionName& entry = GUI::CustomSectionNames[i];
        if (element.HasAttribute(entry.Name))
            skin.CustomSections[entry.Key] = Section(element.GetAttribute(entry.Name), environment);
    }
    GUI::ReadColorAttributes(element, GUI::ComponentColorAttributes, skin.Colors, skin.ColorSet);
    return skin;
}

void GUIComponent::TakeClassSkin(const std::string& name)
{
    const auto& skins = GUIComponentDisplayer::Instance().ClassSkins;
    auto it = skins.find(name);
    if (it == skins.end())
    {
        // With no skin for the class nothing changes except the client rectangle being recomputed.
        RecalcClientRect();
        return;
    }
    const GUI::tClassSkin& skin = it->second;
    for (int i = 0; i < GUI::SectionCount; ++i)
        if (skin.HasSection[i])
            Sections[i] = skin.Sections[i];
    // Custom sections the skin does not name stay as they were; named keys are overwritten.
    for (const auto& [key, section] : skin.CustomSections)
        CustomSections[key] = section;
    for (int i = 0; i < GUI::ComponentColorCount; ++i)
        if (skin.ColorSet[i])
            Colors[i] = skin.Colors[i];
    RecalcClientRect();
}

void GUIComponent::ParseXML(XMLElement* element, Brellik::IEnvironment* environment)
{
    if (element == nullptr)
        return;
    // Base attributes are applied before any piece, so the pieces and client rectangle below are
    // computed against the final Edge and size.
    GUI::Component::ParseXML(element, environment);
    Vantor::Asset::IAssetLoader* loader = FindAssetLoader(environment);
    // Without an asset loader, font and pieces are skipped entirely, though the base attributes
    // are already applied.
    if (loader == nullptr)
        return;
    if (element->HasAttribute("Font"))
    {
        const std::string name = element->GetAttribute("Font");
        Vantor::Asset::XAsset* asset = loader->GetAsset(Vantor::Asset::AssetFont, name);
        void* font = asset != nullptr ? asset->GetResource("Font") : nullptr;
        if (font != nullptr)
            SetFont(static_cast<XFont*>(font));
        else
            LogInfo("GUIComponent::ParseXML Font (%s) not found", name.c_str());
    }
    for (int i = 0; i < 16; ++i)
        if (element->HasAttribute(kEdgeAttributes[i]))
            SetSection(i, Section(element->GetAttribute(kEdgeAttributes[i]), environment));
    if (element->HasAttribute("Background"))
        SetSection(GUI::BackgroundSection, Section(element->GetAttribute("Background"), environment));
    for (int i = 0; i < GUI::CustomSectionNameCount; ++i)
    {
        const GUI::tCustomSectionName& entry = GUI::CustomSectionNames[i];
        // Keys outside IsComponentCustomSection are ignored even when the attribute is present.
        if (GUI::IsComponentCustomSection(entry.Key) && element->HasAttribute(entry.Name))
            SetCustomSection(entry.Key, Section(element->GetAttribute(entry.Name), environment));
    }
}

void GUIComponent::WriteXML(XMLElement* element)
{
    GUI::Component::WriteXML(element);
}

// A thin edge (without raised or sunken) is one pixel whatever pieces the skin has:
// it is drawn as a line, so wider pieces would leave an unpainted band inside it.
bool GUIComponent::IsThinOnly() const
{
    // True only when EDGE_THIN is the sole edge bit; EDGE_THIN together with EDGE_SUNKEN or
    // EDGE_RAISED is not thin-only.
    return (Edge & GUI::EDGE_ANY) == GUI::EDGE_THIN;
}

int GUIComponent::GetEdgeWidth(int side)
{
    // Out-of-range sides report zero.
    if (side < 0 || side >= GUI::SectionCount)
        return 0;
    if (IsThinOnly() && side != GUI::BackgroundSection)
        return 1;
    // Edge bits with no raised pieces fall back to 1 pixel for a thin bit and 2 otherwise, e.g.
    // EDGE_SUNKEN alone with an empty piece 0 gives 2.
    if (HasEdgeBits() && Sections[0].Width == 0 && side != GUI::BackgroundSection)
        return (Edge & GUI::EDGE_THIN) != 0 ? 1 : 2;
    return Sections[side].Width;
}

int GUIComponent::GetEdgeHeight(int side)
{
    if (side < 0 || side >= GUI::SectionCount)
        return 0;
    if (IsThinOnly() && side != GUI::BackgroundSection)
        return 1;
    // Same rules as GetEdgeWidth, using piece heights.
    if (HasEdgeBits() && Sections[0].Width == 0 && side != GUI::BackgroundSection)
        return (Edge & GUI::EDGE_THIN) != 0 ? 1 : 2;
    return Sections[side].Height;
}

void GUIComponent::RecalcClientRect()
{
    tRect rect{0, 0, Width, Height};
    // Sunken pieces win when present: the top-left piece 8 sets the left and top insets and the
    // bottom-right piece 15 the right and bottom.
    if ((Edge & GUI::EDGE_SUNKEN) != 0 && !Sections[8].IsEmpty())
    {
        rect.Left += Sections[8].Width;
        rect.Top += Sections[8].Height;
        rect.Right -= Sections[15].Width;
        rect.Bottom -= Sections[15].Height;
    }
    else if (!IsThinOnly() && (Edge & GUI::EDGE_RAISED) != 0 && !Sections[0].IsEmpty())
    {
        rect.Left += Sections[0].Width;
        rect.Top += Sections[0].Height;
        rect.Right -= Sections[7].Width;
        rect.Bottom -= Sections[7].Height;
    }
    else if (HasEdgeBits())
    {
        // Edge bits without matching pieces inset a fixed amount, e.g. a 100x40 raised box with no
        // pieces gets {2, 2, 98, 38}.
        const int32_t inset = (Edge & GUI::EDGE_THIN) != 0 ? 1 : 2;
        rect = tRect{inset, inset, Width - inset, Height - inset};
    }
    ClientRect = rect;
}

void GUIComponent::AdjustSize(tSize& size, bool grow)
{
    int32_t horizontal = 0;
    int32_t vertical = 0;
    if (HasEdgeBits())
    {
        // Piece sizes are used only when piece 0 is non-empty; otherwise both sides together take
        // 2 pixels for a thin bit and 4 otherwise.
        if (!IsThinOnly() && !Sections[0].IsEmpty())
        {
            horizontal = Sections[0].Width + Sections[7].Width;
            vertical = Sections[0].Height + Sections[7].Height;
        }
        else
        {
            horizontal = vertical = (Edge & GUI::EDGE_THIN) != 0 ? 2 : 4;
        }
    }
    // Shrinking subtracts the same amounts, e.g. a 104x44 raised box without pieces becomes
    // 100x40.
    if (!grow)
    {
        horizontal = -horizontal;
        vertical = -vertical;
    }
    size.Width += horizontal;
    size.Height += vertical;
}

void GUIComponent::Display(GUIComponentDisplayer* displayer)
{
    if (displayer == nullptr)
        return;
    if ((Flags & GUI::CF_OWNER_DRAW) != 0)
    {
        // The record lives on the stack, so listeners may use the pointer only during the
        // SendLocalEvent call.
        tOwnerDrawInfo info;
        info.Renderer = displayer->Renderer;
        info.X = displayer->OffsetX;
        info.Y = displayer->OffsetY;
        info.Width = ClientRect.Width();
        info.Height = ClientRect.Height();
        info.Component = this;
        SendLocalEvent(this, ID, GUI::OET_OWNER_DRAW, reinterpret_cast<intptr_t>(&info));
        // Owner-drawn components skip DisplayContent entirely.
        return;
    }
    DisplayContent(displayer, displayer->OffsetX, displayer->OffsetY);
}

void GUIComponent::DisplayContent(GUIComponentDisplayer*, int32_t, int32_t) {}

void GUIComponent::DisplayFrame(GUIComponentDisplayer* displayer)
{
    if (displayer != nullptr)
        DisplayOnPage(displayer, displayer->OffsetX, displayer->OffsetY);
}

void GUIComponent::DisplayOnPage(GUIComponentDisplayer* displayer, int32_t x, int32_t y)
{
    if (displayer == nullptr || displayer->Renderer == nullptr)
        return;
    XRenderer& renderer = *displayer->Renderer;
    renderer.SetDrawMode(6);
    // Background fills only the client rectangle; the edges drawn below cover the full bounds.
    if ((Edge & GUI::EDGE_NO_BACKGROUND) == 0)
    {
        const int32_t cx = x + ClientRect.Left;
        const int32_t cy = y + ClientRect.Top;
        const int32_t cw = ClientRect.Width();
        const int32_t ch = ClientRect.Height();
        const tImageSection& background = Sections[GUI::BackgroundSection];
        const uint32_t face = Colors[GUI::COLOR_INDEX_BUTTON_FACE];
        if (!background.IsEmpty())
        {
            // Stretching passes the section's own flags; the other cases pass -1.
            if ((Edge & GUI::EDGE_STRETCH_BACKGROUND) != 0)
                displayer->DrawSection(cx, cy, background, face, cw, ch,
                                       static_cast<int32_t>(background.Flags));
            else if (background.IsQuarterTurned())
                displayer->DrawSection(cx, cy, background, face, ch, cw, -1);
            else
                displayer->DrawSection(cx, cy, background, face, cw, ch, -1);
        }
        else
        {
            // Without a background piece the face colour is filled, with the draw mode chosen by
            // whether its alpha byte is FF.
            renderer.SetDrawMode((face >> 24) == 0xFF ? 2 : 4);
            displayer->FillRect(cx, cy, cw, ch, face);
        }
    }
    displayer->DrawEdge(this, Edge, tRect{x, y, x + Width, y + Height}, true);
}

void GUIComponent::SetBlendForColor(GUIComponentDisplayer* displayer, uint32_t color)
{
    if (displayer == nullptr || displayer->Renderer == nullptr)
        return;
    XRenderer& renderer = *displayer->Renderer;
    // A fully opaque colour sets a single render state and returns; any other alpha sets three.
    if ((color >> 24) == 0xFF)
    {
        renderer.SetRenderState(3, 1, 0);
        return;
    }
    renderer.SetRenderState(3, 0, 0);
    renderer.SetRenderState(5, 4, 0);
    renderer.SetRenderState(6, 5, 0);
}

void GUIComponent::SetSection(int index, const tImageSection& section)
{
    // Out-of-range indices are ignored, including for children.
    if (index < 0 || index >= GUI::SectionCount)
        return;
    Sections[index] = section;
    // The piece propagates down the whole subtree of skinned children; children that are not
    // GUIComponent are skipped along with their own children.
    for (GUI::Component* child : Children)
        if (auto* skinned = dynamic_cast<GUIComponent*>(child))
            skinned->SetSection(index, section);
    RecalcClientRect();
}

void GUIComponent::RebindRendererObjects(const Vantor::Asset::RendererObjectMap& objects)
{
    // The font and every section, custom ones included, are rebound so none keeps an object of the
    // old renderer.
    Font = objects.Font(Font);
    for (tImageSection& section : Sections)
        objects.Rebind(section);
    for (auto& [key, section] : CustomSections)
        objects.Rebind(section);
}

void GUIComponent::SetCustomSection(int key, const tImageSection& section)
{
    CustomSections[key] = section;
    // Announces the change through the component's own ProcessEvent, with the key in Value, so
    // widgets can react to the new section.
    GUI::ComponentEvent event(GUI::CET_CUSTOM_SECTION_CHANGED);
    event.Value = key;
    event.Subject = this;
    ProcessEvent(event);
}
