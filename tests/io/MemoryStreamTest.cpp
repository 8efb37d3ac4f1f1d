/*
 * Exercises ByteBuffer and MemoryStream together. A read-mode stream walks a caller's bytes. A
 * write-mode stream either fills its own ByteBuffer, read back through OwnBuffer, or appends to a
 * caller's buffer. Reader keeps the source bytes alive beside a mode-1 stream, and Written copies
 * out what a write-mode stream produced. The tests expect little-endian values and an end flag
 * that any short read sets. They also expect Open to refuse a stream that already has a source
 * until Close is called.
 */
#include "io/ByteBuffer.h"
#include "io/MemoryStream.h"

#include "common/LogCapture.h"

#include <cstring>
#include <gtest/gtest.h>

namespace
{
// A read-mode stream over a copy of the bytes, kept alive with the fixture.
struct Reader
{
    // Open runs in the body, after both members exist, and points the stream at this object's own
    // copy. Because bytes is declared before stream, the stream is destroyed first and never
    // outlives the data it reads.
    explicit Reader(std::string bytes) : bytes(std::move(bytes)) { stream.Open(this->bytes.data(), uint32_t(this->bytes.size()), 1); }
    std::string bytes;
    MemoryStream stream;
};

std::string Written(const MemoryStream& stream)
{
    const ByteBuffer& buffer = stream.OwnBuffer();
    // An empty buffer has a null Data(), so Empty is checked before a string is built from the
    // pointer.
    return buffer.Empty() ? std::string() : std::string(reinterpret_cast<const char*>(buffer.Data()), buffer.Size());
}
} // namespace

TEST(ByteBuffer, GrowShrinkAndRefusedTruncate)
{
    ByteBuffer buffer;
    EXPECT_EQ(buffer.Data(), nullptr);
    buffer.Append("abc", 3);
    // A null source and a zero length both append nothing, leaving the three bytes from the first
    // call.
    buffer.Append(nullptr, 5);
    buffer.Append("x", 0);
    ASSERT_EQ(buffer.Size(), 3u);
    EXPECT_EQ(std::memcmp(buffer.Data(), "abc", 3), 0);
    // Index 3 equals the size, one past the last byte, and gives null rather than a pointer past
    // the data.
    EXPECT_EQ(buffer.Data(3), nullptr);
    EXPECT_EQ(*buffer.Data(2), 'c');

    // Little-endian: 0x04030201 lands as 01 02 03 04 at offsets 3 to 6, making the size 7.
    buffer.AppendU32(0x04030201);
    EXPECT_EQ(std::memcmp(buffer.Data(3), "\x01\x02\x03\x04", 4), 0);

    // Shrinking and growing again within the capacity zero-fills the new bytes.
    buffer.SetSize(1);
    // SetSize(1) then SetSize(4) keeps only 'a'. The three regained bytes read as zero rather than
    // the old "bc\x01".
    buffer.SetSize(4);
    EXPECT_EQ(std::memcmp(buffer.Data(), "a\0\0\0", 4), 0);

    LogCapture log;
    EXPECT_FALSE(buffer.Truncate(5));
    EXPECT_EQ(buffer.Size(), 4u);
    // Truncate removes bytes from the end, so taking 5 from 4 is refused, logged, and leaves the
    // size alone.
    EXPECT_TRUE(log.Contains("ByteBuffer::Truncate Trying to trunc 5 bytes of 4"));

    buffer.Reserve(100);
    EXPECT_EQ(buffer.Capacity(), 100u);
    EXPECT_EQ(buffer.Size(), 4u);
    buffer.Reserve(10); // smaller: ignored
    EXPECT_EQ(buffer.Capacity(), 100u);

    // Appending the buffer's own bytes while it grows.
    ByteBuffer self;
    self.Append("xyz", 3);
    // The source points into the buffer being appended to. The result must still equal the bytes
    // as they were before each call, doubling 3 to 6 and then 6 to 12.
    self.Append(self.Data(), self.Size());
    self.Append(self.Data(), self.Size());
    EXPECT_EQ(std::string(reinterpret_cast<char*>(self.Data()), self.Size()), "xyzxyzxyzxyz");

    ByteBuffer copy = self;
    copy.Data()[0] = 'Q';
    EXPECT_EQ(self.Data()[0], 'x');
    // Clear releases storage as well as the contents, so Data returns to null and capacity to 0.
    buffer.Clear();
    EXPECT_EQ(buffer.Data(), nullptr);
    EXPECT_EQ(buffer.Capacity(), 0u);
}

TEST(MemoryStream, ReadsTypedValuesAndShortReads)
{
    // Read order below: 01, then 02 03, then 04..07. After a rewind, 01..08 is read as one u64, 00
    // 00 80 3F as the float 1.0 and FF FF FF FF as -1, which leaves AA at offset 16.
    Reader r(std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x00\x00\x80\x3F\xFF\xFF\xFF\xFF\xAA", 17));
    MemoryStream& s = r.stream;
    EXPECT_TRUE(s.IsOpen());
    EXPECT_EQ(s.GetSize(), 17u);
    EXPECT_EQ(s.ReadU8(), 0x01);
    EXPECT_EQ(s.ReadU16(), 0x0302);
    EXPECT_EQ(s.ReadU32(), 0x07060504u);
    EXPECT_EQ(s.Seek(0, 0), 0);
    EXPECT_EQ(s.ReadU64(), 0x0807060504030201ull);
    EXPECT_EQ(s.ReadF32(), 1.0f);
    EXPECT_EQ(s.ReadI32(), -1);
    EXPECT_FALSE(s.IsEnd());
    // Asking for 4 bytes with only 0xAA left returns 0, yet the position reaches 17, so the short
    // read consumes what was there.
    EXPECT_EQ(s.ReadU32(), 0u); // one byte left: short read yields 0
    EXPECT_TRUE(s.IsEnd());
    EXPECT_EQ(s.GetPosition(), 17);
    EXPECT_EQ(s.ReadU8(), 0u);
    EXPECT_TRUE(s.IsEnd());
    // A successful read clears the end flag again.
    s.Seek(-1, 1);
    EXPECT_EQ(s.ReadU8(), 0xAA);
    EXPECT_FALSE(s.IsEnd());
}

TEST(MemoryStream, SeekBounds)
{
    Reader r("0123456789");
    MemoryStream& s = r.stream;
    // Origin 0 counts from the start, 1 from the current position and 2 back from the end. A
    // position equal to the size is allowed; one past it is not.
    EXPECT_EQ(s.Seek(10, 0), 10); // exactly the size
    EXPECT_EQ(s.Seek(11, 0), -1); // one further
    // A refused seek leaves the position where it was.
    EXPECT_EQ(s.GetPosition(), 10);
    EXPECT_EQ(s.Seek(-3, 1), 7);
    // From 7, moving back 8 would give -1, before the start, so the seek fails.
    EXPECT_EQ(s.Seek(-8, 1), -1);
    EXPECT_EQ(s.Seek(0, 2), 10);
    // With origin 2 the offset counts backwards: 10 - 4 = 6.
    EXPECT_EQ(s.Seek(4, 2), 6);
    EXPECT_EQ(s.Seek(0, 7), -1);
}

TEST(MemoryStream, OpenModesAndWriting)
{
    MemoryStream closed;
    EXPECT_FALSE(closed.IsOpen());
    EXPECT_EQ(closed.GetPosition(), 0xFFFFFFFF);
    char c;
    EXPECT_EQ(closed.Read(&c, 1), 0u);
    EXPECT_TRUE(closed.IsEnd());
    EXPECT_FALSE(closed.Open("x", 1, 3));
    EXPECT_FALSE(closed.IsOpen());
    EXPECT_FALSE(closed.Open(nullptr, 4, 1)); // failed open leaves it closed
    EXPECT_FALSE(closed.IsOpen());
    EXPECT_FALSE(closed.Open("abc", 1));      // the path open is not for memory

    MemoryStream writer;
    // Mode 2 with no source gives a write-mode stream over its own growing buffer.
    ASSERT_TRUE(writer.Open(nullptr, 0, 2));
    EXPECT_TRUE(writer.IsOpen());
    // WriteLine appends "\r\n", so "x" costs 3 bytes; the u32 after it adds 4 more, giving 7.
    EXPECT_EQ(writer.WriteLine("x"), 3u);
    EXPECT_EQ(writer.WriteU32(7), 4u);
    EXPECT_EQ(writer.GetPosition(), 7);
    EXPECT_EQ(writer.GetSize(), 7u);
    EXPECT_EQ(writer.Seek(0, 0), -1); // write mode cannot seek
    EXPECT_EQ(Written(writer), std::string("x\r\n\x07\0\0\0", 7));
    EXPECT_EQ(writer.Read(&c, 1), 0u);
    EXPECT_TRUE(writer.IsEnd());

    // Writing into an outside buffer, then reading it in place.
    ByteBuffer target;
    target.Append("ab", 2);
    MemoryStream out;
    // Writing to a caller's buffer starts after its existing content. "ab" is kept, and "cd" plus
    // its terminator take offsets 2 to 4, hence position 5.
    ASSERT_TRUE(out.Open(target, 2));
    out.WriteCString("cd");
    EXPECT_EQ(out.GetPosition(), 5);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(target.Data()), target.Size()), std::string("abcd\0", 5));

    MemoryStream in;
    const ByteBuffer& readOnly = target;
    ASSERT_TRUE(in.Open(readOnly, 5));
    EXPECT_EQ(in.ReadU8(), 'a'); // mode 5 reads like mode 1
    EXPECT_FALSE(in.Open(readOnly, 1)); // a source is set already
    in.Close();
    // After Close the same stream can be opened on the buffer again, which the refused Open above
    // could not do.
    EXPECT_FALSE(in.IsOpen());
    EXPECT_EQ(in.Read(&c, 1), 0u);
    ASSERT_TRUE(in.Open(target, 1));
    // Little-endian u16: 'a' is the low byte and 'b' the high byte.
    EXPECT_EQ(in.ReadU16(), 'a' | ('b' << 8));

    // A read-mode stream takes no writes and says so.
    Reader r("abc");
    EXPECT_EQ(r.stream.Write("zz", 2), 0u);
}

TEST(MemoryStream, ReadLine)
{
    std::string line;
    {
        // A lone \r inside a line is kept; only the \r directly before \n is removed.
        Reader r("a\rb\r\n");
        EXPECT_TRUE(r.stream.ReadLine(line));
        EXPECT_EQ(line, "a\rb");
        EXPECT_FALSE(r.stream.ReadLine(line));
    }
    {
        Reader r("\r");
        // A trailing \r at the end of the data is dropped. With no characters left, the call
        // returns false and leaves line empty.
        EXPECT_FALSE(r.stream.ReadLine(line));
        EXPECT_EQ(line, "");
    }
    {
        // "one" ends at \n, and "two\r\r\n" loses just one \r. The bare "\n" gives an empty line,
        // and "last\r" ends with the data.
        Reader r("one\ntwo\r\r\n\nlast\r");
        EXPECT_TRUE(r.stream.ReadLine(line));
        EXPECT_EQ(line, "one");
        EXPECT_TRUE(r.stream.ReadLine(line));
        EXPECT_EQ(line, "two\r");
        EXPECT_TRUE(r.stream.ReadLine(line));
        EXPECT_EQ(line, "");
        EXPECT_TRUE(r.stream.ReadLine(line));
        EXPECT_EQ(line, "last");
        EXPECT_FALSE(r.stream.ReadLine(line));
    }
    {
        std::u16string wide;
        // These are UTF-16 little-endian units a, \r, b, \n, c. Unlike ReadLine, the wide version
        // drops the \r inside the line, giving "ab".
        Reader r(std::string("a\0\r\0b\0\n\0c\0", 10));
        EXPECT_TRUE(r.stream.ReadLineW(wide));
        EXPECT_EQ(wide, u"ab");
        EXPECT_TRUE(r.stream.ReadLineW(wide));
        EXPECT_EQ(wide, u"c");
        EXPECT_FALSE(r.stream.ReadLineW(wide));
    }
}

TEST(MemoryStream, ReadLineBufferAndCString)
{
    char buffer[8];
    {
        Reader r("ab\r\ncdefghijkl\n");
        EXPECT_TRUE(r.stream.ReadLineBuffer(buffer, sizeof buffer));
        EXPECT_STREQ(buffer, "ab");
        // Four bytes, c d e f, are taken, but only three fit beside the terminator. The rest of
        // the line stays in the stream, starting at 'g'.
        EXPECT_TRUE(r.stream.ReadLineBuffer(buffer, 4));
        EXPECT_STREQ(buffer, "cde");
        EXPECT_EQ(r.stream.ReadU8(), 'g'); // 'f' did not fit and is lost
        EXPECT_TRUE(r.stream.ReadLineBuffer(buffer, sizeof buffer));
        EXPECT_STREQ(buffer, "hijkl");
        // The data is used up here, yet the call still returns true with an empty buffer, unlike
        // ReadLine at the end.
        EXPECT_TRUE(r.stream.ReadLineBuffer(buffer, sizeof buffer));
        EXPECT_STREQ(buffer, "");
    }
    {
        Reader r(std::string("abcdef\0gh", 9));
        // Like ReadLineBuffer, four bytes (a b c d) are taken and only three kept, so the next
        // byte is 'e'.
        EXPECT_EQ(r.stream.ReadCString(buffer, 4), 4u);
        EXPECT_STREQ(buffer, "abc");
        EXPECT_EQ(r.stream.ReadU8(), 'e');
        // The return value is the stored length plus one for the terminator. "f" gives 2, "gh"
        // gives 3 even with no zero byte in the data, and an empty read at the end gives 1.
        EXPECT_EQ(r.stream.ReadCString(buffer, sizeof buffer), 2u);
        EXPECT_STREQ(buffer, "f");
        EXPECT_EQ(r.stream.ReadCString(buffer, sizeof buffer), 3u); // ends with the stream
        EXPECT_STREQ(buffer, "gh");
        EXPECT_EQ(r.stream.ReadCString(buffer, sizeof buffer), 1u);
        EXPECT_STREQ(buffer, "");
        buffer[0] = 'z';
        EXPECT_EQ(r.stream.ReadCString(buffer, 0), 0u); // no room even for the terminator
        EXPECT_EQ(buffer[0], 'z');
    }
}

TEST(MemoryStream, LengthPrefixedStringsRoundTrip)
{
    MemoryStream writer;
    writer.Open(nullptr, 0, 2);
    // WriteString stores a 4-byte length and then the characters: 4 + 5 = 9, and 4 for the empty
    // string.
    EXPECT_EQ(writer.WriteString("hello"), 9u);
    EXPECT_EQ(writer.WriteString(""), 4u);
    // Each UTF-16 unit takes 2 bytes: 4 + 2 * 2 = 8.
    EXPECT_EQ(writer.WriteWString(u"h\u00E4"), 8u);
    EXPECT_EQ(writer.WriteCString(nullptr), 1u);
    EXPECT_EQ(writer.WriteCString("ab"), 3u);
    EXPECT_EQ(writer.WriteLine(std::string()), 2u);

    MemoryStream reader;
    // The const OwnBuffer() overload gives a read-mode stream over exactly the bytes written.
    ASSERT_TRUE(reader.Open(writer.OwnBuffer(), 1));
    std::string text = "keep:";
    // The count is the characters read, without the 4-byte length; the text is appended to what
    // text held.
    EXPECT_EQ(reader.ReadString(text), 5u);
    EXPECT_EQ(text, "keep:hello"); // appends
    EXPECT_EQ(reader.ReadString(), "");
    EXPECT_EQ(reader.ReadWString(), u"h\u00E4");
    char buffer[8];
    EXPECT_EQ(reader.ReadCString(buffer, 8), 1u);
    EXPECT_EQ(reader.ReadCString(buffer, 8), 3u);
    EXPECT_STREQ(buffer, "ab");
    std::string line = "x";
    EXPECT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line, "");
    // The last line ended exactly at the end of the data. Only a short read sets the end flag, so
    // it is still clear.
    EXPECT_FALSE(reader.IsEnd());
}

TEST(MemoryStream, LyingStringLengthsStopAtTheEnd)
{
    // A length of 4 GiB on 10 bytes of data: what is there arrives, nothing more.
    Reader r(std::string("\xFF\xFF\xFF\xFF" "abcdef", 10));
    std::string text;
    // The claimed length is not reserved up front. Only the 6 bytes present are read, the capacity
    // stays small and the short read sets the end flag.
    EXPECT_EQ(r.stream.ReadString(text), 6u);
    EXPECT_EQ(text, "abcdef");
    EXPECT_LT(text.capacity(), 1024u);
    EXPECT_TRUE(r.stream.IsEnd());

    Reader w(std::string("\xFF\xFF\xFF\x7F" "a\0b\0c", 9));
    std::u16string wide;
    // 0x7FFFFFFF units are claimed over 5 bytes, so only the two whole units a and b arrive.
    EXPECT_EQ(w.stream.ReadWString(wide), 2u);
    EXPECT_EQ(wide, u"ab");
    EXPECT_LT(wide.capacity(), 1024u);
    EXPECT_TRUE(w.stream.IsEnd());

    Reader cut(std::string("\x05\x00", 2)); // the length itself is cut short
    // Two bytes cannot hold the 4-byte length, so the result is empty.
    EXPECT_EQ(cut.stream.ReadString(), "");
    EXPECT_TRUE(cut.stream.IsEnd());
}
