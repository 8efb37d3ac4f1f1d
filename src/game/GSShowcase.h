// The widget showcase "GSShowcase", opened by the command-line switch "/showcase":
// one page with every widget family, built from the "Showcase" description of the
// asset project's GUI group, with captions from the text table (they follow
// "GUI.Language"). Escape or its "Back" button (ID 39) close it.
#pragma once

#include "core/EventListener.h"
#include "framework/GUIGameState.h"
#include "gui/ComponentEvent.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Brellik::Strings
{
class XMLElement;
}

namespace GUI
{
class Loader;
}

class GSShowcase : public GUIGameState, public EventListener<GUI::OutputEvent>
{
public:
    static constexpr int32_t BackButtonID = 39;
    static constexpr int32_t ProgressBarID = 105;
    // The parts with sample rows.
    static constexpr int32_t NotesEditID = 102;
    static constexpr int32_t MaterialListID = 106;
    static constexpr int32_t LevelComboID = 107;
    static constexpr int32_t LevelTableID = 109;
    static constexpr int32_t TreeID = 110;

    ~GSShowcase() override;

    ICloneAble* Clone() const override { return new GSShowcase(); }
    void Init() override;
    void Exit() override;
    void Update(float elapsedSeconds) override;
    void Display(XRenderer& /*renderer*/) override {}
    // The Back button's click.
    bool ProcessEvent(const GUI::OutputEvent& event) override;

    // Builds the page from the description named "Showcase" onto the screen, sized to
    // it; translated (and kept live) through the loader when one is given. Null when
    // the description is missing or its class unknown (logged).
    GUI::Component* BuildPage(GUI::Component& screen,
                              const std::vector<std::unique_ptr<Brellik::Strings::XMLElement>>& descriptions,
                              GUI::Loader* loader);

    // The sample rows of the lists, the tree and the notes in the current language
    // (the toolkit translates captions only).
    void TranslateSamples();

    GUI::Component* Page = nullptr; // a child of Screen
    bool Leaving = false;
    uint32_t SampleLanguage = 0xFFFFFFFF; // the language the samples are in

private:
    // Draws the progress bar's value (the toolkit leaves that to the application).
    void OnProgressDraw(const GUI::OutputEvent& event);
    void Detach();
};
