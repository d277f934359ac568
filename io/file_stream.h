#pragma once
// C_FILE_STREAM: a stream over a file of the data tree, opened through the platform's path
// resolver, that can load the whole file into a memory image and then work on that alone.
// OpenFileStream creates it and CloseFileStream (or the owner's unique_ptr) ends it.

#include <cstdint>
#include <memory>
#include <string>

#include "io/stream.h"
#include "io/warnings.h"

// OpenFileStream creation modes: 0 opens an existing file, 1 creates or empties it, 2 empties
// an existing file. The raw dispositions 3 (open existing), 4 (open or create) and 5 (empty an
// existing file) are taken as the platform would take them; any other value fails.
enum : uint32_t {
    kFileOpenExisting = 0,
    kFileCreateAlways = 1,
    kFileTruncateExisting = 2,
};

// Access bits.
enum : uint32_t {
    kFileAccessRead = 1,
    kFileAccessWrite = 2,
};

// Option flags.
enum : uint32_t {
    kFileLoadWhole = 1,   // read the whole file into a memory image and close the handle
    kFileAppend = 2,      // start writing at the end of the file
    kFileMemoryOnly = 4,  // open no file: the memory image wraps the caller's memory source
};

// A caller's buffer for kFileLoadWhole (the file is read into it instead of a new block) or
// kFileMemoryOnly (the stream works on it). The stream never frees it.
struct C_MEMORY_SOURCE {
    void* data = nullptr;
    uint32_t size = 0;
};

class C_FILE_STREAM : public C_STREAM {
public:
    ~C_FILE_STREAM() override;

    // Without a memory image, Read succeeds only when all COUNT bytes were read; after a short
    // read the file position goes back to where it was and BYTES_READ tells what was read.
    bool Read(void* buffer, uint32_t count, uint32_t* bytesRead) override;
    bool Write(const void* buffer, uint32_t count, uint32_t* bytesWritten, bool flush) override;
    bool Seek(int32_t offset, uint32_t origin, uint32_t* newPosition) override;
    uint32_t Tell() override;
    // The file's size (0xFFFFFFFF when it does not fit 32 bits or cannot be had); cached after
    // the first call on a read-only stream.
    uint32_t GetSize() override;

    // The name as given to OpenFileStream, cut to 1023 characters.
    const std::string& Name() const { return m_name; }
    // The memory image, or null when the stream works on the file handle.
    C_MEMORY_STREAM* MemoryImage() const { return m_image.get(); }
    // The image's bytes and size: what parsers scan after a whole-file load.
    const uint8_t* Data() const;
    uint32_t Size() const;
    uint32_t CreateMode() const { return m_createMode; }
    uint32_t Access() const { return m_access; }
    uint32_t Flags() const { return m_flags; }
    // True while the stream holds an open file handle.
    bool HasHandle() const { return m_fd >= 0; }

private:
    friend std::unique_ptr<C_FILE_STREAM> OpenFileStream(const char*, uint32_t, uint32_t, uint32_t,
                                                         const C_MEMORY_SOURCE*);
    friend bool CloseFileStream(std::unique_ptr<C_FILE_STREAM>);
    C_FILE_STREAM() = default;
    bool CloseHandle();

    std::string m_name;
    uint32_t m_createMode = 0;
    uint32_t m_access = 0;
    uint32_t m_flags = 0;
    int m_fd = -1;
    std::unique_ptr<C_MEMORY_STREAM> m_image;
    uint32_t m_position = 0;
    uint32_t m_cachedSize = 0;
    bool m_sizeCached = false;
};

// Opens NAME (a game path) as described by the mode, access bits and flags above; an ACCESS of
// 0 means write when CREATE_MODE is not 0, else read. SOURCE may be null. Null when the file
// cannot be opened or, with kFileLoadWhole, read whole.
std::unique_ptr<C_FILE_STREAM> OpenFileStream(const char* name, uint32_t createMode,
                                              uint32_t access, uint32_t flags,
                                              const C_MEMORY_SOURCE* source);

// Frees the memory image, closes the handle when one is open and deletes the stream. False when
// closing the handle failed (or STREAM is null).
bool CloseFileStream(std::unique_ptr<C_FILE_STREAM> stream);

// The standard call of every parser: the whole existing file NAME, read into a new owned block.
// Null when the file cannot be opened or read.
std::unique_ptr<C_MEMORY_BLOCK> LoadWholeFile(const char* name);

// Loads the file NAME whole and hands its bytes to PARSE(const char* data, uint32_t size), the
// way every text reader is fed; the bytes live only for the call. False when the file cannot
// be opened or read (PARSE is then not called), else true. An empty file is told on the
// warning channel as one line about NAME, "empty file; expected KIND" (KIND as in "a word
// list"), and still handed to PARSE.
template <typename F>
bool ParseWholeFile(const char* name, const char* kind, F&& parse) {
    const std::unique_ptr<C_MEMORY_BLOCK> file = LoadWholeFile(name);
    if (!file) {
        return false;
    }
    if (file->Size() == 0) {
        WarnAtLine(name, 0, "empty file; expected %s", kind);
    }
    parse(reinterpret_cast<const char*>(file->Data()), file->Size());
    return true;
}
