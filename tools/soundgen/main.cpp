// soundgen: synthesises the game's sound effects and its music.
//
//   soundgen effects CONTENT   writes CONTENT/sounds/*.wav (44.1 kHz, 16-bit mono)
//   soundgen music OUT.wav     writes the music loop as a 16-bit stereo WAV
//
// The music ships as Ogg Vorbis; the file in content/ was made with
//   oggenc -q 4 -o content/sounds/Murkvale.ogg OUT.wav
// The generated files are kept in the repository, so neither a build nor a test
// runs this tool or needs an encoder.
#include "Sounds.h"

#include "platform/CommandLine.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace SoundGen;

int main(int argc, char** argv)
{
    const std::vector<std::string> a = Platform::CommandLineArguments(argc, argv);
    if (a.size() == 3 && a[1] == "effects")
    {
        bool ok = true;
        for (const tEffect& effect : MakeEffects())
            ok = WriteWav(a[2] + "/sounds/" + effect.File, effect.Samples) && ok;
        return ok ? 0 : 1;
    }
    if (a.size() == 3 && a[1] == "music")
    {
        Buffer left, right;
        MakeMusic(left, right);
        return WriteWav(a[2], left, &right) ? 0 : 1;
    }
    std::fprintf(stderr, "usage: soundgen effects CONTENT | soundgen music OUT.wav\n");
    return 2;
}
