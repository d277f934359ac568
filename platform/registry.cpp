/*
 * Keeps registry keys and values in one text file and offers them through calls like those of the
 * Windows registry. C_REGISTRY_STORE is the file in memory: Parse fills it, lookups ignore ASCII
 * case, and Serialize turns it back into text. C_REGISTRY_KEY remembers only a file name and a key
 * path, so Open must succeed before values can be read or written. Each read loads and parses the
 * whole file again, and each write loads, changes and saves it, so no store lives from one call to
 * the next. In memory each value's data is raw bytes, whatever its type.
 */
#include "platform/registry.h"

#include <sys/stat.h>

#include <cstdlib>

#include "platform/ascii.h"
#include "platform/file_io.h"

namespace platform {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Printable ASCII except the characters with a meaning in the file. The space is left out because
// Parse trims blanks at both ends of a line. ':' may stand as it is, since the type name ends at
// the first ':' after the '=', and any later one belongs to the data.
bool StandsForItself(unsigned char c) {
    return c >= 0x21 && c <= 0x7E && c != '%' && c != '=' && c != '[' && c != ']' && c != '#';
}

// "a b" becomes "a%20b". The unsigned byte matters: a negative char would give a wrong index into
// kHexDigits.
void AppendEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (StandsForItself(byte)) {
            out += c;
        } else {
            out += '%';
            out += kHexDigits[byte >> 4];
            out += kHexDigits[byte & 15];
        }
    }
}

// False when TEXT holds a byte that a writer would have escaped, or a broken escape.
bool Unescape(std::string_view text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            if (!StandsForItself(static_cast<unsigned char>(text[i]))) {
                return false;
            }
            out += text[i];
            continue;
        }
        // Two digits must follow the '%'. For the text "%4", i + 2 is 2, which equals the size, so
        // it is refused.
        if (i + 2 >= text.size()) {
            return false;
        }
        const int high = AsciiHexValue(text[i + 1]);
        const int low = AsciiHexValue(text[i + 2]);
        if (high < 0 || low < 0) {
            return false;
        }
        // "%3D" gives 3 * 16 + 13 = 61, the '='. The loop's own ++i steps over the '%', so only
        // the two digits are added below.
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return true;
}

// Empty text is valid and gives no bytes. On failure OUT may hold the first part of the data;
// Parse then drops the whole value.
bool ParseHexBytes(std::string_view text, std::string& out) {
    out.clear();
    if (text.size() % 2 != 0) {
        return false;
    }
    for (size_t i = 0; i < text.size(); i += 2) {
        const int high = AsciiHexValue(text[i]);
        const int low = AsciiHexValue(text[i + 1]);
        if (high < 0 || low < 0) {
            return false;
        }
        out += static_cast<char>(high * 16 + low);
    }
    return true;
}

// Lowest byte first on every machine: 0x12345678 gives the bytes 78 56 34 12.
std::string DwordBytes(uint32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) {
        bytes[static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return bytes;
}

// The inverse of DwordBytes. It reads four bytes unchecked, so callers test the size first.
uint32_t DwordOf(std::string_view bytes) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[static_cast<size_t>(i)]);
    }
    return value;
}

bool ParseDword(std::string_view text, std::string& out) {
    // Eight hex digits fill 32 bits exactly, so the sum below cannot overflow. Fewer are accepted:
    // "1f" is 31.
    if (text.empty() || text.size() > 8) {
        return false;
    }
    uint32_t value = 0;
    for (const char c : text) {
        const int digit = AsciiHexValue(c);
        if (digit < 0) {
            return false;
        }
        value = value * 16u + static_cast<uint32_t>(digit);
    }
    out = DwordBytes(value);
    return true;
}

struct S_TYPE_NAME {
    E_REGISTRY_TYPE type;
    std::string_view name;
};
// Used in both directions, by TypeName for writing and by ParseValueLine for reading. A type
// without an entry would be written with an empty type name, and its line would be dropped at the
// next Parse.
constexpr S_TYPE_NAME kTypeNames[] = {
    {E_REGISTRY_TYPE::String, "sz"},
    {E_REGISTRY_TYPE::Dword, "dword"},
    {E_REGISTRY_TYPE::Binary, "binary"},
    {E_REGISTRY_TYPE::MultiString, "multi_sz"},
};

bool ParseData(E_REGISTRY_TYPE type, std::string_view text, std::string& out) {
    switch (type) {
        case E_REGISTRY_TYPE::String:
        case E_REGISTRY_TYPE::MultiString:
            return Unescape(text, out);
        case E_REGISTRY_TYPE::Dword:
            return ParseDword(text, out);
        case E_REGISTRY_TYPE::Binary:
            return ParseHexBytes(text, out);
    }
    return false;
}

// "NAME=TYPE:DATA" into VALUE; false when any part is broken.
bool ParseValueLine(std::string_view line, S_REGISTRY_VALUE& value) {
    // The first '=' is the separator, because a '=' inside a name is written as "%3D". An empty
    // name is accepted, so "=sz:x" is a value too.
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos || !Unescape(line.substr(0, equals), value.name)) {
        return false;
    }
    const std::string_view rest = line.substr(equals + 1);
    const size_t colon = rest.find(':');
    if (colon == std::string_view::npos) {
        return false;
    }
    const std::string_view typeName = rest.substr(0, colon);
    for (const S_TYPE_NAME& entry : kTypeNames) {
        if (AsciiEqualNoCase(typeName, entry.name)) {
            value.type = entry.type;
            return ParseData(entry.type, rest.substr(colon + 1), value.data);
        }
    }
    return false;
}

void AppendData(std::string& out, const S_REGISTRY_VALUE& value) {
    switch (value.type) {
        case E_REGISTRY_TYPE::String:
        case E_REGISTRY_TYPE::MultiString:
            AppendEscaped(out, value.data);
            return;
        case E_REGISTRY_TYPE::Dword: {
            // Set does not check the length of the data, so a dword that is not four bytes long is
            // written as 0.
            const uint32_t number = value.data.size() == 4 ? DwordOf(value.data) : 0;
            // Highest digit first and always eight of them: 31 is written as "0000001f".
            for (int shift = 28; shift >= 0; shift -= 4) {
                out += static_cast<char>(AsciiLower(kHexDigits[(number >> shift) & 15]));
            }
            return;
        }
        case E_REGISTRY_TYPE::Binary:
            for (const char c : value.data) {
                const auto byte = static_cast<unsigned char>(c);
                out += static_cast<char>(AsciiLower(kHexDigits[byte >> 4]));
                out += static_cast<char>(AsciiLower(kHexDigits[byte & 15]));
            }
            return;
    }
}

std::string_view TypeName(E_REGISTRY_TYPE type) {
    for (const S_TYPE_NAME& entry : kTypeNames) {
        if (entry.type == type) {
            return entry.name;
        }
    }
    return {};
}

// "\SOFTWARE\\Talmeck\" and "SOFTWARE\Talmeck" name the same key.
std::string NormalKeyPath(std::string_view path) {
    std::string normal;
    size_t pos = 0;
    while (pos <= path.size()) {
        size_t end = path.find('\\', pos);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        // The empty parts that a leading, doubled or trailing '\' leaves are skipped here. Letter
        // case is kept, as the lookups do their own lowering.
        if (end > pos) {
            if (!normal.empty()) {
                normal += '\\';
            }
            normal += path.substr(pos, end - pos);
        }
        pos = end + 1;
    }
    return normal;
}

// Reads the store file into STORE. False only when the file exists but cannot be read, so
// that a writer never replaces a store it could not see. A missing file is an empty store.
bool LoadStore(const std::string& file, C_REGISTRY_STORE& store) {
    std::string bytes;
    if (ReadWholeFile(file, bytes)) {
        store.Parse(bytes);
        return true;
    }
    // Emptied on failure as well, so a caller that ignores the result finds no values rather than
    // old ones.
    store.Parse(std::string_view());
    struct stat info;
    // lstat looks at a link itself, so a link whose target is missing counts as an existing file
    // and the result is false.
    return ::lstat(file.c_str(), &info) != 0;
}

// The folders come first, since the store's folder may not exist before the first save.
bool SaveStore(const std::string& file, const C_REGISTRY_STORE& store) {
    return CreateFolders(ParentFolder(file)) && WriteFileAtomically(file, store.Serialize());
}

}  // namespace

// ---- C_REGISTRY_STORE ----

C_REGISTRY_STORE::S_KEY* C_REGISTRY_STORE::FindKey(std::string_view normalPath) {
    const auto found = m_byLowerPath.find(AsciiLowered(normalPath));
    return found == m_byLowerPath.end() ? nullptr : &m_keys[found->second];
}

const C_REGISTRY_STORE::S_KEY* C_REGISTRY_STORE::FindKey(std::string_view normalPath) const {
    const auto found = m_byLowerPath.find(AsciiLowered(normalPath));
    return found == m_byLowerPath.end() ? nullptr : &m_keys[found->second];
}

C_REGISTRY_STORE::S_KEY& C_REGISTRY_STORE::KeyFor(std::string normalPath) {
    if (S_KEY* key = FindKey(normalPath)) {
        return *key;
    }
    // size() is the index the new key is about to get, so this must come before the push_back. The
    // lowered copy is also made before the path is moved away.
    m_byLowerPath.emplace(AsciiLowered(normalPath), m_keys.size());
    m_keys.push_back(S_KEY{std::move(normalPath), {}, {}});
    return m_keys.back();
}

void C_REGISTRY_STORE::Parse(const char* data, size_t size) {
    m_keys.clear();
    m_byLowerPath.clear();
    const std::string_view bytes(data, data == nullptr ? 0 : size);
    // The key that value lines belong to. Only KeyFor adds keys here, and its result replaces this
    // pointer at once, so the pointer is not used after m_keys has grown.
    S_KEY* current = nullptr;
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t end = bytes.find('\n', pos);
        if (end == std::string_view::npos) {
            end = bytes.size();
        }
        std::string_view line = bytes.substr(pos, end - pos);
        pos = end + 1;
        while (!line.empty() &&
               (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
            line.remove_suffix(1);
        }
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
            line.remove_prefix(1);
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (line.front() == '[') {
            std::string path;
            // Cleared before the header is checked: the values under a broken header are dropped
            // instead of landing in the key above it.
            current = nullptr;
            if (line.size() >= 2 && line.back() == ']' &&
                Unescape(line.substr(1, line.size() - 2), path)) {
                std::string normal = NormalKeyPath(path);
                if (!normal.empty()) {
                    // A path that appears in two headers gives one key holding the values of both.
                    current = &KeyFor(std::move(normal));
                }
            }
            continue;
        }
        S_REGISTRY_VALUE value;
        if (current == nullptr || !ParseValueLine(line, value)) {
            continue;
        }
        // The first of two values with the same name wins.
        if (current->byLowerName.try_emplace(AsciiLowered(value.name), current->values.size())
                .second) {
            current->values.push_back(std::move(value));
        }
    }
}

// Writes keys and values in the order they were added. Comments and lines that Parse skipped are
// not stored, so they are gone after the next save. A dword "Full Screen" of 1 becomes
// "Full%20Screen=dword:00000001".
std::string C_REGISTRY_STORE::Serialize() const {
    std::string out = "# Vorn registry store\n";
    for (const S_KEY& key : m_keys) {
        out += "\n[";
        AppendEscaped(out, key.path);
        out += "]\n";
        for (const S_REGISTRY_VALUE& value : key.values) {
            AppendEscaped(out, value.name);
            out += '=';
            out += TypeName(value.type);
            out += ':';
            AppendData(out, value);
            out += '\n';
        }
    }
    return out;
}

bool C_REGISTRY_STORE::HasKey(std::string_view keyPath) const {
    const std::string normal = NormalKeyPath(keyPath);
    if (normal.empty()) {
        return false;
    }
    if (FindKey(normal) != nullptr) {
        return true;
    }
    // A key exists when one below it does, as creating "A\B\C" creates "A" and "A\B".
    const std::string prefix = normal + '\\';
    // The '\' at the end of the prefix keeps "A\BC" from counting as a key below "A\B".
    for (const S_KEY& key : m_keys) {
        if (key.path.size() > prefix.size() &&
            AsciiEqualNoCase(std::string_view(key.path).substr(0, prefix.size()), prefix)) {
            return true;
        }
    }
    return false;
}

// Succeeds without a change when the key is already there; false only for a path with no parts.
bool C_REGISTRY_STORE::AddKey(std::string_view keyPath) {
    std::string normal = NormalKeyPath(keyPath);
    if (normal.empty()) {
        return false;
    }
    KeyFor(std::move(normal));
    return true;
}

const S_REGISTRY_VALUE* C_REGISTRY_STORE::Find(std::string_view keyPath,
                                               std::string_view name) const {
    // Looks for a key with its own entry. One that HasKey knows only through a key below it has no
    // values and gives nullptr. The result points into the store and must not be used once the
    // store changes or is gone.
    const S_KEY* key = FindKey(NormalKeyPath(keyPath));
    if (key == nullptr) {
        return nullptr;
    }
    const auto found = key->byLowerName.find(AsciiLowered(name));
    return found == key->byLowerName.end() ? nullptr : &key->values[found->second];
}

bool C_REGISTRY_STORE::Set(std::string_view keyPath, std::string_view name, E_REGISTRY_TYPE type,
                           std::string_view data) {
    std::string normal = NormalKeyPath(keyPath);
    if (normal.empty()) {
        return false;
    }
    S_KEY& key = KeyFor(std::move(normal));
    // size() is the index the push_back below fills. When the name is known, try_emplace changes
    // nothing and slot leads to the old value, which keeps the spelling of its name.
    const auto [slot, inserted] =
        key.byLowerName.try_emplace(AsciiLowered(name), key.values.size());
    if (inserted) {
        key.values.push_back(S_REGISTRY_VALUE{std::string(name), type, std::string(data)});
    } else {
        S_REGISTRY_VALUE& value = key.values[slot->second];
        value.type = type;
        value.data = data;
    }
    return true;
}

bool C_REGISTRY_STORE::Erase(std::string_view keyPath, std::string_view name) {
    S_KEY* key = FindKey(NormalKeyPath(keyPath));
    if (key == nullptr) {
        return false;
    }
    const auto found = key->byLowerName.find(AsciiLowered(name));
    if (found == key->byLowerName.end()) {
        return false;
    }
    // Copied because the map entry is erased before the index is used for the last time.
    const size_t index = found->second;
    key->values.erase(key->values.begin() + static_cast<std::ptrdiff_t>(index));
    key->byLowerName.erase(found);
    // The values behind the erased one have moved down by one, and their indexes must follow. With
    // a, b, c at 0, 1, 2, erasing b takes c from 2 to 1. The key itself stays, even without
    // values.
    for (auto& entry : key->byLowerName) {
        if (entry.second > index) {
            --entry.second;
        }
    }
    return true;
}

// ---- C_REGISTRY_KEY ----

std::string C_REGISTRY_KEY::DefaultStoreFile() {
    constexpr std::string_view kRelative = "/Talmeck/Vorn4/registry.ini";
    const char* explicitFile = std::getenv("VORN_REGISTRY");
    // A variable that is set but empty is treated as unset, here and for HOME below.
    if (explicitFile != nullptr && *explicitFile != '\0') {
        return explicitFile;
    }
    // The XDG rules ignore a relative XDG_CONFIG_HOME.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/') {
        return std::string(config) + std::string(kRelative);
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') {
        return std::string(home) + "/.config" + std::string(kRelative);
    }
    // With no usable variable there is no store: Open fails unless it is given a file, and
    // OptionsFilePath stays with its local name.
    return {};
}

bool C_REGISTRY_KEY::Open(std::string_view keyPath, bool create, std::string_view storeFile) {
    // Closing first means a failed Open leaves the object closed, not on its former key.
    Close();
    const std::string file = storeFile.empty() ? DefaultStoreFile() : std::string(storeFile);
    const std::string normal = NormalKeyPath(keyPath);
    if (file.empty() || normal.empty()) {
        return false;
    }
    C_REGISTRY_STORE store;
    const bool loaded = LoadStore(file, store);
    if (!store.HasKey(normal)) {
        // The order is the safeguard: without create nothing is written, and a store that exists
        // but could not be read is refused before AddKey and SaveStore could replace it. Opening
        // an existing key writes nothing.
        if (!create || !loaded || !store.AddKey(normal) || !SaveStore(file, store)) {
            return false;
        }
    }
    m_storeFile = file;
    m_keyPath = normal;
    return true;
}

void C_REGISTRY_KEY::Close() {
    m_storeFile.clear();
    m_keyPath.clear();
}

std::optional<S_REGISTRY_VALUE> C_REGISTRY_KEY::Read(std::string_view name,
                                                     E_REGISTRY_TYPE type) const {
    if (!IsOpen()) {
        return std::nullopt;
    }
    C_REGISTRY_STORE store;
    // The result can be ignored for reading, because a failed load leaves an empty store and Find
    // then returns nullptr.
    LoadStore(m_storeFile, store);
    const S_REGISTRY_VALUE* value = store.Find(m_keyPath, name);
    if (value == nullptr || value->type != type) {
        return std::nullopt;
    }
    // Returned as a copy, since value points into the local store.
    return *value;
}

// Tells a missing value from one of another type, which Read reports alike.
std::optional<E_REGISTRY_TYPE> C_REGISTRY_KEY::TypeOf(std::string_view name) const {
    if (!IsOpen()) {
        return std::nullopt;
    }
    C_REGISTRY_STORE store;
    LoadStore(m_storeFile, store);
    const S_REGISTRY_VALUE* value = store.Find(m_keyPath, name);
    return value == nullptr ? std::nullopt : std::optional(value->type);
}

std::optional<std::string> C_REGISTRY_KEY::ReadString(std::string_view name,
                                                      size_t maxChars) const {
    const std::optional<S_REGISTRY_VALUE> value = Read(name, E_REGISTRY_TYPE::String);
    if (!value) {
        return std::nullopt;
    }
    std::string_view text(value->data);
    // The text ends at the first NUL, as a C string would; without one, find gives npos and the
    // whole text is kept.
    text = text.substr(0, text.find('\0'));
    // maxChars counts the closing NUL of the caller's buffer: "abcdef" with 4 gives "abc". Both 0
    // and 1 give an empty string.
    return std::string(text.substr(0, maxChars == 0 ? 0 : maxChars - 1));
}

std::optional<uint32_t> C_REGISTRY_KEY::ReadDword(std::string_view name) const {
    const std::optional<S_REGISTRY_VALUE> value = Read(name, E_REGISTRY_TYPE::Dword);
    if (!value || value->data.size() != 4) {
        return std::nullopt;
    }
    return DwordOf(value->data);
}

std::optional<std::vector<uint8_t>> C_REGISTRY_KEY::ReadBinary(std::string_view name) const {
    const std::optional<S_REGISTRY_VALUE> value = Read(name, E_REGISTRY_TYPE::Binary);
    if (!value) {
        return std::nullopt;
    }
    return std::vector<uint8_t>(value->data.begin(), value->data.end());
}

std::optional<std::vector<std::string>> C_REGISTRY_KEY::ReadMultiString(
    std::string_view name) const {
    const std::optional<S_REGISTRY_VALUE> value = Read(name, E_REGISTRY_TYPE::MultiString);
    if (!value) {
        return std::nullopt;
    }
    std::vector<std::string> strings;
    std::string_view data(value->data);
    // Each string ends at a NUL, so "a\0b\0" gives "a" and "b". A last string without its NUL is
    // taken too, and empty strings are kept.
    while (!data.empty()) {
        const size_t end = data.find('\0');
        strings.emplace_back(data.substr(0, end));
        data.remove_prefix(end == std::string_view::npos ? data.size() : end + 1);
    }
    return strings;
}

bool C_REGISTRY_KEY::Write(std::string_view name, E_REGISTRY_TYPE type, std::string_view data) {
    if (!IsOpen()) {
        return false;
    }
    C_REGISTRY_STORE store;
    // Loaded afresh, so the other values now in the file are carried over into the save. The chain
    // stops at the first failure, so an unreadable store is not overwritten.
    return LoadStore(m_storeFile, store) && store.Set(m_keyPath, name, type, data) &&
           SaveStore(m_storeFile, store);
}

bool C_REGISTRY_KEY::WriteString(std::string_view name, std::string_view value) {
    return Write(name, E_REGISTRY_TYPE::String, value);
}

bool C_REGISTRY_KEY::WriteDword(std::string_view name, uint32_t value) {
    return Write(name, E_REGISTRY_TYPE::Dword, DwordBytes(value));
}

bool C_REGISTRY_KEY::WriteBinary(std::string_view name, std::span<const uint8_t> value) {
    const std::string bytes(value.begin(), value.end());
    return Write(name, E_REGISTRY_TYPE::Binary, bytes);
}

bool C_REGISTRY_KEY::WriteMultiString(std::string_view name, std::span<const std::string> value) {
    std::string data;
    for (const std::string& text : value) {
        // A NUL inside a string would make ReadMultiString split it in two, so the whole list is
        // refused before anything is written.
        if (text.find('\0') != std::string::npos) {
            return false;
        }
        data += text;
        data += '\0';
    }
    return Write(name, E_REGISTRY_TYPE::MultiString, data);
}

bool C_REGISTRY_KEY::DeleteValue(std::string_view name) {
    if (!IsOpen()) {
        return false;
    }
    C_REGISTRY_STORE store;
    // Erasing a name that is not there gives false, and the file is not rewritten.
    return LoadStore(m_storeFile, store) && store.Erase(m_keyPath, name) &&
           SaveStore(m_storeFile, store);
}

}  // namespace platform
