// The state manager's way to the GUI displayer: screens are made from the GUI class
// "Screen", sized to the window frame's client area in GUI units, added to the
// displayer as top-level components and deleted through it when their state ends.
#pragma once

#include "framework/GUIGameState.h"

class GUIComponentDisplayer;

// The state manager's screens in the GUI displayer (see the top of this file).
class DisplayerScreenHost : public IStateScreenHost
{
public:
    // Makes and keeps screens in this displayer, which must outlive the host.
    explicit DisplayerScreenHost(GUIComponentDisplayer& displayer) : m_Displayer(displayer) {}

    GUI::Component* CreateScreen() override;
    bool FitScreenToWindow(GUI::Component* screen) override;
    void AddScreen(GUI::Component* screen) override;
    void RemoveScreen(GUI::Component* screen) override;
    void FocusScreen(GUI::Component* screen) override;
    XRenderer* GetRenderer() override;

private:
    bool IsTopLevel(const GUI::Component* screen) const;

    GUIComponentDisplayer& m_Displayer;
};
