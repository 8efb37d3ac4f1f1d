// The imgtool command: info, decode to PAM and convert, run as a program.
#include "StdImageTestUtil.h"
#include "common/ChildProcess.h"
#include "common/ToolPath.h"
#include "graphics/ImageFormatManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace Brellik::Graphic;

namespace
{
const std::string kTool = ToolPath("imgtool");
const std::string kData = std::string(VANTOR_TEST_DATA) + "/images/";

// Runs the tool with its output (and errors) in outFile; the exit code, -1 when it
// could not be started or did not end.
int RunTool(std::vector<std::string> arguments, const std::string& outFile)
{
    arguments.insert(arguments.begin(), kTool);
    const TestSupport::tProgramRun run = TestSupport::RunProgram(arguments, {}, 60000);
    std::ofstream(outFile, std::ios::binary) << run.Output;
    return run.Started && !run.TimedOut ? run.ExitCode : -1;
}

std::string Text(const std::string& path)
{
    const std::vector<uint8_t> b = StdImageTest::ReadFile(path);
    return std::string(b.begin(), b.end());
}
} // namespace

TEST(ImgTool, InfoDecodeAndConvert)
{
    if (!std::filesystem::exists(kTool))
        GTEST_SKIP() << "imgtool not built";
    StdImageTest::TempDir dir;
    const std::string log = dir.File("out.txt");

    ASSERT_EQ(RunTool({"info", kData + "im_anim.gif"}, log), 0);
    const std::string info = Text(log);
    EXPECT_NE(info.find("format: GIF Image"), std::string::npos) << info;
    EXPECT_NE(info.find("frames: 2"), std::string::npos) << info;
    EXPECT_NE(info.find("frame 1: 7x5 Palette8 (1), palette 256"), std::string::npos) << info;
    ASSERT_EQ(RunTool({"info", kData + "im_pal.ico"}, log), 0);
    EXPECT_NE(Text(log).find("mask yes"), std::string::npos);

    // PAM: header, then RGBA with the PNG's alpha.
    const std::string pam = dir.File("a.pam");
    ASSERT_EQ(RunTool({"decode", kData + "im_rgba.png", pam}, log), 0);
    const std::string bytes = Text(pam);
    const std::string header = "P7\nWIDTH 7\nHEIGHT 5\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    ASSERT_EQ(bytes.substr(0, header.size()), header);
    ASSERT_EQ(bytes.size(), header.size() + 7 * 5 * 4);
    auto set = ImageFormatManager::Instance().LoadSet(kData + "im_rgba.png");
    ASSERT_TRUE(set);
    const std::vector<uint8_t> rgba = StdImageTest::LayerRGBA(set->frames[0].layers[0]);
    EXPECT_EQ(0, std::memcmp(bytes.data() + header.size(), rgba.data(), rgba.size()));

    // A palette GIF to TGA keeps its pixels; to DDS it is converted to A8R8G8B8 first.
    const std::string tga = dir.File("b.tga");
    ASSERT_EQ(RunTool({"convert", kData + "im_pal.gif", tga}, log), 0) << Text(log);
    auto back = ImageFormatManager::Instance().LoadSet(tga);
    auto original = ImageFormatManager::Instance().LoadSet(kData + "im_pal.gif");
    ASSERT_TRUE(back && original);
    EXPECT_EQ(StdImageTest::LayerRGBA(back->frames[0].layers[0]), StdImageTest::LayerRGBA(original->frames[0].layers[0]));
    const std::string dds = dir.File("b.dds");
    ASSERT_EQ(RunTool({"convert", kData + "im_pal.gif", dds}, log), 0) << Text(log);
    EXPECT_NE(Text(log).find("converted Palette8 to A8R8G8B8"), std::string::npos);

    // Animations stay animations.
    const std::string gif = dir.File("c.gif");
    ASSERT_EQ(RunTool({"convert", kData + "im_anim.gif", gif}, log), 0) << Text(log);
    auto anim = ImageFormatManager::Instance().LoadSet(gif);
    ASSERT_TRUE(anim);
    EXPECT_EQ(anim->FrameCount(), 2u);

    // Failures: a writer that cannot take the image, a reader that cannot read, usage.
    EXPECT_NE(RunTool({"convert", kData + "im.jpg", dir.File("d.gif")}, log), 0);
    EXPECT_NE(Text(log).find("GIF Image cannot write a R8G8B8 image"), std::string::npos) << Text(log);
    EXPECT_NE(RunTool({"convert", kData + "im.jpg", dir.File("d.png")}, log), 0);
    EXPECT_NE(RunTool({"decode", kData + "im_anim.gif.f0.txt", dir.File("e.pam")}, log), 0);
    EXPECT_NE(Text(log).find("cannot read"), std::string::npos);
    EXPECT_NE(RunTool({"convert", kData + "im.jpg", dir.File("f.xyz")}, log), 0);
    EXPECT_EQ(RunTool({"frobnicate"}, log), 2);
}
