// Feeds arbitrary bytes to the XML reader through a memory stream, then walks what
// it built (pre-order walk, attribute decoding, search, deep copy) so that a tree
// left half-linked by a failed parse shows up too. Includes name files relative to
// the working directory: run the target from an empty folder.
#include "io/MemoryStream.h"
#include "text/XML.h"

#include <cstddef>
#include <cstdint>

using Brellik::Strings::XML;
using Brellik::Strings::XMLElement;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0xFFFFFFFFu)
        return 0;
    MemoryStream stream;
    stream.Open(data, static_cast<uint32_t>(size), IIOStream::OpenRead);
    XML xml;
    xml.Load(stream);

    size_t bytes = 0;
    for (const XMLElement* e = xml.Root().FirstChild(); e; e = e->Next())
    {
        for (const auto& attribute : e->Attributes())
            bytes += e->GetAttribute(attribute.first).size();
        bytes += e->GetContent().size();
    }
    xml.FindElement("xs:include");
    if (XMLElement* first = xml.Root().FirstChild())
    {
        auto copy = first->Clone();
        copy->SetContent(first->GetContent(), true);
    }
    return bytes == SIZE_MAX; // keeps the walk from being optimised away
}
