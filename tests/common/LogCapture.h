// Collects what the engine logs while an instance lives, for tests that check messages.
#pragma once

#include "core/Log.h"

#include <algorithm>
#include <string>
#include <vector>

class LogCapture
{
public:
    LogCapture() { Brellik::Debug::SetLogCapture(&LogCapture::Take, this); }
    ~LogCapture() { Brellik::Debug::SetLogCapture(nullptr, nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines; }
    void Clear() { lines.clear(); }
    // True when some logged text contains the fragment.
    bool Contains(const std::string& fragment) const
    {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
    }
    size_t Count(const std::string& fragment) const
    {
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(fragment) != std::string::npos;
        }));
    }

private:
    static void Take(void* self, const char* text) { static_cast<LogCapture*>(self)->lines.emplace_back(text); }
    std::vector<std::string> lines;
};
