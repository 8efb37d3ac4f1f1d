/*
 * Builds a component tree from an XML description. Each element's "Class" attribute is looked up
 * in the class registry, the new instance configures itself from the element, and the element's
 * children that carry "Class" become its children. The walk is depth-first with an explicit stack
 * of pending elements, each remembering its parent component and depth, and it is bounded in both
 * depth and total count. FindDescription picks one named description out of a list.
 */
#include "gui/GUIDescriptionBuilder.h"

#include "core/Log.h"
#include "gui/GUIComponentDisplayer.h"
#include "text/XMLElement.h"


using Brellik::Strings::XMLElement;

namespace GUI
{
namespace
{
// An unknown or empty class name is logged and yields null. The component reads its attributes
// before it has a parent.
Component* Make(const XMLElement& element, CCloneFactory& factory, Brellik::IEnvironment* environment)
{
    const std::string name = element.GetAttribute("Class");
    Component* component = factory.Create(name);
    if (component == nullptr)
    {
        LogError("GUI::BuildFromDescription Class (%s) is not a registered GUI class", name.c_str());
        return nullptr;
    }
    // Reading does not change the element; ParseXML only takes it by pointer.
    component->ParseXML(const_cast<XMLElement*>(&element), environment);
    return component;
}
} // namespace

Component* BuildFromDescription(const XMLElement& element, CCloneFactory& factory, Brellik::IEnvironment* environment)
{
    Component* root = Make(element, factory, environment);
    if (root == nullptr)
        return nullptr;
    // The root counts toward MaxDescribedComponents.
    size_t made = 1;
    // Depth-first with an explicit stack: the nesting of outside data never reaches
    // the call stack.
    struct tPending
    {
        const XMLElement* Description;
        Component* Parent;
        size_t Depth;
    };
    std::vector<tPending> pending;
    // Children are pushed in reverse so the first pops first, and siblings are added in document
    // order.
    for (auto it = element.Children().rbegin(); it != element.Children().rend(); ++it)
        if ((*it)->HasAttribute("Class"))
            pending.push_back(tPending{it->get(), root, 1});
    bool tooDeep = false;
    while (!pending.empty())
    {
        const tPending next = pending.back();
        pending.pop_back();
        const XMLElement* description = next.Description;
        Component* parent = next.Parent;
        // An element nested too deeply is dropped with its subtree, and this is logged only once.
        // Shallower siblings are still built.
        if (next.Depth > MaxDescribedDepth)
        {
            if (!tooDeep)
                LogError("GUI::BuildFromDescription Components nested deeper than %u are left out",
                         static_cast<unsigned>(MaxDescribedDepth));
            tooDeep = true;
            continue;
        }
        // The check runs before each new component, so at most MaxDescribedComponents are made,
        // root included. Reaching the limit stops the whole build and returns the partial tree.
        if (made >= MaxDescribedComponents)
        {
            LogError("GUI::BuildFromDescription More than %u components in one description",
                     static_cast<unsigned>(MaxDescribedComponents));
            break;
        }
        Component* component = Make(*description, factory, environment);
        // An element of unknown class is skipped with all its descendants.
        if (component == nullptr)
            continue;
        ++made;
        parent->Add(component);
        // If Add refused the component, the builder still owns it and deletes it, and that
        // element's children are never visited. The count is not taken back.
        if (component->Parent != parent)
        {
            delete component; // refused (logged by Add)
            continue;
        }
        for (auto it = description->Children().rbegin(); it != description->Children().rend(); ++it)
            if ((*it)->HasAttribute("Class"))
                pending.push_back(tPending{it->get(), component, next.Depth + 1});
    }
    return root;
}

// The first description whose "Name" matches wins; null entries are skipped.
const XMLElement* FindDescription(const std::vector<std::unique_ptr<XMLElement>>& descriptions,
                                  const std::string& name)
{
    for (const auto& description : descriptions)
        if (description != nullptr && description->GetAttribute("Name") == name)
            return description.get();
    return nullptr;
}
} // namespace GUI
