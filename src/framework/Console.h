// The frame's development console: the last 49 printed lines, an input line edited
// with WM_CHAR while the console is shown (F11), and the commands of an entered
// line ("quit", key=value into the settings registry, "SwitchRenderer <library>",
// "help", and a listing of the registry for any line containing "set").
//
// The console reaches the application through IConsoleHost: the application
// implements it and sets itself with SetConsoleHost. Without a host the console
// still keeps its history and input line; commands that need the host do nothing.
#pragma once

#include "core/Log.h" // VANTOR_PRINTF
#include "text/Tokenizer.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

class XRenderer;
class XInput;
class XFont;

namespace Brellik
{
class IEnvironment;
class LocalRegistry;
} // namespace Brellik

// What the console needs of the application (see the top of this file).
class IConsoleHost
{
public:
    virtual ~IConsoleHost() = default;
    virtual XRenderer* ConsoleRenderer() = 0; // null before a renderer is loaded
    virtual XInput* ConsoleInput() = 0;       // null without input
    virtual Brellik::IEnvironment* ConsoleEnvironment() = 0; // the service environment
    virtual void* ConsoleWindow() = 0;          // the main window handle
    virtual void InvalidateConsoleWindow() = 0; // repaint request without a renderer
    virtual int ConsoleClientHeight() = 0;      // the client area's height in pixels
    // Enter: the frame sends frame event 6 with the line, which comes back to
    // ExecuteConsoleLine through the application's frame event handler.
    virtual void SendConsoleLine(const std::string& line) = 0;
    // "quit": exit code 0 and the quit flag.
    virtual void QuitFromConsole() = 0;
    // The settings registry the console reads and writes.
    virtual Brellik::LocalRegistry* ConsoleRegistry() = 0;
    // "SwitchRenderer <library>".
    virtual bool SwitchRendererFromConsole(const std::string& library) = 0;
};

// The development console (see the top of this file).
class Console
{
public:
    static constexpr size_t HistoryLines = 49; // lines of history kept
    static constexpr size_t PrintLimit = 3000; // characters of one printed line
    static constexpr int LineHeight = 14; // pixels from one line to the next
    static constexpr int TextX = 4;       // left margin of the text in pixels
    // The console's panel starts below the play screen's status line (oil, keys) and
    // reaches to the bottom; it is opaque, so nothing of the game shows through.
    static constexpr int PanelTop = 30;
    static constexpr uint32_t PanelColor = 0xFF101018u; // the panel's colour (opaque)
    // The input line sits this far above the bottom, the newest history line one
    // step above it.
    static constexpr int InputLineFromBottom = 20;
    static constexpr int HistoryGap = 16; // pixels between the input line and the newest history line

    // Registers the keywords "set", "inc", "dec", "erase", "toggle", "quit", "help",
    // "sound", "play", "stop", "loop", "info" with the tokenizer.
    Console();
    virtual ~Console() = default;
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Virtual operations in their fixed order (after the destructor).
    // Splits the text into tokens and calls HandleCommand.
    virtual void ProcessCommand(const std::string& text);
    // Nothing here; a derived application may act on commands.
    virtual void HandleCommand(const Brellik::CTokenizer::TokenList& tokens, const std::string& text);

    // Formats (at most 3000 characters) and appends a line; the oldest line goes
    // once there are more than 49.
    void Print(const char* format, ...) VANTOR_PRINTF(2, 3);
    const std::list<std::string>& History() const { return m_History; } // the printed lines, oldest first

    // ---- frame-facing ----
    void SetConsoleHost(IConsoleHost* host) { m_Host = host; }
    bool IsConsoleVisible() const { return m_Visible; } // true while the console is shown
    // Shows or hides; the input interface is released while shown and initialised
    // again when hidden, so the game receives no keys meanwhile.
    void ToggleConsole();
    // One WM_CHAR unit (UTF-16) while the console is visible: 13 sends the line,
    // 8 removes the last character, anything above 31 is appended (as UTF-8).
    void ConsoleChar(uint32_t character);
    const std::string& ConsoleLine() const { return m_Line; } // the input line being typed
    // Frame event 6: the entered line's command.
    void ExecuteConsoleLine(const std::string& line);

    // With a renderer: the first call only makes the console font.
    void DrawConsole(XRenderer& renderer);
    // Forget the font (the window was resized); made again on the next draw.
    void ForgetConsoleFont() { m_Font = nullptr; }

    // Where the history lines go, newest first, inside the panel (for drawing without
    // a renderer too).
    struct tConsoleLine
    {
        int Y;                   // where the line is drawn
        const std::string* Text; // the line's text
    };
    // The history lines placed above the input line in a client area of that height.
    std::vector<tConsoleLine> HistoryLayout(int clientHeight) const;
    // Where the input line is drawn in a client area of that height.
    static int InputLineY(int clientHeight) { return clientHeight - InputLineFromBottom; }
    // The input line as drawn: the line followed by "_".
    std::string InputLineText() const { return m_Line + "_"; }

protected:
    std::list<std::string> m_History;
    Brellik::CTokenizer m_Tokenizer;
    IConsoleHost* m_Host = nullptr;
    bool m_Visible = false;
    std::string m_Line;
    uint16_t m_HighSurrogate = 0; // first half of a character outside the BMP
    XFont* m_Font = nullptr;      // owned by the renderer
};
