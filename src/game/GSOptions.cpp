#include "game/GSOptions.h"

#include "core/Environment.h"
#include "core/EventQueue.h"
#include "framework/CXFrameApp.h"
#include "interfaces/XMusic.h"
#include "interfaces/XRenderer.h"
#include "interfaces/XSound.h"
#include "gui/GUIComponent.h"
#include "text/TextFormat.h"

#include <algorithm>

using Brellik::Gamebase::CXFrameApp;
using Brellik::Gamebase::Framework;

namespace
{
StateClassRegistration<GSOptions> registerOptions("GSOptions");

constexpr int kKeyLeft = 203;
constexpr int kKeyRight = 205;

constexpr const char* kVolumeKeys[2] = {"FX.Volume", "Music.Volume"};
constexpr const char* kKeyLabels[GSOptions::BindingCount] = {
    "Key for Left: %1%", "Key for Right: %1%", "Key for Up: %1%", "Key for Down: %1%", "Key for Action: %1%",
};

Framework* GameFrame()
{
    return Brellik::GetEnvironment().GetServiceAs<Framework>("GlobalRegistry");
}

XSound* GameSound()
{
    if (Framework* frame = GameFrame(); frame && frame->Sound())
        return frame->Sound();
    return Brellik::GetEnvironment().GetServiceAs<XSound>("Sound");
}

XMusic* GameMusic()
{
    if (Framework* frame = GameFrame(); frame && frame->Music())
        return frame->Music();
    return Brellik::GetEnvironment().GetServiceAs<XMusic>("Music");
}
} // namespace

void GSOptions::Init()
{
    // The states below show through the dimming: the screen draws no face of its own.
    if (Screen)
        Screen->Edge |= GUI::EDGE_NO_BACKGROUND;
    WaitingForKey = false;
    KeyIndex = 0;
    Menu.Items.assign(ITEM_COUNT, tMenuItem{});
    Menu.Selection = 0;
    Menu.Chosen = false;
    LabelVolume(ITEM_FX_VOLUME);
    LabelVolume(ITEM_MUSIC_VOLUME);
    Menu.Items[ITEM_WINDOW_MODE].Text = "Toggle Window Mode";
    LabelKeys();
    Menu.Items[ITEM_BACK].Text = "Back to Main Menu";
}

void GSOptions::LabelVolume(int32_t item)
{
    // Without a sound or music plug-in (no audio device) the stored setting is the
    // volume the player chose and gets once a device is there.
    Framework* frame = GameFrame();
    int volume = 0;
    if (item == ITEM_FX_VOLUME)
    {
        if (XSound* sound = GameSound())
            volume = sound->GetVolume(1);
        else if (frame)
            volume = frame->Settings().FXVolume;
        Menu.Items[item].Text = (TextFormat("FX Volume %1%%%") % volume).Str();
    }
    else
    {
        if (XMusic* music = GameMusic())
            volume = music->GetVolume();
        else if (frame)
            volume = frame->Settings().MusicVolume;
        Menu.Items[item].Text = (TextFormat("Music Volume %1%%%") % volume).Str();
    }
}

void GSOptions::LabelKeys()
{
    XInput* input = GameInput();
    for (int32_t binding = 0; binding < BindingCount; ++binding)
    {
        std::string name;
        if (WaitingForKey && binding == KeyIndex)
            name = "Press Key";
        else if (input)
            name = input->KeyName(GameKeyBinding(binding));
        Menu.Items[ITEM_FIRST_KEY + binding].Text = (TextFormat(kKeyLabels[binding]) % name).Str();
    }
}

void GSOptions::ChangeVolume(int32_t item, int delta)
{
    Framework* frame = GameFrame();
    if (!frame)
        return;
    const char* key = kVolumeKeys[item];
    // Before anything stored the key (no settings file yet) the frame's own volume
    // is the current one, not 0.
    int volume = 0;
    if (frame->HasValue(key))
        volume = frame->GetInt(key);
    else
        volume = item == ITEM_FX_VOLUME ? frame->Settings().FXVolume : frame->Settings().MusicVolume;
    // The registry may hold any number ("[set]"): clamp before the step.
    volume = std::clamp(volume, Brellik::Gamebase::MinVolume, Brellik::Gamebase::MaxVolume);
    frame->SetInt(key,
                  std::clamp(volume + delta, Brellik::Gamebase::MinVolume, Brellik::Gamebase::MaxVolume));
    LabelVolume(item);
}

void GSOptions::Update(float elapsedSeconds)
{
    XInput* input = GameInput();
    if (input && WasEscapePressed(*input, true))
    {
        if (WaitingForKey)
        {
            WaitingForKey = false;
            LabelKeys();
        }
        else
            CloseState();
        return;
    }
    if (WaitingForKey)
    {
        tKeyObject key = input ? input->PressedKey() : 0;
        if (key != 0 && input->WasKeyPressed(key))
        {
            input->ConsumeKeyPress();
            if (Framework* frame = GameFrame())
                frame->Settings().Bindings.SetKeyBinding(KeyIndex, key);
            WaitingForKey = false;
            LabelKeys();
        }
        return;
    }

    Menu.Update(elapsedSeconds);
    const int32_t selection = Menu.Selection;
    if (Menu.Chosen)
    {
        Menu.Chosen = false;
        if (selection == ITEM_FX_VOLUME || selection == ITEM_MUSIC_VOLUME)
            ChangeVolume(selection, -10);
        else if (selection == ITEM_WINDOW_MODE)
        {
            if (auto* app = dynamic_cast<CXFrameApp*>(GameFrame()))
                app->ToggleFullscreen();
        }
        else if (selection == ITEM_BACK)
        {
            // Closing alone would return to a running game: the menu replaces
            // whatever lies below.
            bool alreadyLeaving = ExitRequested;
            CloseState();
            if (!alreadyLeaving)
                Queue().PostEvent("App.ChangeState", "GSMenu", 0, 0, 0, 0);
        }
        else if (selection >= ITEM_FIRST_KEY && selection < ITEM_FIRST_KEY + BindingCount)
        {
            WaitingForKey = true;
            KeyIndex = selection - ITEM_FIRST_KEY;
            LabelKeys();
        }
        return;
    }
    if ((selection == ITEM_FX_VOLUME || selection == ITEM_MUSIC_VOLUME) && input)
    {
        if (input->WasRawKeyPressed(kKeyLeft) || input->WasRawKeyPressed(INPUT_PAD_LEFT))
            ChangeVolume(selection, -10);
        else if (input->WasRawKeyPressed(kKeyRight) || input->WasRawKeyPressed(INPUT_PAD_RIGHT))
            ChangeVolume(selection, +10);
    }
}

void GSOptions::Display(XRenderer& renderer)
{
    renderer.SetDrawMode(6);
    renderer.SetTexture(0, nullptr);
    renderer.FillRect(0, 0, 800, 600, DimColor, 0, 0, 0, 0);
    Menu.Display(renderer, 0);
}
