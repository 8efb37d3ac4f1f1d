/*
 * Tests the named handler chain for window messages. The most recently added handler runs first,
 * each handler chooses whether to pass the message on with CallNext, and a CallNext from the last
 * handler reaches the default procedure. The fixture's DefaultProc returns 1000 + message, so a
 * result shows whether the default was reached. TestHandler appends its name to trace each time it
 * runs. The tests cover replacing a name, filtering, removal during dispatch including nested
 * dispatch, misuse of CallNext, and passing a message on twice.
 */
#include "core/SubclassManager.h"

#include "common/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using Brellik::SubclassManager;
using Platform::LPARAM;
using Platform::LRESULT;
using Platform::WindowHandle;
using Platform::WPARAM;

namespace
{
// A handler whose behaviour a test sets as a lambda; it records that it ran.
struct TestHandler
{
    std::string name;
    std::vector<std::string>* trace = nullptr;
    std::function<LRESULT(uint32_t)> body;

    // Static adapter the chain calls with the handler as context; returns the body's result, or 0
    // without a body.
    static LRESULT Proc(void* context, WindowHandle, uint32_t message, WPARAM, LPARAM)
    {
        auto* self = static_cast<TestHandler*>(context);
        if (self->trace)
            self->trace->push_back(self->name);
        return self->body ? self->body(message) : 0;
    }
};

// Returning 1000 + message makes it visible which message reached the default.
LRESULT DefaultProc(WindowHandle, uint32_t message, WPARAM, LPARAM)
{
    return 1000 + static_cast<LRESULT>(message);
}

class SubclassChain : public ::testing::Test
{
protected:
    // Each test starts with an empty chain whose end is DefaultProc.
    void SetUp() override { chain.SetDefaultProc(&DefaultProc); }

    // Handlers live on the heap, so the returned reference stays valid while the vector grows;
    // TearDown frees them.
    TestHandler& Make(const std::string& name, std::function<LRESULT(uint32_t)> body)
    {
        handlers.push_back(new TestHandler{name, &trace, std::move(body)});
        return *handlers.back();
    }
    void TearDown() override
    {
        for (TestHandler* h : handlers)
            delete h;
    }
    // Passes the message to the next handler, and is only meaningful from inside a running
    // handler.
    LRESULT Next(uint32_t message) { return chain.CallNext(nullptr, message, 0, 0); }

    SubclassManager chain;
    std::vector<std::string> trace;
    std::vector<TestHandler*> handlers;
};
} // namespace

TEST_F(SubclassChain, EmptyChainGoesToTheDefaultProcedure)
{
    EXPECT_TRUE(chain.IsEmpty());
    EXPECT_EQ(chain.Dispatch(nullptr, WM_PAINT, 0, 0), 1000 + LRESULT(WM_PAINT));
}

// Re-adding "MainApp" swaps its procedure but keeps its place, so Plugin stays in front and passes
// the message on to the second procedure, giving 2.
TEST_F(SubclassChain, AddingANameTwiceReplacesInPlace)
{
    TestHandler& first = Make("MainApp", [](uint32_t) { return 1; });
    TestHandler& second = Make("MainApp", [](uint32_t) { return 2; });
    TestHandler& plugin = Make("Plugin", [this](uint32_t m) { return Next(m); });
    chain.AddHandler("MainApp", &first, &TestHandler::Proc);
    chain.AddHandler("Plugin", &plugin, &TestHandler::Proc);
    chain.AddHandler("MainApp", &second, &TestHandler::Proc);

    EXPECT_EQ(chain.HandlerNames(), (std::vector<std::string>{"Plugin", "MainApp"}));
    EXPECT_EQ(chain.Dispatch(nullptr, WM_SIZE, 0, 0), 2);
}

// Filter at the front answers WM_CHAR itself with 0, so MainApp never runs for it.
TEST_F(SubclassChain, FrontHandlerDecidesWhetherTheApplicationSeesAMessage)
{
    TestHandler& app = Make("MainApp", [](uint32_t) { return 7; });
    TestHandler& filter = Make("Filter", [this](uint32_t m) { return m == WM_CHAR ? LRESULT(0) : Next(m); });
    chain.AddHandler("MainApp", &app, &TestHandler::Proc);
    chain.AddHandler("Filter", &filter, &TestHandler::Proc);

    EXPECT_EQ(chain.Dispatch(nullptr, WM_KEYDOWN, 0, 0), 7);
    EXPECT_EQ(trace, (std::vector<std::string>{"Filter", "MainApp"}));
    trace.clear();
    EXPECT_EQ(chain.Dispatch(nullptr, WM_CHAR, 0, 0), 0);
    EXPECT_EQ(trace, (std::vector<std::string>{"Filter"}));
}

// Front passes WM_CLOSE to MainApp, whose CallNext reaches DefaultProc: 1000 + WM_CLOSE, plus
// MainApp's 1.
TEST_F(SubclassChain, CallNextFromTheLastHandlerReachesTheDefaultProcedure)
{
    TestHandler& app = Make("MainApp", [this](uint32_t m) { return Next(m) + 1; });
    TestHandler& front = Make("Front", [this](uint32_t m) { return Next(m); });
    chain.AddHandler("MainApp", &app, &TestHandler::Proc);
    chain.AddHandler("Front", &front, &TestHandler::Proc);
    EXPECT_EQ(chain.Dispatch(nullptr, WM_CLOSE, 0, 0), 1000 + LRESULT(WM_CLOSE) + 1);
}

// A handler that removes itself stays in the chain until Dispatch returns, so its CallNext still
// reaches MainApp (5).
TEST_F(SubclassChain, HandlerRemovingItselfStaysUntilTheOuterDispatchEnds)
{
    TestHandler& app = Make("MainApp", [](uint32_t) { return 5; });
    TestHandler& once = Make("Once",
                             [this](uint32_t m)
                             {
                                 chain.RemoveHandler("Once");
                                 // Still in the chain: passing the message on must work.
                                 return Next(m);
                             });
    chain.AddHandler("MainApp", &app, &TestHandler::Proc);
    chain.AddHandler("Once", &once, &TestHandler::Proc);

    EXPECT_EQ(chain.Dispatch(nullptr, WM_SIZE, 0, 0), 5);
    EXPECT_EQ(chain.HandlerNames(), (std::vector<std::string>{"MainApp"}));
    trace.clear();
    chain.Dispatch(nullptr, WM_SIZE, 0, 0);
    EXPECT_EQ(trace, (std::vector<std::string>{"MainApp"}));
}

// depth keeps Outer from starting a second nested dispatch if the inner one reaches it. No
// SubclassManager error is logged, and Outer is gone only after the outermost Dispatch ends.
TEST_F(SubclassChain, NestedDispatchKeepsARemovedOuterHandlerUntilTheOutermostReturns)
{
    LogCapture log;
    int depth = 0;
    TestHandler& app = Make("MainApp", [](uint32_t) { return 3; });
    TestHandler& outer = Make("Outer",
                              [&](uint32_t m) -> LRESULT
                              {
                                  if (depth++ == 0)
                                  {
                                      chain.RemoveHandler("Outer");
                                      // A re-entrant message (SendMessage on the same window).
                                      chain.Dispatch(nullptr, WM_PAINT, 0, 0);
                                  }
                                  return Next(m);
                              });
    chain.AddHandler("MainApp", &app, &TestHandler::Proc);
    chain.AddHandler("Outer", &outer, &TestHandler::Proc);

    EXPECT_EQ(chain.Dispatch(nullptr, WM_SIZE, 0, 0), 3);
    EXPECT_FALSE(log.Contains("SubclassManager"));
    EXPECT_EQ(chain.HandlerNames(), (std::vector<std::string>{"MainApp"}));
}

// handlers[0] is the app itself, so removing it and adding it back in one dispatch leaves it
// attached.
TEST_F(SubclassChain, RemovedAndAddedAgainDuringDispatchStays)
{
    TestHandler& app = Make("MainApp",
                            [this](uint32_t)
                            {
                                chain.RemoveHandler("MainApp");
                                chain.AddHandler("MainApp", handlers[0], &TestHandler::Proc);
                                return LRESULT(1);
                            });
    chain.AddHandler("MainApp", &app, &TestHandler::Proc);
    chain.Dispatch(nullptr, WM_SIZE, 0, 0);
    EXPECT_FALSE(chain.IsEmpty());
}

// With no dispatch running, CallNext returns 0 and logs an error: one message when the chain is
// empty, another when it has handlers.
TEST_F(SubclassChain, CallNextOutsideAHandlerIsReported)
{
    LogCapture log;
    EXPECT_EQ(Next(WM_SIZE), 0);
    EXPECT_TRUE(log.Contains("[Error]SubclassManager: Callnext - List is empty! This should never happen!"));

    TestHandler& app = Make("MainApp", [](uint32_t) { return 1; });
    chain.AddHandler("MainApp", &app, &TestHandler::Proc);
    log.Clear();
    EXPECT_EQ(Next(WM_SIZE), 0);
    EXPECT_TRUE(
        log.Contains("[Error]SubclassManager: Ran out of current handlers! This should never happen!"));
}

// Each of Twice's two CallNext calls goes through Front to MainApp, which returns 9, so the total
// is 18. The chain position is restored after the first call, so no error is logged.
TEST_F(SubclassChain, AHandlerCanPassTheMessageOnTwice)
{
    LogCapture log;
    TestHandler& app = Make("MainApp", [](uint32_t) { return 9; });
    TestHandler& front = Make("Front", [this](uint32_t m) { return Next(m); });
    chain.AddHandler("MainApp", &app, &TestHandler::Proc);
    chain.AddHandler("Front", &front, &TestHandler::Proc);
    // Each CallNext from "Twice" goes through "Front" to "MainApp".
    TestHandler& twice = Make("Twice", [this](uint32_t m) { return Next(m) + Next(m); });
    chain.AddHandler("Twice", &twice, &TestHandler::Proc);
    EXPECT_EQ(chain.Dispatch(nullptr, WM_SIZE, 0, 0), 18);
    EXPECT_FALSE(log.Contains("SubclassManager"));
}
