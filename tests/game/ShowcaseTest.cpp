// The widget showcase state: its page from the showcase description, the Back
// button, the progress bar it draws itself, and a missing description.
#include "game/GSShowcase.h"

#include "common/LogCapture.h"
#include "core/Environment.h"
#include "framework/CXFrameApp.h"
#include "gui/GUIEdit.h"
#include "gui/GUIListBox.h"
#include "gui/GUITreeCtrl.h"
#include "io/FileStream.h"
#include "gui/GUIButton.h"
#include "gui/GUITestSupport.h"
#include "text/XML.h"
#include "text/XMLElement.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
// Reads the showcase description source relative to VANTOR_TEST_DATA, parses it and returns a
// clone of the Component element that FindElement finds; the clone is owned by the vector and
// outlives the local XML object. Any failure (unreadable file, bad XML, no Component) yields an
// empty vector, which the callers' size or null checks then catch.
std::vector<std::unique_ptr<Brellik::Strings::XMLElement>> ShowcaseDescriptions()
{
    std::vector<std::unique_ptr<Brellik::Strings::XMLElement>> out;
    // Binary mode hands the bytes to LoadFromMemory unchanged.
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
    // Created with new and given to the displayer; it is later removed with displayer.Delete, not
    // delete.
    auto* screen = new GUIComponent(0, 0, 800, 600);
    f.displayer.Add(screen);
    GSShowcase state;
    state.Screen = screen;
    const auto descriptions = ShowcaseDescriptions();
    ASSERT_EQ(descriptions.size(), 1u);
    // Built on the 800-wide screen, so the page takes width 800; the Back button must be a
    // GUIButton to pass the dynamic_cast.
    GUI::Component* page = state.BuildPage(*screen, descriptions, nullptr);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Width, 800);
    EXPECT_NE(dynamic_cast<GUIButton*>(page->FindComponent(GSShowcase::BackButtonID)), nullptr);

    // The progress bar (60 of 100 over its 186 x 18 client area at 564,182) is drawn by the state.
    f.renderer.Clear();
    f.displayer.Display();
    // 186 * 60 / 100 = 111.6, so the filled part is 111 pixels wide at the client area's origin.
    EXPECT_FALSE(f.renderer.Matching("FillRect 564,182 111x18").empty());

    // The Back button closes the state once.
    GUI::Component* back = page->FindComponent(GSShowcase::BackButtonID);
    // A click event sent straight to the button must set Leaving on the state.
    back->ProcessEvent(GUI::ComponentEvent(GUI::CET_CLICK));
    EXPECT_TRUE(state.Leaving);

    // The screen going first leaves the state nothing to let go of.
    f.displayer.Delete(screen);
    // The Update after Delete lets the displayer carry out the removal before Page is checked.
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
    // An empty description list makes BuildPage log and return null, with no children added to the
    // screen.
    EXPECT_EQ(state.BuildPage(*screen, none, nullptr), nullptr);
    EXPECT_TRUE(log.Contains("GSShowcase::BuildPage Description (Showcase) not found"));
    EXPECT_TRUE(screen->Children.empty());
}

// The sample rows (list, tree, notes) follow "GUI.Language" as the captions do.
TEST(ShowcaseTest, SampleRowsFollowTheLanguage)
{
    const std::string file = std::string(VANTOR_BINARY_DIR) + "/game/data/texts.db";
    // Skipped rather than failed when the text database file has not been built.
    if (!std::filesystem::exists(file))
        GTEST_SKIP() << "text database not built";
    Brellik::IEnvironment& environment = Brellik::GetEnvironment();
    // The current registration is saved and replaced by a local Framework whose text database gets
    // the loaded texts; it is put back at the end.
    Brellik::IService* previous = environment.GetService("GlobalRegistry");
    Brellik::Gamebase::Framework frame;
    environment.RemoveService("GlobalRegistry");
    environment.SetService("GlobalRegistry", static_cast<Brellik::LocalRegistry*>(&frame));
    Brellik::IO::FileStream stream(file, IIOStream::OpenRead);
    ASSERT_TRUE(frame.TextDatabase().Load(stream));
    // Language 1 selects the German texts that the expectations below read.
    frame.SetInt("GUI.Language", 1);
    {
        // Inner scope: the displayer, screen and state are destroyed while frame is still
        // registered.
        GuiTest::DisplayerFixture f;
        auto* screen = new GUIComponent(0, 0, 800, 600);
        f.displayer.Add(screen);
        GSShowcase state;
        state.Screen = screen;
        GUI::Component* page = state.BuildPage(*screen, ShowcaseDescriptions(), nullptr);
        ASSERT_NE(page, nullptr);
        auto* list = dynamic_cast<GUIListBox*>(page->FindComponent(GSShowcase::MaterialListID));
        auto* tree = dynamic_cast<GUITreeCtrl*>(page->FindComponent(GSShowcase::TreeID));
        auto* notes = dynamic_cast<GUIEdit*>(page->FindComponent(GSShowcase::NotesEditID));
        ASSERT_TRUE(list && tree && notes);
        // First child of the first root node, i.e. the first leaf of the first branch.
        auto firstLeaf = [&] { return tree->GetNodeText(tree->GetFirstChild(tree->GetFirstChild(nullptr))); };
        EXPECT_EQ(list->GetItemText(0), "Kies");
        EXPECT_EQ(list->GetItemText(5), "Schlüssel");
        EXPECT_EQ(firstLeaf(), "Fackeln");
        EXPECT_EQ(notes->Caption, "Die Lampe brennt herunter; Fackeln füllen sie wieder auf.");

        // Switching to 0 takes effect on state.Update, which must refresh the list and tree to
        // English.
        frame.SetInt("GUI.Language", 0);
        state.Update(0.0f);
        EXPECT_EQ(list->GetItemText(0), "Gravel");
        EXPECT_EQ(firstLeaf(), "Torches");
        f.displayer.Delete(screen);
        f.displayer.Update(0.0f);
    }
    // The local frame is removed before it goes out of scope, and whatever was registered before
    // is restored.
    environment.RemoveService("GlobalRegistry");
    if (previous)
        environment.SetService("GlobalRegistry", previous);
}
