// Runs every file of the public image corpus through the format registry:
// "decode" files must decode and match their reference PNGs, "reject" files must
// fail cleanly, "either" files must not crash (and match when they decode), files
// under hostile/ must fail or decode without a crash. Prints counts per format.
#include "StdImageTestUtil.h"
#include "common/LogCapture.h"
#include "graphics/ImageFormatManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

using namespace Brellik::Graphic;

namespace
{
const std::string kCorpus = std::string(VANTOR_CORPORA) + "/images/";

struct tRow
{
    std::string file, format, expected, reference, alpha;
    int frames = 0;
    int tolerance = 0;
};

std::vector<tRow> ReadManifest()
{
    std::vector<tRow> rows;
    std::ifstream in(kCorpus + "MANIFEST.tsv");
    std::string line;
    std::getline(in, line); // column names
    while (std::getline(in, line))
    {
        std::vector<std::string> f;
        std::stringstream ss(line);
        std::string cell;
        while (std::getline(ss, cell, '\t'))
            f.push_back(cell);
        if (f.size() < 12)
            continue;
        tRow r;
        r.file = f[0];
        r.format = f[1];
        r.frames = std::atoi(f[5].c_str());
        r.expected = f[8];
        r.reference = f[9];
        r.tolerance = std::atoi(f[10].c_str());
        r.alpha = f[11];
        rows.push_back(r);
    }
    return rows;
}

// Deliberate departures from the corpus, each for a rule of ours.
const std::map<std::string, std::string> kDeparted = {
    {"gif/pygif-test-suite/max-width.gif", "65535 px wide: above the 16384 px limit of every reader"},
    {"gif/pygif-test-suite/max-height.gif", "65535 px high: above the 16384 px limit of every reader"},
    {"gif/pygif-test-suite/invalid-code.gif", "a corrupt LZW stream keeps the frame as far as it was decoded"},
    {"gif/pygif-test-suite/overflow-codes.gif", "a corrupt LZW stream keeps the frame as far as it was decoded"},
    {"gif/pygif-test-suite/overflow-codes-max.gif", "a corrupt LZW stream keeps the frame as far as it was decoded"},
    {"gif/pygif-test-suite/invalid-colors.gif", "indices beyond a short colour table read as black entries of 256"},
    {"gif/pygif-test-suite/plain-text.gif", "unknown extensions, plain text among them, are skipped"},
    {"gif/pygif-test-suite/no-data.gif", "a GIF without any picture yields no frame"},
    {"ico/image-rs/bmp_v5_with_icc.ico", "the AND mask is read where it lies; this file's colour profile overlaps it"},
};

// Picture rectangles of a GIF's image descriptors, in file order.
struct tRect
{
    int left, top, width, height;
};
std::vector<tRect> GifPictures(const std::vector<uint8_t>& d)
{
    std::vector<tRect> out;
    size_t p = 13;
    if (d.size() < 13)
        return out;
    if (d[10] & 0x80)
        p += 3u << ((d[10] & 7) + 1);
    auto skipBlocks = [&]() {
        while (p < d.size() && d[p] != 0)
            p += d[p] + 1u;
        ++p;
    };
    while (p < d.size())
    {
        const uint8_t b = d[p++];
        if (b == '!')
        {
            ++p;
            skipBlocks();
        }
        else if (b == ',')
        {
            if (p + 9 > d.size())
                break;
            out.push_back({d[p] | (d[p + 1] << 8), d[p + 2] | (d[p + 3] << 8), d[p + 4] | (d[p + 5] << 8),
                           d[p + 6] | (d[p + 7] << 8)});
            const uint8_t flags = d[p + 8];
            p += 9;
            if (flags & 0x80)
                p += 3u << ((flags & 7) + 1);
            ++p; // code size
            skipBlocks();
        }
        else
            break;
    }
    return out;
}

// Compares one decoded frame with its reference; returns an empty text or what differs.
std::string CompareFrame(const tRow& row, const tImageFrame& frame, const std::string& refPath,
                         const tRect* gifRect)
{
    int rw = 0, rh = 0;
    std::vector<uint8_t> ref;
    if (!StdImageTest::ReadReferencePng(refPath, rw, rh, ref))
        return "reference unreadable";
    const tImageLayer& layer = frame.layers.front();
    const ImageData& image = *layer.image;
    if (image.width != rw || image.height != rh)
        return "size " + std::to_string(image.width) + "x" + std::to_string(image.height) + " vs " +
               std::to_string(rw) + "x" + std::to_string(rh);
    const bool isGif = row.format == "gif";
    std::vector<uint8_t> ours = StdImageTest::LayerRGBA(layer, isGif);
    // Alpha only where the engine keeps it: masks, A8R8G8B8 and the GIF key.
    const bool haveAlpha = layer.mask || image.format == A8R8G8B8 || (isGif && image.transparent);
    const bool compareAlpha = row.alpha != "ignore" && haveAlpha;
    // 5-6-5 bitmaps are held as X1R5G5B5: green keeps 5 bits.
    const bool narrowedGreen = image.format == X1R5G5B5 &&
                               (row.file.find("565") != std::string::npos || row.file.find("R5_G6_B5") != std::string::npos);
    int bad = 0;
    std::string first;
    for (int y = 0; y < rh; ++y)
        for (int x = 0; x < rw; ++x)
        {
            if (gifRect && (x < gifRect->left || y < gifRect->top || x >= gifRect->left + gifRect->width ||
                            y >= gifRect->top + gifRect->height))
                continue;
            const uint8_t* o = &ours[(static_cast<size_t>(y) * rw + x) * 4];
            const uint8_t* r = &ref[(static_cast<size_t>(y) * rw + x) * 4];
            if (isGif && o[3] == 0)
                continue; // transparent in this frame: the reference shows what lies below
            if (r[3] == 0 && (!compareAlpha || o[3] == 0))
                continue;
            bool same = true;
            for (int c = 0; c < 3; ++c)
            {
                const int tol = (narrowedGreen && c == 1) ? 9 : row.tolerance;
                if (std::abs(o[c] - r[c]) > tol)
                    same = false;
            }
            if (compareAlpha && std::abs(o[3] - r[3]) > row.tolerance)
                same = false;
            if (!same && bad++ == 0)
            {
                char text[160];
                std::snprintf(text, sizeof text, "pixel %d,%d ours %d,%d,%d,%d ref %d,%d,%d,%d", x, y, o[0], o[1],
                              o[2], o[3], r[0], r[1], r[2], r[3]);
                first = text;
            }
        }
    return bad ? std::to_string(bad) + " pixels differ, first " + first : "";
}

// Our GIF frames are the pictures themselves, not composited with earlier ones.
// With as many frames as the reference each is compared inside its rectangle;
// otherwise see below.
std::string CompareGif(const tRow& row, const ImageSet& set, const std::vector<tRect>& rects,
                       const std::string& refBase, size_t refFrames)
{
    if (set.frames.size() == refFrames && rects.size() >= refFrames)
    {
        for (size_t f = 0; f < refFrames; ++f)
        {
            const std::string diff =
                CompareFrame(row, set.frames[f], refBase + "f" + std::to_string(f) + ".png", &rects[f]);
            if (!diff.empty())
                return "frame " + std::to_string(f) + ": " + diff;
        }
        return "";
    }
    // Pictures without display times show together: the last lies on top of the last
    // reference frame. Timed pictures are an animation whose reference holds fewer
    // frames: the first ones correspond.
    const size_t count = std::min(set.frames.size(), rects.size());
    if (count == 0)
        return "no picture rectangle";
    const bool timed = set.frames.front().timeMs > 0;
    const size_t ours = timed ? 0 : count - 1;
    const size_t theirs = timed ? 0 : refFrames - 1;
    const std::string diff =
        CompareFrame(row, set.frames[ours], refBase + "f" + std::to_string(theirs) + ".png", &rects[ours]);
    return diff.empty() ? "" : "picture " + std::to_string(ours) + " of " + std::to_string(set.frames.size()) + ": " + diff;
}

struct tCounts
{
    int pass = 0, fail = 0, departed = 0;
};
} // namespace

TEST(StandardFormatsCorpus, EveryFileBehavesAsTheManifestSays)
{
    if (!std::filesystem::exists(kCorpus + "MANIFEST.tsv"))
        GTEST_SKIP() << "image corpus not present";
    const std::vector<tRow> rows = ReadManifest();
    ASSERT_FALSE(rows.empty());
    ImageFormatManager& manager = ImageFormatManager::Instance();
    std::map<std::string, tCounts> counts;
    std::vector<std::string> failures;

    for (const tRow& row : rows)
    {
        const std::string path = kCorpus + row.file;
        const bool hostile = row.file.rfind("hostile/", 0) == 0;
        std::unique_ptr<ImageSet> set;
        {
            LogCapture quiet; // readers log every refusal; keep the output readable
            set = manager.LoadSet(path);
        }
        const bool decoded = set && set->FirstImage() && set->FirstImage()->HasPixels();
        std::string problem;
        if (row.expected == "reject" && !hostile)
        {
            if (decoded)
                problem = "decoded a file that must be refused";
        }
        else if (row.expected == "decode" && !decoded)
            problem = "not decoded";
        else if (decoded && !hostile && row.reference != "-" && !row.reference.empty())
        {
            // "reference/…/name.f0.png (+N frames)": the other frames are .f1.png and so on.
            const std::string refBase = kCorpus + row.reference.substr(0, row.reference.find(".f0.png") + 1);
            size_t refFrames = 0;
            while (std::filesystem::exists(refBase + "f" + std::to_string(refFrames) + ".png"))
                ++refFrames;
            if (refFrames == 0)
                problem = "reference missing";
            else if (row.format == "gif")
                problem = CompareGif(row, *set, GifPictures(StdImageTest::ReadFile(path)), refBase, refFrames);
            else
                problem = CompareFrame(row, set->frames.front(), refBase + "f0.png", nullptr);
            if (!problem.empty() && row.expected == "either")
            {
                // An invalid file read differently from the reference decoders: noted, not a fault.
                std::printf("either-file read differently: %s %s\n", row.file.c_str(), problem.c_str());
                problem.clear();
            }
        }
        tCounts& c = counts[row.format];
        if (problem.empty())
            ++c.pass;
        else if (kDeparted.count(row.file))
            ++c.departed;
        else
        {
            ++c.fail;
            failures.push_back(row.file + " [" + row.expected + "] " + problem);
        }
    }
    for (const auto& [format, c] : counts)
        std::printf("corpus %-5s pass %4d fail %3d departed %d\n", format.c_str(), c.pass, c.fail, c.departed);
    for (const std::string& f : failures)
        ADD_FAILURE() << f;
}
