#include "platform/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

// Owns a file descriptor; closing on destruction keeps every early return leak-free.
class C_FD {
public:
    explicit C_FD(int fd) : m_fd(fd) {}
    ~C_FD() { Close(); }
    C_FD(const C_FD&) = delete;
    C_FD& operator=(const C_FD&) = delete;

    int Get() const { return m_fd; }
    bool Valid() const { return m_fd >= 0; }
    // close() reports write-back errors of some file systems, so its result matters.
    bool Close() {
        if (m_fd < 0) {
            return true;
        }
        const bool ok = ::close(m_fd) == 0;
        m_fd = -1;
        return ok;
    }

private:
    int m_fd;
};

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (written == 0) {
            return false;
        }
        data.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// Opens a new temporary file beside TARGET. The name is unique to this process and call,
// and O_EXCL keeps us from ever writing into a file someone else left there.
int CreateTemporaryBeside(const std::string& target, std::string& tempPath) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 16; ++attempt) {
        char suffix[48];
        std::snprintf(suffix, sizeof suffix, ".tmp.%ld.%u", static_cast<long>(::getpid()),
                      counter.fetch_add(1));
        tempPath = target + suffix;
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

// Removes the temporary files that writes of TARGET killed midway left beside it: those named
// as CreateTemporaryBeside names them, by a process that no longer runs. A write still going
// on in another process, or in this one, keeps its file.
void RemoveLeftTemporaries(const std::string& target) {
    const size_t slash = target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    const std::string prefix =
        (slash == std::string::npos ? target : target.substr(slash + 1)) + ".tmp.";
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strncmp(name, prefix.c_str(), prefix.size()) != 0) {
            continue;
        }
        // The rest must be exactly PID.COUNTER.
        char* end = nullptr;
        const long pid = std::strtol(name + prefix.size(), &end, 10);
        if (end == name + prefix.size() || *end != '.' || pid <= 0 || pid == ::getpid()) {
            continue;
        }
        char* counterEnd = nullptr;
        std::strtoul(end + 1, &counterEnd, 10);
        if (counterEnd == end + 1 || *counterEnd != '\0') {
            continue;
        }
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
            ::unlinkat(::dirfd(dir), name, 0);
        }
    }
    ::closedir(dir);
}

}  // namespace

bool ReadWholeFile(const std::string& nativePath, std::string& out) {
    out.clear();
    C_FD fd(::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.Valid()) {
        return false;
    }
    struct stat info;
    if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    // The size is only a hint (the file may change while we read); read until end of file.
    if (info.st_size > 0) {
        out.reserve(static_cast<size_t>(info.st_size));
    }
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            out.clear();
            return false;
        }
        if (got == 0) {
            return true;
        }
        out.append(buffer, static_cast<size_t>(got));
    }
}

bool WriteFileAtomically(const std::string& path, std::string_view data) {
    if (path.empty()) {
        return false;
    }
    // Renaming over a symbolic link would replace the link; replace the file it names.
    std::string nativePath = path;
    struct stat link;
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        char* real = ::realpath(path.c_str(), nullptr);
        if (real == nullptr) {
            return false;
        }
        nativePath = real;
        std::free(real);
    }
    RemoveLeftTemporaries(nativePath);
    std::string tempPath;
    C_FD fd(CreateTemporaryBeside(nativePath, tempPath));
    if (!fd.Valid()) {
        return false;
    }
    struct stat old;
    bool ok = true;
    if (::stat(nativePath.c_str(), &old) == 0) {
        ok = ::fchmod(fd.Get(), old.st_mode & 07777) == 0;
    }
    ok = ok && WriteAll(fd.Get(), data) && ::fsync(fd.Get()) == 0;
    ok = fd.Close() && ok;
    ok = ok && ::rename(tempPath.c_str(), nativePath.c_str()) == 0;
    if (!ok) {
        ::unlink(tempPath.c_str());
        return false;
    }
    // The rename is durable only once the folder's entry is on disk too.
    C_FD folder(::open(ParentFolder(nativePath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return folder.Valid() && ::fsync(folder.Get()) == 0;
}

std::string ParentFolder(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    if (slash == 0) {
        return "/";
    }
    return path.substr(0, slash);
}

bool CreateFolders(const std::string& folder) {
    if (folder.empty()) {
        return false;
    }
    struct stat info;
    if (::stat(folder.c_str(), &info) == 0) {
        return S_ISDIR(info.st_mode);
    }
    const std::string parent = ParentFolder(folder);
    if (parent != folder && parent != "." && !CreateFolders(parent)) {
        return false;
    }
    return ::mkdir(folder.c_str(), 0777) == 0 || errno == EEXIST;
}

}  // namespace platform
