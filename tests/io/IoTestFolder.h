// A fresh folder per test for the file tests, removed again afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

class IoTestFolder
{
public:
    // The name holds the process id and the running test's suite and name, so parallel runs and
    // tests get separate folders; slashes in the name become underscores to keep one path
    // component.
    IoTestFolder()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "vantor-io-" + std::to_string(::getpid());
        if (info)
            name += std::string("-") + info->test_suite_name() + "-" + info->name();
        for (char& c : name)
            if (c == '/')
                c = '_';
        root = std::filesystem::temp_directory_path() / name;
        // Clears leftovers from an earlier run that had the same name.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    ~IoTestFolder()
    {
        // The error_code overload keeps the destructor from throwing.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    // No copies, so two objects never remove the same folder.
    IoTestFolder(const IoTestFolder&) = delete;
    IoTestFolder& operator=(const IoTestFolder&) = delete;

    // With no name, it returns the folder itself.
    std::string Path(const std::string& name = "") const { return name.empty() ? root.string() : (root / name).string(); }

    std::string Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream out(root / name, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return Path(name);
    }

    std::string ReadAll(const std::string& name) const
    {
        std::ifstream in(root / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path root;
};
