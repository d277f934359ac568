#pragma once
// The registry of this system: one hive of typed values in a text file, standing in for the
// Windows registry key "SOFTWARE\Talmeck\Vorn4" under HKEY_LOCAL_MACHINE. The game and the
// setup programs share this file and nothing else, so its format is fixed here:
//
//   Store file: text, one entry per line, lines end with "\n" ("\r\n" is read too).
//     # a comment          lines starting with '#', and empty lines, are ignored
//     [KEY PATH]           starts a key, e.g. [SOFTWARE\Talmeck\Vorn4]
//     NAME=TYPE:DATA       a value of the key above it
//   KEY PATH and NAME are escaped text. KEY PATH components are separated by '\'. TYPE is
//     sz        (REG_SZ)        DATA is escaped text
//     dword     (REG_DWORD)     DATA is 1 to 8 hexadecimal digits (8 lower-case written)
//     binary    (REG_BINARY)    DATA is two hexadecimal digits per byte, possibly none
//     multi_sz  (REG_MULTI_SZ)  DATA is escaped text: each string followed by %00
//   Escaped text: the bytes 0x21 to 0x7E stand for themselves, except the five "%=[]#";
//   every other byte (space included) is '%' and two hexadecimal digits (upper case
//   written, either case read). Example:  Lang=sz:ee   PF00Name=sz:Anna%20B.   Blob=binary:00ff
//   Key paths and names compare without regard to ASCII case. A line that breaks these rules
//   is skipped (a broken [KEY PATH] line skips the values under it); a key named twice is one
//   key, and of two values with the same name the first wins. Writers rewrite the whole file
//   atomically (temporary file in the same folder, fsync, rename, fsync of the folder).
//
// The file is $VORN_REGISTRY when set, else $XDG_CONFIG_HOME/Talmeck/Vorn4/registry.ini
// (XDG_CONFIG_HOME defaults to ~/.config).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

enum class E_REGISTRY_TYPE { String, Dword, Binary, MultiString };

// One value as stored: DATA holds the bytes of its type (the text of a REG_SZ without its
// terminator, four little-endian bytes of a REG_DWORD, the strings of a REG_MULTI_SZ each
// followed by a NUL).
struct S_REGISTRY_VALUE {
    std::string name;
    E_REGISTRY_TYPE type = E_REGISTRY_TYPE::String;
    std::string data;
};

// The memory image of a store file: parsing, look-up, change and writing back. Parse accepts
// any bytes and keeps what is sound.
class C_REGISTRY_STORE {
public:
    void Parse(const char* data, size_t size);
    void Parse(std::string_view data) { Parse(data.data(), data.size()); }
    std::string Serialize() const;

    // Whether the key, or a key below it, exists. Empty paths name no key.
    bool HasKey(std::string_view keyPath) const;
    // Creates the key when missing; false for an empty path.
    bool AddKey(std::string_view keyPath);
    // The value NAME of the key, or null. Valid until the store changes.
    const S_REGISTRY_VALUE* Find(std::string_view keyPath, std::string_view name) const;
    // Sets the value (creating the key), keeping the spelling of a name already stored.
    bool Set(std::string_view keyPath, std::string_view name, E_REGISTRY_TYPE type,
             std::string_view data);
    // Removes the value; false when it was not there.
    bool Erase(std::string_view keyPath, std::string_view name);

private:
    struct S_KEY {
        std::string path;
        std::vector<S_REGISTRY_VALUE> values;
        std::unordered_map<std::string, size_t> byLowerName;
    };
    S_KEY* FindKey(std::string_view normalPath);
    const S_KEY* FindKey(std::string_view normalPath) const;
    S_KEY& KeyFor(std::string normalPath);

    std::vector<S_KEY> m_keys;
    std::unordered_map<std::string, size_t> m_byLowerPath;
};

// An open key of the store file. Every read reads the file again (another program may have
// written it meanwhile) and every write reads, changes and rewrites it atomically. A value of
// another type than the one asked for reads as missing.
class C_REGISTRY_KEY {
public:
    // The store file named by the environment; empty when neither VORN_REGISTRY,
    // XDG_CONFIG_HOME nor HOME is set.
    static std::string DefaultStoreFile();

    // Opens KEY_PATH (e.g. "SOFTWARE\Talmeck\Vorn4") in STORE_FILE (a native path; empty for
    // the default). False when the key does not exist and CREATE is false, or when it could
    // not be created; the key is then closed.
    bool Open(std::string_view keyPath, bool create, std::string_view storeFile = {});
    bool IsOpen() const { return !m_keyPath.empty(); }
    void Close();

    // The text of a REG_SZ value up to its first NUL, cut to MAX_CHARS - 1 characters as a
    // buffer of MAX_CHARS bytes would hold it.
    std::optional<std::string> ReadString(std::string_view name, size_t maxChars) const;
    std::optional<uint32_t> ReadDword(std::string_view name) const;
    std::optional<std::vector<uint8_t>> ReadBinary(std::string_view name) const;
    std::optional<std::vector<std::string>> ReadMultiString(std::string_view name) const;
    std::optional<E_REGISTRY_TYPE> TypeOf(std::string_view name) const;

    // Writes replace a value of any type. False when the key is not open or the store could
    // not be written (the store file is then as it was); a REG_MULTI_SZ string may not hold
    // a NUL.
    bool WriteString(std::string_view name, std::string_view value);
    bool WriteDword(std::string_view name, uint32_t value);
    bool WriteBinary(std::string_view name, std::span<const uint8_t> value);
    bool WriteMultiString(std::string_view name, std::span<const std::string> value);
    // False when the value did not exist or the store could not be written.
    bool DeleteValue(std::string_view name);

private:
    std::optional<S_REGISTRY_VALUE> Read(std::string_view name, E_REGISTRY_TYPE type) const;
    bool Write(std::string_view name, E_REGISTRY_TYPE type, std::string_view data);

    std::string m_storeFile;
    std::string m_keyPath;
};

}  // namespace platform
