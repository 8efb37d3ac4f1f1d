// The texts the player reads: every caption, label and message of the game's screens
// comes from the text database (content-src/Vesk.texts.xml, built into texts.db) in
// the language "GUI.Language" picks (0 English, 1 German), so a change shows at once.
// Each text names its key table and key; the English text here is what shows when
// the database lacks the table or the key (a missing data file, the tests).
#pragma once

#include <cstdint>
#include <string>

namespace Gloamrun
{
// id, table, key, English
#define GLOAMRUN_TEXTS(X)                                                                                      \
    X(Title1, "Game", "Menu.Title.1", "Lightless")                                                             \
    X(Title2, "Game", "Menu.Title.2", "Keld")                                                                  \
    X(MenuStart, "Game", "Menu.Start", "Start Game")                                                           \
    X(MenuContinue, "Game", "Menu.Continue", "Continue (%1%)")                                                  \
    X(MenuLevel, "Game", "Menu.Level", "Level %1%: %2%")                                                       \
    X(MenuOptions, "Game", "Menu.Options", "Options")                                                          \
    X(MenuCredits, "Game", "Menu.Credits", "Credits")                                                          \
    X(MenuQuit, "Game", "Menu.Quit", "Quit")                                                                   \
    X(LevelName1, "Game", "Level.1", "The Cellars")                                                            \
    X(LevelName2, "Game", "Level.2", "The Sunken Halls")                                                       \
    X(LevelName3, "Game", "Level.3", "The Crystal Deep")                                                       \
    X(LevelEntered, "Game", "Level.Entered", "Level %1%: %2%")                                                 \
    X(Oil, "Game", "Play.Oil", "OIL")                                                                          \
    X(NoPlayerStart, "Game", "Play.NoPlayerStart", "This level has no player start, so it cannot be played.")   \
    X(OptionsFXVolume, "Game", "Options.FXVolume", "FX Volume %1%%%")                                          \
    X(OptionsMusicVolume, "Game", "Options.MusicVolume", "Music Volume %1%%%")                                 \
    X(OptionsNoSound, "Game", "Options.NoSound", "No sound device")                                            \
    X(OptionsWindowMode, "Game", "Options.WindowMode", "Toggle Window Mode")                                   \
    X(OptionsLanguage, "Game", "Options.Language", "Language: English")                                       \
    X(OptionsKeyLeft, "Game", "Options.Key.0", "Key for Left: %1%")                                            \
    X(OptionsKeyRight, "Game", "Options.Key.1", "Key for Right: %1%")                                          \
    X(OptionsKeyUp, "Game", "Options.Key.2", "Key for Up: %1%")                                                \
    X(OptionsKeyDown, "Game", "Options.Key.3", "Key for Down: %1%")                                            \
    X(OptionsKeyAction, "Game", "Options.Key.4", "Key for Action: %1%")                                        \
    X(OptionsPressKey, "Game", "Options.PressKey", "Press Key")                                                \
    X(OptionsSwapped, "Game", "Options.Swapped", "Keys swapped: %1% is now on %2%")                            \
    X(BindingLeft, "Game", "Binding.0", "Left")                                                                \
    X(BindingRight, "Game", "Binding.1", "Right")                                                              \
    X(BindingUp, "Game", "Binding.2", "Up")                                                                    \
    X(BindingDown, "Game", "Binding.3", "Down")                                                                \
    X(BindingAction, "Game", "Binding.4", "Action")                                                            \
    X(OptionsBack, "Game", "Options.Back", "Back to Main Menu")                                                \
    X(LeaveQuestion, "Game", "Leave.Question", "Leave this level for the main menu?")                         \
    X(LeaveKeys, "Game", "Leave.Keys", "%1%: leave    %2%: stay")                                           \
    X(DoneTitle, "Game", "Done.Title", "That's it for the preview")                                            \
    X(DoneThanks, "Game", "Done.Thanks", "Thanks for playing!")                                                \
    X(BackToMenu, "Game", "Done.Back", "Back to Menu")                                                         \
    X(CreditsMusic, "Game", "Credits.Music", "Music:")                                                         \
    X(CreditsSounds, "Game", "Credits.Sounds", "Some Sound Effects:")                                          \
    X(CreditsCode, "Game", "Credits.Code", "Code:")                                                            \
    X(CreditsCompetition, "Game", "Credits.Competition", "Competition:")                                       \
    X(CreditsLine0, "Credits", "0", "\"Murkvale\" by the Gloamrun team's music generator")                     \
    X(CreditsLine1, "Credits", "1", "Synthesised by our own code: no samples, no recordings")                  \
    X(CreditsLine2, "Credits", "2", "Its score and generator: tools/soundgen in our sources")                  \
    X(CreditsLine3, "Credits", "3", "All synthesised by the Gloamrun team's tools/soundgen")                   \
    X(CreditsLine4, "Credits", "4", "Vantor engine and Gloamrun game by the Gloamrun team")                    \
    X(CreditsLine5, "Credits", "5", "None. Fonts: DejaVu (from Bitstream Vera), free licence")                 \
    X(StoryAlive, "Messages", "1", "Whew! I'm alive! Nothing but a few scratches.")                            \
    X(StoryWayOut, "Messages", "2", "I wonder how to get out of here.")                                        \
    X(HelpMove, "Messages", "3", "Press %1% to move forward, %2% for backward, %3% and %4% to turn left/right") \
    X(StorySceptre, "Messages", "4", "What an interesting sceptre. It glows purple all by itself!")            \
    X(HelpToggle, "Messages", "5", "Press %1% to toggle between lamp and sceptre")                             \
    X(DeathShadows, "Messages", "6", "The shadows have caught up to you...")                                   \
    X(DeathSpikes, "Messages", "7", "You were impaled by spikes...")                                           \
    X(HelpLevel1, "Help", "1",                                                                                 \
      "My lamp burns oil. Where its light fails, the shadows take me. Burning torches refill it; with its "   \
      "flame I can light the cold ones. Keys open doors.")                                                     \
    X(HelpLevel2, "Help", "2",                                                                                 \
      "Stone plates open doors when I step on them. Spikes rise and fall in a slow beat: cross while they "   \
      "rest. Shadows flee from my light; a portal that swallows enough of them opens a way.")                  \
    X(HelpLevel3, "Help", "3",                                                                                 \
      "Somewhere here lies a sceptre. Its purple light melts the crystal walls, but it gives me no oil: I "   \
      "will need lamp and sceptre both.")                                                                    \
    X(SampleGravel, "Showcase", "List.1", "Gravel")                                                            \
    X(SampleBrick, "Showcase", "List.2", "Brick")                                                              \
    X(SampleSandstone, "Showcase", "List.3", "Sandstone")                                                      \
    X(SampleTorch, "Showcase", "List.4", "Torch")                                                              \
    X(SamplePortal, "Showcase", "List.5", "Portal")                                                            \
    X(SampleKey, "Showcase", "List.6", "Key")                                                                  \
    X(SampleLevel, "Showcase", "Level", "Level %1%")                                                           \
    X(SampleCellar, "Showcase", "Row.1", "The Cellar")                                                         \
    X(SampleCrypt, "Showcase", "Row.2", "The Crypt")                                                           \
    X(SampleKeld, "Showcase", "Row.3", "Keld")                                                                 \
    X(SampleTorches, "Showcase", "Tree.Torches", "Torches")                                                    \
    X(SamplePortals, "Showcase", "Tree.Portals", "Portals")                                                    \
    X(SampleSpikes, "Showcase", "Tree.Spikes", "Spikes")                                                       \
    X(SampleNotes, "Showcase", "Notes", "The lamp burns down; torches refill it.")

// Each row's first column becomes an enumerator in list order, so ids run 0, 1, 2 … in
// GLOAMRUN_TEXTS order and Count equals the number of rows. That is the count the entry table in
// GameText.cpp is checked against at compile time, so adding a row here extends both at once.
enum class TextId : int
{
// Keeps only the id column; the table, key and English columns are dropped here and used by the
// entry table instead.
#define GLOAMRUN_TEXT_ID(id, table, key, english) id,
    GLOAMRUN_TEXTS(GLOAMRUN_TEXT_ID)
#undef GLOAMRUN_TEXT_ID
        Count
};

// One row per text, built from the same macro list in the same order, so the row at an id's index
// belongs to that id.
struct tTextEntry
{
    // Found with FindTable by this name; a table of another kind counts as missing and the English
    // text is used.
    const char* Table; // a key table of the text database
    // The key looked up inside Table with GetKeyText: plain numbers in "Messages", "Help" and
    // "Credits", dotted names in "Game" and "Showcase".
    const char* Key;
    // Returned unchanged when the table, the key or a non-empty text is missing. Placeholders such
    // as %1% stay in the string, since Text does no substitution.
    const char* English;
};

// The entry of a text (table, key, built-in English).
const tTextEntry& TextEntry(TextId id);

// The text in the current language: the database's text when it has a non-empty
// one, else the built-in English.
std::string Text(TextId id);

// The language the texts are shown in now ("GUI.Language"; 0 without an application).
uint32_t TextLanguage();

// A key's name from the input plug-in (English, "Space") in the current language,
// from the "Keys" table; names it does not hold stay as they are ("Q", "F5").
std::string KeyLabel(const std::string& pluginName);

// The name of a level (1 ... 3) in the current language; empty for another number.
std::string LevelName(int32_t level);
} // namespace Gloamrun
