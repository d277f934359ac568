/*
 * Builds the paths of the text, object and icon files by plain joining, and loads a pair of text
 * tables from them. Only the secondary file of a pair is looked up on disk here; a missing primary
 * shows when it is loaded.
 */
#include "text/language_files.h"

#include "io/stdio_file.h"
#include "io/text_table.h"

namespace {

std::string Join(std::string_view a, std::string_view b, std::string_view c = {},
                 std::string_view d = {}) {
    std::string out;
    out.reserve(a.size() + b.size() + c.size() + d.size());
    out.append(a).append(b).append(c).append(d);
    return out;
}

C_TEXT_FILE_PAIR PairIn(std::string_view folder, std::string_view code) {
    C_TEXT_FILE_PAIR files;
    files.primary = Join(folder, code, ".vcs");
    files.secondary = Join(folder, code, "2.vcs");
    // Without a "2" file both names are equal, so the secondary table later holds the same entries
    // as the primary one.
    if (!FileExists(files.secondary.c_str())) {
        files.secondary = files.primary;
    }
    return files;
}

}  // namespace

std::string InterfaceTextFile(std::string_view code, std::string_view base) {
    return Join(base, "Lang\\", code, ".vcs");
}

C_TEXT_FILE_PAIR ObjectTextFiles(std::string_view code, std::string_view base) {
    return PairIn(Join(base, "Objects\\Lang\\"), code);
}

C_TEXT_FILE_PAIR LevelTextFiles(std::string_view levelFolder, std::string_view code) {
    // Either slash counts as a separator: "Level01" becomes "Level01\lang\" and "Level01/" becomes
    // "Level01/lang\".
    const bool separated =
        !levelFolder.empty() && (levelFolder.back() == '\\' || levelFolder.back() == '/');
    return PairIn(Join(levelFolder, separated ? "" : "\\", "lang\\"), code);
}

std::string ObjectListFile(std::string_view base) {
    return Join(base, "Objects\\Objects.vni");
}

std::string IconNameFile(std::string_view base) {
    return Join(base, "Objects\\Icons\\Icons.vni");
}

std::string IconFile(std::string_view fileName, std::string_view base) {
    return Join(base, "Objects\\Icons\\", fileName);
}

void LoadTablePair(const C_TEXT_FILE_PAIR& files, C_TEXT_TABLE& primary, C_TEXT_TABLE& secondary) {
    // Both tables are emptied before either load, so a failed read cannot leave texts of the
    // previous language behind.
    primary.Clear();
    secondary.Clear();
    primary.LoadFromFile(files.primary.c_str());
    secondary.LoadFromFile(files.secondary.c_str());
}
