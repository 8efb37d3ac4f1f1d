/*
 * Runs the options screen: each frame Update relabels every item, then routes input through three
 * modes in order (the leave question, waiting for a key to bind, and the ordinary menu), while
 * Display dims the states below and draws the panel, the items and the note lines. All changes are
 * written straight into the frame's settings registry or binding table, and the labels are rebuilt
 * from there, so the screen holds no copy of any setting. Helper functions find the frame, sound
 * and music services, preferring the frame's own and falling back to the environment's services.
 */
#include "game/GSOptions.h"

#include "assets/FrameLookups.h"
#include "core/Environment.h"
#include "core/EventQueue.h"
#include "framework/CXFrameApp.h"
#include "interfaces/XMusic.h"
#include "interfaces/XNullSound.h"
#include "interfaces/XRenderer.h"
#include "interfaces/XSound.h"
#include "game/GameText.h"
#include "gui/GUIComponent.h"
#include "text/TextFormat.h"

#include <algorithm>

using Brellik::Gamebase::CXFrameApp;
using Brellik::Gamebase::Framework;
using Gloamrun::Text;
using Gloamrun::TextId;

namespace
{
StateClassRegistration<GSOptions> registerOptions("GSOptions");

constexpr int kKeyLeft = 203;
constexpr int kKeyRight = 205;
constexpr int kKeySpace = 57;
constexpr int kKeyReturn = 28;
constexpr int kKeyPadEnter = 156;

constexpr uint32_t kNoteColor = 0xFFC0C0C0;
// The notes under the items: the device line, then the swap line.
constexpr int kNoteStep = 30;
constexpr int kPanelMargin = 20;
constexpr int kPanelWidth = 600;

constexpr const char* kVolumeKeys[2] = {"FX.Volume", "Music.Volume"};
constexpr TextId kKeyLabels[GSOptions::BindingCount] = {TextId::OptionsKeyLeft, TextId::OptionsKeyRight,
                                                        TextId::OptionsKeyUp, TextId::OptionsKeyDown,
                                                        TextId::OptionsKeyAction};
constexpr TextId kBindingNames[GSOptions::BindingCount] = {TextId::BindingLeft, TextId::BindingRight,
                                                           TextId::BindingUp, TextId::BindingDown,
                                                           TextId::BindingAction};

// Null when no frame is registered, as in a bare test set-up; every caller below checks for that.
Framework* GameFrame()
{
    return Brellik::GetEnvironment().GetServiceAs<Framework>("GlobalRegistry");
}

// Prefers the frame's sound and falls back to the environment's "Sound" service, so the label
// still shows a volume without a frame.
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

// Without an input service the key name is empty, so the label shows only its fixed text.
std::string KeyName(tKeyObject key)
{
    XInput* input = GameInput();
    return input ? Gloamrun::KeyLabel(input->KeyName(key)) : std::string();
}

// The notes shown under the items, top to bottom.
std::vector<std::string> Notes(const GSOptions& options)
{
    // Order matters: the device warning comes first, so with both present the swap note takes the
    // second of the two reserved note lines.
    std::vector<std::string> notes;
    if (!Gloamrun::HasSoundDevice())
        notes.push_back(Text(TextId::OptionsNoSound));
    if (!options.Note.empty())
        notes.push_back(options.Note);
    return notes;
}
} // namespace

namespace Gloamrun
{
// Example: Left holds A and Right holds D; binding Left to D sets Left to D and Right to A, then
// returns Right's index. If Left already held D and another binding also held D, that other
// binding gets 0 (no key) instead.
int32_t BindKeySwapping(Brellik::Gamebase::KeyBindings& bindings, int32_t index, tKeyObject key,
                        int32_t bindingCount)
{
    // Out-of-range indexes and key 0 change nothing and report no swap.
    if (index < 0 || index >= bindingCount || key == 0)
        return -1;
    const tKeyObject previous = bindings.GetKeyBinding(index);
    int32_t other = -1;
    // Only the first other holder of the key is found; the loop stops there.
    for (int32_t i = 0; i < bindingCount; ++i)
        if (i != index && bindings.GetKeyBinding(i) == key)
        {
            other = i;
            break;
        }
    bindings.SetKeyBinding(index, key);
    if (other >= 0)
        bindings.SetKeyBinding(other, previous == key ? 0 : previous);
    return other;
}

bool HasSoundDevice()
{
    // No frame (a bare test set-up): nothing to say about devices.
    Framework* frame = GameFrame();
    if (!frame)
        return true;
    XSound* sound = frame->Sound();
    // A frame with no sound, or with the null sound, counts as having no device.
    return sound != nullptr && dynamic_cast<XNullSound*>(sound) == nullptr;
}
} // namespace Gloamrun

// The height is the items plus two note lines (2 * kNoteStep) plus a margin above and below,
// centred the same way the items are centred so the panel frames them.
Brellik::Gamebase::tOverlayRect GSOptions::PanelRect(int rendererWidth, int rendererHeight)
{
    // The items as MenuList places them with offset 0, two note lines below.
    const int itemsTop = (rendererHeight - MenuList::ItemHeight * ITEM_COUNT) / 2;
    const int top = itemsTop - kPanelMargin;
    const int bottom = itemsTop + MenuList::ItemHeight * ITEM_COUNT + 2 * kNoteStep + kPanelMargin;
    return {(rendererWidth - kPanelWidth) / 2, top, kPanelWidth, bottom - top};
}

void GSOptions::Init()
{
    // The states below are darkened by Display, not hidden: the screen draws no
    // face of its own.
    if (Screen)
        Screen->Edge |= GUI::EDGE_NO_BACKGROUND;
    WaitingForKey = false;
    ConfirmingLeave = false;
    KeyIndex = 0;
    Note.clear();
    // Rebuilds all ten items from scratch, so labels from an earlier visit never survive.
    Menu.Items.assign(ITEM_COUNT, tMenuItem{});
    Menu.Selection = 0;
    Menu.Chosen = false;
    LabelAll();
}

void GSOptions::LabelAll()
{
    LabelVolume(ITEM_FX_VOLUME);
    LabelVolume(ITEM_MUSIC_VOLUME);
    Menu.Items[ITEM_WINDOW_MODE].Text = Text(TextId::OptionsWindowMode);
    Menu.Items[ITEM_LANGUAGE].Text = Text(TextId::OptionsLanguage);
    LabelKeys();
    Menu.Items[ITEM_BACK].Text = Text(TextId::OptionsBack);
}

void GSOptions::LabelVolume(int32_t item)
{
    // The stored setting is the volume the player chose, with or without a device
    // (the silent stand-in reports 0).
    Framework* frame = GameFrame();
    int volume = 0;
    if (item == ITEM_FX_VOLUME)
    {
        // With a frame the label shows the stored setting rather than the device volume, so it
        // stays correct when no device exists. Without a frame it falls back to asking the sound
        // or music service.
        if (frame)
            volume = frame->Settings().FXVolume;
        else if (XSound* sound = GameSound())
            volume = sound->GetVolume(1);
        Menu.Items[item].Text = (TextFormat(Text(TextId::OptionsFXVolume)) % volume).Str();
    }
    else
    {
        if (frame)
            volume = frame->Settings().MusicVolume;
        else if (XMusic* music = GameMusic())
            volume = music->GetVolume();
        Menu.Items[item].Text = (TextFormat(Text(TextId::OptionsMusicVolume)) % volume).Str();
    }
}

void GSOptions::LabelKeys()
{
    for (int32_t binding = 0; binding < BindingCount; ++binding)
    {
        // The binding being rebound shows the "press a key" prompt instead of its current key.
        const std::string name =
            WaitingForKey && binding == KeyIndex ? Text(TextId::OptionsPressKey) : KeyName(GameKeyBinding(binding));
        Menu.Items[ITEM_FIRST_KEY + binding].Text = (TextFormat(Text(kKeyLabels[binding])) % name).Str();
    }
}

void GSOptions::ChangeVolume(int32_t item, int delta)
{
    Framework* frame = GameFrame();
    if (!frame)
        return;
    // item must be 0 or 1 to index kVolumeKeys; Update only calls this for the two volume items.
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
    // The sum is clamped again, so a step past either end stops at the limit. Example: a stored
    // value below MinVolume with delta -10 ends at MinVolume.
    frame->SetInt(key,
                  std::clamp(volume + delta, Brellik::Gamebase::MinVolume, Brellik::Gamebase::MaxVolume));
    LabelVolume(item);
}

void GSOptions::ChangeLanguage(int delta)
{
    Framework* frame = GameFrame();
    if (!frame)
        return;
    // Example with LanguageCount 2: current 0 and delta -1 gives (0 - 1 + 2) % 2 = 1; adding
    // LanguageCount keeps the left operand non-negative. Every label is rebuilt because all texts
    // change language.
    const int current = std::clamp(frame->GetInt("GUI.Language"), 0, LanguageCount - 1);
    frame->SetInt("GUI.Language", (current + delta + LanguageCount) % LanguageCount);
    LabelAll();
}

void GSOptions::BindKey(tKeyObject key)
{
    Framework* frame = GameFrame();
    if (!frame)
        return;
    // Read before the swap, because BindKeySwapping overwrites it.
    const tKeyObject previous = frame->Settings().Bindings.GetKeyBinding(KeyIndex);
    const int32_t other = Gloamrun::BindKeySwapping(frame->Settings().Bindings, KeyIndex, key);
    // Rebinding a key to the binding that already holds it produces no note. A real swap names the
    // other binding and the key it now holds.
    if (other >= 0 && previous != key)
        Note = (TextFormat(Text(TextId::OptionsSwapped)) % Text(kBindingNames[other]) %
                KeyName(frame->Settings().Bindings.GetKeyBinding(other)))
                   .Str();
    else
        Note.clear();
}

bool GSOptions::OverRunningLevel() const
{
    if (!Manager)
        return false;
    // Any other state named "GSGame" in the manager's list counts, wherever it sits in the stack.
    for (IGameState* state : Manager->States())
        if (state != this && state->Name == "GSGame")
            return true;
    return false;
}

void GSOptions::LeaveForMenu()
{
    // Closing alone would return to a running game: the menu replaces whatever lies
    // below.
    bool alreadyLeaving = ExitRequested;
    // ExitRequested is sampled before CloseState. The change to GSMenu is posted only when no exit
    // was requested before this call, so repeated calls post it once.
    CloseState();
    if (!alreadyLeaving)
        Queue().PostEvent("App.ChangeState", "GSMenu", 0, 0, 0, 0);
}

void GSOptions::Update(float elapsedSeconds)
{
    XInput* input = GameInput();
    // The language may also change from the console.
    LabelAll();
    // While the question is up, only Escape (stay) and Space, Return, keypad Enter or the Action
    // binding (leave) are read. Returning here keeps the menu from moving underneath.
    if (ConfirmingLeave)
    {
        if (input && WasEscapePressed(*input, true))
            ConfirmingLeave = false;
        else if (input && (input->WasRawKeyPressed(kKeySpace) || input->WasRawKeyPressed(kKeyReturn) ||
                           input->WasRawKeyPressed(kKeyPadEnter) ||
                           WasBindingPressed(*input, Brellik::Gamebase::BINDING_ACTION)))
            LeaveForMenu();
        return;
    }
    // Escape first cancels a pending rebind; only a second Escape closes the screen.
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
        // Waits frame after frame until some key is newly pressed; the press is consumed before it
        // is bound, and the return skips the menu for this frame.
        tKeyObject key = input ? input->PressedKey() : 0;
        if (key != 0 && input->WasKeyPressed(key))
        {
            input->ConsumeKeyPress();
            BindKey(key);
            WaitingForKey = false;
            LabelKeys();
        }
        return;
    }

    Menu.Update(elapsedSeconds);
    const int32_t selection = Menu.Selection;
    if (Menu.Chosen)
    {
        // Choose on a volume item lowers it by 10, language steps forward, and a key item starts
        // waiting for a key.
        Menu.Chosen = false;
        if (selection == ITEM_FX_VOLUME || selection == ITEM_MUSIC_VOLUME)
            ChangeVolume(selection, -10);
        else if (selection == ITEM_WINDOW_MODE)
        {
            if (auto* app = dynamic_cast<CXFrameApp*>(GameFrame()))
                app->ToggleFullscreen();
        }
        else if (selection == ITEM_LANGUAGE)
            ChangeLanguage(+1);
        else if (selection == ITEM_BACK)
        {
            // Only over a running level is the question asked; otherwise the screen leaves at
            // once.
            if (OverRunningLevel())
                ConfirmingLeave = true;
            else
                LeaveForMenu();
        }
        else if (selection >= ITEM_FIRST_KEY && selection < ITEM_FIRST_KEY + BindingCount)
        {
            WaitingForKey = true;
            KeyIndex = selection - ITEM_FIRST_KEY;
            LabelKeys();
        }
        return;
    }
    if (!input)
        return;
    const bool left = input->WasRawKeyPressed(kKeyLeft) || input->WasRawKeyPressed(INPUT_PAD_LEFT);
    // Left wins when both directions are pressed in one frame, so a single frame never makes two
    // changes.
    const bool right = !left && (input->WasRawKeyPressed(kKeyRight) || input->WasRawKeyPressed(INPUT_PAD_RIGHT));
    if (!left && !right)
        return;
    if (selection == ITEM_FX_VOLUME || selection == ITEM_MUSIC_VOLUME)
        ChangeVolume(selection, left ? -10 : +10);
    else if (selection == ITEM_LANGUAGE)
        ChangeLanguage(left ? -1 : +1);
}

void GSOptions::Display(XRenderer& renderer)
{
    const int width = renderer.Width();
    const int height = renderer.Height();
    Brellik::Gamebase::DimBelow(renderer);
    const Brellik::Gamebase::tOverlayRect panel = PanelRect(width, height);
    Brellik::Gamebase::DrawOverlayPanel(renderer, panel);

    XFont* font = XFrameApp::Font("GUI");
    // Draws nothing when the "GUI" font is missing; the layout is unaffected.
    auto centred = [&](const std::string& text, int y, uint32_t color)
    {
        if (font)
            renderer.DrawText(font, width / 2 - font->TextWidth(text.c_str()) / 2, y, text.c_str(), color, 0);
    };
    // The question replaces the items and notes entirely: the text sits above the panel's middle
    // and the key hint 10 pixels below it.
    if (ConfirmingLeave)
    {
        const int middle = panel.Y + panel.Height / 2;
        centred(Text(TextId::LeaveQuestion), middle - MenuList::ItemHeight, MenuList::HighlightColor);
        centred((TextFormat(Text(TextId::LeaveKeys)) % KeyName(GameKeyBinding(Brellik::Gamebase::BINDING_ACTION)) %
                 Gloamrun::KeyLabel("Escape"))
                    .Str(),
                middle + 10, kNoteColor);
        return;
    }
    Menu.Display(renderer, 0);
    // Notes begin at the slot one past the last item and step down kNoteStep each, within the two
    // lines PanelRect reserves.
    int y = Menu.ItemTop(ITEM_COUNT, height, 0);
    for (const std::string& note : Notes(*this))
    {
        centred(note, y, kNoteColor);
        y += kNoteStep;
    }
}
