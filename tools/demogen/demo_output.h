#pragma once
// Where the generated demo game goes. Every file of it is written through Write, so that the
// output is the same bytes on every run and a failed run never leaves a half-written file.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class C_DEMO_OUTPUT {
public:
    // ROOT is the run-time folder (build/dist), holding Program/ and Data/.
    explicit C_DEMO_OUTPUT(std::string root) : m_root(std::move(root)) {}

    // Writes BYTES to PATH, relative to the root with '/' separators ("Data/Base/Objects/
    // Objects.vni"), creating the folders on the way. A file that already holds exactly these
    // bytes is left untouched, so its time stamp stays and nothing downstream rebuilds. False
    // (with a line on stderr naming the file) when it cannot be written.
    bool Write(std::string_view path, std::string_view bytes);
    bool Write(std::string_view path, const std::vector<uint8_t>& bytes);

    // The native path of PATH under the root, for generators that hand a file to a library.
    std::string NativePath(std::string_view path) const;
    const std::string& Root() const { return m_root; }

private:
    std::string m_root;
};

// The parts of the demo game, in the order they are made; each returns false on failure. Later
// parts may read what earlier ones wrote (through the engine's own readers).
bool GenerateProgramFiles(C_DEMO_OUTPUT& out);
bool GenerateBaseData(C_DEMO_OUTPUT& out);
bool GenerateCharacters(C_DEMO_OUTPUT& out);
bool GenerateLevels(C_DEMO_OUTPUT& out);
