/*
 * Shows a single GUI page built from a description, with sample rows retranslated whenever the
 * text language changes. BuildPage adds the page to the screen and registers this state for the
 * Back button's clicks, the progress bar's owner drawing and the page's deletion. Detach undoes
 * those registrations, and it runs both on Exit and in the destructor. When the page is deleted
 * first, ProcessEvent clears Page so that nothing touches it afterwards. The Leaving flag makes
 * Escape and Back close the state only once.
 */
#include "game/GSShowcase.h"

#include "core/Log.h"
#include "framework/CXFrameApp.h"
#include "interfaces/XInput.h"
#include "game/GameText.h"
#include "game/MenuList.h"
#include "gui/GUIButton.h"
#include "gui/GUIComboBox.h"
#include "gui/GUIEdit.h"
#include "gui/GUIListBox.h"
#include "gui/GUIListControl.h"
#include "gui/GUITreeCtrl.h"
#include "gui/GUIComponentDisplayer.h"
#include "gui/GUIDescriptionBuilder.h"
#include "gui/GUILoader.h"
#include "gui/GUIScrollBar.h"
#include "text/TextFormat.h"
#include "text/XMLElement.h"

namespace
{
StateClassRegistration<GSShowcase> g_RegisterShowcase("GSShowcase");
} // namespace

GSShowcase::~GSShowcase()
{
    Detach();
}

GUI::Component* GSShowcase::BuildPage(GUI::Component& screen,
                                      const std::vector<std::unique_ptr<Brellik::Strings::XMLElement>>& descriptions,
                                      GUI::Loader* loader)
{
    // A missing description is logged and leaves Page null; Update and TranslateSamples then do
    // nothing with it.
    const Brellik::Strings::XMLElement* description = GUI::FindDescription(descriptions, "Showcase");
    if (description == nullptr)
    {
        LogError("GSShowcase::BuildPage Description (Showcase) not found");
        return nullptr;
    }
    GUI::Component* page = GUI::BuildFromDescription(*description, GUIComponentDisplayer::Instance());
    if (page == nullptr)
        return nullptr;
    page->Move(0, 0);
    // Sized to the screen's client area at build time; later resizes are not followed here.
    page->SetSize(screen.ClientRect.Width(), screen.ClientRect.Height());
    screen.Add(page);
    if (loader != nullptr)
        loader->Translate(page, true);
    if (GUI::Component* back = page->FindComponent(BackButtonID))
        back->AddListener(this);
    if (GUI::Component* bar = page->FindComponent(ProgressBarID))
        bar->AddHandler(GUI::OET_OWNER_DRAW, &GSShowcase::OnProgressDraw, this);
    // The screen may go before the state does: the page says when it is deleted.
    page->AddListener(this);
    Page = page;
    // Forgets the remembered language so the call below fills the rows, unless the current
    // language equals this marker.
    SampleLanguage = 0xFFFFFFFF;
    TranslateSamples();
    return page;
}

void GSShowcase::TranslateSamples()
{
    using Gloamrun::Text;
    using Gloamrun::TextId;
    if (Page == nullptr)
        return;
    const uint32_t language = Gloamrun::TextLanguage();
    // Texts are rewritten only when the language differs from the last one filled, not every
    // frame.
    if (language == SampleLanguage)
        return;
    SampleLanguage = language;
    auto level = [](int number) { return (TextFormat(Text(TextId::SampleLevel)) % number).Str(); };

    static constexpr TextId kMaterials[] = {TextId::SampleGravel, TextId::SampleBrick, TextId::SampleSandstone,
                                            TextId::SampleTorch,  TextId::SamplePortal, TextId::SampleKey};
    // At most six rows are renamed, matching the six entries of kMaterials; extra rows keep their
    // own text.
    if (auto* list = dynamic_cast<GUIListBox*>(Page->FindComponent(MaterialListID)))
        for (int32_t i = 0; i < list->GetItemCount() && i < 6; ++i)
            list->SetItemText(i, Text(kMaterials[i]));
    if (auto* combo = dynamic_cast<GUIComboBox*>(Page->FindComponent(LevelComboID)); combo && combo->DropList)
    {
        for (int32_t i = 0; i < combo->DropList->GetItemCount(); ++i)
            combo->DropList->SetItemText(i, level(i + 1));
        // Reselects the current row after the renames, handing that row's new text to the combo.
        combo->SelectItem(combo->DropList->GetSelection());
    }
    static constexpr TextId kRows[] = {TextId::SampleCellar, TextId::SampleCrypt, TextId::SampleKeld};
    if (auto* table = dynamic_cast<GUIListControl*>(Page->FindComponent(LevelTableID)))
        for (int32_t row = 0; row < table->GetItemCount() && row < 3; ++row)
            table->SetItemText(row, 0, Text(kRows[row]));
    if (auto* tree = dynamic_cast<GUITreeCtrl*>(Page->FindComponent(TreeID)))
    {
        // Level 1 (Torches, Portals), Level 2 (Spikes), Level 3.
        static constexpr TextId kChildren[3][2] = {{TextId::SampleTorches, TextId::SamplePortals},
                                                   {TextId::SampleSpikes, TextId::Count},
                                                   {TextId::Count, TextId::Count}};
        // Walks at most three top nodes, naming them "Level 1" to "Level 3", and at most two
        // children under each. TextId::Count marks a child that keeps its own text.
        int number = 1;
        for (auto node = tree->GetFirstChild(nullptr); node != nullptr && number <= 3;
             node = tree->GetNextSibling(node), ++number)
        {
            tree->SetNodeText(node, level(number));
            int child = 0;
            for (auto leaf = tree->GetFirstChild(node); leaf != nullptr && child < 2;
                 leaf = tree->GetNextSibling(leaf), ++child)
                if (kChildren[number - 1][child] != TextId::Count)
                    tree->SetNodeText(leaf, Text(kChildren[number - 1][child]));
        }
    }
    if (auto* notes = dynamic_cast<GUIEdit*>(Page->FindComponent(NotesEditID)))
        notes->SetCaption(Text(TextId::SampleNotes));
}

void GSShowcase::Init()
{
    Leaving = false;
    Brellik::Gamebase::CXFrameApp* app = Brellik::Gamebase::CXFrameApp::MainApp();
    // Without a screen or main application nothing is built and Page stays null.
    if (Screen == nullptr || app == nullptr)
        return;
    GUI::Loader& loader = app->GUILoader();
    BuildPage(*Screen, loader.Descriptions(), &loader);
}

void GSShowcase::Detach()
{
    // Returning early when Page is null lets Exit, the destructor and a prior deletion event each
    // run this without touching the page twice.
    if (Page == nullptr)
        return;
    if (GUI::Component* back = Page->FindComponent(BackButtonID))
        back->RemoveListener(this);
    if (GUI::Component* bar = Page->FindComponent(ProgressBarID))
        bar->RemoveHandlers(this);
    Page->RemoveListener(this);
    Page = nullptr;
}

void GSShowcase::Exit()
{
    Detach();
}

void GSShowcase::Update(float)
{
    TranslateSamples();
    XInput* input = GameInput();
    if (input != nullptr && WasEscapePressed(*input, true) && !Leaving)
    {
        Leaving = true;
        CloseState();
    }
}

bool GSShowcase::ProcessEvent(const GUI::OutputEvent& event)
{
    // After deletion the page's parts go with it, so Page is cleared here and Detach afterwards
    // finds nothing to undo.
    if (event.Type == GUI::OET_DELETED && Page != nullptr && event.Component == Page)
    {
        // Its parts go with it; nothing of it may be touched any more.
        Page->RemoveListener(this);
        Page = nullptr;
        return false;
    }
    // Clicks arriving after leaving has begun are ignored, so CloseState runs once.
    if (event.Type != GUI::OET_BUTTON_CLICKED || event.ComponentID != BackButtonID || Leaving)
        return false;
    Leaving = true;
    CloseState();
    return true;
}

void GSShowcase::OnProgressDraw(const GUI::OutputEvent& event)
{
    // Param1 carries the owner-draw info as a pointer; drawing is skipped when it, the bar or the
    // active displayer is missing.
    auto* info = reinterpret_cast<const tOwnerDrawInfo*>(event.Param1);
    auto* bar = dynamic_cast<GUIProgressBar*>(event.Component);
    GUIComponentDisplayer* displayer = GUIComponentDisplayer::Active();
    if (info == nullptr || bar == nullptr || displayer == nullptr)
        return;
    bar->DisplayBar(displayer, info->X, info->Y);
}
