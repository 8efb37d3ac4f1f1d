// The part of the file functions both backends share.
#include "platform/FileSystem.h"

#include "platform/Backend.h"

#include <algorithm>

namespace Platform
{
std::string ToNativePath(const char* path)
{
    std::string native = path ? path : "";
    std::replace(native.begin(), native.end(), Backend::kOtherSeparator, Backend::kSeparator);
    return native;
}
} // namespace Platform
