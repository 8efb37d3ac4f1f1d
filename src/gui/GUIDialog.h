// Panels: GUIDialog (a window with an optional caption bar that drags it and keeps
// it on screen) and GUIPullIn (a panel docked at a screen edge that slides out
// while the mouse is over it and back again, leaving its caption strip visible).
#pragma once

#include "gui/GUIComponent.h"
#include "gui/GUIWidgetSupport.h"

namespace GUI
{
inline constexpr uint32_t DS_CAPTION = 0x1;
inline constexpr uint32_t DS_KEEP_CAPTION_VISIBLE = 0x2;
inline constexpr uint32_t DS_KEEP_INSIDE = 0x4;

// Pull-in style: the edge in bits 0-1, and pinned.
inline constexpr uint32_t PS_EDGE_MASK = 0x3;
inline constexpr uint32_t PS_BOTTOM = 0;
inline constexpr uint32_t PS_TOP = 1;
inline constexpr uint32_t PS_LEFT = 2;
inline constexpr uint32_t PS_RIGHT = 3;
inline constexpr uint32_t PS_PINNED = 0x4;
} // namespace GUI

template <class Base> class AbstractDialog : public Base
{
public:
    GUI_WIDGET_BASE_NAMES(Base);

    AbstractDialog(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id, uint32_t style = 0);

    using Base::ProcessEvent;
    bool ProcessEvent(const GUI::ComponentEvent& event) override;
    void RecalcClientRect() override;
    void DisplayOnPage(GUIComponentDisplayer* displayer, int32_t x, int32_t y) override;

    // The caption bar in outer coordinates (empty without DS_CAPTION).
    virtual void GetCaptionRect(tRect& rect);

    int32_t CaptionHeight = 20;

protected:
    AbstractDialog(const AbstractDialog& other) = default;
};

template <class Base> class CAbstractPullIn : public Base
{
public:
    GUI_WIDGET_BASE_NAMES(Base);

    CAbstractPullIn(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id, uint32_t style = 0);

    using Base::ProcessEvent;
    bool ProcessEvent(const GUI::ComponentEvent& event) override;
    void RecalcClientRect() override;
    void Update(float elapsedSeconds) override;
    void DisplayOnPage(GUIComponentDisplayer* displayer, int32_t x, int32_t y) override;
    void ParseXML(Brellik::Strings::XMLElement* element, Brellik::IEnvironment* environment) override;
    void WriteXML(Brellik::Strings::XMLElement* element) override;

    uint32_t DockEdge() const { return Style & GUI::PS_EDGE_MASK; }
    bool IsPinned() const { return (Style & GUI::PS_PINNED) != 0; }
    // The caption strip in outer coordinates.
    tRect CaptionStrip() const;

    int32_t CaptionSize = 20;
    float RetractSpeed = 200.0f;
    float ExtendSpeed = 800.0f;
    float Extension = 0.0f;
    float SlidePosition = 0.0f;

protected:
    CAbstractPullIn(const CAbstractPullIn& other) = default;
    // The size of the area the panel docks in (its parent's client area).
    tSize DockArea();
    void PlaceAtRest();
    bool IsHovered();
};

class GUIDialog : public AbstractDialog<GUIComponent>
{
public:
    GUIDialog(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id, uint32_t style = 0)
        : AbstractDialog(x, y, width, height, id, style)
    {
    }
    ICloneAble* Clone() const override;

protected:
    GUIDialog(const GUIDialog& other) = default;
};

class GUIPullIn : public CAbstractPullIn<GUIComponent>
{
public:
    GUIPullIn(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id, uint32_t style = 0)
        : CAbstractPullIn(x, y, width, height, id, style)
    {
    }
    ICloneAble* Clone() const override;

protected:
    GUIPullIn(const GUIPullIn& other) = default;
};
