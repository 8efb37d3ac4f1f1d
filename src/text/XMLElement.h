// One element of a parsed XML tree. Comments and declarations are elements with
// an empty name whose content is their whole tag text.
//
// Attribute values are stored with entities encoded and decoded on the way out, so
// GetAttribute returns the text as it was meant. Every walk over the tree (Find,
// Next, copies, destruction) is iterative: depth comes from the file.
#pragma once

#include "text/XMLPool.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Brellik::Strings
{

class XML;

// One element of a parsed document: name, attributes, content and child elements.
class XMLElement
{
public:
    // Attribute names and values are kept in the pool as well (most values are longer
    // than a string holds without an allocation of its own).
    using tText = std::basic_string<char, std::char_traits<char>, XMLPool::Allocator<char>>;
    using tAttribute = std::pair<tText, tText>; // name, value as stored (encoded)
    using tAttributes = std::vector<tAttribute, XMLPool::Allocator<tAttribute>>; // in document order
    // The children, owned by their parent.
    using tChildren =
        std::vector<std::unique_ptr<XMLElement>, XMLPool::Allocator<std::unique_ptr<XMLElement>>>;

    // Elements come from the pool however they are made; unique_ptr frees them there.
    static void* operator new(size_t size) { return XMLPool::Allocate(size); }
    // Returns the element's memory to the pool.
    static void operator delete(void* block) noexcept { XMLPool::Free(block); }

    XMLElement() = default;
    // The content is stored as given, without decoding; the element has no parent.
    explicit XMLElement(std::string name, std::string content = std::string());
    // Same as assigning to an empty element.
    XMLElement(const XMLElement& other);
    // Copies name, CDATA flag, content, parent pointer and attributes, and appends
    // deep copies of the other's children; this element's own children are kept.
    XMLElement& operator=(const XMLElement& other);
    virtual ~XMLElement();

    // A deep, detached copy (no parent); the copied children point to their new parents.
    std::unique_ptr<XMLElement> Clone() const;

    // The name as written in the tag.
    const std::string& GetName() const { return name; }
    const std::string& GetContent() const { return content; } // as stored, without decoding
    bool IsCDATA() const { return cdata; }           // true when the content came from a CDATA section
    XMLElement* GetParent() const { return parent; } // null for a detached element

    // Without decode the content becomes the text. With decode each reference from
    // "&" to ";" goes through DecodeEntities (an unknown one stays as written); an
    // "&" without a closing ";" swallows the rest. Clears the CDATA flag.
    void SetContent(const std::string& text, bool decode);
    // Appends the text, decoded as SetContent does; the content present is left as is.
    void AppendContent(const std::string& text, bool decode);

    // Exact name match; the decoded value, or an empty text when absent.
    std::string GetAttribute(std::string_view name) const;
    bool HasAttribute(std::string_view name) const; // exact name match
    // Stores EncodeEntities(value): in place for an existing name, else appended.
    void SetAttribute(std::string_view name, std::string_view value);
    // The attributes in document order, values encoded.
    const tAttributes& Attributes() const { return attributes; }

    // Takes ownership, sets the parent and appends; returns the element (null for null).
    XMLElement* AddChild(std::unique_ptr<XMLElement> element);
    const tChildren& Children() const { return children; } // the children in document order
    XMLElement* FirstChild() const;                        // the first child, or null
    // Pre-order successor in the whole tree: first child, else next sibling, else the
    // next sibling of the nearest ancestor that has one; null at the end.
    XMLElement* Next() const;
    // Depth-first, this element first; exact name match.
    XMLElement* Find(const std::string& name);
    const XMLElement* Find(const std::string& name) const;
    // Moves every child, in order, to the end of the other's children. Refused (no
    // change) when the other is this element or lies below it.
    void MoveChildrenTo(XMLElement& other);
    // Deletes every direct child with that name; the others keep their order.
    void RemoveChildren(const std::string& name);

    // Back to an empty element: name, content, flag, attributes and children dropped.
    void Clear();

    // The decoding of SetContent on its own.
    static std::string DecodeText(const std::string& text);

private:
    friend class XML;

    void AppendCopiesOf(const XMLElement& source);
    void DeleteChildren();

    std::string content;
    bool cdata = false;
    XMLElement* parent = nullptr; // not owned
    tAttributes attributes;
    tChildren children;
    std::string name;
    size_t indexInParent = 0; // position in parent->children, for Next
};

} // namespace Brellik::Strings
