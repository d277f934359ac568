#pragma once
// The setup programs' own reader and writer of the registry store file, the one thing they
// share with the game: its format (text lines "[KEY PATH]" and "NAME=TYPE:DATA", escaped with
// %XX, types sz, dword, binary and multi_sz) is described where the game keeps its store, in
// platform/registry.h. Everything read is kept and written back, so saving a few values never
// loses the game's language or profiles.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace setup {

enum class E_VALUE_TYPE { String, Dword, Binary, MultiString };

struct S_STORE_VALUE {
    std::string name;
    E_VALUE_TYPE type = E_VALUE_TYPE::String;
    // The raw bytes: a REG_SZ's text, a REG_DWORD's four little-endian bytes, a REG_BINARY's
    // bytes, a REG_MULTI_SZ's strings each followed by a NUL.
    std::string bytes;
};

class C_REGISTRY_STORE_FILE {
public:
    // $VORN_REGISTRY, else $XDG_CONFIG_HOME (absolute) or ~/.config, + /Talmeck/Vorn4/registry.ini.
    // Empty when none of them is set.
    static std::string DefaultPath();

    // Reads FILE. A missing file is an empty store; false when it exists but cannot be read,
    // after which Save refuses to write (a store that was not seen is never replaced).
    bool Load(const std::string& file);
    // Rewrites the file atomically (temporary file, fsync, rename), creating its folders.
    bool Save() const;

    // Keeps what is sound of DATA, as the game's reader does.
    void Parse(std::string_view data);
    std::string Serialize() const;

    const S_STORE_VALUE* Find(std::string_view key, std::string_view name) const;
    // The value as an integer the way the setup tool reads it: a REG_SZ as an unsigned number
    // with base detection (0x hexadecimal, leading 0 octal), a REG_DWORD as it is; 0 when
    // missing or of another type.
    int ReadInt(std::string_view key, std::string_view name) const;
    void Set(std::string_view key, std::string_view name, E_VALUE_TYPE type, std::string bytes);
    void SetString(std::string_view key, std::string_view name, std::string_view text) {
        Set(key, name, E_VALUE_TYPE::String, std::string(text));
    }

private:
    struct S_KEY {
        std::string path;
        std::vector<S_STORE_VALUE> values;
    };
    S_KEY* FindKey(std::string_view normalPath);
    const S_KEY* FindKey(std::string_view normalPath) const;

    std::string m_file;
    bool m_readable = true;
    std::vector<S_KEY> m_keys;
};

// Writes BYTES as FILE through a temporary file in its folder, fsync and rename, creating the
// folders. False (the old file intact) on any failure.
bool ReplaceFileAtomically(const std::string& file, std::string_view bytes);

// Reads FILE whole; false when it does not exist or cannot be read.
bool ReadFileBytes(const std::string& file, std::string& bytes);

}  // namespace setup
