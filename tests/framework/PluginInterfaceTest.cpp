// The plug-in interfaces as the frame uses them: the silent sound and music, a
// sound plug-in found through its service part, and input events reaching a listener.
#include "core/Environment.h"
#include "interfaces/XInput.h"
#include "interfaces/XNullMusic.h"
#include "interfaces/XNullSound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Instance() is called twice and both addresses are compared, so the silent sound and the silent
// music each exist only once. Their calls accept null samples and a null environment. Volume
// setters have no effect: GetVolume reads 0 right after SetVolume(80).
TEST(SilentPlugins, AreSingleObjectsThatDoNothingAndReportSuccess)
{
    XNullSound& sound = XNullSound::Instance();
    EXPECT_EQ(&sound, &XNullSound::Instance());
    EXPECT_TRUE(sound.Initialize(nullptr, nullptr, 16));
    sound.SetVolume(80, 1);
    EXPECT_EQ(sound.GetVolume(1), 0);
    EXPECT_TRUE(sound.Play(nullptr));
    EXPECT_TRUE(sound.PlayLooping(nullptr));
    EXPECT_TRUE(sound.PlayAtVolume(nullptr, 50, 0, 0, 0));
    sound.Stop(nullptr);
    sound.StopAll();

    XNullMusic& music = XNullMusic::Instance();
    EXPECT_EQ(&music, &XNullMusic::Instance());
    EXPECT_TRUE(music.Initialize(nullptr, nullptr));
    music.SetVolume(80);
    EXPECT_EQ(music.GetVolume(), 0);
    EXPECT_FALSE(music.Open("sounds/Murkvale.ogg")); // opening counts as creating: 0
    EXPECT_TRUE(music.Play(1));
}

namespace
{
// A sound plug-in for the test. Initialize, Release, Play, PlayAtVolume and StopAll each add a
// line of text to log. SetVolume and GetVolume share one volume field, and no other call records
// anything.
class FakeSound : public XSound
{
public:
    bool Initialize(Brellik::IEnvironment*, void*, int channels) override
    {
        log.push_back("init " + std::to_string(channels));
        return true;
    }
    void Release() override { log.push_back("release"); }
    // The channel argument is ignored, so a single volume serves every channel. For example,
    // SetVolume(40, 1) followed by GetVolume(1) reads 40.
    void SetVolume(int volume, int) override { this->volume = volume; }
    int GetVolume(int) override { return volume; }
    bool Play(XSoundSample* sample) override
    {
        log.push_back(sample ? "play" : "play null");
        // A null sample is logged as "play null" and reported as a failure, so a test can tell the
        // two cases apart.
        return sample != nullptr;
    }
    bool PlayLooping(XSoundSample*) override { return true; }
    bool PlayAtVolume(XSoundSample*, int v, int, int, int) override
    {
        log.push_back("play at " + std::to_string(v));
        return true;
    }
    void Stop(XSoundSample*) override {}
    void StopAll() override { log.push_back("stop all"); }

    std::vector<std::string> log;
    int volume = 100;
};
} // namespace

TEST(SoundInterface, ServicePartIsRegisteredAndLeadsBackToTheSound)
{
    Brellik::Service::Environment environment;
    FakeSound sound;
    // Initialize here does not store the environment.
    ASSERT_TRUE(sound.Initialize(&environment, nullptr, 16));
    // The loader registers the service base; users find the sound interface by name.
    environment.SetService("Sound", static_cast<Brellik::IService*>(&sound));
    // The sound was registered through its IService base. GetServiceAs<XSound> must still lead
    // back to the same address as &sound.
    XSound* found = environment.GetServiceAs<XSound>("Sound");
    ASSERT_EQ(found, &sound);
    // The environment link comes from registration, not from Initialize. It is set by SetService
    // and, as checked below, cleared again by RemoveService.
    EXPECT_EQ(sound.GetEnvironment(), &environment);
    found->SetVolume(40, 1);
    EXPECT_EQ(found->GetVolume(1), 40);
    found->PlayAtVolume(nullptr, 60, 0, 0, 0);
    found->StopAll();
    environment.RemoveService("Sound");
    EXPECT_EQ(environment.GetService("Sound"), nullptr);
    EXPECT_EQ(sound.GetEnvironment(), nullptr);
    // SetVolume, GetVolume and the lookup write nothing to log, so exactly these three lines are
    // expected, in call order.
    EXPECT_EQ(sound.log, (std::vector<std::string>{"init 16", "play at 60", "stop all"}));
}

namespace
{
// A scripted input device. Tests set pressed, down and mouse directly, and queue events in pending
// for the next Update.
class FakeInput : public XInput
{
public:
    bool Initialize(Brellik::IEnvironment*, void*) override { return true; }
    void Release() override {}
    bool UseAlternativeKeys() override { return false; }
    tKeyObject PressedKey() override { return pressed; }
    bool IsRawKeyDown(int code) override { return code == down; }
    // A raw code and a key object are the same value cast across. A code passed to KeyFromCode or
    // WasRawKeyPressed therefore compares unchanged.
    bool WasRawKeyPressed(int code) override { return static_cast<tKeyObject>(code) == pressed; }
    tKeyObject KeyFromCode(int code) override { return static_cast<tKeyObject>(code); }
    bool IsKeyDown(tKeyObject key) override { return static_cast<int>(key) == down; }
    bool WasKeyPressed(tKeyObject key) override { return key == pressed; }
    // Setting pressed to 0 is what PressedKey later reports as no key.
    void ConsumeKeyPress() override { pressed = 0; }
    bool IsShiftDown() override { return false; }
    bool IsCtrlDown() override { return false; }
    int MouseX() override { return mouse.X; }
    int MouseY() override { return mouse.Y; }
    // The caller's point is filled in and the same value is also returned.
    tPoint MousePosition(tPoint& point) override { return point = mouse; }
    int MouseButtons() override { return 0; }
    std::string KeyName(tKeyObject key) override { return key == 0x39 ? "Space" : ""; }
    // The per-frame update turns what the device saw into events for listeners.
    void Update(float) override
    {
        // Events go out through SendEvent in queue order. Clearing the queue afterwards makes each
        // event reach listeners only once.
        for (const tInputEvent& e : pending)
            SendEvent(e);
        pending.clear();
    }

    std::vector<tInputEvent> pending;
    tKeyObject pressed = 0;
    int down = -1;
    tPoint mouse{0, 0};
};

// A listener that keeps a copy of every event it is given and answers true to each one.
class InputLog : public EventListener<tInputEvent>
{
public:
    bool ProcessEvent(const tInputEvent& e) override
    {
        seen.push_back(e);
        return true;
    }
    std::vector<tInputEvent> seen;
};
} // namespace

TEST(InputInterface, EventsReachListenersAtTheFrameUpdateAndKeysRoundTrip)
{
    FakeInput input;
    InputLog gui;
    input.AddListener(&gui);
    input.pending = {tInputEvent::Mouse(INPUT_MOUSE_MOVE, 300, 200, 1),
                     tInputEvent::Key(INPUT_KEY_DOWN, 0xC8, INPUT_EXTRA_SHIFT), tInputEvent::Char(0x00E9)};
    // Filling pending alone reaches no listener; nothing is sent until Update runs.
    EXPECT_TRUE(gui.seen.empty());
    // Update is called through the IFrameUpdate reference, the path a frame loop uses to reach it.
    static_cast<IFrameUpdate&>(input).Update(0.016f);
    ASSERT_EQ(gui.seen.size(), 3u);
    EXPECT_EQ(gui.seen[0].X, 300);
    EXPECT_EQ(gui.seen[0].Y, 200);
    EXPECT_EQ(gui.seen[0].Data, 1);
    EXPECT_EQ(gui.seen[1].KeyCode(), 0xC8);
    EXPECT_EQ(gui.seen[1].Data, INPUT_EXTRA_SHIFT);
    EXPECT_EQ(gui.seen[2].Kind, INPUT_CHAR);
    EXPECT_EQ(gui.seen[2].Character(), 0x00E9);

    // A key object is an opaque value that survives being stored as 32 bits.
    const tKeyObject stored = input.KeyFromCode(0x39);
    input.pressed = stored;
    EXPECT_TRUE(input.WasKeyPressed(stored));
    EXPECT_EQ(input.KeyName(stored), "Space");
    input.ConsumeKeyPress();
    EXPECT_EQ(input.PressedKey(), 0u);
    // gui is destroyed before input because it was declared later. Removing it first stops input
    // from holding a pointer to a destroyed listener.
    input.RemoveListener(&gui);
}
