// Web backend of the module loader: the modules are the program's built-in ones
// (BuiltinLibrary.h). A handle is the table's entry; freeing one unloads nothing,
// so a module's statics live as long as the page.
#include "platform/DynamicLibrary.h"

#include "platform/Backend.h"
#include "platform/web/BuiltinLibrary.h"

#include <strings.h>

#include <memory>

namespace Platform
{
namespace
{
// One built-in module. Its address is the handle OpenLibrary returns. Entries are never removed,
// so a handle stays valid for the page's life.
struct tBuiltinLibrary
{
    std::string Name;
    std::vector<tBuiltinSymbol> Symbols;
};

std::vector<std::unique_ptr<tBuiltinLibrary>>& Table()
{
    // A function-local static, so it is constructed on first use, even when another file's static
    // initialiser registers before main.
    static std::vector<std::unique_ptr<tBuiltinLibrary>> table;
    return table;
}

// The last failure reason of this thread. LibraryFailure reads it and clears it.
thread_local std::string t_failure;

std::string FileName(const std::string& path)
{
    // "plugins\GfxCore.dll" and "plugins/GfxCore.dll" both give "GfxCore.dll".
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
} // namespace

void RegisterBuiltinLibrary(const std::string& name, std::vector<tBuiltinSymbol> symbols)
{
    // Names match case-insensitively. Registering "gfxcore.dll" after "GfxCore.dll" swaps in the
    // new symbols but keeps the first name and the same handle.
    for (auto& library : Table())
        if (strcasecmp(library->Name.c_str(), name.c_str()) == 0)
        {
            library->Symbols = std::move(symbols);
            return;
        }
    Table().push_back(std::make_unique<tBuiltinLibrary>(tBuiltinLibrary{name, std::move(symbols)}));
}

// The stored name as it stands: the table knows the modules by it.
std::string LibraryFilePath(const std::string& name, const std::string& programFolder)
{
    if (name.empty())
        return std::string();
    std::string path = name;
    for (char& c : path)
        if (c == '\\')
            c = '/';
    // path[0] is safe because an empty name returned earlier. "GfxCore.dll" with folder "/app"
    // gives "/app/GfxCore.dll", and OpenLibrary strips the folder again.
    if (path[0] != '/')
    {
        std::string folder = programFolder;
        if (!folder.empty() && folder.back() != '/')
            folder += '/';
        path = folder + path;
    }
    return path;
}

void* Backend::OpenLibrary(const std::string& path)
{
    const std::string name = FileName(path);
    for (auto& library : Table())
        if (strcasecmp(library->Name.c_str(), name.c_str()) == 0)
            return library.get();
    t_failure = "no built-in library " + name;
    return nullptr;
}

void* Backend::FindSymbol(void* library, const char* symbol)
{
    for (auto& entry : Table())
        if (entry.get() == library)
        {
            // Symbol names match case-sensitively. The first match wins.
            for (const tBuiltinSymbol& s : entry->Symbols)
                if (std::string(s.Name) == symbol)
                    return s.Address;
            t_failure = "symbol " + std::string(symbol) + " not in " + entry->Name;
            return nullptr;
        }
    t_failure = "not a library handle";
    return nullptr;
}

bool Backend::CloseLibrary(void* library)
{
    // Only checks that the handle is known. Nothing is unloaded.
    for (auto& entry : Table())
        if (entry.get() == library)
            return true;
    t_failure = "not a library handle";
    return false;
}

std::string Backend::LibraryFailure(const char* what)
{
    // Falls back to `what` when no reason was recorded. Clearing keeps an old reason from showing
    // up with a later failure.
    std::string reason = t_failure.empty() ? what : t_failure;
    t_failure.clear();
    return reason;
}
} // namespace Platform
