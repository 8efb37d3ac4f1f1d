/*
 * Decodes GIF files, possibly animated, into sets of Palette8 frames and writes Palette8 images
 * back as looping GIF89a files. LoadFromMemory walks the block stream, keeping graphic-control
 * values until the next picture; DecodePicture LZW-decodes each picture, pulling variable-width
 * codes through SubBlockBits and handing index runs to tPicture, which places them on a
 * screen-sized frame with clipping and interlace order. Encode writes a header, then per frame a
 * control block, a local palette and an LzwEncoder stream, and the save methods pass its bytes to
 * WriteWholeFile.
 */
#include "graphics/FormatGIF.h"

#include "core/Log.h"
#include "graphics/FormatCommon.h"

#include <algorithm>
#include <cstring>

namespace Brellik::Graphic
{
using FormatDetail::ByteReader;

namespace
{
// Bits of the LZW stream, gathered across the data sub-blocks.
class SubBlockBits
{
public:
    explicit SubBlockBits(ByteReader& in) : in(in) {}

    // The next code of the given width; -1 when the data ends first.
    int Code(int width)
    {
        // Bytes enter above the bits already held, so codes come out least significant bit first;
        // a 12-bit code needs at most 11 + 8 = 19 pending bits, well inside 32.
        while (count < width)
        {
            const int b = NextByte();
            if (b < 0)
                return -1;
            bits |= static_cast<uint32_t>(b) << count;
            count += 8;
        }
        // Example: bits 0b10110110 with width 3 give code 6 and leave 0b10110 for the next code.
        const int code = static_cast<int>(bits & ((1u << width) - 1));
        bits >>= width;
        count -= width;
        return code;
    }
    // Skips what is left of the sub-blocks, up to and including the terminator.
    void Finish()
    {
        // After a zero terminator or the end of data there is nothing left to skip.
        if (ended)
            return;
        // Drops the unread rest of the current sub-block first, then whole sub-blocks until a zero
        // length byte.
        in.Skip(blockLeft);
        while (!in.AtEnd())
        {
            const uint8_t n = in.U8();
            if (n == 0)
                break;
            in.Skip(n);
        }
        ended = true;
    }

private:
    int NextByte()
    {
        if (ended)
            return -1;
        // A new sub-block starts when the current one is used up; a zero length byte is the
        // terminator and marks the stream ended, so later calls return -1 without reading.
        while (blockLeft == 0)
        {
            if (in.AtEnd())
            {
                ended = true;
                return -1;
            }
            blockLeft = in.U8();
            if (blockLeft == 0)
            {
                ended = true;
                return -1;
            }
        }
        // Catches a sub-block whose declared length runs past the end of the data.
        if (in.AtEnd())
        {
            ended = true;
            return -1;
        }
        --blockLeft;
        return in.U8();
    }

    ByteReader& in;
    size_t blockLeft = 0;
    uint32_t bits = 0;
    int count = 0;
    bool ended = false;
};

// Skips data sub-blocks up to and including the zero terminator, or to the end of the data.
void SkipSubBlocks(ByteReader& in)
{
    while (!in.AtEnd())
    {
        const uint8_t n = in.U8();
        if (n == 0)
            return;
        in.Skip(n);
    }
}

// Short data leaves the missing colours zero, as ByteReader fills them.
void ReadColorTable(ByteReader& in, int entries, Palette& palette)
{
    for (int i = 0; i < entries; ++i)
    {
        uint8_t rgb[3];
        in.Read(rgb, 3);
        palette.SetColor(static_cast<uint32_t>(i), rgb[0], rgb[1], rgb[2]);
    }
}
} // namespace

// Where the decoded indices of one picture go: its rectangle on the frame image,
// clipped to the screen, rows in stored order or interlaced.
struct CFormatGIF::tPicture
{
    ImageData* image = nullptr;
    int left = 0, top = 0, width = 0, height = 0;
    bool interlaced = false;
    int transparent = -1; // index not written, -1 for none
    // x is the column within the current picture row; y is the picture row, which in interlaced
    // order differs from rowsDone.
    int x = 0;
    int y = 0;            // picture row being filled
    int pass = 0;
    // Counts finished rows in any order; the picture is complete when it reaches height.
    int rowsDone = 0;

    bool Done() const { return rowsDone >= height; }

    void NextRow()
    {
        x = 0;
        ++rowsDone;
        if (!interlaced)
        {
            ++y;
            return;
        }
        // Passes fill rows 0, 8, 16..., then 4, 12..., then 2, 6..., then 1, 3...; with height 10
        // the order is 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
        static const int kStart[4] = {0, 4, 2, 1};
        static const int kStep[4] = {8, 8, 4, 2};
        y += kStep[pass];
        // A loop because a short picture can leave a pass empty: with height 3, pass 1 would start
        // at row 4, so it moves straight on to pass 2 at row 2.
        while (y >= height && pass < 3)
        {
            ++pass;
            y = kStart[pass];
        }
    }

    // Writes count indices; pixels outside the screen and transparent ones are skipped.
    void Put(const uint8_t* pixels, int count)
    {
        while (count > 0 && !Done())
        {
            // n stops at the end of the picture row, so a run spanning rows is split and each part
            // goes to its own row.
            const int n = std::min(count, width - x);
            const int sy = top + y;
            // Rows below the screen are dropped but still counted, so decoding keeps its place.
            if (sy < image->height)
            {
                uint8_t* row = image->data + static_cast<size_t>(sy) * image->pitch;
                const int sx0 = left + x;
                // Columns past the screen's right edge are cut; visible can be zero or negative,
                // and then nothing is written.
                const int visible = std::min(n, image->width - sx0);
                // Without a transparent index the run is copied whole; with one, matching pixels
                // keep what the frame already holds.
                if (transparent < 0)
                {
                    if (visible > 0)
                        std::memcpy(row + sx0, pixels, static_cast<size_t>(visible));
                }
                else
                    for (int i = 0; i < visible; ++i)
                        if (pixels[i] != transparent)
                            row[sx0 + i] = pixels[i];
            }
            pixels += n;
            count -= n;
            x += n;
            if (x >= width)
                NextRow();
        }
    }
};

bool CFormatGIF::DecodePicture(ByteReader& in, int minCodeSize, tPicture& picture)
{
    SubBlockBits bits(in);
    // Pictures use at most 8 bits, but encoders may start at up to 11 (12-bit codes);
    // literal codes above 255 keep their low byte.
    if (minCodeSize < 1 || minCodeSize > 11)
    {
        bits.Finish();
        return false;
    }
    // Example: minCodeSize 8 gives clear 256, end code 257, first free entry 258 and 9-bit codes.
    const int clear = 1 << minCodeSize;
    const int endCode = clear + 1;
    int width = minCodeSize + 1;
    int next = endCode + 1;
    int previous = -1;
    bool ok = true;
    // Only the literal entries are set; entries from next upward are written before they can be
    // read.
    for (int i = 0; i < clear; ++i)
    {
        suffix[i] = static_cast<uint8_t>(i);
        firstByte[i] = static_cast<uint8_t>(i);
        prefix[i] = 0;
    }

    while (!picture.Done())
    {
        const int code = bits.Code(width);
        if (code < 0)
        {
            ok = false; // data ended before the picture was complete
            break;
        }
        // A clear code restarts the table and the width; the next code must again be a literal.
        if (code == clear)
        {
            width = minCodeSize + 1;
            next = endCode + 1;
            previous = -1;
            continue;
        }
        if (code == endCode)
            break;
        // The first code after a clear has no previous string, so it must be a literal and adds no
        // table entry.
        if (previous < 0)
        {
            if (code >= clear)
            {
                ok = false;
                break;
            }
            const uint8_t v = static_cast<uint8_t>(code);
            picture.Put(&v, 1);
            previous = code;
            continue;
        }

        // emit is the code whose string is output; for the code not yet in the table it is the
        // previous code, and tailExtra supplies the byte appended to it.
        int emit = code;
        uint8_t first;
        int tailExtra = -1;
        if (code < next)
            first = firstByte[code];
        else if (code == next && next < kMaxCodes)
        {
            // The string not yet in the table: the previous one plus its own first byte.
            first = firstByte[previous];
            emit = previous;
            tailExtra = first;
        }
        else
        {
            ok = false;
            break;
        }

        // Walk the chain into the stack (reversed); chains are at most kMaxCodes long.
        int depth = kMaxCodes + 1;
        // The stack fills from its end, so after the walk the string lies in order from stack +
        // depth; the extra byte comes last in the string and so goes in first.
        if (tailExtra >= 0)
            stack[--depth] = static_cast<uint8_t>(tailExtra);
        int c = emit;
        // Follows prefix links back to a literal, pushing each suffix; depth > 0 stops a walk that
        // would run past the stack's start.
        while (c >= clear && depth > 0)
        {
            stack[--depth] = suffix[c];
            c = prefix[c];
        }
        if (depth > 0)
            stack[--depth] = static_cast<uint8_t>(c);
        picture.Put(stack + depth, kMaxCodes + 1 - depth);

        // The new entry is the previous string plus the first byte of the current one; once next
        // reaches kMaxCodes the table stops growing until a clear.
        if (next < kMaxCodes)
        {
            prefix[next] = static_cast<uint16_t>(previous);
            suffix[next] = first;
            firstByte[next] = firstByte[previous];
            ++next;
            // Widens as soon as next reaches the power of two: with 9-bit codes, adding entry 511
            // makes next 512 and the following code is read with 10 bits; width stops at 12.
            if (next == (1 << width) && width < 12)
                ++width;
        }
        previous = code;
    }
    // Leaves the reader after the picture's terminator even when decoding stopped early at the end
    // code or on an error.
    bits.Finish();
    return ok;
}

// Goes by the file's extension only, not its content.
bool CFormatGIF::IsFileOfType(const std::string& path) { return PathEndsWithNoCase(path, "gif"); }

bool CFormatGIF::CanSaveSet(const ImageSet* set)
{
    const ImageData* first = set ? set->FirstImage() : nullptr;
    return first && first->format == Palette8;
}

bool CFormatGIF::CanSave(const ImageData* image) { return image && image->format == Palette8; }

std::unique_ptr<ImageSet> CFormatGIF::LoadSet(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!FormatDetail::ReadWholeFile("CFormatGIF::Load", path, bytes))
        return nullptr;
    return LoadFromMemory(bytes.data(), bytes.size());
}

std::unique_ptr<ImageSet> CFormatGIF::LoadFromMemory(const uint8_t* data, size_t size)
{
    ByteReader in(data, size);
    // Only the first two signature bytes are compared; the rest of the six-byte signature is
    // skipped unread.
    if (size < 6 || data[0] != 'G' || data[1] != 'I')
    {
        LogError("CFormatGIF::Load  not a GIF file");
        return nullptr;
    }
    in.Skip(6);
    tGifScreenDescriptor screen{};
    // A file too short for this record leaves the missing fields zero for CheckImageSize to judge.
    in.ReadRecord(screen);
    if (!CheckImageSize("CFormatGIF::Load", screen.width, screen.height))
        return nullptr;

    // Without a global table a grey ramp stands in.
    Palette global;
    global.Create(256);
    for (uint32_t i = 0; i < 256; ++i)
        global.SetColor(i, static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i));
    // A flagged global table overwrites the first 2 << n entries: n = 7 replaces all 256, n = 1
    // only four, the rest staying grey.
    if (screen.flags & 0x80)
        ReadColorTable(in, 2 << (screen.flags & 7), global);

    const int64_t framePixels = static_cast<int64_t>(screen.width) * screen.height;
    // The pixel budget for all frames together scales with the file: a 10,000-byte file allows
    // (10,000 + 4096) * 4096 = 57,737,216 pixels, never more than kMaxSetPixels.
    const int64_t budget = std::min<int64_t>(kMaxSetPixels, (static_cast<int64_t>(size) + 4096) * 4096);
    int64_t used = 0;

    auto set = std::make_unique<ImageSet>();
    bool haveControl = false;
    int transparent = -1;
    int delay = 0;
    while (!in.AtEnd())
    {
        const uint8_t block = in.U8();
        // The trailer ends the set; running out of data ends it through the loop condition.
        if (block == ';')
            break;
        if (block == '!')
        {
            const uint8_t label = in.U8();
            // 0xF9 is the graphic control extension; every other extension is skipped whole.
            if (label == 0xF9)
            {
                // Graphic control: flags, delay, transparent index in the first sub-block.
                uint8_t body[255] = {};
                // Only the first sub-block is kept; body has room for 255 bytes, the most one
                // length byte can declare.
                const uint8_t n = in.U8();
                in.Read(body, n);
                if (n >= 4)
                {
                    haveControl = true;
                    delay = body[1] | (body[2] << 8);
                    // The low flag bit says whether body[3] is a transparent index; the delay is
                    // stored in hundredths of a second.
                    transparent = (body[0] & 1) ? body[3] : -1;
                }
                // A zero length byte was itself the terminator; otherwise the remaining sub-blocks
                // and their terminator follow.
                if (n)
                    SkipSubBlocks(in);
            }
            else
                SkipSubBlocks(in);
            continue;
        }
        if (block != ',')
        {
            LogError("CFormatGIF::Load  unknown block 0x%02x ends the file", block);
            break;
        }

        tGifImageDescriptor desc{};
        in.ReadRecord(desc);
        // Each frame works on its own palette copy, so a local table does not carry over into
        // later frames.
        Palette palette = global;
        if (desc.flags & 0x80)
        {
            palette.Create(256);
            ReadColorTable(in, 2 << (desc.flags & 7), palette);
        }
        // A file cut inside the picture still gives its frame, the missing data zero.
        const int minCodeSize = in.U8();

        // Every frame is charged the whole screen's pixels, since each is allocated at screen size
        // whatever its own rectangle.
        if (used + framePixels > budget)
        {
            LogError("CFormatGIF::Load  frames above %lld pixels in all refused",
                     static_cast<long long>(budget));
            break;
        }
        used += framePixels;

        auto image = std::make_unique<ImageData>();
        if (!image->CreateData(screen.width, screen.height, Palette8))
            break;
        image->palette = palette;
        // After a graphic control extension the frame starts as the transparent index
        // (255 without one); only a set transparency flag makes it a colour key.
        if (haveControl)
        {
            // Example: transparent index 5 fills the frame with 5 and makes 5 the colour key; a
            // control block without the flag fills with 255 and sets no key.
            const uint8_t fill = static_cast<uint8_t>(transparent >= 0 ? transparent : 255);
            std::memset(image->data, fill, image->DataSize());
            if (transparent >= 0)
            {
                image->colorKey = static_cast<uint32_t>(transparent);
                image->transparent = true;
            }
        }

        tPicture picture;
        picture.image = image.get();
        picture.left = desc.left;
        picture.top = desc.top;
        picture.width = desc.width;
        picture.height = desc.height;
        picture.interlaced = (desc.flags & 0x40) != 0;
        picture.transparent = transparent;
        // An empty rectangle still consumes its data sub-blocks and adds a frame.
        if (picture.width == 0 || picture.height == 0)
            SkipSubBlocks(in);
        else if (!DecodePicture(in, minCodeSize, picture))
            LogError("GIF File Corrupt\n");

        // Frames are added even after a decode error; the delay in hundredths becomes
        // milliseconds, so 7 gives 70 ms.
        tImageFrame& frame = set->AddFrame(std::move(image), nullptr, haveControl ? delay * 10 : 0);
        frame.left = desc.left;
        frame.top = desc.top;
        // Control values apply to one picture only and are cleared for the next.
        haveControl = false;
        transparent = -1;
        delay = 0;
    }
    if (set->Empty())
    {
        LogError("CFormatGIF::Load  no picture in the file");
        return nullptr;
    }
    return set;
}

namespace
{
// GIF LZW with a minimum code size of 8: a clear code first, a clear whenever the
// table is full, codes packed from the lowest bit, in sub-blocks of 255 bytes.
class LzwEncoder
{
public:
    explicit LzwEncoder(FormatDetail::ByteWriter& w) : w(w) {}

    void Encode(const std::vector<uint8_t>& pixels)
    {
        // After the opening clear code, pixels are matched greedily: current holds the code of the
        // longest string found so far.
        Reset();
        Emit(kClear);
        if (pixels.empty())
        {
            Emit(kEnd);
            Flush();
            return;
        }
        int current = pixels[0];
        for (size_t i = 1; i < pixels.size(); ++i)
        {
            const uint8_t c = pixels[i];
            // A string is keyed by its code in the upper bits and the next byte in the low 8, so
            // code 300 followed by byte 7 gives 300 * 256 + 7 = 76,807.
            const uint32_t key = (static_cast<uint32_t>(current) << 8) | c;
            const int found = Find(key);
            if (found >= 0)
            {
                current = found;
                continue;
            }
            // On a miss the known prefix is emitted and the extended string takes the next free
            // code.
            Emit(current);
            Insert(key, next);
            ++next;
            // The encoder's table runs one entry ahead of the reader's, which adds nothing for the
            // first code; widening when next exceeds 2^width, at 513 after the 255th emitted code,
            // matches the reader widening when its next reaches 512, so both treat the 256th code
            // as 10 bits.
            if (next > (1 << width) && width < 12)
                ++width;
            // A full table of 4096 codes forces a clear at the current width; Reset then returns
            // both sides to 9 bits and code 258.
            if (next == 4096)
            {
                Emit(kClear);
                Reset();
            }
            current = c;
        }
        Emit(current);
        // The reader adds a table entry after this code and may widen before the end code.
        if (next < 4096 && next + 1 > (1 << width) && width < 12)
            ++width;
        Emit(kEnd);
        Flush();
    }

private:
    static constexpr int kClear = 256;
    static constexpr int kEnd = 257;
    static constexpr int kHashSize = 8192;

    void Reset()
    {
        // Every slot is marked empty with -1; a key is at most 4095 * 256 + 255, so it never
        // equals the marker.
        std::fill(std::begin(keys), std::end(keys), -1);
        width = 9;
        next = kEnd + 1;
    }
    // Multiplicative hash taking the top 13 bits of the 32-bit product, giving 0..8191, one value
    // for each slot.
    static uint32_t Hash(uint32_t key) { return (key * 2654435761u) >> 19; }
    int Find(uint32_t key) const
    {
        // Linear probing ends at an empty slot; at most 3838 keys (codes 258..4095) share 8192
        // slots, so one is always free.
        for (uint32_t h = Hash(key);; h = (h + 1) & (kHashSize - 1))
        {
            if (keys[h] < 0)
                return -1;
            if (static_cast<uint32_t>(keys[h]) == key)
                return values[h];
        }
    }
    void Insert(uint32_t key, int code)
    {
        uint32_t h = Hash(key);
        while (keys[h] >= 0)
            h = (h + 1) & (kHashSize - 1);
        keys[h] = static_cast<int32_t>(key);
        values[h] = static_cast<uint16_t>(code);
    }
    void Emit(int code)
    {
        // Codes are packed from the lowest bit up, the order SubBlockBits reads them in.
        bits |= static_cast<uint32_t>(code) << count;
        count += width;
        while (count >= 8)
        {
            Byte(static_cast<uint8_t>(bits));
            bits >>= 8;
            count -= 8;
        }
    }
    void Byte(uint8_t b)
    {
        block[blockSize++] = b;
        // A sub-block holds at most 255 bytes, so a full one is written with its length byte at
        // once.
        if (blockSize == 255)
            WriteBlock();
    }
    void WriteBlock()
    {
        if (!blockSize)
            return;
        w.U8(static_cast<uint8_t>(blockSize));
        w.Bytes(block, blockSize);
        blockSize = 0;
    }
    void Flush()
    {
        // The last partial byte is padded with zero bits; the final sub-block and the zero
        // terminator then close the picture's data.
        if (count > 0)
            Byte(static_cast<uint8_t>(bits));
        bits = 0;
        count = 0;
        WriteBlock();
        w.U8(0);
    }

    FormatDetail::ByteWriter& w;
    int32_t keys[kHashSize];
    uint16_t values[kHashSize];
    int width = 9;
    int next = kEnd + 1;
    uint32_t bits = 0;
    int count = 0;
    uint8_t block[255];
    size_t blockSize = 0;
};
} // namespace

bool CFormatGIF::Encode(const std::vector<const ImageData*>& images, const std::vector<int32_t>& timesMs,
                        std::vector<uint8_t>& out)
{
    if (images.empty())
        return false;
    for (const ImageData* image : images)
        if (!image || image->format != Palette8 || !image->HasPixels())
            return false;
    const ImageData* first = images.front();
    // The logical screen size is stored as 16-bit fields.
    if (first->width > 0xFFFF || first->height > 0xFFFF)
        return false;
    const int width = first->width;
    const int height = first->height;

    FormatDetail::ByteWriter w;
    w.Bytes("GIF89a", 6);
    w.U16(static_cast<uint16_t>(width));
    w.U16(static_cast<uint16_t>(height));
    // 0xF7 sets the global-table bit, 8-bit colour resolution and size 7, that is 2 << 7 = 256
    // entries; the 768 zero bytes are that table, and each frame brings its own.
    w.U8(0xF7); // global table of 256 entries
    // Background colour index and pixel aspect ratio, both 0.
    w.U8(0);
    w.U8(0);
    w.Zeros(768);
    // Application extension of 11 bytes, then a 3-byte sub-block holding id 1 and the loop count.
    w.U8('!');
    w.U8(0xFF);
    w.U8(11);
    w.Bytes("NETSCAPE2.0", 11);
    w.U8(3);
    w.U8(1);
    w.U16(0); // loop for ever
    w.U8(0);

    // Allocated once on the heap and reused for every frame; each Encode call resets its table.
    auto encoder = std::make_unique<LzwEncoder>(w);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height);
    for (size_t f = 0; f < images.size(); ++f)
    {
        const ImageData* image = images[f];
        const uint8_t key = static_cast<uint8_t>(image->colorKey);
        w.U8('!');
        w.U8(0xF9);
        w.U8(4);
        // Flags: disposal method 2 in bits 2..4, plus bit 0 when the image has a colour key.
        w.U8(static_cast<uint8_t>((2 << 2) | (image->transparent ? 1 : 0)));
        const int32_t time = f < timesMs.size() ? timesMs[f] : 0;
        // Milliseconds become hundredths, clamped to the 16-bit field: 70 ms gives 7, a negative
        // time gives 0.
        w.U16(static_cast<uint16_t>(std::clamp(time / 10, 0, 0xFFFF)));
        w.U8(image->transparent ? key : 0);
        w.U8(0);

        w.U8(',');
        // Each frame covers the whole screen from the origin.
        w.U16(0);
        w.U16(0);
        w.U16(static_cast<uint16_t>(width));
        w.U16(static_cast<uint16_t>(height));
        // 0x87 is the local-table bit with size 7, read back as 2 << 7 = 256 entries.
        w.U8(0x87); // local table of 256 entries
        for (uint32_t i = 0; i < 256; ++i)
        {
            const uint32_t c = image->palette.ColorAt(i);
            w.U8(static_cast<uint8_t>(c >> 16));
            w.U8(static_cast<uint8_t>(c >> 8));
            w.U8(static_cast<uint8_t>(c));
        }
        // Frames smaller than the screen are padded with their key (or 0).
        const uint8_t pad = image->transparent ? key : 0;
        for (int y = 0; y < height; ++y)
        {
            uint8_t* dst = pixels.data() + static_cast<size_t>(y) * width;
            // Frames are cropped or padded to the first image's size: rows and columns beyond an
            // image take the pad value.
            const int copy = y < image->height ? std::min(width, image->width) : 0;
            if (copy)
                std::memcpy(dst, image->Row(y), static_cast<size_t>(copy));
            std::memset(dst + copy, pad, static_cast<size_t>(width - copy));
        }
        // Minimum code size 8, the one LzwEncoder's clear code 256 and end code 257 assume.
        w.U8(8);
        encoder->Encode(pixels);
    }
    w.U8(';');
    out = std::move(w.bytes);
    return true;
}

bool CFormatGIF::SaveSet(const std::string& path, const ImageSet* set)
{
    std::vector<const ImageData*> images;
    std::vector<int32_t> times;
    if (set)
        for (const tImageFrame& frame : set->frames)
            if (!frame.layers.empty())
            {
                images.push_back(frame.layers.front().image.get());
                times.push_back(frame.timeMs);
            }
    std::vector<uint8_t> bytes;
    // CanSaveSet checks only the first frame; Encode then refuses the set if any image is not
    // Palette8 or lacks pixels.
    if (!CanSaveSet(set) || !Encode(images, times, bytes))
    {
        LogError("CFormatGIF::SaveSet every frame must be a Palette8 image");
        return false;
    }
    return FormatDetail::WriteWholeFile("CFormatGIF::SaveSet", path, bytes);
}

bool CFormatGIF::Save(const std::string& path, const ImageData* image, int /*reserved*/)
{
    std::vector<uint8_t> bytes;
    // A single frame with delay 0.
    if (!CanSave(image) || !Encode({image}, {0}, bytes))
    {
        LogError("CFormatGIF::Save cannot write this image (format %d)", image ? image->format : 0);
        return false;
    }
    return FormatDetail::WriteWholeFile("CFormatGIF::Save", path, bytes);
}
} // namespace Brellik::Graphic
