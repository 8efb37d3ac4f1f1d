#include "io/Path.h"

#include "core/Log.h"
#include "io/TextEncoding.h"
#include "platform/FileSystem.h"

namespace
{
bool IsSeparator(char c, const std::string& separators)
{
    return separators.find(c) != std::string::npos;
}
} // namespace

std::string PathDirectory(const std::string& path, const std::string& separators)
{
    const size_t at = path.find_last_of(separators);
    return at == std::string::npos ? std::string() : path.substr(0, at);
}

std::string PathJoin(const std::string& folder, const std::string& name, const std::string& separators)
{
    std::string out = folder;
    if (!out.empty() && !separators.empty() && !IsSeparator(out.back(), separators))
        out += separators[0];
    if (!name.empty() && IsSeparator(name[0], separators))
        out.append(name, 1, std::string::npos);
    else
        out += name;
    return out;
}

namespace Win::Util
{
std::u16string ToLongPath(const std::string& path)
{
    std::string normal = ReplaceAll(path, "\\.\\", "\\");
    normal = ReplaceAll(normal, "/", "\\");
    std::u16string wide = u"\\\\?\\" + Utf8ToUtf16(normal);
    for (char16_t& unit : wide)
        if (unit == u'/')
            unit = u'\\';
    return wide;
}

bool DirectoryExists(const std::string& path)
{
    return Platform::IsDirectory(path.c_str());
}

// Walks the path and makes each folder it names, parents first. A folder ends before
// a separator, a double quote or the end of the path; separators and quotes that end
// the prefix are trimmed, so doubled or trailing separators make no folder of their
// own. A leading separator (the root) and a drive name such as "C:" are never made.
bool CreateSubDir(const std::string& path, const std::string& separators)
{
    std::string prefix;
    for (size_t i = 0; i < path.size(); ++i)
    {
        prefix += path[i];
        const bool last = i + 1 == path.size();
        if (!last && !IsSeparator(path[i + 1], separators) && path[i + 1] != '"')
            continue;
        while (prefix.size() > 1 && (IsSeparator(prefix.back(), separators) || prefix.back() == '"'))
            prefix.pop_back();
        if (prefix.size() == 1 && (IsSeparator(prefix[0], separators) || prefix[0] == '"'))
            continue;
        if (prefix.size() == 2 && prefix[1] == ':')
            continue;
        if (DirectoryExists(prefix))
            continue;
        if (!Platform::CreateDirectory(prefix.c_str()))
        {
            const uint32_t error = Platform::LastError();
            if (!Platform::IsAlreadyExistsError(error))
            {
                LogInfo("Win::Util::CreateSubDir  Failed to create directory %s (%x)", prefix.c_str(), error);
                return false;
            }
        }
    }
    return true;
}
} // namespace Win::Util
