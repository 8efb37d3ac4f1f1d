// Building widget trees from descriptions: the showcase screen of the content
// folder (every widget family, drawn and clicked), unknown classes, and the bounds
// on what one description may build.
#include "gui/GUIDescriptionBuilder.h"
#include "gui/GUIButton.h"
#include "gui/GUIComboBox.h"
#include "gui/GUIListControl.h"
#include "gui/GUITreeCtrl.h"

#include "common/LogCapture.h"
#include "gui/WidgetTestSupport.h"
#include "text/XML.h"
#include "text/XMLElement.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

using namespace GUI;
using Brellik::Strings::XMLElement;
using GuiTest::WidgetFixture;

namespace
{
// Walks the tree depth first with an explicit stack. A set collects the class names, so a class
// used many times is counted once.
void Collect(Component* component, std::set<std::string>& classes)
{
    std::vector<Component*> stack{component};
    while (!stack.empty())
    {
        Component* c = stack.back();
        stack.pop_back();
        classes.insert(c->ClassName);
        for (Component* child : c->Children)
            stack.push_back(child);
    }
}
} // namespace

TEST(WidgetShowcaseTest, EveryFamilyFromTheDescription)
{
    // The screen description is read, as raw bytes, from the content source folder, found relative
    // to the test data directory.
    std::ifstream file(std::string(VANTOR_TEST_DATA) + "/../../content-src/showcase-screen.xml", std::ios::binary);
    ASSERT_TRUE(file.good());
    std::stringstream text;
    text << file.rdbuf();
    const std::string data = text.str();
    Brellik::Strings::XML xml;
    ASSERT_TRUE(xml.LoadFromMemory(data.data(), data.size()));
    const XMLElement* description = xml.FindElement("Component");
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(description->GetAttribute("Name"), "Showcase");

    WidgetFixture f;
    Component* screen = BuildFromDescription(*description, f.displayer);
    ASSERT_NE(screen, nullptr);
    f.displayer.Add(screen);
    std::set<std::string> classes;
    Collect(screen, classes);
    // Since Collect fills a set, a count of 1 only proves that the class occurs at least once.
    for (const char* name : {"Button", "Checkbox", "RadioButton", "Label", "Image", "Edit", "Hottip", "Listbox",
                             "ImageList", "ListControl", "Combobox", "Scrollbar", "Slider", "GUI.ProgressBar",
                             "TreeControl", "Dialog", "PullIn"})
        EXPECT_EQ(classes.count(name), 1u) << name;

    // Described contents arrived.
    auto* tree = dynamic_cast<GUITreeCtrl*>(screen->FindComponent(110));
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->VisibleCount(), 5);
    auto* table = dynamic_cast<GUIListControl*>(screen->FindComponent(109));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetItemText(1, 0), "The Crypt");
    auto* combo = dynamic_cast<GUIComboBox*>(screen->FindComponent(107));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetItemText(2), "Level 3");
    EXPECT_TRUE(screen->FindComponent(30)->IsHidden());

    // A frame of drawing and a click on the button.
    f.displayer.Update(0.1f);
    f.Draw();
    EXPECT_FALSE(f.renderer.calls.empty());
    // The press is expected to land on the button with ID 26.
    f.Click(20 + 18 + 50, 50 + 14 + 10);
    ASSERT_NE(f.recorder.Last(OET_BUTTON_CLICKED), nullptr);
    EXPECT_EQ(f.recorder.Last(OET_BUTTON_CLICKED)->ComponentID, 26);
}

TEST(WidgetShowcaseTest, UnknownClassesAndBounds)
{
    WidgetFixture f;
    LogCapture log;
    XMLElement top("Component");
    top.SetAttribute("Class", "GUI.Component");
    auto unknown = std::make_unique<XMLElement>("Component");
    // The lookup is case-sensitive, so "button" is logged and skipped, while its sibling "Label"
    // is built.
    unknown->SetAttribute("Class", "button"); // names are case-sensitive
    top.AddChild(std::move(unknown));
    auto known = std::make_unique<XMLElement>("Component");
    known->SetAttribute("Class", "Label");
    top.AddChild(std::move(known));
    // An element without a Class attribute is ignored instead of being reported.
    auto column = std::make_unique<XMLElement>("Column"); // no class: not a component
    top.AddChild(std::move(column));
    // The result is never added to the displayer, so the test owns it and frees it.
    std::unique_ptr<Component> built(BuildFromDescription(top, f.displayer));
    ASSERT_NE(built, nullptr);
    ASSERT_EQ(built->Children.size(), 1u);
    EXPECT_EQ(built->Children[0]->ClassName, "Label");
    EXPECT_TRUE(log.Contains("Class (button)"));

    XMLElement none("Component");
    none.SetAttribute("Class", "Nothing");
    // An unknown class at the top builds nothing at all.
    EXPECT_EQ(BuildFromDescription(none, f.displayer), nullptr);

    // A chain nested far deeper than allowed is cut at the bound.
    XMLElement chain("Component");
    chain.SetAttribute("Class", "GUI.Component");
    XMLElement* at = &chain;
    for (size_t i = 0; i < MaxDescribedDepth + 10; ++i)
    {
        auto child = std::make_unique<XMLElement>("Component");
        child->SetAttribute("Class", "GUI.Component");
        // AddChild returns the added child, so the next link hangs below it, giving a single
        // chain.
        at = at->AddChild(std::move(child));
    }
    std::unique_ptr<Component> deep(BuildFromDescription(chain, f.displayer));
    size_t depth = 0;
    // Counts parent-to-child links along the first children; the build keeps exactly
    // MaxDescribedDepth of them and logs the cut.
    for (Component* c = deep.get(); !c->Children.empty(); c = c->Children[0])
        ++depth;
    EXPECT_EQ(depth, MaxDescribedDepth);
    EXPECT_TRUE(log.Contains("nested deeper"));
}

TEST(WidgetShowcaseTest, EveryClassStaysConfigurableWhileHiddenAndClones)
{
    WidgetFixture f;
    for (const char* name : {"Button", "Checkbox", "RadioButton", "Label", "Image", "Edit", "Hottip", "Listbox",
                             "ImageList", "ListControl", "Combobox", "Scrollbar", "Slider", "GUI.ProgressBar",
                             "TreeControl", "Dialog", "PullIn"})
    {
        // Each family is created by its class name and then set up while hidden and disabled, to
        // show that size, caption and enable state apply regardless.
        Component* widget = f.displayer.Create(name);
        ASSERT_NE(widget, nullptr) << name;
        f.screen->Add(widget);
        widget->Hide();
        widget->Enable(false);
        widget->SetSize(50, 40);
        widget->SetCaption("x");
        widget->Enable(true);
        EXPECT_EQ(widget->Width, 50) << name;
        EXPECT_FALSE(widget->IsDisabled()) << name;
        EXPECT_EQ(widget->GetCaption(), "x") << name;

        // The copy is never attached; the unique_ptr frees it at the end of each pass.
        std::unique_ptr<Component> copy(widget->CloneComponent());
        EXPECT_EQ(copy->ClassName, name);
        // The clone must keep the exact dynamic type and the class name it was created under.
        EXPECT_EQ(typeid(*copy), typeid(*widget)) << name;
        EXPECT_EQ(copy->Width, 50) << name;
    }
    // Drawn hidden or not, nothing breaks; then all of them go with the screen.
    f.Draw();
    f.screen->DeleteChildren(false);
    f.displayer.Update(0.0f);
}
