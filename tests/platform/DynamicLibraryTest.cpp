/*
 * Tests the dynamic library layer. LibraryFilePath maps a stored library name and the program
 * folder to a file path. LoadLibrary, GetProcAddress and FreeLibrary are run on the engine library
 * itself, and each failure is expected to leave a reason in LastLibraryError.
 */
#include "platform/DynamicLibrary.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <string>

TEST(DynamicLibrary, StoredNamesMapToFilesInTheProgramFolder)
{
    struct Case
    {
        const char* name;
        const char* folder;
        const char* expected;
    };
    const Case cases[] = {
#ifdef _WIN32
        // The name is kept; only the separators become the system's.
        {"GfxCore.dll", "C:\\game", "C:\\game\\GfxCore.dll"},
        {"GFXCORE.DLL", "C:/game/", "C:\\game\\GFXCORE.DLL"},
        {"plugins/SfxCore.dll", "C:\\game", "C:\\game\\plugins\\SfxCore.dll"},
        {"D:\\lib\\TuneCore.dll", "C:\\game", "D:\\lib\\TuneCore.dll"},
        {"", "C:\\game", ""},
#else
        {"GfxCore.dll", "/opt/game", "/opt/game/GfxCore.so"},
        {"GFXCORE.DLL", "/opt/game/", "/opt/game/GFXCORE.so"},
        {"plugins\\SfxCore.dll", "/opt/game", "/opt/game/plugins/SfxCore.so"},
        {"/usr/lib/TuneCore.dll", "/opt/game", "/usr/lib/TuneCore.so"},
        {"CtlCore.so", "/opt/game", "/opt/game/CtlCore.so"},
        {"dll", "/opt/game", "/opt/game/dll"},
        {".dll", "/opt/game", "/opt/game/.so"},
        {"", "/opt/game", ""},
#endif
    };
    // On POSIX, a final ".dll" in any letter case becomes ".so" and backslashes become "/". An
    // absolute name ignores the folder, and a bare "dll" has no suffix to change.
    for (const Case& c : cases)
        EXPECT_EQ(Platform::LibraryFilePath(c.name, c.folder), c.expected) << c.name;
}

TEST(DynamicLibrary, LoadsFindsAndFrees)
{
    // The engine library itself, by its stored-style name.
#ifdef _WIN32
    const std::string name = std::string(VANTOR_BINARY_DIR) + "/game/vantor.dll";
#else
    const std::string name = std::string(VANTOR_BINARY_DIR) + "/game/libvantor.dll";
#endif
    Platform::LibraryHandle library = Platform::LoadLibrary(name.c_str());
    // The error text is streamed on failure so the reason shows in the test output.
    ASSERT_NE(library, nullptr) << Platform::LastLibraryError();

    using tFrequency = int64_t (*)();
    auto frequency = reinterpret_cast<tFrequency>(
        Platform::GetProcAddress(library, "_ZN8Platform20PerformanceFrequencyEv"));
    ASSERT_NE(frequency, nullptr) << Platform::LastLibraryError();
    // The exported function must return the same frequency as the directly linked one, showing
    // that the address reaches that function.
    EXPECT_EQ(frequency(), Platform::PerformanceFrequency());

    EXPECT_EQ(Platform::GetProcAddress(library, "NoSuchExport"), nullptr);
    EXPECT_FALSE(Platform::LastLibraryError().empty());
    EXPECT_EQ(Platform::GetProcAddress(nullptr, "GetInterface"), nullptr);
    EXPECT_EQ(Platform::GetProcAddress(library, nullptr), nullptr);
    EXPECT_TRUE(Platform::FreeLibrary(library));
    // Freeing a null handle counts as success.
    EXPECT_TRUE(Platform::FreeLibrary(nullptr));
}

TEST(DynamicLibrary, MissingLibraryFailsWithAReason)
{
    for (const char* name : {"NoSuchPlugin.dll", "", "/nonexistent/folder/X.dll"})
    {
        EXPECT_EQ(Platform::LoadLibrary(name), nullptr) << name;
        EXPECT_FALSE(Platform::LastLibraryError().empty()) << name;
    }
    // A null name gives null; the error text is not checked for it.
    EXPECT_EQ(Platform::LoadLibrary(nullptr), nullptr);
}
