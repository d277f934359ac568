#include "platform/path_resolver.h"

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ascii.h"

namespace platform {
namespace {

bool SameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// File-system times advance in clock ticks (a few milliseconds), so a folder changed again
// within the tick of a listing keeps the times the listing saw. This bounds the tick.
constexpr int64_t kTimeGrainNs = 100'000'000;

int64_t Nanoseconds(const timespec& t) {
    return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// What the resolver knows of one folder: its entries by lower-cased name. The folder's
// identity and change times tell when the list is stale (an entry added or removed changes
// the folder's mtime; a different folder under the same relative name has another inode).
// A list taken within a time grain of the folder's last change may be stale with the times
// unchanged, so a name it lacks sends the resolver back to the folder.
struct S_FOLDER_ENTRIES {
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};
    timespec changed{};
    bool recent = false;
    std::unordered_map<std::string, std::string> byLowerName;

    bool Matches(const struct stat& info) const {
        return device == info.st_dev && inode == info.st_ino && SameTime(modified, info.st_mtim) &&
               SameTime(changed, info.st_ctim);
    }
};

// The process-wide cache of folder listings behind ResolvePath. Guarded by a mutex because
// streaming threads may open files while the main thread loads.
class C_FOLDER_CACHE {
public:
    // The entry of FOLDER whose name equals NAME without regard to case; false when none.
    bool FindNoCase(const std::string& folder, std::string_view name, std::string& realName) {
        struct stat info;
        if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
            return false;
        }
        const std::lock_guard<std::mutex> lock(m_mutex);
        S_FOLDER_ENTRIES& entries = m_folders[folder];
        bool fresh = false;
        if (!entries.Matches(info)) {
            Refill(folder, info, entries);
            fresh = true;
        }
        const std::string lowered = AsciiLowered(name);
        auto found = entries.byLowerName.find(lowered);
        if (found == entries.byLowerName.end() && entries.recent && !fresh) {
            Refill(folder, info, entries);
            found = entries.byLowerName.find(lowered);
        }
        if (found == entries.byLowerName.end()) {
            return false;
        }
        realName = found->second;
        return true;
    }

    void Forget() {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_folders.clear();
    }

private:
    static void Refill(const std::string& folder, const struct stat& info,
                       S_FOLDER_ENTRIES& entries) {
        entries.device = info.st_dev;
        entries.inode = info.st_ino;
        entries.modified = info.st_mtim;
        entries.changed = info.st_ctim;
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        const int64_t lastChange = std::max(Nanoseconds(info.st_mtim), Nanoseconds(info.st_ctim));
        // A change stamped later than now (another clock, a file server) counts as recent.
        entries.recent = Nanoseconds(now) - lastChange < kTimeGrainNs;
        entries.byLowerName.clear();
        DIR* dir = ::opendir(folder.c_str());
        if (dir == nullptr) {
            return;
        }
        while (const dirent* entry = ::readdir(dir)) {
            const std::string_view name(entry->d_name);
            if (name == "." || name == "..") {
                continue;
            }
            // Names differing only in case: the smallest wins, whatever the listing order,
            // so the same tree always resolves the same way.
            auto [slot, inserted] = entries.byLowerName.try_emplace(AsciiLowered(name), name);
            if (!inserted && name < slot->second) {
                slot->second = name;
            }
        }
        ::closedir(dir);
    }

    std::mutex m_mutex;
    std::unordered_map<std::string, S_FOLDER_ENTRIES> m_folders;
};

C_FOLDER_CACHE& FolderCache() {
    static C_FOLDER_CACHE cache;
    return cache;
}

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

std::string Join(bool absolute, const std::vector<std::string>& parts) {
    std::string path = absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            path += '/';
        }
        path += parts[i];
    }
    if (path.empty()) {
        path = ".";
    }
    return path;
}

}  // namespace

std::string ResolvePath(std::string_view gamePath) {
    if (gamePath.empty()) {
        return {};
    }
    const bool absolute = IsSeparator(gamePath.front());
    const bool folderForm = IsSeparator(gamePath.back());
    constexpr size_t kNone = static_cast<size_t>(-1);

    std::vector<std::string> parts;
    // From the first component that exists nowhere on, nothing below it can exist either,
    // so the rest is kept as written without looking.
    size_t firstMissing = kNone;
    size_t pos = 0;
    while (pos < gamePath.size()) {
        size_t end = pos;
        while (end < gamePath.size() && !IsSeparator(gamePath[end])) {
            ++end;
        }
        const std::string_view component = gamePath.substr(pos, end - pos);
        pos = end + 1;
        if (component.empty() || component == ".") {
            continue;
        }
        if (component == "..") {
            // Taken textually, as Windows shortens "a\b\..\c" before opening anything.
            if (!parts.empty() && parts.back() != "..") {
                parts.pop_back();
                if (firstMissing != kNone && parts.size() <= firstMissing) {
                    firstMissing = kNone;
                }
            } else if (!absolute) {
                parts.emplace_back("..");
            }
            continue;
        }
        if (firstMissing != kNone) {
            parts.emplace_back(component);
            continue;
        }
        const std::string folder = Join(absolute, parts);
        std::string candidate = folder;
        if (candidate.back() != '/') {
            candidate += '/';
        }
        candidate += component;
        struct stat info;
        std::string realName;
        if (::lstat(candidate.c_str(), &info) == 0) {
            parts.emplace_back(component);
        } else if (FolderCache().FindNoCase(folder, component, realName)) {
            parts.push_back(std::move(realName));
        } else {
            firstMissing = parts.size();
            parts.emplace_back(component);
        }
    }

    std::string path = Join(absolute, parts);
    if (folderForm && path.back() != '/') {
        path += '/';
    }
    return path;
}

void ForgetResolvedFolders() {
    FolderCache().Forget();
}

}  // namespace platform
