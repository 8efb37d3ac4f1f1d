/*
 * Implements the element tree. Each element owns its children through unique_ptr, and each child
 * keeps a raw parent pointer and its index among its siblings, so Next can walk the tree without
 * recursion. Copying goes through operator=, which copies the plain fields and then appends deep
 * copies of the children using an explicit work list. Destruction also flattens the subtree into a
 * pending list instead of recursing. SetContent and AppendContent decode text on request,
 * SetAttribute encodes values on the way in, and GetAttribute decodes them on the way out. Code
 * that reorders or removes children must renumber indexInParent, as AddChild and RemoveChildren
 * do.
 */
#include "text/XMLElement.h"

#include "text/XMLEntities.h"

namespace Brellik::Strings
{

XMLElement::XMLElement(std::string name, std::string content) : content(std::move(content)), name(std::move(name))
{
}

// Members are default-initialised first, so the assignment starts from an element with no children
// and the result is a full deep copy.
XMLElement::XMLElement(const XMLElement& other)
{
    *this = other;
}

XMLElement& XMLElement::operator=(const XMLElement& other)
{
    if (this != &other)
    {
        name = other.name;
        cdata = other.cdata;
        content = other.content;
        parent = other.parent;
        indexInParent = other.indexInParent;
        attributes = other.attributes;
    }
    // This appends rather than replaces, so any children this element already had stay in front of
    // the copies.
    AppendCopiesOf(other);
    return *this;
}

XMLElement::~XMLElement()
{
    DeleteChildren();
}

void XMLElement::DeleteChildren()
{
    // Unlink grandchildren before each delete so that no destructor recurses.
    tChildren pending = std::move(children);
    children.clear();
    while (!pending.empty())
    {
        // Each popped element has its children moved out and its list cleared, so when it is freed
        // at the end of the iteration its destructor's DeleteChildren finds nothing to do.
        std::unique_ptr<XMLElement> element = std::move(pending.back());
        pending.pop_back();
        for (auto& child : element->children)
            pending.push_back(std::move(child));
        element->children.clear();
    }
}

void XMLElement::AppendCopiesOf(const XMLElement& source)
{
    // Pairs of (original, copy whose children are still to be made). The count is
    // taken first so that copying an element into itself terminates.
    std::vector<std::pair<const XMLElement*, XMLElement*>> work;
    const size_t count = source.children.size();
    for (size_t i = 0; i < count; ++i)
    {
        const XMLElement& original = *source.children[i];
        // Copies are built with the name/content constructor, so they start with no children; the
        // work loop adds them, and AddChild makes the copy, not the original, their parent.
        auto copy = std::make_unique<XMLElement>(original.name, original.content);
        copy->cdata = original.cdata;
        copy->attributes = original.attributes;
        work.emplace_back(&original, AddChild(std::move(copy)));
    }
    // Siblings keep their order because each parent's children are added in a forward loop; only
    // the order in which subtrees get filled is last-in-first-out.
    while (!work.empty())
    {
        auto [original, copy] = work.back();
        work.pop_back();
        for (const auto& child : original->children)
        {
            auto childCopy = std::make_unique<XMLElement>(child->name, child->content);
            childCopy->cdata = child->cdata;
            childCopy->attributes = child->attributes;
            work.emplace_back(child.get(), copy->AddChild(std::move(childCopy)));
        }
    }
}

std::unique_ptr<XMLElement> XMLElement::Clone() const
{
    auto copy = std::make_unique<XMLElement>(*this);
    // Copy-construction copied the original's parent pointer; clearing it detaches the clone,
    // whose own children already point to it.
    copy->parent = nullptr;
    return copy;
}

std::string XMLElement::DecodeText(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    std::string reference;
    bool open = false;
    // Example: for "a&lt;b", "a" is copied, "&" opens a reference, "&lt" is collected, ";" closes
    // it and appends DecodeEntities("&lt;") = "<", then "b" is copied, giving "a<b". A second "&"
    // while a reference is open is dropped.
    for (char c : text)
    {
        if (c == '&')
        {
            if (!open)
            {
                open = true;
                reference.assign(1, '&');
            }
        }
        else if (c == ';')
        {
            if (open)
            {
                reference.push_back(';');
                result += DecodeEntities(reference);
                open = false;
            }
            else
                result.push_back(';');
        }
        else if (open)
            reference.push_back(c);
        else
            result.push_back(c);
    }
    // A reference still open at the end is never appended, which is how an "&" without ";"
    // swallows the rest.
    return result;
}

void XMLElement::SetContent(const std::string& text, bool decode)
{
    content = decode ? DecodeText(text) : text;
    // AppendContent leaves the flag as it is.
    cdata = false;
}

void XMLElement::AppendContent(const std::string& text, bool decode)
{
    if (decode)
        content += DecodeText(text);
    else
        content += text;
}

std::string XMLElement::GetAttribute(std::string_view attributeName) const
{
    for (const tAttribute& attribute : attributes)
    {
        // Values are stored encoded, so SetAttribute("a", "x<y") stores "x&lt;y" and this returns
        // "x<y"; the first matching name wins.
        if (attribute.first == attributeName)
            return DecodeEntities(attribute.second);
    }
    return std::string();
}

bool XMLElement::HasAttribute(std::string_view attributeName) const
{
    for (const tAttribute& attribute : attributes)
    {
        if (attribute.first == attributeName)
            return true;
    }
    return false;
}

void XMLElement::SetAttribute(std::string_view attributeName, std::string_view value)
{
    for (tAttribute& attribute : attributes)
    {
        if (attribute.first == attributeName)
        {
            attribute.second.assign(EncodeEntities(value));
            return;
        }
    }
    attributes.emplace_back(tText(attributeName), tText(EncodeEntities(value)));
}

XMLElement* XMLElement::AddChild(std::unique_ptr<XMLElement> element)
{
    if (!element)
        return nullptr;
    element->parent = this;
    // The index is the position the element takes once pushed, before push_back grows the list.
    element->indexInParent = children.size();
    children.push_back(std::move(element));
    return children.back().get();
}

XMLElement* XMLElement::FirstChild() const
{
    return children.empty() ? nullptr : children.front().get();
}

XMLElement* XMLElement::Next() const
{
    if (!children.empty())
        return children.front().get();
    // Climbs until an ancestor has a following sibling. For the last element of the tree the loop
    // reaches the root, which has no parent, and the method returns null.
    for (const XMLElement* element = this; element->parent; element = element->parent)
    {
        const tChildren& siblings = element->parent->children;
        size_t next = element->indexInParent + 1;
        if (next < siblings.size())
            return siblings[next].get();
    }
    return nullptr;
}

const XMLElement* XMLElement::Find(const std::string& wanted) const
{
    std::vector<const XMLElement*> stack{this};
    while (!stack.empty())
    {
        const XMLElement* element = stack.back();
        stack.pop_back();
        if (element->name == wanted)
            return element;
        // Children are pushed in reverse so the first child is popped first, which keeps document
        // order; only this element's subtree is searched.
        for (auto it = element->children.rbegin(); it != element->children.rend(); ++it)
            stack.push_back(it->get());
    }
    return nullptr;
}

XMLElement* XMLElement::Find(const std::string& wanted)
{
    // The non-const overload reuses the const search; the cast removes const only from an element
    // reached through a non-const this.
    return const_cast<XMLElement*>(static_cast<const XMLElement*>(this)->Find(wanted));
}

void XMLElement::MoveChildrenTo(XMLElement& other)
{
    // Moving into one's own subtree would make the children their own owners.
    for (const XMLElement* e = &other; e; e = e->parent)
    {
        if (e == this)
            return;
    }
    tChildren moving = std::move(children);
    children.clear();
    // AddChild makes other the parent and numbers each moved child after other's existing
    // children.
    for (auto& child : moving)
        other.AddChild(std::move(child));
}

void XMLElement::RemoveChildren(const std::string& wanted)
{
    // Matched children are moved into this local element, whose destructor deletes them when the
    // method returns.
    XMLElement removed;
    tChildren kept;
    for (auto& child : children)
    {
        if (child->name == wanted)
            removed.AddChild(std::move(child));
        else
        {
            // Kept children are renumbered because Next reads indexInParent to find the next
            // sibling.
            child->indexInParent = kept.size();
            kept.push_back(std::move(child));
        }
    }
    children = std::move(kept);
}

void XMLElement::Clear()
{
    // parent and indexInParent are not reset.
    DeleteChildren();
    name.clear();
    content.clear();
    cdata = false;
    attributes.clear();
}

} // namespace Brellik::Strings
