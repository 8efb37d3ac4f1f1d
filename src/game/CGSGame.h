// The play state "GSGame": owns the current level, gives the player his lamp and
// sceptre, runs the level every frame and every fixed step, and applies the rules
// that involve more than one object (keys and doors, pressure plates, portals,
// torches, spikes, darkness, stairs). Story and help messages pause the game until
// the Action key dismisses them. Escape opens "GSOptions" over the frozen game;
// after the third level the state changes to "GSDone".
#pragma once

#include "core/EventListener.h"
#include "framework/GUIGameState.h"
#include "game/Level.h"
#include "gui/ComponentEvent.h"

#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

class GameObject;
class XRenderer;

class CGSGame : public GUIGameState, public EventListener<GUI::OutputEvent>
{
public:
    // One message box: wrapped lines placed on the screen.
    struct tMessage
    {
        std::vector<std::string> Lines;
        int32_t Left = 0;
        int32_t Top = 0;
        int32_t Width = 0;   // of the widest line
        bool Speech = false; // spoken by the player: drawn with a pointer towards him
        uint32_t TextColor = 0xFFFFFFFF;
        // Makes the text again in the current language (the lines are rewrapped
        // when the language changes).
        std::function<std::string()> Source;
    };

    // Causes of death (DeathCause).
    enum : int32_t
    {
        DEATH_DARKNESS = 0,
        DEATH_SPIKES = 1,
    };

    static constexpr int32_t LastLevel = 3;
    static constexpr int32_t FullFuel = 100;
    // Fixed steps per drop of oil.
    static constexpr int32_t StepsPerFuel = 20;

    CGSGame();
    ~CGSGame() override;
    CGSGame(const CGSGame&) = delete;
    CGSGame& operator=(const CGSGame&) = delete;

    ICloneAble* Clone() const override { return new CGSGame(); }
    void Init() override;
    void Exit() override;
    void Display(XRenderer& renderer) override;
    void Update(float elapsedSeconds) override;
    void FixedUpdate() override;
    bool ProcessEvent(const GUI::OutputEvent& /*event*/) override { return false; }

    // Loads "level<LevelNumber>" and equips the player.
    void StartLevel();
    // The next level, or "GSDone" after the last.
    void NextLevel();
    // The player, lamp and sceptre start to fade; the death notice follows once the
    // level has removed the player.
    void Kill(int32_t cause);
    void AddMessage(const std::string& text, bool speech);
    // A message in the player's language, made again when the language changes.
    void AddMessage(std::function<std::string()> source, bool speech);
    // The story of the first level, or the name of a later one; then the level's hint.
    void AnnounceLevel();
    // Opens the door run through the tile, if it is a door.
    void OpenDoor(int32_t tx, int32_t ty);
    // Interactions of one object with every other object it overlaps.
    void TouchCheck(GameObject* object);
    void Interact(GameObject* object, GameObject* other);

    // The level's hooks.
    void ObjectRemoved(GameObject* object);
    void ObjectHit(GameObject* mover, GameObject* other);
    void TileHit(GameObject* mover, int32_t tx, int32_t ty);

    GameObject* Player = nullptr;  // not owned (the level owns it)
    GameObject* Lamp = nullptr;    // not owned
    GameObject* Sceptre = nullptr; // not owned
    Level World;
    int32_t LevelNumber = 1;
    std::list<tMessage> Messages;
    int32_t Fuel = FullFuel;
    int32_t FuelTicks = 0;
    int32_t Keys = 0;
    bool Dead = false;
    int32_t RandomSoundDelay = 0;
    bool UseLamp = true;
    bool HasSceptre = false;
    std::unordered_map<int32_t, bool> UsedSwitches;
    int32_t DeathCause = DEATH_DARKNESS;
    // Params "Level": a level played by name instead of the numbered sequence;
    // "LevelData": its bytes (the editor's unsaved level); "TestPlay": started by
    // the editor, which Escape and the stairs return to.
    std::string NamedLevel;
    std::string LevelData;
    bool TestPlay = false;
    // The level has no player: its message is shown, then the state leaves.
    bool NoPlayerStart = false;
    // The language the queued messages are wrapped in.
    uint32_t MessageLanguage = 0;

private:
    // Wraps a message's text into its box.
    static void Layout(tMessage& message, const std::string& text);
    // True when this state is the top of its manager's stack (or has no manager).
    bool IsTopState() const;
    // Places the held light at the player's right side, without bob.
    void PlaceHeldLight();
    void CentreCamera();
    // Switches the carried light between lamp and sceptre.
    void ToggleLight();
};
