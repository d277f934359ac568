#pragma once
// C_RESOURCE_REGISTRY: a level's graphic resources, animations and morphs by name, filled by
// the level's resource script "AAE.grL" and looked up by the scenario and the characters.
//
// Ownership: the registry holds one reference on every node the script loads (the resource
// list) and on every animation and created node (the object list), and owns the morphs it
// reads; all are released when the registry is destroyed, and so is its table of default
// animations, which names only the level's nodes and animations. The maps only point: replacing a
// name leaves the old object in its list. Nodes registered from outside (RegisterGR) and the
// resource root are not owned and must outlive the registry.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation.h"
#include "engine/animation/morph.h"
#include "engine/formats/model_parts.h"

class C_GRO3D;
class C_NODE;
class C_RENDER_CONTEXT;

class C_RESOURCE_REGISTRY {
public:
    // The replacement table holds this many pairs of names of at most kMaxReplacementName
    // characters each.
    static constexpr size_t kMaxReplacements = 16;
    static constexpr size_t kMaxReplacementName = 31;
    // The delay before an idle resource returns to the animation PlayAnimationOnGR gave it.
    static constexpr uint32_t kDefaultReturnDelay = 250;

    // The name maps, in name order; a null value is a name whose load failed.
    template <class T>
    using TM_NAME_MAP = std::map<std::string, T*, std::less<>>;

    // A list entry: one of the two is set.
    struct C_LISTED {
        TM_REF<C_NODE> node;
        TM_REF<C_ANIMATION> animation;
    };

    // Resources are loaded with their textures made in CONTEXT, which outlives the registry.
    explicit C_RESOURCE_REGISTRY(C_RENDER_CONTEXT& context) : m_context(context) {}
    ~C_RESOURCE_REGISTRY();
    C_RESOURCE_REGISTRY(const C_RESOURCE_REGISTRY&) = delete;
    C_RESOURCE_REGISTRY& operator=(const C_RESOURCE_REGISTRY&) = delete;

    // The level's folder, a game path ending with a separator; the script is "AAE.grL" in it.
    void SetLevelFolder(std::string_view folder) { m_levelFolder = folder; }
    const std::string& LevelFolder() const { return m_levelFolder; }
    // The level folder + "AAE\" once a script has run: files named by the script lie there.
    const std::string& ResourceFolder() const { return m_resourceFolder; }
    // The node loaded resources are hung under (the level's game scene); null leaves them
    // roots.
    void SetResourceRoot(C_GRO3D* root) { m_resourceRoot = root; }
    C_GRO3D* ResourceRoot() const { return m_resourceRoot; }

    // Runs the level folder's "AAE.grL". False when it cannot be read; nothing is loaded then.
    bool RunResourceScript();
    // Runs the script TEXT of LENGTH bytes (not kept) as if read from the level folder.
    void RunResourceScriptText(const char* text, uint32_t length);

    // Null when NAME is not registered (or was registered with null).
    C_NODE* FindGR(std::string_view name) const;
    C_ANIMATION* FindAnimation(std::string_view name) const;
    C_MORPH* FindMorph(std::string_view name) const;
    // Sets the GR map entry; NODE (may be null) is not owned.
    void RegisterGR(std::string_view name, C_NODE* node);
    // Makes the animation ANIMATION loop on the resource GR as its default animation and
    // starts it now. False when either name is not registered.
    bool PlayAnimationOnGR(std::string_view gr, std::string_view animation);
    // The level's default animations (PlayAnimationOnGR's and the level's background ones),
    // advanced once per frame by the level.
    C_DEFAULT_ANIMATIONS& DefaultAnimations() { return m_defaultAnimations; }
    const C_DEFAULT_ANIMATIONS& DefaultAnimations() const { return m_defaultAnimations; }

    // Whether the map holds NAME at all (a failed load registers null).
    bool HasGR(std::string_view name) const { return m_grs.find(name) != m_grs.end(); }
    bool HasMorph(std::string_view name) const { return m_morphs.find(name) != m_morphs.end(); }
    size_t GRCount() const { return m_grs.size(); }
    size_t AnimationCount() const { return m_animations.size(); }
    const TM_NAME_MAP<C_NODE>& GRs() const { return m_grs; }
    const TM_NAME_MAP<C_ANIMATION>& Animations() const { return m_animations; }
    const TM_NAME_MAP<C_MORPH>& Morphs() const { return m_morphs; }
    const std::vector<TM_REF<C_NODE>>& ResourceList() const { return m_resourceList; }
    const std::vector<C_LISTED>& ObjectList() const { return m_objectList; }

    const C_NAME_REPLACEMENTS& Replacements() const { return m_replacements; }
    bool ReplacementsOn() const { return m_replacementsOn != 0; }
    void SetReplacementsOn(bool on) { m_replacementsOn = on ? 1 : 0; }

private:
    class C_RUN;
    friend class C_RUN;

    // PATH (resource folder + file) with PARTS; null when neither it nor its ".vz" form can be
    // read.
    std::unique_ptr<C_GRO3D> LoadResourceFile(const std::string& path, C_MODEL_PARTS parts) const;

    void AddToObjectList(TM_REF<C_NODE> node);
    void AddToObjectList(TM_REF<C_ANIMATION> animation);

    C_RENDER_CONTEXT& m_context;
    std::string m_levelFolder;
    std::string m_resourceFolder;
    C_GRO3D* m_resourceRoot = nullptr;
    TM_NAME_MAP<C_NODE> m_grs;
    TM_NAME_MAP<C_ANIMATION> m_animations;
    TM_NAME_MAP<C_MORPH> m_morphs;
    std::vector<TM_REF<C_NODE>> m_resourceList;
    std::vector<C_LISTED> m_objectList;
    std::vector<std::unique_ptr<C_MORPH>> m_morphList;
    C_DEFAULT_ANIMATIONS m_defaultAnimations;
    C_NAME_REPLACEMENTS m_replacements;
    uint8_t m_replacementsOn = 0;
};
