// The key bindings: binding index -> key object of the input interface. The game
// uses 0 Left, 1 Right, 2 Up (forward), 3 Down (backward), 4 Action. Key objects are
// opaque 32-bit values of the input plug-in, stored and written unchanged.
#pragma once

#include "interfaces/XInput.h"

#include <cstdint>
#include <map>

namespace Brellik::Gamebase
{
enum : int32_t
{
    BINDING_LEFT = 0,
    BINDING_RIGHT = 1,
    BINDING_UP = 2,
    BINDING_DOWN = 3,
    BINDING_ACTION = 4,
};

// The key bound to each binding index (0 Left ... 4 Action), as key objects of the input interface.
class KeyBindings
{
public:
    using tMap = std::map<int32_t, tKeyObject>; // in index order

    void Clear() { m_Bindings.clear(); } // removes every binding
    // Binds the key to the index, replacing what it had.
    void SetKeyBinding(int32_t index, tKeyObject key) { m_Bindings[index] = key; }
    // 0 (no key) for an index without a binding.
    tKeyObject GetKeyBinding(int32_t index) const
    {
        auto it = m_Bindings.find(index);
        return it == m_Bindings.end() ? 0 : it->second;
    }
    // True when the index has a key.
    bool HasKeyBinding(int32_t index) const { return m_Bindings.count(index) != 0; }
    size_t Count() const { return m_Bindings.size(); } // the number of bound indices
    const tMap& All() const { return m_Bindings; }     // every binding

private:
    tMap m_Bindings;
};
} // namespace Brellik::Gamebase
