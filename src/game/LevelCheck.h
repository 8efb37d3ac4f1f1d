// What keeps a level from being played, as a designer needs to hear it: the editor
// shows it on saving and before a test-play, "leveltool check" prints it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Level;

namespace Gloamrun
{
// The name of an object type as the object table gives it ("torch"); "object" for
// an unknown type.
const char* ObjectTypeName(int32_t type);

// One line per problem, in a fixed order: player starts, stairs, doors and keys,
// portals and switches, objects. Empty for a playable level.
std::vector<std::string> CheckLevel(const Level& level);
} // namespace Gloamrun
