/*
 * Keeps the process-wide map from class names to factories and creates states from it. The map is
 * made on first use and never freed, so registration from static initialisers works in any order.
 */
#include "framework/IGameState.h"

namespace
{
std::map<std::string, tStateFactory>& StateClasses()
{
    // Made on first use so that static initialisers of any library may register.
    static auto* classes = new std::map<std::string, tStateFactory>();
    return *classes;
}
} // namespace

void RegisterStateClass(const std::string& name, tStateFactory factory)
{
    if (factory)
        StateClasses()[name] = factory;
}

IGameState* CreateState(const std::string& name)
{
    auto& classes = StateClasses();
    auto it = classes.find(name);
    if (it == classes.end())
        return nullptr;
    IGameState* state = it->second();
    // A factory that returns null gives null, with no Name set.
    if (state)
        state->Name = name;
    return state;
}

bool IsStateClassRegistered(const std::string& name)
{
    return StateClasses().count(name) != 0;
}

std::vector<std::string> RegisteredStateClasses()
{
    std::vector<std::string> names;
    for (const auto& entry : StateClasses())
        names.push_back(entry.first);
    return names;
}
