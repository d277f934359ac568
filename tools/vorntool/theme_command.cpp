// vorntool theme: a theme folder read and laid out as the game does it, printed as JSON (the
// skin with its images, the decorators, the sample windows) with one line per finding.

#include "tools/vorntool/theme_command.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "engine/render/quad.h"
#include "engine/render/recording_device.h"
#include "engine/render/render_context.h"
#include "engine/render/texture.h"
#include "engine/render/view.h"
#include "gui/bitmap_font.h"
#include "gui/panel_decorator.h"
#include "gui/skin.h"
#include "gui/theme_sample.h"
#include "gui/window_dump.h"
#include "io/json_writer.h"
#include "platform/path_resolver.h"
#include "tools/vorntool/tool_command.h"
#include "tools/vorntool/tool_support.h"

namespace {

namespace fs = std::filesystem;

// At least six upper-case digits, padded with zeros, so 0xFF reads 0x0000FF. A value with its top
// byte set widens to eight digits; with the prefix and the closing null that is 11 of the 16
// characters.
std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", value);
    return text;
}

// Joins with a slash unless FOLDER already ends in either kind of separator, so "a" and "a/" give
// the same line. An empty FOLDER gets no slash, which would turn the file name into a path from
// the root.
std::string FindingLine(const std::string& folder, const C_THEME_FINDING& finding) {
    std::string line = folder;
    if (!line.empty() && line.back() != '/' && line.back() != '\\') {
        line += '/';
    }
    return line + finding.file + ": " + finding.message;
}

void WriteSkin(C_JSON_WRITER& json, const C_SKIN& skin) {
    const C_THEME& theme = skin.Theme();
    json.BeginObject();
    json.Key("format");
    json.String(theme.bitmaps ? "bmp" : "tga");
    json.Key("colourKey");
    // A theme without a colour key prints null, which keeps it apart from a key of black,
    // "0x000000".
    if (theme.colourKeyOn) {
        json.String(Hex(theme.colourKey));
    } else {
        json.Null();
    }
    json.Key("tileWidth");
    json.Int(skin.TileWidth());
    json.Key("tileHeight");
    json.Int(skin.TileHeight());
    json.Key("shadows");
    json.Bool(skin.HasShadows());
    json.Key("images");
    json.BeginArray();
    // Each image slot is written, loaded or not, so an entry's place in the array equals its
    // index; a slot without a texture shows 0 by 0 and loaded false.
    for (uint32_t i = 0; i < kSkinImageCount; ++i) {
        json.BeginObject();
        json.Key("index");
        json.Int(i);
        json.Key("name");
        json.String(SkinImageName(i));
        const C_TEXTURE* texture = skin.Texture(i);
        json.Key("width");
        json.Int(texture ? texture->Width() : 0);
        json.Key("height");
        json.Int(texture ? texture->Height() : 0);
        json.Key("loaded");
        json.Bool(texture != nullptr);
        json.EndObject();
    }
    json.EndArray();
    json.Key("caret");
    if (const C_QUAD_MESH* caret = skin.CaretQuad()) {
        json.BeginObject();
        json.Key("width");
        json.Int(caret->Width());
        json.Key("height");
        json.Int(caret->Height());
        json.Key("hotX");
        json.Int(skin.HotX());
        json.Key("hotY");
        json.Int(skin.HotY());
        json.EndObject();
    } else {
        json.Null();
    }
    json.EndObject();
}

void WritePanel(C_JSON_WRITER& json, const C_PANEL_DECORATOR& panel) {
    json.BeginObject();
    json.Key("kind");
    json.String("panel");
    json.Key("margins");
    json.BeginArray();
    for (const int32_t m : panel.Margins()) {
        json.Int(m);
    }
    json.EndArray();
    json.Key("colours");
    json.BeginArray();
    for (const uint32_t c : panel.Colours()) {
        json.String(Hex(c));
    }
    json.EndArray();
    json.EndObject();
}

// The edition's strip beside the theme folder (DIR/../../Fonts), mapped; false when none.
bool LoadFont(C_RENDER_CONTEXT& context, const std::string& dir, int edition, C_BITMAP_FONT* font) {
    const C_FONT_EDITION* entry = FontEdition(edition);
    if (!entry) {
        return false;
    }
    // DIR Data/Base/Themes/Blue with edition 2 leads to
    // Data/Base/Themes/Blue/../../Fonts/Big-2.tga, that is Data/Base/Fonts/Big-2.tga.
    const std::string strip =
        (fs::path(dir) / ".." / ".." / "Fonts" / ("Big-" + std::to_string(edition) + ".tga"))
            .string();
    if (!font->LoadStrip(context, strip.c_str())) {
        return false;
    }
    font->BeginMapping();
    for (const C_FONT_RANGE& range : entry->ranges) {
        font->MapRange(range.first, range.last);
    }
    font->CommitMapping();
    return true;
}

// Works in two passes over the folder: ReadTheme gathers the findings, which decide the exit
// status, and the skin loads the same folder for the JSON. Findings do not stop the layout, so a
// faulty theme is printed too.
int RunTheme(int argc, char** argv) {
    const char* dir = nullptr;
    int edition = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--edition") == 0 && i + 1 < argc) {
            edition = std::atoi(argv[++i]);
        } else if (!dir) {
            dir = argv[i];
        } else {
            return ToolUsage("theme", "one theme folder is needed");
        }
    }
    if (!dir) {
        return ToolUsage("theme", "one theme folder is needed");
    }
    if (!FontEdition(edition)) {
        return ToolUsage("theme", "the edition is 1, 2 or 5");
    }
    const C_THEME checked = ReadTheme(dir, true);
    C_RENDER_CONTEXT context;
    C_VIEW_SETTINGS settings;
    settings.width = 1024;
    settings.height = 768;
    if (C_VIEW* view = context.CreateView(std::make_unique<C_RECORDING_DEVICE>(), settings)) {
        view->SetReady(true);
    }
    C_JSON_WRITER json;
    // Made after the context and outside the block, so that it is destroyed before the context and
    // after the windows laid out with it.
    C_SKIN skin;
    {
        skin.LoadSkin(context, dir);
        // The font, the panel and the root are declared in this order because they are destroyed
        // in reverse: the windows go first, while the font and the panel they were given still
        // exist.
        C_BITMAP_FONT font;
        const bool hasFont = LoadFont(context, dir, edition, &font);
        // The main menu's panel, as the border sets it.
        C_PANEL_DECORATOR panel;
        panel.SetMargins(16);
        panel.SetColours(0x23283E, 0x8CA0FA);
        C_ROOT_WINDOW root(1024, 768);
        // Without a strip the sample is still built, with a null font; the JSON then says font
        // false, and the exit status is unaffected since it hangs on checked.findings alone.
        BuildThemeSample(root, skin, hasFont ? &font : nullptr, &panel);

        json.BeginObject();
        json.Key("folder");
        json.String(dir);
        json.Key("font");
        json.Bool(hasFont);
        json.Key("skin");
        WriteSkin(json, skin);
        json.Key("decorators");
        json.BeginArray();
        WritePanel(json, panel);
        // The skin's entry has a kind and nothing more, as its images already stand under the skin
        // key.
        json.BeginObject();
        json.Key("kind");
        json.String("skin");
        json.EndObject();
        json.EndArray();
        json.Key("windows");
        WriteWindowJson(json, root);
        json.Key("findings");
        json.BeginArray();
        for (const C_THEME_FINDING& finding : checked.findings) {
            json.String(finding.file + ": " + finding.message);
        }
        json.EndArray();
        json.EndObject();
    }
    // The windows went with their root while the skin was still current.
    SetCurrentSkin(nullptr);
    PrintLine(json.Text());
    for (const C_THEME_FINDING& finding : checked.findings) {
        std::fprintf(stderr, "%s\n", FindingLine(dir, finding).c_str());
    }
    context.DestroyView();
    return checked.findings.empty() ? 0 : 1;
}

}  // namespace

std::vector<std::string> ThemeFolderFindings(const std::string& themes) {
    std::vector<std::string> lines;
    std::error_code error;
    std::vector<std::string> folders;
    // With an error code given, a folder that cannot be opened yields an empty iteration rather
    // than an exception, so a missing THEMES ends in an empty list.
    for (const auto& entry : fs::directory_iterator(platform::ResolvePath(themes), error)) {
        if (entry.is_directory(error)) {
            folders.push_back(entry.path().filename().string());
        }
    }
    std::sort(folders.begin(), folders.end());
    for (const std::string& name : folders) {
        // Built from THEMES as the caller gave it, not from the resolved path, so the lines name
        // the folder in the caller's spelling.
        const std::string folder = (fs::path(themes) / name).string();
        // The loop's range is a member of a temporary, which keeps the whole result alive until
        // the loop ends; before C++23, a reference returned by a function call on the temporary
        // would not.
        for (const C_THEME_FINDING& finding : ReadTheme(folder.c_str(), true).findings) {
            lines.push_back(FindingLine(folder, finding));
        }
    }
    return lines;
}

// Works on the text of the path alone, so nothing needs to exist and links are not followed:
// Data/Levels/L1 becomes Data/Levels/L1/../../Base/Themes and then Data/Base/Themes.
std::string ThemesBesideLevel(const std::string& level) {
    return (fs::path(level) / ".." / ".." / "Base" / "Themes").lexically_normal().string();
}

// A const at namespace scope is private to its file by default; this declaration gives it external
// linkage so that the command table can name it.
extern const C_TOOL_COMMAND kThemeCommand;
const C_TOOL_COMMAND kThemeCommand = {
    "theme",
    "read and lay out a theme folder",
    "usage: vorntool theme DIR [--edition N]\n"
    "\n"
    "Reads the theme folder DIR as the game's skin does (TRANSP.VNI, the 23 skin images as\n"
    ".bmp when DIR has background.bmp, else .tga, the edit caret and its hot point), lays out\n"
    "sample windows with it (a menu on the main menu's panel with a label, buttons, an edit\n"
    "and a picture; a frame with arrows, an image button and a check) in the font of edition N\n"
    "(1, 2 or 5; its strip is read from DIR/../../Fonts) and prints the skin, the decorators\n"
    "and the windows as JSON. Every finding is one line on stderr, FOLDER/FILE: message: a\n"
    "picture that is missing (shadows are optional as a set) or unreadable, an entry of the\n"
    "folder the skin does not read, a malformed value in TRANSP.VNI or\n"
    "EditCursorHotPoint.TXT. Exit status 1 when something was found, 0 on a clean theme.\n",
    RunTheme,
};
