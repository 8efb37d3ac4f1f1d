// The XML reader: a small parser of the engine's own for the asset project and the
// GUI descriptions. It is not a full XML parser; its rules, quirks included, are
// what those files are written against:
//   - only the space character separates names and attributes and is trimmed;
//   - the five predefined entities are the only references, matched without case;
//   - only the last top-level element of a document is kept;
//   - a "<" or ">" inside a quoted attribute value still ends or breaks the tag;
//   - text before an empty-element child is dropped;
//   - comments and declarations become nameless elements under the root;
//   - <xs:include schemaLocation="..."/> pulls another file's elements under the
//     root, each file at most once per run of the program.
// Input is never trusted: the parse is one linear pass without recursion, and
// includes are bounded in depth and refuse cycles.
#pragma once

#include "text/XMLElement.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class IIOStream;

namespace Brellik::Strings
{

// The XML reader: parses a document into a tree of XMLElement under Root.
class XML
{
public:
    // Nested includes beyond this depth fail; a real project needs two or three.
    static constexpr int kMaxIncludeDepth = 16;
    // Documents above this size are refused before anything is allocated.
    static constexpr uint64_t kMaxDocumentSize = 1ull << 30;

    XML();
    XML(const XML&) = delete;
    XML& operator=(const XML&) = delete;
    virtual ~XML();

    // Reads the whole stream, closes it and parses it. A UTF-16 little-endian file
    // (byte-order mark FF FE) is converted to UTF-8 first. On success the top-level
    // element is under the root; on failure false, with the reason logged, and only
    // comments, declarations and included elements already placed remain.
    bool Load(IIOStream& stream);
    // The same on bytes in memory (the stream part left out).
    bool LoadFromMemory(const void* data, size_t size);

    // The first element in document order over the root's children with that name.
    XMLElement* FindElement(const std::string& name);

    // The element that holds the top-level element of the document and what came before it.
    XMLElement& Root() { return root; }
    const XMLElement& Root() const { return root; }
    // The element read from "<?xml ...?>": name "xml" and its attributes.
    const XMLElement& Declaration() const { return declaration; }
    // The text after "!DOCTYPE " of a document type declaration.
    const std::string& DocumentType() const { return documentType; }

    // The document's own path; includes resolve against its folder. Load leaves it.
    void SetBasePath(const std::string& path) { basePath = path; }
    const std::string& GetBasePath() const { return basePath; } // empty when not set

private:
    void Reset();
    bool ParseDocument(const char* data, size_t size);
    bool Parse(const char* text, size_t length);
    bool ParseDeclaration(const char* data, size_t length, size_t& consumed);
    bool ParseTag(std::string_view tag);
    // A piece of the tag between spaces outside quotes, and where its first "=" is
    // (npos when it has none).
    struct tToken
    {
        std::string_view text;
        size_t equals;
    };

    // Splits the tag text into `tokens`; false, logged, when a quote stays open.
    bool SplitTag(std::string_view tag);
    // Every token after the name is an attribute with "="; false, logged, otherwise.
    bool CheckAttributes() const;
    bool ReadElement(std::string_view tag, std::unique_ptr<XMLElement>& element);
    bool Include(const std::string& path);
    void TrimGathered();

    std::string basePath;
    std::string documentType;
    XMLElement root;
    XMLElement* current = nullptr;
    std::unique_ptr<XMLElement> top;
    XMLElement declaration;
    std::string text; // gathered since the last tag
    std::vector<tToken> tokens; // of the tag being read
    std::unordered_map<std::string, size_t> attributeIndex; // of a tag with many attributes
};

} // namespace Brellik::Strings
