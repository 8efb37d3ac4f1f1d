// xmltool: shows how the engine's XML reader sees a file.
//
//   xmltool dump FILE
//
// Prints the document tree: the XML declaration and document type when present,
// then every child of the root indented by depth. Elements show as <Name>, their
// attributes (as GetAttribute returns them) as @name = "value", their content as
// text "..." or cdata "...", and comments and declarations (nameless elements) as
// <!> "...". On a parse failure the reader's messages go to standard error and the
// exit code is 1; a usage error exits with 2.
#include "core/Log.h"
#include "io/FileStream.h"
#include "platform/CommandLine.h"
#include "text/XML.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

using Brellik::Strings::XML;
using Brellik::Strings::XMLElement;

namespace
{
void CollectLog(void* context, const char* text)
{
    static_cast<std::vector<std::string>*>(context)->emplace_back(text);
}

// Quoted, with line breaks, tabs, quotes, backslashes and control bytes escaped;
// other bytes (UTF-8 included) as they are.
std::string Quote(const std::string& text)
{
    std::string out = "\"";
    for (unsigned char c : text)
    {
        switch (c)
        {
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        default:
            if (c < 0x20 || c == 0x7F)
            {
                char hex[8];
                std::snprintf(hex, sizeof(hex), "\\x%02X", c);
                out += hex;
            }
            else
                out.push_back(static_cast<char>(c));
        }
    }
    return out + "\"";
}

void PrintAttributes(const XMLElement& element, const std::string& indent)
{
    for (const auto& attribute : element.Attributes())
        std::printf("%s@%s = %s\n", indent.c_str(), attribute.first.c_str(),
                    Quote(element.GetAttribute(attribute.first)).c_str());
}

void Dump(const XML& xml)
{
    const XMLElement& declaration = xml.Declaration();
    if (!declaration.GetName().empty())
    {
        std::printf("declaration <%s>\n", declaration.GetName().c_str());
        PrintAttributes(declaration, "  ");
    }
    if (!xml.DocumentType().empty())
        std::printf("doctype %s\n", Quote(xml.DocumentType()).c_str());

    // Depth comes from the file: walk with an explicit stack.
    std::vector<std::pair<const XMLElement*, size_t>> stack;
    const auto& top = xml.Root().Children();
    for (auto it = top.rbegin(); it != top.rend(); ++it)
        stack.emplace_back(it->get(), 0);
    while (!stack.empty())
    {
        auto [element, depth] = stack.back();
        stack.pop_back();
        const std::string indent(depth * 2, ' ');
        const std::string inner((depth + 1) * 2, ' ');
        if (element->GetName().empty())
            std::printf("%s<!> %s\n", indent.c_str(), Quote(element->GetContent()).c_str());
        else
        {
            std::printf("%s<%s>\n", indent.c_str(), element->GetName().c_str());
            PrintAttributes(*element, inner);
            if (element->IsCDATA())
                std::printf("%scdata %s\n", inner.c_str(), Quote(element->GetContent()).c_str());
            else if (!element->GetContent().empty())
                std::printf("%stext %s\n", inner.c_str(), Quote(element->GetContent()).c_str());
        }
        const auto& children = element->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.emplace_back(it->get(), depth + 1);
    }
}

int Usage()
{
    std::fprintf(stderr, "usage: xmltool dump FILE\n");
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> a = Platform::CommandLineArguments(argc, argv);
    if (a.size() != 3 || a[1] != "dump")
        return Usage();
    const std::string& path = a[2];

    std::vector<std::string> messages;
    Brellik::Debug::SetLogCapture(&CollectLog, &messages);

    Brellik::IO::FileStream file(path, IIOStream::OpenRead);
    if (!file.IsOpen())
    {
        Brellik::Debug::SetLogCapture(nullptr, nullptr);
        std::fprintf(stderr, "xmltool: cannot open %s\n", path.c_str());
        return 1;
    }
    XML xml;
    xml.SetBasePath(path); // includes resolve against the file's folder
    const bool loaded = xml.Load(file);
    Brellik::Debug::SetLogCapture(nullptr, nullptr);

    for (const std::string& message : messages)
        std::fputs(message.c_str(), stderr);
    if (!loaded)
    {
        std::fprintf(stderr, "xmltool: %s could not be parsed\n", path.c_str());
        return 1;
    }
    Dump(xml);
    return 0;
}
