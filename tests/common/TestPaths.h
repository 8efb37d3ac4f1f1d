// Where tests and benchmarks find the files of their checkout: the fixtures, the
// public corpora, the build folder and the source tree. The build writes them into
// test-paths.txt in its own folder, the parent of the folder the program runs from
// (bin/, bench/, fuzz/); they are read at run time rather than compiled in, so that
// no object file names its checkout and clones of the tree share the compiler cache.
// The build puts this header in front of every test, benchmark and fuzz source.
#pragma once

#include "platform/FileSystem.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace TestSupport
{
// The path stored under key ("TEST_DATA", "CORPORA", "BINARY_DIR", "SOURCE_DIR").
// A build without the file, or a key it lacks, stops the program with a message:
// every path would be wrong.
inline const char* BuildPath(const char* key)
{
    static const std::map<std::string, std::string> paths = [] {
        std::map<std::string, std::string> read;
        const std::filesystem::path program(Platform::GetProgramPath());
        const std::filesystem::path file = program.parent_path().parent_path() / "test-paths.txt";
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line))
        {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            const size_t equals = line.find('=');
            if (equals != std::string::npos)
                read[line.substr(0, equals)] = line.substr(equals + 1);
        }
        return read;
    }();
    const auto found = paths.find(key);
    if (found == paths.end())
    {
        std::fprintf(stderr, "test paths: no %s in test-paths.txt beside the program's folder\n", key);
        std::exit(2);
    }
    return found->second.c_str();
}
} // namespace TestSupport

#define VANTOR_TEST_DATA ::TestSupport::BuildPath("TEST_DATA")
#define VANTOR_CORPORA ::TestSupport::BuildPath("CORPORA")
#define VANTOR_BINARY_DIR ::TestSupport::BuildPath("BINARY_DIR")
#define VANTOR_SOURCE_DIR ::TestSupport::BuildPath("SOURCE_DIR")
