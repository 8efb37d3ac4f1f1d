// Shared set-up of the play state and end screen tests: a font "GUI" of 8 pixels per
// character and 20 per line, the recording sound and asset doubles, a recording
// renderer registered as "Renderer", scripted input, a program folder in a temporary
// directory for level files, and the state stack driven as the main loop drives it.
#pragma once

#include "core/Environment.h"
#include "core/EventQueue.h"
#include "framework/GUIGameState.h"
#include "framework/GameStateManager.h"
#include "framework/RecordingRenderer.h"
#include "game/GameObject.h"
#include "game/Level.h"
#include "game/RecordingSound.h"
#include "game/ScriptedInput.h"
#include "game/TileCatalogue.h"
#include "io/AppPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace PlayTest
{
class FixedFont : public XFont
{
public:
    int TextWidth(const char* text) const override
    {
        return text ? 8 * static_cast<int>(std::char_traits<char>::length(text)) : 0;
    }
    int LineHeight() const override { return 20; }
};

// The sound doubles' assets plus the font "GUI".
class AssetsWithFont : public TestAssets
{
public:
    Vantor::Asset::XAsset* GetAsset(int type, const std::string& name) override
    {
        if (type == Vantor::Asset::AssetFont)
            return name == "GUI" ? &fontAsset : nullptr;
        return TestAssets::GetAsset(type, name);
    }

    FixedFont font;

private:
    class FontAsset : public Vantor::Asset::XAsset
    {
    public:
        explicit FontAsset(XFont* font) : font(font) {}
        void* GetResource(const std::string& kind) override
        {
            return Vantor::Asset::EqualsNoCase(kind, "Font") ? font : nullptr;
        }
        XFont* font;
    };
    FontAsset fontAsset{&font};
};

class ServiceRenderer : public RecordingRenderer, public Brellik::Service::Service
{
};

// Registers a service for its lifetime and puts back what was there before.
class ScopedService
{
public:
    ScopedService(const char* name, Brellik::IService* service) : name(name)
    {
        Brellik::IEnvironment& env = Brellik::GetEnvironment();
        previous = env.GetService(name);
        if (previous)
            env.RemoveService(name);
        env.SetService(name, service);
    }
    ~ScopedService()
    {
        Brellik::IEnvironment& env = Brellik::GetEnvironment();
        env.RemoveService(name);
        if (previous)
            env.SetService(name, previous);
    }
    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;

private:
    std::string name;
    Brellik::IService* previous = nullptr;
};

// A grid of gravel floor with a brick border, and objects placed on it.
class MapBuilder
{
public:
    MapBuilder(int width, int height)
    {
        level->Create(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                bool border = x == 0 || y == 0 || x == width - 1 || y == height - 1;
                level->SetTileFromCatalogue(x, y,
                                            border ? Gloamrun::TileWallBrick : Gloamrun::TileFloorGravel);
            }
    }
    void Tile(int x, int y, int id) { level->SetTileFromCatalogue(x, y, id); }
    GameObject* Put(int type, int x, int y, int extra = 0, int extraX = 0, int extraY = 0, float angle = 0.0f)
    {
        GameObject* object = CreateObject(type, x, y).release();
        object->Extra = extra;
        object->ExtraX = extraX;
        object->ExtraY = extraY;
        object->Angle = angle;
        level->Objects.push_back(object);
        return object;
    }
    void Save(const std::string& name) { ASSERT_TRUE(level->Save(name)) << name; }

    std::unique_ptr<Level> level = std::make_unique<Level>(); // held apart so that builders move
};

// The services, a temporary program folder and the state stack.
class GameRig
{
public:
    GameRig()
    {
        char pattern[] = "/tmp/vantor-play-XXXXXX";
        const char* made = mkdtemp(pattern);
        folder = made ? made : "/tmp";
        std::filesystem::create_directories(folder + "/data");
        SetAppDirectory(folder + "/");
        Gloamrun::BuildTileCatalogue();
    }
    ~GameRig()
    {
        manager.PopAllStates();
        SetAppDirectory("");
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }
    GameRig(const GameRig&) = delete;
    GameRig& operator=(const GameRig&) = delete;

    // One frame as the main loop runs it: the per-frame update, the posted events,
    // then drawing; the pressed keys are gone afterwards.
    void Frame(float elapsed = 0.05f)
    {
        manager.UpdateStates(elapsed);
        queue.ProcessEvents();
        if (IGameState* top = manager.TopState())
            top->Display(renderer);
        input.NextFrame();
    }
    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            manager.FixedUpdateCurrent();
    }
    // Pushes a state by class name as the application does.
    IGameState* Push(const std::string& name)
    {
        PushState(name, {}, &queue);
        queue.ProcessEvents();
        return manager.TopState();
    }
    std::string TopName() const { return manager.TopState() ? manager.TopState()->Name : std::string(); }
    // The recorded sound calls that mention the name.
    int SoundCalls(const std::string& call) const
    {
        int count = 0;
        for (const std::string& c : sound.calls)
            if (c == call)
                ++count;
        return count;
    }

    // Declared first, so it runs last: the catalogue must not keep sections of the
    // assets below once they are gone.
    struct CatalogueReset
    {
        ~CatalogueReset() { Gloamrun::BuildTileCatalogue(); }
    } catalogueReset;
    std::string folder;
    AssetsWithFont assets;
    RecordingSound sound{&assets};
    ServiceRenderer renderer;
    ScopedService assetService{"AssetLoader", &assets};
    ScopedService soundService{"Sound", &sound};
    ScopedService rendererService{"Renderer", static_cast<Brellik::Service::Service*>(&renderer)};
    ScriptedInput input;
    EventQueue queue;
    GUIGameStateManager manager{&queue};
    GameStateEvents events{manager, &queue};
    bool listening = (queue.AddListener(&events), true);
};
} // namespace PlayTest
