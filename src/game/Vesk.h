// Vesk: the game's application class. It names the asset project and the per-user
// folder, and its start-up loads the plug-ins, starts the menu music, sets the
// default key bindings, builds the tile catalogue and pushes the main menu.
//
// The one instance lives in main.cpp (never in the game code, which every test
// program and tool links).
#pragma once

#include "framework/CXFrameApp.h"
#include "game/Progress.h"

#include <string>

class IGameState;

class Vesk : public Brellik::Gamebase::CXFrameApp
{
public:
    static constexpr const char* AssetProjectFile = "Vesk.AssetProject";
    static constexpr const char* UserFolder = "Brellik\\Quorvane";
    static constexpr const char* MusicFile = "sounds/Murkvale.ogg";

    // Default raw key codes of the bindings 0 Left ... 4 Action, and the codes of
    // the input interface's alternative layout.
    static constexpr int DefaultKeyCodes[5] = {203, 205, 200, 208, 57};
    static constexpr int AlternativeKeyCodes[5] = {219, 220, 221, 222, 223};
    // Keys a binding gets when its default is held by another: Return, left Ctrl,
    // left Shift, left Alt.
    static constexpr int SpareKeyCodes[4] = {28, 29, 42, 56};

    // Names "Vesk.AssetProject" and "Brellik\Quorvane" (the project is read at once).
    Vesk();
    // Detaches the state manager from the GUI displayer, which outlives us.
    ~Vesk() override;

    bool InitGame() override;
    // A new renderer (the console's "SwitchRenderer"): it gets the game's settings
    // and the tile catalogue takes its pictures.
    bool ProcessEvent(const Brellik::Gamebase::tXFrameEvent& event) override;
    using CXFrameApp::ProcessEvent;
    // The frame's loop already hands the elapsed time to the GUI displayer and runs
    // the current state's fixed step, so nothing is left to do here.
    void UpdateFrame(float elapsedSeconds) override;

    // The parts of InitGame after the plug-ins: music, renderer settings, default
    // key bindings, GUI output to the states, tile catalogue and the main menu. Separate so that it can run
    // over plug-ins set up another way.
    void StartGame();
    // Binds the default key of every binding 0 ... 4 that has no key yet; a key is
    // never left on two bindings.
    void SetDefaultKeyBindings();
    // The render states and colour record the game draws with.
    void ConfigureRenderer();
    // The play state for "/level:NAME" (the level of that name, per-user copy
    // first), or null without that switch or with a name that is a path.
    IGameState* NamedLevelState();

    // The application, when the "GlobalRegistry" is a Vesk; null otherwise.
    static Vesk* Instance();

    // The player's progress. Kept in ProgressPath ("progress.dat" in the per-user
    // folder, set by StartGame); with an empty path (no per-user folder) it is
    // only kept while the program runs.
    Gloamrun::tProgress Progress;
    std::string ProgressPath;
    // Reads ProgressPath (nothing reached without a file or with a damaged one).
    void LoadProgress();
    // A level was entered: remembered and written when it is beyond the furthest.
    void ReachLevel(int32_t level);
    // The end screen was reached: every level may be chosen from now on.
    void FinishGame();

protected:
    // "GUI.Language" into the settings kept in "vantor.cfg".
    static void OnLanguageChanged(void* context, const std::string& key, int kind);

    // An empty project name loads nothing (for derived test applications).
    Vesk(const std::string& assetProject, const std::string& userFolder);
};
