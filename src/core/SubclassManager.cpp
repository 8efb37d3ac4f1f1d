#include "core/SubclassManager.h"

#include "core/Log.h"

#include <algorithm>

// Stand-in until the platform's window layer supplies the real default procedure:
// a message no handler took has no effect and yields 0.
__attribute__((weak)) Platform::LRESULT Platform::DefWindowProc(WindowHandle, uint32_t, WPARAM, LPARAM)
{
    return 0;
}

namespace Brellik
{
SubclassManager::tHandlerList::iterator SubclassManager::Find(const std::string& name)
{
    return std::find_if(m_Handlers.begin(), m_Handlers.end(),
                        [&](const tHandler& h) { return h.Name == name; });
}

bool SubclassManager::AddHandler(const std::string& name, void* context, tSubclassProc function)
{
    // Added again after a removal that still waits: the new registration wins.
    m_PendingRemoval.erase(std::remove(m_PendingRemoval.begin(), m_PendingRemoval.end(), name),
                           m_PendingRemoval.end());
    auto it = Find(name);
    if (it != m_Handlers.end())
    {
        it->Context = context;
        it->Function = function;
        return true;
    }
    m_Handlers.push_front(tHandler{name, context, function});
    return true;
}

bool SubclassManager::RemoveHandler(const std::string& name)
{
    if (Find(name) == m_Handlers.end())
        return true;
    if (m_Depth == 0)
        EraseNow(name);
    else if (std::find(m_PendingRemoval.begin(), m_PendingRemoval.end(), name) == m_PendingRemoval.end())
        m_PendingRemoval.push_back(name);
    return true;
}

bool SubclassManager::IsEmpty()
{
    return m_Handlers.empty();
}

void SubclassManager::EraseNow(const std::string& name)
{
    auto it = Find(name);
    if (it != m_Handlers.end())
        m_Handlers.erase(it);
}

void SubclassManager::ProcessPendingRemovals()
{
    // Only when no handler runs any more: a nested dispatch must not pull the entry
    // from under a handler further out that may still call CallNext.
    if (m_Depth != 0)
        return;
    std::vector<std::string> pending;
    pending.swap(m_PendingRemoval);
    for (const std::string& name : pending)
        EraseNow(name);
}

void SubclassManager::SetDefaultProc(tDefaultProc proc)
{
    m_DefaultProc = proc;
}

Platform::LRESULT SubclassManager::CallDefault(Platform::WindowHandle window, uint32_t message,
                                               Platform::WPARAM wParam, Platform::LPARAM lParam)
{
    if (m_DefaultProc)
        return m_DefaultProc(window, message, wParam, lParam);
    return Platform::DefWindowProc(window, message, wParam, lParam);
}

std::vector<std::string> SubclassManager::HandlerNames() const
{
    std::vector<std::string> names;
    for (const tHandler& h : m_Handlers)
        names.push_back(h.Name);
    return names;
}

Platform::LRESULT SubclassManager::Dispatch(Platform::WindowHandle window, uint32_t message,
                                            Platform::WPARAM wParam, Platform::LPARAM lParam)
{
    if (m_Handlers.empty())
        return CallDefault(window, message, wParam, lParam);

    const size_t stackSize = m_CurrentHandlers.size();
    // Copied: the handler may replace or remove its own entry while it runs.
    const tHandler first = m_Handlers.front();
    m_CurrentHandlers.push_back(first.Name);
    ++m_Depth;
    Platform::LRESULT result =
        first.Function ? first.Function(first.Context, window, message, wParam, lParam) : 0;
    --m_Depth;
    m_CurrentHandlers.pop_back();

    ProcessPendingRemovals();

    if (m_CurrentHandlers.size() != stackSize)
        LogError("SubclassManager: Handler list size corrupted!");
    return result;
}

Platform::LRESULT SubclassManager::CallNext(Platform::WindowHandle window, uint32_t message,
                                            Platform::WPARAM wParam, Platform::LPARAM lParam)
{
    if (m_Handlers.empty())
    {
        LogError("SubclassManager: Callnext - List is empty! This should never happen!");
        return 0;
    }
    if (m_CurrentHandlers.empty())
    {
        LogError("SubclassManager: Ran out of current handlers! This should never happen!");
        return 0;
    }
    auto it = Find(m_CurrentHandlers.back());
    if (it == m_Handlers.end())
    {
        LogError("SubclassManager: Callnext - List is empty! This should never happen!");
        return 0;
    }
    ++it;
    if (it == m_Handlers.end())
        return CallDefault(window, message, wParam, lParam);

    const tHandler next = *it;
    const std::string caller = m_CurrentHandlers.back();
    m_CurrentHandlers.back() = next.Name;
    ++m_Depth;
    Platform::LRESULT result =
        next.Function ? next.Function(next.Context, window, message, wParam, lParam) : 0;
    --m_Depth;
    // The caller is current again (a second CallNext from it reaches the same next handler).
    if (!m_CurrentHandlers.empty())
        m_CurrentHandlers.back() = caller;
    ProcessPendingRemovals();
    return result;
}
} // namespace Brellik
