/*
 * Turns a theme folder into a C_THEME of paths, colour key, hot point and findings, without making
 * textures. ReadTheme lists the folder once and answers each name lookup from that list, marking
 * what it looked up. The two parsers report through a problem string, which ReadTheme turns into a
 * finding under the file's name. Marks left unset at the end become findings too, so a lookup
 * matters even where its result is dropped.
 */
#include "gui/theme.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/pictures/picture.h"
#include "engine/pictures/picture_loader.h"
#include "io/file_stream.h"
#include "platform/ascii.h"
#include "platform/path_resolver.h"

namespace {

// The order must follow E_SKIN_IMAGE, as the index is the only link between them. A name too few
// would leave a null at the end, from which ReadTheme would build a std::string.
constexpr const char* kImageNames[kSkinImageCount] = {
    "TopLeft",  "TopRight",    "BottomLeft", "BottomRight",   "Top",         "Left",
    "Right",    "Bottom",      "Background", "ShadowTopLeft", "ShadowTop",   "ShadowLeft",
    "BpOk",     "BpOkDown",    "CheckOn",    "CheckOff",      "ArrowLeft",   "ArrowRight",
    "ArrowTop", "ArrowBottom", "EditH1Left", "EditH1Middle",  "EditH1Right",
};

constexpr const char* kTransparencyFile = "TRANSP.VNI";
constexpr const char* kCaretBase = "EditCursor";
constexpr const char* kHotPointFile = "EditCursorHotPoint.TXT";

// Reads up to COUNT integers as "%i" does (blanks, a sign, then decimal, 0x hexadecimal or 0
// octal), stopping at the first that is not there. Values outside the int range are clamped.
size_t ScanIntegers(std::string_view text, long long* values, size_t count) {
    const std::string copy(text);  // strtoll needs the terminator
    const char* p = copy.c_str();
    size_t read = 0;
    while (read < count) {
        char* end = nullptr;
        errno = 0;
        const long long value = std::strtoll(p, &end, 0);
        // No number starts here, so the caller sees a short count. "255 0x10 010" gives 255, 16
        // and 8, while "12,5" gives only 12 because the comma stops the scan.
        if (end == p) {
            break;
        }
        values[read++] = value;
        p = end;
    }
    return read;
}

std::string Join(const char* folder, std::string_view name) {
    std::string path(folder);
    // An empty folder adds no separator, so the name stays relative instead of starting at the
    // root.
    if (!path.empty() && path.back() != '\\' && path.back() != '/') {
        path += '\\';
    }
    path += name;
    return path;
}

bool SameName(std::string_view a, std::string_view b) {
    return platform::AsciiEqualNoCase(a, b);
}

// The whole text of FILE, or false when it is not there.
bool ReadText(const std::string& file, std::string* text) {
    const std::unique_ptr<C_MEMORY_BLOCK> block = LoadWholeFile(file.c_str());
    if (!block) {
        return false;
    }
    text->assign(reinterpret_cast<const char*>(block->Data()), block->Size());
    return true;
}

}  // namespace

const char* SkinImageName(uint32_t index) {
    return index < kSkinImageCount ? kImageNames[index] : nullptr;
}

bool ParseColourKey(std::string_view text, uint32_t* key, std::string* problem) {
    problem->clear();
    // No key and an empty problem: this is how the caller tells a deliberate "no key" from a
    // malformed text. Only a capital 'A' as the very first byte counts; a leading blank or a small
    // 'a' goes on to the number scan and fails there.
    if (!text.empty() && text.front() == 'A') {
        return false;
    }
    long long rgb[3] = {};
    if (ScanIntegers(text, rgb, 3) < 3) {
        *problem = "malformed value: expected ALPHA or three numbers (red green blue)";
        return false;
    }
    // Each level must fit 8 bits, or it would spill into its neighbour when packed: 255 0 128
    // becomes 0xFF0080. On failure the key is left untouched.
    for (const long long value : rgb) {
        if (value < 0 || value > 255) {
            *problem =
                "malformed value: " + std::to_string(value) + " is not a colour level (0 .. 255)";
            return false;
        }
    }
    *key = static_cast<uint32_t>((rgb[0] << 16) | (rgb[1] << 8) | rgb[2]);
    return true;
}

bool ParseHotPoint(std::string_view text, int32_t* x, int32_t* y, std::string* problem) {
    problem->clear();
    long long xy[2] = {};
    if (ScanIntegers(text, xy, 2) < 2) {
        *x = *y = 0;
        *problem = "malformed value: expected two numbers (x y)";
        return false;
    }
    // Only reports, does not stop: the low 8 bits are used anyway, so 300 becomes 44. When both
    // numbers are out of range, the message names the second.
    for (const long long value : xy) {
        if (value < -128 || value > 127) {
            *problem = "malformed value: " + std::to_string(value) + " is not in -128 .. 127";
        }
    }
    *x = static_cast<int8_t>(static_cast<uint8_t>(xy[0] & 0xFF));
    *y = static_cast<int8_t>(static_cast<uint8_t>(xy[1] & 0xFF));
    return true;
}

C_THEME ReadTheme(const char* folder, bool checkPictures) {
    C_THEME theme;
    const auto find = [&theme](std::string file, std::string message) {
        theme.findings.push_back({std::move(file), std::move(message)});
    };
    // One listing of the folder answers every probe: names match without regard to case, an
    // exact match first, as the file system of the game's platform does.
    std::error_code error;
    const std::filesystem::path native = platform::ResolvePath(folder);
    std::vector<std::string> entries;
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception; the check after it tells a missing folder from an empty one.
    for (const auto& entry : std::filesystem::directory_iterator(native, error)) {
        // Subfolders are left out here, so they are never reported as unknown entries.
        if (entry.is_regular_file(error)) {
            entries.push_back(entry.path().filename().string());
        }
    }
    if (!std::filesystem::is_directory(native, error)) {
        find(".", "no such folder");
        return theme;
    }
    // Directory order is unspecified; sorting makes the choice between names differing only in
    // case, and the order of the findings, repeatable. Asked for "TopLeft.bmp", "TOPLEFT.bmp" wins
    // over "topleft.bmp", which is then reported as unknown.
    std::sort(entries.begin(), entries.end());
    // Runs parallel to the entries by index, so the list must not be reordered or changed from
    // here on.
    std::vector<bool> read(entries.size(), false);
    // The entry named NAME (marked as read), or empty.
    const auto entry = [&](std::string_view name) -> std::string {
        size_t found = entries.size();
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i] == name) {
                found = i;
                break;
            }
            // Keeps the first match without regard to case but goes on looking, since a later
            // exact match replaces it.
            if (found == entries.size() && SameName(entries[i], name)) {
                found = i;
            }
        }
        if (found == entries.size()) {
            return {};
        }
        read[found] = true;
        return entries[found];
    };
    // Without checkPictures the file is not opened, so a path in the theme does not prove that the
    // picture decodes.
    const auto readable = [&](const std::string& file) {
        if (checkPictures && !PictureFromFile(Join(folder, file).c_str())) {
            find(file, "unreadable picture");
            return false;
        }
        return true;
    };

    std::string text;
    const std::string transparency = entry(kTransparencyFile);
    if (!transparency.empty() && ReadText(Join(folder, transparency), &text)) {
        std::string problem;
        theme.colourKeyOn = ParseColourKey(text, &theme.colourKey, &problem);
        // Stays empty for a text that asks for no key, so only malformed ones are reported.
        if (!problem.empty()) {
            find(transparency, problem + "; no colour key");
        }
    }

    // This one file decides the format of all the skin images; they are not mixed. In a bitmap
    // theme a leftover "Top.tga" is not looked up and ends as an unknown entry.
    theme.bitmaps = !entry("background.bmp").empty();
    const char* const extension = theme.bitmaps ? ".bmp" : ".tga";
    // Without ShadowTopLeft the frames have no shadows: the other two are not needed then.
    const bool shadows = !entry(std::string(kImageNames[kSkinShadowTopLeft]) + extension).empty();
    for (uint32_t i = 0; i < kSkinImageCount; ++i) {
        const std::string wanted = std::string(kImageNames[i]) + extension;
        const std::string file = entry(wanted);
        if (!file.empty()) {
            // An undecodable picture has its finding already; its path stays empty, so it counts
            // as missing from here on.
            if (readable(file)) {
                theme.images[i] = Join(folder, file);
            }
        } else if (i == kSkinTopLeft) {
            find(wanted, "missing picture; it gives the tile size, frames and edits have no tiles");
        } else if (i != kSkinShadowTopLeft &&
                   (shadows || (i != kSkinShadowTop && i != kSkinShadowLeft))) {
            find(wanted, "missing picture");
        }
    }

    // The caret: the bitmap first; a targa beside it is not read.
    std::string caret = entry(std::string(kCaretBase) + ".bmp");
    if (caret.empty()) {
        caret = entry(std::string(kCaretBase) + ".tga");
    } else {
        // Called only to mark the targa as read, which keeps it out of the unknown entries.
        entry(std::string(kCaretBase) + ".tga");
    }
    if (!caret.empty() && readable(caret)) {
        theme.caret = Join(folder, caret);
    }
    // Looked up even when there is no caret, so that the file is not reported as unknown; its
    // numbers are then ignored and the hot point stays (0, 0).
    const std::string hotPoint = entry(kHotPointFile);
    if (!theme.caret.empty() && !hotPoint.empty() && ReadText(Join(folder, hotPoint), &text)) {
        std::string problem;
        // The result can be dropped: on failure the parser has already set (0, 0), and the problem
        // text tells the rest.
        ParseHotPoint(text, &theme.hotX, &theme.hotY, &problem);
        if (!problem.empty()) {
            find(hotPoint, problem);
        }
    }

    // Whatever else lies in the folder is not read by the skin: most likely a misspelt name.
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!read[i]) {
            find(entries[i], "unknown entry; the skin does not read it");
        }
    }
    return theme;
}
