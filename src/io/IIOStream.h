// The binary stream interface every file of the engine is read and written through.
// Values are little-endian, exactly as they lie in memory. Reads never fail loudly:
// a short read delivers what there was, sets the end flag (IsEnd) and typed reads
// then yield 0.
#pragma once

#include <cstdint>
#include <string>

// A byte stream with a position: files, memory and chunks all read and write through it.
class IIOStream
{
public:
    // Open modes (a plain integer where passed).
    enum OpenMode : int
    {
        OpenRead = 1,       // read; the file must exist
        OpenWrite = 2,      // write; created or truncated
        OpenReadWrite = 3,  // read and write; the file must exist
        OpenAppend = 4,     // write; created when missing, positioned at the end
        OpenReadShared = 5, // read while others may write
    };

    // Origins of Seek.
    enum SeekOrigin : int
    {
        SeekBegin = 0,
        SeekCurrent = 1,
        SeekEnd = 2,
    };

    IIOStream() = default;
    // Copies of a stream share what the concrete stream shares (a file stream its open file).
    IIOStream(const IIOStream&) = default;
    // Assignment copies the open and end flags (a concrete stream adds what it shares).
    IIOStream& operator=(const IIOStream&) = default;

    // Virtual operations in their fixed order.
    virtual void Reserved() {}
    virtual ~IIOStream() = default;
    // Opens a named stream in an OpenMode; the base opens nothing: false.
    virtual bool Open(const char* path, int mode);
    // Closes the stream; reading and writing fail afterwards.
    virtual void Close();
    virtual bool IsEnd() const { return endFlag; } // true once a read ran past the end
    virtual bool Flush() { return false; }         // writes out what is buffered; true when done
    virtual bool IsOpen() const { return false; }  // true while the stream is open
    virtual uint64_t GetSize() const { return 0; } // the size in bytes, 0 when the stream cannot say
    // Each reads one value in the machine's byte order (little-endian here); 0 when the
    // stream ends before the whole value.
    virtual uint8_t ReadU8();
    virtual uint16_t ReadU16(); // an unsigned 16-bit value, as ReadU8 reads
    virtual uint32_t ReadU32(); // an unsigned 32-bit value, as ReadU8 reads
    virtual uint64_t ReadU64(); // an unsigned 64-bit value, as ReadU8 reads
    virtual int32_t ReadI32();  // a signed 32-bit value, as ReadU8 reads
    // The operating system's error code of the last failure; 0xFFFFFFFF where none is kept.
    virtual uint32_t LastError() const { return 0xFFFFFFFFu; }
    virtual int32_t ReadLong(); // a 32-bit signed value, as ReadI32
    virtual float ReadF32();    // a 32-bit float, as ReadU8 reads
    // Reads up to count bytes; returns the bytes delivered.
    virtual uint32_t Read(void* destination, uint32_t count) = 0;
    // A line of 16-bit characters: line feed ends it, carriage returns are dropped.
    // At the end of the stream true only if something was read.
    virtual bool ReadLineW(std::u16string& line);
    // A line of bytes: line feed ends it; a carriage return is dropped only right
    // before a line feed or at the end of the stream. At the end of the stream true
    // only if the line is not empty.
    virtual bool ReadLine(std::string& line);
    // A line into a fixed buffer of size bytes (always zero-terminated), carriage
    // returns skipped. When the buffer fills, the byte that did not fit is lost.
    // Always true; a size of 0 reads and stores nothing.
    virtual bool ReadLineBuffer(char* buffer, uint32_t size);
    // A 32-bit length, then that many bytes appended to text (which is not cleared).
    // Stops at the end of the stream; returns the bytes read.
    virtual uint32_t ReadString(std::string& text);
    // The same, returned.
    virtual std::string ReadString();
    // A zero-terminated string into a buffer of size bytes; returns the bytes stored
    // plus one. The input's terminator is consumed; when the buffer fills first, the
    // byte that did not fit is lost and the rest stays in the stream.
    virtual uint32_t ReadCString(char* buffer, uint32_t size);
    // A 32-bit count, then that many 16-bit characters; returns the characters read.
    virtual uint32_t ReadWString(std::u16string& text);
    // The same, returned.
    virtual std::u16string ReadWString();
    // Each writes one value in the machine's byte order; returns the bytes written.
    virtual uint32_t WriteU8(uint8_t value);
    virtual uint32_t WriteU16(uint16_t value); // an unsigned 16-bit value, as WriteU8 writes
    virtual uint32_t WriteU32(uint32_t value); // an unsigned 32-bit value, as WriteU8 writes
    virtual uint32_t WriteU64(uint64_t value); // an unsigned 64-bit value, as WriteU8 writes
    virtual uint32_t WriteI32(int32_t value);  // a signed 32-bit value, as WriteU8 writes
    virtual uint32_t WriteLong(int32_t value); // a 32-bit signed value, as WriteI32
    virtual uint32_t WriteF32(float value);    // a 32-bit float, as WriteU8 writes
    // Writes count bytes; returns the bytes written.
    virtual uint32_t Write(const void* /*source*/, uint32_t /*count*/) { return 0; }
    // The bytes, then carriage return and line feed.
    virtual uint32_t WriteLine(const std::string& text);
    // The same for a C string; null writes only the line end.
    virtual uint32_t WriteLine(const char* text);
    // A 32-bit length, then the bytes (no terminator).
    virtual uint32_t WriteString(const std::string& text);
    // The bytes and one zero byte (just the zero for a null or empty text).
    virtual uint32_t WriteCString(const char* text);
    // A 32-bit character count, then the 16-bit characters.
    virtual uint32_t WriteWString(const std::u16string& text);
    // Moves the position by offset from a SeekOrigin; the new position (0 when the stream cannot seek).
    virtual int64_t Seek(int64_t /*offset*/, int /*origin*/) { return 0; }
    virtual int64_t GetPosition() const { return 0; } // the position in bytes from the start

    // Bytes left between the position and the size (0 when the stream cannot say).
    // Readers of outside data use it to check a claimed length before allocating.
    uint64_t Remaining() const;

protected:
    bool openFlag = false;
    bool endFlag = false;
};
