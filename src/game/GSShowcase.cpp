#include "game/GSShowcase.h"

#include "core/Log.h"
#include "framework/CXFrameApp.h"
#include "interfaces/XInput.h"
#include "game/MenuList.h"
#include "gui/GUIButton.h"
#include "gui/GUIComponentDisplayer.h"
#include "gui/GUIDescriptionBuilder.h"
#include "gui/GUILoader.h"
#include "gui/GUIScrollBar.h"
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
    return page;
}

void GSShowcase::Init()
{
    Leaving = false;
    Brellik::Gamebase::CXFrameApp* app = Brellik::Gamebase::CXFrameApp::MainApp();
    if (Screen == nullptr || app == nullptr)
        return;
    GUI::Loader& loader = app->GUILoader();
    BuildPage(*Screen, loader.Descriptions(), &loader);
}

void GSShowcase::Detach()
{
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
    XInput* input = GameInput();
    if (input != nullptr && WasEscapePressed(*input, true) && !Leaving)
    {
        Leaving = true;
        CloseState();
    }
}

bool GSShowcase::ProcessEvent(const GUI::OutputEvent& event)
{
    if (event.Type == GUI::OET_DELETED && Page != nullptr && event.Component == Page)
    {
        // Its parts go with it; nothing of it may be touched any more.
        Page->RemoveListener(this);
        Page = nullptr;
        return false;
    }
    if (event.Type != GUI::OET_BUTTON_CLICKED || event.ComponentID != BackButtonID || Leaving)
        return false;
    Leaving = true;
    CloseState();
    return true;
}

void GSShowcase::OnProgressDraw(const GUI::OutputEvent& event)
{
    auto* info = reinterpret_cast<const tOwnerDrawInfo*>(event.Param1);
    auto* bar = dynamic_cast<GUIProgressBar*>(event.Component);
    GUIComponentDisplayer* displayer = GUIComponentDisplayer::Active();
    if (info == nullptr || bar == nullptr || displayer == nullptr)
        return;
    bar->DisplayBar(displayer, info->X, info->Y);
}
