/*
 * Turns the text of a morph file into a C_MORPH in one forward pass. The file is loaded whole,
 * then read command by command, with each command taking its own arguments from the shared
 * scanner. Target models are loaded as they are named and keys refer to them by number, so a
 * target has to come before the keys that use it. A malformed command ends the pass, but once the
 * key count was read, the targets and keys gathered so far still go to C_MORPH::Make; before that
 * the result is null.
 */
#include "engine/formats/morph_file.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "engine/animation/morph.h"
#include "engine/formats/model_loader.h"
#include "engine/render/mesh.h"
#include "engine/render/render_context.h"
#include "engine/scene/gro3d.h"
#include "io/file_stream.h"
#include "io/stream.h"
#include "io/text_scanner.h"
#include "io/warnings.h"
#include "platform/ascii.h"

namespace {

constexpr uint32_t kMaxToken = 260;

}  // namespace

namespace {

// False only when no word can be read. A word that is not a number counts as read and gives 0.
bool ReadNumber(C_TEXT_SCANNER& scanner, float* value) {
    char word[kMaxToken];
    if (!scanner.ReadWord(word, sizeof word)) {
        return false;
    }
    // from_chars takes a leading minus but not a plus, so the plus is stepped over.
    const char* p = word[0] == '+' ? word + 1 : word;
    float v = 0.0f;
    // Parsing stops at the first character that does not fit: `12abc` gives 12, `abc` gives 0.
    const auto r = std::from_chars(p, p + std::strlen(p), v);
    *value = r.ec == std::errc() ? v : 0.0f;
    return true;
}

// Indices are read as floats and cut toward zero, so `2.9` gives 2. NaN and values beyond 1e9
// either way become -1, which keeps the cast defined and matches no target.
bool ReadIndex(C_TEXT_SCANNER& scanner, int64_t* value) {
    float f = 0.0f;
    if (!ReadNumber(scanner, &f)) {
        return false;
    }
    *value = f >= -1e9f && f <= 1e9f ? static_cast<int64_t>(f) : -1;
    return true;
}

}  // namespace

std::string MorphTargetPath(const C_RENDER_CONTEXT& context, std::string_view name,
                            std::string_view folder, std::string_view morphPath) {
    if (const F_MORPH_TARGET_PATH rule = context.MorphTargetPathRule()) {
        return rule(name, folder, morphPath);
    }
    // No separator is added: `a\` and `b.x` give `a\b.x`.
    std::string path(folder);
    path.append(name);
    return path;
}

std::unique_ptr<C_MORPH> ReadMorphFile(C_RENDER_CONTEXT& context, const char* path) {
    const std::unique_ptr<C_MEMORY_BLOCK> file = LoadWholeFile(path);
    if (!file) {
        return nullptr;
    }
    return ReadMorphText(context, path, reinterpret_cast<const char*>(file->Data()), file->Size());
}

std::unique_ptr<C_MORPH> ReadMorphText(C_RENDER_CONTEXT& context, std::string_view path,
                                       const char* text, uint32_t length) {
    // A null text is scanned as zero characters, whatever LENGTH says.
    C_TEXT_SCANNER scanner(text, text == nullptr ? 0 : length);
    scanner.SetSeparators(" \t,\r\n");
    // Either slash counts and the last one stays in the folder; a path without one gives an empty
    // folder.
    const size_t slash = path.find_last_of("\\/");
    const std::string_view folder =
        slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);

    // Set once MorphKeyNumber was read: only then is there a morph to give.
    bool started = false;
    std::vector<C_MORPH::C_KEY> keys;
    float endTime = 0.0f;
    // Targets read so far: the mesh of each (null for target 0) and the models loaded.
    std::vector<C_MESH*> targets;
    std::vector<std::unique_ptr<C_GRO3D>> models;
    // Stays -1 until a target model is loaded.
    int32_t vertexCount = -1;
    char word[kMaxToken];
    // What ended the reading early, told at the line where it did.
    bool stopped = false;
    // Only tells and records the fault; the caller still has to break out of the loop.
    const auto stop = [&](const char* what) {
        WarnInText(path, scanner, scanner.Position(), "%s; the reading stops", what);
        stopped = true;
    };
    while (ReadWordOrWarn(scanner, word, sizeof word, path)) {
        // The number is read only to get past it, as otherwise it would come up as an unknown
        // word. The targets are counted by their own entries.
        if (platform::AsciiEqualNoCase(word, "MorphO3DNumber")) {
            float n = 0.0f;
            if (!ReadNumber(scanner, &n)) {
                stop("MorphO3DNumber without its number");
                break;
            }
        } else if (platform::AsciiEqualNoCase(word, "MorphO3D")) {
            int64_t index = 0;
            if (!ReadIndex(scanner, &index)) {
                stop("MorphO3D without its number");
                break;
            }
            // Numbers must run 0, 1, 2 and so on without gaps or repeats, so that a target's
            // number is also its place in the list.
            if (index != static_cast<int64_t>(targets.size())) {
                WarnInText(path, scanner, scanner.Position(),
                           "MorphO3D %lld out of order (%zu expected); the reading stops",
                           static_cast<long long>(index), targets.size());
                break;
            }
            if (!scanner.SkipSeparatorsToQuote() || !scanner.ReadQuoted(word, sizeof word)) {
                stop("MorphO3D without its quoted file name");
                break;
            }
            // Target 0 has its name read but no model loaded; the null holds its place in the
            // numbering.
            if (index == 0) {
                targets.push_back(nullptr);
                continue;
            }
            const std::string target = MorphTargetPath(context, word, folder, path);
            std::unique_ptr<C_GRO3D> model = LoadModel(context, target.c_str(), {.geometry = true});
            C_MESH* mesh = model != nullptr ? FirstMesh(model.get()) : nullptr;
            if (mesh == nullptr) {
                WarnInText(path, scanner, scanner.Position(), "MorphO3D: %s %s; the reading stops",
                           word, model == nullptr ? "cannot be loaded" : "holds no mesh");
                break;
            }
            mesh->SetTweenDrawing(true);
            // The first loaded target alone sets the count.
            if (vertexCount < 0) {
                vertexCount = static_cast<int32_t>(mesh->Positions().size());
            }
            // Moving the pointer leaves the model where it is, so the mesh pointer stays good.
            // Target 0 has no model, so targets 0 to 2 make three entries here but two models.
            models.push_back(std::move(model));
            targets.push_back(mesh);
        } else if (platform::AsciiEqualNoCase(word, "MorphKeyNumber")) {
            int64_t n = 0;
            if (!ReadIndex(scanner, &n)) {
                stop("MorphKeyNumber without its number");
                break;
            }
            // From here on a fault no longer costs the whole morph.
            started = true;
            // Room for the keys announced, as far as the rest of the text can hold them.
            const size_t room = (scanner.Length() - scanner.Position()) / 4 + 1;
            // The announced count is only a hint for memory: with 400 characters left, a count of
            // 1000000 reserves 101 places and a negative one none.
            keys.reserve(
                static_cast<size_t>(std::clamp<int64_t>(n, 0, static_cast<int64_t>(room))));
        } else if (platform::AsciiEqualNoCase(word, "MorphKey")) {
            float time = 0.0f;
            int64_t index = 0;
            if (!started) {
                stop("MorphKey before MorphKeyNumber");
                break;
            }
            if (!ReadNumber(scanner, &time) || !ReadIndex(scanner, &index)) {
                stop("MorphKey without its time and target");
                break;
            }
            // Checked against the targets read so far: after three, only 0 to 2 pass.
            if (index < 0 || index >= static_cast<int64_t>(targets.size())) {
                WarnInText(path, scanner, scanner.Position(),
                           "MorphKey: target %lld is not among the %zu read; the reading stops",
                           static_cast<long long>(index), targets.size());
                break;
            }
            // Keys stay in file order, with no sorting by time here; a key on target 0 carries a
            // null mesh.
            keys.push_back({time, targets[index]});
        } else if (platform::AsciiEqualNoCase(word, "MorphEnd")) {
            float end = 0.0f;
            if (!started) {
                stop("MorphEnd before MorphKeyNumber");
                break;
            }
            if (!ReadNumber(scanner, &end)) {
                stop("MorphEnd without its time");
                break;
            }
            // Reading goes on after this command, so a later MorphEnd replaces the time; without
            // one it stays 0.
            endTime = end;
        } else {
            // Only this word is skipped; whatever follows it is read as a command in its turn.
            WarnInText(path, scanner, scanner.Position(), "unknown word %s skipped", word);
        }
    }
    if (!started) {
        // Unless the reading stopped at a fault already told, the text was no morph file.
        if (!stopped) {
            WarnAtLine(path, 0, "%s",
                       length == 0 ? "empty file; expected a morph file"
                                   : "not a morph file: it has no MorphKeyNumber");
        }
        return nullptr;
    }
    // The models go along with the raw mesh pointers in the targets and keys, which depend on them
    // staying alive.
    return C_MORPH::Make(std::move(models), std::move(targets), std::move(keys), endTime,
                         vertexCount);
}
