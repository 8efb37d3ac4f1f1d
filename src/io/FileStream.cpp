/*
 * Buffers file reads on top of the platform file calls. Each FileStream refers to a FileStreamImpl
 * holding the handle, a read-ahead block with the offset of its next unread byte, the caller's
 * logical position and the system file pointer, which read-ahead can leave ahead of the logical
 * position. Reads are served from the block, whose size doubles after each full fill up to
 * LargestReadAhead; requests larger than the block bypass it. Writes and seeks discard the block,
 * reset its size and bring the system pointer back to the logical position.
 */
#include "io/FileStream.h"

#include <algorithm>
#include <cstring>

namespace Brellik::IO
{
namespace
{
struct tModeFlags
{
    Platform::FileAccess access;
    Platform::FileShare share;
    Platform::FileCreation creation;
};

// The open modes in system terms; false for a value that is no mode.
bool FlagsOfMode(int mode, tModeFlags& flags)
{
    using namespace Platform;
    switch (mode)
    {
    case IIOStream::OpenRead:
        flags = {FileAccess::Read, FileShare::Read, FileCreation::OpenExisting};
        return true;
    case IIOStream::OpenWrite:
        flags = {FileAccess::Write, FileShare::Read, FileCreation::CreateAlways};
        return true;
    case IIOStream::OpenReadWrite:
        flags = {FileAccess::ReadWrite, FileShare::Read, FileCreation::OpenExisting};
        return true;
    case IIOStream::OpenAppend:
        flags = {FileAccess::Write, FileShare::Read, FileCreation::OpenAlways};
        return true;
    case IIOStream::OpenReadShared:
        flags = {FileAccess::Read, FileShare::ReadWrite, FileCreation::OpenExisting};
        return true;
    default:
        return false;
    }
}
} // namespace

FileStream::FileStreamImpl::~FileStreamImpl()
{
    Close();
}

void FileStream::FileStreamImpl::Close()
{
    if (handle != Platform::InvalidFile)
        Platform::CloseFile(handle);
    // Clearing the handle and every position makes IsOpen report false, and the next fill starts
    // again from the default block size.
    handle = Platform::InvalidFile;
    readAhead.Clear();
    bufferOffset = 0;
    filePointer = 0;
    logicalPosition = 0;
    blockSize = DefaultReadAhead;
}

FileStream::FileStream() : impl(new FileStreamImpl())
{
}

FileStream::FileStream(const std::string& path, int mode) : FileStream()
{
    Open(path, mode);
}

bool FileStream::Open(const char* path, int newMode)
{
    // A null path becomes an empty string, so no std::string is built from a null pointer.
    return Open(std::string(path ? path : ""), newMode);
}

bool FileStream::Open(const std::string& path, int newMode)
{
    if (IsOpen())
        return false;
    mode = newMode;
    tModeFlags flags;
    if (!FlagsOfMode(newMode, flags))
        return false;
    // The platform layer turns the UTF-8 path into the system's own form.
    const Platform::FileHandle handle = Platform::OpenFile(path.c_str(), flags.access, flags.share, flags.creation);
    if (handle == Platform::InvalidFile)
        return false;
    impl = CRefPtr<FileStreamImpl>(new FileStreamImpl(handle));
    openFlag = true;
    endFlag = false;
    // Seek moves both positions to the end, so the first write lands after the existing bytes.
    if (newMode == OpenAppend)
        Seek(0, SeekEnd);
    return true;
}

void FileStream::Close()
{
    if (impl)
        impl->Close();
    mode = 0;
    openFlag = false;
}

bool FileStream::Flush()
{
    if (!IsOpen())
        return false;
    return Platform::FlushFile(impl->handle);
}

bool FileStream::IsOpen() const
{
    return impl && impl->handle != Platform::InvalidFile;
}

uint64_t FileStream::GetSize() const
{
    uint64_t size = 0;
    if (!IsOpen() || !Platform::GetFileSize(impl->handle, &size))
        return 0;
    // Only the low 32 bits are kept: a file of 0x140000000 bytes reports 0x40000000.
    return size & 0xFFFFFFFFu;
}

uint32_t FileStream::Read(void* destination, uint32_t count)
{
    // The open file is checked here directly: this runs for every typed read.
    if (!openFlag || mode == OpenWrite || mode == OpenAppend || !impl || impl->handle == Platform::InvalidFile ||
        (!destination && count))
    {
        endFlag = true;
        return 0;
    }
    endFlag = false;
    FileStreamImpl& file = *impl;
    uint8_t* out = static_cast<uint8_t*>(destination);

    // Bytes still buffered from the last fill; when they cover the request, no system call is
    // made.
    const uint32_t available = static_cast<uint32_t>(file.readAhead.Size() - file.bufferOffset);
    if (available >= count)
    {
        if (count)
            std::memcpy(out, file.readAhead.Data() + file.bufferOffset, count);
        file.bufferOffset += count;
        file.logicalPosition += count;
        return count;
    }
    // Otherwise the buffered tail is handed out first and the block is emptied, so the rest comes
    // from the file; for example, 10 buffered bytes of a 100-byte request leave 90 to read.
    if (available)
        std::memcpy(out, file.readAhead.Data(static_cast<uint32_t>(file.bufferOffset)), available);
    file.readAhead.SetSize(0);
    file.bufferOffset = 0;
    file.logicalPosition += available;
    const uint32_t remaining = count - available;

    // Large requests bypass the read-ahead block.
    if (remaining > file.blockSize)
    {
        uint32_t got = 0;
        if (!Platform::ReadFile(file.handle, out + available, remaining, &got))
        {
            lastError = Platform::LastError();
            endFlag = true;
        }
        file.logicalPosition += got;
        file.filePointer += got;
        // A short direct read, whether from end of file or an error, still returns what arrived
        // and sets the end flag.
        if (available + got < count)
            endFlag = true;
        return available + got;
    }

    const uint32_t block = file.blockSize;
    if (!file.readAhead.SetSize(block))
    {
        endFlag = true;
        return available;
    }
    uint32_t got = 0;
    if (!Platform::ReadFile(file.handle, file.readAhead.Data(), block, &got))
    {
        lastError = Platform::LastError();
        // Bytes read before an error are kept; the end flag comes only when none arrived.
        if (got == 0)
            endFlag = true;
    }
    // Only a completely filled block grows the next one: with block size B, a full read makes the
    // next block 2B, never above LargestReadAhead.
    if (got == block)
        file.blockSize = std::min(block * 2, LargestReadAhead);
    file.filePointer += got;
    file.readAhead.SetSize(got);
    if (available + got < count)
        endFlag = true;
    // When the block holds less than the caller still needs, all of it is copied and the block is
    // dropped; otherwise the rest stays buffered, so 500 bytes read for 90 needed leave
    // bufferOffset 90 and 410 unread.
    if (got < remaining)
    {
        if (got)
            std::memcpy(out + available, file.readAhead.Data(), got);
        file.readAhead.SetSize(0);
        file.logicalPosition += got;
        return available + got;
    }
    std::memcpy(out + available, file.readAhead.Data(), remaining);
    file.bufferOffset = remaining;
    file.logicalPosition += remaining;
    return count;
}

uint32_t FileStream::Write(const void* source, uint32_t count)
{
    if (!IsOpen() || mode == OpenRead || (!source && count))
        return 0;
    FileStreamImpl& file = *impl;
    // Writing continues where the caller's reads stopped, not where read-ahead left
    // the system's file pointer.
    if (file.readAhead.Size() > 0)
    {
        file.readAhead.SetSize(0);
        file.bufferOffset = 0;
        file.blockSize = DefaultReadAhead;
        // Without this, reading 10 bytes of a large block would leave the system pointer at the
        // block's end and the write would land past it; while the block is empty, the two
        // positions already match.
        file.filePointer = file.logicalPosition;
        Seek(static_cast<int64_t>(file.logicalPosition), SeekBegin);
    }
    uint32_t written = 0;
    Platform::WriteFile(file.handle, source, count, &written);
    // The error code is refreshed after each write, whether or not the write failed.
    lastError = Platform::LastError();
    file.filePointer += written;
    file.logicalPosition += written;
    return written;
}

int64_t FileStream::Seek(int64_t offset, int origin)
{
    // Returns -1 when closed and the logical position, cut to 32 bits, only for SeekCurrent with
    // offset 0. Otherwise it returns 1 when the system pointer moved and 0 for an unknown origin,
    // a failed size query or a target before the start; for example, offset -5 at position 3 gives
    // -2 and leaves everything unchanged.
    if (!IsOpen())
        return -1;
    FileStreamImpl& file = *impl;
    int64_t target;
    switch (origin)
    {
    case SeekBegin:
        target = offset;
        break;
    case SeekCurrent:
        if (offset == 0)
            return static_cast<int64_t>(file.logicalPosition & 0xFFFFFFFFu);
        target = static_cast<int64_t>(file.logicalPosition) + offset;
        break;
    case SeekEnd:
    {
        uint64_t size = 0;
        if (!Platform::GetFileSize(file.handle, &size))
            return 0;
        target = static_cast<int64_t>(size) + offset;
        break;
    }
    default:
        return 0;
    }
    if (target < 0)
        return 0;
    file.logicalPosition = static_cast<uint64_t>(target);
    file.filePointer = static_cast<uint64_t>(target);
    // Any accepted seek discards the read-ahead, since its bytes belong to the old position.
    file.readAhead.SetSize(0);
    file.bufferOffset = 0;
    file.blockSize = DefaultReadAhead;
    return Platform::SetFilePointer(file.handle, target, Platform::SeekOrigin::Begin, nullptr) ? 1 : 0;
}

int64_t FileStream::GetPosition() const
{
    if (!IsOpen())
        return -1;
    return static_cast<int64_t>(impl->logicalPosition);
}

Platform::FileHandle FileStream::GetHandle() const
{
    return impl ? impl->handle : Platform::InvalidFile;
}

bool ReadFileBytes(const std::string& path, std::string& bytes)
{
    bytes.clear();
    FileStream file;
    if (!file.Open(path, IIOStream::OpenRead))
        return false;
    char piece[16 * 1024];
    uint32_t got = 0;
    // Reads in 16 KiB pieces until Read returns nothing; success is then judged by the stream's
    // last error rather than by the end flag.
    while ((got = file.Read(piece, sizeof piece)) > 0)
        bytes.append(piece, got);
    return file.LastError() == 0;
}

bool WriteFileBytes(const std::string& path, const void* data, size_t size)
{
    FileStream file;
    if (!file.Open(path, IIOStream::OpenWrite))
        return false;
    const char* bytes = static_cast<const char*>(data);
    while (size > 0)
    {
        // Write takes a 32-bit count, so data goes in pieces of at most 1 GiB; 3.5 GiB becomes
        // three full pieces and a half one, and a short write stops with false.
        const uint32_t piece = static_cast<uint32_t>(std::min<size_t>(size, 1u << 30));
        if (file.Write(bytes, piece) != piece)
            return false;
        bytes += piece;
        size -= piece;
    }
    return file.Flush();
}
} // namespace Brellik::IO
