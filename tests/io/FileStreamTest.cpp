/*
 * Exercises FileStream, a file stream that serves reads from a read-ahead block it refills from
 * the file. The tests read in sizes ending before, on and after block borders, and read a large
 * file while the block grows. They check that a seek drops the block, except for a zero move from
 * the current position. They also cover 64-bit positions past the file end, a write after a read
 * landing at the logical position, each open mode and a second Open on an open stream. Further
 * cases cover copies sharing one file and position, and typed writes read back in order.
 */
#include "io/FileStream.h"

#include "io/IoTestFolder.h"

#include <gtest/gtest.h>

using Brellik::IO::FileStream;

namespace
{
// Byte i is (i * 7 + i / 256) & 0xFF; the i / 256 term shifts the sequence every 256 bytes, so
// byte 1 is 7 but byte 257 is 8, and a read served from the wrong block shows.
std::string Pattern(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    return bytes;
}
} // namespace

TEST(FileStream, ReadAheadAcrossBlockBorders)
{
    IoTestFolder temp;
    const std::string content = Pattern(2000);
    const std::string path = temp.Write("data.bin", content);

    // Request sizes chosen to end just before, on and just after the 256-byte blocks,
    // and to take the direct path for requests above a block.
    const uint32_t sizes[] = {1, 3, 250, 2, 1, 256, 255, 257, 1, 600, 5, 256, 512, 100};
    FileStream stream(path, FileStream::OpenRead);
    ASSERT_TRUE(stream.IsOpen());
    EXPECT_EQ(stream.GetSize(), 2000u);
    size_t offset = 0;
    // The sizes add up to 2499, more than the 2000 bytes: the 512 request at offset 1887 gets only
    // 113 bytes, and the final 100 request gets none.
    for (uint32_t size : sizes)
    {
        std::string got(size, '\0');
        const uint32_t n = stream.Read(got.data(), size);
        const size_t expected = std::min<size_t>(size, content.size() - offset);
        ASSERT_EQ(n, expected) << "at " << offset;
        EXPECT_EQ(got.substr(0, n), content.substr(offset, n)) << "at " << offset;
        offset += n;
        EXPECT_EQ(stream.GetPosition(), static_cast<int64_t>(offset));
        // IsEnd turns true exactly when a read came up short.
        EXPECT_EQ(stream.IsEnd(), n < size);
    }
    EXPECT_EQ(offset, content.size());
    EXPECT_TRUE(stream.IsEnd());
    // Past the end, a typed read yields 0.
    EXPECT_EQ(stream.ReadU8(), 0u);
}

TEST(FileStream, GrowingReadAheadDeliversEveryByte)
{
    // Long enough for the block to grow to its largest size several times over; the
    // request sizes fall on and around the growing block borders.
    IoTestFolder temp;
    const std::string content = Pattern(700000);
    FileStream stream(temp.Write("large.bin", content), FileStream::OpenRead);
    const uint32_t sizes[] = {1, 255, 2, 6, 511, 1024, 3, 4093, 65536, 65535, 65537, 7, 70000, 1, 32768};
    size_t offset = 0;
    // The sizes repeat until the file is used up, with every read checked against the pattern.
    for (int round = 0; offset < content.size(); ++round)
    {
        const uint32_t size = sizes[round % std::size(sizes)];
        std::string got(size, '\0');
        const uint32_t n = stream.Read(got.data(), size);
        ASSERT_EQ(n, std::min<size_t>(size, content.size() - offset)) << "at " << offset;
        ASSERT_EQ(got.substr(0, n), content.substr(offset, n)) << "at " << offset;
        offset += n;
        ASSERT_EQ(stream.GetPosition(), static_cast<int64_t>(offset));
        // Whence 0 counts from the start, 1 from the current position and 2 from the end, as the
        // seek test below shows; a successful Seek returns 1. By round 20 the offset is 307078, so
        // this seek goes back over data already read ahead.
        if (round == 20)
        {
            // A seek in the middle starts over with a small block at the new place.
            ASSERT_EQ(stream.Seek(12345, 0), 1);
            offset = 12345;
        }
    }
    // The last read may end exactly at the file end, which sets no end flag, hence either
    // condition.
    EXPECT_TRUE(stream.IsEnd() || offset == content.size());
    EXPECT_EQ(stream.ReadU8(), 0u);
    EXPECT_TRUE(stream.IsEnd());
}

TEST(FileStream, TypedReadsByteByByteMatchTheFile)
{
    IoTestFolder temp;
    const std::string content = Pattern(1025);
    FileStream stream(temp.Write("data.bin", content), FileStream::OpenRead);
    for (size_t i = 0; i < content.size(); ++i)
        ASSERT_EQ(stream.ReadU8(), static_cast<uint8_t>(content[i])) << i;
    // Having read exactly the last byte does not yet count as the end; the ReadU16 that finds
    // nothing does.
    EXPECT_FALSE(stream.IsEnd());
    EXPECT_EQ(stream.ReadU16(), 0u);
    EXPECT_TRUE(stream.IsEnd());
}

TEST(FileStream, SeekingDropsReadAheadExceptForCurrentPositionQuery)
{
#ifdef _WIN32
    GTEST_SKIP() << "a stream open for reading shares no writing there: the file cannot change behind it";
#endif
    IoTestFolder temp;
    const std::string path = temp.Write("data.bin", "0123456789abcdef");
    FileStream stream(path, FileStream::OpenRead);
    EXPECT_EQ(stream.ReadU8(), '0'); // the whole file now sits in the read-ahead block

    // Change the file behind the stream's back: only a real seek sees it.
    temp.Write("data.bin", "ABCDEFGHIJKLMNOP");
    // A zero move from the current position keeps the block, so the next byte still comes from the
    // old content.
    EXPECT_EQ(stream.Seek(0, 1), 1);
    EXPECT_EQ(stream.ReadU8(), '1');
    // Any other seek drops the block: byte 2 of the new content is C.
    EXPECT_EQ(stream.Seek(2, 0), 1);
    EXPECT_EQ(stream.GetPosition(), 2);
    EXPECT_EQ(stream.ReadU8(), 'C');
    // 3 from position 3 gives 6, where G is.
    EXPECT_EQ(stream.Seek(3, 1), 1);
    EXPECT_EQ(stream.GetPosition(), 6);
    EXPECT_EQ(stream.ReadU8(), 'G');
    // Seeking to the end is allowed; reading there yields 0 and sets the end.
    EXPECT_EQ(stream.Seek(0, 2), 1);
    EXPECT_EQ(stream.GetPosition(), 16);
    EXPECT_EQ(stream.ReadU8(), 0u);
    EXPECT_TRUE(stream.IsEnd());
    // Two before the end is 14, where O is; the read leaves position 15.
    EXPECT_EQ(stream.Seek(-2, 2), 1);
    EXPECT_EQ(stream.ReadU8(), 'O');
    EXPECT_EQ(stream.Seek(-100, 1), 0); // before the start: refused, position kept
    EXPECT_EQ(stream.GetPosition(), 15);

    FileStream closed;
    // A closed stream reports -1, apart from the 0 of a refused seek on an open one.
    EXPECT_EQ(closed.Seek(0, 0), -1);
    EXPECT_EQ(closed.GetPosition(), -1);
    EXPECT_FALSE(closed.Flush());
    EXPECT_EQ(closed.GetSize(), 0u);
}

TEST(FileStream, PositionsPastTwoAndFourGigabytesFindTheEnd)
{
    // A 32-bit file position would wrap 4 GiB + 4 to 4, or refuse 2 GiB and keep
    // reading where it was: an offset from a hostile file must not read real bytes.
    IoTestFolder temp;
    FileStream stream(temp.Write("data.bin", "0123456789abcdef"), FileStream::OpenRead);
    // 2^31, 2^32 + 4 and 2^33 + 1: each must stay a 64-bit position past the 16-byte file.
    for (const int64_t offset : {int64_t(1) << 31, (int64_t(1) << 32) + 4, (int64_t(1) << 33) + 1})
    {
        // Starting at 2 each time means a refused or wrapped seek would leave the stream on real
        // bytes, and ReadU8 would return one of them.
        ASSERT_EQ(stream.Seek(2, 0), 1);
        EXPECT_EQ(stream.Seek(offset, 0), 1) << offset;
        EXPECT_EQ(stream.GetPosition(), offset) << offset;
        EXPECT_EQ(stream.ReadU8(), 0u) << offset;
        EXPECT_TRUE(stream.IsEnd()) << offset;
        ASSERT_EQ(stream.Seek(2, 0), 1);
        // The same offsets, reached relatively from 2.
        EXPECT_EQ(stream.Seek(offset - 2, 1), 1) << offset;
        EXPECT_EQ(stream.ReadU8(), 0u) << offset;
    }
}

TEST(FileStream, WriteAfterReadLandsAtLogicalPosition)
{
    IoTestFolder temp;
    const std::string content = Pattern(600);
    const std::string path = temp.Write("data.bin", content);
    {
        FileStream stream(path, FileStream::OpenReadWrite);
        char skip[10];
        // After this read the stream's logical position is 10; the write must go there and not to
        // wherever reading ahead left the file.
        ASSERT_EQ(stream.Read(skip, 10), 10u);
        EXPECT_EQ(stream.Write("XY", 2), 2u);
        EXPECT_EQ(stream.GetPosition(), 12);
        // Reading on after the write continues at 12.
        EXPECT_EQ(stream.ReadU8(), static_cast<uint8_t>(content[12]));
        EXPECT_EQ(stream.LastError(), 0u);
        EXPECT_TRUE(stream.Flush());
    }
    std::string expected = content;
    expected.replace(10, 2, "XY");
    EXPECT_EQ(temp.ReadAll("data.bin"), expected);
}

TEST(FileStream, OpenModes)
{
    IoTestFolder temp;
    // OpenWrite truncates or creates, OpenAppend creates or writes at the end, and OpenRead,
    // OpenReadShared and OpenReadWrite need an existing file. Modes 0 and 6 are refused.
    struct Case
    {
        int mode;
        bool fileExists;
        bool opens;
        bool reads;             // a read of the first byte delivers it
        const char* afterWrite; // file content after writing "Z" (null: not checked)
    } cases[] = {
        {FileStream::OpenRead, false, false, false, nullptr},
        {FileStream::OpenRead, true, true, true, "abc"},
        {FileStream::OpenWrite, false, true, false, "Z"},
        {FileStream::OpenWrite, true, true, false, "Z"},
        {FileStream::OpenReadWrite, false, false, false, nullptr},
        {FileStream::OpenReadWrite, true, true, true, "aZc"},
        {FileStream::OpenAppend, false, true, false, "Z"},
        {FileStream::OpenAppend, true, true, false, "abcZ"},
        {FileStream::OpenReadShared, false, false, false, nullptr},
        {FileStream::OpenReadShared, true, true, true, "abc"},
        {0, true, false, false, nullptr},
        {6, true, false, false, nullptr},
    };
    int index = 0;
    for (const Case& c : cases)
    {
        const std::string name = "f" + std::to_string(index++);
        if (c.fileExists)
            temp.Write(name, "abc");
        FileStream stream;
        ASSERT_EQ(stream.Open(temp.Path(name), c.mode), c.opens) << name << " mode " << c.mode;
        EXPECT_EQ(stream.IsOpen(), c.opens);
        if (!c.opens)
        {
            // A refused open creates no file.
            EXPECT_EQ(std::filesystem::exists(temp.Path(name)), c.fileExists);
            continue;
        }
        const uint8_t first = stream.ReadU8();
        // In write-only modes the first read fails, which sets the end flag.
        EXPECT_EQ(!stream.IsEnd(), c.reads) << name;
        if (c.reads)
        {
            EXPECT_EQ(first, 'a');
        }
        const uint32_t written = stream.Write("Z", 1);
        // Read-only modes accept no write; in OpenReadWrite the write lands at 1 after the
        // one-byte read, giving aZc.
        const bool writable = c.mode != FileStream::OpenRead && c.mode != FileStream::OpenReadShared;
        EXPECT_EQ(written, writable ? 1u : 0u) << name;
        if (c.mode == FileStream::OpenReadShared)
        {
            EXPECT_NE(stream.LastError(), 0u); // the system refused the write
        }
        stream.Close();
        EXPECT_FALSE(stream.IsOpen());
        EXPECT_EQ(temp.ReadAll(name), c.afterWrite) << name;
    }
}

TEST(FileStream, SecondOpenFailsAndKeepsFirstFile)
{
    IoTestFolder temp;
    FileStream stream(temp.Write("one", "1111"), FileStream::OpenRead);
    ASSERT_TRUE(stream.IsOpen());
    // Open on an already open stream fails and leaves the first file in use.
    EXPECT_FALSE(stream.Open(temp.Write("two", "2222"), FileStream::OpenRead));
    EXPECT_EQ(stream.ReadU8(), '1');
    stream.Close();
    EXPECT_TRUE(stream.Open(temp.Path("two"), FileStream::OpenRead));
    EXPECT_EQ(stream.ReadU8(), '2');
    // A folder is no file to stream.
    FileStream folder;
    // A folder cannot be opened as a file to stream.
    EXPECT_FALSE(folder.Open(temp.Path(), FileStream::OpenRead));
}

TEST(FileStream, CopiesShareOneFile)
{
    IoTestFolder temp;
    FileStream first(temp.Write("data", "abcdef"), FileStream::OpenRead);
    // A copy shares the file and its position: first reads a, then second reads b.
    FileStream second = first;
    EXPECT_EQ(first.ReadU8(), 'a');
    EXPECT_EQ(second.ReadU8(), 'b');
    EXPECT_EQ(first.GetHandle(), second.GetHandle());
    {
        FileStream third = second;
    }
    EXPECT_EQ(first.ReadU8(), 'c'); // dropping a copy left the file open
}

TEST(FileStream, RoundTripThroughFile)
{
    IoTestFolder temp;
    const std::string path = temp.Path("round.bin");
    const std::string big = Pattern(5000);
    {
        FileStream out(path, FileStream::OpenWrite);
        ASSERT_TRUE(out.IsOpen());
        out.WriteU8(0xFE);
        out.WriteU16(0xBEEF);
        out.WriteU32(0xDEADBEEF);
        out.WriteU64(0x0123456789ABCDEFull);
        out.WriteI32(-5);
        out.WriteLong(-6);
        out.WriteF32(2.5f);
        out.WriteString("text");
        out.WriteWString(u"w\u20AC");
        out.WriteCString("c");
        out.WriteLine("line");
        EXPECT_EQ(out.Write(big.data(), uint32_t(big.size())), big.size());
        // Bytes per call: 1, 2, 4, 8, 4, 4 for the long, 4 for the float, 8 each for the two
        // strings, 2 for c with its terminator, 6 for the line and 5000 for the block, which is
        // 5051 in all.
        EXPECT_EQ(out.GetPosition(), 1 + 2 + 4 + 8 + 4 + 4 + 4 + 8 + 8 + 2 + 6 + 5000);
    }
    {
        FileStream append(path, FileStream::OpenAppend);
        // Append opens positioned at the end, 5051.
        EXPECT_EQ(append.GetPosition(), 5051);
        append.WriteU8(0x42);
    }
    FileStream in(path, FileStream::OpenRead);
    EXPECT_EQ(in.ReadU8(), 0xFE);
    EXPECT_EQ(in.ReadU16(), 0xBEEF);
    EXPECT_EQ(in.ReadU32(), 0xDEADBEEFu);
    EXPECT_EQ(in.ReadU64(), 0x0123456789ABCDEFull);
    EXPECT_EQ(in.ReadI32(), -5);
    EXPECT_EQ(in.ReadLong(), -6);
    EXPECT_EQ(in.ReadF32(), 2.5f);
    EXPECT_EQ(in.ReadString(), "text");
    EXPECT_EQ(in.ReadWString(), u"w\u20AC");
    char buffer[4];
    // ReadCString returns 2, the c and its terminator, which fit the 4-byte buffer.
    EXPECT_EQ(in.ReadCString(buffer, 4), 2u);
    std::string line;
    EXPECT_TRUE(in.ReadLine(line));
    EXPECT_EQ(line, "line");
    std::string back(big.size(), '\0');
    EXPECT_EQ(in.Read(back.data(), uint32_t(back.size())), big.size());
    EXPECT_EQ(back, big);
    EXPECT_EQ(in.ReadU8(), 0x42);
    // Reading exactly the last byte does not set the end; only the next read does.
    EXPECT_FALSE(in.IsEnd());
    EXPECT_EQ(in.ReadU8(), 0u);
    EXPECT_TRUE(in.IsEnd());
}
