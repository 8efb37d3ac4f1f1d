/*
 * Implements the "Screen" component class, whose factory is registered under that name. ParseXML
 * reads an optional "Image" background name. DisplayOnPage draws that picture over the base
 * drawing, except for the displayer's first child, whose picture the displayer draws itself.
 * RebindRendererObjects clears the loaded texture so that it is loaded again by name on the next
 * draw.
 */
#include "gui/GUIScreen.h"

#include "text/XMLElement.h"

namespace
{
GUI::Component* MakeScreen()
{
    return new GUIScreen();
}

// A static object built at program start that pairs the name "Screen" with the factory above.
GUIClassRegistration gRegisterScreen("Screen", &MakeScreen);
} // namespace

GUIScreen::GUIScreen()
{
    ClassName = "Screen";
}

GUIScreen::GUIScreen(const GUIScreen& other) : GUIComponent(other), ImageName(other.ImageName)
{
    // The copy loads its own picture when first drawn.
}

GUI::ICloneAble* GUIScreen::Clone() const
{
    auto* copy = new GUIScreen(*this);
    // The class name is set again on the copy, so a clone reports "Screen" as the constructor
    // does.
    copy->ClassName = "Screen";
    return copy;
}

void GUIScreen::ParseXML(Brellik::Strings::XMLElement* element, Brellik::IEnvironment* environment)
{
    GUIComponent::ParseXML(element, environment);
    if (element != nullptr && element->HasAttribute("Image"))
        ImageName = element->GetAttribute("Image");
}

void GUIScreen::DisplayOnPage(GUIComponentDisplayer* displayer, int32_t x, int32_t y)
{
    GUIComponent::DisplayOnPage(displayer, x, y);
    if (displayer == nullptr || ImageName.empty() || Parent == nullptr)
        return;
    // The first screen's picture is the displayer's background, drawn before the tree.
    if (Parent == displayer && !displayer->Children.empty() && displayer->Children.front() == this)
        return;
    // The picture is drawn only when the load succeeds; otherwise the screen shows just the base
    // drawing.
    if (GUIComponentDisplayer::LoadBackgroundImage(Texture, ImageName, "GUIScreen::DisplayOnPage"))
        displayer->DrawBackgroundImage(Texture, x, y);
}

void GUIScreen::RebindRendererObjects(const Vantor::Asset::RendererObjectMap& objects)
{
    GUIComponent::RebindRendererObjects(objects);
    Texture = GUIComponentDisplayer::tBackgroundImage();
}
