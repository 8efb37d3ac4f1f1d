// Runs the xmltool command on small files and checks what it prints and returns.
#include "common/ToolPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#if defined(__unix__)
#include <sys/wait.h>
#endif

namespace
{
const std::filesystem::path kTool = ToolPath("xmltool");

// What the tool printed; Windows' text-mode output ends its lines with CR LF.
std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string all = text.str();
#ifdef _WIN32
    for (size_t at = all.find("\r\n"); at != std::string::npos; at = all.find("\r\n", at))
        all.erase(at, 1);
#endif
    return all;
}

struct tRun
{
    int code;
    std::string out;
    std::string err;
};

tRun RunTool(const std::string& arguments, const std::filesystem::path& dir)
{
    const auto out = dir / "out.txt";
    const auto err = dir / "err.txt";
    const std::string command =
        "\"" + kTool.string() + "\" " + arguments + " > \"" + out.string() + "\" 2> \"" + err.string() + "\"";
    int status = std::system(ShellCommand(command).c_str());
    status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return {status, ReadAll(out), ReadAll(err)};
}
} // namespace

TEST(XmlTool, DumpAndFailures)
{
    if (!std::filesystem::exists(kTool))
        GTEST_SKIP() << "xmltool not built";
    const auto dir = std::filesystem::path(VANTOR_BINARY_DIR) / "test-xmltool";
    std::filesystem::create_directories(dir);
    const auto good = dir / "good.xml";
    std::ofstream(good, std::ios::binary)
        << "<?xml version=\"1.0\"?>\r\n<!DOCTYPE p>\r\n<!-- c -->\r\n<Project Name=\"a &amp; b\">\r\n"
           "  <Asset Name=\"x\"/>\r\n  <Text>line\tone</Text>\r\n  <Code><![CDATA[a<b]]></Code>\r\n</Project>\r\n";
    tRun run = RunTool("dump \"" + good.string() + "\"", dir);
    EXPECT_EQ(run.code, 0) << run.err;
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
    run = RunTool("dump \"" + bad.string() + "\"", dir);
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("mismatching closed tag! (b != a)"), std::string::npos) << run.err;

    run = RunTool("dump \"" + (dir / "missing.xml").string() + "\"", dir);
    EXPECT_EQ(run.code, 1);
    run = RunTool("list \"" + good.string() + "\"", dir);
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find("usage: xmltool dump FILE"), std::string::npos);
}
