// A plain component reads and writes the common description attributes itself,
// so classes that derive from it directly (not through GUIComponent) keep them.
#include "gui/Component.h"
#include "text/XMLElement.h"

#include <gtest/gtest.h>

using Brellik::Strings::XMLElement;

TEST(ComponentDescription, PlainComponentReadsAndWritesBaseAttributes)
{
    XMLElement element("Component");
    element.SetAttribute("X", "5");
    element.SetAttribute("Y", "6");
    element.SetAttribute("Width", "30");
    element.SetAttribute("Height", "20");
    element.SetAttribute("Caption", "Start");
    element.SetAttribute("ID", "7");

    GUI::Component component;
    component.ParseXML(&element, nullptr);
    EXPECT_EQ(component.X, 5);
    EXPECT_EQ(component.Y, 6);
    EXPECT_EQ(component.Width, 30);
    EXPECT_EQ(component.Height, 20);
    EXPECT_EQ(component.Caption, "Start");
    EXPECT_EQ(component.ID, 7);

    XMLElement written("Component");
    component.WriteXML(&written);
    GUI::Component copy;
    copy.ParseXML(&written, nullptr);
    EXPECT_EQ(copy.X, 5);
    EXPECT_EQ(copy.Width, 30);
    EXPECT_EQ(copy.Caption, "Start");
    EXPECT_EQ(copy.ID, 7);
}
