// The settings registry as its readers see it: named text values that can be read
// and watched. The application's registry (framework/LocalRegistry.h) implements it
// and is registered as the service "GlobalRegistry"; the GUI's "[variable]"
// captions find it there without knowing the class.
#pragma once

#include "core/Service.h"

#include <string>

namespace Brellik
{
// A registry listener: (context, key, kind); kind KeyAdded or KeyChanged.
using tRegistryCallback = void (*)(void* context, const std::string& key, int kind);

// Named text values that can be read and watched (the service "GlobalRegistry").
class XRegistry : public Service::Service
{
public:
    static constexpr int KeyAdded = 0;   // the key was new
    static constexpr int KeyChanged = 1; // the key existed (the value may be the same)

    // Empty when absent.
    virtual std::string GetValue(const std::string& key) const = 0;
    // 0 when absent; decimal, or hexadecimal after "0x" or "#".
    virtual int GetInt(const std::string& key) const = 0;
    // A pair already present and a null callback are ignored. Listeners are not owned.
    virtual void AddRegistryListener(tRegistryCallback callback, void* context) = 0;
    // Listeners must leave before their context dies; an absent pair is ignored.
    virtual void RemoveRegistryListener(tRegistryCallback callback, void* context) = 0;
};
} // namespace Brellik
