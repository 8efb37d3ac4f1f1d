// Decoding a 1024 x 1024 image in each readable format with our readers and, in the
// same run, the same file with SDL2_image. The files are written in the setup: BMP,
// TGA, PCX, GIF and DDS by our writers, PNG and JPEG through SDL2_image (we write
// neither). ICO is left out: icon images stop at 256 x 256.
#include "graphics/FormatBMP.h"
#include "graphics/FormatDDS.h"
#include "graphics/FormatGIF.h"
#include "graphics/FormatJPEG.h"
#include "graphics/FormatPCX.h"
#include "graphics/FormatPNG.h"
#include "graphics/FormatTGA.h"

#include <benchmark/benchmark.h>

#ifdef VANTOR_HAVE_SDL2_IMAGE
#include <SDL.h>
#include <SDL_image.h>
#endif

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

using namespace Brellik::Graphic;

namespace
{
// Every picture is kSide x kSide, and the item counts use the same figure.
constexpr int kSide = 1024;

// Something between a photograph and a drawing: gradients, hard edges, a little noise.
std::unique_ptr<ImageData> MakePicture(ImageFormat format)
{
    auto image = std::make_unique<ImageData>();
    image->CreateData(kSide, kSide, format);
    // A fixed seed makes every run produce the same pixels.
    uint32_t seed = 7;
    for (int y = 0; y < kSide; ++y)
    {
        uint8_t* row = image->Row(y);
        for (int x = 0; x < kSide; ++x)
        {
            seed = seed * 1664525 + 1013904223;
            // The top bits of the generator give noise values 0 ... 3.
            const int noise = static_cast<int>((seed >> 28) & 3);
            // stripe alternates every 64 columns and 48 rows, giving a checker of hard edges.
            const bool stripe = ((x / 64) + (y / 48)) & 1;
            // x/4 reaches 255, so adding noise can wrap through the uint8_t cast: x = 1023 with
            // noise 3 gives 258, which is stored as 2.
            const uint8_t r = static_cast<uint8_t>((x / 4) + noise);
            const uint8_t g = static_cast<uint8_t>(stripe ? 200 : (y / 4));
            const uint8_t b = static_cast<uint8_t>(((x + y) / 8) ^ (stripe ? 0x40 : 0));
            switch (format)
            {
            // Palette8 stores one index byte per pixel.
            case Palette8: row[x] = static_cast<uint8_t>((x / 16 + y / 16 * 3 + (stripe ? 128 : 0) + noise) & 0xFF); break;
            case R8G8B8:
                // Bytes go blue, green, red, which is the layout the SDL surface below declares as
                // BGR24.
                row[x * 3] = b;
                row[x * 3 + 1] = g;
                row[x * 3 + 2] = r;
                break;
            default:
                row[x * 4] = b;
                row[x * 4 + 1] = g;
                row[x * 4 + 2] = r;
                // Alpha ramps from 255 down to 128, repeating every 128 columns.
                row[x * 4 + 3] = static_cast<uint8_t>(255 - (x & 0x7F));
                break;
            }
        }
    }
    // Each palette entry i gets (i, 3i, 255 - i) cut to bytes, so i = 100 gives green 44. The loop
    // covers however many entries the image's palette holds.
    for (uint32_t i = 0; i < image->palette.Count(); ++i)
        image->palette.SetColor(i, static_cast<uint8_t>(i), static_cast<uint8_t>(i * 3), static_cast<uint8_t>(255 - i));
    return image;
}

struct tFiles
{
    std::string dir;
    std::map<std::string, std::string> paths; // format name -> file
    tFiles()
    {
        // mkdtemp replaces the XXXXXX in place; when it fails, the files go straight into /tmp.
        char name[] = "/tmp/vantor-bench-XXXXXX";
        dir = mkdtemp(name) ? name : "/tmp";
        auto rgb = MakePicture(R8G8B8);
        auto pal = MakePicture(Palette8);
        auto argb = MakePicture(A8R8G8B8);
        // A path is recorded only when the writer reports success, so a missing key later makes
        // the benchmarks for that format skip.
        auto put = [&](const char* key, IAbstractFormat&& format, const ImageData* image) {
            const std::string path = dir + "/bench." + key;
            if (format.Save(path, image, 0))
                paths[key] = path;
        };
        // BMP, TGA and PCX get the 24-bit picture, GIF the indexed one and DDS the one with alpha.
        put("bmp", CFormatBMP(), rgb.get());
        put("tga", CFormatTGA(), rgb.get());
        put("pcx", CFormatPCX(), rgb.get());
        put("gif", CFormatGIF(), pal.get());
        put("dds", CFormatDDS(), argb.get());
#ifdef VANTOR_HAVE_SDL2_IMAGE
        // The surface uses rgb's pixels in place. rgb lives to the end of the constructor, past
        // both saves.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rgb->data, kSide, kSide, 24, rgb->pitch,
                                                                  SDL_PIXELFORMAT_BGR24);
        if (surface)
        {
            if (IMG_SavePNG(surface, (dir + "/bench.png").c_str()) == 0)
                paths["png"] = dir + "/bench.png";
            if (IMG_SaveJPG(surface, (dir + "/bench.jpg").c_str(), 90) == 0)
                paths["jpg"] = dir + "/bench.jpg";
            SDL_FreeSurface(surface);
        }
#endif
    }
    ~tFiles()
    {
        // Files are removed first, since rmdir removes only an empty folder.
        for (const auto& [key, path] : paths)
            std::remove(path.c_str());
        rmdir(dir.c_str());
    }
};

tFiles& Files()
{
    // The files are made on the first call, which each benchmark makes before its timed loop, so
    // writing them is never timed. They are removed at program exit.
    static tFiles files;
    return files;
}

double ThreadCpuSeconds()
{
    timespec now{};
    // This is per-thread CPU time, so work on other threads is not counted. For example, 2 s and
    // 500000000 ns give 2.5.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// CPU milliseconds per image of our readers, by file kind, for the ratios printed by
// the runs that follow (SDL2_image's run of the same file, DDS against BMP).
std::map<std::string, double>& OursMs()
{
    // The map is shared by all runs; a ratio is written only when its partner's figure is already
    // present, and is otherwise left out.
    static std::map<std::string, double> ms;
    return ms;
}

void PutMsPerImage(benchmark::State& state, double seconds)
{
    // A run that fails on its first iteration has no iterations, so the division is skipped. For
    // example, 0.5 s over 50 images gives 10 ms.
    if (state.iterations() > 0)
        state.counters["ms/image"] = seconds * 1e3 / static_cast<double>(state.iterations());
}

template <typename Format> void BM_Ours(benchmark::State& state, const char* key)
{
    const auto it = Files().paths.find(key);
    if (it == Files().paths.end())
    {
        state.SkipWithError("file could not be written");
        return;
    }
    Format format;
    const double start = ThreadCpuSeconds();
    for (auto _ : state)
    {
        // The whole file is decoded in each iteration, from opening it onward.
        std::unique_ptr<ImageSet> set = format.LoadSet(it->second);
        if (!set)
        {
            state.SkipWithError("decode failed");
            // Stops at the first failure rather than timing further failing decodes.
            break;
        }
        benchmark::DoNotOptimize(set->FirstImage()->data);
    }
    // Counts pixels, so the report also gives pixels per second.
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
    PutMsPerImage(state, ThreadCpuSeconds() - start);
    if (state.counters.count("ms/image") != 0)
    {
        // Reads back the value just set; the check before it covers runs that have no iterations.
        const double ms = state.counters["ms/image"];
        OursMs()[key] = ms;
        // DDS holds the same kind of rows as BMP: the two should cost about the same.
        if (std::string(key) == "dds" && OursMs().count("bmp") != 0)
            state.counters["DDS/BMP"] = ms / OursMs()["bmp"];
    }
}

// BENCHMARK_CAPTURE needs a plain function, so each reader gets a wrapper that picks the template.
void BM_OursBMP(benchmark::State& state, const char* key) { BM_Ours<CFormatBMP>(state, key); }
void BM_OursTGA(benchmark::State& state, const char* key) { BM_Ours<CFormatTGA>(state, key); }
void BM_OursPCX(benchmark::State& state, const char* key) { BM_Ours<CFormatPCX>(state, key); }
void BM_OursGIF(benchmark::State& state, const char* key) { BM_Ours<CFormatGIF>(state, key); }
// The png and jpg files exist only with SDL2_image; without it, these runs skip.
void BM_OursPNG(benchmark::State& state, const char* key) { BM_Ours<CFormatPNG>(state, key); }
void BM_OursJPEG(benchmark::State& state, const char* key) { BM_Ours<CFormatJPG>(state, key); }
void BM_OursDDS(benchmark::State& state, const char* key) { BM_Ours<CFormatDDS>(state, key); }

#ifdef VANTOR_HAVE_SDL2_IMAGE
void BM_SDLImage(benchmark::State& state, const char* key, const char* type)
{
    const auto it = Files().paths.find(key);
    if (it == Files().paths.end())
    {
        state.SkipWithError("file could not be written");
        return;
    }
    const double start = ThreadCpuSeconds();
    for (auto _ : state)
    {
        // TGA has no signature, so every file is named by its type.
        SDL_Surface* surface = IMG_LoadTyped_RW(SDL_RWFromFile(it->second.c_str(), "rb"), 1, type);
        if (!surface)
        {
            state.SkipWithError(IMG_GetError());
            break;
        }
        benchmark::DoNotOptimize(surface->pixels);
        SDL_FreeSurface(surface);
    }
    // Uses the same items and ms/image as our runs, so the two compare directly.
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
    // This ms/image is the denominator of the ratio below: ours at 12 ms against 8 ms here gives
    // 1.5.
    PutMsPerImage(state, ThreadCpuSeconds() - start);
    // Ours against SDL2_image on the same file: below 1 is faster.
    if (state.counters.count("ms/image") != 0 && OursMs().count(key) != 0)
        state.counters["ours/SDL2_image"] = OursMs()[key] / state.counters["ms/image"];
}
#endif
} // namespace

// In the default run order these go first, BMP before DDS, and all of them before the SDL2_image
// runs, so every ratio finds its partner.
BENCHMARK_CAPTURE(BM_OursBMP, BMP, "bmp")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OursTGA, TGA, "tga")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OursPCX, PCX, "pcx")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OursGIF, GIF, "gif")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OursPNG, PNG, "png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OursJPEG, JPEG, "jpg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OursDDS, DDS, "dds")->Unit(benchmark::kMillisecond);
#ifdef VANTOR_HAVE_SDL2_IMAGE
// The type string names the format for IMG_LoadTyped_RW; for example, the jpg file is read as
// "JPG".
BENCHMARK_CAPTURE(BM_SDLImage, BMP, "bmp", "BMP")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SDLImage, TGA, "tga", "TGA")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SDLImage, PCX, "pcx", "PCX")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SDLImage, GIF, "gif", "GIF")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SDLImage, PNG, "png", "PNG")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SDLImage, JPEG, "jpg", "JPG")->Unit(benchmark::kMillisecond);
#endif

BENCHMARK_MAIN();
