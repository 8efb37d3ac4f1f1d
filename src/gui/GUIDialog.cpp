/*
 * Dialog and pull-in panel templates over a base component, instantiated for GUIComponent and
 * registered as "Dialog" and "PullIn". A dialog may reserve a caption band at the top of its
 * client area, drawn as a gradient with its caption, and may clamp requested positions to the
 * root's client area. A pull-in docks to one edge of its parent (or of the root) and, in Update,
 * slides out while hovered and back until only its caption strip shows, unless pinned.
 * Style-change events make both recompute their client rectangle.
 */
#include "gui/GUIDialog.h"

#include "interfaces/XRenderer.h"
#include "gui/GUIComponentDisplayer.h"
#include "text/NumberText.h"
#include "text/XMLElement.h"

#include <algorithm>
#include <cmath>

using namespace GUI;

namespace
{
// A horizontal gradient from one colour to another over a rectangle in GUI units,
// cut to the clip rectangle.
void FillGradient(GUIComponentDisplayer* displayer, const tRect& rect, uint32_t from, uint32_t to)
{
    // Nothing is drawn without a renderer or with an empty clip. The rectangle is cut to the clip
    // in GUI units, then each edge is converted to window pixels, and the width and height are
    // taken from the converted edges.
    if (displayer->Renderer == nullptr || displayer->NothingVisible)
        return;
    const tRect& clip = displayer->ClipRect;
    const tRect cut{std::max(rect.Left, clip.Left), std::max(rect.Top, clip.Top), std::min(rect.Right, clip.Right),
                    std::min(rect.Bottom, clip.Bottom)};
    if (cut.IsEmpty())
        return;
    const int32_t left = displayer->ToWindowX(cut.Left);
    const int32_t top = displayer->ToWindowY(cut.Top);
    displayer->Renderer->SetDrawMode(2);
    displayer->Renderer->SetTexture(0, nullptr);
    displayer->Renderer->FillRect(left, top, displayer->ToWindowX(cut.Right) - left,
                                  displayer->ToWindowY(cut.Bottom) - top, from, from, to, from, to);
}

// Clamp into [0, high], high below 0 meaning the component is larger than the area.
int32_t Keep(int32_t value, int32_t high)
{
    // Keep(-5, 100) is 0, Keep(150, 100) is 100, and Keep(50, -20) is 0, so an oversized component
    // is pinned at 0.
    return std::max(0, std::min(value, high));
}
} // namespace

// ---------------------------------------------------------------------------
// Dialog

template <class Base>
AbstractDialog<Base>::AbstractDialog(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id,
                                     uint32_t style)
    : Base(x, y, width, height, id)
{
    // The dialog is movable only when it has a caption, matching what CET_STYLE_CHANGED does
    // later.
    this->ClassName = "Dialog";
    Flags |= CF_NO_CLICK_FOCUS;
    Style = style;
    if ((Style & DS_CAPTION) != 0)
        Flags |= CF_MOVABLE;
    this->TakeClassSkin("Dialog");
}

template <class Base> void AbstractDialog<Base>::RecalcClientRect()
{
    Base::RecalcClientRect();
    // The caption band is cut from the top of the client area without passing its bottom. With Top
    // 10, Bottom 20 and CaptionHeight 30, Top becomes 20 and the client area is empty rather than
    // inverted.
    if ((Style & DS_CAPTION) != 0)
        ClientRect.Top = std::min(ClientRect.Top + CaptionHeight, std::max(ClientRect.Top, ClientRect.Bottom));
}

template <class Base> void AbstractDialog<Base>::GetCaptionRect(tRect& rect)
{
    if ((Style & DS_CAPTION) == 0)
    {
        rect = tRect{};
        return;
    }
    // The band lies just above the client area's top, because RecalcClientRect moved that top down
    // by CaptionHeight. Without DS_CAPTION the rectangle is empty.
    const int32_t top = ClientRect.Top - CaptionHeight;
    rect = tRect{ClientRect.Left, top, ClientRect.Right, top + CaptionHeight};
}

template <class Base> bool AbstractDialog<Base>::ProcessEvent(const ComponentEvent& event)
{
    // Only input is refused: a hidden, disabled widget still takes Enable, SetSize and the like.
    if (IsDeleted() || (IsHidden() && IsDisabled() && IsInputEventType(event.Type)))
        return false;
    switch (event.Type)
    {
    case CET_STYLE_CHANGED:
        // Only the dialog's own style change re-evaluates movability and the caption band.
        if (event.Subject == this)
        {
            if ((Style & DS_CAPTION) != 0)
                Flags |= CF_MOVABLE;
            else
                Flags &= ~CF_MOVABLE;
            RecalcClientRect();
        }
        break;
    case CET_SET_POSITION:
    {
        ComponentContainer* root = GetRoot();
        // Positions pass unchanged without a keep style, or when the dialog is itself the root.
        if ((Style & (DS_KEEP_CAPTION_VISIBLE | DS_KEEP_INSIDE)) == 0 || root == this)
            break;
        tRect area;
        root->GetClientRect(area);
        ComponentEvent kept = event;
        // X is clamped so the full width stays inside the area. With DS_KEEP_INSIDE, Y keeps the
        // whole height inside. Otherwise Y only keeps the caption on screen: an area 600 high with
        // ClientRect.Top 24 allows Y up to 576.
        kept.X = Keep(event.X, area.Width() - Width);
        kept.Y = (Style & DS_KEEP_INSIDE) != 0 ? Keep(event.Y, area.Height() - Height)
                                              : Keep(event.Y, area.Height() - ClientRect.Top);
        return Base::ProcessEvent(kept);
    }
    default:
        break;
    }
    return Base::ProcessEvent(event);
}

// FillGradient takes page coordinates, so the caption rectangle is offset by (x, y). DrawText gets
// the local caption rectangle together with x and y. The base then draws the frame and children.
template <class Base> void AbstractDialog<Base>::DisplayOnPage(GUIComponentDisplayer* displayer, int32_t x, int32_t y)
{
    if (displayer != nullptr && displayer->Renderer != nullptr && (Style & DS_CAPTION) != 0)
    {
        tRect caption;
        GetCaptionRect(caption);
        caption.Offset(x, y);
        FillGradient(displayer, caption, Colors[2], Colors[26]);
        if (Font != nullptr)
        {
            tRect local;
            GetCaptionRect(local);
            displayer->DrawText(this, Font, x, y, Caption, 15, Colors[9], &local);
        }
    }
    Base::DisplayOnPage(displayer, x, y);
}

// ---------------------------------------------------------------------------
// Pull-in

template <class Base>
CAbstractPullIn<Base>::CAbstractPullIn(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id,
                                       uint32_t style)
    : Base(x, y, width, height, id)
{
    this->ClassName = "PullIn";
    Style = style;
    // The button-face default is taken with its top byte forced to 0xFF and marked in ColorSet
    // before the class skin is applied.
    Colors[1] = GUIComponentDisplayer::Instance().DefaultColors[COLOR_INDEX_BUTTON_FACE] | 0xFF000000u;
    ColorSet[1] = true;
    this->TakeClassSkin("PullIn");
}

template <class Base> tRect CAbstractPullIn<Base>::CaptionStrip() const
{
    // The strip that stays visible at rest, between the side edges: it is drawn over
    // the frame's edge on its side, so that the skin never covers the caption.
    auto* self = const_cast<CAbstractPullIn*>(this);
    // The inset uses the frame's edge sizes along the strip. The strip lies on the side facing the
    // interior: with Width 200, Height 100 and CaptionSize 20, a top-docked panel's strip spans y
    // 80 to 100. Default is the bottom dock, with its strip at the top.
    const tRect in{self->GetEdgeWidth(3), self->GetEdgeHeight(1), Width - self->GetEdgeWidth(4),
                   Height - self->GetEdgeHeight(6)};
    switch (DockEdge())
    {
    case PS_TOP:
        return tRect{in.Left, Height - CaptionSize, in.Right, Height};
    case PS_LEFT:
        return tRect{Width - CaptionSize, in.Top, Width, in.Bottom};
    case PS_RIGHT:
        return tRect{0, in.Top, CaptionSize, in.Bottom};
    default:
        return tRect{in.Left, 0, in.Right, CaptionSize};
    }
}

template <class Base> void CAbstractPullIn<Base>::RecalcClientRect()
{
    // The caption strip is removed from the client area and clamped so the rectangle never
    // inverts.
    Base::RecalcClientRect();
    // The strip that faces the screen's interior is not client area.
    tRect& r = ClientRect;
    switch (DockEdge())
    {
    case PS_TOP:
        r.Bottom = std::max(r.Top, r.Bottom - CaptionSize);
        break;
    case PS_LEFT:
        r.Right = std::max(r.Left, r.Right - CaptionSize);
        break;
    case PS_RIGHT:
        r.Left = std::min(r.Right, r.Left + CaptionSize);
        break;
    default:
        r.Top = std::min(r.Bottom, r.Top + CaptionSize);
        break;
    }
}

template <class Base> tSize CAbstractPullIn<Base>::DockArea()
{
    // Coordinates are relative to the parent component's client area when there is one; otherwise
    // the root's client rectangle is used.
    tRect area;
    if (ParentComponent != nullptr)
        area = tRect{0, 0, ParentComponent->ClientRect.Width(), ParentComponent->ClientRect.Height()};
    else
        GetRoot()->GetClientRect(area);
    return tSize{area.Width(), area.Height()};
}

// Resets the slide. A pinned panel is placed fully out; otherwise only CaptionSize shows.
// Bottom-docked with area height 600, Height 200 and CaptionSize 20 gives y 400 pinned and 580 at
// rest. SlidePosition is synced to X for the left and right docks.
template <class Base> void CAbstractPullIn<Base>::PlaceAtRest()
{
    if (Parent == nullptr)
        return;
    const tSize area = DockArea();
    const bool out = IsPinned();
    Extension = 0.0f;
    switch (DockEdge())
    {
    case PS_TOP:
        Move(X, out ? 0 : CaptionSize - Height);
        break;
    case PS_LEFT:
        Move(out ? 0 : CaptionSize - Width, Y);
        break;
    // Extended, a bottom or right panel shows all of itself (its caption strip
    // faces the interior, so nothing of it may stay beyond the screen's edge).
    case PS_RIGHT:
        Move(out ? area.Width - Width : area.Width - CaptionSize, Y);
        break;
    default:
        Move(X, out ? area.Height - Height : area.Height - CaptionSize);
        break;
    }
    SlidePosition = static_cast<float>(X);
}

template <class Base> bool CAbstractPullIn<Base>::IsHovered()
{
    // Hovering any descendant also counts, so moving onto a child control keeps the panel out.
    if ((Flags & CF_MOUSE_OVER) != 0)
        return true;
    // The deepest component the mouse is over, following the hover chain from the root.
    Component* hovered = GetRoot()->HoveredChild;
    while (hovered != nullptr && hovered->HoveredChild != nullptr)
        hovered = hovered->HoveredChild;
    return hovered != nullptr && (hovered->Flags & CF_MOUSE_OVER) != 0 &&
           ComponentContainer::IsDescendantOf(hovered, this);
}

template <class Base> void CAbstractPullIn<Base>::Update(float elapsedSeconds)
{
    Base::Update(elapsedSeconds);
    // Unparented, pinned or deleted panels, and panels a modal blocks, do not slide.
    if (Parent == nullptr || IsPinned() || IsDeleted())
        return;
    ComponentContainer* root = GetRoot();
    if (root->IsBlockedByModal(this))
        return;
    const bool hovered = IsHovered();
    // While the mouse is over no component at all, the panel stays where it is.
    if (root->HoveredChild == nullptr && !hovered)
        return;
    // The step is clamped to [0, 10] seconds, so a negative time or a long stall cannot jump far.
    const float dt = std::clamp(elapsedSeconds, 0.0f, 10.0f);
    const tSize area = DockArea();
    const float height = static_cast<float>(Height);
    const float width = static_cast<float>(Width);
    const float caption = static_cast<float>(CaptionSize);
    // Top and bottom docks track Extension, the distance out from rest; left and right docks track
    // SlidePosition, the x position itself.
    const float full = height - caption; // how far a bottom or top panel moves
    int32_t x = X;
    int32_t y = Y;
    switch (DockEdge())
    {
    case PS_BOTTOM:
    {
        // With area height 600, Height 200 and CaptionSize 20, extended is 400, retracted is 580
        // and full is 180. Extension 90 gives y = max(400, lround(600 - 90 - 20)) = 490. The
        // retract formula gives the same y for the same Extension.
        const int32_t extended = area.Height - Height;
        const int32_t retracted = area.Height - CaptionSize;
        if (hovered && y > extended)
        {
            Extension += ExtendSpeed * dt;
            if (Extension >= full)
            {
                Extension = full;
                y = extended;
            }
            else // never beyond the extended place on the way there
                y = std::max(extended, static_cast<int32_t>(std::lround(area.Height - Extension - caption)));
        }
        else if (!hovered && y < retracted)
        {
            Extension -= RetractSpeed * dt;
            if (Extension <= 0.0f)
            {
                Extension = 0.0f;
                y = retracted;
            }
            else
                y = std::max(extended, static_cast<int32_t>(std::lround(retracted - Extension)));
        }
        break;
    }
    case PS_TOP:
        if (hovered && y < 0)
            Extension = std::min(full, Extension + ExtendSpeed * dt);
        else if (!hovered && y > CaptionSize - Height)
            Extension = std::max(0.0f, Extension - RetractSpeed * dt);
        else
            break;
        // Extension 0 gives CaptionSize - Height (at rest), and full gives 0 (fully out).
        y = static_cast<int32_t>(std::lround(Extension - height + caption));
        break;
    case PS_LEFT:
        // SlidePosition runs from CaptionSize - Width up to 0.
        if (hovered && x < 0)
            SlidePosition = std::min(0.0f, SlidePosition + ExtendSpeed * dt);
        else if (!hovered && x > CaptionSize - Width)
            SlidePosition = std::max(caption - width, SlidePosition - RetractSpeed * dt);
        else
            break;
        x = static_cast<int32_t>(std::lround(SlidePosition));
        break;
    case PS_RIGHT:
    {
        // SlidePosition runs from area width minus CaptionSize down to area width minus Width.
        const float extended = static_cast<float>(area.Width) - width;
        const float retracted = static_cast<float>(area.Width) - caption;
        if (hovered && x > area.Width - Width)
            SlidePosition = std::max(extended, SlidePosition - ExtendSpeed * dt);
        else if (!hovered && x < area.Width - CaptionSize)
            SlidePosition = std::min(retracted, SlidePosition + RetractSpeed * dt);
        else
            break;
        x = static_cast<int32_t>(std::lround(SlidePosition));
        break;
    }
    default:
        break;
    }
    // Move is called only when a coordinate actually changed.
    if (x != X || y != Y)
        Move(x, y);
}

template <class Base> bool CAbstractPullIn<Base>::ProcessEvent(const ComponentEvent& event)
{
    if (IsDeleted())
        return false;
    switch (event.Type)
    {
    // The base handles the addition first, so the panel has its parent before it is placed at
    // rest.
    case CET_ADDED:
    {
        const bool result = Base::ProcessEvent(event);
        PlaceAtRest();
        return result;
    }
    case CET_STYLE_CHANGED:
        if (event.Subject == this)
        {
            RecalcClientRect();
            PlaceAtRest();
        }
        break;
    default:
        break;
    }
    return Base::ProcessEvent(event);
}

// The strip uses the displayer's default colours rather than the panel's Colors. It is drawn after
// the frame so that it covers the frame's edge on that side.
template <class Base> void CAbstractPullIn<Base>::DisplayOnPage(GUIComponentDisplayer* displayer, int32_t x, int32_t y)
{
    // Frame first, then the caption strip over its edge.
    Base::DisplayOnPage(displayer, x, y);
    if (displayer != nullptr && displayer->Renderer != nullptr)
    {
        tRect strip = CaptionStrip();
        const tRect local = strip;
        strip.Offset(x, y);
        FillGradient(displayer, strip, displayer->DefaultColors[2], displayer->DefaultColors[26]);
        if (Font != nullptr)
            displayer->DrawText(this, Font, x, y, Caption, 15, displayer->DefaultColors[9], &local);
    }
}

template <class Base>
void CAbstractPullIn<Base>::ParseXML(Brellik::Strings::XMLElement* element, Brellik::IEnvironment* environment)
{
    Base::ParseXML(element, environment);
    // The attribute is read as base 10 and negatives become 0; without the attribute the current
    // size stays. The layout and rest position are then redone.
    if (element != nullptr && element->HasAttribute("CaptionSize"))
    {
        CaptionSize = std::max(0, static_cast<int32_t>(TextToInt(element->GetAttribute("CaptionSize"), 10)));
        RecalcClientRect();
        PlaceAtRest();
    }
}

template <class Base> void CAbstractPullIn<Base>::WriteXML(Brellik::Strings::XMLElement* element)
{
    Base::WriteXML(element);
    // The caption size is written back under the same attribute ParseXML reads.
    if (element != nullptr)
        element->SetAttribute("CaptionSize", IntToText(CaptionSize));
}

// Makes the template members defined here available for GUIComponent.
template class AbstractDialog<GUIComponent>;
template class CAbstractPullIn<GUIComponent>;

GUI::ICloneAble* GUIDialog::Clone() const
{
    // The copy's ClassName is reset to the registered name after copying.
    auto* copy = new GUIDialog(*this);
    copy->ClassName = "Dialog";
    return copy;
}

GUI::ICloneAble* GUIPullIn::Clone() const
{
    auto* copy = new GUIPullIn(*this);
    copy->ClassName = "PullIn";
    return copy;
}

namespace
{
GUI::Component* MakeDialog()
{
    // The factories make empty components at the origin with ID 0; ParseXML on the description
    // then sets the rest.
    return new GUIDialog(0, 0, 0, 0, 0);
}

GUI::Component* MakePullIn()
{
    return new GUIPullIn(0, 0, 0, 0, 0);
}

// Registration runs at static initialisation, so both names exist before any displayer is made.
GUIClassRegistration gRegisterDialog("Dialog", &MakeDialog);
GUIClassRegistration gRegisterPullIn("PullIn", &MakePullIn);
} // namespace
