// Loading code modules at run time (the plug-ins). Module names are kept in their
// stored form ("GfxCore.dll"); the backend maps them to its own files.
#pragma once

#include <string>

namespace Platform
{
// An open module; null when none.
using LibraryHandle = void*;

// Opens a module and returns its handle, or null (LastLibraryError says why).
// POSIX: a name ending in ".dll" (any case) stands for the ".so" of the same stem.
// A relative name is looked up in the program's folder only, never on a search path.
// Each successful call must be balanced by FreeLibrary.
LibraryHandle LoadLibrary(const char* name);
// The address of an exported symbol, or null. Null handle or name give null.
void* GetProcAddress(LibraryHandle library, const char* symbol);
// Drops one reference to the module; null is accepted. False when the backend
// refused. Pointers obtained from the module are invalid afterwards.
bool FreeLibrary(LibraryHandle library);
// A readable reason for the calling thread's last failed call of the three above.
std::string LastLibraryError();

// The file LoadLibrary opens for a name, given the program's folder (no trailing
// separator needed): relative names are joined to the folder; POSIX turns "\"
// into "/" and ".dll" into ".so", Win32 keeps the name and uses "\". Empty for an
// empty name.
std::string LibraryFilePath(const std::string& name, const std::string& programFolder);
} // namespace Platform
