// Where F3 puts its pictures, and the short line that says so on the screen.
//
// A shot goes into the program folder while a file can be made there (a build from
// source) and otherwise into the per-user folder's "screenshots" folder (an installed
// game), as the editor does with levels. Its number is the first free one, so the
// shots of an earlier session stay as they are.
#pragma once

#include <cstdint>
#include <string>

class XRenderer;
class XFont;

namespace Brellik::Gamebase
{
// Makes the file for the next shot, empty, and returns its path: "shotN.tga" with N
// the first number above lastNumber that no file in the folder uses, in
// programFolder when a file can be created there and no package installed it, else
// in userFolder (made with its parents when missing). lastNumber becomes N. Empty
// when neither folder takes it.
std::string ReserveScreenshotFile(const std::string& programFolder, const std::string& userFolder,
                                  int& lastNumber);
// The editor's rule for an installed game: a program folder holding the package's
// marker file "packaged", or lying under /usr/ but not /usr/local/, is never written
// to, even by a user who could.
bool IsInstalledProgramFolder(const std::string& programFolder);

// One line of text at the top of the window for a few seconds (wall-clock time, so
// it also fades while the console stops the game).
class FrameNotice
{
public:
    static constexpr double ShowSeconds = 4.0; // seconds a line stays
    static constexpr int Height = 22; // height of the band in pixels

    // Shows the text from now on for ShowSeconds.
    void Show(const std::string& text, double now);
    // The line to draw at this time; empty when none.
    const std::string& Current(double now);
    // A dark band across the top with the line in white, drawn over everything.
    void Draw(XRenderer& renderer, XFont* font, int width, double now);

private:
    std::string m_Text;
    double m_Until = 0.0;
};
} // namespace Brellik::Gamebase
