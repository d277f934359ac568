/*
 * Holds a list of keys with their values in memory and moves it between a text file and the setup
 * programs. Load reads the file and hands its bytes to Parse, which rebuilds the list. Find,
 * ReadInt and Set work on that list alone, and Save turns it back into text through Serialize and
 * swaps the file with one rename. Keys and value names compare without regard to ASCII case. Load
 * has to come before Save, since it sets both the path to write to and the flag that permits
 * writing.
 */
#include "setup/registry_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace setup {
namespace {

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) {
            return false;
        }
    }
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = Lower(c);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Whatever is left out here has to travel as %XX. Space is left out so that Trimmed cannot eat the
// ends of a name or text, and % = [ ] # because the parser gives them a meaning. A colon may stay
// plain, as ValueOfLine looks for it only after the equals sign.
bool Plain(unsigned char c) {
    return c > 0x20 && c < 0x7F &&
           std::string_view("%=[]#").find(char(c)) == std::string_view::npos;
}

std::string Escaped(std::string_view text) {
    static const char kUpper[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (Plain(byte)) {
            out += c;
        } else {
            out += {'%', kUpper[byte >> 4], kUpper[byte & 15]};
        }
    }
    return out;
}

// Strict inverse of Escaped: a cut-off escape such as "%4", a bad digit or a raw character that
// Escaped would have encoded rejects the whole text, so no half-read value gets in.
std::optional<std::string> Unescaped(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            // Both digits must lie inside the text: in "%41" i is 0 and the last digit is at 2,
            // below the size of 3. The result is 4 * 16 + 1 = 0x41, "A".
            const int high = i + 2 < text.size() ? HexDigit(text[i + 1]) : -1;
            const int low = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
            if (high < 0 || low < 0) {
                return std::nullopt;
            }
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else if (Plain(static_cast<unsigned char>(text[i]))) {
            out += text[i];
        } else {
            return std::nullopt;
        }
    }
    return out;
}

// Two digits make a byte, so an odd count is refused, which also keeps text[i + 1] in range. Empty
// text is a valid empty value.
std::optional<std::string> HexBytes(std::string_view text) {
    if (text.size() % 2 != 0) {
        return std::nullopt;
    }
    std::string out;
    for (size_t i = 0; i < text.size(); i += 2) {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        out += static_cast<char>(high * 16 + low);
    }
    return out;
}

// Turns one to eight hex digits into four bytes, lowest first: "20" gives 0x20 and the bytes 20 00
// 00 00. More than eight digits would overflow the 32 bits and are refused.
std::optional<std::string> DwordBytes(std::string_view text) {
    if (text.empty() || text.size() > 8) {
        return std::nullopt;
    }
    uint32_t value = 0;
    for (const char c : text) {
        if (HexDigit(c) < 0) {
            return std::nullopt;
        }
        value = value * 16 + static_cast<uint32_t>(HexDigit(c));
    }
    std::string out;
    for (int i = 0; i < 4; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return out;
}

uint32_t DwordValue(std::string_view bytes) {
    uint32_t value = 0;
    for (size_t i = bytes.size(); i-- > 0;) {
        value = value << 8 | static_cast<unsigned char>(bytes[i]);
    }
    return value;
}

// Used both ways, by ValueOfLine to read a type and by Serialize to write it. Values of a type
// without a row here would be dropped on saving without notice.
constexpr struct {
    E_VALUE_TYPE type;
    std::string_view name;
} kTypes[] = {{E_VALUE_TYPE::String, "sz"},
              {E_VALUE_TYPE::Dword, "dword"},
              {E_VALUE_TYPE::Binary, "binary"},
              {E_VALUE_TYPE::MultiString, "multi_sz"}};

// "BPP=sz:16" gives the name BPP, the type String and the bytes "16". An unknown type, a bad name
// or bad data gives nullopt, and Parse then skips the line.
std::optional<S_STORE_VALUE> ValueOfLine(std::string_view line) {
    const size_t equals = line.find('=');
    // Searching on from the equals sign lets a name contain a colon. Without an equals sign the
    // search starts at the end and finds nothing.
    const size_t colon = line.find(':', equals == std::string_view::npos ? line.size() : equals);
    if (equals == std::string_view::npos || colon == std::string_view::npos) {
        return std::nullopt;
    }
    std::optional<std::string> name = Unescaped(line.substr(0, equals));
    const std::string_view typeName = line.substr(equals + 1, colon - equals - 1);
    const std::string_view data = line.substr(colon + 1);
    for (const auto& type : kTypes) {
        if (!name || !SameNoCase(typeName, type.name)) {
            continue;
        }
        std::optional<std::string> bytes;
        if (type.type == E_VALUE_TYPE::Dword) {
            bytes = DwordBytes(data);
        } else if (type.type == E_VALUE_TYPE::Binary) {
            bytes = HexBytes(data);
        } else {
            bytes = Unescaped(data);
        }
        if (!bytes) {
            return std::nullopt;
        }
        return S_STORE_VALUE{std::move(*name), type.type, std::move(*bytes)};
    }
    return std::nullopt;
}

// "\A\\b\" names the key "A\b".
std::string NormalPath(std::string_view path) {
    std::string out;
    std::string_view rest = path;
    while (!rest.empty()) {
        const size_t cut = rest.find('\\');
        const std::string_view part = rest.substr(0, cut);
        if (!part.empty()) {
            out += out.empty() ? "" : "\\";
            out += part;
        }
        rest.remove_prefix(cut == std::string_view::npos ? rest.size() : cut + 1);
    }
    return out;
}

std::string_view Trimmed(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
        line.remove_suffix(1);
    }
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
        line.remove_prefix(1);
    }
    return line;
}

// mkdir creates one level only, so each parent is made in turn: for "/a/b" first "/a", then
// "/a/b". The search starts at 1 to pass over a leading slash.
bool MakeFolders(const std::string& folder) {
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (!part.empty() && ::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
            return false;
        }
        if (slash == std::string::npos) {
            return true;
        }
    }
}

}  // namespace

bool ReadFileBytes(const std::string& file, std::string& bytes) {
    std::ifstream in(file, std::ios::binary);
    struct stat info;
    // Opening a directory as a stream can succeed, so stat has to confirm a regular file.
    if (!in || ::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    std::ostringstream all;
    all << in.rdbuf();
    bytes = all.str();
    return !in.bad();
}

bool ReplaceFileAtomically(const std::string& file, std::string_view bytes) {
    const size_t slash = file.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : file.substr(0, slash + 1);
    if (slash != std::string::npos && !MakeFolders(file.substr(0, slash))) {
        return false;
    }
    std::string temporary = folder + ".setup_XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        return false;
    }
    size_t written = 0;
    while (written < bytes.size()) {
        // write may take fewer bytes than asked or be interrupted by a signal, so the loop resumes
        // after what was written.
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        written += static_cast<size_t>(n);
    }
    // mkstemp creates the file for its owner alone, hence the fchmod. The fsync must precede the
    // rename, or a crash could leave the final name on a file whose data never reached the disk.
    const bool ok = written == bytes.size() && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !ok || ::rename(temporary.c_str(), file.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename is an entry in the folder, so the folder is synced too. The new file is already
    // in place by now, so a failure here is not reported.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

std::string C_REGISTRY_STORE_FILE::DefaultPath() {
    const std::string tail = "/Talmeck/Vorn4/registry.ini";
    if (const char* file = std::getenv("VORN_REGISTRY"); file != nullptr && *file != '\0') {
        return file;
    }
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config == '/') {
        return config + tail;
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::string(home) + "/.config" + tail;
    }
    return {};
}

bool C_REGISTRY_STORE_FILE::Load(const std::string& file) {
    m_file = file;
    std::string bytes;
    struct stat info;
    // A failed read is accepted only when lstat finds nothing under the name. lstat does not
    // follow links, so a link to a missing target counts as existing but unreadable, and Save will
    // refuse to write. An empty path is refused in the same way.
    m_readable = !file.empty() && (ReadFileBytes(file, bytes) || ::lstat(file.c_str(), &info) != 0);
    Parse(m_readable ? std::string_view(bytes) : std::string_view());
    return m_readable;
}

bool C_REGISTRY_STORE_FILE::Save() const {
    return m_readable && !m_file.empty() && ReplaceFileAtomically(m_file, Serialize());
}

// A value line belongs to the last header above it, and a header that repeats a key adds to the
// first one. Comments are not kept, so Serialize cannot write them back.
void C_REGISTRY_STORE_FILE::Parse(std::string_view data) {
    m_keys.clear();
    S_KEY* key = nullptr;
    while (!data.empty()) {
        const size_t end = data.find('\n');
        const std::string_view line = Trimmed(data.substr(0, end));
        data.remove_prefix(end == std::string_view::npos ? data.size() : end + 1);
        if (line.empty() || line[0] == '#') {
            continue;
        }
        if (line[0] == '[') {
            // A bad header also ends the key before it; otherwise the values below would land in
            // the wrong key.
            key = nullptr;
            std::optional<std::string> path;
            if (line.size() >= 2 && line.back() == ']') {
                path = Unescaped(line.substr(1, line.size() - 2));
            }
            const std::string normal = path ? NormalPath(*path) : std::string();
            if (!normal.empty()) {
                key = FindKey(normal);
                if (key == nullptr) {
                    m_keys.push_back(S_KEY{normal, {}});
                    key = &m_keys.back();
                }
            }
            continue;
        }
        std::optional<S_STORE_VALUE> value = ValueOfLine(line);
        if (key == nullptr || !value) {
            continue;
        }
        // The first of two values with the same name wins here, whereas Set replaces the one it
        // finds.
        bool known = false;
        for (const S_STORE_VALUE& old : key->values) {
            known = known || SameNoCase(old.name, value->name);
        }
        if (!known) {
            key->values.push_back(std::move(*value));
        }
    }
}

std::string C_REGISTRY_STORE_FILE::Serialize() const {
    std::string out = "# Vorn registry store\n";
    for (const S_KEY& key : m_keys) {
        out += "\n[" + Escaped(key.path) + "]\n";
        for (const S_STORE_VALUE& value : key.values) {
            std::string data;
            if (value.type == E_VALUE_TYPE::Dword) {
                char hex[9];
                // The bytes 20 00 00 00 come out as "00000020". Eight digits and the NUL fill hex
                // exactly.
                std::snprintf(hex, sizeof hex, "%08x", DwordValue(value.bytes.substr(0, 4)));
                data = hex;
            } else if (value.type == E_VALUE_TYPE::Binary) {
                for (const char c : value.bytes) {
                    char hex[3];
                    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(c));
                    data += hex;
                }
            } else {
                data = Escaped(value.bytes);
            }
            for (const auto& type : kTypes) {
                if (type.type == value.type) {
                    out += Escaped(value.name) + "=" + std::string(type.name) + ":" + data + "\n";
                }
            }
        }
    }
    return out;
}

// Expects a path already in NormalPath form. The pointer goes stale once m_keys grows or is
// cleared.
C_REGISTRY_STORE_FILE::S_KEY* C_REGISTRY_STORE_FILE::FindKey(std::string_view normalPath) {
    for (S_KEY& key : m_keys) {
        if (SameNoCase(key.path, normalPath)) {
            return &key;
        }
    }
    return nullptr;
}

const C_REGISTRY_STORE_FILE::S_KEY* C_REGISTRY_STORE_FILE::FindKey(
    std::string_view normalPath) const {
    return const_cast<C_REGISTRY_STORE_FILE*>(this)->FindKey(normalPath);
}

const S_STORE_VALUE* C_REGISTRY_STORE_FILE::Find(std::string_view key,
                                                 std::string_view name) const {
    if (const S_KEY* found = FindKey(NormalPath(key))) {
        for (const S_STORE_VALUE& value : found->values) {
            if (SameNoCase(value.name, name)) {
                return &value;
            }
        }
    }
    return nullptr;
}

int C_REGISTRY_STORE_FILE::ReadInt(std::string_view key, std::string_view name) const {
    const S_STORE_VALUE* value = Find(key, name);
    if (value == nullptr) {
        return 0;
    }
    if (value->type == E_VALUE_TYPE::Dword) {
        return static_cast<int>(DwordValue(value->bytes.substr(0, 4)));
    }
    if (value->type != E_VALUE_TYPE::String) {
        return 0;
    }
    // A stored terminator ends the number. strtoul stops at the first character that does not fit,
    // so "12abc" gives 12 and text without a number gives 0.
    const std::string text = value->bytes.substr(0, value->bytes.find('\0'));
    return static_cast<int>(std::strtoul(text.c_str(), nullptr, 0));
}

// An existing value keeps its place and the spelling of its name; only type and bytes change. An
// empty path is ignored without notice, and nothing reaches the disk until Save.
void C_REGISTRY_STORE_FILE::Set(std::string_view key, std::string_view name, E_VALUE_TYPE type,
                                std::string bytes) {
    const std::string normal = NormalPath(key);
    if (normal.empty()) {
        return;
    }
    S_KEY* found = FindKey(normal);
    if (found == nullptr) {
        m_keys.push_back(S_KEY{normal, {}});
        found = &m_keys.back();
    }
    for (S_STORE_VALUE& value : found->values) {
        if (SameNoCase(value.name, name)) {
            value.type = type;
            value.bytes = std::move(bytes);
            return;
        }
    }
    found->values.push_back(S_STORE_VALUE{std::string(name), type, std::move(bytes)});
}

}  // namespace setup
