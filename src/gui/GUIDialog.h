// Panels: GUIDialog (a window with an optional caption bar that drags it and keeps
// it on screen) and GUIPullIn (a panel docked at a screen edge that slides out
// while the mouse is over it and back again, leaving its caption strip visible).
#pragma once

#include "gui/GUIComponent.h"
#include "gui/GUIWidgetSupport.h"

namespace GUI
{
// Dialog style bit: a caption bar that drags the dialog.
inline constexpr uint32_t DS_CAPTION = 0x1;
// Dialog style bit: a drag keeps the caption bar on screen.
inline constexpr uint32_t DS_KEEP_CAPTION_VISIBLE = 0x2;
// Dialog style bit: a drag keeps the whole dialog inside its parent.
inline constexpr uint32_t DS_KEEP_INSIDE = 0x4;

// Pull-in style: the edge in bits 0-1, and pinned.
inline constexpr uint32_t PS_EDGE_MASK = 0x3;
inline constexpr uint32_t PS_BOTTOM = 0;   // docked at the bottom edge
inline constexpr uint32_t PS_TOP = 1;      // docked at the top edge
inline constexpr uint32_t PS_LEFT = 2;     // docked at the left edge
inline constexpr uint32_t PS_RIGHT = 3;    // docked at the right edge
inline constexpr uint32_t PS_PINNED = 0x4; // stays out instead of sliding back
} // namespace GUI

// The dialog behaviour over any component class (see the top of this file).
template <class Base> class AbstractDialog : public Base
{
public:
    GUI_WIDGET_BASE_NAMES(Base);

    // A dialog at (x, y) of that size with DS_* style bits.
    AbstractDialog(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id, uint32_t style = 0);

    using Base::ProcessEvent;
    bool ProcessEvent(const GUI::ComponentEvent& event) override;
    void RecalcClientRect() override;
    void DisplayOnPage(GUIComponentDisplayer* displayer, int32_t x, int32_t y) override;

    // The caption bar in outer coordinates (empty without DS_CAPTION).
    virtual void GetCaptionRect(tRect& rect);

    int32_t CaptionHeight = 20; // height of the caption bar in pixels

protected:
    AbstractDialog(const AbstractDialog& other) = default;
};

// The pull-in behaviour over any component class (see the top of this file).
template <class Base> class CAbstractPullIn : public Base
{
public:
    GUI_WIDGET_BASE_NAMES(Base);

    // A pull-in at (x, y) of that size with PS_* style bits.
    CAbstractPullIn(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id, uint32_t style = 0);

    using Base::ProcessEvent;
    bool ProcessEvent(const GUI::ComponentEvent& event) override;
    void RecalcClientRect() override;
    void Update(float elapsedSeconds) override;
    void DisplayOnPage(GUIComponentDisplayer* displayer, int32_t x, int32_t y) override;
    void ParseXML(Brellik::Strings::XMLElement* element, Brellik::IEnvironment* environment) override;
    void WriteXML(Brellik::Strings::XMLElement* element) override;

    // The PS_BOTTOM ... PS_RIGHT edge it docks at.
    uint32_t DockEdge() const { return Style & GUI::PS_EDGE_MASK; }
    bool IsPinned() const { return (Style & GUI::PS_PINNED) != 0; } // true when it stays out (PS_PINNED)
    // The caption strip in outer coordinates.
    tRect CaptionStrip() const;

    int32_t CaptionSize = 20;    // thickness of the caption strip left visible, in pixels
    float RetractSpeed = 200.0f; // pixels per second it slides back in
    float ExtendSpeed = 800.0f;  // pixels per second it slides out
    float Extension = 0.0f;      // how far it is out, in pixels
    float SlidePosition = 0.0f;  // where it rests along its edge

protected:
    CAbstractPullIn(const CAbstractPullIn& other) = default;
    // The size of the area the panel docks in (its parent's client area).
    tSize DockArea();
    void PlaceAtRest();
    bool IsHovered();
};

// The dialog widget, class "Dialog".
class GUIDialog : public AbstractDialog<GUIComponent>
{
public:
    // A dialog at (x, y) of that size with DS_* style bits.
    GUIDialog(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id, uint32_t style = 0)
        : AbstractDialog(x, y, width, height, id, style)
    {
    }
    ICloneAble* Clone() const override;

protected:
    GUIDialog(const GUIDialog& other) = default;
};

// The pull-in widget, class "PullIn".
class GUIPullIn : public CAbstractPullIn<GUIComponent>
{
public:
    // A pull-in at (x, y) of that size with PS_* style bits.
    GUIPullIn(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id, uint32_t style = 0)
        : CAbstractPullIn(x, y, width, height, id, style)
    {
    }
    ICloneAble* Clone() const override;

protected:
    GUIPullIn(const GUIPullIn& other) = default;
};
