#include "game/CGSCredits.h"

#include "assets/FrameLookups.h"
#include "core/Environment.h"
#include "framework/CXFrameApp.h"
#include "interfaces/XRenderer.h"
#include "game/CGSDone.h"
#include "io/Database.h"

namespace
{
constexpr uint32_t kHeading = 0xFFA0A0A0;
constexpr uint32_t kWhite = 0xFFFFFFFF;

StateClassRegistration<CGSCredits> g_RegisterCredits("GSCredits");
} // namespace

// Headings at x 40 in grey, attributions at x 50 in white. The built-in texts are
// the English entries of the "Credits" table, for when the text database is missing.
const CGSCredits::tCreditLine CGSCredits::Lines[CGSCredits::LineCount] = {
    {40, 40, kHeading, "Music:", -1},
    {50, 70, kWhite, "\"Murkvale\" by the Gloamrun team's music generator", 0},
    {50, 95, kWhite, "Synthesised by our own code: no samples, no recordings", 1},
    {50, 120, kWhite, "Its score and generator: tools/soundgen in our sources", 2},
    {40, 180, kHeading, "Some Sound Effects:", -1},
    {50, 210, kWhite, "All synthesised by the Gloamrun team's tools/soundgen", 3},
    {40, 270, kHeading, "Code:", -1},
    {50, 300, kWhite, "Vantor engine and Gloamrun game by the Gloamrun team", 4},
    {40, 360, kHeading, "Competition:", -1},
    {50, 390, kWhite, "None. Fonts: DejaVu (from Bitstream Vera), free licence", 5},
};

std::string CGSCredits::LineText(const tCreditLine& line)
{
    if (line.Entry < 0)
        return line.Text;
    auto* frame = Brellik::GetEnvironment().GetServiceAs<Brellik::Gamebase::Framework>("GlobalRegistry");
    const Brellik::Database::Table* table = frame ? frame->TextDatabase().FindTable("Credits") : nullptr;
    if (table && table->HasEntry(line.Entry))
    {
        std::string text = table->GetText(line.Entry);
        if (!text.empty())
            return text;
    }
    return line.Text;
}

void CGSCredits::Init()
{
    InitBackToMenu(Menu);
}

void CGSCredits::Update(float elapsedSeconds)
{
    UpdateBackToMenu(*this, Menu, elapsedSeconds);
}

void CGSCredits::Display(XRenderer& renderer)
{
    XFont* font = XFrameApp::Font("GUI");
    renderer.SetDrawMode(6);
    for (const tCreditLine& line : Lines)
        renderer.DrawText(font, line.X, line.Y, LineText(line).c_str(), line.Color, 0);
    Menu.Display(renderer, MenuOffset);
}
