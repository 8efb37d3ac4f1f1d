// The settings registry: named text values that any part of the program can set and
// watch. The application's registry is registered as the service "GlobalRegistry".
// Keys are compared bytewise and case-sensitively; values are kept in key order.
#pragma once

#include "interfaces/XRegistry.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Brellik
{
// The application's settings registry: named text values, set and watched by key.
class LocalRegistry : public XRegistry
{
public:
    // Inserts or replaces the value and calls every listener, also when the value
    // did not change.
    void SetValue(const std::string& key, const std::string& value);
    // The integer as "%d".
    void SetInt(const std::string& key, int value);
    std::string GetValue(const std::string& key) const override;
    int GetInt(const std::string& key) const override;
    bool HasValue(const std::string& key) const; // true when the key has a value
    void AddRegistryListener(tRegistryCallback callback, void* context) override;
    void RemoveRegistryListener(tRegistryCallback callback, void* context) override;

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
