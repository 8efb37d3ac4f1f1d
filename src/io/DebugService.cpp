/*
 * Keeps a map from channel name to two flags, shown and to-file. The Enable methods create
 * channels on demand, while Log, LogF and the free ChannelLog only look them up, so text for a
 * channel never enabled is dropped. Log forwards shown text to the information log and appends
 * file-flagged text to log.txt in the program's folder, opening and closing the file for every
 * line. The command-line switches are split at commas, and each name, or "all", is turned on
 * through EnableFromCommandLine.
 */
#include "io/DebugService.h"

#include "io/AppPath.h"
#include "core/Environment.h"
#include "io/FileStream.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include <cstdarg>
#include <cstdio>

namespace Brellik::Debug
{
namespace
{
// Longest formatted text in characters; the buffers add one byte for the terminator, and vsnprintf
// cuts anything longer.
constexpr size_t kLogFLimit = 5000;

// Calls apply for every non-empty name of a comma-separated list.
template <class F> void ForEachName(const std::string& list, F apply)
{
    size_t start = 0;
    // Using <= visits the piece after the last comma; empty pieces are skipped, so "frame,,states"
    // gives frame and states, and "" or a trailing comma adds nothing.
    while (start <= list.size())
    {
        size_t comma = list.find(',', start);
        if (comma == std::string::npos)
            comma = list.size();
        if (comma > start)
            apply(list.substr(start, comma - start));
        start = comma + 1;
    }
}
} // namespace

const DebugService::tChannel* DebugService::Find(const std::string& name) const
{
    auto found = m_Channels.find(name);
    return found == m_Channels.end() ? nullptr : &found->second;
}

void DebugService::EnableChannel(const std::string& name, bool enable)
{
    // operator[] creates a missing channel with both flags false, so setting only the file flag
    // leaves it hidden.
    m_Channels[name].Shown = enable;
}

void DebugService::EnableChannelFile(const std::string& name, bool enable)
{
    m_Channels[name].ToFile = enable;
}

bool DebugService::IsChannelEnabled(const std::string& name)
{
    // Find never inserts, so asking about an unknown channel does not create it.
    const tChannel* channel = Find(name);
    return channel && channel->Shown;
}

bool DebugService::IsChannelFileEnabled(const std::string& name)
{
    const tChannel* channel = Find(name);
    return channel && channel->ToFile;
}

void DebugService::Log(const std::string& channel, const std::string& text)
{
    const tChannel* entry = Find(channel);
    if (!entry)
        return;
    bool toFile = entry->ToFile; // the viewer's reply may take a while; read the flags first
    if (entry->Shown)
        LogInfoText(text.c_str());
    if (toFile)
        AppendToFile(text);
}

void DebugService::LogF(const std::string& channel, const char* format, ...)
{
    // Only the shown flag is checked, so a channel whose only flag is the file flag gets nothing
    // from LogF.
    if (!IsChannelEnabled(channel) || !format)
        return;
    char text[kLogFLimit + 1];
    va_list args;
    va_start(args, format);
    int written = std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    // A negative result is a formatting failure, and the text is then dropped.
    if (written < 0)
        return;
    Log(channel, text);
}

void DebugService::AppendToFile(const std::string& text)
{
    std::string path = MakeAppPath("log.txt");
    Brellik::IO::FileStream file;
    // Append mode creates the file when it is missing; on failure the line is lost after a
    // warning.
    if (!file.Open(path, IIOStream::OpenAppend))
    {
        LogWarning("DebugService::Log Cannot open %s", path.c_str());
        return;
    }
    std::string line = text + "\r\n";
    if (file.Write(line.data(), static_cast<uint32_t>(line.size())) != line.size())
        LogWarning("DebugService::Log Cannot write %s", path.c_str());
    file.Close();
}

void DebugService::EnableFromCommandLine(const std::string& name, bool toFile)
{
    std::vector<std::string> names;
    if (name == kAllChannels)
        names.assign(std::begin(kChannelNames), std::end(kChannelNames));
    else
    {
        names.push_back(name);
        if (std::find_if(std::begin(kChannelNames), std::end(kChannelNames),
                         [&name](const char* known) { return name == known; }) == std::end(kChannelNames))
            LogWarning("DebugService: no channel \"%s\" in the engine (it has frame, plugins, states; all for every one)",
                       name.c_str());
    }
    for (const std::string& each : names)
    {
        EnableChannel(each, true);
        // EnableChannel runs in both cases, so "/logtofile:" also shows the channel.
        if (toFile)
            EnableChannelFile(each, true);
    }
}

bool DebugService::ApplyCommandLineArgument(const std::string& argument)
{
    static const std::string kLog = "/log:";
    static const std::string kLogToFile = "/logtofile:";
    // The two prefixes differ at their fifth character, so "/log:" never matches a "/logtofile:"
    // argument.
    if (argument.compare(0, kLog.size(), kLog) == 0)
    {
        ForEachName(argument.substr(kLog.size()),
                    [this](const std::string& name) { EnableFromCommandLine(name, false); });
        return true;
    }
    if (argument.compare(0, kLogToFile.size(), kLogToFile) == 0)
    {
        ForEachName(argument.substr(kLogToFile.size()),
                    [this](const std::string& name) { EnableFromCommandLine(name, true); });
        return true;
    }
    return false;
}

void ChannelLog(const char* channel, const char* format, ...)
{
    // Null when no service is registered as "Logger" or when it is not an IDebugService; as in
    // LogF, only the shown flag is tested.
    auto* debug = dynamic_cast<IDebugService*>(GetEnvironment().GetService("Logger"));
    if (!debug || !format || !debug->IsChannelEnabled(channel))
        return;
    char text[kLogFLimit + 1];
    va_list args;
    va_start(args, format);
    int written = std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    if (written >= 0)
        debug->Log(channel, text);
}
} // namespace Brellik::Debug
