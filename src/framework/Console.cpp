/*
 * Keeps the console's printed history and its input line, turns typed UTF-16 units into UTF-8
 * text, runs entered lines as commands, and lays out and draws the panel. Enter hands the line to
 * the host, which calls ExecuteConsoleLine with it later. Command output goes through Print into
 * the bounded history, and HistoryLayout places that history above the input line. Steps that need
 * the host check m_Host first.
 */
#include "framework/Console.h"

#include "framework/LocalRegistry.h"
#include "interfaces/XInput.h"
#include "interfaces/XRenderer.h"

#include <cstdarg>
#include <cstdio>

namespace
{
// The constructor registers these with the tokenizer; ExecuteConsoleLine does not use them and
// matches the raw line.
const char* const Keywords[] = {"set",  "inc",   "dec",  "erase", "toggle", "quit",
                                "help", "sound", "play", "stop",  "loop",   "info"};

// Encodes one code point as 1 to 4 bytes, chosen by its range; for example 0xE9 is below 0x800 and
// becomes 0xC3 0xA9.
void AppendUtf8(std::string& out, uint32_t c)
{
    if (c < 0x80)
        out.push_back(char(c));
    else if (c < 0x800)
    {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
    else if (c < 0x10000)
    {
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
    else
    {
        out.push_back(char(0xF0 | (c >> 18)));
        out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

// What "help" prints, one line a command.
const char* const HelpLines[] = {
    "Commands:",
    "KEY=VALUE - sets a setting, e.g. FX.Volume=40 or GUI.Language=1",
    "set - lists every setting with its value (so does any line containing \"set\")",
    "SwitchRenderer LIBRARY - loads another renderer library, e.g. SwitchRenderer GfxCore.dll",
    "help - lists these commands",
    "quit - ends the game",
};

// Removes the last character, a whole UTF-8 sequence, so the line stays valid text.
void RemoveLastCharacter(std::string& line)
{
    if (line.empty())
        return;
    size_t pos = line.size() - 1;
    // Steps back over continuation bytes (10xxxxxx) to the lead byte; for "aé" (61 C3 A9) pos
    // moves from 2 to 1 and the erase leaves "a". Stopping at 0 lets a one-character line empty
    // completely.
    while (pos > 0 && (static_cast<unsigned char>(line[pos]) & 0xC0) == 0x80)
        --pos;
    line.erase(pos);
}
} // namespace

Console::Console()
{
    for (const char* keyword : Keywords)
        m_Tokenizer.AddSymbol(keyword);
}

void Console::ProcessCommand(const std::string& text)
{
    HandleCommand(m_Tokenizer.Tokenize(text), text);
}

void Console::HandleCommand(const Brellik::CTokenizer::TokenList&, const std::string&) {}

void Console::Print(const char* format, ...)
{
    // vsnprintf writes at most PrintLimit characters plus the terminator, so longer output is cut;
    // a negative result stores an empty line instead.
    char buffer[PrintLimit + 1];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    if (n < 0)
        buffer[0] = 0;
    m_History.emplace_back(buffer);
    while (m_History.size() > HistoryLines)
        m_History.pop_front();
}

void Console::ToggleConsole()
{
    m_Visible = !m_Visible;
    if (!m_Host)
        return;
    XInput* input = m_Host->ConsoleInput();
    if (m_Visible)
    {
        if (input)
            input->Release();
        if (!m_Host->ConsoleRenderer())
            m_Host->InvalidateConsoleWindow();
    }
    else if (input)
        input->Initialize(m_Host->ConsoleEnvironment(), m_Host->ConsoleWindow());
}

void Console::ConsoleChar(uint32_t character)
{
    if (character == 13)
    {
        // The line is copied and the input cleared before the host gets it, so whatever
        // SendConsoleLine does already sees an empty input line.
        const std::string line = m_Line;
        m_Line.clear();
        m_HighSurrogate = 0;
        if (m_Host)
            m_Host->SendConsoleLine(line);
    }
    else if (character == 8)
    {
        m_HighSurrogate = 0;
        RemoveLastCharacter(m_Line);
    }
    else if (character > 31)
    {
        if (character >= 0xD800 && character < 0xDC00)
            m_HighSurrogate = static_cast<uint16_t>(character); // waits for its second half
        else if (character >= 0xDC00 && character < 0xE000)
        {
            // Example: U+1F600 arrives as 0xD83D then 0xDE00; 0x10000 + (0x3D << 10) + 0x200 gives
            // 0x1F600, appended as four bytes.
            if (m_HighSurrogate)
                AppendUtf8(m_Line, 0x10000 + ((m_HighSurrogate - 0xD800u) << 10) + (character - 0xDC00u));
            m_HighSurrogate = 0; // a lone second half is dropped
        }
        else
        {
            m_HighSurrogate = 0;
            AppendUtf8(m_Line, character);
        }
    }
    if (m_Host && !m_Host->ConsoleRenderer())
        m_Host->InvalidateConsoleWindow();
}

void Console::ExecuteConsoleLine(const std::string& line)
{
    if (line == "quit")
    {
        if (m_Host)
            m_Host->QuitFromConsole();
        return;
    }
    // The key=value test runs before "help" and the "set" listing, so "set=1" stores a setting
    // named "set"; a line starting with "=" does nothing.
    const size_t equals = line.find('=');
    if (equals != std::string::npos)
    {
        if (equals == 0)
            return;
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        if (Brellik::LocalRegistry* registry = m_Host ? m_Host->ConsoleRegistry() : nullptr)
            registry->SetValue(key, value);
        Print("%s set to %s", key.c_str(), value.c_str());
        return;
    }
    if (line == "help")
    {
        for (const char* text : HelpLines)
            Print("%s", text);
        return;
    }
    static const std::string switchCommand = "SwitchRenderer ";
    if (line.compare(0, switchCommand.size(), switchCommand) == 0)
    {
        if (m_Host)
            m_Host->SwitchRendererFromConsole(line.substr(switchCommand.size()));
        return;
    }
    if (line.find("set") != std::string::npos)
    {
        Brellik::LocalRegistry* registry = m_Host ? m_Host->ConsoleRegistry() : nullptr;
        if (!registry)
            return;
        for (const auto& [key, value] : registry->GetValues())
            Print("%s=%s", key.c_str(), value.c_str());
    }
}

std::vector<Console::tConsoleLine> Console::HistoryLayout(int clientHeight) const
{
    std::vector<tConsoleLine> lines;
    // Example for a client height of 480: the input line is at 460 and the newest history line at
    // 444, then 430 and so on while y is at least PanelTop, which fits 30 lines.
    int y = InputLineY(clientHeight) - HistoryGap;
    for (auto it = m_History.rbegin(); it != m_History.rend() && y >= PanelTop; ++it)
    {
        // Text points into m_History, so use the layout before a later Print can drop that line.
        lines.push_back(tConsoleLine{y, &*it});
        y -= LineHeight;
    }
    return lines;
}

void Console::DrawConsole(XRenderer& renderer)
{
    if (!m_Font)
    {
        // The call that makes the font draws nothing; the panel appears on the next draw, also
        // after ForgetConsoleFont.
        m_Font = renderer.CreateDefaultFont();
        return;
    }
    const int height = m_Host ? m_Host->ConsoleClientHeight() : 0;
    renderer.FillRect(0, PanelTop, renderer.Width(), height - PanelTop, PanelColor, 0, 0, 0, 0);
    renderer.SetDrawMode(3);
    for (const tConsoleLine& line : HistoryLayout(height))
        renderer.DrawText(m_Font, TextX, line.Y, line.Text->c_str(), 0xFFFFFFFFu, 0);
    renderer.DrawText(m_Font, TextX, InputLineY(height), InputLineText().c_str(), 0xFFFFFFFFu, 0);
}
