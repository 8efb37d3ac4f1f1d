// tracesink: the log viewer. Listens under "TraceSink V2" in the user's runtime
// folder, takes texts only from programs of the same user, and prints every text
// it receives to standard output until interrupted (Ctrl+C).
#include "platform/Interrupt.h"
#include "platform/LocalSocket.h"

#include <cstdio>
#include <cstring>

namespace
{
constexpr const char* kViewerName = "TraceSink V2";
// Short enough that an interrupt arriving just before a wait is noticed soon.
constexpr int kWaitMs = 500;

intptr_t PrintText(intptr_t, const void* data, size_t size)
{
    // The text ends at its terminating zero (or with the message).
    const char* text = static_cast<const char*>(data);
    size_t length = size ? strnlen(text, size) : 0;
    std::fwrite(text, 1, length, stdout);
    std::fflush(stdout);
    return 1;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc > 1)
    {
        std::fprintf(stderr, "usage: %s\nPrints what running engine programs log, until Ctrl+C.\n", argv[0]);
        return std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0 ? 0 : 2;
    }
    Platform::CatchInterrupt();
    Platform::LocalListener listener;
    if (!listener.Open(kViewerName))
    {
        std::fprintf(stderr, "tracesink: cannot listen: %s\n", listener.LastError().c_str());
        return 1;
    }
    std::fprintf(stderr, "tracesink: listening at %s\n", listener.Path().c_str());

    size_t refusedReported = 0;
    while (!Platform::InterruptRequested())
    {
        listener.Poll(kWaitMs, &PrintText);
        if (listener.RefusedCount() != refusedReported)
        {
            refusedReported = listener.RefusedCount();
            std::fprintf(stderr, "tracesink: %s\n", listener.LastError().c_str());
        }
    }
    listener.Close();
    return 0;
}
