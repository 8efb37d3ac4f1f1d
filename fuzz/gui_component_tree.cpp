// Fuzzes the component tree with operation sequences (see the driver): building,
// deleting and detaching components from inside their own events, input, focus,
// capture, modal components and drags. A broken reference aborts.
#include "../tests/gui/ComponentTreeDriver.h"
#include "core/Log.h"

#include <cstdio>
#include <cstdlib>

namespace
{
void DropLog(void*, const char*) {}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Brellik::Debug::SetLogCapture(&DropLog, nullptr);
    GuiDriver::Driver driver(data, size);
    const std::string error = driver.Run();
    if (!error.empty())
    {
        std::fprintf(stderr, "component tree: %s\n", error.c_str());
        std::abort();
    }
    return 0;
}
