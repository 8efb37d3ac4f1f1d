// Named log channels, registered as the service "Logger": a shown channel sends its
// texts to the log viewer at the information level, a file channel appends them to
// "log.txt" in the program's folder. Offered to the plug-ins; the command line
// switches "/log:" and "/logtofile:" turn channels on.
#pragma once

#include "core/Log.h"
#include "core/Service.h"
#include "platform/GlobalMemory.h"

#include <map>
#include <string>

namespace Brellik::Debug
{
// The channels the engine writes to; "/log:all" turns on every one of them.
//   frame    renderer chosen, frame pacing, display mode switches, screenshots
//   plugins  plug-in libraries loaded and freed
//   states   game states pushed and popped
inline constexpr const char* kChannelNames[] = {"frame", "plugins", "states"};
inline constexpr const char* kAllChannels = "all"; // the name that turns on every channel

// The interface of the log channels, registered as the service "Logger".
class IDebugService : public IService
{
public:
    // Set the shown / file flag of a channel, creating it.
    virtual void EnableChannel(const std::string& name, bool enable) = 0;
    virtual void EnableChannelFile(const std::string& name, bool enable) = 0; // the file flag
    // False for a channel never created.
    virtual bool IsChannelEnabled(const std::string& name) = 0;
    virtual bool IsChannelFileEnabled(const std::string& name) = 0; // the file flag
    // Sends the text (taken literally) to the viewer when the channel is shown and
    // appends it with CR LF to log.txt when its file flag is set.
    virtual void Log(const std::string& channel, const std::string& text) = 0;
    // Only for a shown channel: formats (at most 5000 characters) and calls Log.
    virtual void LogF(const std::string& channel, const char* format, ...) VANTOR_PRINTF(3, 4) = 0;
};

// The application's log channels (see the top of this file).
class DebugService : public Service::ServiceImpl<IDebugService>
{
public:
    void EnableChannel(const std::string& name, bool enable) override;
    void EnableChannelFile(const std::string& name, bool enable) override;
    bool IsChannelEnabled(const std::string& name) override;
    bool IsChannelFileEnabled(const std::string& name) override;
    void Log(const std::string& channel, const std::string& text) override;
    void LogF(const std::string& channel, const char* format, ...) override VANTOR_PRINTF(3, 4);

    // Applies one command-line argument: "/log:a,b" shows channels a and b,
    // "/logtofile:a,b" shows them and copies them to the file; "all" stands for every
    // channel of kChannelNames, and a name not among them gets a warning (it is still
    // turned on, for code of the game's own). False for any other argument.
    bool ApplyCommandLineArgument(const std::string& argument);

private:
    struct tChannel
    {
        bool Shown = false;
        bool ToFile = false;
    };
    using tChannelMap = std::map<std::string, tChannel, std::less<>,
                                 Platform::GlobalAllocator<std::pair<const std::string, tChannel>>>;

    const tChannel* Find(const std::string& name) const;
    void EnableFromCommandLine(const std::string& name, bool toFile);
    void AppendToFile(const std::string& text);

    tChannelMap m_Channels;
};
// Writes to a channel of the debug service registered as "Logger", when there is
// one and the channel is shown.
void ChannelLog(const char* channel, const char* format, ...) VANTOR_PRINTF(2, 3);
} // namespace Brellik::Debug
