/*
 * Tests MemoryChunk, which reads and writes chunks through any IIOStream: a 6-byte little-endian
 * header holding a 16-bit id and a 32-bit length, then the payload. Bytes come from memory through
 * Container, from files through FileStream, or through SizelessStream, which offers only Read. The
 * tests cover cut headers, empty and short payloads, and chunks nested in a parent's payload. They
 * also check the exact bytes in a file, lengths claiming more than the stream holds, and streams
 * that cannot tell their size.
 */
#include "io/FileStream.h"
#include "io/MemoryChunk.h"

#include "common/LogCapture.h"
#include "io/IoTestFolder.h"

#include <cstring>
#include <gtest/gtest.h>

namespace
{
std::string Bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

// Header(7, 3) gives 07 00 03 00 00 00.
std::string Header(uint16_t id, uint32_t length)
{
    return Bytes({id & 0xFF, id >> 8, int(length & 0xFF), int((length >> 8) & 0xFF), int((length >> 16) & 0xFF),
                  int(length >> 24)});
}

std::string Payload(const ByteBuffer& buffer)
{
    return buffer.Empty() ? std::string() : std::string(reinterpret_cast<const char*>(buffer.Data()), buffer.Size());
}

// Reads every chunk of a container held in bytes.
struct Container
{
    // The stream reads the member string in place, hence this->bytes, which the parameter of the
    // same name would otherwise hide.
    explicit Container(std::string bytes) : bytes(std::move(bytes)) { stream.Open(this->bytes.data(), uint32_t(this->bytes.size()), 1); }
    std::string bytes;
    MemoryStream stream;
};

// A stream that cannot tell its size: the chunk reader must not depend on it.
class SizelessStream : public IIOStream
{
public:
    explicit SizelessStream(std::string bytes) : bytes(std::move(bytes)) {}
    // Only Read is provided, so the chunk reader learns no size from this stream; endFlag rises on
    // any short read, including one of zero bytes.
    uint32_t Read(void* destination, uint32_t count) override
    {
        const uint32_t n = static_cast<uint32_t>(std::min<size_t>(count, bytes.size() - position));
        std::memcpy(destination, bytes.data() + position, n);
        position += n;
        endFlag = n < count;
        return n;
    }

private:
    std::string bytes;
    size_t position = 0;
};
} // namespace

TEST(MemoryChunk, EndOfContainer)
{
    // Every case is shorter than the 6-byte header.
    const std::string cases[] = {
        "",                          // empty file: no chunk
        Bytes({0x01}),               // cut inside the identifier
        Bytes({0x01, 0x00, 0x05}),   // cut inside the length
        Bytes({1, 0, 5, 0, 0}),      // one byte short of a header
    };
    for (const std::string& bytes : cases)
    {
        Container c(bytes);
        MemoryChunk chunk(9);
        // A failed Read leaves the chunk empty, though it was made with id 9.
        EXPECT_FALSE(chunk.Read(c.stream)) << bytes.size();
        EXPECT_TRUE(chunk.Empty());
        EXPECT_TRUE(c.stream.IsEnd());
    }
}

TEST(MemoryChunk, SequenceWithEmptyAndShortPayloads)
{
    // Three chunks: a full payload, an empty one, and one declaring 5 bytes with only 2 left.
    Container c(Header(7, 3) + "abc" + Header(8, 0) + Header(0xF100, 5) + "xy");
    MemoryChunk chunk;
    ASSERT_TRUE(chunk.Read(c.stream));
    EXPECT_EQ(chunk.GetID(), 7);
    EXPECT_EQ(Payload(chunk), "abc");

    ASSERT_TRUE(chunk.Read(c.stream));
    EXPECT_EQ(chunk.GetID(), 8);
    EXPECT_TRUE(chunk.Empty());
    // An empty chunk gives an unopened stream whose reads yield 0 and set the end.
    MemoryStream empty = chunk.ToMemoryStream();
    EXPECT_FALSE(empty.IsOpen());
    EXPECT_EQ(empty.ReadU32(), 0u);
    EXPECT_TRUE(empty.IsEnd());

    // Declared 5, only 2 there: zero-filled tail and the end flag stays set.
    ASSERT_TRUE(chunk.Read(c.stream));
    EXPECT_EQ(chunk.GetID(), 0xF100);
    EXPECT_EQ(Payload(chunk), std::string("xy\0\0\0", 5));
    EXPECT_TRUE(c.stream.IsEnd());
    // Nothing is left, so the next Read fails and empties the chunk.
    EXPECT_FALSE(chunk.Read(c.stream));
    EXPECT_TRUE(chunk.Empty());
}

TEST(MemoryChunk, NestedChunksRoundTrip)
{
    MemoryChunk parent(2);
    for (int i = 0; i < 3; ++i)
    {
        MemoryChunk child(3);
        child.AppendU32(100 + i);
        parent.AppendChunk(child);
    }
    MemoryChunk empty(0x1234);
    parent.AppendChunk(empty);
    // Each appended child adds its own 6-byte header and payload; the empty child adds only a
    // header.
    EXPECT_EQ(Payload(parent), Header(3, 4) + Bytes({100, 0, 0, 0}) + Header(3, 4) + Bytes({101, 0, 0, 0}) +
                                   Header(3, 4) + Bytes({102, 0, 0, 0}) + Bytes({0x34, 0x12, 0, 0, 0, 0}));

    MemoryStream out;
    out.Open(nullptr, 0, 2);
    // Write returns the bytes written, header plus payload.
    EXPECT_EQ(parent.Write(out), 6u + parent.Size());
    EXPECT_EQ(empty.Write(out), 6u);

    MemoryStream in;
    ASSERT_TRUE(in.Open(out.OwnBuffer(), 1));
    MemoryChunk read;
    ASSERT_TRUE(read.Read(in));
    EXPECT_EQ(read.GetID(), 2);
    MemoryStream inner = read.ToMemoryStream();
    MemoryChunk child;
    std::vector<uint32_t> values;
    // Children are read from the parent's payload until Read fails at its end.
    while (child.Read(inner))
    {
        if (child.GetID() == 3)
        {
            MemoryStream fields = child.ToMemoryStream();
            values.push_back(fields.ReadU32());
        }
        else
            EXPECT_EQ(child.GetID(), 0x1234);
    }
    EXPECT_EQ(values, (std::vector<uint32_t>{100, 101, 102}));
    // The empty chunk written after the parent follows it in the same stream.
    ASSERT_TRUE(read.Read(in));
    EXPECT_EQ(read.GetID(), 0x1234);
    EXPECT_FALSE(read.Read(in));

    // Appending a chunk to itself appends its earlier state.
    MemoryChunk self(5);
    self.Append("ab", 2);
    self.AppendChunk(self);
    // The appended copy holds only ab, not the header and bytes added by this same call.
    EXPECT_EQ(Payload(self), "ab" + Header(5, 2) + "ab");
}

TEST(MemoryChunk, LevelFileBytesThroughFile)
{
    IoTestFolder temp;
    const std::string path = temp.Path("level.dat");
    {
        Brellik::IO::FileStream out(path, IIOStream::OpenWrite);
        MemoryChunk grid(1);
        grid.AppendU32(1);
        grid.AppendU32(1);
        grid.AppendU32(0);
        grid.Write(out);
        MemoryChunk objects(2);
        objects.Write(out);
    }
    // The file holds exactly the two headers and grid's three little-endian words, with nothing in
    // between.
    EXPECT_EQ(temp.ReadAll("level.dat"), Header(1, 12) + Bytes({1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}) + Header(2, 0));

    Brellik::IO::FileStream in(path, IIOStream::OpenRead);
    MemoryChunk chunk;
    ASSERT_TRUE(chunk.Read(in));
    EXPECT_EQ(chunk.Size(), 12u);
    ASSERT_TRUE(chunk.Read(in));
    EXPECT_EQ(chunk.GetID(), 2);
    EXPECT_FALSE(chunk.Read(in));
}

// Lengths that claim more than the stream holds: memory stays near what is there.
TEST(MemoryChunk, LyingLengthsAreBounded)
{
    // Each case gives the claimed length, the bytes present after the header and the size
    // expected. A claim up to ShortPayloadSlack, or up to the present bytes plus the slack, is
    // kept as declared. A larger claim is cut to the present bytes plus the slack and logged.
    const uint32_t slack = MemoryChunk::ShortPayloadSlack;
    struct Case
    {
        uint32_t claimed;
        uint32_t present;
        uint32_t expectedSize;
        bool warns;
    } cases[] = {
        {0xFFFFFFFF, 4, 4 + slack, true},         // a 10-byte file claiming 4 GiB
        {0x80000000, 0, slack, true},
        {slack, 10, slack, false},                 // short, within the slack: as declared
        {slack + 5000, slack + 1000, slack + 5000, false}, // above the slack, within the bytes + slack
        {200000, 10000, 10000 + slack, true},
        {300000, 300000, 300000, false},           // a large honest chunk
    };
    for (const Case& c : cases)
    {
        std::string present(c.present, '\0');
        for (uint32_t i = 0; i < c.present; ++i)
            present[i] = static_cast<char>(i * 13 + 1);
        Container container(Header(4, c.claimed) + present);
        LogCapture log;
        MemoryChunk chunk;
        ASSERT_TRUE(chunk.Read(container.stream)) << c.claimed;
        EXPECT_EQ(chunk.Size(), c.expectedSize) << c.claimed;
        // Capacity follows the bytes present, not the claim.
        EXPECT_LE(chunk.Capacity(), 2 * (c.present + slack)) << c.claimed;
        EXPECT_TRUE(Payload(chunk).substr(0, c.present) == present) << c.claimed;
        // Everything past the present bytes is zero.
        EXPECT_EQ(Payload(chunk).find_first_not_of('\0', c.present), std::string::npos) << c.claimed;
        // The end flag is set only when the claim exceeded the bytes there.
        EXPECT_EQ(container.stream.IsEnd(), c.present < c.claimed);
        EXPECT_EQ(log.Contains("MemoryChunk::Read Chunk 4 claims"), c.warns) << c.claimed;
        // The stream is used up either way.
        EXPECT_FALSE(chunk.Read(container.stream));
    }

    // The same through a file.
    IoTestFolder temp;
    // A file claiming 0xFFFFFFF0 bytes with 4 present gives 4 plus the slack.
    Brellik::IO::FileStream file(temp.Write("lie.dat", Header(1, 0xFFFFFFF0) + "abcd"), IIOStream::OpenRead);
    MemoryChunk chunk;
    ASSERT_TRUE(chunk.Read(file));
    EXPECT_EQ(chunk.Size(), 4 + slack);
    EXPECT_TRUE(file.IsEnd());
    EXPECT_FALSE(chunk.Read(file));
}

TEST(MemoryChunk, StreamWithoutSizeStillReadsLargeChunks)
{
    std::string payload(300000, 'p');
    // An honest 300000-byte chunk must be read in full without the stream's size; reading q next
    // proves the first Read took exactly its payload.
    SizelessStream honest(Header(6, uint32_t(payload.size())) + payload + Header(7, 1) + "q");
    MemoryChunk chunk;
    ASSERT_TRUE(chunk.Read(honest));
    EXPECT_TRUE(Payload(chunk) == payload);
    ASSERT_TRUE(chunk.Read(honest));
    EXPECT_EQ(Payload(chunk), "q");
    EXPECT_FALSE(chunk.Read(honest));

    LogCapture log;
    // Without a size, the lying claim is still cut to the 3 bytes there plus the slack.
    SizelessStream lying(Header(6, 0xFFFFFFFF) + "abc");
    ASSERT_TRUE(chunk.Read(lying));
    EXPECT_EQ(chunk.Size(), 3 + MemoryChunk::ShortPayloadSlack);
    EXPECT_TRUE(lying.IsEnd());
}
