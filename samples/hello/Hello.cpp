// Hello: the smallest whole program on the Vantor engine. An application class
// names its asset project and starts the plug-ins; one game state shows a GUI page
// described in the asset project, plays a sound when its button is clicked and
// draws a picture through the renderer interface.
//
// Switches of the engine work here too: "/frames:N" ends the run after N frames,
// "/frametime:S" gives every frame S seconds, "/log:CHANNELS" logs more.
#include "assets/FrameLookups.h"
#include "core/Environment.h"
#include "core/Log.h"
#include "framework/CXFrameApp.h"
#include "framework/GUIGameState.h"
#include "gui/GUIButton.h"
#include "gui/GUIComponentDisplayer.h"
#include "gui/GUIDescriptionBuilder.h"
#include "interfaces/XRenderer.h"
#include "interfaces/XSound.h"
#include "platform/CommandLine.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
using Brellik::Gamebase::CXFrameApp;

// The button's "ID" in the description.
constexpr int32_t PlayButtonID = 10;

// The one state: its screen (made by the state manager, as big as the window) gets
// the page "Hello"; the picture is drawn whenever the screen is.
class HelloState : public GUIGameState
{
public:
    // The state manager makes states by cloning the registered one.
    ICloneAble* Clone() const override { return new HelloState(); }

    void Init() override
    {
        CXFrameApp* app = CXFrameApp::MainApp();
        const Brellik::Strings::XMLElement* description =
            app ? GUI::FindDescription(app->GUILoader().Descriptions(), "Hello") : nullptr;
        if (Screen == nullptr || description == nullptr)
        {
            LogError("HelloState::Init no screen or no description (Hello)");
            return;
        }
        // The screen owns the page from here on, and the page its button: the
        // handler goes when they are deleted with the screen after Exit.
        GUI::Component* page = GUI::BuildFromDescription(*description, GUIComponentDisplayer::Instance());
        if (page == nullptr)
            return;
        Screen->Add(page);
        if (GUI::Component* button = page->FindComponent(PlayButtonID))
            button->AddHandler(GUI::OET_BUTTON_CLICKED, &HelloState::OnPlay, this);
    }

    // Called while the screen is drawn, before its children: the page lies on top.
    void Display(XRenderer& renderer) override
    {
        // A copy of the section the renderer plug-in made from the asset; empty
        // (and drawn as nothing) when the asset is missing.
        const tImageSection lantern = XFrameApp::Section("Hello.Lantern");
        if (lantern.IsEmpty())
            return;
        renderer.SetDrawMode(3); // blending for images with alpha
        const int x = (renderer.Width() - lantern.Width) / 2;
        renderer.DrawSection(x, 150, lantern, 0xFFFFFFFF, -1, -1, -1, -1);
    }

private:
    void OnPlay(const GUI::OutputEvent& /*event*/)
    {
        // Services are found by name; sound falls back to a silent object when no
        // device opens, so the service is there whenever the plug-ins started.
        auto* sound = Brellik::GetEnvironment().GetServiceAs<XSound>("Sound");
        if (sound != nullptr)
            sound->Play(XFrameApp::Sound("Hello.Chime"));
    }
};

// States are registered by class name at start and pushed by that name.
StateClassRegistration<HelloState> g_RegisterHello("GSHello");

class HelloApp : public CXFrameApp
{
public:
    HelloApp()
    {
        // The project lies beside the program; settings ("vantor.cfg") go to the
        // per-user folder under the user's data folder.
        SetAssetProject("Hello.AssetProject", "Brellik\\VantorHello");
        SetWindowTitle("Hello - Vantor");
    }

    // Run calls this once the window and settings are there.
    bool InitGame() override
    {
        if (!InitPlugins())
            return false; // renderer, input or sound missing: the frame said so
        // Clicks reach components' handlers directly; pushing by name goes through
        // the state class registry.
        IGameState* state = CreateState("GSHello");
        if (state == nullptr)
            return false;
        m_StateManager.PushState(state);
        return true;
    }

    void UpdateFrame(float /*elapsedSeconds*/) override {}
};
// The engine hands its log to the viewer tools/tracesink when one runs; errors and
// warnings also go to standard error here, so that a missing file is seen.
void PrintProblems(void* /*context*/, const char* text)
{
    if (std::strncmp(text, "[Error]", 7) == 0 || std::strncmp(text, "[Warning]", 9) == 0)
        std::fputs(text, stderr);
}
} // namespace

int main(int argc, char** argv)
{
    Brellik::Debug::SetLogCapture(&PrintProblems, nullptr);
    // Made on first pass, after the engine's own singletons.
    static HelloApp app;
    // The arguments as UTF-8 on every system.
    const std::vector<std::string> arguments = Platform::CommandLineArguments(argc, argv);
    std::vector<const char*> pointers;
    for (const std::string& argument : arguments)
        pointers.push_back(argument.c_str());
    app.SetCommandLine(static_cast<int>(pointers.size()), pointers.data());
    if (!app.CreateMainWindow())
        return 1;
    return app.Run();
}
