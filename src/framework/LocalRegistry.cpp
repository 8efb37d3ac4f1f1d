/*
 * Stores settings as text in a key-ordered map and notifies registered listeners of every set.
 * SetInt and GetInt convert through the NumberText helpers, so integers are kept as text like any
 * other value. Listeners are (callback, context) pairs, kept unique and in order of addition;
 * SetValue calls them from a snapshot and skips any that were removed in the meantime.
 */
#include "framework/LocalRegistry.h"

#include "text/NumberText.h"

#include <algorithm>

namespace Brellik
{
void LocalRegistry::SetValue(const std::string& key, const std::string& value)
{
    // insert_or_assign reports whether the key was new, which chooses KeyAdded over KeyChanged;
    // the iterator is not needed.
    auto [it, inserted] = m_Values.insert_or_assign(key, value);
    (void)it;
    const int kind = inserted ? KeyAdded : KeyChanged;
    // A copy: a listener may add or remove listeners while it is called.
    const std::vector<tListener> listeners = m_Listeners;
    for (const tListener& listener : listeners)
    {
        // A listener removed by an earlier callback in this round is not called. One added during
        // the round is not in the snapshot, so it is first called on the next SetValue.
        auto still = std::find_if(m_Listeners.begin(), m_Listeners.end(),
                                  [&](const tListener& l) {
                                      return l.Callback == listener.Callback && l.Context == listener.Context;
                                  });
        if (still != m_Listeners.end())
            listener.Callback(listener.Context, key, kind);
    }
}

void LocalRegistry::SetInt(const std::string& key, int value)
{
    SetValue(key, IntToText(value));
}

std::string LocalRegistry::GetValue(const std::string& key) const
{
    auto it = m_Values.find(key);
    return it == m_Values.end() ? std::string() : it->second;
}

int LocalRegistry::GetInt(const std::string& key) const
{
    auto it = m_Values.find(key);
    // A missing key reads as 0 without parsing; a present one is parsed by TextToInt and narrowed
    // to int.
    if (it == m_Values.end())
        return 0;
    return static_cast<int>(TextToInt(it->second));
}

bool LocalRegistry::HasValue(const std::string& key) const
{
    return m_Values.count(key) != 0;
}

void LocalRegistry::AddRegistryListener(tRegistryCallback callback, void* context)
{
    // A null callback is ignored and a pair that is already present is not added again, so one
    // RemoveRegistryListener undoes any number of adds.
    if (!callback)
        return;
    for (const tListener& l : m_Listeners)
        if (l.Callback == callback && l.Context == context)
            return;
    m_Listeners.push_back(tListener{callback, context});
}

void LocalRegistry::RemoveRegistryListener(tRegistryCallback callback, void* context)
{
    // Removes every entry that matches both the callback and the context; a pair that is not
    // present leaves the list unchanged.
    m_Listeners.erase(std::remove_if(m_Listeners.begin(), m_Listeners.end(),
                                     [&](const tListener& l)
                                     { return l.Callback == callback && l.Context == context; }),
                      m_Listeners.end());
}
} // namespace Brellik
