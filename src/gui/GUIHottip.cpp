/*
 * Implements a tooltip that listens to one target component's output events. A mouse enter arms a
 * timer. Update adds the frame times until Delay milliseconds pass, then moves the tip under the
 * root, unhides it and places it centred above the target. The target is looked up by the ID in
 * AttachTo when the tip is added, and again in every Update while none is attached. Attach and
 * Detach keep the listener registration paired with Target, and the destructor, CET_REMOVED and
 * the target's deletion all detach. The tip refits its size to the caption, split at line breaks,
 * whenever the caption, font or alignment changes.
 */
#include "gui/GUIHottip.h"

#include "interfaces/XRenderer.h"
#include "gui/GUIComponentDisplayer.h"
#include "text/NumberText.h"
#include "text/XMLElement.h"

#include <algorithm>

using namespace GUI;

template <class Base> AbstractHottip<Base>::AbstractHottip()
{
    this->ClassName = "Hottip";
    TextAlignment = TA_MULTILINE;
    Flags = CF_HIDDEN;
    this->TakeClassSkin("Hottip");
}

// Target is not copied, so the copy is registered with no target's listeners until it finds its
// own.
template <class Base>
AbstractHottip<Base>::AbstractHottip(const AbstractHottip& other)
    : Base(other), AttachTo(other.AttachTo), Delay(other.Delay)
{
    // The copy finds its own target when it is added.
    Flags |= CF_HIDDEN;
}

template <class Base> AbstractHottip<Base>::~AbstractHottip()
{
    Detach();
}

// Attaching the current target again returns early, so the tip is never listed twice. Otherwise
// the old target is released first.
template <class Base> void AbstractHottip<Base>::Attach(Component* target)
{
    if (target == Target)
        return;
    Detach();
    Target = target;
    if (Target != nullptr)
        Target->AddListener(this);
}

template <class Base> void AbstractHottip<Base>::Detach()
{
    if (Target != nullptr)
        Target->RemoveListener(this);
    Target = nullptr;
}

// Each child subtree of the root is searched in order, and the first match wins. A match that is
// the tip itself is rejected.
template <class Base> void AbstractHottip<Base>::FindTarget()
{
    ComponentContainer* root = GetRoot();
    Component* found = nullptr;
    for (Component* child : root->Children)
        if ((found = child->FindComponent(AttachTo)) != nullptr)
            break;
    Attach(found != this ? found : nullptr);
}

// Active is cleared too, so the delay only runs again after the next mouse enter.
template <class Base> void AbstractHottip<Base>::HideTip()
{
    if (!IsHidden())
        this->Hide();
    Active = false;
}

template <class Base> bool AbstractHottip<Base>::ProcessEvent(const ComponentEvent& event)
{
    if (IsDeleted())
        return false;
    switch (event.Type)
    {
    case CET_ADDED:
        if (AttachTo != 0)
        {
            // SetFont with the current font refits the tip's size and position after the target
            // lookup.
            FindTarget();
            SetFont(Font);
        }
        break;
    case CET_REMOVED:
        Detach();
        break;
    case CET_SET_CAPTION:
    {
        // Base stores the new caption first, so FitToText measures the new text.
        const bool result = Base::ProcessEvent(event);
        FitToText();
        if (!IsHidden())
            PlaceNearTarget();
        return result;
    }
    default:
        break;
    }
    return Base::ProcessEvent(event);
}

template <class Base> bool AbstractHottip<Base>::ProcessEvent(const OutputEvent& event)
{
    // Only events from the attached target count. The method always returns false.
    if (event.Component == nullptr || event.Component != Target)
        return false;
    switch (event.Type)
    {
    case OET_MOUSE_ENTER:
        // Each mouse enter restarts the delay from zero.
        Active = true;
        Timer = 0;
        break;
    case OET_MOUSE_LEAVE:
        HideTip();
        break;
    case OET_MOVED:
        if (!IsHidden())
            PlaceNearTarget();
        break;
    case OET_DELETED:
        HideTip();
        // The target is going away, so the pointer to it and the listener entry are both dropped.
        Detach();
        break;
    default:
        break;
    }
    return false;
}

template <class Base> void AbstractHottip<Base>::Update(float elapsedSeconds)
{
    Base::Update(elapsedSeconds);
    if (IsDeleted() || IsDisabled())
        return;
    // A tip described before its target finds it once the target is there too.
    if (Target == nullptr && AttachTo != 0 && Parent != nullptr)
        FindTarget();
    if (Target == nullptr)
    {
        if (!IsHidden())
            HideTip();
        return;
    }
    // A target that is input-dead, or hidden anywhere up its parent chain, hides the tip.
    if (Target->IsInputDead() || IsHiddenUpwards(*Target))
    {
        HideTip();
        return;
    }
    if (Active && IsHidden())
    {
        // Elapsed time is clamped to 0–60 s before it becomes milliseconds. At 0.016 s per frame,
        // 16 ms are added per frame, so the default Delay of 500 is reached on the 32nd frame.
        Timer += static_cast<int32_t>(std::clamp(elapsedSeconds, 0.0f, 60.0f) * 1000.0f);
        if (Timer < Delay)
            return;
        // Shown from the root, above everything else.
        ComponentContainer* root = GetRoot();
        if (Parent != root && Parent != nullptr)
        {
            Parent->Remove(this);
            root->Add(this);
        }
        // Clearing the flag directly unhides the tip. PlaceNearTarget then puts it in place in the
        // same frame.
        Flags &= ~CF_HIDDEN;
        PlaceNearTarget();
        return;
    }
    if (!IsHidden())
        PlaceNearTarget();
}

template <class Base> void AbstractHottip<Base>::PlaceNearTarget()
{
    if (Target == nullptr || Parent == nullptr)
        return;
    const tRect target = ComponentContainer::GetScreenRect(Target);
    tRect area;
    GetRoot()->GetClientRect(area);
    // For example, a target with left 100 and width 80 under a tip of width 40 gives x = 100 + 20
    // = 120. The tip's bottom sits 2 pixels above the target. The tip is then kept at least 10
    // pixels from the root's left, top and right edges, and if its bottom would come within 30
    // pixels of the root's bottom, it is pulled up to 20 pixels above it.
    int32_t x = target.Left + (target.Width() - Width) / 2;
    int32_t y = target.Top - 2 - Height;
    x = std::max(x, 10);
    y = std::max(y, 10);
    x = std::min(x, area.Width() - 10 - Width);
    if (y + Height > area.Height() - 30)
        y = area.Height() - Height - 20;
    // Into the coordinates of the parent's client area.
    tPoint origin{0, 0};
    if (ParentComponent != nullptr)
    {
        const tRect parent = ComponentContainer::GetScreenRect(ParentComponent);
        origin = tPoint{parent.Left + ParentComponent->ClientRect.Left, parent.Top + ParentComponent->ClientRect.Top};
    }
    // Move is called only when the position actually differs from the current one.
    if (x - origin.X != X || y - origin.Y != Y)
        Move(x - origin.X, y - origin.Y);
}

template <class Base> std::vector<std::string> AbstractHottip<Base>::TextLines() const
{
    // There is always at least one line: an empty caption gives one empty line, and "a\nb" gives
    // "a" and "b". A '\r' just before a break is dropped, so a CR LF pair counts as one break.
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < Caption.size(); ++i)
    {
        const char c = Caption[i];
        if (c == '\n' || (c == '\\' && i + 1 < Caption.size() && Caption[i + 1] == 'n'))
        {
            if (c == '\\')
                ++i;
            if (!lines.back().empty() && lines.back().back() == '\r')
                lines.back().pop_back();
            lines.emplace_back();
            continue;
        }
        lines.back() += c;
    }
    return lines;
}

template <class Base> void AbstractHottip<Base>::FitToText()
{
    if (Font == nullptr)
        return;
    const int32_t lineHeight = Font->LineHeight();
    // With alignment value 15, the whole caption is measured as one line, plus 4 pixels each way.
    if (TextAlignment == 15)
    {
        SetSize(Font->TextWidth(Caption.c_str()) + 4, lineHeight + 4);
        return;
    }
    // Without TA_MULTILINE, and with any value other than 15, the size is left unchanged.
    if ((TextAlignment & TA_MULTILINE) == 0)
        return;
    int32_t width = 0;
    // The height is 2 plus lineHeight + 2 per line. For example, two lines at 12 pixels give 2 +
    // 14 + 14 = 30.
    int32_t height = 2;
    for (const std::string& line : TextLines())
    {
        width = std::max(width, Font->TextWidth(line.c_str()));
        height += lineHeight + 2;
    }
    SetSize(width + 4, height);
}

template <class Base> void AbstractHottip<Base>::SetFont(XFont* font)
{
    Base::SetFont(font);
    FitToText();
    if (!IsHidden())
        PlaceNearTarget();
}

template <class Base> void AbstractHottip<Base>::SetTextAlignment(int32_t value)
{
    Base::SetTextAlignment(value);
    FitToText();
    if (!IsHidden())
        PlaceNearTarget();
}

template <class Base> void AbstractHottip<Base>::DisplayContent(GUIComponentDisplayer* displayer, int32_t x, int32_t y)
{
    if (displayer == nullptr || displayer->Renderer == nullptr)
        return;
    const int32_t w = ClientRect.Width();
    const int32_t h = ClientRect.Height();
    // The info colours of the skin, opaque: text over a see-through veil is hard to read.
    displayer->Renderer->SetDrawMode(2);
    // The background is filled first, then a one-pixel black border is drawn along all four edges.
    displayer->FillRect(x, y, w, h, Colors[24] | 0xFF000000u);
    displayer->Renderer->SetDrawMode(2);
    displayer->FillRect(x, y, w, 1, 0xFF000000u);
    displayer->FillRect(x, y + h - 1, w, 1, 0xFF000000u);
    displayer->FillRect(x, y, 1, h, 0xFF000000u);
    displayer->FillRect(x + w - 1, y, 1, h, 0xFF000000u);
    if (Font == nullptr)
        return;
    // Lines start 2 pixels down and step by the font's line height, each centred horizontally in
    // its own strip.
    int32_t top = 2;
    for (const std::string& line : TextLines())
    {
        const tRect rect{0, top, w, top + Font->LineHeight()};
        displayer->DrawText(this, Font, x, y, line, TA_HCENTER | TA_TOP, Colors[23], &rect);
        top += Font->LineHeight();
    }
}

template <class Base>
void AbstractHottip<Base>::ParseXML(Brellik::Strings::XMLElement* element, Brellik::IEnvironment* environment)
{
    Base::ParseXML(element, environment);
    // AttachTo is read as a decimal number. Without the attribute, the value from before the parse
    // stays.
    if (element != nullptr && element->HasAttribute("AttachTo"))
        AttachTo = static_cast<int32_t>(TextToInt(element->GetAttribute("AttachTo"), 10));
    // A description may not show a tip before its time.
    Flags |= CF_HIDDEN;
}

template <class Base> void AbstractHottip<Base>::WriteXML(Brellik::Strings::XMLElement* element)
{
    Base::WriteXML(element);
    if (element != nullptr)
        element->SetAttribute("AttachTo", IntToText(AttachTo));
}

template class AbstractHottip<GUIComponent>;

GUI::ICloneAble* GUIHottip::Clone() const
{
    // Returns a new heap copy, built by the copy constructor, which starts hidden and without a
    // target.
    auto* copy = new GUIHottip(*this);
    copy->ClassName = "Hottip";
    return copy;
}

namespace
{
GUI::Component* MakeHottip()
{
    return new GUIHottip();
}

// Registers the factory, so "Hottip" elements can create this widget.
GUIClassRegistration gRegisterHottip("Hottip", &MakeHottip);
} // namespace
