// Runs the xmltool command on small files and checks what it prints and returns.
#include "common/ChildProcess.h"
#include "common/ToolPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{
const std::filesystem::path kTool = ToolPath("xmltool");

// Windows' text-mode output ends its lines with CR LF.
std::string Lines(std::string text)
{
#ifdef _WIN32
    // Erasing only the CR leaves `at` on the LF, so the next search carries on past this pair; for
    // example "a\r\nb" becomes "a\nb".
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
        text.erase(at, 1);
#endif
    return text;
}

struct tRun
{
    int code;
    std::string out;
    std::string err;
};

tRun RunTool(const std::string& command, const std::filesystem::path& file)
{
    const TestSupport::tProgramRun run = TestSupport::RunProgram({kTool.string(), command, file.string()}, {},
                                                                 60000, TestSupport::Streams::Separate);
    // A run that never started or passed the 60-second limit reports code -1, which fails each
    // exit-code expectation below.
    return {run.Started && !run.TimedOut ? run.ExitCode : -1, Lines(run.Output), Lines(run.Errors)};
}
} // namespace

TEST(XmlTool, DumpAndFailures)
{
    // Skipping rather than failing lets the suite pass when the tool is absent.
    if (!std::filesystem::exists(kTool))
        GTEST_SKIP() << "xmltool not built";
    const auto dir = std::filesystem::path(VANTOR_BINARY_DIR) / "test-xmltool";
    std::filesystem::create_directories(dir);
    const auto good = dir / "good.xml";
    // Binary mode keeps the CR LF line ends for the tool to parse; the file holds a declaration,
    // doctype, comment, entity, tab and CDATA.
    std::ofstream(good, std::ios::binary)
        << "<?xml version=\"1.0\"?>\r\n<!DOCTYPE p>\r\n<!-- c -->\r\n<Project Name=\"a &amp; b\">\r\n"
           "  <Asset Name=\"x\"/>\r\n  <Text>line\tone</Text>\r\n  <Code><![CDATA[a<b]]></Code>\r\n</Project>\r\n";
    tRun run = RunTool("dump", good);
    EXPECT_EQ(run.code, 0) << run.err;
    // The expected dump has the entity decoded to "&", the tab printed as \t, the CDATA kept raw
    // and two spaces of indent per level.
    EXPECT_EQ(run.out, "declaration <xml>\n"
                       "  @version = \"1.0\"\n"
                       "doctype \"p\"\n"
                       "<!> \"!DOCTYPE p\"\n"
                       "<!> \"!-- c --\"\n"
                       "<Project>\n"
                       "  @Name = \"a & b\"\n"
                       "  <Asset>\n"
                       "    @Name = \"x\"\n"
                       "  <Text>\n"
                       "    text \"line\\tone\"\n"
                       "  <Code>\n"
                       "    cdata \"a<b\"\n");

    const auto bad = dir / "bad.xml";
    std::ofstream(bad, std::ios::binary) << "<a><b></a>";
    run = RunTool("dump", bad);
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("mismatching closed tag! (b != a)"), std::string::npos) << run.err;

    // A missing file exits 1, like a parse error, while an unknown command exits 2 and prints the
    // usage text.
    run = RunTool("dump", dir / "missing.xml");
    EXPECT_EQ(run.code, 1);
    run = RunTool("list", good);
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find("usage: xmltool dump FILE"), std::string::npos);
}
