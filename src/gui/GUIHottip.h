// GUIHottip: a tooltip shown over another component (its target, found by the
// "AttachTo" ID) after the mouse has rested on it for a delay. The tip listens to
// the target's output events; once shown it moves to the root so that it lies on
// top of everything.
#pragma once

#include "gui/GUIComponent.h"
#include "gui/GUIWidgetSupport.h"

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

    virtual void PlaceNearTarget();
    virtual void FitToText();

    int32_t AttachTo = 0;
    GUI::Component* Target = nullptr;
    int32_t Timer = 0;
    int32_t Delay = 500;
    bool Active = false;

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

class GUIHottip : public AbstractHottip<GUIComponent>
{
public:
    GUIHottip() = default;
    ICloneAble* Clone() const override;

protected:
    GUIHottip(const GUIHottip& other) = default;
};
