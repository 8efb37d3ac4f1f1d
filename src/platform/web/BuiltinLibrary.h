// The web backend's modules: a page has no library files to open, so the plug-ins
// are linked into the program and the program names them here, under the names
// the settings store ("GfxCore.dll"). LoadLibrary then finds a module in this
// table by its file name, without folder and in any case.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Platform
{
struct tBuiltinSymbol
{
    const char* Name;
    void* Address;
};

// Adds (or replaces) the module `name` with its exported symbols. Meant for the
// program's static initialisers, before main runs.
void RegisterBuiltinLibrary(const std::string& name, std::vector<tBuiltinSymbol> symbols);
} // namespace Platform
