// Static widgets: GUILabel (text that reports double clicks) and GUIImage (a
// picture from an image section). Both share AbstractLabel.
#pragma once

#include "gui/GUIComponent.h"
#include "gui/GUIWidgetSupport.h"

#include <string>

namespace GUI
{
// Label style bit: the caption is drawn scaled by TextScale.
inline constexpr uint32_t LS_SCALED = 0x1;

// Output events of labels.
enum LabelOutputEvent : int32_t
{
    OET_DOUBLE_CLICKED = 0x8100,
};
} // namespace GUI

// The label behaviour over any component class: a caption, margins, double clicks.
template <class Base> class AbstractLabel : public Base
{
public:
    GUI_WIDGET_BASE_NAMES(Base);

    AbstractLabel();
    // A label at (x, y) of that size.
    AbstractLabel(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id);

    using Base::ProcessEvent;
    bool ProcessEvent(const GUI::ComponentEvent& event) override;
    void DisplayContent(GUIComponentDisplayer* displayer, int32_t x, int32_t y) override;

    // Inset of the text inside the client area: left, top, right, bottom.
    int32_t Margins[4] = {0, 0, 0, 0};
    float TextScale = 1.0f; // the caption's scale with LS_SCALED
    // A move without the left button was seen since the last press.
    bool ClickArmed = false;
    uint64_t LastPressTick = 0; // the widgets' clock at the last press, for double clicks

protected:
    AbstractLabel(const AbstractLabel& other) = default;
    void InitLabel();
};

extern template class AbstractLabel<GUIComponent>;

// The text label widget, class "Label".
class GUILabel : public AbstractLabel<GUIComponent>
{
public:
    GUILabel() = default;
    // A label at (x, y) of that size.
    GUILabel(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id) : AbstractLabel(x, y, width, height, id)
    {
    }
    ICloneAble* Clone() const override;

protected:
    GUILabel(const GUILabel& other) = default;
};

// The picture widget, class "Image": an image section drawn in the client area.
class GUIImage : public AbstractLabel<GUIComponent>
{
public:
    GUIImage();
    // A picture widget at (x, y) of that size.
    GUIImage(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id);
    ICloneAble* Clone() const override;

    void ParseXML(Brellik::Strings::XMLElement* element, Brellik::IEnvironment* environment) override;
    void WriteXML(Brellik::Strings::XMLElement* element) override;
    void DisplayContent(GUIComponentDisplayer* displayer, int32_t x, int32_t y) override;
    void RebindRendererObjects(const Vantor::Asset::RendererObjectMap& objects) override;

    tImageSection Picture; // the picture; empty draws nothing
    // Asset name of the picture (written back by WriteXML).
    std::string PictureName;

protected:
    GUIImage(const GUIImage& other) = default;
};
