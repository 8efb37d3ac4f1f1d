// A buffered stream over an operating-system file. Small reads are served from a
// read-ahead block, so the many typed reads of the file formats cost one system call
// per block; larger reads go straight to the caller's memory. The block starts at
// 256 bytes (a format probe reads no more) and doubles with every refill of a
// sequential read up to 64 KiB; a seek or a write starts it small again. Copies of
// a FileStream share one open file through a counted reference.
#pragma once

#include "io/ByteBuffer.h"
#include "io/IIOStream.h"
#include "io/RefCountObject.h"
#include "platform/FileSystem.h"

#include <cstdint>
#include <string>

namespace Brellik::IO
{
// A stream over a file of the platform layer; copies share the open file.
class FileStream : public IIOStream
{
public:
    // Bytes read ahead at first; each refill doubles this up to LargestReadAhead.
    static constexpr uint32_t DefaultReadAhead = 256;
    static constexpr uint32_t LargestReadAhead = 64 * 1024; // the largest refill

    // Everything tied to one open file; the last reference closes the handle.
    class FileStreamImpl : public Brellik::CRefCountObject
    {
    public:
        FileStreamImpl() = default;
        // Takes the open handle and closes it when the last reference goes.
        explicit FileStreamImpl(Platform::FileHandle handle) : handle(handle) {}
        ~FileStreamImpl() override;

        // Closes the handle, frees the buffer and zeroes the positions.
        void Close();

        ByteBuffer readAhead;       // bytes read from the file but not yet delivered
        uint64_t bufferOffset = 0;  // bytes of readAhead already delivered
        uint64_t filePointer = 0;   // where the system's file pointer stands
        uint64_t logicalPosition = 0; // what GetPosition reports
        uint32_t blockSize = DefaultReadAhead; // the next refill's size
        Platform::FileHandle handle = Platform::InvalidFile; // the open file; InvalidFile once closed
    };

    FileStream();
    // Opens the file at once (see Open); IsOpen tells whether that worked.
    FileStream(const std::string& path, int mode);
    // Copies share the open file; it closes when the last of them goes.
    FileStream(const FileStream&) = default;
    FileStream& operator=(const FileStream&) = default; // the same for assignment
    ~FileStream() override = default;

    bool Open(const char* path, int mode) override;
    void Close() override;
    bool Flush() override;
    bool IsOpen() const override;
    // The file size, low 32 bits only.
    uint64_t GetSize() const override;
    uint32_t LastError() const override { return lastError; }
    uint32_t Read(void* destination, uint32_t count) override;
    uint32_t Write(const void* source, uint32_t count) override;
    // Origin 0/1/2 from the start, the logical position or the end. Returns -1
    // without a file, the position's low 32 bits for (0, origin 1), otherwise 1 when
    // the file pointer could be set and 0 when not. Drops the read-ahead block.
    int64_t Seek(int64_t offset, int origin) override;
    // -1 without a file, else bytes delivered or written, or the last seek target.
    int64_t GetPosition() const override;

    // Opens the UTF-8 path; fails when this stream already holds an open file.
    virtual bool Open(const std::string& path, int mode);
    virtual Platform::FileHandle GetHandle() const; // the platform's handle of the open file, or InvalidFile

private:
    int mode = 0;
    uint32_t lastError = 0;
    CRefPtr<FileStreamImpl> impl;
};

// The whole file (UTF-8 path, as every path here); false when it cannot be opened
// or a read fails.
bool ReadFileBytes(const std::string& path, std::string& bytes);
// Creates or replaces the file with the bytes; false unless every byte reached it.
bool WriteFileBytes(const std::string& path, const void* data, size_t size);
} // namespace Brellik::IO
