// A Vesk application for tests of the game's screens, run through the real state
// manager and event queue: scripted input ("Input"), a recording renderer, sound and
// music doubles that keep their volume, and an asset loader that also answers font
// look-ups (a fixed font of 8 pixels per character, 20 per line).
//
//   GameStateRig rig;
//   rig.app.StartGame();                 // catalogue, bindings, main menu
//   rig.app.input.Press(0x19);           // P
//   rig.Frame();                         // update, then the queued state changes
//   EXPECT_EQ(rig.TopName(), "GSGame");
#pragma once

#include "core/Environment.h"
#include "core/EventQueue.h"
#include "framework/IGameState.h"
#include "framework/RecordingRenderer.h"
#include "interfaces/XMusic.h"
#include "interfaces/XSound.h"
#include "game/RecordingSound.h"
#include "game/ScriptedInput.h"
#include "game/Vesk.h"

#include <string>
#include <vector>

// The sound interface as far as volumes go.
class VolumeSound : public XSound
{
public:
    int Volume = 100;
    bool Initialize(Brellik::IEnvironment*, void*, int) override { return true; }
    void Release() override {}
    void SetVolume(int volume, int) override { Volume = volume; }
    int GetVolume(int) override { return Volume; }
    bool Play(XSoundSample*) override { return true; }
    bool PlayLooping(XSoundSample*) override { return true; }
    bool PlayAtVolume(XSoundSample*, int, int, int, int) override { return true; }
    void Stop(XSoundSample*) override {}
    void StopAll() override {}
};

class VolumeMusic : public XMusic
{
public:
    int Volume = 80;
    std::vector<std::string> Calls;
    bool Initialize(Brellik::IEnvironment*, void*) override { return true; }
    void Release() override {}
    void SetVolume(int volume) override { Volume = volume; }
    int GetVolume() override { return Volume; }
    bool Open(const char* fileName) override
    {
        Calls.push_back(std::string("Open ") + fileName);
        return true;
    }
    bool Play(int looping) override
    {
        Calls.push_back("Play " + std::to_string(looping));
        return true;
    }
};

// TestAssets with fonts.
class FontAssets : public TestAssets
{
public:
    Vantor::Asset::XAsset* GetAsset(int type, const std::string& name) override
    {
        if (type == Vantor::Asset::AssetFont)
            return &fontAsset;
        return TestAssets::GetAsset(type, name);
    }

private:
    struct FixedFont : XFont
    {
        int TextWidth(const char* text) const override
        {
            return text ? 8 * static_cast<int>(std::char_traits<char>::length(text)) : 0;
        }
        int LineHeight() const override { return 20; }
    };
    struct FontAsset : Vantor::Asset::XAsset
    {
        void* GetResource(const std::string& kind) override
        {
            return Vantor::Asset::EqualsNoCase(kind, "Font") ? &font : nullptr;
        }
        FixedFont font;
    };
    FontAsset fontAsset;
};

// Registers the asset loader while it lives (before the application, gone after it).
class AssetRegistration
{
public:
    AssetRegistration()
    {
        Brellik::IEnvironment& env = Brellik::GetEnvironment();
        previous = env.GetService("AssetLoader");
        if (previous)
            env.RemoveService("AssetLoader");
        env.SetService("AssetLoader", &assets);
    }
    ~AssetRegistration()
    {
        Brellik::IEnvironment& env = Brellik::GetEnvironment();
        env.RemoveService("AssetLoader");
        if (previous)
            env.SetService("AssetLoader", previous);
    }
    AssetRegistration(const AssetRegistration&) = delete;
    AssetRegistration& operator=(const AssetRegistration&) = delete;

    FontAssets assets;

private:
    Brellik::IService* previous = nullptr;
};

class TestVesk : public Vesk
{
public:
    // No asset project, no user folder; the doubles stand in for the plug-ins.
    TestVesk() : Vesk("", "")
    {
        m_pRenderer = &renderer;
        m_pSound = &sound;
        m_pMusic = &music;
        m_pInput = &input;
    }
    ~TestVesk() override
    {
        // States go while the doubles they use still exist.
        GetEventQueue().ProcessEvents();
        PopAllStates();
        GetEventQueue().ProcessEvents();
        m_pRenderer = nullptr;
        m_pSound = nullptr;
        m_pMusic = nullptr;
        m_pInput = nullptr;
    }

    // As when no audio device opened: the frame has no sound or music plug-in.
    void UnplugAudio()
    {
        m_pSound = nullptr;
        m_pMusic = nullptr;
    }
    // Another sound interface in the frame (not owned; UnplugAudio before it goes).
    void PlugSound(XSound* sound) { m_pSound = sound; }

    RecordingRenderer renderer;
    VolumeSound sound;
    VolumeMusic music;
    ScriptedInput input; // finds this application as "GlobalRegistry"
};

class GameStateRig
{
public:
    // One frame: every state's update, then the queued events (state changes).
    void Frame(float seconds = 0.05f)
    {
        app.UpdateStates(seconds);
        GetEventQueue().ProcessEvents();
        app.input.NextFrame();
    }
    // Presses a raw key for one frame.
    void Tap(int code)
    {
        app.input.Press(code);
        Frame();
        app.input.Release(code);
    }
    IGameState* Top() { return app.StateManager().TopState(); }
    std::string TopName()
    {
        IGameState* top = Top();
        return top ? top->Name : std::string();
    }
    template <class T> T* TopAs() { return dynamic_cast<T*>(Top()); }
    size_t Depth() { return app.StateManager().States().size(); }
    // What the top state draws, as the recording renderer's lines.
    std::vector<std::string> Draw()
    {
        app.renderer.Clear();
        if (IGameState* top = Top())
            top->Display(app.renderer);
        return app.renderer.calls;
    }
    // The DrawText lines of what the top state draws.
    std::vector<std::string> Texts()
    {
        Draw();
        return app.renderer.Matching("DrawText ");
    }

    AssetRegistration assets;
    TestVesk app;
};
