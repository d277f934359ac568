#pragma once
// Options.ini as the setup tool reads and writes it: an ordered list of sections, each an
// ordered list of keys. Lines are trimmed; "[name]" starts a section, "name=value" (with the
// '=' after the first character) is a key, anything else (comments included) is dropped.
// Saving writes "[section]" and "key=value" lines, so what was dropped is gone. Section and key
// names compare without regard to case.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace setup {

class C_INI_FILE {
public:
    // Replaces the contents by what DATA holds. False, with the contents empty, when a key line
    // comes before any section ("Key could not be created").
    bool Parse(std::string_view data);
    std::string Serialize() const;

    std::optional<std::string> Get(std::string_view section, std::string_view key) const;
    // Sets the key, appending the section and the key when they are missing.
    void Set(std::string_view section, std::string_view key, std::string_view value);

private:
    struct S_KEY {
        std::string name;
        std::string value;
    };
    struct S_SECTION {
        std::string name;
        std::vector<S_KEY> keys;
    };
    S_SECTION* FindSection(std::string_view name);

    std::vector<S_SECTION> m_sections;
};

// Where the setup programs keep Options.ini: "Options.ini" in the working directory (the program
// folder) when it is writable, else beside the registry store file STORE_FILE. This is the game's
// rule too, so both find the same file.
std::string OptionsIniPath(const std::string& storeFile);

}  // namespace setup
