/*
 * Opens game files on POSIX descriptors and gives each stream one of two back ends, the descriptor
 * itself or a memory image. OpenFileStream settles which; afterwards the stream calls go to the
 * image when there is one and to the descriptor otherwise. On the descriptor path m_position
 * mirrors the kernel's file pointer in 32 bits, so code that moves one must keep the other in
 * step. LoadWholeFile keeps a stream only long enough to fill an image and take its block.
 */
#include "io/file_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "platform/path_resolver.h"

namespace {

constexpr size_t kMaxNameLength = 1023;

// read() and write() may move fewer bytes than asked (signals, large counts); these loop until
// all are moved, the file ends or an error occurs, and return how many were moved.
template <typename T_BYTE, typename T_MOVE>
uint32_t MoveFully(int fd, T_BYTE* buffer, uint32_t count, T_MOVE move) {
    uint32_t done = 0;
    while (done < count) {
        // Asked for 10 bytes and given 4, the next round asks for 6 at buffer + 4.
        const ssize_t n = move(fd, buffer + done, count - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Zero is the end of the file and a negative value a real error; both end the loop, and
        // the caller sees them only as a count below the one asked for.
        if (n <= 0) {
            break;
        }
        done += static_cast<uint32_t>(n);
    }
    return done;
}

uint32_t ReadFully(int fd, uint8_t* buffer, uint32_t count) {
    return MoveFully(fd, buffer, count, ::read);
}

uint32_t WriteFully(int fd, const uint8_t* buffer, uint32_t count) {
    return MoveFully(fd, buffer, count, ::write);
}

// open(2) flags for a creation mode, or -1 for a mode the platform would refuse.
int CreationFlags(uint32_t createMode) {
    switch (createMode) {
        case kFileOpenExisting:
        case 3:
            return 0;
        case kFileCreateAlways:
            return O_CREAT | O_TRUNC;
        case kFileTruncateExisting:
        case 5:
            // Without O_CREAT a missing file makes open fail instead of being created.
            return O_TRUNC;
        case 4:
            return O_CREAT;
        default:
            return -1;
    }
}

}  // namespace

C_FILE_STREAM::~C_FILE_STREAM() {
    CloseHandle();
}

bool C_FILE_STREAM::CloseHandle() {
    if (m_fd < 0) {
        return true;
    }
    const int fd = m_fd;
    // Forgotten before the close, so a second call, such as the destructor's after
    // CloseFileStream, finds nothing to close even if close reported an error.
    m_fd = -1;
    return ::close(fd) == 0;
}

const uint8_t* C_FILE_STREAM::Data() const {
    return m_image && m_image->Block() ? m_image->Block()->Data() : nullptr;
}

uint32_t C_FILE_STREAM::Size() const {
    return m_image && m_image->Block() ? m_image->Block()->Size() : 0;
}

bool C_FILE_STREAM::Read(void* buffer, uint32_t count, uint32_t* bytesRead) {
    if (m_image) {
        return m_image->Read(buffer, count, bytesRead);
    }
    if (bytesRead) {
        *bytesRead = 0;
    }
    if (m_fd < 0 || !(m_access & kFileAccessRead) || (count != 0 && !buffer)) {
        return false;
    }
    const uint32_t done = ReadFully(m_fd, static_cast<uint8_t*>(buffer), count);
    if (bytesRead) {
        *bytesRead = done;
    }
    if (done != count) {
        // Put the file pointer back where the read started, so a failed read consumes nothing.
        ::lseek(m_fd, -static_cast<off_t>(done), SEEK_CUR);
        return false;
    }
    // Advances only after a full read, because a short one has put the file pointer back. With 4
    // bytes left and 10 asked for, bytesRead is 4, the result is false and the position is
    // unchanged.
    m_position += count;
    return true;
}

bool C_FILE_STREAM::Write(const void* buffer, uint32_t count, uint32_t* bytesWritten, bool flush) {
    if (m_image) {
        return m_image->Write(buffer, count, bytesWritten, flush);
    }
    if (bytesWritten) {
        *bytesWritten = 0;
    }
    if (m_fd < 0 || !(m_access & kFileAccessWrite) || (count != 0 && !buffer)) {
        return false;
    }
    const uint32_t done = WriteFully(m_fd, static_cast<const uint8_t*>(buffer), count);
    // Unlike a short read, a partial write is not taken back: the position moves past the bytes
    // that did get written.
    m_position += done;
    m_sizeCached = false;
    if (bytesWritten) {
        *bytesWritten = done;
    }
    if (done != count) {
        return false;
    }
    // Reached only when all bytes were written; a failed fsync still makes the call false although
    // bytesWritten holds the full count.
    return !flush || ::fsync(m_fd) == 0;
}

bool C_FILE_STREAM::Seek(int32_t offset, uint32_t origin, uint32_t* newPosition) {
    if (m_image) {
        return m_image->Seek(offset, origin, newPosition);
    }
    // Origin 0 is the start, 1 the current position and 2 the end. C_STDIO_FILE::Seek numbers the
    // last two the other way round.
    static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (m_fd < 0 || origin > 2) {
        return false;
    }
    // Remembered so that a seek landing past what the 32-bit position can hold can be undone.
    const off_t before = ::lseek(m_fd, 0, SEEK_CUR);
    const off_t after = ::lseek(m_fd, offset, kWhence[origin]);
    if (after < 0) {
        return false;
    }
    if (after > off_t{UINT32_MAX}) {
        ::lseek(m_fd, before, SEEK_SET);
        return false;
    }
    // The position counter follows the seek, so Tell stays true after it.
    m_position = static_cast<uint32_t>(after);
    if (newPosition) {
        *newPosition = m_position;
    }
    return true;
}

uint32_t C_FILE_STREAM::Tell() {
    return m_image ? m_image->Tell() : m_position;
}

uint32_t C_FILE_STREAM::GetSize() {
    if (m_image) {
        return m_image->GetSize();
    }
    if (m_sizeCached) {
        return m_cachedSize;
    }
    struct stat info;
    if (m_fd < 0 || ::fstat(m_fd, &info) != 0) {
        return UINT32_MAX;
    }
    const uint32_t size =
        info.st_size > off_t{UINT32_MAX} ? UINT32_MAX : static_cast<uint32_t>(info.st_size);
    // An equality, not a bit test: a stream that may also write can change the file's length, so
    // its size is asked for afresh on each call.
    if (m_access == kFileAccessRead) {
        m_cachedSize = size;
        m_sizeCached = true;
    }
    return size;
}

std::unique_ptr<C_FILE_STREAM> OpenFileStream(const char* name, uint32_t createMode,
                                              uint32_t access, uint32_t flags,
                                              const C_MEMORY_SOURCE* source) {
    // Mode 3 also opens an existing file but is not kFileOpenExisting, so with an access of 0 it
    // means write.
    if (access == 0) {
        access = createMode != kFileOpenExisting ? kFileAccessWrite : kFileAccessRead;
    }
    std::unique_ptr<C_FILE_STREAM> stream(new (std::nothrow) C_FILE_STREAM);
    if (!stream) {
        return nullptr;
    }
    stream->m_createMode = createMode;
    stream->m_access = access;
    stream->m_flags = flags;

    // On this branch the creation mode is not checked, the name may be null and m_fd stays -1.
    if (flags & kFileMemoryOnly) {
        std::unique_ptr<C_MEMORY_BLOCK> block =
            C_MEMORY_BLOCK::Wrap(source ? source->data : nullptr, source ? source->size : 0);
        if (!block) {
            return nullptr;
        }
        stream->m_image.reset(new (std::nothrow) C_MEMORY_STREAM(std::move(block)));
        if (!stream->m_image) {
            return nullptr;
        }
    } else {
        if (!name) {
            return nullptr;
        }
        const int creation = CreationFlags(createMode);
        if (creation < 0) {
            return nullptr;
        }
        int mode = O_RDONLY;
        if ((access & kFileAccessRead) && (access & kFileAccessWrite)) {
            mode = O_RDWR;
        } else if (access & kFileAccessWrite) {
            mode = O_WRONLY;
        }
        const std::string path = platform::ResolvePath(name);
        stream->m_fd = ::open(path.c_str(), mode | creation | O_CLOEXEC, 0644);
        if (stream->m_fd < 0) {
            return nullptr;
        }
        struct stat info;
        // From here on an early return needs no close of its own: destroying the stream closes the
        // descriptor.
        if (::fstat(stream->m_fd, &info) != 0 || S_ISDIR(info.st_mode)) {
            // A folder is not a file, as the game's platform sees it.
            return nullptr;
        }

        if (flags & kFileLoadWhole) {
            std::unique_ptr<C_MEMORY_BLOCK> block;
            // With a caller's buffer its size, not the file's, sets how much is read: a shorter
            // file fails the load, a longer one is read only up to that size.
            if (source && source->data && source->size != 0) {
                // Only a regular file's st_size is taken as the length to read. For anything else,
                // or a length past 32 bits, the block stays null and the load fails below.
                block = C_MEMORY_BLOCK::Wrap(source->data, source->size);
            } else if (S_ISREG(info.st_mode) && info.st_size <= off_t{UINT32_MAX}) {
                block = C_MEMORY_BLOCK::Create(static_cast<uint32_t>(info.st_size));
            }
            if (!block || ReadFully(stream->m_fd, block->Data(), block->Size()) != block->Size()) {
                return nullptr;
            }
            stream->m_image.reset(new (std::nothrow) C_MEMORY_STREAM(std::move(block)));
            // The image now holds the bytes, so the descriptor is given up at once and HasHandle
            // turns false; a failed close fails the whole open.
            if (!stream->m_image || !stream->CloseHandle()) {
                return nullptr;
            }
        }

        // The end is sought once, without O_APPEND, so a later Seek can still send writes
        // elsewhere. A stream with an image has no descriptor left to move.
        if ((flags & kFileAppend) && access != kFileAccessRead && !stream->m_image) {
            const off_t end = ::lseek(stream->m_fd, 0, SEEK_END);
            stream->m_position = end < 0                   ? 0
                                 : end > off_t{UINT32_MAX} ? UINT32_MAX
                                                           : static_cast<uint32_t>(end);
        }
    }

    stream->m_name.assign(name ? name : "", 0, kMaxNameLength);
    return stream;
}

bool CloseFileStream(std::unique_ptr<C_FILE_STREAM> stream) {
    if (!stream) {
        return false;
    }
    stream->m_image.reset();
    return stream->CloseHandle();
}

std::unique_ptr<C_MEMORY_BLOCK> LoadWholeFile(const char* name) {
    std::unique_ptr<C_FILE_STREAM> stream =
        OpenFileStream(name, kFileOpenExisting, kFileAccessRead, kFileLoadWhole, nullptr);
    if (!stream) {
        return nullptr;
    }
    // Taking the block out of the image lets it outlive the stream, which is destroyed on return.
    return stream->MemoryImage() ? stream->MemoryImage()->ReleaseBlock() : nullptr;
}
