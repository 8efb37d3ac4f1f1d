/*
 * Tests the XML reader, its element tree and the entity helpers. XML loads from memory, a stream
 * or a file, converting UTF-16 with a byte-order mark to UTF-8. It puts comments, DOCTYPE text and
 * the top element under a root element, and expands xs:include elements by loading the named file.
 * XMLElement holds a name, attributes, content and owned children, and Next walks them
 * depth-first. A failed load returns false and logs a message, which the tests find through
 * LogCapture.
 */
#include "text/XML.h"
#include "text/XMLEntities.h"

#include "common/LogCapture.h"
#include "io/FileStream.h"
#include "io/MemoryStream.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

using Brellik::Strings::DecodeEntities;
using Brellik::Strings::EncodeEntities;
using Brellik::Strings::XML;
using Brellik::Strings::XMLElement;

namespace
{
bool Load(XML& xml, const std::string& text)
{
    // The length is passed explicitly, so the parse does not depend on a terminator.
    return xml.LoadFromMemory(text.data(), text.size());
}

// The top-level element of a successful parse (the last child of the root).
const XMLElement* Top(const XML& xml)
{
    const auto& children = xml.Root().Children();
    // An empty root gives nullptr.
    return children.empty() ? nullptr : children.back().get();
}

// A folder of its own per test program run: the set of included files lives for
// the whole process, so include tests never reuse a path.
std::filesystem::path TempDir(const std::string& name)
{
    // The static takes the clock count once per process, so every TempDir call in one run shares
    // the same prefix while later runs get fresh folders.
    static const auto run = std::chrono::system_clock::now().time_since_epoch().count();
    auto dir = std::filesystem::path(VANTOR_BINARY_DIR) / "test-xml" / (std::to_string(run) + "-" + name);
    // create_directories does not fail when the folder already exists, so repeated names in one
    // run are harmless.
    std::filesystem::create_directories(dir);
    return dir;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    // Binary mode writes the bytes unchanged, which the UTF-16 test needs.
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}
} // namespace

TEST(XMLEntities, EncodeAndDecode)
{
    // Exactly these five characters are encoded, each to its named entity.
    EXPECT_EQ(EncodeEntities("a&<>'\"b"), "a&amp;&lt;&gt;&apos;&quot;b");
    // Entity names match regardless of case.
    EXPECT_EQ(DecodeEntities("&lt;&GT;&Amp;&apos;&QUOT;"), "<>&'\"");
    EXPECT_EQ(DecodeEntities("&amp;lt;"), "&lt;"); // produced characters are not scanned again
    // Numeric references, other names and a reference without ';' pass through unchanged.
    EXPECT_EQ(DecodeEntities("&#60;&nbsp;&lt"), "&#60;&nbsp;&lt");
    // The "&amp;" already in the input is encoded again and so decodes back to itself.
    EXPECT_EQ(DecodeEntities(EncodeEntities("<&amp;>")), "<&amp;>");
}

TEST(XMLElement, ContentDecoding)
{
    struct Case
    {
        const char* text;
        const char* expected;
    };
    // Decoding happens once, so "&amp;lt;" ends as "&lt;". An ampersand with no ';' after it drops
    // the rest ("x &amp y" gives "x ").
    const Case cases[] = {
        {"a&lt;b", "a<b"},  {"a;b", "a;b"},       {"&#65;x", "&#65;x"}, {"&a&b;c", "&ab;c"},
        {"x &amp y", "x "}, {"&amp;lt;", "&lt;"}, {"&AMP;&amp;", "&&"},
    };
    for (const Case& c : cases)
    {
        XMLElement e("e");
        e.SetContent(c.text, true);
        EXPECT_EQ(e.GetContent(), c.expected) << c.text;
    }
    XMLElement e("e", "&lt;");
    EXPECT_EQ(e.GetContent(), "&lt;"); // the constructor stores as given
    // Only the appended part is decoded; the "&lt;" stored earlier stays as it is.
    e.AppendContent("&gt;", true);
    EXPECT_EQ(e.GetContent(), "&lt;>");
}

TEST(XMLElement, AttributesAndTree)
{
    auto root = std::make_unique<XMLElement>("root");
    root->SetAttribute("a", "<1>");
    root->SetAttribute("b", "2");
    root->SetAttribute("a", "3"); // replaced in place
    ASSERT_EQ(root->Attributes().size(), 2u);
    EXPECT_EQ(root->Attributes()[0].first, "a");
    EXPECT_EQ(root->GetAttribute("a"), "3");
    // Attributes() holds the encoded value, and GetAttribute decodes it back.
    root->SetAttribute("a", "<1>");
    EXPECT_EQ(root->Attributes()[0].second, "&lt;1&gt;");
    EXPECT_EQ(root->GetAttribute("a"), "<1>");
    EXPECT_TRUE(root->HasAttribute("b"));
    // Attribute names compare with case.
    EXPECT_FALSE(root->HasAttribute("B"));
    EXPECT_EQ(root->GetAttribute("missing"), "");

    // root(x(y), z)
    XMLElement* x = root->AddChild(std::make_unique<XMLElement>("x"));
    XMLElement* y = x->AddChild(std::make_unique<XMLElement>("y"));
    XMLElement* z = root->AddChild(std::make_unique<XMLElement>("z"));
    EXPECT_EQ(root->FirstChild(), x);
    // Next goes depth-first: from a parent to its first child, then to the next sibling or to the
    // next sibling of an ancestor.
    EXPECT_EQ(root->Next(), x);
    EXPECT_EQ(x->Next(), y);
    EXPECT_EQ(y->Next(), z);
    EXPECT_EQ(z->Next(), nullptr);
    EXPECT_EQ(y->GetParent(), x);
    // Find searches the element itself and then its subtree.
    EXPECT_EQ(root->Find("root"), root.get());
    EXPECT_EQ(root->Find("z"), z);
    EXPECT_EQ(x->Find("z"), nullptr); // only its own subtree

    // Clone copies the whole subtree. The copies have their parents set to the new elements, and
    // the clone itself has no parent.
    auto clone = root->Clone();
    EXPECT_EQ(clone->GetParent(), nullptr);
    ASSERT_EQ(clone->Children().size(), 2u);
    const XMLElement* clonedY = clone->Find("y");
    ASSERT_NE(clonedY, nullptr);
    EXPECT_NE(clonedY, y);
    EXPECT_EQ(clonedY->GetParent(), clone->Children()[0].get());
    EXPECT_EQ(clone->GetAttribute("a"), "<1>");

    // Assignment keeps the target's own children and appends copies.
    XMLElement target("t");
    target.AddChild(std::make_unique<XMLElement>("own"));
    target = *x;
    EXPECT_EQ(target.GetName(), "x");
    ASSERT_EQ(target.Children().size(), 2u);
    EXPECT_EQ(target.Children()[0]->GetName(), "own");
    EXPECT_EQ(target.Children()[1]->GetName(), "y");
    // The appended copies are reparented to the target.
    EXPECT_EQ(target.Children()[1]->GetParent(), &target);

    XMLElement other("other");
    // Ownership moves, but the elements keep their addresses. Their parents point to the new
    // owner, and Next still links them.
    root->MoveChildrenTo(other);
    EXPECT_TRUE(root->Children().empty());
    ASSERT_EQ(other.Children().size(), 2u);
    EXPECT_EQ(x->GetParent(), &other);
    EXPECT_EQ(x->Next(), y);
    EXPECT_EQ(y->Next(), z);
    x->MoveChildrenTo(*y); // into its own subtree: refused
    EXPECT_EQ(y->GetParent(), x);

    // Removing by name keeps the others in order and walkable.
    other.AddChild(std::make_unique<XMLElement>("x"));
    XMLElement* last = other.AddChild(std::make_unique<XMLElement>("last"));
    // Every direct child with that name is removed, both x elements here, and Next is relinked
    // across the gap.
    other.RemoveChildren("x");
    ASSERT_EQ(other.Children().size(), 2u);
    EXPECT_EQ(other.Children()[0].get(), z);
    EXPECT_EQ(other.Children()[1].get(), last);
    EXPECT_EQ(z->Next(), last);
}

TEST(XML, AttributesQuotesAndContent)
{
    XML xml;
    // Both quote kinds delimit values, and FindElement searches the whole loaded tree.
    ASSERT_TRUE(Load(xml, "<a x=\"1\" y='2'>hi</a>"));
    const XMLElement* a = Top(xml);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetName(), "a");
    EXPECT_EQ(a->GetAttribute("x"), "1");
    EXPECT_EQ(a->GetAttribute("y"), "2");
    EXPECT_EQ(a->GetContent(), "hi");
    EXPECT_EQ(xml.FindElement("a"), a);

    // Values are decoded on load, and a quote of the other kind may appear inside a value. Extra
    // spaces between attributes are skipped, and an empty value still counts as present.
    ASSERT_TRUE(
        Load(xml, "<r><a x=\"1\"   y='2'/><b v=\"&lt;b&gt;\" w='it\"s'/><c v=\"&lt;b&gt;\" z=\"\"/></r>"));
    const XMLElement* r = Top(xml);
    ASSERT_EQ(r->Children().size(), 3u);
    EXPECT_EQ(r->Children()[0]->GetAttribute("x"), "1");
    EXPECT_EQ(r->Children()[0]->GetAttribute("y"), "2");
    EXPECT_EQ(r->Children()[1]->GetAttribute("v"), "<b>");
    EXPECT_EQ(r->Children()[1]->GetAttribute("w"), "it\"s");
    EXPECT_EQ(r->Children()[2]->GetAttribute("v"), "<b>");
    EXPECT_TRUE(r->Children()[2]->HasAttribute("z"));
}

TEST(XML, ContentQuirks)
{
    XML xml;
    // The encoded reference stays a reference; content is never decoded twice.
    ASSERT_TRUE(Load(xml, "<a>&amp;lt;<b></b> more</a>"));
    // The text after the child joins the earlier text with its leading space trimmed away.
    EXPECT_EQ(Top(xml)->GetContent(), "&lt;more");

    // Text before an empty-element child is dropped.
    ASSERT_TRUE(Load(xml, "<a>x<b/>y</a>"));
    EXPECT_EQ(Top(xml)->GetContent(), "y");

    // CDATA: literal, flagged, and text after it is not added.
    ASSERT_TRUE(Load(xml, "<a>before<![CDATA[<b>&lt;]]>after</a>"));
    EXPECT_EQ(Top(xml)->GetContent(), "<b>&lt;");
    EXPECT_TRUE(Top(xml)->IsCDATA());
    // The first "]]>" closes the section, so the extra ']' stays in the content, and the line
    // break after it is not added.
    ASSERT_TRUE(Load(xml, "<a><![CDATA[x]]]>\n</a>"));
    EXPECT_EQ(Top(xml)->GetContent(), "x]");

    // Only spaces separate and are trimmed; line breaks at the end are cut.
    ASSERT_TRUE(Load(xml, "<a>  x y\n</a>"));
    EXPECT_EQ(Top(xml)->GetContent(), "x y");
    ASSERT_TRUE(Load(xml, "<a>x \n</a>")); // spaces are trimmed before line breaks
    EXPECT_EQ(Top(xml)->GetContent(), "x ");

    // An ampersand that no semicolon follows swallows the rest.
    ASSERT_TRUE(Load(xml, "<a>x &amp y</a>"));
    EXPECT_EQ(Top(xml)->GetContent(), "x ");

    // Only the last top-level element survives.
    ASSERT_TRUE(Load(xml, "<a></a><b></b>"));
    // The earlier top element is replaced, not kept beside the later one.
    ASSERT_EQ(xml.Root().Children().size(), 1u);
    EXPECT_EQ(Top(xml)->GetName(), "b");
    EXPECT_EQ(xml.FindElement("a"), nullptr);

    // A UTF-8 byte-order mark is text outside the top element and dropped.
    ASSERT_TRUE(Load(xml, "\xEF\xBB\xBF<a>1</a>\r\n"));
    EXPECT_EQ(Top(xml)->GetContent(), "1");
}

TEST(XML, DeclarationsAndComments)
{
    XML xml;
    ASSERT_TRUE(Load(xml, "<?xml version=\"1.0\" encoding='UTF-8'?>\n<!DOCTYPE r [<!ENTITY e \"x>\">]>\n"
                          "<r><!-- a [b] --><x/></r>"));
    // The <?xml ...?> attributes land in Declaration. DocumentType holds the text after "!DOCTYPE
    // ", with its bracketed part and the quoted '>' intact.
    EXPECT_EQ(xml.Declaration().GetName(), "xml");
    EXPECT_EQ(xml.Declaration().GetAttribute("version"), "1.0");
    EXPECT_EQ(xml.Declaration().GetAttribute("encoding"), "UTF-8");
    EXPECT_EQ(xml.DocumentType(), "r [<!ENTITY e \"x>\">]");
    // Declaration, comment, then the top element under the root.
    const auto& children = xml.Root().Children();
    ASSERT_EQ(children.size(), 3u);
    // Nameless children hold the raw text between '<' and '>' as content. The <?xml?> line itself
    // is not one of the three.
    EXPECT_EQ(children[0]->GetName(), "");
    EXPECT_EQ(children[0]->GetContent(), "!DOCTYPE r [<!ENTITY e \"x>\">]");
    EXPECT_EQ(children[1]->GetContent(), "!-- a [b] --");
    EXPECT_EQ(children[2]->GetName(), "r");
    ASSERT_EQ(children[2]->Children().size(), 1u);

    // A comment runs to its "-->", whatever brackets or ">" it holds, also after the
    // top element.
    struct Case
    {
        const char* document;
        const char* comment;
    };
    const Case cases[] = {
        {"<a></a><!-- see [1 -->", "!-- see [1 --"},
        {"<a></a>\r\n<!-- ] -->\r\n", "!-- ] --"},
        {"<!-- x > y --><a></a>", "!-- x > y --"},
        {"<a><!-- <b> --></a>", "!-- <b> --"},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        ASSERT_TRUE(Load(xml, c.document)) << c.document << "\n" << ::testing::PrintToString(log.Lines());
        // In every case the comment is the root's first child and the top element its last, even
        // when the comment was written after or inside that element.
        ASSERT_EQ(xml.Root().Children().size(), 2u) << c.document;
        EXPECT_EQ(xml.Root().Children()[0]->GetContent(), c.comment) << c.document;
        EXPECT_EQ(Top(xml)->GetName(), "a");
    }

    // Loading again clears everything.
    ASSERT_TRUE(Load(xml, "<z></z>"));
    EXPECT_EQ(xml.Root().Children().size(), 1u);
    EXPECT_EQ(xml.DocumentType(), "");
    EXPECT_EQ(xml.Declaration().GetName(), "");
}

TEST(XML, FailureMessages)
{
    struct Case
    {
        const char* document;
        const char* message;
    };
    // Each malformed document must make Load return false and log a message containing this text.
    // A lone self-closing top element, an unclosed one and text after the top element all share
    // the same message.
    const Case cases[] = {
        {"<a></b>", "mismatching closed tag! (a != b)"},
        {"<a x></a>", "no param set (no '=')"},
        {"<a x=\"1></a>", "Parse error - no closing '\"'"},
        {"<a <b></a>", "Parse Error: Tag not closed a "},
        {"<a/>", "TempTag Content is not empty"},
        {"<a>", "TempTag Content is not empty"},
        {"<a></a>text", "TempTag Content is not empty"},
        {"<a><></a>", "XML::ParseTag empty tag"},
        {"<?php echo 1?><a></a>", "XML::ParseTag no xml signature"},
        {"<![CDATA[x]]><a></a>", "XML::ParseTag CDATA without enclosing element"},
        {"<a><![CDATA[x]]y></a>", "XML::ParseTag CDATA not closed correctly"},
        {"<a></a x>", "Error parsing tag (/a x)"},
        // Cut off inside a tag, a CDATA section or a comment.
        {"<a></a><b", "Parse Error: Tag not closed b"},
        {"<a><![CDATA[x</a>", "Parse Error: Tag not closed ![CDATA[x</a>"},
        {"<a></a><!-- [ --", "Parse Error: Tag not closed !-- [ --"},
        {"<a></a><!-- x > y", "Parse Error: Tag not closed !-- x > y"},
        {"", "XML::Load no element found"},
        {"<!-- only -->", "XML::Load no element found"},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        XML xml;
        EXPECT_FALSE(Load(xml, c.document)) << c.document;
        EXPECT_TRUE(log.Contains(c.message)) << c.document << " should log " << c.message;
    }

    // A failed parse keeps the comments placed before the failure.
    LogCapture log;
    XML xml;
    EXPECT_FALSE(Load(xml, "<!-- c --><a/>"));
    EXPECT_TRUE(log.Contains("TempTag Content is not empty"));
    // Only the comment is kept; the failed top element is not added to the root.
    ASSERT_EQ(xml.Root().Children().size(), 1u);
    EXPECT_EQ(xml.Root().Children()[0]->GetName(), "");
    EXPECT_EQ(xml.Root().Children()[0]->GetContent(), "!-- c --");
}

TEST(XML, DeepNestingWithoutRecursion)
{
    // This nesting exercises parsing, Next, Clone and destruction at a depth where recursing once
    // per level would strain the stack.
    const int depth = 200000;
    std::string document;
    for (int i = 0; i < depth; ++i)
        document += "<n>";
    document += "<leaf/>";
    for (int i = 0; i < depth; ++i)
        document += "</n>";
    XML xml;
    ASSERT_TRUE(Load(xml, document));
    const XMLElement* leaf = xml.FindElement("leaf");
    ASSERT_NE(leaf, nullptr);
    int count = 0;
    for (const XMLElement* e = Top(xml); e; e = e->Next())
        ++count;
    // The 200000 n elements plus the leaf are each reached once by Next, giving depth + 1.
    EXPECT_EQ(count, depth + 1);
    auto copy = Top(xml)->Clone();
    EXPECT_NE(copy->Find("leaf"), nullptr);
    // Destroying both trees must not recurse either.
}

TEST(XML, StreamsAndUtf16)
{
    LogCapture log;
    XML xml;
    MemoryStream closed;
    // A stream that was never opened fails with a message before any reading.
    EXPECT_FALSE(xml.Load(closed));
    EXPECT_TRUE(log.Contains("XML::Load stream not open"));

    const std::string text = "<a k=\"v\">x</a>";
    MemoryStream memory;
    // Open takes a 32-bit length, hence the cast.
    ASSERT_TRUE(memory.Open(text.data(), static_cast<uint32_t>(text.size()), IIOStream::OpenRead));
    ASSERT_TRUE(xml.Load(memory));
    EXPECT_EQ(Top(xml)->GetAttribute("k"), "v");

    // UTF-16 little-endian with a byte-order mark, characters beyond ASCII and one
    // beyond the basic plane.
    const std::u16string wide = u"<r t=\"\u00E4\u20AC\">\U0001F600 gr\u00FC\u00DF</r>";
    // FF FE marks little-endian order. Each UTF-16 unit, including both halves of the surrogate
    // pair, is written low byte first.
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : wide)
    {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    auto path = TempDir("utf16") / "wide.xml";
    WriteFile(path, bytes);
    Brellik::IO::FileStream file(path.string(), IIOStream::OpenRead);
    ASSERT_TRUE(xml.Load(file));
    EXPECT_FALSE(file.IsOpen()); // Load closes the stream
    // Attribute and content come back as UTF-8, and the character beyond the basic plane becomes
    // one four-byte sequence.
    EXPECT_EQ(Top(xml)->GetAttribute("t"), "\xC3\xA4\xE2\x82\xAC");
    EXPECT_EQ(Top(xml)->GetContent(), "\xF0\x9F\x98\x80 gr\xC3\xBC\xC3\x9F");
}

TEST(XML, IncludeOncePerRun)
{
    auto dir = TempDir("include");
    WriteFile(dir / "part.xml", "<!-- part --><Part Name=\"p\"></Part>");
    WriteFile(dir / "main.xml", "<Project><xs:include schemaLocation=\"part.xml\"/></Project>");

    XML first;
    first.SetBasePath((dir / "main.xml").string());
    Brellik::IO::FileStream firstFile((dir / "main.xml").string(), IIOStream::OpenRead);
    ASSERT_TRUE(first.Load(firstFile));
    // The included root children (comment, then top element) come before the top element.
    const auto& children = first.Root().Children();
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0]->GetContent(), "!-- part --");
    EXPECT_EQ(children[1]->GetName(), "Part");
    EXPECT_EQ(children[2]->GetName(), "Project");
    // The xs:include element itself stays in the tree next to the included content.
    ASSERT_NE(first.FindElement("xs:include"), nullptr);
    EXPECT_EQ(first.FindElement("Part")->GetAttribute("Name"), "p");

    XML second;
    second.SetBasePath((dir / "main.xml").string());
    Brellik::IO::FileStream secondFile((dir / "main.xml").string(), IIOStream::OpenRead);
    ASSERT_TRUE(second.Load(secondFile));
    // The second load in the same process gets nothing from the part file: only Project sits under
    // the root.
    EXPECT_EQ(second.Root().Children().size(), 1u);
    EXPECT_EQ(second.FindElement("Part"), nullptr);
}

TEST(XML, IncludeFailures)
{
    // Nested documents resolve against the working directory (and a leading
    // separator of a location is dropped), so this test works from its own folder.
    auto dir = TempDir("include-bad");
    // The previous directory is saved so it can be restored at the end. The checks in between are
    // EXPECTs, which do not return early.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    // a includes b includes a.
    WriteFile("a.xml", "<A><xs:include schemaLocation=\"b.xml\"/></A>");
    WriteFile("b.xml", "<B><xs:include schemaLocation=\"a.xml\"/></B>");
    // A chain deeper than the limit, each file including the next.
    for (int i = 0; i <= XML::kMaxIncludeDepth + 1; ++i)
        WriteFile("c" + std::to_string(i) + ".xml",
                  "<C><xs:include schemaLocation=\"c" + std::to_string(i + 1) + ".xml\"/></C>");

    struct Case
    {
        const char* document;
        const char* message;
    };
    // The a/b cycle is reported as a self-include, the c chain runs past kMaxIncludeDepth, and the
    // missing file fails to load. Each case also logs the general xs::include line.
    const Case cases[] = {
        {"<M><xs:include schemaLocation=\"a.xml\"/></M>", "XML::Include (a.xml) includes itself"},
        {"<M><xs:include schemaLocation=\"c0.xml\"/></M>", "nested too deeply"},
        {"<M><xs:include schemaLocation=\"missing.xml\"/></M>", "xs::include (missing.xml) failed"},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        XML xml;
        EXPECT_FALSE(Load(xml, c.document));
        EXPECT_TRUE(log.Contains(c.message)) << c.message << "\n" << ::testing::PrintToString(log.Lines());
        EXPECT_TRUE(log.Contains("xs::include (")) << c.message;
    }
    // An empty location includes nothing.
    XML xml;
    EXPECT_TRUE(Load(xml, "<M><xs:include schemaLocation=\"\"/></M>"));
    std::filesystem::current_path(previous);
}

TEST(XML, PublicCorpusSurvives)
{
    const std::filesystem::path corpus = std::string(VANTOR_CORPORA) + "/xml";
    // The corpus folder is optional; without it the test is skipped rather than failed.
    if (!std::filesystem::is_directory(corpus))
        GTEST_SKIP() << "no corpus at " << corpus;
    int files = 0;
    int loaded = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus))
    {
        if (!entry.is_regular_file())
            continue;
        ++files;
        LogCapture log;
        XML xml;
        Brellik::IO::FileStream file(entry.path().string(), IIOStream::OpenRead);
        ASSERT_TRUE(file.IsOpen()) << entry.path();
        // A corpus file may fail to load, but only with at least one logged message. Loaded files
        // are just counted and printed.
        if (xml.Load(file))
            ++loaded;
        else
            EXPECT_FALSE(log.Lines().empty()) << entry.path() << " failed without a message";
    }
    // Guards against a corpus folder that held no regular files.
    EXPECT_GT(files, 0);
    std::cout << loaded << " of " << files << " corpus files loaded\n";
}
