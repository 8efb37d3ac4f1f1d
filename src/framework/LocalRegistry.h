// The settings registry: named text values that any part of the program can set and
// watch. The application's registry is registered as the service "GlobalRegistry".
// Keys are compared bytewise and case-sensitively; values are kept in key order.
#pragma once

#include "core/Service.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Brellik
{
// A registry listener: (context, key, kind); kind KeyAdded or KeyChanged.
using tRegistryCallback = void (*)(void* context, const std::string& key, int kind);

class LocalRegistry : public Service::Service
{
public:
    static constexpr int KeyAdded = 0;   // the key was new
    static constexpr int KeyChanged = 1; // the key existed (the value may be the same)

    // Inserts or replaces the value and calls every listener, also when the value
    // did not change.
    void SetValue(const std::string& key, const std::string& value);
    // The integer as "%d".
    void SetInt(const std::string& key, int value);
    // Empty when absent.
    std::string GetValue(const std::string& key) const;
    // 0 when absent; decimal, or hexadecimal after "0x" or "#".
    int GetInt(const std::string& key) const;
    bool HasValue(const std::string& key) const;
    // A pair already present and a null callback are ignored. Listeners are not owned.
    void AddRegistryListener(tRegistryCallback callback, void* context);
    // Listeners must leave before their context dies; an absent pair is ignored.
    void RemoveRegistryListener(tRegistryCallback callback, void* context);

    // Every entry in key order (the console's listing).
    const std::map<std::string, std::string>& GetValues() const { return m_Values; }

private:
    struct tListener
    {
        tRegistryCallback Callback;
        void* Context;
    };
    std::vector<tListener> m_Listeners; // in order of addition
    std::map<std::string, std::string> m_Values;
};
} // namespace Brellik
