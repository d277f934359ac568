#pragma once
// C_STDIO_FILE: a thin wrapper of a C-runtime FILE for the few loaders that read with the C
// runtime, and FileExists. Files are opened for untranslated byte access through the platform's
// path resolver.

#include <cstdint>
#include <cstdio>
#include <memory>

class C_STDIO_FILE {
public:
    // Opens NAME (a game path): MODE 0 for reading ("rb"), 1 and 2 for reading and writing
    // ("r+b"). Null for any other mode, a missing file or a folder.
    static std::unique_ptr<C_STDIO_FILE> Open(const char* name, uint32_t mode);

    ~C_STDIO_FILE();
    C_STDIO_FILE(const C_STDIO_FILE&) = delete;
    C_STDIO_FILE& operator=(const C_STDIO_FILE&) = delete;

    // True when all COUNT bytes were read (false at the end of the file or on an error).
    bool Read(void* buffer, uint32_t count);
    // True when the block of COUNT bytes was written.
    bool Write(const void* buffer, uint32_t count);
    // Writes TEXT without its terminating NUL.
    bool WriteText(const char* text);
    // This class numbers origins 0 = start, 1 = end, 2 = current position.
    bool Seek(int32_t offset, uint32_t origin);
    uint32_t Tell();
    // The size, found by seeking to the end and back.
    uint32_t GetSize();
    // Closes the file; false when closing failed. The owner still deletes the object.
    bool Close();

private:
    explicit C_STDIO_FILE(FILE* file) : m_file(file) {}

    FILE* m_file;
};

// True when NAME can be opened for reading as a file.
bool FileExists(const char* name);
