#include "engine/formats/resource_script.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/scene/gro3d.h"
#include "engine/math/math.h"
#include "engine/scene/mesh_ops.h"
#include "engine/formats/model_loader.h"
#include "engine/animation/morph.h"
#include "engine/formats/morph_file.h"
#include "engine/scene/node.h"
#include "io/file_stream.h"
#include "io/stream.h"
#include "io/text_scanner.h"
#include "io/vz_codec.h"
#include "platform/message_pump.h"
#include "platform/path_resolver.h"
#include "platform/ascii.h"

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

bool FileExists(const std::string& gamePath) {
    std::error_code error;
    return std::filesystem::is_regular_file(platform::ResolvePath(gamePath), error);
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
// script ends (its arguments ran out, or a token was too long).
class C_RESOURCE_REGISTRY::C_RUN {
public:
    C_RUN(C_RESOURCE_REGISTRY* registry, const char* text, uint32_t length)
        : m_registry(*registry), m_scanner(text, length) {
        m_scanner.SetSeparators(kSeparators);
    }

    void Run() {
        while (Next(m_command)) {
            if (std::strcmp(m_command, "REM") == 0) {
                m_scanner.NextLine();
                platform::PumpMessages();
                continue;
            }
            const F_HANDLER handler = Find(m_command);
            if (handler == nullptr) {
                continue;  // not a command: skipped
            }
            if (!(this->*handler)()) {
                return;
            }
            platform::PumpMessages();
        }
    }

private:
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
    bool Next(char* buffer) { return m_scanner.ReadWord(buffer, kTokenSize); }

    std::string Path(const char* file) const { return m_registry.m_resourceFolder + file; }
    C_NODE* Gr(const char* name) const { return m_registry.FindGR(name); }
    C_GRO3D* Gro3d(const char* name) const {
        C_NODE* node = Gr(name);
        return node ? node->AsGRO3D() : nullptr;
    }

    bool GrFromFile() {
        if (!Next(m_a)) {
            return false;
        }
        C_GRO3D* node = LoadResourceFile(Path(m_a), true, false);
        if (!Next(m_b)) {
            // Nobody would hold the resource: it goes with the script.
            delete node;
            return false;
        }
        m_registry.RegisterGR(m_b, node);
        if (node == nullptr) {
            return true;
        }
        if (C_GRO3D* root = m_registry.m_resourceRoot) {
            node->Attach(root);
        }
        if (std::strstr(m_b, "DUMMY") != nullptr) {
            node->SetHidden(true);
        }
        node->AddRef();
        m_registry.m_resourceList.push_back(node);
        return true;
    }

    bool AnimationFromFile() {
        if (!Next(m_a)) {
            return false;
        }
        C_GRO3D* tree = LoadResourceFile(Path(m_a), false, true);
        C_ANIMATION* animation = tree ? C_ANIMATION::FromTree(tree) : nullptr;
        if (!Next(m_b)) {
            if (animation != nullptr) {
                animation->Release();
            }
            return false;
        }
        if (animation != nullptr) {
            animation->SetRepeat(false);
            Register(&m_registry.m_animations, m_b, animation);
            m_registry.AddToObjectList(animation);
            animation->Release();  // the object list's reference is the one that stays
        }
        return true;
    }

    bool GrAnimableWith() {
        if (!Next(m_a)) {
            return false;
        }
        C_NODE* node = Gr(m_a);
        if (node == nullptr) {
            return true;
        }
        if (!Next(m_b)) {
            return false;
        }
        C_ANIMATION* source = m_registry.FindAnimation(m_b);
        if (source == nullptr) {
            return true;
        }
        if (!Next(m_c)) {
            return false;
        }
        const C_NAME_REPLACEMENTS* replacements =
            m_registry.ReplacementsOn() ? &m_registry.m_replacements : nullptr;
        C_ANIMATION* bound = C_ANIMATION::Bind(node, source, replacements);
        if (bound == nullptr) {
            return true;
        }
        bound->SetRepeat(false);
        Register(&m_registry.m_animations, m_c, bound);
        m_registry.AddToObjectList(bound);
        bound->Release();
        return true;
    }

    bool GrExtern() { return Next(m_a); }

    bool GrChildNamedFromGr() {
        if (!Next(m_a)) {
            return false;
        }
        if (!m_scanner.SkipSeparatorsToQuote()) {
            return false;
        }
        if (*m_scanner.Cursor() == '"') {
            if (!m_scanner.ReadQuoted(m_b, kShortNameLimit)) {
                return false;
            }
        } else if (!Next(m_b) || std::strlen(m_b) >= kShortNameLimit) {
            return false;
        }
        if (!Next(m_c)) {
            return false;
        }
        C_NODE* node = Gr(m_a);
        m_registry.RegisterGR(m_c, node ? node->FindByName(m_b) : nullptr);
        return true;
    }

    bool GrRotate() {
        if (!Next(m_a) || !Next(m_b)) {
            return false;
        }
        C_NODE* node = Gr(m_a);
        if (node == nullptr) {
            return true;
        }
        for (const C_ROTATION& r : kRotations) {
            if (platform::AsciiEqualNoCase(r.word, m_b)) {
                r.rotate(&node->LocalMatrix(), r.angle);
                break;
            }
        }
        return true;
    }

    bool GrHide() {
        if (!Next(m_a)) {
            return false;
        }
        if (C_NODE* node = Gr(m_a)) {
            node->SetHidden(true);
        }
        return true;
    }

    bool GrUnhide() {
        if (!Next(m_a)) {
            return false;
        }
        if (C_NODE* node = Gr(m_a)) {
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
        if (C_GRO3D* node = Gro3d(m_a)) {
            node->SetHideMeshes(true);
        }
        return true;
    }

    bool AddToleranceByReplace() {
        if (!Next(m_a) || !Next(m_b)) {
            return false;
        }
        if (std::strlen(m_b) >= kShortNameLimit) {
            return false;
        }
        C_NAME_REPLACEMENTS& table = m_registry.m_replacements;
        if (table.size() < kMaxReplacements && std::strlen(m_a) <= kMaxReplacementName &&
            std::strlen(m_b) <= kMaxReplacementName) {
            table.emplace_back(m_a, m_b);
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
            return true;
        }
        // The tracks stay with the resource's nodes, which the level keeps owning; the
        // object list holds the animation so that it is released with the level.
        C_ANIMATION* animation = C_ANIMATION::FromSubtree(node);
        Register(&m_registry.m_animations, m_b, animation);
        m_registry.AddToObjectList(animation);
        animation->Release();  // the object list's reference is the one that stays
        return true;
    }

    bool GrCopyMatrix() {
        if (!Next(m_a) || !Next(m_b)) {
            return false;
        }
        C_NODE* destination = Gr(m_a);
        C_NODE* source = Gr(m_b);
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
        m_registry.AddToObjectList(node);
        m_registry.RegisterGR(m_a, node);
        return true;
    }

    bool MorphFromFile() {
        if (!Next(m_a) || !Next(m_b)) {
            return false;
        }
        std::unique_ptr<C_MORPH> morph = ReadMorphFile(Path(m_a).c_str());
        Register(&m_registry.m_morphs, m_b, morph.get());
        if (morph != nullptr) {
            m_registry.m_morphList.push_back(std::move(morph));
        }
        return true;
    }

    bool GrAddChild() {
        if (!Next(m_a) || !Next(m_b)) {
            return false;
        }
        C_NODE* parent = Gr(m_a);
        C_NODE* child = Gr(m_b);
        // A move that would put a node under itself is refused by Attach (the tree would
        // become a cycle that drawing and searching never leave), and one that would make the
        // tree too deep here.
        if (parent != nullptr && child != nullptr &&
            DepthOf(parent) + 1 + HeightOf(child) <= kMaxTreeDepth) {
            child->Attach(parent);
        }
        return true;
    }

    bool GrComputeNormalsByFaces() {
        if (!Next(m_a)) {
            return false;
        }
        if (C_GRO3D* node = Gro3d(m_a)) {
            RemoveNormals(node);
            ComputeNormalsByFaces(node);
        }
        return true;
    }

    bool AnimationExpand() {
        int32_t n = 0;
        if (!Next(m_a) || !m_scanner.ReadInt(&n)) {
            return false;
        }
        C_ANIMATION* animation = m_registry.FindAnimation(m_a);
        if (animation != nullptr && n > 0 &&
            KeyCount(*animation) * (static_cast<uint64_t>(n) + 1) <= kMaxExpandedKeys) {
            animation->Expand(n);
        }
        return true;
    }

    bool GrRemoveNormals() {
        if (!Next(m_a)) {
            return false;
        }
        RemoveNormals(Gro3d(m_a));
        return true;
    }

    bool GrForceNoMeshLighting() {
        if (!Next(m_a)) {
            return false;
        }
        SwitchLightingOff(Gro3d(m_a));
        return true;
    }

    C_RESOURCE_REGISTRY& m_registry;
    C_TEXT_SCANNER m_scanner;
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
    C_DEFAULT_ANIMATIONS& defaults = C_DEFAULT_ANIMATIONS::Instance();
    for (C_NODE* node : m_defaultAnimated) {
        C_ANIMATION* current = defaults.Find(node);
        for (const C_LISTED& listed : m_objectList) {
            if (current != nullptr && listed.animation == current) {
                defaults.Remove(node);
                break;
            }
        }
    }
    // Animations first: releasing one detaches its tracks from target nodes, which must still
    // be there.
    for (const C_LISTED& listed : m_objectList) {
        if (listed.animation != nullptr) {
            listed.animation->Release();
        }
    }
    m_morphList.clear();
    for (const C_LISTED& listed : m_objectList) {
        if (listed.node != nullptr) {
            listed.node->Release();
        }
    }
    for (C_NODE* node : m_resourceList) {
        node->Release();
    }
}

bool C_RESOURCE_REGISTRY::RunResourceScript() {
    const std::unique_ptr<C_MEMORY_BLOCK> script =
        LoadWholeFile((m_levelFolder + kScriptName).c_str());
    if (!script) {
        return false;
    }
    RunResourceScriptText(reinterpret_cast<const char*>(script->Data()), script->Size());
    return true;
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
    C_DEFAULT_ANIMATIONS::Instance().Set(node, played, kDefaultReturnDelay);
    m_defaultAnimated.push_back(node);
    SetAnimation(node, played);
    return true;
}

C_GRO3D* C_RESOURCE_REGISTRY::LoadResourceFile(const std::string& path, bool geometry,
                                               bool animation) {
    if (FileExists(path)) {
        return LoadModel(path.c_str(), geometry, animation);
    }
    // The plain file is missing: this reads its ".vz" form.
    const std::unique_ptr<C_MEMORY_BLOCK> text = OpenPlainOrCompressed(path.c_str());
    if (!text) {
        return nullptr;
    }
    return ParseXText(path, reinterpret_cast<const char*>(text->Data()), text->Size(), geometry,
                      animation);
}

void C_RESOURCE_REGISTRY::AddToObjectList(C_NODE* node) {
    node->AddRef();
    m_objectList.push_back({node, nullptr});
}

void C_RESOURCE_REGISTRY::AddToObjectList(C_ANIMATION* animation) {
    animation->AddRef();
    m_objectList.push_back({nullptr, animation});
}
