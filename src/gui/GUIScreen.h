// GUIScreen: the top-level component a game state owns, sized to the window. It can
// show a background image (the "Image" attribute); the displayer's first screen
// leaves that to the displayer, which draws it behind everything.
#pragma once

#include "gui/GUIComponent.h"
#include "gui/GUIComponentDisplayer.h"

#include <string>

// The top-level component of a game state, sized to the window (class "Screen").
class GUIScreen : public GUIComponent
{
public:
    GUIScreen();

    ICloneAble* Clone() const override;
    // Reads the base attributes and "Image", the asset name of a background section.
    void ParseXML(Brellik::Strings::XMLElement* element, Brellik::IEnvironment* environment) override;
    void DisplayOnPage(GUIComponentDisplayer* displayer, int32_t x, int32_t y) override;
    // Also forgets the background, which is loaded again by name.
    void RebindRendererObjects(const Vantor::Asset::RendererObjectMap& objects) override;

    // Asset name of the background image; empty for none.
    std::string ImageName;
    // The loaded background (borrowed from the image asset).
    GUIComponentDisplayer::tBackgroundImage Texture;

protected:
    GUIScreen(const GUIScreen& other);
};
