// Value-along-a-track widgets: GUISlider (a draggable knob in a track; also the
// middle of every scroll bar), GUIScrollBar (two arrow buttons around a slider,
// reporting a position between a minimum and a maximum; used by the edit field,
// the list widgets and the tree control) and GUIProgressBar (a bar filled from 0
// to a maximum).
//
// Ownership: a scroll bar owns its three parts as children and listens to them.
#pragma once

#include "gui/GUIButton.h"
#include "gui/GUIComponent.h"
#include "gui/GUIWidgetSupport.h"

namespace GUI
{
// Slider style bit: the knob is being dragged.
inline constexpr uint32_t SS_DRAGGING = 0x1;
// Slider style bit: the track runs left to right.
inline constexpr uint32_t SS_HORIZONTAL = 0x80000000u;
// Scroll bar style bit: the bar runs left to right.
inline constexpr uint32_t SB_HORIZONTAL = 0x80000000u;

// Output events of the track widgets.
enum TrackOutputEvent : int32_t
{
    OET_SLIDER_RELEASED = 0x4001, // local
    OET_SLIDER_MOVED = 0x4002,    // P1 = new position
    OET_SCROLLED = 0x6000,        // P1 = new position (slider position + Minimum)
    OET_PROGRESS_CHANGED = 0xB000, // P1 = new value
};

// IDs of the parts of a scroll bar.
enum : int32_t
{
    SCROLLBAR_INC_BUTTON_ID = -14,
    SCROLLBAR_SLIDER_ID = -15,
    SCROLLBAR_DEC_BUTTON_ID = -16,
};

// Custom section keys of the track widgets.
enum TrackSectionKey : int
{
    SECTION_ARROW_UP = 0,
    SECTION_ARROW_DOWN = 1,
    SECTION_ARROW_LEFT = 2,
    SECTION_ARROW_RIGHT = 3,
    SECTION_SLIDER = 9,
    SECTION_SLIDER_TOP = 29,
    SECTION_SLIDER_VCENTER = 30,
    SECTION_SLIDER_BOTTOM = 31,
    SECTION_SLIDER_LEFT = 32,
    SECTION_SLIDER_HCENTER = 33,
    SECTION_SLIDER_RIGHT = 34,
};
} // namespace GUI

// The slider behaviour over any component class: a knob in a track, a position from 0 to Range.
template <class Base> class AbstractSlider : public Base
{
public:
    GUI_WIDGET_BASE_NAMES(Base);

    // A slider at (x, y) of that size with SS_* style bits.
    AbstractSlider(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id, uint32_t style = 0);

    using Base::ProcessEvent;
    bool ProcessEvent(const GUI::ComponentEvent& event) override;
    void DisplayContent(GUIComponentDisplayer* displayer, int32_t x, int32_t y) override;
    void ParseXML(Brellik::Strings::XMLElement* element, Brellik::IEnvironment* environment) override;
    void WriteXML(Brellik::Strings::XMLElement* element) override;

    // The knob's rectangle in outer coordinates.
    virtual void GetKnobRect(tRect& rect);
    // Moves to a position, kept within 0 ... Range; OET_SLIDER_MOVED when it changed.
    virtual void SetPosition(int32_t value);
    // Moves the knob to that many pixels along the track; the position follows.
    virtual void SetKnobOffset(int32_t units);
    // Moves the position by delta, as SetPosition.
    virtual void ScrollBy(int32_t delta);
    virtual int32_t GetPosition();      // the position, 0 ... Range
    virtual int32_t GetKnobLength();    // the knob's length along the track, in pixels
    virtual void SetStep(int32_t step); // the wheel step
    virtual int32_t GetStep();          // the wheel step
    // knobLength -1: none given (20, or 0 with a range of 0).
    virtual void SetRange(int32_t range, int32_t knobLength = -1);
    virtual int32_t GetRange(); // the largest position

    // True for a slider that runs left to right.
    bool IsHorizontal() const { return (Style & GUI::SS_HORIZONTAL) != 0; }
    // The track's length: the width or the height.
    int32_t TrackLength() const { return IsHorizontal() ? Width : Height; }

    int32_t Range = 0;      // the largest position (may be negative)
    int32_t KnobLength = 0; // in pixels along the track
    int32_t KnobOffset = 0; // the knob's distance from the track's start, in pixels
    int32_t Position = 0;   // the position, 0 ... Range
    int32_t GrabOffset = 0; // where the knob was grabbed, from its start
    int32_t WheelStep = 3;  // positions per wheel step
    int32_t PageStep = 1;   // positions a click on the track moves

protected:
    AbstractSlider(const AbstractSlider& other) = default;
};

// The scroll bar behaviour over any component class and its parts' classes (see the top of this file).
template <class Base, class Button, class Slider> class AbstractScrollbar : public Base
{
public:
    GUI_WIDGET_BASE_NAMES(Base);

    // A scroll bar at (x, y) of that size with SB_* style bits, its parts made at once.
    AbstractScrollbar(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t style, int32_t id);

    using Base::ProcessEvent;
    bool ProcessEvent(const GUI::ComponentEvent& event) override;
    // Output events of the parts.
    bool ProcessEvent(const GUI::OutputEvent& event) override;
    void ParseXML(Brellik::Strings::XMLElement* element, Brellik::IEnvironment* environment) override;
    void WriteXML(Brellik::Strings::XMLElement* element) override;

    // The positions from minimum to maximum, page of them visible at once.
    virtual void SetRange(int32_t minimum, int32_t maximum, int32_t page);
    // Moves to a position, kept within Minimum ... Maximum.
    virtual void SetPosition(int32_t value);
    virtual int32_t GetPosition();      // the position, Minimum ... Maximum
    virtual void SetStep(int32_t step); // positions per arrow click and wheel step
    virtual int32_t GetStep();          // positions per arrow click and wheel step
    // Moves the position by delta.
    virtual void ScrollBy(int32_t delta);
    // How many positions are visible at once: the knob's share of the track.
    virtual void SetPageSize(int32_t page);
    virtual int32_t GetPageSize(); // how many positions are visible at once

    // True for a bar that runs left to right.
    bool IsHorizontal() const { return (Style & GUI::SB_HORIZONTAL) != 0; }

    Button* DecButton = nullptr;  // the arrow button towards the minimum
    Button* IncButton = nullptr;  // the arrow button towards the maximum
    Slider* SliderPart = nullptr; // the slider between them
    int32_t Minimum = 0;          // the smallest position
    int32_t Maximum = 100;        // the largest position
    int32_t Step = 3;             // positions per arrow click and wheel step
    int32_t PageSize = 0;         // positions visible at once

protected:
    AbstractScrollbar(const AbstractScrollbar& other);
    void CreateParts();
    void LayoutParts();
    // The slider's range and knob from the last range call (SetRange or SetPageSize).
    void ApplyRangeToSlider();
    void GiveArrowImages();
    int32_t SliderLength() const;

    bool RangeByPageSize = false;
};

namespace GUI
{
// The progress bar behaviour over any component class: a bar filled from 0 to Maximum.
template <class Base> class AbstractProgressBar : public Base
{
public:
    GUI_WIDGET_BASE_NAMES(Base);

    AbstractProgressBar();

    // Also "Maximum", "Value" and "BarSection", the asset name of the bar's section.
    void ParseXML(Brellik::Strings::XMLElement* element, Brellik::IEnvironment* environment) override;
    // Also "Maximum" and "Value".
    void WriteXML(Brellik::Strings::XMLElement* element) override;
    // The bar's section takes the new renderer's texture.
    void RebindRendererObjects(const Vantor::Asset::RendererObjectMap& objects) override;

    // The value of a full bar; a larger value is cut to it.
    virtual void SetMaximum(int32_t maximum);
    // The filled part, at most Maximum; OET_PROGRESS_CHANGED when it changed.
    virtual void SetValue(int32_t value);
    // Draws the filled part at page position (x, y); the content drawing leaves this
    // to the application.
    virtual void DisplayBar(GUIComponentDisplayer* displayer, int32_t x, int32_t y);

    int32_t Maximum = 100;    // the value of a full bar
    int32_t Value = 0;        // the filled part, at most Maximum
    tImageSection BarSection; // the section drawn as the bar; empty: a filled rectangle

protected:
    AbstractProgressBar(const AbstractProgressBar& other) = default;
};
} // namespace GUI

// The slider widget, class "Slider".
class GUISlider : public AbstractSlider<GUIComponent>
{
public:
    // A slider at (x, y) of that size with SS_* style bits.
    GUISlider(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id, uint32_t style = 0)
        : AbstractSlider(x, y, width, height, id, style)
    {
    }
    ICloneAble* Clone() const override;

protected:
    GUISlider(const GUISlider& other) = default;
};

// The scroll bar widget, class "Scrollbar".
class GUIScrollBar : public AbstractScrollbar<GUIComponent, GUIButton, GUISlider>
{
public:
    // A scroll bar at (x, y) of that size with SB_* style bits.
    GUIScrollBar(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t style, int32_t id)
        : AbstractScrollbar(x, y, width, height, style, id)
    {
    }
    ICloneAble* Clone() const override;

protected:
    GUIScrollBar(const GUIScrollBar& other) = default;
};

// The progress bar widget, class "GUI.ProgressBar".
class GUIProgressBar : public GUI::AbstractProgressBar<GUIComponent>
{
public:
    GUIProgressBar() = default;
    ICloneAble* Clone() const override;

protected:
    GUIProgressBar(const GUIProgressBar& other) = default;
};
