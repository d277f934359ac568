#include "gui/theme.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/pictures/picture.h"
#include "engine/pictures/picture_loader.h"
#include "io/file_stream.h"
#include "io/stdio_file.h"
#include "platform/ascii.h"
#include "platform/path_resolver.h"

namespace {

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
    if (!text.empty() && text.front() == 'A') {
        return false;
    }
    long long rgb[3] = {};
    if (ScanIntegers(text, rgb, 3) < 3) {
        *problem = "malformed value: expected ALPHA or three numbers (red green blue)";
        return false;
    }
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
    std::error_code error;
    const std::filesystem::path native = platform::ResolvePath(folder);
    if (!std::filesystem::is_directory(native, error)) {
        find(".", "no such folder");
        return theme;
    }

    std::string text;
    if (ReadText(Join(folder, kTransparencyFile), &text)) {
        std::string problem;
        theme.colourKeyOn = ParseColourKey(text, &theme.colourKey, &problem);
        if (!problem.empty()) {
            find(kTransparencyFile, problem + "; no colour key");
        }
    }

    theme.bitmaps = FileExists(Join(folder, "background.bmp").c_str());
    const char* const extension = theme.bitmaps ? ".bmp" : ".tga";
    const auto readable = [&](const std::string& path, const std::string& file) {
        if (checkPictures && !PictureFromFile(path.c_str())) {
            find(file, "unreadable picture");
            return false;
        }
        return true;
    };
    for (uint32_t i = 0; i < kSkinImageCount; ++i) {
        const std::string file = std::string(kImageNames[i]) + extension;
        const std::string path = Join(folder, file);
        if (FileExists(path.c_str())) {
            if (readable(path, file)) {
                theme.images[i] = path;
            }
            continue;
        }
        // Without ShadowTopLeft the frames have no shadows: the other two are not needed.
        const bool optionalShadow =
            (i == kSkinShadowTop || i == kSkinShadowLeft) &&
            !FileExists(
                Join(folder, std::string(kImageNames[kSkinShadowTopLeft]) + extension).c_str());
        if (i == kSkinTopLeft) {
            find(file, "missing picture; it gives the tile size, frames and edits have no tiles");
        } else if (i != kSkinShadowTopLeft && !optionalShadow) {
            find(file, "missing picture");
        }
    }

    for (const char* caretExtension : {".bmp", ".tga"}) {
        const std::string file = std::string(kCaretBase) + caretExtension;
        const std::string path = Join(folder, file);
        if (FileExists(path.c_str())) {
            if (readable(path, file)) {
                theme.caret = path;
            }
            break;
        }
    }
    if (!theme.caret.empty() && ReadText(Join(folder, kHotPointFile), &text)) {
        std::string problem;
        ParseHotPoint(text, &theme.hotX, &theme.hotY, &problem);
        if (!problem.empty()) {
            find(kHotPointFile, problem);
        }
    }

    // Whatever else lies in the folder is not read by the skin: most likely a misspelt name.
    std::vector<std::string> unknown;
    for (const auto& entry : std::filesystem::directory_iterator(native, error)) {
        const std::string name = entry.path().filename().string();
        bool known = SameName(name, kTransparencyFile) || SameName(name, kHotPointFile) ||
                     SameName(name, std::string(kCaretBase) + ".bmp") ||
                     SameName(name, std::string(kCaretBase) + ".tga");
        for (uint32_t i = 0; i < kSkinImageCount && !known; ++i) {
            known = SameName(name, std::string(kImageNames[i]) + extension);
        }
        if (!known) {
            unknown.push_back(name);
        }
    }
    std::sort(unknown.begin(), unknown.end());
    for (std::string& name : unknown) {
        find(std::move(name), "unknown entry; the skin does not read it");
    }
    return theme;
}
