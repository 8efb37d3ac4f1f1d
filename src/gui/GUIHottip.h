// GUIHottip: a tooltip shown over another component (its target, found by the
// "AttachTo" ID) after the mouse has rested on it for a delay. The tip listens to
// the target's output events; once shown it moves to the root so that it lies on
// top of everything.
#pragma once

#include "gui/GUIComponent.h"
#include "gui/GUIWidgetSupport.h"

// The tooltip behaviour over any component class (see the top of this file).
template <class Base> class AbstractHottip : public Base
{
public:
    GUI_WIDGET_BASE_NAMES(Base);

    AbstractHottip();
    ~AbstractHottip() override;

    using Base::ProcessEvent;
    bool ProcessEvent(const GUI::ComponentEvent& event) override;
    // Output events of the target.
    bool ProcessEvent(const GUI::OutputEvent& event) override;
    void Update(float elapsedSeconds) override;
    void SetFont(XFont* font) override;
    void SetTextAlignment(int32_t value) override;
    void DisplayContent(GUIComponentDisplayer* displayer, int32_t x, int32_t y) override;
    void ParseXML(Brellik::Strings::XMLElement* element, Brellik::IEnvironment* environment) override;
    void WriteXML(Brellik::Strings::XMLElement* element) override;

    // Centres the tip above its target, kept inside the root's client area.
    virtual void PlaceNearTarget();
    // Sizes the tip to its caption in its font.
    virtual void FitToText();

    int32_t AttachTo = 0;             // ID of the target component ("AttachTo")
    GUI::Component* Target = nullptr; // the target, or null while none is found
    int32_t Timer = 0;                // milliseconds the mouse has rested on the target
    int32_t Delay = 500;              // milliseconds of rest before the tip shows
    bool Active = false;              // true while the mouse is over the target

protected:
    AbstractHottip(const AbstractHottip& other);
    // The component with ID AttachTo anywhere in the tree (null when there is none).
    void FindTarget();
    void Attach(GUI::Component* target);
    void Detach();
    // The caption split at line breaks and at the two characters backslash n.
    std::vector<std::string> TextLines() const;
    void HideTip();
};

extern template class AbstractHottip<GUIComponent>;

// The tooltip widget, class "Hottip".
class GUIHottip : public AbstractHottip<GUIComponent>
{
public:
    GUIHottip() = default;
    ICloneAble* Clone() const override;

protected:
    GUIHottip(const GUIHottip& other) = default;
};
