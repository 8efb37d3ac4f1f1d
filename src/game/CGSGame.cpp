/*
 * Runs one level of the game. The level comes from bytes passed by the editor's test-play, from a
 * named level, or from the numbered sequence. StartLevel loads it, finds the first player object,
 * and gives him a lamp and a hidden sceptre. Update handles keys, queued messages, touches and
 * stairs each frame, while FixedUpdate steps the world, burns oil and checks for darkness. The
 * level reports removals, object hits and tile hits through hooks set in Init and cleared in the
 * destructor; these clear Player, Lamp and Sceptre when their objects go. Messages keep their text
 * source, so a language change can wrap them again, and while any is queued the game does not
 * move.
 */
#include "game/CGSGame.h"

#include "assets/FrameLookups.h"
#include "core/Environment.h"
#include "interfaces/KeyBindings.h"
#include "interfaces/XRenderer.h"
#include "interfaces/XSound.h"
#include "game/Controllers.h"
#include "game/GameObject.h"
#include "game/GameText.h"
#include "game/MenuList.h"
#include "game/TileCatalogue.h"
#include "game/Vesk.h"
#include "game/WrapText.h"
#include "io/MemoryStream.h"
#include "text/TextFormat.h"

#include <cstdlib>
#include <memory>

using namespace Brellik::Gamebase;
using Gloamrun::Text;
using Gloamrun::TextId;

namespace
{
// Raw key codes (DirectInput scan codes).
constexpr int kKeyL = 0x26;
// L empties the oil and shrinks the lamp to its base radius; N skips to the next level.
constexpr int kKeyN = 0x31;

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kNoticeColor = 0xFFC0C0C0;

// The screen the message boxes are laid out on and the box the text wraps into.
constexpr int kScreenWidth = 800;
// Message text wraps into this box and is then centred on the 800-pixel screen.
constexpr tRect kMessageBox{100, 100, 700, 400};
constexpr int kMessageLineStep = 30;
// Where the speech pointer ends: the player, who stands at the middle of the screen.
constexpr int kSpeakerX = 389;
constexpr int kSpeakerY = 260;

// The lamp reaches this far plus one pixel per unit of oil.
constexpr float kLampBaseRadius = 50.0f;
constexpr float kFullLampRadius = 150.0f;
// Light below these in every channel kills a lamp carrier: with oil, and without.
constexpr float kDarknessLimit = 0.2f;
// The higher limit without oil means an empty lamp kills in brighter places. Light of 0.3 in every
// channel kills only once the oil is gone.
constexpr float kDarknessLimitNoFuel = 0.45f;

// Registers the state under "GSGame" so it can be created by that name.
StateClassRegistration<CGSGame> g_RegisterGame("GSGame");

// Without a "Sound" service the helpers below play and stop nothing.
XSound* GameSound()
{
    return Brellik::GetEnvironment().GetServiceAs<XSound>("Sound");
}

void PlaySound(const std::string& name)
{
    if (XSound* sound = GameSound())
        sound->Play(XFrameApp::Sound(name));
}

void StopSound(const std::string& name)
{
    if (XSound* sound = GameSound())
        sound->Stop(XFrameApp::Sound(name));
}

std::string BoundKeyName(int binding)
{
    XInput* input = GameInput();
    // Gives an empty name when there is no input service.
    return input ? Gloamrun::KeyLabel(input->KeyName(GameKeyBinding(binding))) : std::string();
}

bool BoundKeyPressed(XInput* input, int binding)
{
    return input && WasBindingPressed(*input, binding);
}

// The renderer's size, for centring the camera: the one the state draws with, else
// the "Renderer" service, else the window's size.
void ScreenSize(const GUIGameState& state, int& width, int& height)
{
    // 800 x 600 is kept only if no renderer is found.
    width = 800;
    height = 600;
    XRenderer* renderer = state.ScreenHost ? state.ScreenHost->GetRenderer() : nullptr;
    if (!renderer)
        renderer = dynamic_cast<XRenderer*>(Brellik::GetEnvironment().GetService("Renderer"));
    if (renderer)
    {
        width = renderer->Width();
        height = renderer->Height();
    }
}

bool IsDoor(int32_t type)
{
    return type == Gloamrun::TileDoorV || type == Gloamrun::TileDoorH;
}
} // namespace

CGSGame::CGSGame() = default;

CGSGame::~CGSGame()
{
    // The level outlives this body: its hooks must not reach a half-destroyed state.
    World.OnObjectRemoved = nullptr;
    World.OnObjectHit = nullptr;
    World.OnTileHit = nullptr;
}

bool CGSGame::IsTopState() const
{
    // Without a manager the state counts as on top.
    return Manager == nullptr || Manager->TopState() == this;
}

void CGSGame::Init()
{
    LevelNumber = 1;
    Player = nullptr;
    Lamp = nullptr;
    Sceptre = nullptr;
    Fuel = FullFuel;
    FuelTicks = 0;
    Keys = 0;
    UseLamp = true;
    HasSceptre = false;
    DeathCause = DEATH_DARKNESS;
    World.FullBright = false;
    // The hooks capture this; the destructor clears them because the level outlives this object's
    // body.
    World.OnObjectRemoved = [this](GameObject* object) { ObjectRemoved(object); };
    World.OnObjectHit = [this](GameObject* mover, GameObject* other) { ObjectHit(mover, other); };
    World.OnTileHit = [this](GameObject* mover, int32_t tx, int32_t ty) { TileHit(mover, tx, ty); };

    // A named level ("/level:NAME", or the editor's test-play with the level's
    // bytes); a numbered one of the game's own sequence goes on with the next
    // ("Continue" and the levels chosen after the end screen name "level2" ...).
    TestPlay = Params.count("TestPlay") != 0;
    if (auto data = Params.find("LevelData"); data != Params.end())
        LevelData = data->second;
    if (auto name = Params.find("Level"); name != Params.end())
    {
        NamedLevel = name->second;
        // A name of the game's own form becomes a number, unless bytes were passed or this is a
        // test-play. "level2" sets LevelNumber 2 and clears the name, so NextLevel goes on with
        // level 3.
        for (int32_t number = 1; number <= LastLevel && LevelData.empty() && !TestPlay; ++number)
            if (NamedLevel == (TextFormat("level%1%") % number).Str())
            {
                LevelNumber = number;
                NamedLevel.clear();
            }
    }

    StartLevel();
    // The story is not told again to a designer trying a level.
    if (NoPlayerStart || TestPlay)
        return;
    AnnounceLevel();
}

void CGSGame::AnnounceLevel()
{
    if (LevelNumber == 1)
    {
        AddMessage([] { return Text(TextId::StoryAlive); }, true);
        AddMessage([] { return Text(TextId::StoryWayOut); }, true);
        AddMessage(
            []
            {
                return (TextFormat(Text(TextId::HelpMove)) % BoundKeyName(BINDING_UP) % BoundKeyName(BINDING_DOWN) %
                        BoundKeyName(BINDING_LEFT) % BoundKeyName(BINDING_RIGHT))
                    .Str();
            },
            false);
    }
    else
    {
        const int32_t level = LevelNumber;
        // The number is captured by value, so the text rebuilt after a language change names the
        // same level.
        AddMessage([level] { return (TextFormat(Text(TextId::LevelEntered)) % level % Gloamrun::LevelName(level)).Str(); },
                   false);
    }
    static constexpr TextId kHints[] = {TextId::HelpLevel1, TextId::HelpLevel2, TextId::HelpLevel3};
    if (LevelNumber >= 1 && LevelNumber <= LastLevel)
    {
        // Each level from 1 to LastLevel gets its entry from this table, indexed from zero.
        const TextId hint = kHints[LevelNumber - 1];
        AddMessage([hint] { return Text(hint); }, true);
    }
}

void CGSGame::Exit()
{
    if (XSound* sound = GameSound())
        sound->StopAll();
}

void CGSGame::StartLevel()
{
    // Loading deletes every object: none of the old pointers may survive it, also
    // when the new level has no player.
    Player = nullptr;
    Lamp = nullptr;
    Sceptre = nullptr;
    World.Listener = nullptr;
    // Passed bytes take precedence over any name. Otherwise the name is "levelN" from the number,
    // or the given name.
    if (!LevelData.empty())
    {
        MemoryStream stream;
        stream.Open(LevelData.data(), static_cast<uint32_t>(LevelData.size()), IIOStream::OpenRead);
        World.Read(stream);
    }
    else
        World.Load(NamedLevel.empty() ? (TextFormat("level%1%") % LevelNumber).Str() : NamedLevel);

    // The first player object in the list is the one controlled; any further ones are left alone.
    for (GameObject* object : World.Objects)
        if (object->Type == OBJECT_PLAYER)
        {
            Player = object;
            break;
        }
    World.Listener = Player;

    if (Player)
    {
        // The lamp and the sceptre start at the player's position, and the list takes ownership of
        // both. The sceptre is hidden unless the player carries it.
        Lamp = CreateObject(OBJECT_LAMP, Player->X, Player->Y).release();
        World.Objects.push_back(Lamp);
        // The player is drawn above his lamp.
        World.Objects.remove(Player);
        World.Objects.push_back(Player);
        Sceptre = CreateObject(OBJECT_SCEPTRE, Player->X, Player->Y).release();
        Sceptre->Hidden = true;
        World.Objects.push_back(Sceptre);
        // UseLamp survives restarts and the next level, so the light carried last is carried
        // again.
        if (UseLamp)
            Player->Held = Lamp;
        else
        {
            Player->Held = Sceptre;
            Lamp->Hidden = true;
            Sceptre->Hidden = false;
        }
        PlaceHeldLight();
        CentreCamera();
    }
    World.ComputeLight();
    World.UpdateObjects(0.0f);
    if (Vesk* app = Vesk::Instance())
        app->ReachLevel(LevelNumber);

    Fuel = FullFuel;
    FuelTicks = 0;
    Keys = 0;
    Dead = false;
    RandomSoundDelay = 100;
    // Beyond the last level the sceptre is given from the start.
    if (LevelNumber > LastLevel)
        HasSceptre = true;
    Messages.clear();
    UsedSwitches.clear();
    // Without a player there is no game: say so, then leave once it is read.
    NoPlayerStart = Player == nullptr;
    if (NoPlayerStart)
        AddMessage([] { return Text(TextId::NoPlayerStart); }, false);
}

void CGSGame::PlaceHeldLight()
{
    if (Player)
        PlayerController::PlaceHeld(*Player, 0);
}

void CGSGame::CentreCamera()
{
    if (!Player)
        return;
    int width = 0;
    int height = 0;
    ScreenSize(*this, width, height);
    // The player is put at the screen's middle: X 400 on an 800-wide screen gives CameraX 0.
    World.CameraX = static_cast<float>(Player->X) - static_cast<float>(width) * 0.5f;
    World.CameraY = static_cast<float>(Player->Y) - static_cast<float>(height) * 0.5f;
}

void CGSGame::NextLevel()
{
    if (!NamedLevel.empty())
    {
        // A single level: the test-play returns to the editor, a level named on
        // the command line ends the game.
        if (TestPlay)
            CloseState();
        else
            ChangeState("GSDone");
        return;
    }
    LevelNumber += 1;
    // Only the step just past the last level ends the game. From LastLevel 3, level 4 finishes it.
    if (LevelNumber == LastLevel + 1)
    {
        // The whole sequence played: every level may be chosen from now on.
        if (Vesk* app = Vesk::Instance())
            app->FinishGame();
        ChangeState("GSDone");
    }
    else
    {
        StartLevel();
        if (!NoPlayerStart)
            AnnounceLevel();
    }
}

void CGSGame::ToggleLight()
{
    if (!Player || !Lamp || !Sceptre)
        return;
    // Switching back to the lamp is always possible; switching to the sceptre only once it has
    // been found.
    if (Player->Held != Lamp)
    {
        Lamp->Hidden = false;
        Sceptre->Hidden = true;
        Player->Held = Lamp;
        UseLamp = true;
    }
    else if (HasSceptre)
    {
        Lamp->Hidden = true;
        Sceptre->Hidden = false;
        Player->Held = Sceptre;
        UseLamp = false;
    }
}

void CGSGame::Update(float elapsedSeconds)
{
    // Under the options screen the game stands still.
    if (!IsTopState())
        return;
    XInput* input = GameInput();
    if (input && WasEscapePressed(*input, false))
    {
        // The editor's test-play goes back to the editor.
        if (TestPlay)
            CloseState();
        else
            ::PushState("GSOptions", {}, &Queue());
        return;
    }
    if (input && input->WasRawKeyPressed(kKeyL))
    {
        if (Lamp)
            Lamp->LightRadius = kLampBaseRadius;
        Fuel = 0;
    }
    if (input && input->WasRawKeyPressed(kKeyN))
    {
        NextLevel();
        return;
    }

    const bool action = BoundKeyPressed(input, BINDING_ACTION);
    // While messages are queued, the world is not updated and the action key only dismisses them,
    // one per press.
    if (!Messages.empty())
    {
        // The language was changed (the options over the game): the same messages
        // in the new one.
        if (const uint32_t language = Gloamrun::TextLanguage(); language != MessageLanguage)
        {
            MessageLanguage = language;
            for (tMessage& message : Messages)
                if (message.Source)
                    Layout(message, message.Source());
        }
        if (action)
        {
            Messages.pop_front();
            // With no player the last dismissed message leaves: to the editor when test-playing,
            // else to the menu.
            if (Messages.empty() && NoPlayerStart)
            {
                if (TestPlay)
                    CloseState();
                else
                    ChangeState("GSMenu");
                return;
            }
            // After a death the level restarts once the last message, the death notice, is gone.
            if (Messages.empty() && Dead)
            {
                Dead = false;
                StartLevel();
            }
        }
        return;
    }

    if (action && Player)
        ToggleLight();
    World.UpdateObjects(elapsedSeconds);
    if (Player)
    {
        CentreCamera();
        TouchCheck(Player);
        // Portals are checked too, so shadows that reach a portal are caught without the player
        // being near.
        for (GameObject* object : World.Objects)
            if (object->Type == OBJECT_PORTAL)
                TouchCheck(object);
        // The touches may have killed him.
        if (Player && World.IsOnStairs(Player))
        {
            NextLevel();
            return;
        }
    }
    // When no player is left and no message is queued, the action key restarts the level. The
    // sceptre is kept only beyond the last level.
    if (!Player && action && !NoPlayerStart)
    {
        HasSceptre = LevelNumber > LastLevel;
        StartLevel();
    }
}

void CGSGame::FixedUpdate()
{
    // The world is stepped even during messages. Sound, oil and darkness wait for play.
    World.Step();
    if (!Messages.empty() || !Player)
        return;

    if (RandomSoundDelay > 0)
        --RandomSoundDelay;
    else if (std::rand() % 10 > 7)
    {
        PlaySound((TextFormat("Random.%1%") % (std::rand() % 4 + 1)).Str());
        RandomSoundDelay = (std::rand() % 5) * 150 + 200;
    }

    FuelTicks += 1;
    // One unit burns per StepsPerFuel steps. Subtracting rather than zeroing keeps any surplus
    // count.
    if (FuelTicks > StepsPerFuel - 1)
    {
        FuelTicks -= StepsPerFuel;
        if (Fuel > 0)
        {
            Fuel -= 1;
            if (Lamp)
                Lamp->LightRadius = static_cast<float>(Fuel) + kLampBaseRadius;
        }
    }

    // The sceptre protects from the dark.
    if (Lamp && Player->Held == Lamp)
    {
        const Level::tLight light = World.LightAt(Player->X, Player->Y);
        const float limit = Fuel > 0 ? kDarknessLimit : kDarknessLimitNoFuel;
        // Death needs all three channels below the limit. Coloured light strong in any one channel
        // keeps the player alive.
        if (light.R < limit && light.G < limit && light.B < limit)
            Kill(DEATH_DARKNESS);
    }
}

void CGSGame::Kill(int32_t cause)
{
    // The objects fade out. The pointers are dropped at once, so nothing in this state acts on
    // them again.
    for (GameObject* object : {Player, Lamp, Sceptre})
        if (object)
            object->FadeTime = 1.0f;
    Player = nullptr;
    Lamp = nullptr;
    Sceptre = nullptr;
    DeathCause = cause;
    StopSound("Steps");
    PlaySound("Hurt");
}

void CGSGame::ObjectRemoved(GameObject* object)
{
    if (!object)
        return;
    // Nothing may point at an object the level is about to delete.
    if (object == Player)
        Player = nullptr;
    if (object == Lamp)
        Lamp = nullptr;
    if (object == Sceptre)
        Sceptre = nullptr;
    // Removing any other object only clears the listener if it was that object.
    if (object->Type != OBJECT_PLAYER)
    {
        if (World.Listener == object)
            World.Listener = nullptr;
        return;
    }
    World.Listener = nullptr;
    // Any cause other than spikes reads as death by shadows.
    const TextId notice = DeathCause == DEATH_SPIKES ? TextId::DeathSpikes : TextId::DeathShadows;
    AddMessage([notice] { return Text(notice); }, false);
    Dead = true;
}

void CGSGame::ObjectHit(GameObject* mover, GameObject* other)
{
    if (!mover || !other || mover->Type != OBJECT_PLAYER)
        return;
    // Torches work only on a player carrying the lamp. A lit torch refills the oil; an unlit one
    // is lit by the first touch.
    const bool holdsLamp = Lamp != nullptr && mover->Held == Lamp;
    if (!holdsLamp)
        return;
    if (other->Type == OBJECT_TORCH)
    {
        Fuel = FullFuel;
        FuelTicks = 0;
        Lamp->LightRadius = kFullLampRadius;
    }
    else if (other->Type == OBJECT_TORCH_UNLIT)
    {
        other->Type = OBJECT_TORCH;
        other->SetAnimation("Torch");
        PlaySound("LightFire");
    }
}

void CGSGame::TileHit(GameObject* mover, int32_t tx, int32_t ty)
{
    if (!mover || mover->Type != OBJECT_PLAYER)
        return;
    // Bumping into a door with a key opens the door's whole run and uses one key.
    if (IsDoor(World.Tile(tx, ty).Type) && Keys > 0)
    {
        OpenDoor(tx, ty);
        Keys -= 1;
    }
}

void CGSGame::TouchCheck(GameObject* a)
{
    if (!a)
        return;
    for (GameObject* b : World.Objects)
    {
        // Self, removed or fading objects, a carried object or its carrier, the lamp, and the
        // sceptre never interact. Each overlapping pair acts both ways round.
        if (b == a || a->Removed || b->Removed || a->FadeTime > 0.0f)
            continue;
        if (b->Held == a || a->Held == b || b == Lamp || b == Sceptre || b->FadeTime != 0.0f)
            continue;
        if (!Level::PlacedBox(*a).Overlaps(Level::PlacedBox(*b)))
            continue;
        Interact(a, b);
        Interact(b, a);
    }
}

void CGSGame::Interact(GameObject* a, GameObject* b)
{
    if (a->Type == OBJECT_PLAYER)
    {
        switch (b->Type)
        {
        case OBJECT_KEY:
            b->Removed = true;
            Keys += 1;
            PlaySound("Pickup");
            break;
        case OBJECT_SCEPTRE:
            b->Removed = true;
            AddMessage([] { return Text(TextId::StorySceptre); }, true);
            AddMessage([] { return (TextFormat(Text(TextId::HelpToggle)) % BoundKeyName(BINDING_ACTION)).Str(); },
                       false);
            HasSceptre = true;
            break;
        case OBJECT_SPIKES:
            // Spikes kill only while their Extra is 0 or 2.
            if (b->Extra == 0 || b->Extra == 2)
                Kill(DEATH_SPIKES);
            break;
        case OBJECT_SWITCH:
            // Switches are keyed by Extra. Each value opens its door once per level, also when
            // several plates share it; StartLevel clears the used ones.
            if (UsedSwitches.count(b->Extra) != 0)
                break;
            UsedSwitches[b->Extra] = true;
            b->SetImage("Unit.Switch.Down");
            OpenDoor(b->ExtraX, b->ExtraY);
            PlaySound("PressurePlate");
            break;
        default:
            break;
        }
        return;
    }
    // Each shadow a portal catches lowers its Extra by one. The one that brings it to 0 opens the
    // door at ExtraX, ExtraY.
    if ((a->Type == OBJECT_SHADOW || a->Type == OBJECT_SHADOW_FREE) && b->Type == OBJECT_PORTAL &&
        b->Extra >= 1)
    {
        a->FadeTime = 1.0f;
        std::unique_ptr<GameObject> caught = CreateObject(OBJECT_CAUGHT_SHADOW, b->X, b->Y);
        if (auto* portal = dynamic_cast<PortalController*>(b->Controller.get()))
            portal->Captured.push_back(caught.get());
        World.Objects.push_back(caught.release());
        b->Extra -= 1;
        if (b->Extra == 0)
            OpenDoor(b->ExtraX, b->ExtraY);
    }
}

void CGSGame::OpenDoor(int32_t x, int32_t y)
{
    // Runs stop at the grid's edge: outside cells read as the default tile.
    auto typeAt = [this](int32_t tx, int32_t ty)
    {
        if (tx < 0 || ty < 0 || tx >= World.Width || ty >= World.Height)
            return -1;
        return World.Tile(tx, ty).Type;
    };
    // Only the tile at the given cell decides; a vertical run grows up and down, a horizontal one
    // left and right.
    const int32_t type = typeAt(x, y);
    if (type == Gloamrun::TileDoorV)
    {
        int32_t top = y;
        int32_t bottom = y;
        while (typeAt(x, top - 1) == type)
            --top;
        while (typeAt(x, bottom + 1) == type)
            ++bottom;
        for (int32_t ty = top; ty <= bottom; ++ty)
            World.SetTileFromCatalogue(x, ty, Gloamrun::TileFloorGravel);
        // Shade is recomputed in a band one cell wider on each side, since the opened cells change
        // their neighbours.
        for (int32_t tx = x - 1; tx <= x + 1; ++tx)
            for (int32_t ty = top; ty <= bottom; ++ty)
                World.ComputeShade(tx, ty);
        PlaySound("Door");
    }
    else if (type == Gloamrun::TileDoorH)
    {
        int32_t left = x;
        int32_t right = x;
        while (typeAt(left - 1, y) == type)
            --left;
        while (typeAt(right + 1, y) == type)
            ++right;
        for (int32_t tx = left; tx <= right; ++tx)
            World.SetTileFromCatalogue(tx, y, Gloamrun::TileFloorGravel);
        for (int32_t ty = y - 1; ty <= y + 1; ++ty)
            for (int32_t tx = left; tx <= right; ++tx)
                World.ComputeShade(tx, ty);
        PlaySound("Door");
    }
}

void CGSGame::Layout(tMessage& message, const std::string& text)
{
    tRect box = kMessageBox;
    // WrapText takes the box by reference and sets its final width. A width of 400 puts the
    // message's left edge at 200.
    message.Lines = WrapText(XFrameApp::Font("GUI"), text, box);
    message.Width = box.Width();
    message.Left = (kScreenWidth - message.Width) / 2;
    message.Top = kMessageBox.Top;
}

void CGSGame::AddMessage(const std::string& text, bool speech)
{
    // Fixed text is wrapped in a source that always returns it, so it survives a language change
    // unchanged.
    AddMessage([text] { return text; }, speech);
}

void CGSGame::AddMessage(std::function<std::string()> source, bool speech)
{
    // The language is recorded when the queue starts, so Update can notice a later change.
    if (Messages.empty())
        MessageLanguage = Gloamrun::TextLanguage();
    tMessage message;
    Layout(message, source());
    message.Speech = speech;
    message.TextColor = kWhite;
    message.Source = std::move(source);
    Messages.push_back(std::move(message));
    // The walk stops while a message is up.
    StopSound("Steps");
}

void CGSGame::Display(XRenderer& renderer)
{
    World.Display(renderer);

    XFont* font = XFrameApp::Font("GUI");
    // The key count is right-aligned at x 798, with the key picture 40 pixels to its left.
    const std::string keys = (TextFormat("%1%") % Keys).Str();
    const int keysWidth = font ? font->TextWidth(keys.c_str()) : 0;
    renderer.SetDrawMode(6);
    renderer.DrawText(font, 2, 2, Text(TextId::Oil).c_str(), kWhite, 0);
    renderer.DrawText(font, 798 - keysWidth, 2, keys.c_str(), kWhite, 0);

    renderer.SetDrawMode(2);
    // The oil bar is one pixel wide per unit of oil, inside a frame at x 40.
    renderer.DrawRect(40, 7, 104, 16, kGreen);
    if (Fuel > 0)
        renderer.FillRect(42, 9, Fuel, 12, kGreen, 0, 0, 0, 0);

    renderer.SetDrawMode(3);
    renderer.DrawSection(758 - keysWidth, 7, XFrameApp::Section("Unit.Key"), kWhite, 32, 16, -1, -1);

    if (Messages.empty())
        return;
    const tMessage& message = Messages.front();
    // Speech uses the message's own colour, notices the grey one.
    const uint32_t color = message.Speech ? message.TextColor : kNoticeColor;
    renderer.SetDrawMode(6);
    int y = message.Top;
    for (const std::string& line : message.Lines)
    {
        const int lineWidth = font ? font->TextWidth(line.c_str()) : 0;
        renderer.DrawText(font, message.Left + (message.Width - lineWidth) / 2, y, line.c_str(), color, 0);
        y += kMessageLineStep;
    }
    renderer.SetDrawMode(2);
    // A line closes the text. Speech adds a pointer from a third of the width to the player at the
    // screen's middle.
    renderer.DrawLine(message.Left, y, message.Left + message.Width - 1, y, color);
    if (message.Speech)
        renderer.DrawLine(message.Left + message.Width / 3, y, kSpeakerX, kSpeakerY, color);
}
