// Building component trees from their descriptions: an element names its class
// with "Class" (a registered class name), its attributes configure it (ParseXML),
// and its child elements that carry a "Class" become its children. Other child
// elements belong to the component itself (the columns of a list control).
#pragma once

#include "gui/Component.h"

#include <memory>
#include <string>
#include <vector>

class CCloneFactory;

namespace GUI
{
// Most components one description may make: a bound on what outside data can cost.
inline constexpr size_t MaxDescribedComponents = 4096;
// Deepest nesting one description may have: the component tree itself is taken
// apart recursively, so its depth must stay small whatever the data says.
inline constexpr size_t MaxDescribedDepth = 64;

// The component the element describes with all its descendants, or null when its
// class is not registered (logged). Descendants of an unknown class are left out
// with a logged error, and so are components nested deeper than MaxDescribedDepth.
// The caller owns the result. Built without recursion.
Component* BuildFromDescription(const Brellik::Strings::XMLElement& element, CCloneFactory& factory,
                                Brellik::IEnvironment* environment = nullptr);

// The description whose "Name" is name, or null.
const Brellik::Strings::XMLElement* FindDescription(
    const std::vector<std::unique_ptr<Brellik::Strings::XMLElement>>& descriptions, const std::string& name);
} // namespace GUI
