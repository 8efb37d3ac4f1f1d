// dbtool: builds and lists text database files.
//
//   dbtool build SOURCE OUT   writes OUT as a version-4 database file from SOURCE
//   dbtool dump FILE          prints every table, set and entry of FILE (any version
//                             the engine loads) in the SOURCE format
//
// SOURCE is XML, read with the engine's own XML reader:
//
//   <Database Reserved="0">                       Reserved: optional, decimal
//     <Table Name="GUI" Kind="Simple">            Kind: Simple (entries by position)
//       <Set Id="1">                                    or Key (entries by key text)
//         <Entry Text="Start"/>                   Id: the language id, decimal 0..4294967295
//         <Entry Text="Quit"/>
//       </Set>
//       <Set Id="2">                              every set of a simple table holds
//         <Entry Text="Starten"/>                 the same number of entries
//         <Entry Text="Beenden"/>
//       </Set>
//     </Table>
//     <Table Name="Story" Kind="Key">
//       <Set Id="1">
//         <Key Key="12" Text="The door is locked."/>
//       </Set>                                    a key missing from a set has the
//     </Table>                                    empty text there
//   </Database>
//
// Texts are attribute values with the five entities (&amp; &lt; &gt; &apos; &quot;).
// A text holding control bytes or bytes that are not UTF-8 is written in hex instead:
// NameHex, KeyHex or TextHex in place of Name, Key or Text ("0A41" is a line feed and
// "A"). Names, ids and keys must be unique in their scope; anything unknown or
// malformed is an error. Errors go to standard error with exit code 1; a usage error
// exits with 2.
#include "core/Log.h"
#include "io/Database.h"
#include "io/FileStream.h"
#include "io/MemoryStream.h"
#include "platform/CommandLine.h"
#include "text/XML.h"
#include "text/XMLElement.h"
#include "text/XMLEntities.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

using Brellik::Database::Database;
using Brellik::Database::KeyTable;
using Brellik::Database::SimpleTable;
using Brellik::Database::Table;
using Brellik::Strings::XML;
using Brellik::Strings::XMLElement;

namespace
{
std::vector<std::string> g_Log;

void CollectLog(void* /*context*/, const char* text)
{
    g_Log.emplace_back(text);
}

void PrintLog()
{
    for (const std::string& line : g_Log)
        std::fprintf(stderr, "  %s", line.c_str());
    g_Log.clear();
}

// ---- texts in attributes ---------------------------------------------------------

bool IsPlainText(const std::string& text)
{
    size_t i = 0;
    while (i < text.size())
    {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F)
            return false;
        size_t length = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        if (length == 0 || (length == 2 && c < 0xC2) || i + length > text.size())
            return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

// ` Name="..."` or ` NameHex="..."`.
std::string TextAttribute(const char* name, const std::string& text)
{
    if (IsPlainText(text))
        return std::string(" ") + name + "=\"" + Brellik::Strings::EncodeEntities(text) + "\"";
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (unsigned char c : text)
    {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return std::string(" ") + name + "Hex=\"" + hex + "\"";
}

// ---- reading the source --------------------------------------------------------------

// Reads the source document into tables; the first problem found ends the reading
// and is kept in `error`.
class SourceReader
{
public:
    struct tTable
    {
        std::string Name;
        std::unique_ptr<Table> Body;
    };

    bool Read(const XMLElement& root);

    std::vector<tTable> tables;
    uint32_t reserved = 0;
    std::string error;

private:
    bool Fail(const XMLElement& element, const std::string& what);
    bool CheckAttributes(const XMLElement& element, std::initializer_list<const char*> allowed);
    bool ReadText(const XMLElement& element, const std::string& name, bool required, std::string& text);
    bool ReadNumber(const XMLElement& element, const char* name, uint32_t& value);
    bool Children(const XMLElement& parent, const char* name, std::vector<const XMLElement*>& children);
    bool ReadSets(const XMLElement& tableElement, Table& table,
                  std::vector<std::pair<uint32_t, const XMLElement*>>& sets);
    bool ReadSimpleTable(const XMLElement& tableElement, SimpleTable& table);
    bool ReadKeyTable(const XMLElement& tableElement, KeyTable& table);
};

// "Database / Table "GUI" / Set 1: what".
bool SourceReader::Fail(const XMLElement& element, const std::string& what)
{
    std::string path;
    for (const XMLElement* e = &element; e != nullptr && !e->GetName().empty(); e = e->GetParent())
    {
        std::string part = e->GetName();
        if (e->HasAttribute("Name"))
            part += " \"" + e->GetAttribute("Name") + "\"";
        else if (e->HasAttribute("Id"))
            part += " " + e->GetAttribute("Id");
        path = path.empty() ? part : part + " / " + path;
    }
    error = path + ": " + what;
    return false;
}

bool SourceReader::CheckAttributes(const XMLElement& element, std::initializer_list<const char*> allowed)
{
    for (const auto& [name, value] : element.Attributes())
    {
        bool known = false;
        for (const char* a : allowed)
            known = known || name == a;
        if (!known)
            return Fail(element, "unknown attribute " + std::string(name));
    }
    return true;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The text of Name or NameHex; required says whether one of them must be there.
bool SourceReader::ReadText(const XMLElement& element, const std::string& name, bool required, std::string& text)
{
    text.clear();
    const bool plain = element.HasAttribute(name);
    const bool hex = element.HasAttribute(name + "Hex");
    if (plain && hex)
        return Fail(element, "both " + name + " and " + name + "Hex");
    if (plain)
    {
        text = element.GetAttribute(name);
        return true;
    }
    if (!hex)
        return !required || Fail(element, name + " missing");
    const std::string digits = element.GetAttribute(name + "Hex");
    if (digits.size() % 2 != 0)
        return Fail(element, name + "Hex has an odd number of digits");
    for (size_t i = 0; i < digits.size(); i += 2)
    {
        const int high = HexDigit(digits[i]);
        const int low = HexDigit(digits[i + 1]);
        if (high < 0 || low < 0)
            return Fail(element, name + "Hex holds a non-hex digit");
        text += static_cast<char>(high * 16 + low);
    }
    return true;
}

bool SourceReader::ReadNumber(const XMLElement& element, const char* name, uint32_t& value)
{
    const std::string text = element.GetAttribute(name);
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
        return Fail(element, std::string(name) + " must be a decimal number, not \"" + text + "\"");
    uint64_t number = 0;
    for (char c : text)
        number = number * 10 + static_cast<uint64_t>(c - '0');
    if (number > 0xFFFFFFFFull)
        return Fail(element, std::string(name) + " " + text + " is above 4294967295");
    value = static_cast<uint32_t>(number);
    return true;
}

// The children of an element, all of which must carry the given name.
bool SourceReader::Children(const XMLElement& parent, const char* name, std::vector<const XMLElement*>& children)
{
    children.clear();
    for (const auto& child : parent.Children())
    {
        if (child->GetName() != name)
            return Fail(parent, "unexpected element <" + child->GetName() + ">, expected <" + name + ">");
        children.push_back(child.get());
    }
    return true;
}

// The sets of a table, checked for unique ids; each is added (empty) to the table.
bool SourceReader::ReadSets(const XMLElement& tableElement, Table& table,
                            std::vector<std::pair<uint32_t, const XMLElement*>>& sets)
{
    std::vector<const XMLElement*> setElements;
    if (!Children(tableElement, "Set", setElements))
        return false;
    for (const XMLElement* setElement : setElements)
    {
        uint32_t id = 0;
        if (!CheckAttributes(*setElement, {"Id"}) || !ReadNumber(*setElement, "Id", id))
            return false;
        if (table.HasSet(id))
            return Fail(*setElement, "set " + std::to_string(id) + " appears twice");
        // Added while every set is still empty, so no set copies another's texts.
        table.AddSet(id);
        sets.emplace_back(id, setElement);
    }
    return true;
}

bool SourceReader::ReadSimpleTable(const XMLElement& tableElement, SimpleTable& table)
{
    std::vector<std::pair<uint32_t, const XMLElement*>> sets;
    if (!ReadSets(tableElement, table, sets))
        return false;
    std::vector<std::vector<std::string>> texts;
    for (const auto& [id, setElement] : sets)
    {
        std::vector<const XMLElement*> entryElements;
        if (!Children(*setElement, "Entry", entryElements))
            return false;
        std::vector<std::string> entries(entryElements.size());
        for (size_t i = 0; i < entryElements.size(); ++i)
            if (!CheckAttributes(*entryElements[i], {"Text", "TextHex"}) ||
                !ReadText(*entryElements[i], "Text", false, entries[i]))
                return false;
        if (!texts.empty() && entries.size() != texts.front().size())
            return Fail(*setElement, std::to_string(entries.size()) + " entries, but set " +
                                         std::to_string(sets.front().first) + " has " +
                                         std::to_string(texts.front().size()));
        texts.push_back(std::move(entries));
    }
    // An index equal to the count appends to every set; then each set gets its own.
    for (size_t i = 0; !texts.empty() && i < texts.front().size(); ++i)
        for (size_t s = 0; s < sets.size(); ++s)
            table.SetText(static_cast<int32_t>(i), texts[s][i], sets[s].first);
    return true;
}

bool SourceReader::ReadKeyTable(const XMLElement& tableElement, KeyTable& table)
{
    std::vector<std::pair<uint32_t, const XMLElement*>> sets;
    if (!ReadSets(tableElement, table, sets))
        return false;
    for (const auto& [id, setElement] : sets)
    {
        std::vector<const XMLElement*> keyElements;
        if (!Children(*setElement, "Key", keyElements))
            return false;
        std::set<std::string> seen;
        for (const XMLElement* keyElement : keyElements)
        {
            std::string key;
            std::string text;
            if (!CheckAttributes(*keyElement, {"Key", "KeyHex", "Text", "TextHex"}) ||
                !ReadText(*keyElement, "Key", true, key) || !ReadText(*keyElement, "Text", false, text))
                return false;
            if (!seen.insert(key).second)
                return Fail(*keyElement, "key \"" + key + "\" appears twice in this set");
            table.SetKeyText(key, text, id);
        }
    }
    return true;
}

bool SourceReader::Read(const XMLElement& root)
{
    if (root.GetName() != "Database")
    {
        error = "the top element must be <Database>, not <" + root.GetName() + ">";
        return false;
    }
    if (!CheckAttributes(root, {"Reserved"}) || (root.HasAttribute("Reserved") && !ReadNumber(root, "Reserved", reserved)))
        return false;
    std::vector<const XMLElement*> tableElements;
    if (!Children(root, "Table", tableElements))
        return false;
    std::set<std::string> names;
    for (const XMLElement* tableElement : tableElements)
    {
        tTable table;
        if (!CheckAttributes(*tableElement, {"Name", "NameHex", "Kind"}) ||
            !ReadText(*tableElement, "Name", true, table.Name))
            return false;
        if (!names.insert(table.Name).second)
            return Fail(*tableElement, "a table of this name already exists");
        const std::string kind = tableElement->GetAttribute("Kind");
        if (kind == "Simple")
        {
            auto simple = std::make_unique<SimpleTable>();
            if (!ReadSimpleTable(*tableElement, *simple))
                return false;
            table.Body = std::move(simple);
        }
        else if (kind == "Key")
        {
            auto keyed = std::make_unique<KeyTable>();
            if (!ReadKeyTable(*tableElement, *keyed))
                return false;
            table.Body = std::move(keyed);
        }
        else
            return Fail(*tableElement, "Kind must be Simple or Key, not \"" + kind + "\"");
        tables.push_back(std::move(table));
    }
    // Written in name order, the order the engine keeps them in, so that building
    // a dump gives back the very same file.
    std::sort(tables.begin(), tables.end(), [](const tTable& a, const tTable& b) { return a.Name < b.Name; });
    return true;
}

int Build(const char* sourcePath, const char* outPath)
{
    Brellik::IO::FileStream source(sourcePath, IIOStream::OpenRead);
    if (!source.IsOpen())
    {
        std::fprintf(stderr, "dbtool: cannot open %s\n", sourcePath);
        return 1;
    }
    XML document;
    if (!document.Load(source))
    {
        std::fprintf(stderr, "dbtool: %s is not readable XML:\n", sourcePath);
        PrintLog();
        return 1;
    }
    XMLElement* root = nullptr;
    for (const auto& child : document.Root().Children())
        if (!child->GetName().empty())
            root = child.get();
    if (root == nullptr)
    {
        std::fprintf(stderr, "dbtool: %s holds no element\n", sourcePath);
        return 1;
    }

    SourceReader reader;
    if (!reader.Read(*root))
    {
        std::fprintf(stderr, "dbtool: %s: %s\n", sourcePath, reader.error.c_str());
        return 1;
    }
    const auto& tables = reader.tables;
    if (tables.size() > 0x7FFFFFFF)
    {
        std::fprintf(stderr, "dbtool: too many tables\n");
        return 1;
    }

    MemoryStream bytes;
    bytes.Open(nullptr, 0, IIOStream::OpenWrite);
    bytes.WriteU32(Database::Magic);
    bytes.WriteU32(Database::CurrentVersion);
    bytes.WriteU32(reader.reserved);
    bytes.WriteI32(static_cast<int32_t>(tables.size()));
    for (const SourceReader::tTable& table : tables)
    {
        bytes.WriteU32(static_cast<uint32_t>(table.Body->GetType()));
        bytes.WriteString(table.Name);
        table.Body->SaveBody(bytes);
    }
    const ByteBuffer& data = bytes.OwnBuffer();
    if (data.Size() != bytes.GetPosition())
    {
        std::fprintf(stderr, "dbtool: the database does not fit in memory\n");
        return 1;
    }

    Brellik::IO::FileStream out(outPath, IIOStream::OpenWrite);
    if (!out.IsOpen())
    {
        std::fprintf(stderr, "dbtool: cannot create %s\n", outPath);
        return 1;
    }
    const bool written = out.Write(data.Data(), data.Size()) == data.Size() && out.Flush();
    out.Close();
    if (!written)
    {
        std::fprintf(stderr, "dbtool: writing %s failed\n", outPath);
        return 1;
    }
    return 0;
}

// ---- dump ----------------------------------------------------------------------------

void DumpSimple(const SimpleTable& table, std::string& out)
{
    for (const auto& [id, texts] : table.Sets())
    {
        if (texts.empty())
        {
            out += "  <Set Id=\"" + std::to_string(id) + "\"/>\n";
            continue;
        }
        out += "  <Set Id=\"" + std::to_string(id) + "\">\n";
        for (const std::string& text : texts)
            out += "   <Entry" + TextAttribute("Text", text) + "/>\n";
        out += "  </Set>\n";
    }
}

void DumpKeyed(const KeyTable& table, std::string& out)
{
    for (const auto& [id, rows] : table.Sets())
    {
        if (table.Keys().empty())
        {
            out += "  <Set Id=\"" + std::to_string(id) + "\"/>\n";
            continue;
        }
        out += "  <Set Id=\"" + std::to_string(id) + "\">\n";
        for (const auto& [key, row] : table.Keys())
            out += "   <Key" + TextAttribute("Key", key) +
                   TextAttribute("Text", row < rows.size() ? rows[row] : std::string()) + "/>\n";
        out += "  </Set>\n";
    }
}

int Dump(const char* path)
{
    Brellik::IO::FileStream stream(path, IIOStream::OpenRead);
    if (!stream.IsOpen())
    {
        std::fprintf(stderr, "dbtool: cannot open %s\n", path);
        return 1;
    }
    Database db;
    if (!db.Load(stream))
    {
        std::fprintf(stderr, "dbtool: %s is not a readable database file:\n", path);
        PrintLog();
        return 1;
    }
    std::string out = "<Database Reserved=\"" + std::to_string(db.GetReserved()) + "\">\n";
    for (const auto& [name, table] : db.Tables())
    {
        const bool keyed = table->GetType() == 1;
        out += " <Table" + TextAttribute("Name", name) + " Kind=\"" + (keyed ? "Key" : "Simple") + "\"";
        if (table->GetSetCount() == 0)
        {
            out += "/>\n";
            continue;
        }
        out += ">\n";
        if (keyed)
            DumpKeyed(static_cast<const KeyTable&>(*table), out);
        else
            DumpSimple(static_cast<const SimpleTable&>(*table), out);
        out += " </Table>\n";
    }
    out += "</Database>\n";
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0)
    {
        std::fprintf(stderr, "dbtool: writing the listing failed\n");
        return 1;
    }
    return 0;
}

int Usage()
{
    std::fprintf(stderr, "usage: dbtool build SOURCE OUT\n"
                         "       dbtool dump FILE\n");
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    Brellik::Debug::SetLogCapture(&CollectLog, nullptr);
    const std::vector<std::string> a = Platform::CommandLineArguments(argc, argv);
    if (a.size() == 4 && a[1] == "build")
        return Build(a[2].c_str(), a[3].c_str());
    if (a.size() == 3 && a[1] == "dump")
        return Dump(a[2].c_str());
    return Usage();
}
