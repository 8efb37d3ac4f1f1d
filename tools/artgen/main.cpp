// artgen: draws the game's pictures and writes the asset project that names them.
//
//   artgen CONTENT [GUI-DESCRIPTION.xml...]
//                           writes CONTENT/gfx/tiles.png, units.png, gui.png and
//                           CONTENT/Vesk.AssetProject; the GUI descriptions go into
//                           its GUIComponent group. The project in the repository is
//                           made with: artgen content content-src/showcase-screen.xml
//   artgen preview OUT.png  a sample room built from the tiles and objects, lit
//                           and unlit, for looking at the art
//   artgen level LEVEL.txt OUT.png
//                           a level text drawn whole, unlit, at half size
//   artgen sprites OUT.png [PREFIX [SCALE]]
//                           object pictures, frames and GUI pieces enlarged
//   artgen icon SIZE OUT.png
//   artgen ico OUT.ico       the same icon at 16 to 256 pixels in one Windows icon file
//                           the program's icon (the portal) on a square of SIZE pixels
//
// The output depends on nothing but this code; the generated files are kept in
// the repository so that building the game needs no generator run.
#include "Art.h"
#include "game/TileCatalogue.h"
#include "io/FileStream.h"
#include "platform/CommandLine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <vector>

using namespace ArtGen;

namespace
{
// The text's lines without their line feeds; a last line feed ends no extra line.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

const char* const EdgeNames[8] = {"TopLeft", "Top",        "TopRight", "Left",
                                  "Right",   "BottomLeft", "Bottom",   "BottomRight"};

// Sounds made by soundgen, named as the game plays them.
const char* const Sounds[][2] = {
    {"Steps", "sounds/steps.wav"},         {"Hurt", "sounds/hurt.wav"},
    {"Pickup", "sounds/pickup.wav"},       {"Door", "sounds/door.wav"},
    {"LightFire", "sounds/lightfire.wav"}, {"PressurePlate", "sounds/pressureplate.wav"},
    {"Spikes", "sounds/spikes.wav"},       {"Random.1", "sounds/drip.wav"},
    {"Random.2", "sounds/stone.wav"},      {"Random.3", "sounds/wind.wav"},
    {"Random.4", "sounds/groan.wav"},
};

struct tSection
{
    std::string Name;
    std::string Image;
    int X, Y, W, H;
};

// Packs pictures left to right in rows, with a transparent gap so that
// filtering never bleeds one picture into the next.
class Atlas
{
public:
    Atlas(std::string name, int width) : name(std::move(name)), width(width) {}

    void Add(const std::string& sectionName, const Canvas& picture)
    {
        constexpr int gap = 2;
        if (x + picture.Width() > width)
        {
            x = 0;
            y += rowHeight + gap;
            rowHeight = 0;
        }
        sections.push_back({sectionName, name, x, y, picture.Width(), picture.Height()});
        pictures.push_back(picture);
        x += picture.Width() + gap;
        rowHeight = std::max(rowHeight, picture.Height());
    }

    Canvas Render() const
    {
        Canvas out(width, y + rowHeight);
        for (size_t i = 0; i < pictures.size(); ++i)
            out.Draw(pictures[i], sections[i].X, sections[i].Y);
        return out;
    }

    const std::vector<tSection>& Sections() const { return sections; }

private:
    std::string name;
    int width;
    int x = 0, y = 0, rowHeight = 0;
    std::vector<tSection> sections;
    std::vector<Canvas> pictures;
};

// Tiles sit in a fixed grid of 8 columns, in catalogue order, without gaps so the
// sheet is easy to read; tiles are opaque and drawn at their exact size.
std::vector<tSection> TileSections()
{
    std::vector<tSection> sections;
    for (int i = 0; i < 31; ++i)
        sections.push_back({Gloamrun::TileName(i), "Tiles", (i % 8) * 40, (i / 8) * 40, 40, 40});
    return sections;
}

Canvas TileSheet(const std::vector<Canvas>& tiles)
{
    Canvas sheet(320, 160);
    for (size_t i = 0; i < tiles.size(); ++i)
        sheet.Draw(tiles[i], static_cast<int>(i % 8) * 40, static_cast<int>(i / 8) * 40);
    return sheet;
}

std::string Escape(const std::string& text)
{
    std::string out;
    for (char c : text)
        switch (c)
        {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    return out;
}

bool WriteProject(const std::string& path, const std::vector<tSection>& sections,
                  const std::vector<tAnimation>& animations, const std::vector<std::string>& guiDescriptions)
{
    std::string x;
    x += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    x += "<!-- Written by tools/artgen: edit the generator, not this file. -->\n";
    x += "<AssetProject>\n";
    x += "  <AssetGroup Type=\"Textbase\">\n    <Textbase Name=\"Texts\" File=\"data/texts.db\"/>\n  "
         "</AssetGroup>\n";
    x += "  <AssetGroup Type=\"Image\">\n";
    x += "    <Image Name=\"Tiles\" File=\"gfx/tiles.png\"/>\n";
    x += "    <Image Name=\"Units\" File=\"gfx/units.png\"/>\n";
    x += "    <Image Name=\"GUI\" File=\"gfx/gui.png\"/>\n";
    x += "  </AssetGroup>\n";
    x += "  <AssetGroup Type=\"ImageSection\">\n";
    for (const tSection& s : sections)
    {
        char line[256];
        std::snprintf(
            line, sizeof line,
            "    <Section Name=\"%s\" Image=\"%s\" X=\"%d\" Y=\"%d\" W=\"%d\" H=\"%d\" Flags=\"0\"/>\n",
            Escape(s.Name).c_str(), s.Image.c_str(), s.X, s.Y, s.W, s.H);
        x += line;
    }
    x += "  </AssetGroup>\n";
    x += "  <AssetGroup Type=\"Animation\">\n";
    for (const tAnimation& a : animations)
    {
        x += "    <Animation Name=\"" + a.Name + "\">\n";
        for (size_t i = 0; i < a.Frames.size(); ++i)
            x += "      <Frame Section=\"" + a.Name + "." + std::to_string(i) + "\" Length=\"" +
                 std::to_string(a.FrameLength) + "\"/>\n";
        x += "    </Animation>\n";
    }
    x += "  </AssetGroup>\n";
    // "GUI" carries the menu, the messages and the title (drawn four times as
    // large, so a serif face with firm strokes); "Small" the editor's two lines.
    x += "  <AssetGroup Type=\"Font\">\n";
    x += "    <Font Name=\"GUI\" File=\"fonts/DejaVuSerif-Bold.ttf\" Size=\"20\"/>\n";
    x += "    <Font Name=\"Small\" File=\"fonts/DejaVuSans.ttf\" Size=\"9\"/>\n";
    x += "    <Font Name=\"GUI.Default\" File=\"fonts/DejaVuSans.ttf\" Size=\"14\"/>\n";
    x += "  </AssetGroup>\n";
    x += "  <AssetGroup Type=\"Sound\">\n";
    for (const auto& sound : Sounds)
        x += std::string("    <Sound Name=\"") + sound[0] + "\" File=\"" + sound[1] + "\"/>\n";
    x += "  </AssetGroup>\n";
    // The engine's XML reader separates attributes by spaces only: one line per tag.
    x += "  <AssetGroup Type=\"GUIComponent\" TextTable=\"GUI\" Font=\"GUI.Default\"";
    for (const char* edge : EdgeNames)
        x += std::string(" Edge") + edge + "=\"GUI.Edge." + edge + "\"";
    // Text colours read against their backgrounds (contrast at least 4.5 : 1).
    x +=
        " Color.BTNFACE=\"FF261F2E\" Color.BTNTEXT=\"FFE8DCC8\" Color.WINDOW=\"FF1A1620\""
        " Color.WINDOWTEXT=\"FFE8DCC8\" Color.HIGHLIGHT=\"FF8C5FBE\" Color.HIGHLIGHTTEXT=\"FFFFFFFF\""
        " Color.BTNHIGHLIGHT=\"FFFFF4DC\" Color.GRAYTEXT=\"FF9C92A4\" Color.INFOBK=\"FF3A2F4A\""
        " Color.INFOTEXT=\"FFF6EEDC\" Color.CURSOR=\"FFF6EEDC\" Color.ACTIVECAPTION=\"FF5A3A80\""
        " Color.GRADIENTACTIVECAPTION=\"FF2E2240\" Color.CAPTIONTEXT=\"FFFFFFFF\" Color.HOTLIGHT=\"FF46385E\""
        " Color.HOTLIGHTTEXT=\"FFFFFFFF\" Color.THREEDDKSHADOW=\"FF8C6A3C\">\n";
    // Which pieces and pictures each widget class takes over the panel frame above.
    auto pieces = [](const std::string& prefix, bool raised, bool sunken)
    {
        std::string a;
        for (const char* edge : EdgeNames)
        {
            if (raised)
                a += std::string(" Edge") + edge + "=\"" + prefix + ".Edge." + edge + "\"";
            if (sunken)
                a += std::string(" SunkenEdge") + edge + "=\"" + prefix + ".Sunken." + edge + "\"";
        }
        return a;
    };
    x += "    <Skin Widget=\"Button\"" + pieces("GUI.Button", true, true) + "/>\n";
    x += "    <Skin Widget=\"Scrollbar.Arrow\"" + pieces("GUI.Small", true, true) + "/>\n";
    x += "    <Skin Widget=\"ComboBox.Button\"" + pieces("GUI.Small", true, true) + "/>\n";
    x += "    <Skin Widget=\"Scrollbar\" CustomSection.ArrowUp=\"GUI.Arrow.Up\" "
         "CustomSection.ArrowDown=\"GUI.Arrow.Down\""
         " CustomSection.ArrowLeft=\"GUI.Arrow.Left\" CustomSection.ArrowRight=\"GUI.Arrow.Right\"/>\n";
    x += "    <Skin Widget=\"ComboBox\" CustomSection.ArrowDown=\"GUI.Arrow.Down\"/>\n";
    x += "    <Skin Widget=\"CheckBox\" CustomSection.CheckboxUnchecked=\"GUI.Check.Off\""
         " CustomSection.CheckboxChecked=\"GUI.Check.On\"/>\n";
    x += "    <Skin Widget=\"RadioButton\" CustomSection.RadioUnchecked=\"GUI.Radio.Off\""
         " CustomSection.RadioChecked=\"GUI.Radio.On\"/>\n";
    x += "    <Skin Widget=\"TreeCtrl\" CustomSection.ToggleMinus=\"GUI.Toggle.Minus\""
         " CustomSection.TogglePlus=\"GUI.Toggle.Plus\"" +
         pieces("GUI.Small", false, true) + "/>\n";
    for (const char* field : {"Edit", "ListBox", "ImageList", "ListCtrl", "ProgressBar"})
        x += std::string("    <Skin Widget=\"") + field + "\"" + pieces("GUI.Small", false, true) + "/>\n";
    x += "    <Component Name=\"Panel\" Class=\"GUI.Component\" Edge=\"4\"/>\n";
    for (const std::string& description : guiDescriptions)
        x += description;
    x += "  </AssetGroup>\n";
    x += "</AssetProject>\n";

    if (!Brellik::IO::WriteFileBytes(path, x.data(), x.size()))
    {
        std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// A GUI description file as it goes into the GUIComponent group: without its XML
// declaration, indented one level deeper.
bool ReadDescription(const std::string& path, std::string& out)
{
    std::string text;
    if (!Brellik::IO::ReadFileBytes(path, text))
    {
        std::fprintf(stderr, "artgen: cannot read %s\n", path.c_str());
        return false;
    }
    for (std::string& line : Lines(text))
    {
        if (line.rfind("<?xml", 0) == 0)
            continue;
        line += '\n';
        out += line == "\n" ? line : "    " + line;
    }
    return true;
}

int Generate(const std::string& content, const std::vector<std::string>& descriptionFiles)
{
    std::vector<std::string> guiDescriptions;
    for (const std::string& file : descriptionFiles)
    {
        std::string text;
        if (!ReadDescription(file, text))
            return 1;
        guiDescriptions.push_back(text);
    }
    const std::vector<Canvas> tiles = MakeTiles();
    std::vector<tSection> sections = TileSections();

    Atlas units("Units", 1024);
    for (const tSprite& sprite : MakeObjectPictures())
        units.Add(sprite.Name, sprite.Picture);
    const std::vector<tAnimation> animations = MakeAnimations();
    for (const tAnimation& a : animations)
        for (size_t i = 0; i < a.Frames.size(); ++i)
            units.Add(a.Name + "." + std::to_string(i), a.Frames[i]);
    sections.insert(sections.end(), units.Sections().begin(), units.Sections().end());

    Atlas gui("GUI", 128);
    // Panels take the 10-pixel frame; push buttons, small parts and sunken fields
    // thinner ones (the skin's "Skin" entries say which class takes which).
    for (const auto& [size, prefix] :
         {std::pair<int, std::string>{10, "GUI"}, {4, "GUI.Button"}, {2, "GUI.Small"}})
    {
        const std::vector<Canvas> pieces = MakeGuiPieces(size);
        for (size_t i = 0; i < pieces.size(); ++i)
            gui.Add(prefix + (i < 8 ? ".Edge." : ".Sunken.") + EdgeNames[i % 8], pieces[i]);
    }
    for (const tSprite& picture : MakeGuiPictures())
        gui.Add(picture.Name, picture.Picture);
    sections.insert(sections.end(), gui.Sections().begin(), gui.Sections().end());

    bool ok = TileSheet(tiles).WritePng(content + "/gfx/tiles.png");
    ok = units.Render().WritePng(content + "/gfx/units.png") && ok;
    ok = gui.Render().WritePng(content + "/gfx/gui.png") && ok;
    ok = WriteProject(content + "/Vesk.AssetProject", sections, animations, guiDescriptions) && ok;
    return ok ? 0 : 1;
}

// ---- preview ----------------------------------------------------------------------

// A small room: '#' brick (shaped like the editor does), 'S' sandstone, 's' broken
// sandstone, ',' broken floor, 'D'/'d' doors, '~' water, 'L'/'l' lightable
// walls, '>' stairs east, ' ' black, '.' gravel.
const char* const Room[] = {
    "####################", "#......#.....~~~...#", "#..##..D.....~~~...#", "#..##..#.....~~~...#",
    "#......#..#....,,..#", "###dd###..#....,,..#", "#......L..SSs......#", "#......L...........>",
    "#....#.##lll########", "#....#.#            ", "######.#            ",
};

int TileFor(char c)
{
    switch (c)
    {
    case '#':
        return 1;
    case 'S':
        return 2;
    case 's':
        return 3;
    case ',':
        return 4;
    case 'D':
        return 5;
    case 'd':
        return 6;
    case ' ':
        return 7;
    case '>':
        return 8;
    case 'L':
        return 28;
    case 'l':
        return 29;
    case '~':
        return 30;
    default:
        return 0;
    }
}

int Preview(const std::string& path)
{
    const std::vector<Canvas> tiles = MakeTiles();
    const int rows = static_cast<int>(sizeof Room / sizeof Room[0]);
    const int cols = static_cast<int>(std::strlen(Room[0]));
    auto wall = [&](int x, int y) { return x >= 0 && y >= 0 && x < cols && y < rows && Room[y][x] == '#'; };
    std::vector<Canvas> objects;
    std::map<std::string, Canvas> byName;
    for (const tSprite& s : MakeObjectPictures())
        byName.emplace(s.Name, s.Picture);
    const std::vector<tAnimation> animations = MakeAnimations();
    for (const tAnimation& a : animations)
        byName.emplace(a.Name, a.Frames[0]);
    byName.emplace("Player.Walk.2", animations[1].Frames[2]);

    Canvas unlit(cols * 40, rows * 40);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x)
        {
            int id = TileFor(Room[y][x]);
            if (id == 1)
                id = 12 + (!wall(x, y - 1) ? 1 : 0) + (!wall(x - 1, y) ? 2 : 0) + (!wall(x, y + 1) ? 4 : 0) +
                     (!wall(x + 1, y) ? 8 : 0);
            unlit.Draw(tiles[static_cast<size_t>(id)], x * 40, y * 40);
        }
    struct tPlace
    {
        const char* name;
        int x, y;
    };
    const tPlace places[] = {
        {"Unit.Switch.Up", 100, 300},   {"Unit.Switch.Down", 140, 300},
        {"Unit.Spikes.Down", 420, 100}, {"Unit.Spikes.Up", 500, 100},
        {"Portal", 680, 220},           {"Shadow.Move", 300, 330},
        {"Shadow.Move", 200, 150},      {"Torch", 60, 60},
        {"Unit.Torch.Unlit", 260, 60},  {"Unit.Key", 160, 200},
        {"Unit.Sceptre", 360, 230},     {"Unit.Shadow.Caught", 620, 220},
        {"Player.Stand", 140, 420},     {"Unit.Lamp", 158, 420},
        {"Player.Walk", 420, 420},      {"Player.Walk.2", 500, 420},
    };
    for (const tPlace& p : places)
    {
        const Canvas& picture = byName.at(p.name);
        unlit.Draw(picture, p.x - picture.Width() / 2, p.y - picture.Height() / 2);
    }
    // Beside it the same room as the game lights it: torch light and a lamp.
    Canvas lit = unlit;
    for (int y = 0; y < lit.Height(); ++y)
        for (int x = 0; x < lit.Width(); ++x)
        {
            auto fall = [&](float lx, float ly, float radius)
            { return std::max(0.0f, 1.0f - std::hypot(x - lx, y - ly) / radius); };
            const float torch = fall(60, 60, 125);
            const float lamp = fall(158, 420, 150);
            const float portal = fall(680, 220, 200);
            Color& c = lit.At(x, y);
            const float r = std::min(1.0f, torch * 1.0f + lamp + portal);
            const float g = std::min(1.0f, torch * 0.9f + lamp + portal * 0.6f);
            const float b = std::min(1.0f, lamp + portal);
            c.r *= r;
            c.g *= g;
            c.b *= b;
        }
    Canvas both(unlit.Width(), unlit.Height() * 2 + 4);
    both.Fill(Rgb(255, 0, 255));
    both.Draw(unlit, 0, 0);
    both.Draw(lit, 0, unlit.Height() + 4);
    return both.WritePng(path) ? 0 : 1;
}
// Every object picture and animation frame enlarged four times on a dark floor.
// A level text (leveltool's form) drawn unlit at half size: the whole level at a glance.
int LevelPicture(const std::string& textPath, const std::string& path)
{
    std::string text;
    if (!Brellik::IO::ReadFileBytes(textPath, text))
    {
        std::fprintf(stderr, "artgen: cannot read %s\n", textPath.c_str());
        return 1;
    }
    std::vector<std::string> lines;
    for (std::string& line : Lines(text))
    {
        while (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] != ';')
            lines.push_back(line);
    }
    int width = 0, height = 0;
    size_t at = 0;
    if (lines.empty() || std::sscanf(lines[0].c_str(), "size %d %d", &width, &height) != 2 || width <= 0 ||
        height <= 0 || width > 512 || height > 512 || lines.size() < static_cast<size_t>(height) + 2)
        return 1;
    at = 2;
    const std::vector<Canvas> tiles = MakeTiles();
    std::map<std::string, Canvas> pictures;
    for (const tSprite& s : MakeObjectPictures())
        pictures.emplace(s.Name, s.Picture);
    for (const tAnimation& a : MakeAnimations())
        pictures.emplace(a.Name, a.Frames[0]);
    const char* const byType[12] = {"Player.Stand",     "Torch",        "Unit.Lamp",
                                    "Unit.Key",         "Shadow.Move",  "Unit.Torch.Unlit",
                                    "Shadow.Move",      "Unit.Sceptre", "Unit.Switch.Up",
                                    "Unit.Spikes.Down", "Portal",       "Unit.Shadow.Caught"};
    Canvas full(width * 40, height * 40);
    for (int y = 0; y < height; ++y, ++at)
        for (int x = 0; x < width && x < static_cast<int>(lines[at].size()); ++x)
        {
            const char c = lines[at][static_cast<size_t>(x)];
            static const std::string chars = ".#%&,|-X><^v0123456789abcdefVH~";
            const size_t id = chars.find(c);
            full.Draw(tiles[id == std::string::npos ? 7 : id], x * 40, y * 40);
        }
    for (++at; at < lines.size(); ++at)
    {
        int type, px, py;
        if (std::sscanf(lines[at].c_str(), "object %d %d %d", &type, &px, &py) != 3 || type < 0 || type > 11)
            continue;
        const Canvas& picture = pictures.at(byType[type]);
        full.Draw(picture, px - picture.Width() / 2, py - picture.Height() / 2);
    }
    Canvas half(full.Width() / 2, full.Height() / 2);
    for (int y = 0; y < half.Height(); ++y)
        for (int x = 0; x < half.Width(); ++x)
        {
            Color sum{0, 0, 0, 0};
            for (int k = 0; k < 4; ++k)
            {
                const Color& p = full.At(2 * x + k % 2, 2 * y + k / 2);
                sum = {sum.r + p.r / 4, sum.g + p.g / 4, sum.b + p.b / 4, sum.a + p.a / 4};
            }
            half.At(x, y) = sum;
        }
    return half.WritePng(path) ? 0 : 1;
}

// Only pictures whose name begins with `prefix` are shown.
int SpriteSheet(const std::string& path, const std::string& prefix, int k)
{
    std::vector<Canvas> all;
    int largest = 8;
    auto take = [&](const std::string& name, const Canvas& c)
    {
        if (name.compare(0, prefix.size(), prefix) != 0)
            return;
        all.push_back(c);
        largest = std::max({largest, c.Width(), c.Height()});
    };
    for (const tSprite& s : MakeObjectPictures())
        take(s.Name, s.Picture);
    for (const tAnimation& a : MakeAnimations())
        for (const Canvas& frame : a.Frames)
            take(a.Name, frame);
    for (const Canvas& g : MakeGuiPieces(10))
        take("GUI", g);
    if (all.empty())
        return 1;
    const int cell = largest * k + 8, columns = std::min<int>(6, static_cast<int>(all.size()));
    const int rows = static_cast<int>((all.size() + columns - 1) / columns);
    Canvas sheet(columns * cell, rows * cell);
    sheet.Fill(Rgb(70, 64, 58));
    for (size_t i = 0; i < all.size(); ++i)
    {
        const Canvas& c = all[i];
        const int ox = static_cast<int>(i % columns) * cell + 4,
                  oy = static_cast<int>(i / columns) * cell + 4;
        for (int y = 0; y < c.Height() * k; ++y)
            for (int x = 0; x < c.Width() * k; ++x)
                sheet.Blend(ox + x, oy + y, c.At(x / k, y / k));
    }
    return sheet.WritePng(path) ? 0 : 1;
}
// A Windows icon file: a directory of images, each stored as a PNG (read by every
// Windows since Vista). Sizes of 256 are written as 0 in the one-byte fields.
int WriteIco(const std::string& path)
{
    static const int sizes[] = {16, 20, 24, 32, 40, 48, 64, 128, 256};
    const size_t count = std::size(sizes);
    std::vector<std::vector<uint8_t>> images;
    for (int size : sizes)
        images.push_back(Portal(0, 8, size).EncodePng());
    std::vector<uint8_t> file;
    auto put16 = [&file](uint32_t v) { file.push_back(uint8_t(v)); file.push_back(uint8_t(v >> 8)); };
    auto put32 = [&put16](uint32_t v) { put16(v & 0xFFFF); put16(v >> 16); };
    put16(0); // reserved
    put16(1); // type: icon
    put16(static_cast<uint32_t>(count));
    uint32_t offset = static_cast<uint32_t>(6 + 16 * count);
    for (size_t i = 0; i < count; ++i)
    {
        file.push_back(static_cast<uint8_t>(sizes[i] & 0xFF)); // width, 0 for 256
        file.push_back(static_cast<uint8_t>(sizes[i] & 0xFF)); // height
        file.push_back(0);                                     // no palette
        file.push_back(0);                                     // reserved
        put16(1);                                              // colour planes
        put16(32);                                             // bits per pixel
        put32(static_cast<uint32_t>(images[i].size()));
        put32(offset);
        offset += static_cast<uint32_t>(images[i].size());
    }
    for (const auto& image : images)
        file.insert(file.end(), image.begin(), image.end());
    if (!Brellik::IO::WriteFileBytes(path, file.data(), file.size()))
    {
        std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    // Paths in UTF-8 whatever the system's code page (Windows hands main() ANSI).
    const std::vector<std::string> a = Platform::CommandLineArguments(argc, argv);
    const size_t n = a.size();
    if (n == 4 && a[1] == "icon")
    {
        const int size = std::atoi(a[2].c_str());
        if (size < 16 || size > 1024)
        {
            std::fprintf(stderr, "artgen icon: SIZE must be 16 to 1024 pixels\n");
            return 2;
        }
        return Portal(0, 8, size).WritePng(a[3]) ? 0 : 1;
    }
    if (n == 3 && a[1] == "ico")
        return WriteIco(a[2]);
    if (n >= 3 && n <= 5 && a[1] == "sprites")
        return SpriteSheet(a[2], n > 3 ? a[3] : "", n > 4 ? std::atoi(a[4].c_str()) : 4);
    if (n == 4 && a[1] == "level")
        return LevelPicture(a[2], a[3]);
    if (n == 3 && a[1] == "preview")
        return Preview(a[2]);
    if (n >= 2 && a[1] != "preview" && a[1] != "level" && a[1] != "sprites" && a[1] != "icon" &&
        a[1] != "ico")
        return Generate(a[1], std::vector<std::string>(a.begin() + 2, a.end()));
    std::fprintf(stderr, "usage: artgen CONTENT [GUI-DESCRIPTION.xml...] | artgen preview OUT.png | "
                         "artgen level LEVEL.txt OUT.png | artgen sprites OUT.png [PREFIX [SCALE]] | "
                         "artgen icon SIZE OUT.png | artgen ico OUT.ico\n");
    return 2;
}
