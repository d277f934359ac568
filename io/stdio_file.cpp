/*
 * Wraps a C FILE for binary access to files that already exist. Open either returns a wrapper that
 * owns the FILE or closes it and returns null, and the destructor closes what is still open. After
 * Close the other calls fail or return 0.
 */
#include "io/stdio_file.h"

#include <sys/stat.h>

#include <cstring>
#include <new>
#include <string>

#include "platform/path_resolver.h"

std::unique_ptr<C_STDIO_FILE> C_STDIO_FILE::Open(const char* name, uint32_t mode) {
    // Modes 1 and 2 both read and write, and r+b neither creates nor empties the file; a higher
    // mode is refused.
    const char* fopenMode = mode == 0 ? "rb" : mode <= 2 ? "r+b" : nullptr;
    if (!name || !fopenMode) {
        return nullptr;
    }
    const std::string path = platform::ResolvePath(name);
    FILE* file = std::fopen(path.c_str(), fopenMode);
    if (!file) {
        return nullptr;
    }
    // fopen opens folders for reading here; the game's platform does not.
    struct stat info;
    if (::fstat(::fileno(file), &info) != 0 || S_ISDIR(info.st_mode)) {
        std::fclose(file);
        return nullptr;
    }
    C_STDIO_FILE* wrapper = new (std::nothrow) C_STDIO_FILE(file);
    if (!wrapper) {
        std::fclose(file);
    }
    return std::unique_ptr<C_STDIO_FILE>(wrapper);
}

C_STDIO_FILE::~C_STDIO_FILE() {
    Close();
}

bool C_STDIO_FILE::Read(void* buffer, uint32_t count) {
    if (!m_file || (count != 0 && !buffer)) {
        return false;
    }
    // A short read returns false but leaves the position after the bytes it got, unlike
    // C_FILE_STREAM::Read.
    return std::fread(buffer, 1, count, m_file) == count;
}

bool C_STDIO_FILE::Write(const void* buffer, uint32_t count) {
    if (!m_file || (count != 0 && !buffer)) {
        return false;
    }
    // Written as one item of count bytes, so 1 means all of it. An empty item would return 0,
    // hence the separate test.
    return count == 0 || std::fwrite(buffer, count, 1, m_file) == 1;
}

bool C_STDIO_FILE::WriteText(const char* text) {
    return text && Write(text, static_cast<uint32_t>(std::strlen(text)));
}

bool C_STDIO_FILE::Seek(int32_t offset, uint32_t origin) {
    // Here origin 1 is the end and 2 the current position, not the order C_FILE_STREAM::Seek
    // takes.
    static constexpr int kWhence[] = {SEEK_SET, SEEK_END, SEEK_CUR};
    return m_file && origin <= 2 && std::fseek(m_file, offset, kWhence[origin]) == 0;
}

uint32_t C_STDIO_FILE::Tell() {
    if (!m_file) {
        return 0;
    }
    const long position = std::ftell(m_file);
    return position < 0 ? 0 : position > long{UINT32_MAX} ? UINT32_MAX : uint32_t(position);
}

uint32_t C_STDIO_FILE::GetSize() {
    if (!m_file) {
        return 0;
    }
    // The size is found by seeking to the end, so the position is saved first and restored
    // afterwards.
    const long position = std::ftell(m_file);
    if (position < 0 || std::fseek(m_file, 0, SEEK_END) != 0) {
        return 0;
    }
    const long end = std::ftell(m_file);
    std::fseek(m_file, position, SEEK_SET);
    return end < 0 ? 0 : end > long{UINT32_MAX} ? UINT32_MAX : uint32_t(end);
}

bool C_STDIO_FILE::Close() {
    if (!m_file) {
        return true;
    }
    FILE* file = m_file;
    m_file = nullptr;
    return std::fclose(file) == 0;
}

bool FileExists(const char* name) {
    // The temporary wrapper closes the file again at once. A folder, or a file that cannot be
    // opened for reading, counts as absent.
    return C_STDIO_FILE::Open(name, 0) != nullptr;
}
