/*
 * Adapts the GUI displayer to the state manager's screen interface: it makes screens, sizes them
 * to the window frame, and adds, focuses and removes them. It uses the displayer's list of direct
 * children to tell which screens are attached.
 */
#include "framework/DisplayerScreenHost.h"

#include "core/Environment.h"
#include "core/RenderFrame.h"
#include "gui/GUIComponentDisplayer.h"

#include <algorithm>

GUI::Component* DisplayerScreenHost::CreateScreen()
{
    return m_Displayer.Create("Screen");
}

bool DisplayerScreenHost::FitScreenToWindow(GUI::Component* screen)
{
    // Returns false without a screen or without the "WindowFrame" service; the size is converted
    // to GUI units only after the displayer knows the frame's size.
    auto* frame = Brellik::GetEnvironment().GetServiceAs<Brellik::RenderFrame>("WindowFrame");
    if (screen == nullptr || frame == nullptr)
        return false;
    // The displayer may not have heard of the window size yet (no resize so far).
    if (m_Displayer.WindowWidth != frame->Width || m_Displayer.WindowHeight != frame->Height)
        m_Displayer.SetWindowSize(frame->Width, frame->Height);
    screen->SetSize(m_Displayer.ToGuiX(frame->Width), m_Displayer.ToGuiY(frame->Height));
    return true;
}

bool DisplayerScreenHost::IsTopLevel(const GUI::Component* screen) const
{
    const auto& children = m_Displayer.GetChildren();
    return std::find(children.begin(), children.end(), screen) != children.end();
}

void DisplayerScreenHost::AddScreen(GUI::Component* screen)
{
    // A screen that is already a top-level child is not added a second time.
    if (screen != nullptr && !IsTopLevel(screen))
        m_Displayer.Add(screen);
}

void DisplayerScreenHost::RemoveScreen(GUI::Component* screen)
{
    if (screen == nullptr)
        return;
    // A screen that is not attached to the displayer is deleted here directly.
    if (IsTopLevel(screen))
        m_Displayer.Delete(screen); // deferred while the tree is being walked
    else
        delete screen;
}

void DisplayerScreenHost::FocusScreen(GUI::Component* screen)
{
    if (screen == nullptr)
        return;
    GUI::Component* focus = screen->GetFocus();
    if (focus != nullptr && focus != screen && GUI::ComponentContainer::IsDescendantOf(focus, screen))
        m_Displayer.SetFocus(focus);
}

XRenderer* DisplayerScreenHost::GetRenderer()
{
    return m_Displayer.Renderer;
}
