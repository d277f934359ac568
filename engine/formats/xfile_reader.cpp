#include "engine/formats/xfile_reader.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdarg>
#include <cstring>
#include <unordered_set>

#include "engine/animation/animation_track.h"
#include "engine/animation/bone.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/state_words.h"
#include "engine/render/texture.h"
#include "engine/scene/gro3d.h"
#include "io/file_stream.h"
#include "io/stream.h"
#include "io/text_scanner.h"
#include "io/warnings.h"
#include "platform/ascii.h"

namespace {

constexpr const char* kSeparators = " ,;\"\t\r\n";
// Material names may hold ',' and ';'.
constexpr const char* kNameSeparators = " \"\t\r\n";

bool Is(const char* token, const char* keyword) {
    return std::strcmp(token, keyword) == 0;
}

bool IsNoCase(const char* token, const char* keyword) {
    return platform::AsciiEqualNoCase(token, keyword);
}

// Whether a token may be a number as atof reads one: a digit, sign or point first.
bool LooksNumeric(char first) {
    return (first >= '0' && first <= '9') || first == '-' || first == '+' || first == '.';
}

// Blocks of the format the reader passes over on purpose (or reads only with geometry or
// animation on): they are no unknown blocks.
bool IsKnownBlock(const char* word) {
    static constexpr const char* kKnown[] = {
        "Header",
        "Frame",
        "FrameTransformMatrix",
        "Mesh",
        "MeshMaterialList",
        "Material",
        "TextureFilename",
        "MeshNormals",
        "MeshTextureCoords",
        "SkinWeights",
        "XSkinMeshHeader",
        "VertexDuplicationIndices",
        "MeshVertexColors",
        "MeshFaceWraps",
        "FVFData",
        "DeclData",
        "Animation",
        "AnimationSet",
        "AnimationKey",
        "AnimationOptions",
        "AnimTicksPerSecond",
        "EffectInstance",
        "EffectParamDWord",
        "EffectParamFloats",
        "EffectParamString",
        "Boolean",
        "Boolean2d",
        "Coords2d",
        "ColorRGB",
        "ColorRGBA",
        "Vector",
        "Matrix4x4",
        "IndexedColor",
        "MeshFace",
        "FloatKeys",
        "TimedFloatKeys",
    };
    for (const char* known : kKnown) {
        if (Is(word, known)) {
            return true;
        }
    }
    return false;
}

// Blocks of data the reader does not use that hold no frames or meshes: they are passed over
// whole, so that nothing inside them is taken for a block of its own.
bool IsSkippedWhole(const std::string& word) {
    static constexpr const char* kSkipped[] = {
        "Header",
        "XSkinMeshHeader",
        "VertexDuplicationIndices",
        "DeclData",
        "FVFData",
        "MeshVertexColors",
        "MeshFaceWraps",
        "AnimTicksPerSecond",
        "EffectInstance",
    };
    for (const char* skipped : kSkipped) {
        if (word == skipped) {
            return true;
        }
    }
    return false;
}

// A plain decimal ([sign] digits [. digits], at most 15 digits) at *Q, converted as atof
// converts it: the digits, exact in a double, divided by an exact power of ten give atof's
// double, which is then made a float. On success *Q is moved past it; false (and *Q
// unspecified) for anything else, which from_chars reads.
bool PlainDecimal(const char** q, const char* end, float* out) {
    static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* c = *q;
    bool negative = false;
    if (c < end && (*c == '+' || *c == '-')) {
        negative = *c == '-';
        ++c;
    }
    uint64_t mantissa = 0;
    int digits = 0;
    int fraction = 0;
    for (; c < end && static_cast<unsigned>(*c - '0') < 10u; ++c) {
        mantissa = mantissa * 10 + static_cast<unsigned>(*c - '0');
        ++digits;
    }
    if (c < end && *c == '.') {
        for (++c; c < end && static_cast<unsigned>(*c - '0') < 10u; ++c) {
            mantissa = mantissa * 10 + static_cast<unsigned>(*c - '0');
            ++digits;
            ++fraction;
        }
    }
    if (digits == 0 || digits > 15 || (c < end && (*c == 'e' || *c == 'E'))) {
        return false;
    }
    const double value = static_cast<double>(mantissa) / kPowers[fraction];
    *out = static_cast<float>(negative ? -value : value);
    *q = c;
    return true;
}

// The number the token [P, END) starts with, as atof reads it (0 without one), made a float.
float TokenFloat(const char* p, const char* end) {
    float value = 0.0f;
    const char* q = p;
    if (PlainDecimal(&q, end, &value)) {
        return value;
    }
    if (p < end && *p == '+') {
        ++p;
    }
    double wide = 0.0;
    const auto result = std::from_chars(p, end, wide);
    return result.ec == std::errc() ? static_cast<float>(wide) : 0.0f;
}

// The integer the token [P, END) starts with, as atoi reads it, clamped to the int range.
int32_t TokenInt(const char* p, const char* end) {
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    int64_t value = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        value = std::min<int64_t>(value * 10 + (*p - '0'), int64_t{1} << 32);
    }
    return static_cast<int32_t>(
        std::clamp<int64_t>(negative ? -value : value, INT32_MIN, INT32_MAX));
}

// Keeps the order of PARENT's children while replacing OLD_CHILD by NEW_CHILD (the child
// array removes by swapping with the last entry, which would reorder siblings).
void SetChildren(C_NODE* parent, const std::vector<C_OBJECT*>& order) {
    while (parent->Children().Count() > 0) {
        parent->RemoveChild(parent->Children().At(parent->Children().Count() - 1));
    }
    for (C_OBJECT* child : order) {
        parent->AddChild(child);
    }
}

std::vector<C_OBJECT*> ChildList(const C_NODE* node) {
    std::vector<C_OBJECT*> list;
    for (C_OBJECT* child : node->Children()) {
        list.push_back(child);
    }
    return list;
}

}  // namespace

// ---- reading state ----------------------------------------------------------------------------

struct C_XFILE_READER::C_FRAME {
    C_NODE* node = nullptr;  // the frame, or the bone that replaced it
    C_GRO3D* gro = nullptr;  // the frame while it is a drawable node; null once replaced
    int32_t depth = 0;
    size_t parent = 0;   // index of the frame it was read inside
    uint32_t level = 0;  // frames above it; the root's children are at 1
};

struct C_SKIN_RECORD {
    uint8_t count = 0;
    uint8_t bones[4] = {0, 0, 0, 0};
    uint32_t weightCount = 0;
    float weights[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

struct C_XFILE_READER::C_MESH_DATA {
    TM_REF<C_MESH> mesh;  // the reader's reference until handed over
    size_t frame = 0;
    uint32_t boneCounter = 0;
    bool skinned = false;
    std::vector<C_SKIN_RECORD> skin;
    // One list of face numbers per material, with the group's material (splitting only).
    std::vector<std::vector<uint32_t>> groups;
    std::vector<C_MATERIAL*> groupMaterials;
    bool split = false;
};

// The token stream: the shared scanner with the format's separators, one token of look-ahead,
// and a stop flag set by the end of the text or a token that is too long. For warnings it keeps
// why it stopped and the first token since TakeStray that was read as a number but is none (a
// count larger than the values that follow reads on into what comes after them).
class C_XFILE_READER::C_TOKENS {
public:
    enum class E_STOP : uint8_t { kNone, kEnd, kTooLong, kOpenQuote, kByReader };

    C_TOKENS(const char* text, uint32_t length) : m_scanner(text, length) {
        m_scanner.SetSeparators(kSeparators);
    }

    // The next token, or null at the end (then Stopped()).
    const char* Next() {
        if (m_pushed) {
            m_pushed = false;
            return m_token;
        }
        if (m_stopped) {
            m_token[0] = '\0';
            return nullptr;
        }
        const uint32_t from = m_scanner.Position();
        if (!m_scanner.ReadWord(m_token, kMaxToken)) {
            StopFor(m_scanner.OnlySeparatorsFrom(from) ? E_STOP::kEnd : E_STOP::kTooLong);
            m_token[0] = '\0';
            return nullptr;
        }
        SplitBraces();
        return m_token;
    }
    // Hands the token just read back to the next Next.
    void PushBack() {
        if (!m_stopped) {
            m_pushed = true;
        }
    }
    // Reads the next token with ',' and ';' as part of names.
    const char* NextName() {
        if (m_pushed) {
            return Next();
        }
        m_scanner.SetSeparators(kNameSeparators);
        const char* t = Next();
        m_scanner.SetSeparators(kSeparators);
        return t;
    }
    // A double-quoted text (\" inside stands for a quote), or a plain word when the text is
    // not quoted.
    bool NextQuoted(std::string* out) {
        if (m_pushed) {
            m_pushed = false;
            out->assign(m_token);
            return true;
        }
        if (m_stopped) {
            return false;
        }
        if (m_scanner.SkipSeparatorsToQuote() && *m_scanner.Cursor() == '"') {
            if (!m_scanner.ReadQuoted(m_token, kMaxToken)) {
                StopFor(m_scanner.AtEnd() ? E_STOP::kOpenQuote : E_STOP::kTooLong);
                return false;
            }
            out->assign(m_token);
            return true;
        }
        const char* t = Next();
        if (t == nullptr) {
            return false;
        }
        out->assign(t);
        return true;
    }
    bool Float(float* value) {
        // The common case in one pass: separators, then a plain decimal that a separator ends.
        if (!m_pushed && !m_stopped) {
            const char* p = m_scanner.Cursor();
            const char* const last = m_scanner.End();
            while (p < last && m_scanner.IsSeparator(*p)) {
                ++p;
            }
            const char* q = p;
            if (PlainDecimal(&q, last, value) &&
                (q == last || m_scanner.IsSeparator(*q) || IsBrace(*q))) {
                m_scanner.SetPosition(static_cast<uint32_t>(q - m_scanner.Start()));
                return true;
            }
        }
        const char* begin = nullptr;
        const char* end = nullptr;
        if (!Span(&begin, &end)) {
            return false;
        }
        *value = TokenFloat(begin, end);
        return true;
    }
    bool Int(int32_t* value) {
        const char* begin = nullptr;
        const char* end = nullptr;
        if (!Span(&begin, &end)) {
            return false;
        }
        *value = TokenInt(begin, end);
        return true;
    }
    // A count read from the text: negative counts read as 0.
    bool Count(uint32_t* value) {
        int32_t v = 0;
        if (!Int(&v)) {
            return false;
        }
        *value = v < 0 ? 0u : static_cast<uint32_t>(v);
        return true;
    }
    bool Floats(float* out, int n) {
        for (int i = 0; i < n; ++i) {
            if (!Float(&out[i])) {
                return false;
            }
        }
        return true;
    }
    // Consumes the next token when it is EXPECTED; otherwise hands it back.
    bool Expect(const char* expected) {
        const char* t = Next();
        if (t == nullptr) {
            return false;
        }
        if (!Is(t, expected)) {
            PushBack();
            return false;
        }
        return true;
    }
    // The most records of TOKENS_EACH tokens the rest of the text can hold (each token takes a
    // character and a separator): the cap on what a count may make us reserve.
    size_t MaxRecords(size_t tokensEach) const {
        const size_t remaining = m_scanner.Length() - m_scanner.Position();
        return remaining / (2 * tokensEach) + 1;
    }
    void SkipLine() { m_scanner.NextLine(); }
    void Stop() { StopFor(E_STOP::kByReader); }
    bool Stopped() const { return m_stopped; }
    E_STOP StopReason() const { return m_stopReason; }

    const C_TEXT_SCANNER& Scanner() const { return m_scanner; }
    uint32_t Position() const { return m_scanner.Position(); }
    // The position just after the last token of the text (where "the file ends" is told).
    uint32_t LastTokenEnd() const {
        uint32_t end = m_scanner.Length();
        while (end > 0 &&
               (m_scanner.IsSeparator(m_scanner.Start()[end - 1]) ||
                m_scanner.Start()[end - 1] == '\r' || m_scanner.Start()[end - 1] == '\n')) {
            --end;
        }
        return end;
    }
    // The first token read as a number since the last call that is none (true), with the
    // position after it; forgets it.
    bool TakeStray(uint32_t* position, std::string* token) {
        if (!m_hasStray) {
            return false;
        }
        m_hasStray = false;
        *position = m_strayPosition;
        token->assign(m_stray);
        return true;
    }

private:
    // Exporters write references and blocks with their braces against the names ("{skin}",
    // "Hips{"): a brace is a token of its own wherever it stands, so the token just read ends
    // before its first brace (or is that brace) and the scanner goes back to read the rest.
    void SplitBraces() {
        const char* brace = std::strpbrk(m_token, "{}");
        if (brace == nullptr) {
            return;
        }
        const size_t keep = brace == m_token ? 1 : static_cast<size_t>(brace - m_token);
        const size_t length = keep + std::strlen(m_token + keep);
        if (length == keep) {
            return;
        }
        m_scanner.SetPosition(m_scanner.Position() - static_cast<uint32_t>(length - keep));
        m_token[keep] = '\0';
    }
    static bool IsBrace(char c) { return c == '{' || c == '}'; }

    // The next token where it lies in the text, without copying it: numbers are most of a
    // file and are read straight from the text. Same rules as Next (length limit, stop).
    bool Span(const char** begin, const char** end) {
        if (m_pushed) {
            m_pushed = false;
            *begin = m_token;
            *end = m_token + std::strlen(m_token);
            if (!LooksNumeric(m_token[0])) {
                NoteStray(*begin, *end);
            }
            return true;
        }
        if (m_stopped) {
            return false;
        }
        const char* p = m_scanner.Cursor();
        const char* const last = m_scanner.End();
        while (p < last && m_scanner.IsSeparator(*p)) {
            ++p;
        }
        const char* q = p;
        if (q < last && IsBrace(*q)) {
            ++q;
        } else {
            while (q < last && !m_scanner.IsSeparator(*q) && !IsBrace(*q)) {
                ++q;
            }
        }
        m_scanner.SetPosition(static_cast<uint32_t>(q - m_scanner.Start()));
        if (p == last || q - p >= static_cast<ptrdiff_t>(kMaxToken)) {
            StopFor(p == last ? E_STOP::kEnd : E_STOP::kTooLong);
            return false;
        }
        if (!LooksNumeric(*p)) {
            NoteStray(p, q);
        }
        *begin = p;
        *end = q;
        return true;
    }
    void StopFor(E_STOP reason) {
        if (!m_stopped) {
            m_stopped = true;
            m_stopReason = reason;
        }
    }
    void NoteStray(const char* begin, const char* end) {
        if (!m_hasStray) {
            m_hasStray = true;
            m_strayPosition = m_scanner.Position();
            m_stray.assign(begin, std::min<size_t>(end - begin, 40));
        }
    }

    C_TEXT_SCANNER m_scanner;
    char m_token[kMaxToken] = {};
    bool m_pushed = false;
    bool m_stopped = false;
    E_STOP m_stopReason = E_STOP::kNone;
    bool m_hasStray = false;
    uint32_t m_strayPosition = 0;
    std::string m_stray;
};

// ---- reader -----------------------------------------------------------------------------------

C_XFILE_READER::C_XFILE_READER(C_RENDER_CONTEXT& context, std::string_view fileName)
    : m_context(context),
      m_fileName(fileName.substr(0, std::min<size_t>(fileName.size(), 260))),
      m_root(new C_GRO3D()) {
    m_frames.push_back({m_root.get(), m_root.get(), -1, 0, 0});
}

C_XFILE_READER::~C_XFILE_READER() {
    // The meshes not handed over, then the materials, then the tree.
    m_meshes.clear();
    m_materials.clear();
    m_root.reset();
}

std::unique_ptr<C_GRO3D> C_XFILE_READER::TakeRoot() {
    return std::move(m_root);
}

std::unique_ptr<C_XFILE_READER> C_XFILE_READER::LoadFile(C_RENDER_CONTEXT& context,
                                                         const char* path, C_MODEL_PARTS parts) {
    const std::unique_ptr<C_MEMORY_BLOCK> file = LoadWholeFile(path);
    if (!file || !IsTextFile(path, reinterpret_cast<const char*>(file->Data()), file->Size())) {
        return nullptr;
    }
    auto reader = std::make_unique<C_XFILE_READER>(context, path);
    reader->Parse(reinterpret_cast<const char*>(file->Data()), file->Size(), parts);
    return reader;
}

bool C_XFILE_READER::IsTextFile(std::string_view fileName, const char* text, uint32_t length) {
    const std::string_view all(text, text == nullptr ? 0 : length);
    std::string_view head = all;
    if (head.substr(0, 3) == "\xEF\xBB\xBF") {
        head.remove_prefix(3);  // a byte-order mark some editors write
    }
    if (head.size() < 4 || !platform::AsciiEqualNoCase(head.substr(0, 4), "xof ")) {
        WarnAtLine(fileName, 0, "not a text .x file: it does not begin with 'xof '");
        return false;
    }
    // "xof " is followed by the version (4 characters) and the format word (4 characters).
    const std::string_view format = head.substr(std::min<size_t>(head.size(), 8), 4);
    if (format == "bin ") {
        WarnAtLine(fileName, 0, "a binary .x file; only the text form is read");
        return false;
    }
    if (format == "tzip" || format == "bzip") {
        WarnAtLine(fileName, 0, "a compressed .x file (%.4s); only the text form is read",
                   format.data());
        return false;
    }
    if (format != "txt ") {
        WarnAtLine(fileName, 1, "format word '%.*s' is not 'txt '; read as text",
                   static_cast<int>(format.size()), format.data());
    }
    return true;
}

std::string C_XFILE_READER::TexturePath(std::string_view fileName, std::string_view textureName) {
    const size_t slash = fileName.find_last_of("\\/");
    if (slash == std::string_view::npos) {
        return {};
    }
    std::string path(fileName.substr(0, slash + 1));
    path.append(textureName);
    return path;
}

C_GRO3D* C_XFILE_READER::FrameNode(size_t frame) const {
    return m_frames[frame].gro;
}

C_XFILE_READER::C_MESH_DATA* C_XFILE_READER::CurrentMesh() const {
    return m_meshes.empty() ? nullptr : m_meshes.back().get();
}

bool C_XFILE_READER::Shows(const C_GRO3D* frame, const C_MESH* mesh) {
    if (frame == nullptr) {
        return false;
    }
    if (frame->Mesh() == mesh) {
        return true;
    }
    const TM_OBJECT_ARRAY<C_MESH>* extra = frame->ExtraMeshes();
    return extra != nullptr && extra->Find(mesh) >= 0;
}

C_MATERIAL* C_XFILE_READER::FindMaterial(const std::string& name) const {
    const auto it = m_materialMap.find(name);
    return it == m_materialMap.end() ? nullptr : it->second;
}

void C_XFILE_READER::Parse(const char* text, uint32_t length, C_MODEL_PARTS parts) {
    if (m_parsed || m_root == nullptr) {
        return;
    }
    m_parsed = true;
    m_geometry = parts.geometry;
    m_animation = parts.animations;
    C_TOKENS tokens(text, text == nullptr ? 0 : length);
    m_tokens = &tokens;
    // The word that may name the next block: an unknown one is told when its brace opens.
    std::string blockWord;
    bool blockKnown = false;
    while (const char* t = tokens.Next()) {
        const bool geo = m_geometry && m_geometrySwitch;
        // The block a handler read, for what it skipped.
        const char* block = nullptr;
        if (IsNoCase(t, "xof")) {
            tokens.SkipLine();
        } else if (IsNoCase(t, "template")) {
            while ((t = tokens.Next()) != nullptr && !Is(t, "}")) {
            }
        } else if (Is(t, "{")) {
            if (!blockWord.empty() && !blockKnown) {
                Warn("unknown block '%s' ignored", blockWord.c_str());
            }
            if (blockKnown && IsSkippedWhole(blockWord)) {
                SkipRest(1);
            } else {
                ++m_depth;
            }
        } else if (Is(t, "}")) {
            if (m_depth == 0) {
                Warn("a '}' that closes no block");
            }
            --m_depth;
        } else if (Is(t, "Frame")) {
            block = "Frame";
            ReadFrame();
        } else if (Is(t, "FrameTransformMatrix")) {
            block = "FrameTransformMatrix";
            ReadFrameTransform();
        } else if (geo && Is(t, "Material")) {
            block = "Material";
            ReadMaterial();
        } else if (geo && Is(t, "Mesh")) {
            block = "Mesh";
            ReadMesh();
        } else if (geo && Is(t, "MeshMaterialList") && CurrentMesh() != nullptr) {
            block = "MeshMaterialList";
            ReadMaterialList();
        } else if (geo && Is(t, "MeshNormals") && CurrentMesh() != nullptr) {
            block = "MeshNormals";
            ReadNormals();
        } else if (geo && Is(t, "MeshTextureCoords") && CurrentMesh() != nullptr) {
            block = "MeshTextureCoords";
            ReadTexCoords();
        } else if (geo && Is(t, "SkinWeights") && CurrentMesh() != nullptr) {
            block = "SkinWeights";
            ReadSkinWeights();
        } else if (m_animation && Is(t, "Animation")) {
            block = "Animation";
            ReadAnimation();
        } else if (blockWord.empty() && ((*t >= 'A' && *t <= 'Z') || (*t >= 'a' && *t <= 'z'))) {
            blockWord = t;
            blockKnown = IsKnownBlock(t);
            continue;
        } else if (!blockWord.empty()) {
            continue;  // the block's name
        }
        blockWord.clear();
        if (block != nullptr) {
            ReportSkipped(block);
        }
    }
    ReportEnd();
    m_tokens = nullptr;

    FillSkins();
    ReplaceBones();
    OrderSkeletons();
    SplitMaterials();
    HandOverMeshesAndTracks();
    LoadTextures(m_root.get());
    KeepUsedMaterials();
}

void C_XFILE_READER::Warn(const char* format, ...) {
    if (!WarningsWanted()) {
        return;
    }
    va_list arguments;
    va_start(arguments, format);
    WarnInTextV(m_fileName, m_tokens->Scanner(), m_tokens->Position(), format, arguments);
    va_end(arguments);
}

void C_XFILE_READER::ReportSkipped(const char* block) {
    C_TOKENS& tokens = *m_tokens;
    uint32_t position = 0;
    std::string stray;
    if (tokens.TakeStray(&position, &stray) && WarningsWanted()) {
        WarnInText(m_fileName, tokens.Scanner(), position,
                   "%s: '%s' read as a number: a count is larger than what follows", block,
                   stray.c_str());
    }
    if (tokens.Stopped() && !m_endReported) {
        m_endReported = true;
        if (tokens.StopReason() == C_TOKENS::E_STOP::kTooLong) {
            Warn("%s: a token of %u characters or more ends the reading", block, kMaxToken);
        } else if (tokens.StopReason() != C_TOKENS::E_STOP::kByReader) {
            WarnInText(m_fileName, tokens.Scanner(), tokens.LastTokenEnd(),
                       "the file ends inside a %s block", block);
        }
    }
}

void C_XFILE_READER::ReportEnd() {
    C_TOKENS& tokens = *m_tokens;
    if (m_endReported) {
        return;
    }
    if (tokens.StopReason() == C_TOKENS::E_STOP::kTooLong) {
        Warn("a token of %u characters or more ends the reading", kMaxToken);
    } else if (tokens.StopReason() == C_TOKENS::E_STOP::kOpenQuote) {
        Warn("a quoted text that is never closed ends the reading");
    } else if (m_depth > 0) {
        WarnInText(m_fileName, tokens.Scanner(), tokens.LastTokenEnd(),
                   "the file ends inside a block (%d left open)", m_depth);
    }
}

void C_XFILE_READER::ReadFrame() {
    C_TOKENS& tokens = *m_tokens;
    const int32_t d = m_depth;
    size_t parent = m_currentFrame;
    if (m_previousFrameDepth >= d) {
        for (int32_t up = m_previousFrameDepth - d + 1; up > 0 && parent != 0; --up) {
            parent = m_frames[parent].parent;
        }
    }
    // Every walk over the tree (drawing, search, deletion) recurses once per level: a frame
    // nested deeper than any skeleton ends the parse rather than the stack.
    const uint32_t level = m_frames[parent].level + 1;
    if (level > kMaxFrameLevels) {
        Warn("frames nested deeper than %u levels end the reading", kMaxFrameLevels);
        m_endReported = true;
        tokens.Stop();
        return;
    }
    C_GRO3D* parentNode = FrameNode(parent);
    C_GRO3D* node = new C_GRO3D();
    if (parentNode->AddChild(node) >= 0) {
        node->SetParent(parentNode);
    }
    parentNode->AddOwnedChild(node);
    m_frames.push_back({node, node, d, parent, level});
    m_currentFrame = m_frames.size() - 1;
    m_previousFrameDepth = d;

    const char* t = tokens.Next();
    if (t == nullptr) {
        node->SetName(kUnnamed);
        return;
    }
    // A brace is never a name: it goes back to the main loop, which counts it.
    if (Is(t, "{") || Is(t, "}")) {
        node->SetName(kUnnamed);
        tokens.PushBack();
        return;
    }
    node->SetName(t);
    m_frameMap[t] = m_currentFrame;
    m_geometrySwitch = std::strstr(t, "Bip") == nullptr && std::strstr(t, "Dummy") == nullptr;
}

void C_XFILE_READER::ReadFrameTransform() {
    C_TOKENS& tokens = *m_tokens;
    if (!OpenBlock()) {
        return;
    }
    C_MATRIX m;
    if (!tokens.Floats(&m.m[0][0], 16)) {
        return;
    }
    if (C_GRO3D* frame = FrameNode(m_currentFrame)) {
        frame->SetLocalMatrix(m);
    }
    tokens.Expect("}");
}

void C_XFILE_READER::ReadMaterial() {
    // The block's closing brace is left to the main loop: counting its opening one here keeps
    // the depth, and with it the parent of the frames that follow, right.
    if (ReadMaterialBlock() != nullptr) {
        ++m_depth;
    }
}

C_MATERIAL* C_XFILE_READER::ReadMaterialBlock() {
    C_TOKENS& tokens = *m_tokens;
    const char* t = tokens.NextName();
    if (t == nullptr) {
        return nullptr;
    }
    std::string name;
    if (Is(t, "{")) {
        tokens.PushBack();
    } else {
        name = t;
    }
    if (!tokens.Expect("{")) {
        return nullptr;
    }
    C_MATERIAL* material = new C_MATERIAL();
    m_materials.push_back(TM_REF<C_MATERIAL>::Adopt(material));
    m_materialMap[name] = material;
    float face[4];
    float power = 0.0f;
    float specular[3];
    float emissive[3];
    if (!tokens.Floats(face, 4)) {
        return material;
    }
    material->SetDiffuse({face[0], face[1], face[2], face[3]});
    if (!tokens.Float(&power)) {
        return material;
    }
    material->SetPower(power);
    if (!tokens.Floats(specular, 3)) {
        return material;
    }
    material->SetSpecular({specular[0], specular[1], specular[2], face[3]});
    if (!tokens.Floats(emissive, 3)) {
        return material;
    }
    material->SetEmissive({emissive[0], emissive[1], emissive[2], face[3]});
    if (!tokens.Expect("TextureFilename") || !OpenBlock()) {
        return material;
    }
    std::string file;
    if (!tokens.NextQuoted(&file)) {
        return material;
    }
    m_textureNames[material] = file;
    tokens.Expect("}");
    return material;
}

bool C_XFILE_READER::ReadFaceRecord(int32_t index[3]) {
    C_TOKENS& tokens = *m_tokens;
    uint32_t n = 0;
    if (!tokens.Count(&n) || !tokens.Int(&index[0]) || !tokens.Int(&index[1]) ||
        !tokens.Int(&index[2])) {
        return false;
    }
    for (uint32_t extra = 3; extra < n; ++extra) {
        if (tokens.Next() == nullptr) {
            return false;
        }
    }
    return true;
}

bool C_XFILE_READER::OpenBlock() {
    C_TOKENS& tokens = *m_tokens;
    const char* t = tokens.Next();
    if (t == nullptr) {
        return false;
    }
    if (Is(t, "}")) {
        tokens.PushBack();
        return false;
    }
    return Is(t, "{") || tokens.Expect("{");
}

void C_XFILE_READER::ReadMesh() {
    if (!OpenBlock()) {
        return;
    }
    C_TOKENS& tokens = *m_tokens;
    ++m_depth;
    auto data = std::make_unique<C_MESH_DATA>();
    data->mesh = TM_REF<C_MESH>::Adopt(C_MESH::New());
    data->frame = m_currentFrame;
    C_MESH* mesh = data->mesh.Get();
    // A frame may hold several meshes (exporters write one per material or per part): the
    // first is its main mesh, the others its extra meshes.
    if (C_GRO3D* frame = FrameNode(m_currentFrame)) {
        if (frame->Mesh() == nullptr) {
            frame->SetMesh(mesh);
        } else {
            frame->AddExtraMesh(mesh);
        }
    }
    m_meshes.push_back(std::move(data));

    uint32_t count = 0;
    if (!tokens.Count(&count)) {
        return;
    }
    std::vector<C_VECTOR3> positions;
    positions.reserve(std::min<size_t>(count, tokens.MaxRecords(3)));
    for (uint32_t i = 0; i < count; ++i) {
        float v[3];
        if (!tokens.Floats(v, 3)) {
            break;
        }
        positions.push_back({v[0], v[1], v[2]});
    }
    const size_t vertexCount = positions.size();
    mesh->SetPositions(std::move(positions));
    if (tokens.Stopped() || !tokens.Count(&count)) {
        return;
    }
    std::vector<C_FACE> faces;
    faces.reserve(std::min<size_t>(count, tokens.MaxRecords(4)));
    uint32_t emptied = 0;
    for (uint32_t i = 0; i < count; ++i) {
        int32_t index[3];
        if (!ReadFaceRecord(index)) {
            break;
        }
        // An index outside the vertex array makes the face degenerate rather than let a draw
        // or a pick read past the positions; the face keeps its place, which the material
        // list, normals and texture coordinates count on.
        C_FACE face;
        const bool valid = std::all_of(index, index + 3, [vertexCount](int32_t v) {
            return v >= 0 && static_cast<size_t>(v) < vertexCount && v <= UINT16_MAX;
        });
        if (valid) {
            for (int k = 0; k < 3; ++k) {
                face.v[k] = static_cast<uint16_t>(index[k]);
            }
        } else {
            ++emptied;
        }
        faces.push_back(face);
    }
    mesh->SetFaces(std::move(faces));
    if (emptied != 0) {
        Warn("Mesh: %u face%s with a vertex index outside its %zu vertices left empty", emptied,
             emptied == 1 ? "" : "s", vertexCount);
    }
}

void C_XFILE_READER::ReadMaterialList() {
    C_TOKENS& tokens = *m_tokens;
    C_MESH_DATA* data = CurrentMesh();
    uint32_t materialCount = 0;
    uint32_t indexCount = 0;
    if (!OpenBlock() || !tokens.Count(&materialCount) || !tokens.Count(&indexCount)) {
        return;
    }
    // Every material reference takes at least three tokens: more than the text can hold is
    // a corrupt count, which ends the parse rather than an allocation.
    if (materialCount > tokens.MaxRecords(3)) {
        Warn("MeshMaterialList: %u materials are more than the file can hold; the reading ends",
             materialCount);
        m_endReported = true;
        while (tokens.Next() != nullptr) {
        }
        return;
    }
    const size_t faceCount = data->mesh->Faces().size();
    if (materialCount > 1) {
        data->split = true;
        data->groups.assign(materialCount, {});
        data->groupMaterials.assign(materialCount, nullptr);
    }
    for (uint32_t face = 0; face < indexCount; ++face) {
        int32_t index = 0;
        if (!tokens.Int(&index)) {
            return;
        }
        if (materialCount > 1 && index >= 0 && static_cast<uint32_t>(index) < materialCount &&
            face < faceCount) {
            data->groups[index].push_back(face);
        }
    }
    for (uint32_t i = 0; i < materialCount; ++i) {
        const char* t = tokens.Next();
        if (t == nullptr) {
            return;
        }
        C_MATERIAL* material = nullptr;
        if (Is(t, "{")) {
            const char* name = tokens.NextName();
            if (name == nullptr) {
                return;
            }
            if (!Is(name, "}")) {
                material = FindMaterial(name);
                tokens.Expect("}");
            }
        } else if (Is(t, "Material")) {
            // A material written inside the list (as most exporters write them) is read as a
            // material of its own; the rest of its block is skipped up to its closing brace.
            material = ReadMaterialBlock();
            if (material != nullptr) {
                SkipRest(1);
            }
        } else {
            material = FindMaterial(t);
        }
        if (materialCount == 1) {
            if (material != nullptr) {
                data->mesh->SetMaterial(material);
            }
        } else {
            data->groupMaterials[i] = material;
        }
    }
    tokens.Expect("}");
}

void C_XFILE_READER::SkipBlock() {
    C_TOKENS& tokens = *m_tokens;
    const char* t = tokens.Next();
    while (t != nullptr && !Is(t, "{")) {
        if (Is(t, "}")) {
            tokens.PushBack();  // no block follows: the brace closes the one around
            return;
        }
        t = tokens.Next();
    }
    if (t != nullptr) {
        SkipRest(1);
    }
}

void C_XFILE_READER::SkipRest(int32_t open) {
    C_TOKENS& tokens = *m_tokens;
    while (open > 0) {
        const char* t = tokens.Next();
        if (t == nullptr) {
            return;
        }
        open += Is(t, "{") ? 1 : Is(t, "}") ? -1 : 0;
    }
}

void C_XFILE_READER::ReadNormals() {
    C_TOKENS& tokens = *m_tokens;
    C_MESH* mesh = CurrentMesh()->mesh.Get();
    uint32_t count = 0;
    if (!OpenBlock()) {
        return;
    }
    // As with Material, the closing brace goes to the main loop.
    ++m_depth;
    if (!tokens.Count(&count)) {
        return;
    }
    std::vector<C_VECTOR3> named;
    named.reserve(std::min<size_t>(count, tokens.MaxRecords(3)));
    for (uint32_t i = 0; i < count; ++i) {
        float v[3];
        if (!tokens.Floats(v, 3)) {
            return;
        }
        named.push_back({v[0], v[1], v[2]});
    }
    uint32_t faceCount = 0;
    if (!tokens.Count(&faceCount)) {
        return;
    }
    const std::vector<C_FACE>& faces = mesh->Faces();
    std::vector<C_VECTOR3> normals(mesh->Positions().size());
    for (uint32_t f = 0; f < faceCount; ++f) {
        int32_t index[3];
        if (!ReadFaceRecord(index)) {
            break;
        }
        if (f >= faces.size()) {
            continue;
        }
        for (int k = 0; k < 3; ++k) {
            const uint16_t v = faces[f].v[k];
            if (index[k] >= 0 && static_cast<size_t>(index[k]) < named.size() &&
                v < normals.size()) {
                normals[v] = named[index[k]];
            }
        }
    }
    mesh->SetNormals(std::move(normals));
}

void C_XFILE_READER::ReadTexCoords() {
    C_TOKENS& tokens = *m_tokens;
    C_MESH* mesh = CurrentMesh()->mesh.Get();
    uint32_t count = 0;
    if (!OpenBlock() || !tokens.Count(&count)) {
        return;
    }
    std::vector<C_VECTOR2> pairs;
    pairs.reserve(std::min<size_t>(count, tokens.MaxRecords(2)));
    for (uint32_t i = 0; i < count; ++i) {
        float uv[2];
        if (!tokens.Floats(uv, 2)) {
            break;
        }
        pairs.push_back({uv[0], uv[1]});
    }
    const std::vector<C_FACE>& faces = mesh->Faces();
    std::vector<C_VECTOR2> corners;
    corners.reserve(faces.size() * 3);
    for (const C_FACE& face : faces) {
        for (const uint16_t v : face.v) {
            corners.push_back(v < pairs.size() ? pairs[v] : C_VECTOR2{});
        }
    }
    mesh->SetTexCoords(0, std::move(corners));
    if (!tokens.Stopped()) {
        tokens.Expect("}");
    }
}

void C_XFILE_READER::ReadSkinWeights() {
    C_TOKENS& tokens = *m_tokens;
    C_MESH_DATA* data = CurrentMesh();
    const size_t vertexCount = data->mesh->Positions().size();
    if (!data->skinned) {
        data->skinned = true;
        data->skin.assign(vertexCount, {});
    }
    std::string name;
    if (!OpenBlock() || !tokens.NextQuoted(&name)) {
        return;
    }
    const uint32_t bone = data->boneCounter++;
    // Bone indices are bytes: a 257th bone of one mesh cannot be stored, so its block is read
    // and dropped.
    const bool storable = bone <= UINT8_MAX;
    if (storable) {
        m_boneIndices[name] = bone;
    } else {
        Warn("SkinWeights: bone %s is past the mesh's 256th; its weights are dropped",
             name.c_str());
    }
    uint32_t k = 0;
    if (!tokens.Count(&k)) {
        return;
    }
    // Where each influence went (vertex, slot), so that the weights that follow land beside
    // their bone; a fifth influence of a vertex, or a vertex outside the mesh, is dropped.
    std::vector<std::pair<uint32_t, int32_t>> slots;
    slots.reserve(std::min<size_t>(k, tokens.MaxRecords(2)));
    for (uint32_t i = 0; i < k; ++i) {
        int32_t v = 0;
        if (!tokens.Int(&v)) {
            return;
        }
        int32_t slot = -1;
        if (storable && v >= 0 && static_cast<size_t>(v) < vertexCount) {
            C_SKIN_RECORD& r = data->skin[v];
            if (r.count < 4) {
                slot = r.count;
                r.bones[r.count++] = static_cast<uint8_t>(bone);
            }
        }
        slots.push_back({static_cast<uint32_t>(std::max(v, 0)), slot});
    }
    for (uint32_t i = 0; i < k; ++i) {
        float w = 0.0f;
        if (!tokens.Float(&w)) {
            return;
        }
        const auto [v, slot] = slots[i];
        if (slot >= 0) {
            C_SKIN_RECORD& r = data->skin[v];
            r.weights[slot] = w;
            r.weightCount = std::max<uint32_t>(r.weightCount, static_cast<uint32_t>(slot) + 1);
        }
    }
    C_MATRIX offset;
    if (!tokens.Floats(&offset.m[0][0], 16)) {
        return;
    }
    if (storable) {
        m_offsetMatrices[name] = offset;
    }
    tokens.Expect("}");
}

void C_XFILE_READER::ReadAnimation() {
    if (!OpenBlock()) {
        return;
    }
    C_TOKENS& tokens = *m_tokens;
    // The block's closing brace is the main loop's.
    ++m_depth;
    auto track = std::make_unique<C_ANIM_TRACK>();
    size_t frame = 0;
    bool found = false;
    // The frame reference, the options and the key blocks come in any order.
    while (const char* t = tokens.Next()) {
        if (Is(t, "}")) {
            tokens.PushBack();
            break;
        }
        if (Is(t, "{")) {
            const char* name = tokens.Next();
            if (name == nullptr) {
                return;
            }
            if (!Is(name, "}")) {
                const auto it = m_frameMap.find(name);
                if (it != m_frameMap.end()) {
                    frame = it->second;
                    found = true;
                }
                tokens.Expect("}");
            }
        } else if (Is(t, "AnimationKey")) {
            if (!ReadAnimationKey(track.get())) {
                break;
            }
        } else if (Is(t, "AnimationOptions")) {
            if (OpenBlock()) {
                SkipRest(1);
            }
        } else if ((*t >= 'A' && *t <= 'Z') || (*t >= 'a' && *t <= 'z')) {
            if (!IsKnownBlock(t)) {
                Warn("Animation: unknown block '%s' ignored", t);
            }
            SkipBlock();
        }
    }
    if (!found) {
        Warn("Animation: it names no frame of the file; dropped");
        return;
    }
    track->FinishKeys(C_ANIM_TRACK::kFileKeyDuration);
    C_NODE* node = m_frames[frame].node;
    node->Animation().track = track.get();
    node->Animation().keyDuration = C_ANIM_TRACK::kFileKeyDuration;
    node->SetMsPerKey(C_ANIM_TRACK::kFileKeyDuration);
    m_tracks.emplace_back(frame, std::move(track));
}

bool C_XFILE_READER::ReadAnimationKey(C_ANIM_TRACK* track) {
    C_TOKENS& tokens = *m_tokens;
    int32_t type = 0;
    uint32_t count = 0;
    if (!OpenBlock() || !tokens.Int(&type) || !tokens.Count(&count)) {
        return false;
    }
    int values = 0;
    switch (type) {
        case 0:
            values = 4;
            break;
        case 1:
        case 2:
            values = 3;
            break;
        case 4:
            values = 16;
            break;
        default:
            // Not read: skipped to the key block's end so the braces stay balanced.
            Warn("AnimationKey: key type %d skipped", type);
            SkipRest(1);
            return !tokens.Stopped();
    }
    const size_t reserve = std::min<size_t>(count, tokens.MaxRecords(2 + values));
    switch (type) {
        case 0:
            track->rotationKeys.reserve(track->rotationKeys.size() + reserve);
            break;
        case 1:
            track->scaleKeys.reserve(track->scaleKeys.size() + reserve);
            break;
        case 2:
            track->positionKeys.reserve(track->positionKeys.size() + reserve);
            break;
        default:
            track->matrixKeys.reserve(track->matrixKeys.size() + reserve);
            break;
    }
    for (uint32_t i = 0; i < count; ++i) {
        int32_t time = 0;
        uint32_t valueCount = 0;
        float v[16];
        if (!tokens.Int(&time) || !tokens.Count(&valueCount) || !tokens.Floats(v, values)) {
            return false;
        }
        switch (type) {
            case 0:
                // The file writes w first.
                track->rotationKeys.push_back({time, {v[1], v[2], v[3], v[0]}});
                break;
            case 1:
                track->scaleKeys.push_back({time, {v[0], v[1], v[2]}});
                break;
            case 2:
                track->positionKeys.push_back({time, {v[0], v[1], v[2]}});
                break;
            default: {
                C_MATRIX m;
                std::memcpy(&m.m[0][0], v, sizeof v);
                track->AddMatrixKey(time, m);
                break;
            }
        }
    }
    tokens.Expect("}");
    return true;
}

// ---- after the parse --------------------------------------------------------------------------

void C_XFILE_READER::FillSkins() {
    for (auto& data : m_meshes) {
        if (!data->skinned) {
            continue;
        }
        const size_t n = data->skin.size();
        std::vector<float> weights(n * C_MESH::kBoneWeights);
        std::vector<uint8_t> indices(n * 4);
        for (size_t v = 0; v < n; ++v) {
            C_SKIN_RECORD& r = data->skin[v];
            for (uint32_t i = r.count; i < 4; ++i) {
                r.bones[i] = r.bones[0];
            }
            for (uint32_t i = r.weightCount; i < 4; ++i) {
                r.weights[i] = 0.0f;
            }
            r.count = 4;
            r.weightCount = 4;
            std::memcpy(&indices[v * 4], r.bones, 4);
            std::memcpy(&weights[v * C_MESH::kBoneWeights], r.weights,
                        sizeof(float) * C_MESH::kBoneWeights);
        }
        data->mesh->SetSkin(std::move(weights), std::move(indices));
        // Three weights (the fourth implied) over the palette, indexed by the bone bytes.
        data->mesh->States().vertexBlend = C_MESH::kBoneWeights | state_word::kVertexBlendIndexed;
    }
}

void C_XFILE_READER::ReplaceBones() {
    for (size_t i = 1; i < m_frames.size(); ++i) {
        C_GRO3D* frame = m_frames[i].gro;
        const auto it = m_boneIndices.find(frame->Name());
        if (it == m_boneIndices.end()) {
            continue;
        }
        C_BONE* bone = new C_BONE();
        bone->SetName(frame->Name());
        bone->SetLocalMatrix(frame->LocalMatrix());
        bone->Animation() = frame->Animation();
        bone->SetMsPerKey(frame->MsPerKey());
        bone->SetBoneIndex(it->second);
        const auto offset = m_offsetMatrices.find(frame->Name());
        if (offset != m_offsetMatrices.end()) {
            bone->SetOffsetMatrix(offset->second);
        }
        m_boneMap[it->second] = bone;

        // Children move to the bone in their order; the bone takes the frame's place.
        const std::vector<C_OBJECT*> children = ChildList(frame);
        SetChildren(frame, {});
        for (C_OBJECT* child : children) {
            if (bone->AddChild(child) >= 0) {
                if (C_NODE* node = child->AsNode()) {
                    node->SetParent(bone);
                }
            }
        }
        C_GRO3D* owner = frame->Owner() != nullptr ? frame->Owner() : m_root.get();
        if (const TM_OBJECT_ARRAY<C_NODE>* owned = frame->OwnedChildren()) {
            std::vector<C_NODE*> list;
            for (C_NODE* n : *owned) {
                list.push_back(n);
            }
            for (C_NODE* n : list) {
                owner->AddOwnedChild(n);
            }
        }
        if (C_NODE* parent = frame->Parent()) {
            std::vector<C_OBJECT*> order = ChildList(parent);
            std::replace(order.begin(), order.end(), static_cast<C_OBJECT*>(frame),
                         static_cast<C_OBJECT*>(bone));
            SetChildren(parent, order);
            bone->SetParent(parent);
            frame->SetParent(nullptr);
        }
        owner->AddOwnedChild(bone);
        // Bones carry no meshes: the frame's own meshes go to an unnamed drawable node, which
        // stands for the frame in the steps that follow. Unskinned, it is the bone's last child
        // and moves with it; skinned, the palette places its vertices and it follows the bone
        // among its parent's children, so that it is drawn after the whole skeleton below.
        C_GRO3D* holder = nullptr;
        if (frame->Mesh() != nullptr ||
            (frame->ExtraMeshes() != nullptr && !frame->ExtraMeshes()->Empty())) {
            holder = new C_GRO3D();
            holder->SetName(kUnnamed);
            holder->SetMesh(frame->Mesh());
            if (const TM_OBJECT_ARRAY<C_MESH>* extra = frame->ExtraMeshes()) {
                for (C_MESH* mesh : *extra) {
                    holder->AddExtraMesh(mesh);
                }
            }
            const bool skinned = std::any_of(m_meshes.begin(), m_meshes.end(), [i](const auto& m) {
                return m->frame == i && m->skinned;
            });
            C_NODE* parent = skinned && bone->Parent() != nullptr ? bone->Parent() : bone;
            std::vector<C_OBJECT*> order = ChildList(parent);
            const auto at = std::find(order.begin(), order.end(), static_cast<C_OBJECT*>(bone));
            order.insert(at == order.end() ? order.end() : at + 1, holder);
            SetChildren(parent, order);
            holder->SetParent(parent);
            owner->AddOwnedChild(holder);
        }
        frame->SetMesh(nullptr);
        delete frame;
        m_frames[i].node = bone;
        m_frames[i].gro = holder;
    }
}

void C_XFILE_READER::OrderSkeletons() {
    for (auto it = m_meshes.rbegin(); it != m_meshes.rend(); ++it) {
        C_MESH_DATA& data = **it;
        if (!data.skinned || data.skin.empty() || FrameNode(data.frame) == nullptr) {
            continue;
        }
        const auto boneIt = m_boneMap.find(data.skin[0].bones[0]);
        if (boneIt == m_boneMap.end()) {
            continue;
        }
        C_NODE* bone = boneIt->second;
        C_NODE* frame = FrameNode(data.frame);
        if (frame->IsInSubtree(bone)) {
            continue;
        }
        // The lowest common ancestor and, below it, the children leading to each.
        C_NODE* lca = nullptr;
        for (C_NODE* a = bone; a != nullptr && lca == nullptr; a = a->Parent()) {
            if (a->IsInSubtree(frame)) {
                lca = a;
            }
        }
        if (lca == nullptr || lca == bone) {
            continue;
        }
        C_NODE* towardsMesh = frame;
        while (towardsMesh->Parent() != lca) {
            towardsMesh = towardsMesh->Parent();
        }
        C_NODE* towardsBone = bone;
        while (towardsBone->Parent() != lca) {
            towardsBone = towardsBone->Parent();
        }
        const int32_t meshAt = lca->Children().Find(towardsMesh);
        const int32_t boneAt = lca->Children().Find(towardsBone);
        if (meshAt < 0 || boneAt < 0 || meshAt > boneAt) {
            continue;
        }
        std::vector<C_OBJECT*> order;
        for (C_OBJECT* child : lca->Children()) {
            if (child != towardsMesh && child != towardsBone) {
                order.push_back(child);
            }
        }
        order.push_back(towardsBone);
        order.push_back(towardsMesh);
        SetChildren(lca, order);
    }
}

void C_XFILE_READER::SplitMaterials() {
    for (auto it = m_meshes.rbegin(); it != m_meshes.rend(); ++it) {
        C_MESH_DATA& data = **it;
        C_GRO3D* frame = FrameNode(data.frame);
        if (!data.split || !Shows(frame, data.mesh.Get())) {
            continue;
        }
        // A skinned mesh stays whole and gets no material.
        if (data.skinned) {
            continue;
        }
        const C_MESH* read = data.mesh.Get();
        const std::vector<C_FACE>& faces = read->Faces();
        const std::vector<C_VECTOR2>& uv = read->TexCoords(0);
        const bool corners = uv.size() == faces.size() * 3;
        const bool normals = read->Normals().size() == read->Positions().size();
        std::vector<C_MESH*> parts;
        for (size_t g = 0; g < data.groups.size(); ++g) {
            const std::vector<uint32_t>& group = data.groups[g];
            if (group.empty()) {
                continue;
            }
            C_MESH* part = C_MESH::New();
            part->SetPositions(read->Positions());
            if (normals) {
                part->SetNormals(read->Normals());
            }
            std::vector<C_FACE> partFaces;
            std::vector<C_VECTOR2> partUv;
            partFaces.reserve(group.size());
            for (const uint32_t f : group) {
                partFaces.push_back(faces[f]);
                if (corners) {
                    partUv.insert(partUv.end(), uv.begin() + f * 3, uv.begin() + f * 3 + 3);
                }
            }
            part->SetFaces(std::move(partFaces));
            if (corners) {
                part->SetTexCoords(0, std::move(partUv));
            }
            part->SetMaterial(data.groupMaterials[g]);
            parts.push_back(part);
            frame->AddOwnedResource(new C_MESH_HOLDER(part));
        }
        // The parts take the place of the mesh read, among the frame's meshes in their order.
        std::vector<C_MESH*> extras;
        if (frame->Mesh() == read) {
            frame->SetMesh(nullptr);
            extras = parts;
        }
        if (const TM_OBJECT_ARRAY<C_MESH>* extra = frame->ExtraMeshes()) {
            for (C_MESH* mesh : *extra) {
                if (mesh == read) {
                    extras.insert(extras.end(), parts.begin(), parts.end());
                } else {
                    extras.push_back(mesh);
                }
            }
            for (C_MESH* mesh : extras) {
                frame->RemoveExtraMesh(mesh);
            }
            frame->RemoveExtraMesh(const_cast<C_MESH*>(read));
        }
        for (C_MESH* mesh : extras) {
            frame->AddExtraMesh(mesh);
        }
    }
}

void C_XFILE_READER::HandOverMeshesAndTracks() {
    for (auto& data : m_meshes) {
        C_GRO3D* frame = FrameNode(data->frame);
        if (Shows(frame, data->mesh.Get())) {
            frame->AddOwnedResource(new C_MESH_HOLDER(data->mesh.Detach()));
        }
        data->mesh.Reset();  // a mesh no frame shows goes now
    }
    for (auto& [frame, track] : m_tracks) {
        m_frames[frame].node->AddOwnedResource(track.release());
    }
    m_tracks.clear();
}

void C_XFILE_READER::LoadTextures(C_NODE* node) {
    if (C_GRO3D* gro = node->AsGRO3D()) {
        auto texture = [&](C_MESH* mesh) {
            if (mesh == nullptr || mesh->Material() == nullptr) {
                return;
            }
            const auto it = m_textureNames.find(mesh->Material());
            if (it == m_textureNames.end()) {
                return;
            }
            const std::string path = TexturePath(m_fileName, it->second);
            if (path.empty()) {
                return;
            }
            if (C_TEXTURE* t = C_TEXTURE::Get(m_context, path)) {
                mesh->SetTexture(0, t);
                gro->AddOwnedTexture(t);
            }
        };
        texture(gro->Mesh());
        if (const TM_OBJECT_ARRAY<C_MESH>* extra = gro->ExtraMeshes()) {
            for (C_MESH* mesh : *extra) {
                texture(mesh);
            }
        }
    }
    for (C_OBJECT* child : node->Children()) {
        if (C_NODE* n = child->AsNode()) {
            LoadTextures(n);
        }
    }
}

void C_XFILE_READER::KeepUsedMaterials() {
    std::unordered_set<const C_MATERIAL*> used;
    for (const C_FRAME& f : m_frames) {
        if (f.gro == nullptr) {
            continue;
        }
        if (f.gro->Mesh() != nullptr) {
            used.insert(f.gro->Mesh()->Material());
        }
        if (const TM_OBJECT_ARRAY<C_MESH>* extra = f.gro->ExtraMeshes()) {
            for (C_MESH* mesh : *extra) {
                used.insert(mesh->Material());
            }
        }
    }
    for (TM_REF<C_MATERIAL>& m : m_materials) {
        if (used.count(m.Get()) != 0) {
            m_root->AddOwnedMaterial(m.Detach());
        }
    }
    m_materials.clear();  // the unused ones go
    m_materialMap.clear();
}
