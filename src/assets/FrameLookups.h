// The application's asset lookups by name, used by game, GUI and frame code alike.
// Each finds the service "AssetLoader" itself, so it needs no application object.
//
// They are static functions of two small classes named after the application
// classes that carry them, so that calls read XFrameApp::Font("GUI") anywhere, and
// an application class that derives from them (CXFrameApp from XFrameApp, a 2-d
// application from CXFrameApp2d) can also call them unqualified. The classes hold
// no state.
#pragma once

#include "assets/Animation.h"
#include "interfaces/RenderTypes.h"

#include <string>

class XSoundSample;

// Lookups of image sections, fonts and sounds by asset name.
class XFrameApp
{
public:
    // A copy of the "Section" of the ImageSection asset; an empty section when the
    // asset or its object is missing.
    static tImageSection Section(const std::string& name);
    // The "Font" of the Font asset, or null. The renderer plug-in owns it.
    static XFont* Font(const std::string& name);
    // The "Sound" of the Sound asset, or null. The sound plug-in owns it.
    static XSoundSample* Sound(const std::string& name);
};

// Lookups of animations by asset name.
class CXFrameApp2d
{
public:
    // The start of the named animation: {its id, frame 0, time 0}; id 0 when it is
    // missing (which shows the first animation).
    static Vantor::Asset::tAnimationPos AnimationPos(const std::string& name);
};
