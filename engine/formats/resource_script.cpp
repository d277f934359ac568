#include "engine/formats/resource_script.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <vector>

#include "engine/animation/morph.h"
#include "engine/formats/model_loader.h"
#include "engine/formats/morph_file.h"
#include "engine/math/math.h"
#include "engine/scene/gro3d.h"
#include "engine/scene/mesh_ops.h"
#include "engine/scene/node.h"
#include "io/file_stream.h"
#include "io/stdio_file.h"
#include "io/stream.h"
#include "io/text_scanner.h"
#include "io/vz_codec.h"
#include "io/warnings.h"
#include "platform/ascii.h"
#include "platform/message_pump.h"

namespace {

constexpr const char* kScriptName = "AAE.grL";
constexpr const char* kResourceFolderName = "AAE\\";
constexpr const char* kSeparators = " \t\r\n";
// Tokens of this length or more end the script.
constexpr uint32_t kTokenSize = 1024;
// Names that go into 256-byte fields (quoted child names, replacement names) must be shorter.
constexpr size_t kShortNameLimit = 256;
// ANIMATIONEXPAND copies keys; an expansion that would hold more keys than this is refused, so
// a script cannot make the registry allocate without bound.
constexpr uint64_t kMaxExpandedKeys = 1u << 22;
// Drawing, searching and picking recurse once per level of a tree: GRADDCHILD refuses a move
// that would make the tree deeper than this (a chain of thousands of GRNEW nodes would
// otherwise end in a stack overflow).
constexpr uint32_t kMaxTreeDepth = 1024;

constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.1415927f;

// The nine angle words of GRROTATE, compared without regard to case.
struct C_ROTATION {
    const char* word;
    void (*rotate)(C_MATRIX*, float);
    float angle;
};
constexpr C_ROTATION kRotations[] = {
    {"X90", RotateLocalX, kHalfPi},   {"Y90", RotateLocalY, kHalfPi},
    {"Z90", RotateLocalZ, kHalfPi},   {"X-90", RotateLocalX, -kHalfPi},
    {"Y-90", RotateLocalY, -kHalfPi}, {"Z-90", RotateLocalZ, -kHalfPi},
    {"X180", RotateLocalX, kPi},      {"Y180", RotateLocalY, kPi},
    {"Z180", RotateLocalZ, kPi},
};

// Levels above NODE, counted up to kMaxTreeDepth.
uint32_t DepthOf(const C_NODE* node) {
    uint32_t depth = 0;
    for (const C_NODE* n = node->Parent(); n != nullptr && depth < kMaxTreeDepth; n = n->Parent()) {
        ++depth;
    }
    return depth;
}

// Levels of the subtree below NODE, NODE itself being one; counted up to kMaxTreeDepth.
uint32_t HeightOf(const C_NODE* node) {
    struct C_VISIT {
        const C_NODE* node;
        uint32_t level;
    };
    std::vector<C_VISIT> pending{{node, 1}};
    uint32_t height = 0;
    while (!pending.empty() && height < kMaxTreeDepth) {
        const C_VISIT visit = pending.back();
        pending.pop_back();
        height = std::max(height, visit.level);
        for (C_OBJECT* child : visit.node->Children()) {
            if (const C_NODE* n = child ? child->AsNode() : nullptr) {
                pending.push_back({n, visit.level + 1});
            }
        }
    }
    return height;
}

uint64_t KeyCount(const C_ANIMATION& animation) {
    uint64_t count = 0;
    for (const C_ANIMATION::C_ENTRY& e : animation.Entries()) {
        const C_ANIM_TRACK& t = *e.track;
        count += t.positionKeys.size() + t.rotationKeys.size() + t.scaleKeys.size() +
                 t.matrixKeys.size();
    }
    return count;
}

template <class T>
T* Lookup(const std::map<std::string, T*, std::less<>>& map, std::string_view name) {
    const auto it = map.find(name);
    return it == map.end() ? nullptr : it->second;
}

template <class T>
void Register(std::map<std::string, T*, std::less<>>* map, std::string_view name, T* value) {
    const auto it = map->find(name);
    if (it == map->end()) {
        map->emplace(std::string(name), value);
    } else {
        it->second = value;
    }
}

}  // namespace

// One run of a script: the scanner and the command handlers. A handler returns false when the
// script ends (its arguments ran out, or a token was too long). What a command could not do
// (a file that does not load, a name that resolves to nothing) is told on the warning channel
// at the command's line.
class C_RESOURCE_REGISTRY::C_RUN {
public:
    C_RUN(C_RESOURCE_REGISTRY* registry, const char* text, uint32_t length)
        : m_registry(*registry),
          m_fileName(registry->m_levelFolder + kScriptName),
          m_scanner(text, length) {
        m_scanner.SetSeparators(kSeparators);
    }

    void Run() {
        while (Next(m_command)) {
            m_commandPosition = m_scanner.Position();
            if (std::strcmp(m_command, "REM") == 0) {
                m_scanner.NextLine();
                platform::PumpMessages();
                continue;
            }
            const F_HANDLER handler = Find(m_command);
            if (handler == nullptr) {
                // Not a command: skipped. Words after a command that stopped early are read as
                // commands too; only a word that starts its line is told.
                if (StartsLine()) {
                    Warn("unknown command %s skipped", m_command);
                }
                continue;
            }
            if (!(this->*handler)()) {
                if (m_stop == E_STOP::kEnd) {
                    Warn("%s: the file ends before its arguments", m_command);
                } else if (m_stop == E_STOP::kTooLong) {
                    Warn("%s: a word of %u characters or more ends the script", m_command,
                         kTokenSize);
                }
                return;
            }
            platform::PumpMessages();
        }
        if (m_stop == E_STOP::kTooLong) {
            Warn("a word of %u characters or more ends the script", kTokenSize);
        }
    }

private:
    // Why the script ended: its end, a word too long, or what a handler told.
    enum class E_STOP : uint8_t { kNone, kEnd, kTooLong };

    // A warning at the line of the command being run.
    [[gnu::format(printf, 2, 3)]] void Warn(const char* format, ...) const {
        if (!WarningsWanted()) {
            return;
        }
        va_list arguments;
        va_start(arguments, format);
        WarnInTextV(m_fileName, m_scanner, m_commandPosition, format, arguments);
        va_end(arguments);
    }
    // Whether the command word just read is the first word of its line.
    bool StartsLine() const {
        const char* p = m_scanner.Start() + m_commandPosition - std::strlen(m_command);
        while (p > m_scanner.Start() && (p[-1] == ' ' || p[-1] == '\t')) {
            --p;
        }
        return p == m_scanner.Start() || p[-1] == '\r' || p[-1] == '\n';
    }

    using F_HANDLER = bool (C_RUN::*)();
    struct C_COMMAND {
        const char* word;
        F_HANDLER handler;
    };
    static const C_COMMAND kCommands[];

    static F_HANDLER Find(const char* word) {
        for (const C_COMMAND* c = kCommands; c->word != nullptr; ++c) {
            if (std::strcmp(c->word, word) == 0) {
                return c->handler;
            }
        }
        return nullptr;
    }

    // The next token into BUFFER (kTokenSize bytes); false at the end or for a token too long.
    bool Next(char* buffer) {
        const uint32_t from = m_scanner.Position();
        if (m_scanner.ReadWord(buffer, kTokenSize)) {
            return true;
        }
        m_stop = m_scanner.OnlySeparatorsFrom(from) ? E_STOP::kEnd : E_STOP::kTooLong;
        return false;
    }
    // A name of a command that does not resolve to a resource.
    void WarnNoResource(const char* name) const { Warn("%s: no resource %s", m_command, name); }

    std::string Path(const char* file) const { return m_registry.m_resourceFolder + file; }
    C_NODE* Gr(const char* name) const { return m_registry.FindGR(name); }
    C_GRO3D* Gro3d(const char* name) const {
        C_NODE* node = Gr(name);
        return node ? node->AsGRO3D() : nullptr;
    }
    // Gr and Gro3d telling when NAME resolves to nothing.
    C_NODE* GrOrWarn(const char* name) const {
        C_NODE* node = Gr(name);
        if (node == nullptr) {
            WarnNoResource(name);
        }
        return node;
    }
    C_GRO3D* Gro3dOrWarn(const char* name) const {
        C_GRO3D* node = Gro3d(name);
        if (node == nullptr) {
            WarnNoResource(name);
        }
        return node;
    }

    bool GrFromFile() {
        if (!Next(m_a)) {
            return false;
        }
        std::unique_ptr<C_GRO3D> node = m_registry.LoadResourceFile(Path(m_a), {.geometry = true});
        if (!Next(m_b)) {
            return false;  // nobody would hold the resource: it goes with the script
        }
        m_registry.RegisterGR(m_b, node.get());
        if (node == nullptr) {
            Warn("resource %s resolves to nothing: GRFROMFILE %s cannot be loaded", m_b, m_a);
            return true;
        }
        if (C_GRO3D* root = m_registry.m_resourceRoot) {
            node->Attach(root);
        }
        if (std::strstr(m_b, "DUMMY") != nullptr) {
            node->SetHidden(true);
        }
        m_registry.m_resourceList.emplace_back(node.release());
        return true;
    }

    bool AnimationFromFile() {
        if (!Next(m_a)) {
            return false;
        }
        std::unique_ptr<C_GRO3D> tree =
            m_registry.LoadResourceFile(Path(m_a), {.animations = true});
        const bool loaded = tree != nullptr;
        TM_REF<C_ANIMATION> animation =
            TM_REF<C_ANIMATION>::Adopt(tree ? C_ANIMATION::FromTree(std::move(tree)) : nullptr);
        if (!Next(m_b)) {
            return false;
        }
        if (animation) {
            animation->SetRepeat(false);
            Register(&m_registry.m_animations, m_b, animation.Get());
            m_registry.AddToObjectList(std::move(animation));
        } else {
            Warn("animation %s resolves to nothing: ANIMATIONFROMFILE %s %s", m_b, m_a,
                 loaded ? "holds no animation" : "cannot be loaded");
        }
        return true;
    }

    bool GrAnimableWith() {
        if (!Next(m_a)) {
            return false;
        }
        C_NODE* node = GrOrWarn(m_a);
        if (node == nullptr) {
            return true;
        }
        if (!Next(m_b)) {
            return false;
        }
        C_ANIMATION* source = m_registry.FindAnimation(m_b);
        if (source == nullptr) {
            Warn("GRANIMABLEWITH: no animation %s", m_b);
            return true;
        }
        if (!Next(m_c)) {
            return false;
        }
        const C_NAME_REPLACEMENTS* replacements =
            m_registry.ReplacementsOn() ? &m_registry.m_replacements : nullptr;
        TM_REF<C_ANIMATION> bound =
            TM_REF<C_ANIMATION>::Adopt(C_ANIMATION::Bind(node, source, replacements));
        if (!bound) {
            Warn("animation %s resolves to nothing: GRANIMABLEWITH %s drives nothing of %s", m_c,
                 m_b, m_a);
            return true;
        }
        bound->SetRepeat(false);
        Register(&m_registry.m_animations, m_c, bound.Get());
        m_registry.AddToObjectList(std::move(bound));
        return true;
    }

    bool GrExtern() { return Next(m_a); }

    bool GrChildNamedFromGr() {
        if (!Next(m_a)) {
            return false;
        }
        if (!m_scanner.SkipSeparatorsToQuote()) {
            m_stop = E_STOP::kEnd;
            return false;
        }
        if (*m_scanner.Cursor() == '"') {
            if (!m_scanner.ReadQuoted(m_b, kShortNameLimit)) {
                Warn("GRCHILDNAMEDFROMGR: %s ends the script",
                     m_scanner.AtEnd() ? "a quote that is never closed" : "a child name too long");
                return false;
            }
        } else if (!Next(m_b)) {
            return false;
        } else if (std::strlen(m_b) >= kShortNameLimit) {
            Warn("GRCHILDNAMEDFROMGR: a child name too long ends the script");
            return false;
        }
        if (!Next(m_c)) {
            return false;
        }
        C_NODE* node = Gr(m_a);
        C_NODE* child = node ? node->FindByName(m_b) : nullptr;
        m_registry.RegisterGR(m_c, child);
        if (node == nullptr) {
            Warn("resource %s resolves to nothing: GRCHILDNAMEDFROMGR finds no resource %s", m_c,
                 m_a);
        } else if (child == nullptr) {
            Warn("resource %s resolves to nothing: GRCHILDNAMEDFROMGR finds no child %s in %s", m_c,
                 m_b, m_a);
        }
        return true;
    }

    bool GrRotate() {
        if (!Next(m_a) || !Next(m_b)) {
            return false;
        }
        C_NODE* node = GrOrWarn(m_a);
        if (node == nullptr) {
            return true;
        }
        for (const C_ROTATION& r : kRotations) {
            if (platform::AsciiEqualNoCase(r.word, m_b)) {
                r.rotate(&node->LocalMatrix(), r.angle);
                return true;
            }
        }
        Warn("GRROTATE: unknown angle %s", m_b);
        return true;
    }

    bool GrHide() {
        if (!Next(m_a)) {
            return false;
        }
        if (C_NODE* node = GrOrWarn(m_a)) {
            node->SetHidden(true);
        }
        return true;
    }

    bool GrUnhide() {
        if (!Next(m_a)) {
            return false;
        }
        if (C_NODE* node = GrOrWarn(m_a)) {
            node->SetHidden(false);
            if (C_NODE* parent = node->Parent()) {
                parent->SetHidden(false);
            }
        }
        return true;
    }

    bool GrHideMeshes() {
        if (!Next(m_a)) {
            return false;
        }
        if (C_GRO3D* node = Gro3dOrWarn(m_a)) {
            node->SetHideMeshes(true);
        }
        return true;
    }

    bool AddToleranceByReplace() {
        if (!Next(m_a) || !Next(m_b)) {
            return false;
        }
        if (std::strlen(m_b) >= kShortNameLimit) {
            Warn("ANIMATIONADDTOLERANCEBYREPLACE: a name too long ends the script");
            return false;
        }
        C_NAME_REPLACEMENTS& table = m_registry.m_replacements;
        if (table.size() < kMaxReplacements && std::strlen(m_a) <= kMaxReplacementName &&
            std::strlen(m_b) <= kMaxReplacementName) {
            table.emplace_back(m_a, m_b);
        } else {
            Warn(
                "ANIMATIONADDTOLERANCEBYREPLACE: %s %s dropped (at most %zu pairs of names of "
                "at most %zu characters)",
                m_a, m_b, kMaxReplacements, kMaxReplacementName);
        }
        return true;
    }

    bool EnableToleranceByReplace() {
        m_registry.SetReplacementsOn(true);
        return true;
    }

    bool DisableToleranceByReplace() {
        m_registry.SetReplacementsOn(false);
        return true;
    }

    // Needs an animation that drives a tree it does not own; until the animation module has
    // one, the command reads its arguments and changes nothing.
    bool AnimationFromGr() {
        if (!Next(m_a) || !Next(m_b)) {
            return false;
        }
        C_NODE* node = Gr(m_a);
        if (node == nullptr) {
            Warn("animation %s resolves to nothing: ANIMATIONFROMGR finds no resource %s", m_b,
                 m_a);
            return true;
        }
        // The tracks stay with the resource's nodes, which the level keeps owning; the
        // object list holds the animation so that it is released with the level.
        TM_REF<C_ANIMATION> animation = TM_REF<C_ANIMATION>::Adopt(C_ANIMATION::FromSubtree(node));
        Register(&m_registry.m_animations, m_b, animation.Get());
        m_registry.AddToObjectList(std::move(animation));
        return true;
    }

    bool GrCopyMatrix() {
        if (!Next(m_a) || !Next(m_b)) {
            return false;
        }
        C_NODE* destination = GrOrWarn(m_a);
        C_NODE* source = GrOrWarn(m_b);
        if (destination != nullptr && source != nullptr) {
            destination->SetLocalMatrix(source->LocalMatrix());
        }
        return true;
    }

    bool GrNew() {
        if (!Next(m_a)) {
            return false;
        }
        C_GRO3D* node = new C_GRO3D();
        m_registry.AddToObjectList(TM_REF<C_NODE>(node));
        m_registry.RegisterGR(m_a, node);
        return true;
    }

    bool MorphFromFile() {
        if (!Next(m_a) || !Next(m_b)) {
            return false;
        }
        std::unique_ptr<C_MORPH> morph = ReadMorphFile(m_registry.m_context, Path(m_a).c_str());
        Register(&m_registry.m_morphs, m_b, morph.get());
        if (morph != nullptr) {
            m_registry.m_morphList.push_back(std::move(morph));
        } else {
            Warn("morph %s resolves to nothing: MORPHFROMFILE %s cannot be loaded", m_b, m_a);
        }
        return true;
    }

    bool GrAddChild() {
        if (!Next(m_a) || !Next(m_b)) {
            return false;
        }
        C_NODE* parent = GrOrWarn(m_a);
        C_NODE* child = GrOrWarn(m_b);
        // A move that would put a node under itself is refused by Attach (the tree would
        // become a cycle that drawing and searching never leave), and one that would make the
        // tree too deep here.
        if (parent != nullptr && child != nullptr) {
            if (DepthOf(parent) + 1 + HeightOf(child) <= kMaxTreeDepth) {
                child->Attach(parent);
            } else {
                Warn("GRADDCHILD: %s under %s would be deeper than %u levels; refused", m_b, m_a,
                     kMaxTreeDepth);
            }
        }
        return true;
    }

    bool GrComputeNormalsByFaces() {
        if (!Next(m_a)) {
            return false;
        }
        if (C_GRO3D* node = Gro3dOrWarn(m_a)) {
            RemoveNormals(node);
            ComputeNormalsByFaces(node);
        }
        return true;
    }

    bool AnimationExpand() {
        int32_t n = 0;
        if (!Next(m_a)) {
            return false;
        }
        const uint32_t from = m_scanner.Position();
        if (!m_scanner.ReadInt(&n)) {
            if (m_scanner.OnlySeparatorsFrom(from)) {
                m_stop = E_STOP::kEnd;
            } else {
                Warn("ANIMATIONEXPAND: a count of 256 characters or more ends the script");
            }
            return false;
        }
        C_ANIMATION* animation = m_registry.FindAnimation(m_a);
        if (animation == nullptr) {
            Warn("ANIMATIONEXPAND: no animation %s", m_a);
        } else if (n > 0 &&
                   KeyCount(*animation) * (static_cast<uint64_t>(n) + 1) <= kMaxExpandedKeys) {
            animation->Expand(n);
        } else if (n > 0) {
            Warn("ANIMATIONEXPAND: %s expanded %d times would hold more than %llu keys; refused",
                 m_a, n, static_cast<unsigned long long>(kMaxExpandedKeys));
        }
        return true;
    }

    bool GrRemoveNormals() {
        if (!Next(m_a)) {
            return false;
        }
        RemoveNormals(Gro3dOrWarn(m_a));
        return true;
    }

    bool GrForceNoMeshLighting() {
        if (!Next(m_a)) {
            return false;
        }
        SwitchLightingOff(Gro3dOrWarn(m_a));
        return true;
    }

    C_RESOURCE_REGISTRY& m_registry;
    const std::string m_fileName;
    C_TEXT_SCANNER m_scanner;
    uint32_t m_commandPosition = 0;
    E_STOP m_stop = E_STOP::kNone;
    char m_command[kTokenSize] = {};
    char m_a[kTokenSize] = {};
    char m_b[kTokenSize] = {};
    char m_c[kTokenSize] = {};
};

const C_RESOURCE_REGISTRY::C_RUN::C_COMMAND C_RESOURCE_REGISTRY::C_RUN::kCommands[] = {
    {"GRFROMFILE", &C_RUN::GrFromFile},
    {"ANIMATIONFROMFILE", &C_RUN::AnimationFromFile},
    {"GRANIMABLEWITH", &C_RUN::GrAnimableWith},
    {"GREXTERN", &C_RUN::GrExtern},
    {"GRCHILDNAMEDFROMGR", &C_RUN::GrChildNamedFromGr},
    {"GRROTATE", &C_RUN::GrRotate},
    {"GRHIDE", &C_RUN::GrHide},
    {"GRUNHIDE", &C_RUN::GrUnhide},
    {"GRHIDEMESHES", &C_RUN::GrHideMeshes},
    {"ANIMATIONADDTOLERANCEBYREPLACE", &C_RUN::AddToleranceByReplace},
    {"ANIMATIONENABLETOLERANCEBYREPLACE", &C_RUN::EnableToleranceByReplace},
    {"ANIMATIONDISABLETOLERANCEBYREPLACE", &C_RUN::DisableToleranceByReplace},
    {"ANIMATIONFROMGR", &C_RUN::AnimationFromGr},
    {"GRCOPYMATRIX", &C_RUN::GrCopyMatrix},
    {"GRNEW", &C_RUN::GrNew},
    {"MORPHFROMFILE", &C_RUN::MorphFromFile},
    {"GRADDCHILD", &C_RUN::GrAddChild},
    {"GRCOMPUTENORMALSBYFACES", &C_RUN::GrComputeNormalsByFaces},
    {"ANIMATIONEXPAND", &C_RUN::AnimationExpand},
    {"GRREMOVENORMALS", &C_RUN::GrRemoveNormals},
    {"GRFORCENOMESHLIGHTING", &C_RUN::GrForceNoMeshLighting},
    {nullptr, nullptr},
};

C_RESOURCE_REGISTRY::~C_RESOURCE_REGISTRY() {
    m_grs.clear();
    m_animations.clear();
    m_morphs.clear();
    m_defaultAnimations.Clear();
    // Animations first: releasing one detaches its tracks from target nodes, which must still
    // be there. Then the morphs, the created nodes and the loaded resources.
    for (C_LISTED& listed : m_objectList) {
        listed.animation.Reset();
    }
    m_morphList.clear();
    for (C_LISTED& listed : m_objectList) {
        listed.node.Reset();
    }
    // In load order (a node leaving its parent's child list moves the last child into its place).
    for (TM_REF<C_NODE>& node : m_resourceList) {
        node.Reset();
    }
}

bool C_RESOURCE_REGISTRY::RunResourceScript() {
    return ParseWholeFile(
        (m_levelFolder + kScriptName).c_str(), "a graphic-resource script",
        [this](const char* text, uint32_t length) { RunResourceScriptText(text, length); });
}

void C_RESOURCE_REGISTRY::RunResourceScriptText(const char* text, uint32_t length) {
    m_replacements.clear();
    m_resourceFolder = m_levelFolder + kResourceFolderName;
    C_RUN run(this, text, text ? length : 0);
    run.Run();
}

C_NODE* C_RESOURCE_REGISTRY::FindGR(std::string_view name) const {
    return Lookup(m_grs, name);
}

C_ANIMATION* C_RESOURCE_REGISTRY::FindAnimation(std::string_view name) const {
    return Lookup(m_animations, name);
}

C_MORPH* C_RESOURCE_REGISTRY::FindMorph(std::string_view name) const {
    return Lookup(m_morphs, name);
}

void C_RESOURCE_REGISTRY::RegisterGR(std::string_view name, C_NODE* node) {
    Register(&m_grs, name, node);
}

bool C_RESOURCE_REGISTRY::PlayAnimationOnGR(std::string_view gr, std::string_view animation) {
    C_NODE* node = FindGR(gr);
    C_ANIMATION* played = FindAnimation(animation);
    if (node == nullptr || played == nullptr) {
        return false;
    }
    played->SetRepeat(true);
    m_defaultAnimations.Set(node, played, kDefaultReturnDelay);
    SetAnimation(node, played);
    return true;
}

std::unique_ptr<C_GRO3D> C_RESOURCE_REGISTRY::LoadResourceFile(const std::string& path,
                                                               C_MODEL_PARTS parts) const {
    if (FileExists(path.c_str())) {
        return std::unique_ptr<C_GRO3D>(LoadModel(m_context, path.c_str(), parts));
    }
    // The plain file is missing: this reads its ".vz" form.
    const std::unique_ptr<C_MEMORY_BLOCK> text = OpenPlainOrCompressed(path.c_str());
    if (!text) {
        return nullptr;
    }
    return std::unique_ptr<C_GRO3D>(ParseXText(
        m_context, path, reinterpret_cast<const char*>(text->Data()), text->Size(), parts));
}

void C_RESOURCE_REGISTRY::AddToObjectList(TM_REF<C_NODE> node) {
    m_objectList.push_back({std::move(node), {}});
}

void C_RESOURCE_REGISTRY::AddToObjectList(TM_REF<C_ANIMATION> animation) {
    m_objectList.push_back({{}, std::move(animation)});
}
