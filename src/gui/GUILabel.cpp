/*
 * Implements the static widgets. The two AbstractLabel constructors share their defaults through
 * InitLabel: no tab stop, no focus on click, flat edges and the press clock started. The label
 * detects presses from mouse moves to report double clicks, and draws its caption inside its
 * margins, optionally scaled. GUIImage reuses the label base. ParseXML looks up its picture
 * through the environment's asset loader, RebindRendererObjects remaps the picture, and it is
 * drawn over the whole client area. Factories for "Label" and "Image" are registered at the end.
 */
#include "gui/GUILabel.h"

#include "assets/RendererObjectMap.h"
#include "assets/XAssetLoader.h"
#include "core/Environment.h"
#include "core/Log.h"
#include "interfaces/XRenderer.h"
#include "gui/GUIComponentDisplayer.h"
#include "text/XMLElement.h"

using namespace GUI;

template <class Base> AbstractLabel<Base>::AbstractLabel()
{
    InitLabel();
}

template <class Base>
AbstractLabel<Base>::AbstractLabel(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id)
    : Base(x, y, width, height, id)
{
    InitLabel();
}

template <class Base> void AbstractLabel<Base>::InitLabel()
{
    this->ClassName = "Label";
    TextAlignment = 15;
    Edge &= ~(EDGE_SUNKEN | EDGE_RAISED);
    Flags = (Flags & ~CF_TAB_STOP) | CF_NO_CLICK_FOCUS;
    // The press clock starts at creation, so a first press within DoubleClickTime of construction
    // already counts as a double click.
    LastPressTick = NowTicks();
    RecalcClientRect();
}

template <class Base> bool AbstractLabel<Base>::ProcessEvent(const ComponentEvent& event)
{
    // Only input is refused: a hidden, disabled label still takes Enable and its caption.
    if (IsDeleted() || (IsHidden() && IsInputDead() && IsInputEventType(event.Type)))
        return true;
    // A press is recognised from moves: a move without the left button arms, and the next move
    // with it counts as the press. For example, with a double-click time of 400, presses at ticks
    // 1000 and 1300 fire OET_DOUBLE_CLICKED, and 1300 becomes the new reference. The press move is
    // consumed and Base never sees it.
    if (event.Type == CET_MOUSE_MOVE && !IsInputDead())
    {
        if ((event.MouseButtons & MOUSE_LEFT) == 0)
            ClickArmed = true;
        else if (ClickArmed)
        {
            // The move that follows a press: the press itself.
            ClickArmed = false;
            const uint64_t now = NowTicks();
            if (now - LastPressTick <= DoubleClickTime())
                GenerateEvent(OET_DOUBLE_CLICKED);
            LastPressTick = now;
            return true;
        }
    }
    return Base::ProcessEvent(event);
}

template <class Base> void AbstractLabel<Base>::DisplayContent(GUIComponentDisplayer* displayer, int32_t x, int32_t y)
{
    if (displayer == nullptr || Font == nullptr)
        return;
    // The text rectangle is the client area inset by the margins. With width 100 and a right
    // margin of 5, the rectangle's right edge is 95.
    const tRect rect{Margins[0], Margins[1], ClientRect.Width() - Margins[2], ClientRect.Height() - Margins[3]};
    // TextScale only takes effect while LS_SCALED is set in Style.
    const float scale = (Style & LS_SCALED) != 0 ? TextScale : 1.0f;
    displayer->DrawTextScaled(this, Font, x, y, Caption, TextAlignment, Colors[8], scale, &rect);
}

template class AbstractLabel<GUIComponent>;

GUI::ICloneAble* GUILabel::Clone() const
{
    auto* copy = new GUILabel(*this);
    copy->ClassName = "Label";
    return copy;
}

GUIImage::GUIImage()
{
    ClassName = "Image";
}

GUIImage::GUIImage(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id)
    : AbstractLabel(x, y, width, height, id)
{
    ClassName = "Image";
}

GUI::ICloneAble* GUIImage::Clone() const
{
    auto* copy = new GUIImage(*this);
    copy->ClassName = "Image";
    return copy;
}

void GUIImage::ParseXML(Brellik::Strings::XMLElement* element, Brellik::IEnvironment* environment)
{
    AbstractLabel::ParseXML(element, environment);
    if (element == nullptr || !element->HasAttribute("Image"))
        return;
    PictureName = element->GetAttribute("Image");
    // Without an environment argument, the global environment supplies the asset loader.
    Brellik::IEnvironment& env = environment != nullptr ? *environment : Brellik::GetEnvironment();
    auto* loader = env.GetServiceAs<Vantor::Asset::IAssetLoader>("AssetLoader");
    void* resource = nullptr;
    if (loader != nullptr)
        if (Vantor::Asset::XAsset* asset = loader->GetAsset(Vantor::Asset::AssetImageSection, PictureName))
            resource = asset->GetResource("Section");
    // A missing loader, asset or resource is logged and clears the picture. PictureName is kept,
    // so WriteXML still writes the name back.
    if (resource == nullptr)
    {
        LogInfo("GUIImage::ParseXML Section (%s) not found", PictureName.c_str());
        Picture = tImageSection();
        return;
    }
    // The section is copied by value into Picture.
    Picture = *static_cast<tImageSection*>(resource);
}

void GUIImage::WriteXML(Brellik::Strings::XMLElement* element)
{
    AbstractLabel::WriteXML(element);
    if (element != nullptr && !PictureName.empty())
        element->SetAttribute("Image", PictureName);
}

void GUIImage::RebindRendererObjects(const Vantor::Asset::RendererObjectMap& objects)
{
    AbstractLabel::RebindRendererObjects(objects);
    objects.Rebind(Picture);
}

void GUIImage::DisplayContent(GUIComponentDisplayer* displayer, int32_t x, int32_t y)
{
    if (displayer == nullptr || Picture.IsEmpty())
        return;
    const int32_t w = ClientRect.Width();
    const int32_t h = ClientRect.Height();
    // For quarter-turned sections, width and height are passed swapped.
    if (Picture.IsQuarterTurned())
        displayer->DrawSection(x, y, Picture, Colors[COLOR_INDEX_BUTTON_FACE], h, w, -1);
    else
        displayer->DrawSection(x, y, Picture, Colors[COLOR_INDEX_BUTTON_FACE], w, h, -1);
}

namespace
{
GUI::Component* MakeImage()
{
    return new GUIImage();
}

GUI::Component* MakeLabel()
{
    return new GUILabel();
}

GUIClassRegistration gRegisterImage("Image", &MakeImage);
GUIClassRegistration gRegisterLabel("Label", &MakeLabel);
} // namespace
