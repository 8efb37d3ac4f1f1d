// Path helpers of the engine. They work on UTF-8 text and a separator set, a short
// string whose characters all count as separators; callers pass "\\/" (backslash
// and slash) and the first character is the one PathJoin inserts.
#pragma once

#include <string>

// The path before its last separator (the separator excluded); empty without one.
std::string PathDirectory(const std::string& path, const std::string& separators);
// Folder and name with exactly one separator between them. Only one leading
// separator of the name is dropped; an empty folder gives the name alone.
std::string PathJoin(const std::string& folder, const std::string& name, const std::string& separators);

namespace Win::Util
{
// The long-path form: "\\.\\" collapsed, "/" turned into "\\", "\\\\?\\" in front.
std::u16string ToLongPath(const std::string& path);
// Whether the path names an existing folder.
bool DirectoryExists(const std::string& path);
// Creates the folder and every missing parent, parents first. A folder that exists
// already (or appears meanwhile) is no failure. On the first folder that cannot be
// made, logs "Win::Util::CreateSubDir  Failed to create directory %s (%x)" at
// information level and returns false; folders made before it remain.
bool CreateSubDir(const std::string& path, const std::string& separators);
} // namespace Win::Util
