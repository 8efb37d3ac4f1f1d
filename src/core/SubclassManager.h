// The chain of named message handlers of the main window, registered as the service
// "SubclassManager". The window's procedure hands every message to Dispatch; the
// front handler sees it first and may pass it on with CallNext; the end of the chain
// is the platform's default window procedure.
//
// Handlers may add or remove handlers (themselves included) while a message is
// being handled: a removal then waits until the outermost handler call returns, so
// the entry a running handler stands on never disappears under it.
#pragma once

#include "core/Service.h"
#include "platform/WindowMessages.h"

#include <list>
#include <string>
#include <vector>

namespace Brellik
{
// A handler: (context, window, message, wParam, lParam) -> message result.
using tSubclassProc = Platform::LRESULT (*)(void* context, Platform::WindowHandle window, uint32_t message,
                                            Platform::WPARAM wParam, Platform::LPARAM lParam);

// The interface of the main window's chain of message handlers.
class ISubclassManager : public IService
{
public:
    // A name already present keeps its place and gets the new context and function;
    // a new name goes to the front. Always true.
    virtual bool AddHandler(const std::string& name, void* context, tSubclassProc function) = 0;
    // An absent name is ignored. Always true.
    virtual bool RemoveHandler(const std::string& name) = 0;
    virtual bool IsEmpty() = 0; // true when no handler is registered
    // Hands a message to the front handler; with no handler, to the default procedure.
    virtual Platform::LRESULT Dispatch(Platform::WindowHandle window, uint32_t message,
                                       Platform::WPARAM wParam, Platform::LPARAM lParam) = 0;
    // Only from inside a handler: passes the message to the handler after it.
    virtual Platform::LRESULT CallNext(Platform::WindowHandle window, uint32_t message,
                                       Platform::WPARAM wParam, Platform::LPARAM lParam) = 0;
};

// The main window's chain of message handlers, service "SubclassManager".
class SubclassManager : public Service::ServiceImpl<ISubclassManager>
{
public:
    // The end of the chain: the platform's default window procedure, or a test's stand-in.
    using tDefaultProc = Platform::LRESULT (*)(Platform::WindowHandle window, uint32_t message,
                                               Platform::WPARAM wParam, Platform::LPARAM lParam);

    SubclassManager() = default;
    SubclassManager(const SubclassManager&) = delete;
    SubclassManager& operator=(const SubclassManager&) = delete;

    bool AddHandler(const std::string& name, void* context, tSubclassProc function) override;
    bool RemoveHandler(const std::string& name) override;
    bool IsEmpty() override;
    Platform::LRESULT Dispatch(Platform::WindowHandle window, uint32_t message, Platform::WPARAM wParam,
                               Platform::LPARAM lParam) override;
    Platform::LRESULT CallNext(Platform::WindowHandle window, uint32_t message, Platform::WPARAM wParam,
                               Platform::LPARAM lParam) override;

    // The end of the chain; Platform::DefWindowProc unless replaced (tests, a
    // backend with its own default procedure). Null restores the platform's.
    void SetDefaultProc(tDefaultProc proc);

    // Handler names, front first (for diagnostics and tests).
    std::vector<std::string> HandlerNames() const;

private:
    struct tHandler
    {
        std::string Name;
        void* Context = nullptr;
        tSubclassProc Function = nullptr;
    };
    using tHandlerList = std::list<tHandler>;

    tHandlerList::iterator Find(const std::string& name);
    void EraseNow(const std::string& name);
    void ProcessPendingRemovals();
    Platform::LRESULT CallDefault(Platform::WindowHandle window, uint32_t message, Platform::WPARAM wParam,
                                  Platform::LPARAM lParam);

    tHandlerList m_Handlers;
    std::vector<std::string> m_CurrentHandlers; // innermost last
    std::vector<std::string> m_PendingRemoval;
    int m_Depth = 0;
    tDefaultProc m_DefaultProc = nullptr;
};
} // namespace Brellik
