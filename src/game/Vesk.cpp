#include "game/Vesk.h"

#include "core/Environment.h"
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
    AddRegistryListener(&Vesk::OnLanguageChanged, this);
    if (!assetProject.empty())
        SetAssetProject(assetProject, userFolder);
}

Vesk::~Vesk()
{
    RemoveRegistryListener(&Vesk::OnLanguageChanged, this);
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

Vesk* Vesk::Instance()
{
    return Brellik::GetEnvironment().GetServiceAs<Vesk>("GlobalRegistry");
}

void Vesk::LoadProgress()
{
    Progress = Gloamrun::tProgress{};
    if (!ProgressPath.empty())
        Gloamrun::LoadProgressFile(ProgressPath, Progress);
}

void Vesk::ReachLevel(int32_t level)
{
    if (level <= Progress.Furthest || level > Gloamrun::LevelCount)
        return;
    Progress.Furthest = level;
    if (!ProgressPath.empty())
        Gloamrun::SaveProgressFile(ProgressPath, Progress);
}

void Vesk::FinishGame()
{
    if (Progress.Finished)
        return;
    Progress.Finished = true;
    Progress.Furthest = Gloamrun::LevelCount;
    if (!ProgressPath.empty())
        Gloamrun::SaveProgressFile(ProgressPath, Progress);
}

void Vesk::OnLanguageChanged(void* context, const std::string& key, int)
{
    if (key != "GUI.Language")
        return;
    auto* app = static_cast<Vesk*>(context);
    const int language = app->GetInt(key);
    // Kept in "vantor.cfg" for the next start.
    app->m_Settings.Language = language >= 0 && language <= Brellik::Gamebase::MaxLanguage ? language : 0;
}

void Vesk::StartGame()
{
    // The language the player chose last time (the settings file is read by now).
    if (m_Settings.Language != 0 && !HasValue("GUI.Language"))
        SetInt("GUI.Language", m_Settings.Language);
    // Without a per-user folder (test applications) progress is not written anywhere.
    if (!m_UserFolder.empty())
        ProgressPath = GetUserFilePath(Gloamrun::ProgressFileName);
    LoadProgress();

    // The frame's plug-in start loads the music library already; a second load
    // would only drop the volume it was given, and after one that found no device
    // (the silent stand-in) it would only fail again.
    if (!m_pMusic)
        LoadMusic(m_Settings.MusicLibrary.empty() ? Brellik::Gamebase::DefaultMusicLibrary
                                                  : m_Settings.MusicLibrary.c_str());
    if (m_pMusic && !m_pMusicIsNull)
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
    auto& bindings = m_Settings.Bindings;
    // A key held twice (an older settings file) stays with the first binding; the
    // later one is bound anew below.
    for (int index = 1; index < 5; ++index)
        for (int earlier = 0; earlier < index; ++earlier)
            if (bindings.GetKeyBinding(index) != 0 &&
                bindings.GetKeyBinding(index) == bindings.GetKeyBinding(earlier))
                bindings.SetKeyBinding(index, 0);

    auto taken = [&bindings](tKeyObject key)
    {
        for (int index = 0; index < 5; ++index)
            if (bindings.GetKeyBinding(index) == key)
                return true;
        return false;
    };
    const bool alternative = m_pInput->UseAlternativeKeys();
    for (int index = 0; index < 5; ++index)
    {
        // Bindings read from the settings file are kept.
        if (bindings.GetKeyBinding(index) != 0)
            continue;
        // The default key, unless another binding holds it already: then the first
        // free of a few spare keys, so that no key is bound twice.
        const int preferred = alternative ? AlternativeKeyCodes[index] : DefaultKeyCodes[index];
        for (int code : {preferred, DefaultKeyCodes[index], SpareKeyCodes[0], SpareKeyCodes[1], SpareKeyCodes[2],
                         SpareKeyCodes[3]})
        {
            const tKeyObject key = m_pInput->KeyFromCode(code);
            if (key != 0 && !taken(key))
            {
                bindings.SetKeyBinding(index, key);
                break;
            }
        }
    }
}

void Vesk::UpdateFrame(float) {}
