// Temporary files for the image format tests: each fixture gets its own folder
// under the build tree, removed afterwards.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// Gives each test its own folder under the build tree, named "<suite>.<test>". A test Reads in
// suite Png, for example, gets "image-test-files/Png.Reads". SetUp empties and recreates the
// folder, and TearDown deletes it.
class ImageFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::path(VANTOR_BINARY_DIR) / "image-test-files" /
                 (std::string(info->test_suite_name()) + "." + info->name());
        // remove_all runs before create_directories so files left by an earlier run that skipped
        // TearDown do not leak into this test.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string PathOf(const std::string& name) const { return (folder / name).string(); }

    // An existing file of that name is replaced. Write errors are not reported, and an empty
    // vector gives an empty file.
    std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        const std::string path = PathOf(name);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }

    static std::vector<uint8_t> ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        // A file that cannot be opened reads as an empty vector rather than raising an error.
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path folder;
};

// Little-endian byte builders for hand-made files.
inline void PutU16(std::vector<uint8_t>& out, uint16_t v)
{
    // The low byte goes first, so 0x1234 is appended as 0x34 then 0x12.
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
inline void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    // With i rising from 0, 0x11223344 is appended as 44 33 22 11.
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}
inline void PutBytes(std::vector<uint8_t>& out, std::initializer_list<uint8_t> bytes)
{
    out.insert(out.end(), bytes.begin(), bytes.end());
}
