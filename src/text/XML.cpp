#include "text/XML.h"

#include "core/Log.h"
#include "io/FileStream.h"
#include "io/IIOStream.h"
#include "io/Path.h"
#include "io/TextEncoding.h"
#include "text/StringUtil.h"
#include "text/XMLEntities.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <unordered_map>

namespace Brellik::Strings
{

namespace
{
const char kSeparators[] = "\\/";

// Files included so far, shared by all documents for the whole run: a file is
// included into at most one document.
std::set<std::string>& IncludedPaths()
{
    static std::set<std::string> paths;
    return paths;
}

// Includes being loaded right now, outermost first; guards cycles and depth.
std::set<std::string>& IncludesInProgress()
{
    static std::set<std::string> paths;
    return paths;
}

// Tag texts in messages are cut: a broken file can hold a tag of any length.
std::string Excerpt(const char* text, size_t length)
{
    constexpr size_t kLimit = 200;
    if (length <= kLimit)
        return std::string(text, length);
    return std::string(text, kLimit) + "...";
}

std::string Excerpt(std::string_view text)
{
    return Excerpt(text.data(), text.size());
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// Byte classes for the tag scanners, looked up instead of compared one by one.
enum : unsigned char
{
    kPlain = 0,
    kSpace = 1,  // ' '
    kEquals = 2, // '='
    kQuote = 3,  // '"' and '\''
    kEntity = 4, // '&', '<' and '>': only matter inside values
};

struct tByteClasses
{
    unsigned char of[256] = {};
    constexpr tByteClasses()
    {
        of[static_cast<unsigned char>(' ')] = kSpace;
        of[static_cast<unsigned char>('=')] = kEquals;
        of[static_cast<unsigned char>('"')] = kQuote;
        of[static_cast<unsigned char>('\'')] = kQuote;
        of[static_cast<unsigned char>('&')] = kEntity;
        of[static_cast<unsigned char>('<')] = kEntity;
        of[static_cast<unsigned char>('>')] = kEntity;
    }
};
constexpr tByteClasses kByteClasses;

unsigned char ClassOf(char c)
{
    return kByteClasses.of[static_cast<unsigned char>(c)];
}

// Whether the text has no space and no quote, so that splitting leaves it whole.
bool IsOneToken(std::string_view text)
{
    for (char c : text)
    {
        const unsigned char kind = ClassOf(c);
        if (kind == kSpace || kind == kQuote)
            return false;
    }
    return true;
}

bool SameText(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && (b.empty() || (a[0] == b[0] && std::memcmp(a.data(), b.data(), b.size()) == 0));
}

// An attribute value as stored: decoded, then encoded again, in one pass. A value
// without any of the five characters is stored as it is.
XMLElement::tText StoredValue(std::string_view raw)
{
    size_t plain = 0;
    while (plain < raw.size() && ClassOf(raw[plain]) < kQuote)
        ++plain;
    if (plain == raw.size())
        return XMLElement::tText(raw);
    XMLElement::tText stored;
    stored.reserve(raw.size() + 16);
    stored.append(raw.data(), plain);
    for (size_t i = plain; i < raw.size(); ++i)
    {
        char c = raw[i];
        if (c == '&')
        {
            // A known reference stands for its character; any other "&" is itself.
            const size_t length = MatchEntity(raw.substr(i + 1), c);
            i += length;
        }
        switch (c)
        {
        case '&': stored += "&amp;"; break;
        case '<': stored += "&lt;"; break;
        case '>': stored += "&gt;"; break;
        case '\'': stored += "&apos;"; break;
        case '"': stored += "&quot;"; break;
        default: stored.push_back(c); break;
        }
    }
    return stored;
}

// One pair of enclosing double quotes, then one pair of single quotes.
std::string_view StripQuotes(std::string_view text)
{
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'')
        text = text.substr(1, text.size() - 2);
    return text;
}

} // namespace

XML::XML() = default;

XML::~XML() = default;

void XML::Reset()
{
    root.DeleteChildren();
    declaration.Clear();
    documentType.clear();
    current = nullptr;
    top.reset();
    text.clear();
}

XMLElement* XML::FindElement(const std::string& name)
{
    for (const auto& child : root.Children())
    {
        if (XMLElement* found = child->Find(name))
            return found;
    }
    return nullptr;
}

bool XML::Load(IIOStream& stream)
{
    Reset();
    if (!stream.IsOpen())
    {
        LogError("XML::Load stream not open");
        return false;
    }
    const uint64_t size = stream.GetSize();
    if (size > kMaxDocumentSize)
    {
        LogError("XML::Load document too large (%llu bytes)", static_cast<unsigned long long>(size));
        stream.Close();
        return false;
    }
    // Read in blocks, so memory follows what actually arrives rather than what the
    // stream claims.
    constexpr uint64_t kBlock = 1u << 20;
    std::string data;
    while (data.size() < size)
    {
        const uint32_t wanted = static_cast<uint32_t>(std::min<uint64_t>(kBlock, size - data.size()));
        const size_t old = data.size();
        data.resize(old + wanted);
        const uint32_t got = stream.Read(data.data() + old, wanted);
        data.resize(old + std::min(got, wanted));
        if (got < wanted)
            break;
    }
    stream.Close();
    return ParseDocument(data.data(), data.size());
}

bool XML::LoadFromMemory(const void* data, size_t size)
{
    Reset();
    if (!data && size != 0)
        return false;
    return ParseDocument(static_cast<const char*>(data), size);
}

bool XML::ParseDocument(const char* data, size_t size)
{
    bool ok;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    if (size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE)
    {
        // UTF-16 little-endian after a byte-order mark; an odd last byte is ignored.
        const size_t units = (size - 2) / 2;
        std::u16string wide(units, u'\0');
        for (size_t i = 0; i < units; ++i)
            wide[i] = static_cast<char16_t>(bytes[2 + 2 * i] | (bytes[3 + 2 * i] << 8));
        const std::string utf8 = Utf16ToUtf8(wide);
        ok = Parse(utf8.data(), utf8.size());
    }
    else
        ok = Parse(data, size);

    if (ok && !top)
    {
        LogError("XML::Load no element found");
        ok = false;
    }
    current = nullptr;
    if (!ok)
    {
        top.reset();
        return false;
    }
    root.AddChild(std::move(top));
    return true;
}

bool XML::Parse(const char* data, size_t length)
{
    text.clear();
    bool inTag = false;
    bool inCDATA = false;
    size_t tagStart = 0;
    size_t i = 0;
    while (i < length)
    {
        if (!inTag)
        {
            // Everything up to the next "<" is text; ">" outside a tag is text too.
            const char* lt = static_cast<const char*>(std::memchr(data + i, '<', length - i));
            const size_t end = lt ? static_cast<size_t>(lt - data) : length;
            text.append(data + i, end - i);
            if (!lt)
                break;
            inTag = true;
            i = tagStart = end + 1;
            if (i < length && data[i] == '!')
            {
                if (length - i - 1 >= 7 && std::memcmp(data + i + 1, "[CDATA[", 7) == 0)
                {
                    inCDATA = true;
                    i += 8;
                }
                else
                {
                    size_t consumed = 0;
                    if (!ParseDeclaration(data + i, length - i, consumed))
                        return false;
                    inTag = false;
                    i += consumed;
                }
            }
            continue;
        }

        if (inCDATA)
        {
            // Only "]]" ends the section: its first "]" is consumed here, the second
            // is read as an ordinary byte of the tag, which normally ends at the ">".
            size_t j = i;
            bool found = false;
            while (j + 1 < length)
            {
                const char* bracket = static_cast<const char*>(std::memchr(data + j, ']', length - 1 - j));
                if (!bracket)
                    break;
                j = static_cast<size_t>(bracket - data);
                if (data[j + 1] == ']')
                {
                    found = true;
                    break;
                }
                ++j;
            }
            if (!found)
            {
                i = length;
                break;
            }
            inCDATA = false;
            i = j + 1;
            continue;
        }

        // Inside a tag. Quotes are not tracked: "<" or ">" in a value breaks the tag.
        const char* gt = static_cast<const char*>(std::memchr(data + i, '>', length - i));
        const size_t end = gt ? static_cast<size_t>(gt - data) : length;
        const char* lt = static_cast<const char*>(std::memchr(data + i, '<', end - i));
        const size_t j = lt ? static_cast<size_t>(lt - data) : end;
        if (j == length)
        {
            i = length;
            break;
        }
        if (data[j] == '<')
        {
            LogError("Parse Error: Tag not closed %s", Excerpt(data + tagStart, j - tagStart).c_str());
            return false;
        }
        const std::string_view tag(data + tagStart, j - tagStart);
        if (!ParseTag(tag))
        {
            LogError("Error parsing tag (%s)", Excerpt(tag).c_str());
            return false;
        }
        text.clear();
        inTag = false;
        i = j + 1;
    }

    // A document cut off inside a tag, a CDATA section or a comment is broken, not
    // finished: what was cut off would otherwise be lost without a word.
    if (inTag)
    {
        LogError("Parse Error: Tag not closed %s", Excerpt(data + tagStart, length - tagStart).c_str());
        return false;
    }

    text = Trim(TrimRight(TrimRight(RemoveTrailing(text, "\r\n"), '\n'), '\r'));
    if (current || !text.empty())
    {
        LogError("TempTag Content is not empty");
        return false;
    }
    return true;
}

bool XML::ParseDeclaration(const char* data, size_t length, size_t& consumed)
{
    size_t end = length;
    if (length >= 3 && std::memcmp(data, "!--", 3) == 0)
    {
        // A comment is free text up to its "-->": brackets and ">" in it mean nothing.
        const std::string_view rest(data + 3, length - 3);
        const size_t close = rest.find("-->");
        if (close != std::string_view::npos)
            end = 3 + close + 2;
    }
    else
    {
        // From the "!" to the first ">" outside square brackets (a DOCTYPE's internal
        // subset holds ">" of its own).
        int depth = 0;
        for (end = 0; end < length; ++end)
        {
            const char c = data[end];
            if (c == '[')
                ++depth;
            else if (c == ']')
                --depth;
            else if (c == '>' && depth == 0)
                break;
        }
    }
    if (end == length)
    {
        LogError("Parse Error: Tag not closed %s", Excerpt(data, length).c_str());
        return false;
    }
    consumed = end + 1;

    std::string tagText(data, end);
    const size_t space = tagText.find(' ');
    if (tagText.compare(0, space, "!DOCTYPE") == 0)
        documentType = space == std::string::npos ? std::string() : tagText.substr(space + 1);
    // Placed under the root at once; the open element and the gathered text stay.
    root.AddChild(std::make_unique<XMLElement>(std::string(), std::move(tagText)));
    return true;
}

void XML::TrimGathered()
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
    {
        text.clear();
        return;
    }
    text.erase(0, first);
    text.resize(text.find_last_not_of(' ') + 1);
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    while (!text.empty() && text.back() == '\r')
        text.pop_back();
}

bool XML::SplitTag(std::string_view tag)
{
    // Split at spaces outside quotes; a quote opens anywhere in a token and is
    // closed only by the same character. The token list is kept between tags, so a
    // parse allocates it once.
    tokens.clear();
    const char* data = tag.data();
    const size_t size = tag.size();
    size_t i = 0;
    while (true)
    {
        while (i < size && data[i] == ' ')
            ++i;
        if (i == size)
            return true;
        const size_t start = i;
        size_t equals = std::string_view::npos;
        while (i < size)
        {
            const unsigned char kind = ClassOf(data[i]);
            if (kind == kPlain || kind == kEntity)
            {
                ++i;
                continue;
            }
            if (kind == kSpace)
                break;
            if (kind == kEquals)
            {
                if (equals == std::string_view::npos)
                    equals = i - start;
            }
            else
            {
                const char* open = data + i + 1;
                const auto* close = static_cast<const char*>(std::memchr(open, data[i], size - i - 1));
                if (!close)
                {
                    LogError("Parse error - no closing '\"'");
                    return false;
                }
                if (equals == std::string_view::npos)
                {
                    if (const auto* inside = static_cast<const char*>(std::memchr(open, '=', close - open)))
                        equals = static_cast<size_t>(inside - data) - start;
                }
                i = static_cast<size_t>(close - data);
            }
            ++i;
        }
        tokens.push_back({std::string_view(data + start, i - start), equals});
    }
}

bool XML::CheckAttributes() const
{
    for (size_t t = 1; t < tokens.size(); ++t)
    {
        if (tokens[t].equals == std::string_view::npos)
        {
            LogError("no param set (no '=')");
            return false;
        }
    }
    return true;
}

bool XML::ReadElement(std::string_view tag, std::unique_ptr<XMLElement>& element)
{
    if (!SplitTag(tag) || !CheckAttributes())
        return false;
    element.reset(new XMLElement);
    if (tokens.empty())
        return true;
    element->name.assign(tokens[0].text);
    if (tokens.size() == 1)
        return true;

    // Tags with many attributes get an index, so repeated names stay cheap to find.
    constexpr size_t kIndexFrom = 16;
    if (!attributeIndex.empty())
        attributeIndex.clear();
    auto& attributes = element->attributes;
    attributes.reserve(tokens.size() - 1);
    for (size_t t = 1; t < tokens.size(); ++t)
    {
        const std::string_view token = tokens[t].text;
        const size_t equals = tokens[t].equals;
        const std::string_view name = StripQuotes(token.substr(0, equals));
        XMLElement::tText stored = StoredValue(StripQuotes(token.substr(equals + 1)));
        if (attributes.size() < kIndexFrom && attributeIndex.empty())
        {
            auto same = std::find_if(attributes.begin(), attributes.end(),
                                     [name](const XMLElement::tAttribute& a) { return SameText(a.first, name); });
            if (same != attributes.end())
                same->second = std::move(stored);
            else
                attributes.emplace_back(XMLElement::tText(name), std::move(stored));
            continue;
        }
        if (attributeIndex.empty())
        {
            for (size_t a = 0; a < attributes.size(); ++a)
                attributeIndex.emplace(std::string_view(attributes[a].first), a);
        }
        auto [it, inserted] = attributeIndex.emplace(std::string(name), attributes.size());
        if (inserted)
            attributes.emplace_back(XMLElement::tText(name), std::move(stored));
        else
            attributes[it->second].second = std::move(stored);
    }
    return true;
}

bool XML::ParseTag(std::string_view tag)
{
    if (tag.empty())
    {
        LogError("XML::ParseTag empty tag");
        return false;
    }
    TrimGathered();

    if (tag[0] == '?')
    {
        const std::string_view inner = tag.size() >= 2 ? tag.substr(1, tag.size() - 2) : std::string_view();
        if (!StartsWith(inner, "xml"))
        {
            LogError("XML::ParseTag no xml signature");
            return false;
        }
        std::unique_ptr<XMLElement> element;
        if (!ReadElement(inner, element))
            return false;
        declaration.Clear();
        declaration = *element;
        return true;
    }

    std::string_view body = tag;
    const bool closing = body[0] == '/';
    if (closing)
        body.remove_prefix(1);
    const bool empty = !body.empty() && body.back() == '/';
    if (empty)
        body.remove_suffix(1);

    if (StartsWith(body, "![CDATA["))
    {
        if (body.size() < 10 || body.substr(body.size() - 2) != "]]")
        {
            LogError("XML::ParseTag CDATA not closed correctly");
            return false;
        }
        if (!current)
        {
            LogError("XML::ParseTag CDATA without enclosing element");
            return false;
        }
        current->content.assign(body.substr(8, body.size() - 10));
        current->cdata = true;
        text.clear();
        return true;
    }

    if (closing && current)
    {
        // A closing tag is checked like any tag, but only its name is needed. The
        // usual one is the open element's name alone, which splits into itself.
        if (SameText(current->name, body) && IsOneToken(body))
        {
            if (!current->cdata && text.find_first_not_of(' ') != std::string::npos)
                current->AppendContent(text, true);
            current = current->parent;
            return true;
        }
        if (!SplitTag(body) || !CheckAttributes())
            return false;
        const std::string_view closed = tokens.empty() ? std::string_view() : tokens[0].text;
        if (closed != current->name)
        {
            LogError("mismatching closed tag! (%s != %s)", Excerpt(current->name).c_str(),
                     Excerpt(closed).c_str());
            return false;
        }
        if (!current->cdata && text.find_first_not_of(' ') != std::string::npos)
            current->AppendContent(text, true);
        current = current->parent;
        return true;
    }

    std::unique_ptr<XMLElement> element;
    if (!ReadElement(body, element))
        return false;

    XMLElement* placed = nullptr;
    if (!current)
    {
        // Whatever its kind, it opens; a later top-level element replaces this one.
        top = std::move(element);
        placed = current = top.get();
    }
    else if (empty)
    {
        text.clear();
        placed = current->AddChild(std::move(element));
    }
    else
    {
        if (!text.empty())
            current->AppendContent(text, true);
        placed = current = current->AddChild(std::move(element));
    }

    if (SameText(placed->name, "xs:include"))
    {
        const std::string location = placed->GetAttribute("schemaLocation");
        if (!location.empty())
        {
            const std::string path = PathJoin(PathDirectory(basePath, kSeparators), location, kSeparators);
            if (!Include(path))
            {
                LogError("xs::include (%s) failed", Excerpt(path).c_str());
                return false;
            }
        }
    }
    return true;
}

bool XML::Include(const std::string& path)
{
    if (IncludedPaths().count(path))
        return true;
    std::set<std::string>& inProgress = IncludesInProgress();
    if (inProgress.count(path))
    {
        LogError("XML::Include (%s) includes itself", Excerpt(path).c_str());
        return false;
    }
    if (inProgress.size() >= static_cast<size_t>(kMaxIncludeDepth))
    {
        LogError("XML::Include (%s) nested too deeply", Excerpt(path).c_str());
        return false;
    }

    inProgress.insert(path);
    XML document;
    Brellik::IO::FileStream stream(path, IIOStream::OpenRead);
    const bool ok = document.Load(stream);
    inProgress.erase(path);
    if (ok)
    {
        IncludedPaths().insert(path);
        document.root.MoveChildrenTo(root);
    }
    return ok;
}

} // namespace Brellik::Strings
