// The Framework base of the application: the settings registry and the volume and
// language it applies, the settings file, the command line and the per-user files.
#include "framework/CXFrameApp.h"

#include "assets/XAssetLoader.h"
#include "core/Log.h"
#include "interfaces/XMusic.h"
#include "interfaces/XSound.h"
#include "io/AppPath.h"

#include <algorithm>

namespace Brellik::Gamebase
{
Framework::Framework()
{
    // The destructor removes the same function and context pair; both calls must match.
    AddRegistryListener(&Framework::OnRegistryChanged, this);
}

Framework::~Framework()
{
    RemoveRegistryListener(&Framework::OnRegistryChanged, this);
}

void Framework::OnRegistryChanged(void* context, const std::string& key, int)
{
    // context is the this pointer registered in the constructor; the int argument is not used.
    Framework* frame = static_cast<Framework*>(context);
    if (key == "FX.Volume")
    {
        // Any text may arrive here ("[set]", the console): percentages only.
        frame->m_Settings.FXVolume = std::clamp(frame->GetInt(key), MinVolume, MaxVolume);
        // The clamped value is kept in m_Settings even without a sound device; only the device
        // call needs one.
        if (frame->m_pSound)
            frame->m_pSound->SetVolume(frame->m_Settings.FXVolume, 1);
    }
    else if (key == "Music.Volume")
    {
        frame->m_Settings.MusicVolume = std::clamp(frame->GetInt(key), MinVolume, MaxVolume);
        if (frame->m_pMusic)
            frame->m_pMusic->SetVolume(frame->m_Settings.MusicVolume);
    }
    else if (key == "GUI.Language")
    {
        // Every table that has texts in that language switches to it; the GUI
        // loader re-translates the screens on the same change.
        const uint32_t language = static_cast<uint32_t>(frame->GetInt(key));
        // Tables without a text set for that language keep their current one, so a language with
        // no texts changes nothing in them.
        for (const auto& [name, table] : frame->m_TextDatabase.Tables())
            if (table->HasSet(language))
                table->CurrentSet = language;
    }
}

bool Framework::SaveSettings(IIOStream& stream)
{
    return WriteSettings(stream, m_Settings);
}

bool Framework::LoadSettings(IIOStream& stream)
{
    return Gamebase::LoadSettings(stream, m_Settings, this, &m_SettingsProblem);
}

bool Framework::LoadSettingsFromUserFile()
{
    return LoadSettingsFile(GetUserFilePath(SettingsFileName),
                            [this](IIOStream& stream, std::string& problem)
                            {
                                // m_SettingsProblem is cleared before each load and copied out
                                // afterwards, so the file helper reports only this load's problem.
                                m_SettingsProblem.clear();
                                const bool loaded = LoadSettings(stream);
                                problem = m_SettingsProblem;
                                return loaded;
                            });
}

bool Framework::SaveSettingsToUserFile()
{
    return SaveSettingsFile(GetUserFilePath(SettingsFileName),
                            [this](IIOStream& stream) { return SaveSettings(stream); });
}

void Framework::SetCommandLine(const std::string& commandLine)
{
    m_CommandLine = commandLine;
}

void Framework::SetCommandLine(int argc, const char* const* argv)
{
    std::string line;
    // Example: {"game", "My Files", "-x"} becomes game "My Files" -x, which SplitCommandLine turns
    // back into the same three arguments.
    for (int i = 0; i < argc; ++i)
    {
        // Null entries are skipped rather than ending the list.
        if (!argv || !argv[i])
            continue;
        std::string argument = argv[i];
        if (!line.empty())
            line += ' ';
        // An argument holding a double quote cannot be quoted; it is passed as is.
        if (argument.find(' ') != std::string::npos && argument.find('"') == std::string::npos)
            line += '"' + argument + '"';
        else
            line += argument;
    }
    m_CommandLine = line;
}

std::vector<std::string> Framework::SplitCommandLine(const std::string& commandLine)
{
    std::vector<std::string> arguments;
    std::string current;
    bool quoted = false;
    // Quotes both group and separate: a"b c"d yields a, b c and d; an empty pair "" adds nothing,
    // and an unclosed quote keeps the rest as one final argument.
    for (char c : commandLine)
    {
        if (quoted)
        {
            if (c == '"')
            {
                quoted = false;
                if (!current.empty())
                    arguments.push_back(current);
                current.clear();
            }
            else
                current += c;
        }
        else if (c == '"')
        {
            if (!current.empty())
                arguments.push_back(current);
            current.clear();
            quoted = true;
        }
        else if (c == ' ')
        {
            if (!current.empty())
                arguments.push_back(current);
            current.clear();
        }
        else
            current += c;
    }
    if (!current.empty())
        arguments.push_back(current);
    return arguments;
}

void Framework::ParseCommandLine()
{
    // HasSwitch reads m_Arguments, so this must run after SetCommandLine; a later SetCommandLine
    // takes effect only after another call.
    m_Arguments = SplitCommandLine(m_CommandLine);
}

bool Framework::HasSwitch(const std::string& name) const
{
    // A switch is '-' or '/' followed by exactly the name, compared case-sensitively: for
    // "window", "-window" and "/window" match but "--window" and "-windowed" do not.
    for (const std::string& argument : m_Arguments)
        if (argument.size() == name.size() + 1 && (argument[0] == '-' || argument[0] == '/') &&
            argument.compare(1, std::string::npos, name) == 0)
            return true;
    return false;
}

bool Framework::SetAssetProject(const std::string& projectFile, const std::string& userFolder)
{
    // The paths are stored before either step can fail; an empty user folder skips creation, and
    // an empty result from CreateUserFolder counts as failure.
    m_AssetProject = projectFile;
    m_UserFolder = userFolder;
    if (!userFolder.empty() && CreateUserFolder(userFolder).empty())
    {
        LogError("Framework::SetAssetProject cannot create the user folder %s", userFolder.c_str());
        return false;
    }
    return Vantor::Asset::XAssetLoader::Instance().LoadProject(projectFile);
}

std::string Framework::GetUserFilePath(const std::string& fileName) const
{
    // Empty parts are skipped, and a '/' is added only when the path does not already end in a
    // separator: "D:\Data", "Game", "settings.ini" gives "D:\Data/Game/settings.ini".
    auto join = [](std::string path, const std::string& part)
    {
        if (part.empty())
            return path;
        if (!path.empty() && path.back() != '\\' && path.back() != '/')
            path += '/';
        return path + part;
    };
    return join(join(GetAppDataFolder(), m_UserFolder), fileName);
}

} // namespace Brellik::Gamebase
