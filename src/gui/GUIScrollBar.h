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
inline constexpr uint32_t SS_DRAGGING = 0x1;
inline constexpr uint32_t SS_HORIZONTAL = 0x80000000u;
inline constexpr uint32_t SB_HORIZONTAL = 0x80000000u;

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

template <class Base> class AbstractSlider : public Base
{
public:
    GUI_WIDGET_BASE_NAMES(Base);

    AbstractSlider(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id, uint32_t style = 0);

    using Base::ProcessEvent;
    bool ProcessEvent(const GUI::ComponentEvent& event) override;
    void DisplayContent(GUIComponentDisplayer* displayer, int32_t x, int32_t y) override;
    void ParseXML(Brellik::Strings::XMLElement* element, Brellik::IEnvironment* environment) override;
    void WriteXML(Brellik::Strings::XMLElement* element) override;

    virtual void GetKnobRect(tRect& rect);
    virtual void SetPosition(int32_t value);
    virtual void SetKnobOffset(int32_t units);
    virtual void ScrollBy(int32_t delta);
    virtual int32_t GetPosition();
    virtual int32_t GetKnobLength();
    virtual void SetStep(int32_t step);
    virtual int32_t GetStep();
    // knobLength -1: none given (20, or 0 with a range of 0).
    virtual void SetRange(int32_t range, int32_t knobLength = -1);
    virtual int32_t GetRange();

    bool IsHorizontal() const { return (Style & GUI::SS_HORIZONTAL) != 0; }
    int32_t TrackLength() const { return IsHorizontal() ? Width : Height; }

    int32_t Range = 0;
    int32_t KnobLength = 0;
    int32_t KnobOffset = 0;
    int32_t Position = 0;
    int32_t GrabOffset = 0;
    int32_t WheelStep = 3;
    int32_t PageStep = 1;

protected:
    AbstractSlider(const AbstractSlider& other) = default;
};

template <class Base, class Button, class Slider> class AbstractScrollbar : public Base
{
public:
    GUI_WIDGET_BASE_NAMES(Base);

    AbstractScrollbar(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t style, int32_t id);

    using Base::ProcessEvent;
    bool ProcessEvent(const GUI::ComponentEvent& event) override;
    // Output events of the parts.
    bool ProcessEvent(const GUI::OutputEvent& event) override;
    void ParseXML(Brellik::Strings::XMLElement* element, Brellik::IEnvironment* environment) override;
    void WriteXML(Brellik::Strings::XMLElement* element) override;

    virtual void SetRange(int32_t minimum, int32_t maximum, int32_t page);
    virtual void SetPosition(int32_t value);
    virtual int32_t GetPosition();
    virtual void SetStep(int32_t step);
    virtual int32_t GetStep();
    virtual void ScrollBy(int32_t delta);
    virtual void SetPageSize(int32_t page);
    virtual int32_t GetPageSize();

    bool IsHorizontal() const { return (Style & GUI::SB_HORIZONTAL) != 0; }

    Button* DecButton = nullptr;
    Button* IncButton = nullptr;
    Slider* SliderPart = nullptr;
    int32_t Minimum = 0;
    int32_t Maximum = 100;
    int32_t Step = 3;
    int32_t PageSize = 0;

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
template <class Base> class AbstractProgressBar : public Base
{
public:
    GUI_WIDGET_BASE_NAMES(Base);

    AbstractProgressBar();

    void ParseXML(Brellik::Strings::XMLElement* element, Brellik::IEnvironment* environment) override;
    void WriteXML(Brellik::Strings::XMLElement* element) override;
    void RebindRendererObjects(const Vantor::Asset::RendererObjectMap& objects) override;

    virtual void SetMaximum(int32_t maximum);
    virtual void SetValue(int32_t value);
    // Draws the filled part at page position (x, y); the content drawing leaves this
    // to the application.
    virtual void DisplayBar(GUIComponentDisplayer* displayer, int32_t x, int32_t y);

    int32_t Maximum = 100;
    int32_t Value = 0;
    tImageSection BarSection;

protected:
    AbstractProgressBar(const AbstractProgressBar& other) = default;
};
} // namespace GUI

class GUISlider : public AbstractSlider<GUIComponent>
{
public:
    GUISlider(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id, uint32_t style = 0)
        : AbstractSlider(x, y, width, height, id, style)
    {
    }
    ICloneAble* Clone() const override;

protected:
    GUISlider(const GUISlider& other) = default;
};

class GUIScrollBar : public AbstractScrollbar<GUIComponent, GUIButton, GUISlider>
{
public:
    GUIScrollBar(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t style, int32_t id)
        : AbstractScrollbar(x, y, width, height, style, id)
    {
    }
    ICloneAble* Clone() const override;

protected:
    GUIScrollBar(const GUIScrollBar& other) = default;
};

class GUIProgressBar : public GUI::AbstractProgressBar<GUIComponent>
{
public:
    GUIProgressBar() = default;
    ICloneAble* Clone() const override;

protected:
    GUIProgressBar(const GUIProgressBar& other) = default;
};
