// The widget showcase state: its page from the showcase description, the Back
// button, the progress bar it draws itself, and a missing description.
#include "game/GSShowcase.h"

#include "common/LogCapture.h"
#include "gui/GUIButton.h"
#include "gui/GUITestSupport.h"
#include "text/XML.h"
#include "text/XMLElement.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace
{
std::vector<std::unique_ptr<Brellik::Strings::XMLElement>> ShowcaseDescriptions()
{
    std::vector<std::unique_ptr<Brellik::Strings::XMLElement>> out;
    std::ifstream file(std::string(VANTOR_TEST_DATA) + "/../../content-src/showcase-screen.xml", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    const std::string data = text.str();
    Brellik::Strings::XML xml;
    if (xml.LoadFromMemory(data.data(), data.size()))
        if (const Brellik::Strings::XMLElement* element = xml.FindElement("Component"))
            out.push_back(element->Clone());
    return out;
}
} // namespace

TEST(ShowcaseTest, PageBackButtonAndProgressBar)
{
    GuiTest::DisplayerFixture f;
    auto* screen = new GUIComponent(0, 0, 800, 600);
    f.displayer.Add(screen);
    GSShowcase state;
    state.Screen = screen;
    const auto descriptions = ShowcaseDescriptions();
    ASSERT_EQ(descriptions.size(), 1u);
    GUI::Component* page = state.BuildPage(*screen, descriptions, nullptr);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Width, 800);
    EXPECT_NE(dynamic_cast<GUIButton*>(page->FindComponent(GSShowcase::BackButtonID)), nullptr);

    // The progress bar (60 of 100 over its 186 x 18 client area at 564,182) is drawn by the state.
    f.renderer.Clear();
    f.displayer.Display();
    EXPECT_FALSE(f.renderer.Matching("FillRect 564,182 111x18").empty());

    // The Back button closes the state once.
    GUI::Component* back = page->FindComponent(GSShowcase::BackButtonID);
    back->ProcessEvent(GUI::ComponentEvent(GUI::CET_CLICK));
    EXPECT_TRUE(state.Leaving);

    // The screen going first leaves the state nothing to let go of.
    f.displayer.Delete(screen);
    f.displayer.Update(0.0f);
    EXPECT_EQ(state.Page, nullptr);
}

TEST(ShowcaseTest, MissingDescriptionIsReported)
{
    GuiTest::DisplayerFixture f;
    auto* screen = new GUIComponent(0, 0, 800, 600);
    f.displayer.Add(screen);
    GSShowcase state;
    LogCapture log;
    std::vector<std::unique_ptr<Brellik::Strings::XMLElement>> none;
    EXPECT_EQ(state.BuildPage(*screen, none, nullptr), nullptr);
    EXPECT_TRUE(log.Contains("GSShowcase::BuildPage Description (Showcase) not found"));
    EXPECT_TRUE(screen->Children.empty());
}
