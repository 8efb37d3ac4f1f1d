// Small helpers of the asset tests: a scratch folder for project files.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

// A fresh folder under the system's temporary folder, removed with the object.
class ScratchFolder
{
public:
    explicit ScratchFolder(const std::string& name)
        : path(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder() { std::filesystem::remove_all(path); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Writes the bytes to a file in the folder and returns its full path.
    std::string Write(const std::string& file, const std::string& bytes) const
    {
        const std::string full = (path / file).string();
        std::ofstream(full, std::ios::binary) << bytes;
        return full;
    }
    std::string Path(const std::string& file) const { return (path / file).string(); }

private:
    std::filesystem::path path;
};
