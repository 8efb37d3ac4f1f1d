/*
 * Implements the slider, scroll bar and progress bar templates, instantiates them over
 * GUIComponent and registers the concrete classes by name. A slider maps a Position in 0..Range
 * (Range..0 when Range is negative) to a knob offset along its track, scaling by the free track
 * length, and sends OET_SLIDER_MOVED when the position changes. A scroll bar creates two arrow
 * buttons and a slider as children and listens to them. It converts between its Minimum..Maximum
 * interval and the slider's zero-based range, and resends slider moves as OET_SCROLLED. A progress
 * bar fills a share of its width given by Value/Maximum.
 */
#include "gui/GUIScrollBar.h"

#include "assets/RendererObjectMap.h"
#include "interfaces/XRenderer.h"
#include "gui/GUIComponentDisplayer.h"
#include "text/NumberText.h"
#include "text/XMLElement.h"

#include <algorithm>
#include <cstdlib>

using namespace GUI;
using Brellik::Strings::XMLElement;

namespace
{
// Gives a section only when the key is present and the section is not empty, so callers test one
// pointer for both cases.
const tImageSection* FindSection(const std::map<int, tImageSection>& sections, int key)
{
    auto it = sections.find(key);
    return it == sections.end() || it->second.IsEmpty() ? nullptr : &it->second;
}

// Reads the named attribute as a base-10 integer, narrowed to 32 bits.
int32_t Decimal(const XMLElement& element, const char* name)
{
    return static_cast<int32_t>(TextToInt(element.GetAttribute(name), 10));
}

// a * b / c in a wide type, 0 when c is 0, held within the 32-bit range.
int32_t MulDiv(int64_t a, int64_t b, int64_t c)
{
    if (c == 0)
        return 0;
    // Example: MulDiv(50, 180, 100) = 9000 / 100 = 90. The product of two 32-bit values fits in 64
    // bits, so it cannot overflow before the division, which truncates toward zero.
    const int64_t value = a * b / c;
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}
} // namespace

// ---------------------------------------------------------------------------
// Slider

template <class Base>
AbstractSlider<Base>::AbstractSlider(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id,
                                     uint32_t style)
    : Base(x, y, width, height, id)
{
    this->ClassName = "Slider";
    Style = style;
    Flags |= CF_TAB_STOP;
    // The starting range is the height whatever the orientation, and the knob is as long as the
    // height (20 when the height is 0). PageStep is a tenth of the extent along the axis, at least
    // 1; for example, a vertical slider 100 high gets 10.
    Range = height;
    KnobLength = height != 0 ? height : 20;
    PageStep = std::max(1, (IsHorizontal() ? width : height) / 10);
}

template <class Base> void AbstractSlider<Base>::GetKnobRect(tRect& rect)
{
    // A zero range has no positions to choose between, so the knob covers the whole component.
    if (Range == 0)
        rect = tRect{0, 0, Width, Height};
    else if (IsHorizontal())
        rect = tRect{KnobOffset, 0, KnobOffset + KnobLength, Height};
    else
        rect = tRect{0, KnobOffset, Width, KnobOffset + KnobLength};
}

template <class Base> void AbstractSlider<Base>::SetPosition(int32_t value)
{
    // Clamps into the range whichever its sign; Range -50 accepts -50..0. The offset then scales
    // the value over the free track. Example: Range 100, track 200, knob 20 and value 50 give
    // offset 50 * 180 / 100 = 90. A zero range gives offset 0.
    value = Range >= 0 ? std::clamp(value, 0, Range) : std::clamp(value, Range, 0);
    KnobOffset = MulDiv(value, TrackLength() - KnobLength, Range);
    // The knob offset is recomputed on every call, but the event fires only when the position
    // really changes.
    if (value != Position)
    {
        Position = value;
        GenerateEvent(OET_SLIDER_MOVED, value);
    }
}

template <class Base> void AbstractSlider<Base>::SetKnobOffset(int32_t units)
{
    // The inverse of SetPosition: an offset on the free track becomes a position. Example: free
    // 180, Range 100 and units 90 give position 50. When free is 0, MulDiv yields position 0.
    const int32_t free = std::max(0, TrackLength() - KnobLength);
    units = std::clamp(units, 0, free);
    const int32_t position = MulDiv(units, Range, free);
    KnobOffset = units;
    if (position != Position)
    {
        Position = position;
        GenerateEvent(OET_SLIDER_MOVED, position);
    }
}

template <class Base> void AbstractSlider<Base>::ScrollBy(int32_t delta)
{
    // Adds in 64 bits and clamps to the 32-bit range, so a large delta cannot wrap before
    // SetPosition clamps to the slider's own range.
    SetPosition(static_cast<int32_t>(std::clamp<int64_t>(int64_t{Position} + delta, INT32_MIN, INT32_MAX)));
}

template <class Base> int32_t AbstractSlider<Base>::GetPosition()
{
    return Position;
}

template <class Base> int32_t AbstractSlider<Base>::GetKnobLength()
{
    return KnobLength;
}

// WheelStep is used only by the mouse wheel; clicks on the track use PageStep.
template <class Base> void AbstractSlider<Base>::SetStep(int32_t step)
{
    WheelStep = step;
}

template <class Base> int32_t AbstractSlider<Base>::GetStep()
{
    return WheelStep;
}

template <class Base> void AbstractSlider<Base>::SetRange(int32_t range, int32_t knobLength)
{
    // A negative knobLength picks a default: 20 for a nonzero range, 0 for an empty one.
    Range = range;
    if (knobLength >= 0)
        KnobLength = knobLength;
    else
        KnobLength = range != 0 ? 20 : 0;
    // The offset is rebuilt from the old Position, and the position is then derived again from
    // that offset, so it may change and fire OET_SLIDER_MOVED. Example: Position 150, new range
    // 100, free 180 gives units 270, clamped to 180, which makes the position 100.
    if (range == 0)
        SetKnobOffset(0);
    else
        SetKnobOffset(MulDiv(TrackLength() - KnobLength, Position, range));
}

template <class Base> int32_t AbstractSlider<Base>::GetRange()
{
    return Range;
}

template <class Base> bool AbstractSlider<Base>::ProcessEvent(const ComponentEvent& event)
{
    // A deleted slider reports every event as handled without acting on it.
    if (IsDeleted())
        return true;
    // Only input is refused: a disabled or hidden slider still takes Enable and SetSize.
    if (IsInputEventType(event.Type) && !IsUsable(*this))
        return true;
    // The coordinate along the slider's axis, used both for dragging and for clicks on the track.
    const int32_t along = IsHorizontal() ? event.X : event.Y;
    switch (event.Type)
    {
    case CET_MOUSE_MOVE:
        // While the knob is held, it follows the mouse and keeps the point where it was grabbed
        // (GrabOffset) under the cursor.
        if ((event.MouseButtons & MOUSE_LEFT) != 0 && (Style & SS_DRAGGING) != 0)
            SetKnobOffset(along - GrabOffset);
        break;
    case CET_MOUSE_WHEEL:
        // Wheel up (+1) goes toward the smaller end, as every list and document does.
        if (IsMouseOver())
            ScrollBy(static_cast<int32_t>(-WheelStep * event.Value));
        break;
    case CET_LBUTTON_DOWN:
        // A press on the knob captures the mouse and starts a drag. A press elsewhere on the track
        // moves one PageStep toward the press; for example, knob at 90 and press at 30 scroll by
        // -PageStep.
        if (IsMouseOver() && (Style & SS_DRAGGING) == 0)
        {
            tRect knob;
            GetKnobRect(knob);
            if (knob.Contains(event.X, event.Y))
            {
                GetRoot()->SetCapture(this);
                Style |= SS_DRAGGING;
                GrabOffset = Range == 0 ? 0 : along - KnobOffset;
            }
            else
                ScrollBy(along < KnobOffset ? -PageStep : PageStep);
        }
        break;
    case CET_LBUTTON_UP:
        if ((Style & SS_DRAGGING) != 0)
        {
            // OET_SLIDER_RELEASED is sent only when a drag was in progress, and before the drag
            // flag is cleared and the capture released.
            Notify(OET_SLIDER_RELEASED);
            Style &= ~SS_DRAGGING;
            if (GetRoot()->CaptureComponent == this)
                GetRoot()->ReleaseCapture();
        }
        break;
    case CET_SET_SIZE:
    {
        // A tenth of the track; a scroll bar sets its page after laying out its parts.
        const bool result = Base::ProcessEvent(event);
        // Taken after the base call has applied the new size.
        PageStep = std::max(1, TrackLength() / 10);
        return result;
    }
    default:
        break;
    }
    // Every case that did not return above, handled or not, still reaches the base class.
    return Base::ProcessEvent(event);
}

template <class Base>
void AbstractSlider<Base>::DisplayContent(GUIComponentDisplayer* displayer, int32_t x, int32_t y)
{
    if (displayer == nullptr || displayer->Renderer == nullptr)
        return;
    XRenderer& renderer = *displayer->Renderer;
    // The track in the field colour, so that the way the knob travels can be seen.
    const uint32_t track = Colors[5];
    // The top byte is alpha: 0 skips the track, while 0xFF and partial alpha select different draw
    // modes.
    if ((track >> 24) != 0)
    {
        renderer.SetDrawMode((track >> 24) == 0xFF ? 2 : 4);
        displayer->FillRect(x, y, ClientRect.Width(), ClientRect.Height(), track);
    }
    tRect knob;
    GetKnobRect(knob);
    // The mark sits on the knob, for a slider of its own and for the one inside a
    // focused scroll bar (whose track covers the bar).
    const bool focused =
        (Flags & CF_FOCUSED) != 0 || ((Flags & CF_INNER_PART) != 0 && ParentComponent != nullptr &&
                                      (ParentComponent->Flags & CF_FOCUSED) != 0);
    // The knob rectangle in component coordinates is kept for the focus outline before it is moved
    // to the drawing position.
    const tRect local = knob;
    knob.Offset(x, y);
    auto drawKnob = [&]()
    {
        // The choice goes in this order: a single knob picture, then a three-piece knob (start,
        // repeated middle, end) when all three pieces exist, and otherwise a rectangle filled in
        // Colors[13].
        if (const tImageSection* piece = FindSection(CustomSections, SECTION_SLIDER))
        {
            const auto format = piece->Texture->Format;
            // Pictures in formats with an alpha channel switch to draw mode 6.
            if (format == Brellik::Graphic::A8R8G8B8 || format == Brellik::Graphic::A4R4G4B4)
                renderer.SetDrawMode(6);
            displayer->DrawSection(knob.Left, knob.Top, *piece, 0xFFFFFFFFu, knob.Width(), knob.Height(), -1);
            return;
        }
        const bool horizontal = IsHorizontal();
        const tImageSection* start =
            FindSection(CustomSections, horizontal ? SECTION_SLIDER_LEFT : SECTION_SLIDER_TOP);
        const tImageSection* middle =
            FindSection(CustomSections, horizontal ? SECTION_SLIDER_HCENTER : SECTION_SLIDER_VCENTER);
        const tImageSection* end =
            FindSection(CustomSections, horizontal ? SECTION_SLIDER_RIGHT : SECTION_SLIDER_BOTTOM);
        if (start != nullptr && middle != nullptr && end != nullptr)
        {
            renderer.SetDrawMode(1);
            const int32_t length = horizontal ? knob.Width() : knob.Height();
            const int32_t head = horizontal ? start->Width : start->Height;
            const int32_t tail = horizontal ? end->Width : end->Height;
            const int32_t step = horizontal ? middle->Width : middle->Height;
            const uint32_t white = 0xFFFFFFFFu;
            if (horizontal)
            {
                displayer->DrawSection(knob.Left, knob.Top, *start, white, head, knob.Height(), -1);
                // Middle pieces repeat from the end of the start piece to the start of the end
                // piece, and the last one is cut short. Example: length 100, head 10, tail 10 and
                // step 30 draw middles at 10, 40 and 70, 30, 30 and 20 long. The step > 0 test
                // stops an endless loop on a zero-size middle piece.
                for (int32_t at = head; step > 0 && at < length - tail; at += step)
                    displayer->DrawSection(knob.Left + at, knob.Top, *middle, white,
                                           std::min(step, length - tail - at), knob.Height(), -1);
                displayer->DrawSection(knob.Right - tail, knob.Top, *end, white, tail, knob.Height(), -1);
            }
            else
            {
                displayer->DrawSection(knob.Left, knob.Top, *start, white, knob.Width(), head, -1);
                for (int32_t at = head; step > 0 && at < length - tail; at += step)
                    displayer->DrawSection(knob.Left, knob.Top + at, *middle, white, knob.Width(),
                                           std::min(step, length - tail - at), -1);
                displayer->DrawSection(knob.Left, knob.Bottom - tail, *end, white, knob.Width(), tail, -1);
            }
            return;
        }
        const uint32_t color = Colors[13];
        renderer.SetDrawMode((color >> 24) == 0xFF ? 2 : 4);
        displayer->FillRect(knob.Left, knob.Top, knob.Width(), knob.Height(), color);
    };
    // A scroll bar with nothing to scroll shows its track empty: a knob filling all
    // of it reads as a block of colour, not as "everything is in view".
    if (Range != 0 || (Flags & CF_INNER_PART) == 0)
        drawKnob();
    if (focused)
        DrawFocusOutline(displayer, *this, x, y, local);
}

template <class Base> void AbstractSlider<Base>::ParseXML(XMLElement* element, Brellik::IEnvironment* environment)
{
    Base::ParseXML(element, environment);
    // Without "FullLength" the range stays as constructed. "SliderLength" is optional and floored
    // at 0; when it is absent, SetRange picks its default length.
    if (element == nullptr || !element->HasAttribute("FullLength"))
        return;
    SetRange(Decimal(*element, "FullLength"),
             element->HasAttribute("SliderLength") ? std::max(0, Decimal(*element, "SliderLength")) : -1);
}

template <class Base> void AbstractSlider<Base>::WriteXML(XMLElement* element)
{
    Base::WriteXML(element);
    if (element == nullptr)
        return;
    // Written under the same names that ParseXML reads.
    element->SetAttribute("FullLength", IntToText(Range));
    element->SetAttribute("SliderLength", IntToText(KnobLength));
}

// ---------------------------------------------------------------------------
// Scroll bar

template <class Base, class Button, class Slider>
AbstractScrollbar<Base, Button, Slider>::AbstractScrollbar(int32_t x, int32_t y, int32_t width, int32_t height,
                                                           uint32_t style, int32_t id)
    : Base(x, y, width, height, id)
{
    this->ClassName = "Scrollbar";
    Style = style;
    Flags |= CF_TAB_STOP;
    // CreateParts then builds the buttons and the slider as children and lays them out.
    this->TakeClassSkin("Scrollbar");
    CreateParts();
}

template <class Base, class Button, class Slider>
AbstractScrollbar<Base, Button, Slider>::AbstractScrollbar(const AbstractScrollbar& other)
    : Base(other), Minimum(other.Minimum), Maximum(other.Maximum), Step(other.Step), PageSize(other.PageSize),
      RangeByPageSize(other.RangeByPageSize)
{
    // Parts are children: the copy makes its own.
    CreateParts();
    // The copy's slider gets the copied interval first and then the source's position, shifted
    // through Minimum.
    ApplyRangeToSlider();
    // GetPosition is not const, hence the cast on the source.
    SetPosition(const_cast<AbstractScrollbar&>(other).GetPosition());
}

template <class Base, class Button, class Slider> void AbstractScrollbar<Base, Button, Slider>::CreateParts()
{
    // The parts start at zero size until LayoutParts places them. The slider's orientation is
    // taken from the bar now; CET_STYLE_CHANGED keeps it in step later.
    DecButton = new Button(0, 0, 0, 0, SCROLLBAR_DEC_BUTTON_ID);
    IncButton = new Button(0, 0, 0, 0, SCROLLBAR_INC_BUTTON_ID);
    SliderPart = new Slider(0, 0, 0, 0, SCROLLBAR_SLIDER_ID, IsHorizontal() ? SS_HORIZONTAL : 0);
    // Arrow buttons are small: their own (thin) pieces leave room for the arrow picture.
    DecButton->TakeClassSkin("Scrollbar.Arrow");
    IncButton->TakeClassSkin("Scrollbar.Arrow");
    for (GUI::Component* part : {static_cast<GUI::Component*>(DecButton), static_cast<GUI::Component*>(IncButton),
                                 static_cast<GUI::Component*>(SliderPart)})
    {
        // The parts leave the tab order and are marked as inner parts, and the bar listens to each
        // of them.
        part->Flags = (part->Flags & ~CF_TAB_STOP) | CF_INNER_PART;
        Add(part);
        part->AddListener(this);
    }
    SliderPart->ModifyEdge(EDGE_NO_BACKGROUND, 0);
    LayoutParts();
    // A first range only; ApplyRangeToSlider sets the knob length from the page once Minimum,
    // Maximum and PageSize are known.
    SliderPart->SetRange(Maximum - Minimum);
    GiveArrowImages();
}

template <class Base, class Button, class Slider> int32_t AbstractScrollbar<Base, Button, Slider>::SliderLength() const
{
    return SliderPart == nullptr ? 0 : SliderPart->TrackLength();
}

template <class Base, class Button, class Slider> void AbstractScrollbar<Base, Button, Slider>::LayoutParts()
{
    if (SliderPart == nullptr)
        return;
    // Inside the client area: an edge of the bar's own never covers its parts.
    const int32_t w = ClientRect.Width();
    const int32_t h = ClientRect.Height();
    // Arrow buttons are at most 20 and no larger than either side. Example: a vertical bar 16x200
    // gets e=16, buttons 16x16 at 0 and 184, and a 16x168 slider at 16.
    const int32_t e = std::max(0, std::min({w, 20, h}));
    if (IsHorizontal())
    {
        DecButton->Move(0, 0);
        DecButton->SetSize(e, h);
        IncButton->Move(w - e, 0);
        IncButton->SetSize(e, h);
        SliderPart->Move(e, 0);
        SliderPart->SetSize(std::max(0, w - 2 * e), h);
    }
    else
    {
        DecButton->Move(0, 0);
        DecButton->SetSize(w, e);
        IncButton->Move(0, h - e);
        IncButton->SetSize(w, e);
        SliderPart->Move(0, e);
        SliderPart->SetSize(w, std::max(0, h - 2 * e));
    }
}

template <class Base, class Button, class Slider>
void AbstractScrollbar<Base, Button, Slider>::ApplyRangeToSlider()
{
    if (SliderPart == nullptr)
        return;
    // Computed in 64 bits because Maximum - Minimum can overflow 32 bits; its sign tells which way
    // the bar counts.
    const int64_t span = int64_t{Maximum} - Minimum;
    const int64_t magnitude = span < 0 ? -span : span;
    const int32_t length = SliderLength();
    // A click on the track beside the knob moves by what is visible: one page.
    SliderPart->PageStep = std::max(1, PageSize);
    // After SetPageSize the page lies inside Minimum..Maximum: the slider range is the span less
    // one page, and the knob is page/span of the track. Example: Min 0, Max 1000, page 200, track
    // 160 give range 800 and knob 200 * 160 / 1000 = 32.
    if (RangeByPageSize)
    {
        // An empty interval leaves the slider's range and knob untouched in this mode.
        if (span == 0)
            return;
        // The page is part of the interval here; the range never changes its sign.
        const int64_t rest = std::max<int64_t>(0, magnitude - PageSize);
        const int32_t range = static_cast<int32_t>(span < 0 ? -rest : rest);
        SliderPart->SetRange(range, std::clamp(MulDiv(PageSize, length, magnitude), 0, length));
        return;
    }
    // Otherwise the page lies beyond the interval: the range is the whole span and the knob is
    // page/(span+page) of the track. Example: Min 0, Max 80, page 20, track 100 give knob 20. A
    // zero span with a zero page leaves an empty slider without a knob.
    if (magnitude + PageSize == 0)
    {
        SliderPart->SetRange(0, 0);
        return;
    }
    // A knob never longer than its track, whichever way the bar counts.
    SliderPart->SetRange(static_cast<int32_t>(span),
                         std::clamp(MulDiv(PageSize, length, magnitude + PageSize), 0, length));
}

template <class Base, class Button, class Slider>
void AbstractScrollbar<Base, Button, Slider>::SetRange(int32_t minimum, int32_t maximum, int32_t page)
{
    Minimum = minimum;
    Maximum = maximum;
    // A page of 0 means the default 20 and a negative page becomes 0; SetRange always returns to
    // the page-beyond-interval mode.
    PageSize = page == 0 ? 20 : std::max(0, page);
    RangeByPageSize = false;
    ApplyRangeToSlider();
}

template <class Base, class Button, class Slider>
void AbstractScrollbar<Base, Button, Slider>::SetPageSize(int32_t page)
{
    // Switches to the page-inside-interval mode until the next SetRange.
    PageSize = std::max(0, page);
    RangeByPageSize = true;
    ApplyRangeToSlider();
}

template <class Base, class Button, class Slider> int32_t AbstractScrollbar<Base, Button, Slider>::GetPageSize()
{
    return PageSize;
}

template <class Base, class Button, class Slider>
void AbstractScrollbar<Base, Button, Slider>::SetPosition(int32_t value)
{
    if (SliderPart == nullptr)
        return;
    // The value is clamped to the interval whichever way it runs, then shifted so that Minimum is
    // slider position 0. Example: Min 10, Max 110, value 60 give 50. With Min 100 and Max 0, value
    // 60 gives -40, inside the slider's -100..0.
    value = std::clamp(value, std::min(Minimum, Maximum), std::max(Minimum, Maximum));
    SliderPart->SetPosition(static_cast<int32_t>(int64_t{value} - Minimum));
}

template <class Base, class Button, class Slider> int32_t AbstractScrollbar<Base, Button, Slider>::GetPosition()
{
    // Without a slider the position reads as Minimum.
    return SliderPart == nullptr ? Minimum : SliderPart->GetPosition() + Minimum;
}

template <class Base, class Button, class Slider> void AbstractScrollbar<Base, Button, Slider>::SetStep(int32_t step)
{
    Step = step;
}

template <class Base, class Button, class Slider> int32_t AbstractScrollbar<Base, Button, Slider>::GetStep()
{
    return Step;
}

template <class Base, class Button, class Slider> void AbstractScrollbar<Base, Button, Slider>::ScrollBy(int32_t delta)
{
    // Adds in 64 bits and clamps, as the slider does, before SetPosition clamps to the interval.
    SetPosition(static_cast<int32_t>(std::clamp<int64_t>(int64_t{GetPosition()} + delta, INT32_MIN, INT32_MAX)));
}

template <class Base, class Button, class Slider> void AbstractScrollbar<Base, Button, Slider>::GiveArrowImages()
{
    if (DecButton == nullptr)
        return;
    // Arrow pictures follow the orientation. A section that is missing or empty leaves that
    // button's image as it was.
    const int decKey = IsHorizontal() ? SECTION_ARROW_LEFT : SECTION_ARROW_UP;
    const int incKey = IsHorizontal() ? SECTION_ARROW_RIGHT : SECTION_ARROW_DOWN;
    if (const tImageSection* dec = FindSection(CustomSections, decKey))
        DecButton->SetCustomSection(SECTION_BUTTON_IMAGE, *dec);
    if (const tImageSection* inc = FindSection(CustomSections, incKey))
        IncButton->SetCustomSection(SECTION_BUTTON_IMAGE, *inc);
}

template <class Base, class Button, class Slider>
bool AbstractScrollbar<Base, Button, Slider>::ProcessEvent(const OutputEvent& event)
{
    if (SliderPart == nullptr || IsDeleted())
        return false;
    // The sign makes the increment button move toward Maximum even when Maximum is below Minimum,
    // where slider positions are negative.
    const int32_t sign = Maximum < Minimum ? -1 : 1;
    if (event.Type == OET_BUTTON_CLICKED && event.Component == DecButton)
        SliderPart->ScrollBy(-sign);
    else if (event.Type == OET_BUTTON_CLICKED && event.Component == IncButton)
        SliderPart->ScrollBy(sign);
    else if (event.Type == OET_SLIDER_MOVED && event.Component == SliderPart)
        GenerateEvent(OET_SCROLLED, SliderPart->GetPosition() + Minimum);
    return false;
}

template <class Base, class Button, class Slider>
bool AbstractScrollbar<Base, Button, Slider>::ProcessEvent(const ComponentEvent& event)
{
    // Only input is refused: a hidden, disabled widget still takes Enable, SetSize and the like.
    if (IsDeleted() || (IsHidden() && IsDisabled() && IsInputEventType(event.Type)))
        return true;
    const int32_t sign = Maximum < Minimum ? -1 : 1;
    switch (event.Type)
    {
    case CET_MOUSE_WHEEL:
        // Handled here only: routed on to the slider under the mouse it would scroll twice.
        if (IsInputDead())
            return false;
        // Wheel up (+1) goes toward the smaller end.
        if (Maximum != Minimum && SliderPart != nullptr)
            SliderPart->ScrollBy(static_cast<int32_t>(-Step * event.Value * sign));
        GenerateEvent(OET_MOUSE_WHEEL, event.X, event.Y, event.MouseButtons, event.Value);
        return false;
    case CET_KEY_DOWN:
    {
        if (IsInputDead())
            break;
        int32_t delta = 0;
        switch (event.Key)
        {
        case KEY_HOME_PAD:
        case KEY_HOME:
            // Home and End jump to the ends of the interval, whichever order Minimum and Maximum
            // are in.
            SetPosition(std::min(Minimum, Maximum));
            return true;
        case KEY_END_PAD:
        case KEY_END:
            SetPosition(std::max(Minimum, Maximum));
            return true;
        case KEY_UP_PAD:
        case KEY_UP:
            delta = -1;
            break;
        case KEY_PRIOR_PAD:
        case KEY_PRIOR:
            // The page keys move a fixed 10 units, not PageSize.
            delta = -10;
            break;
        case KEY_DOWN_PAD:
        case KEY_DOWN:
            delta = 1;
            break;
        case KEY_NEXT_PAD:
        case KEY_NEXT:
            delta = 10;
            break;
        default:
            break;
        }
        if (delta != 0)
        {
            // The sign sends Down and Next toward Maximum on a reversed bar too. Other keys fall
            // through to the base.
            ScrollBy(delta * sign);
            return true;
        }
        break;
    }
    case CET_SET_SIZE:
    {
        // The base applies the new size first; the parts are then laid out and the knob length
        // recomputed for the new track.
        const bool result = Base::ProcessEvent(event);
        LayoutParts();
        ApplyRangeToSlider();
        return result;
    }
    case CET_STYLE_CHANGED:
        if (SliderPart != nullptr && event.Subject == this)
        {
            // Only a change of orientation lays the parts out again; toggling SS_HORIZONTAL brings
            // the slider back in line with the bar.
            if (SliderPart->IsHorizontal() != IsHorizontal())
            {
                SliderPart->Style ^= SS_HORIZONTAL;
                LayoutParts();
                ApplyRangeToSlider();
            }
            GiveArrowImages();
        }
        break;
    case CET_CUSTOM_SECTION_CHANGED:
        GiveArrowImages();
        break;
    default:
        break;
    }
    return Base::ProcessEvent(event);
}

template <class Base, class Button, class Slider>
void AbstractScrollbar<Base, Button, Slider>::ParseXML(XMLElement* element, Brellik::IEnvironment* environment)
{
    Base::ParseXML(element, environment);
    if (element == nullptr)
        return;
    // Min and Max are applied with SetRange's default page. A "VisibleArea" attribute then
    // switches to the page-inside-interval mode.
    SetRange(Decimal(*element, "Min"), Decimal(*element, "Max"), 0);
    if (element->HasAttribute("VisibleArea"))
        SetPageSize(Decimal(*element, "VisibleArea"));
}

template <class Base, class Button, class Slider>
void AbstractScrollbar<Base, Button, Slider>::WriteXML(XMLElement* element)
{
    Base::WriteXML(element);
    if (element == nullptr)
        return;
    element->SetAttribute("Min", IntToText(Minimum));
    element->SetAttribute("Max", IntToText(Maximum));
    // VisibleArea is always written, so reading the element back takes the page-inside-interval
    // mode.
    element->SetAttribute("VisibleArea", IntToText(PageSize));
}

// ---------------------------------------------------------------------------
// Progress bar

namespace GUI
{
template <class Base> AbstractProgressBar<Base>::AbstractProgressBar()
{
    this->ClassName = "ProgressBar";
    this->TakeClassSkin("ProgressBar");
}

template <class Base> void AbstractProgressBar<Base>::SetMaximum(int32_t maximum)
{
    // Lowering the maximum below Value pulls Value down and reports the change; raising it leaves
    // Value alone.
    Maximum = maximum;
    if (Value > maximum)
    {
        Value = maximum;
        GenerateEvent(OET_PROGRESS_CHANGED, Value);
    }
}

template <class Base> void AbstractProgressBar<Base>::SetValue(int32_t value)
{
    // Values above Maximum are cut to it, with no lower bound here. An unchanged value fires no
    // event.
    value = std::min(value, Maximum);
    if (value == Value)
        return;
    Value = value;
    GenerateEvent(OET_PROGRESS_CHANGED, Value);
}

template <class Base> void AbstractProgressBar<Base>::DisplayBar(GUIComponentDisplayer* displayer, int32_t x, int32_t y)
{
    if (displayer == nullptr || displayer->Renderer == nullptr)
        return;
    displayer->Renderer->SetDrawMode(6);
    if (Maximum == 0)
        return;
    // Example: width 200, Value 30 and Maximum 120 fill 200 * 30 / 120 = 50 pixels. A fill of zero
    // or less draws nothing.
    const int32_t filled = MulDiv(ClientRect.Width(), Value, Maximum);
    if (filled <= 0)
        return;
    const int32_t height = ClientRect.Height();
    // The filled part in the highlight colour: the button face is the bar's own
    // background, on which a fill in that colour could not be seen.
    if (BarSection.IsEmpty() || BarSection.Width <= 0)
    {
        displayer->Renderer->SetDrawMode((Colors[13] >> 24) == 0xFF ? 2 : 4);
        displayer->FillRect(x, y, filled, height, Colors[13]);
        return;
    }
    const uint32_t color = 0xFFFFFFFFu; // a picture in its own colours
    // The picture is tiled across the filled width, and the last tile is cropped by moving U1 in
    // proportion. Example: a 64-wide section and a fill of 150 give full tiles at 0 and 64, then a
    // 22-wide piece at 128 whose U1 lies 22/64 of the way from U0.
    for (int32_t at = 0; at < filled; at += BarSection.Width)
    {
        tImageSection piece = BarSection;
        const int32_t width = std::min(BarSection.Width, filled - at);
        if (width < BarSection.Width)
        {
            piece.U1 = piece.U0 + (piece.U1 - piece.U0) * static_cast<float>(width) / BarSection.Width;
            piece.Width = width;
        }
        displayer->DrawSection(x + at, y, piece, color, width, height, -1);
    }
}

template <class Base> void AbstractProgressBar<Base>::ParseXML(XMLElement* element, Brellik::IEnvironment* environment)
{
    Base::ParseXML(element, environment);
    if (element == nullptr)
        return;
    if (element->HasAttribute("Maximum"))
        SetMaximum(Decimal(*element, "Maximum"));
    if (element->HasAttribute("Value"))
        SetValue(Decimal(*element, "Value"));
    if (element->HasAttribute("BarSection"))
        BarSection = GUIComponent::Section(element->GetAttribute("BarSection"), environment);
}

template <class Base> void AbstractProgressBar<Base>::WriteXML(XMLElement* element)
{
    Base::WriteXML(element);
    if (element == nullptr)
        return;
    element->SetAttribute("Maximum", IntToText(Maximum));
    element->SetAttribute("Value", IntToText(Value));
}

template <class Base>
void AbstractProgressBar<Base>::RebindRendererObjects(const Vantor::Asset::RendererObjectMap& objects)
{
    Base::RebindRendererObjects(objects);
    // The bar picture is rebound along with the base's renderer objects.
    objects.Rebind(BarSection);
}
} // namespace GUI

// The template bodies are defined only in this file, so these explicit instantiations are the
// argument sets that other files can link against.
template class AbstractSlider<GUIComponent>;
template class AbstractScrollbar<GUIComponent, GUIButton, GUISlider>;
template class GUI::AbstractProgressBar<GUIComponent>;

// ---------------------------------------------------------------------------
// Concrete classes and their registration

GUI::ICloneAble* GUISlider::Clone() const
{
    // The class name is set again on the copy.
    auto* copy = new GUISlider(*this);
    copy->ClassName = "Slider";
    return copy;
}

GUI::ICloneAble* GUIScrollBar::Clone() const
{
    auto* copy = new GUIScrollBar(*this);
    copy->ClassName = "Scrollbar";
    return copy;
}

GUI::ICloneAble* GUIProgressBar::Clone() const
{
    auto* copy = new GUIProgressBar(*this);
    // The clone and the registration use "GUI.ProgressBar", while the constructor sets
    // "ProgressBar".
    copy->ClassName = "GUI.ProgressBar";
    return copy;
}

namespace
{
GUI::Component* MakeScrollBar()
{
    // Instances made by name are 20x20 at the origin with id 0 and style 0, so they are without
    // SS_HORIZONTAL.
    return new GUIScrollBar(0, 0, 20, 20, 0, 0);
}

GUI::Component* MakeSlider()
{
    return new GUISlider(0, 0, 20, 20, 0);
}

GUI::Component* MakeProgressBar()
{
    return new GUIProgressBar();
}

// Static objects that pair each class name with its factory at program start.
GUIClassRegistration gRegisterProgressBar("GUI.ProgressBar", &MakeProgressBar);
GUIClassRegistration gRegisterScrollBar("Scrollbar", &MakeScrollBar);
GUIClassRegistration gRegisterSlider("Slider", &MakeSlider);
} // namespace
