#include "game/Vesk.h"

#include "core/Log.h"
#include "framework/IGameState.h"
#include "interfaces/KeyBindings.h"
#include "interfaces/XInput.h"
#include "interfaces/XMusic.h"
#include "interfaces/XRenderer.h"
#include "game/TileCatalogue.h"
#include "gui/GUIComponentDisplayer.h"
#include "io/AppPath.h"

Vesk::Vesk() : Vesk(AssetProjectFile, UserFolder) {}

Vesk::Vesk(const std::string& assetProject, const std::string& userFolder)
{
    if (!assetProject.empty())
        SetAssetProject(assetProject, userFolder);
}

Vesk::~Vesk()
{
    if (m_pGUI)
        m_pGUI->EventProducer<GUI::OutputEvent>::RemoveListener(&m_StateManager);
}

bool Vesk::InitGame()
{
    if (!InitPlugins())
        return false;
    StartGame();
    return true;
}

void Vesk::StartGame()
{
    // The frame's plug-in start loads the music library already; a second load
    // would only drop the volume it was given.
    if (!m_pMusic || m_pMusicIsNull)
        LoadMusic(m_Settings.MusicLibrary.empty() ? Brellik::Gamebase::DefaultMusicLibrary
                                                  : m_Settings.MusicLibrary.c_str());
    if (m_pMusic)
    {
        std::string music = MakeAppPath("%s", MusicFile);
        if (m_pMusic->Open(music.c_str()))
            m_pMusic->Play(1);
        else
            LogWarning("Vesk::InitGame cannot open the music %s", music.c_str());
    }

    ConfigureRenderer();
    SetDefaultKeyBindings();
    // GUI actions reach the current state through the state manager.
    if (m_pGUI)
        m_pGUI->EventProducer<GUI::OutputEvent>::AddListener(&m_StateManager);

    Gloamrun::BuildTileCatalogue();
    // "/level:NAME": that level straight away, instead of the menu.
    if (IGameState* named = NamedLevelState())
    {
        m_StateManager.PushState(named);
        return;
    }
    IGameState* menu = CreateState("GSMenu");
    if (!menu)
        LogError("Vesk::InitGame GSMenu is not a registered state class");
    m_StateManager.PushState(menu);

    // "/showcase": the GUI widget showcase over the menu, for engine users.
    if (HasSwitch("showcase"))
    {
        if (IGameState* showcase = CreateState("GSShowcase"))
            m_StateManager.PushState(showcase);
        else
            LogError("Vesk::InitGame GSShowcase is not a registered state class");
    }
}

IGameState* Vesk::NamedLevelState()
{
    std::string name;
    for (const std::string& argument : Arguments())
        if (argument.size() > 7 && (argument[0] == '/' || argument[0] == '-') &&
            argument.compare(1, 6, "level:") == 0)
            name = argument.substr(7);
    if (name.empty())
        return nullptr;
    // A name, not a path: the level is looked for in the data folders only.
    if (name.find_first_of("/\\:.") != std::string::npos)
    {
        LogError("Vesk::InitGame /level: wants a level name (such as level2), not %s", name.c_str());
        return nullptr;
    }
    IGameState* game = CreateState("GSGame");
    if (game)
        game->Params["Level"] = name;
    return game;
}

void Vesk::ConfigureRenderer()
{
    if (!m_pRenderer)
        return;
    m_pRenderer->SetRenderState(22, 26, 0);
    m_pRenderer->SetRenderState(23, 26, 0);
    m_pRenderer->SetColorRecord(0, 0xFF808080, 0, 0, 0);
}

bool Vesk::ProcessEvent(const Brellik::Gamebase::tXFrameEvent& event)
{
    // Only a renderer change after start-up: StartGame does this the first time.
    if (event.Type == Brellik::Gamebase::FrameRendererChanged && !Gloamrun::TileCatalogue().empty())
    {
        ConfigureRenderer();
        Gloamrun::BuildTileCatalogue();
    }
    return CXFrameApp::ProcessEvent(event);
}

void Vesk::SetDefaultKeyBindings()
{
    if (!m_pInput)
        return;
    const bool alternative = m_pInput->UseAlternativeKeys();
    for (int index = 0; index < 5; ++index)
    {
        // Bindings read from the settings file are kept.
        if (m_Settings.Bindings.GetKeyBinding(index) != 0)
            continue;
        int code = alternative ? AlternativeKeyCodes[index] : DefaultKeyCodes[index];
        m_Settings.Bindings.SetKeyBinding(index, m_pInput->KeyFromCode(code));
    }
}

void Vesk::UpdateFrame(float) {}
