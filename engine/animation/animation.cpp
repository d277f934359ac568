/*
 * Pairs scene nodes with key-frame tracks and moves the nodes forward in time. An animation is a
 * list of entries, gathered from a tree or matched by name onto another one. Attaching it, at once
 * or through a cross-fade, fills the controller kept on each target node; stepping then reads that
 * controller, first blending towards the rest pose and afterwards sampling the track. Animations
 * bound from one another point at the same tracks, so they share the repeat and finished flags and
 * the keys. The default table builds on this and returns nodes to their default when another
 * animation has ended.
 */
#include "engine/animation/animation.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace {

// The node is stored both as target and as source, which marks the entry as driving itself;
// SetAnimation and the destructor test for that. A child that is not a node is skipped together
// with whatever hangs below it.
void CollectTracks(C_NODE* node, std::vector<C_ANIMATION::C_ENTRY>* entries) {
    if (C_ANIM_TRACK* track = node->Animation().track) {
        entries->push_back({node, track, node});
    }
    for (C_OBJECT* child : node->Children()) {
        if (C_NODE* n = child->AsNode()) {
            CollectTracks(n, entries);
        }
    }
}

// Depth first, with the node itself tested before its children, so the first match in tree order
// wins when names repeat. Nodes already matched are not excluded: two source entries can land on
// one target, and the one attached last then drives it.
C_NODE* FindMatch(C_NODE* node, const char* name, const C_NAME_REPLACEMENTS* replacements) {
    if (AnimationNamesMatch(name, node->Name(), replacements)) {
        return node;
    }
    for (C_OBJECT* child : node->Children()) {
        if (C_NODE* n = child->AsNode()) {
            if (C_NODE* found = FindMatch(n, name, replacements)) {
                return found;
            }
        }
    }
    return nullptr;
}

// Position of the first occurrence of PART in TEXT, compared case-sensitively (the
// replacement table is written with the names' own spelling).
bool ReplaceFirst(std::string_view text, std::string_view part, std::string_view by,
                  std::string* out) {
    // An empty part would be found at position 0 and would merely put the other part in front of
    // the name.
    if (part.empty()) {
        return false;
    }
    const size_t at = text.find(part);
    if (at == std::string_view::npos) {
        return false;
    }
    // With text "A_Arm", part "A_" and by "B_", the prefix is empty, "B_" follows and the rest
    // "Arm" completes "B_Arm".
    out->assign(text.substr(0, at));
    out->append(by);
    out->append(text.substr(at + part.size()));
    return true;
}

// Restarts the target's controller on a new track. A previousTime of 0 means that no step has been
// taken yet, so the first step adds no elapsed time. Blending is switched off here, which is why
// CrossFade sets its blend fields after this call.
void Attach(C_NODE* target, C_ANIM_TRACK* track, float keyDuration) {
    C_ANIM_CONTROLLER& c = target->Animation();
    c.track = track;
    track->finished = 0;
    c.elapsed = 0.0f;
    c.previousTime = 0;
    c.blending = 0;
    c.blendFactor = 0.0f;
    c.keyDuration = keyDuration;
}

// A target that has meanwhile been given another animation's track keeps it, because the pointers
// are compared first. The node's current pointer is left for the caller to replace.
void DetachCurrent(C_NODE* node) {
    C_ANIMATION* current = node->Animation().current;
    if (current == nullptr) {
        return;
    }
    for (const C_ANIMATION::C_ENTRY& e : current->Entries()) {
        if (e.target->Animation().track == e.track) {
            e.target->Animation().track = nullptr;
        }
    }
}

C_QUATERNION RotationOf(const C_MATRIX& m) {
    C_VECTOR3 scale;
    C_VECTOR3 translation;
    C_QUATERNION q;
    DecomposeMatrix(m, &scale, &q, &translation);
    return q;
}

// The result is built from rotation and translation alone. With jumpTranslation the target's
// translation holds from the first blended step on, while the rotation still turns gradually.
void EvaluateBlend(C_NODE* node) {
    C_ANIM_CONTROLLER& c = node->Animation();
    C_MATRIX out = MatrixRotationQuaternion(
        QuaternionSlerp(RotationOf(c.blendStart), RotationOf(c.blendTarget), c.blendFactor));
    const C_VECTOR3 start = c.blendStart.Translation();
    const C_VECTOR3 target = c.blendTarget.Translation();
    out.SetTranslation(c.jumpTranslation ? target : Vec3Lerp(start, target, c.blendFactor));
    node->SetLocalMatrix(out);
}

void CrossFade(C_NODE* node, C_ANIMATION* animation, float durationMs, const C_PARTIAL_FADE& fade) {
    // Without a current animation there is no pose worth blending from, and without a new one
    // nothing to blend to, so both cases become an immediate switch.
    if (node->Animation().current == nullptr || animation == nullptr) {
        SetAnimation(node, animation);
        return;
    }
    node->Animation().current = animation;
    int32_t index = 0;
    for (const C_ANIMATION::C_ENTRY& e : animation->Entries()) {
        C_NODE* target = e.target;
        C_ANIM_CONTROLLER& c = target->Animation();
        // Taken by value, because the target's own matrix may be overwritten below and, for an
        // entry that drives itself, source and target are the same node.
        const C_MATRIX rest = e.source ? e.source->LocalMatrix() : target->LocalMatrix();
        const bool atOnce = index++ < fade.count;
        // The pose the target shows now is where the blend starts (for targets of the old
        // animation this is the pose it left them in).
        c.blendStart = target->LocalMatrix();
        if (atOnce) {
            target->SetLocalMatrix(rest);
            c.blendStart = rest;
        }
        c.blendTarget = rest;
        Attach(target, e.track, animation->KeyDuration());
        // Attach has left blending off, so these entries start on their first key and play from
        // the next step while the others are still fading.
        if (atOnce && !fade.blendFirst) {
            e.track->ApplyExactKey(e.track->firstKey, &target->LocalMatrix());
            continue;
        }
        c.blending = 1;
        c.blendDuration = durationMs;
        c.jumpTranslation = fade.jumpTranslation ? 1 : 0;
        if (fade.jumpTranslation) {
            target->LocalMatrix().SetTranslation(rest.Translation());
        }
    }
}

}  // namespace

bool AnimationNamesMatch(const char* sourceName, const char* targetName,
                         const C_NAME_REPLACEMENTS* replacements) {
    if (NamesEqual(sourceName, targetName)) {
        return true;
    }
    if (replacements == nullptr) {
        return false;
    }
    std::string replaced;
    for (const auto& [a, b] : *replacements) {
        if (ReplaceFirst(sourceName, a, b, &replaced) && NamesEqual(replaced, targetName)) {
            return true;
        }
        if (ReplaceFirst(sourceName, b, a, &replaced) && NamesEqual(replaced, targetName)) {
            return true;
        }
    }
    return false;
}

// ---- C_ANIMATION -----------------------------------------------------------------------------

C_ANIMATION* C_ANIMATION::FromTree(std::unique_ptr<C_NODE> root) {
    // The entries hold plain pointers into the tree. Moving the unique_ptr afterwards does not
    // move the nodes, so those pointers stay valid.
    C_ANIMATION* a = FromSubtree(root.get());
    a->m_ownedRoot = std::move(root);
    return a;
}

C_ANIMATION* C_ANIMATION::FromSubtree(C_NODE* root) {
    C_ANIMATION* a = new C_ANIMATION();
    if (root != nullptr) {
        CollectTracks(root, &a->m_entries);
    }
    return a;
}

C_ANIMATION* C_ANIMATION::Bind(C_NODE* targetRoot, C_ANIMATION* source,
                               const C_NAME_REPLACEMENTS* replacements) {
    if (targetRoot == nullptr || source == nullptr) {
        return nullptr;
    }
    C_ANIMATION* a = new C_ANIMATION();
    a->m_keyDuration = source->m_keyDuration;
    // The new entries point at the source's tracks and nodes. Holding the source keeps a tree that
    // it owns alive for as long as this animation exists.
    a->m_boundFrom = TM_REF<C_ANIMATION>(source);
    for (const C_ENTRY& e : source->m_entries) {
        if (C_NODE* target = FindMatch(targetRoot, e.target->Name(), replacements)) {
            // The rest pose is the source's own target node, whose matrix is read when the
            // animation is attached and not copied now.
            a->m_entries.push_back({target, e.track, e.target});
        }
    }
    return a;
}

C_ANIMATION::~C_ANIMATION() {
    for (const C_ENTRY& e : m_entries) {
        // Entries that drive themselves keep their track, since the node's track pointer is what
        // CollectTracks reads to build an animation from the tree.
        if (e.target->Animation().track == e.track && e.target != e.source) {
            e.target->Animation().track = nullptr;
        }
        if (e.target->Animation().current == this) {
            e.target->Animation().current = nullptr;
        }
    }
    // The animation bound from goes first, then the tree this one was built from.
    m_boundFrom.Reset();
    m_ownedRoot.reset();
}

void C_ANIMATION::SetRepeat(bool repeat) {
    // The flag sits on the track, so this also changes other animations that use the same tracks.
    for (const C_ENTRY& e : m_entries) {
        e.track->repeat = repeat ? 1 : 0;
    }
}

bool C_ANIMATION::Finished() const {
    // Sampling a repeating track does not set its flag, and Attach clears it, so an animation with
    // a repeating track does not end by itself.
    return std::all_of(m_entries.begin(), m_entries.end(),
                       [](const C_ENTRY& e) { return e.track->finished != 0; });
}

namespace {

template <class KEY>
void AppendCopies(std::vector<KEY>* keys, int32_t n, int64_t period) {
    // The count is fixed before anything is appended, so that copies are not copied again. Keys at
    // 0 and 10 with n = 2 and period 11 become 0, 10, 11, 21, 22, 32, still in ascending order as
    // FindKeyPair needs.
    const size_t count = keys->size();
    keys->reserve(count * (static_cast<size_t>(n) + 1));
    for (int32_t i = 1; i <= n; ++i) {
        for (size_t k = 0; k < count; ++k) {
            KEY copy = (*keys)[k];
            copy.time = static_cast<int32_t>(copy.time + i * period);
            keys->push_back(copy);
        }
    }
}

}  // namespace

void C_ANIMATION::Expand(int32_t n) {
    // One period for all tracks keeps them in step: tracks ending at 20 and 30 are both shifted by
    // 31 per copy. Starting from -1 makes the period 0 for an animation without entries, which is
    // then refused.
    int64_t largest = -1;
    for (const C_ENTRY& e : m_entries) {
        largest = std::max<int64_t>(largest, e.track->lastKey);
    }
    const int64_t period = largest + 1;
    // Key times are 32-bit: an expansion whose times would not fit is refused.
    if (period <= 0 || n <= 0 || period * (static_cast<int64_t>(n) + 1) > INT32_MAX) {
        return;
    }
    // Tracks shared by several animations are expanded once.
    std::vector<C_ANIM_TRACK*> done;
    for (const C_ENTRY& e : m_entries) {
        C_ANIM_TRACK* t = e.track;
        if (!t->HasKeys() || std::find(done.begin(), done.end(), t) != done.end()) {
            continue;
        }
        done.push_back(t);
        AppendCopies(&t->positionKeys, n, period);
        AppendCopies(&t->rotationKeys, n, period);
        AppendCopies(&t->scaleKeys, n, period);
        AppendCopies(&t->matrixKeys, n, period);
        t->lastKey = static_cast<int32_t>(period * n - 1);
        t->wrapLength = static_cast<int32_t>(period * n - t->firstKey);
        t->duration *= static_cast<float>(n + 1);
    }
}

bool C_ANIMATION::RotateAboutZ(const char* nodeName, float angle) {
    const C_MATRIX r = MatrixRotationZ(angle);
    for (const C_ENTRY& e : m_entries) {
        if (!NamesEqual(e.target->Name(), nodeName)) {
            continue;
        }
        for (C_MATRIX_KEY& k : e.track->matrixKeys) {
            // The rotation is multiplied on the right, so it acts after the key's own transform
            // and turns the key's translation about the parent's origin too. The separate parts
            // must be recomputed, because interpolation reads them and not the matrix.
            k.matrix = k.matrix * r;
            DecomposeMatrix(k.matrix, &k.scale, &k.rotation, &k.translation);
        }
        e.target->SetLocalMatrix(e.target->LocalMatrix() * r);
        return true;
    }
    return false;
}

// ---- controller operations --------------------------------------------------------------------

void SetAnimation(C_NODE* node, C_ANIMATION* animation) {
    if (node == nullptr) {
        return;
    }
    // Detaching has to come before attaching: if the new animation uses the same tracks, doing it
    // afterwards would clear the pointers just set.
    DetachCurrent(node);
    node->Animation().current = animation;
    if (animation == nullptr) {
        return;
    }
    for (const C_ANIMATION::C_ENTRY& e : animation->Entries()) {
        // The rest pose goes in first because the first key may cover only part of the matrix, or
        // be absent; what it does not write then shows the rest pose.
        if (e.source != nullptr && e.source != e.target) {
            e.target->SetLocalMatrix(e.source->LocalMatrix());
        }
        Attach(e.target, e.track, animation->KeyDuration());
        e.track->ApplyExactKey(e.track->firstKey, &e.target->LocalMatrix());
    }
}

void CrossFadeAnimation(C_NODE* node, C_ANIMATION* animation, float durationMs, bool jump) {
    if (node != nullptr) {
        CrossFade(node, animation, durationMs, {.jumpTranslation = jump});
    }
}

void PartialCrossFadeAnimation(C_NODE* node, C_ANIMATION* animation, float durationMs,
                               const C_PARTIAL_FADE& fade) {
    if (node != nullptr) {
        CrossFade(node, animation, durationMs, fade);
    }
}

bool StepController(C_NODE* node, uint32_t time) {
    if (node->IsHidden()) {
        return false;
    }
    C_ANIM_CONTROLLER& c = node->Animation();
    if (c.paused) {
        return false;
    }
    // A node without a track still counts as stepped, so UpdateAnimation goes on to its children.
    if (c.track == nullptr) {
        return true;
    }
    // A clock that went backwards adds nothing rather than a negative step.
    if (c.previousTime != 0 && time > c.previousTime) {
        c.elapsed += static_cast<float>(time - c.previousTime);
    }
    if (c.blending) {
        // A duration of zero gives 2, which passes the test below and ends the blend in this very
        // step.
        c.blendFactor = c.blendDuration > 0.0f ? c.elapsed / c.blendDuration : 2.0f;
        if (c.blendFactor > 1.0f) {
            c.blendFactor = 1.0f;
            EvaluateBlend(node);
            c.blending = 0;
            // The track starts from its beginning after the blend. With a 200 ms blend and 250 ms
            // elapsed, the factor 1.25 is cut to 1, the extra 50 ms are dropped, and storing 0 as
            // the previous time makes the next step sample the track at elapsed 0.
            c.elapsed = 0.0f;
            time = 0;
        } else {
            EvaluateBlend(node);
        }
    } else {
        // A controller without a key duration of its own falls back on the node's value.
        const float k = c.keyDuration > 0.0f ? c.keyDuration : node->MsPerKey();
        c.track->Sample(c.elapsed, k, &node->LocalMatrix());
    }
    c.previousTime = time;
    return true;
}

void UpdateAnimation(C_NODE* node, uint32_t time) {
    if (node == nullptr || !StepController(node, time)) {
        return;
    }
    // By index: a child list is not expected to change here, but an index never dangles.
    const TM_OBJECT_ARRAY<C_OBJECT>& children = node->Children();
    for (int32_t i = 0; i < children.Count(); ++i) {
        if (C_NODE* child = children.At(i)->AsNode()) {
            UpdateAnimation(child, time);
        }
    }
}

void UpdateCurrentAnimation(C_NODE* node, uint32_t time) {
    if (node == nullptr || node->Animation().current == nullptr) {
        return;
    }
    for (const C_ANIMATION::C_ENTRY& e : node->Animation().current->Entries()) {
        if (!StepController(e.target, time)) {
            return;
        }
    }
}

// ---- C_DEFAULT_ANIMATIONS ----------------------------------------------------------------------

void C_DEFAULT_ANIMATIONS::Set(C_NODE* node, C_ANIMATION* animation, uint32_t returnDelay) {
    for (C_ENTRY& e : m_entries) {
        if (e.node == node) {
            // Replacing an entry also clears its waiting state, so a return already being timed
            // starts over.
            e = {node, animation, returnDelay, 0, 0};
            return;
        }
    }
    m_entries.push_back({node, animation, returnDelay, 0, 0});
}

void C_DEFAULT_ANIMATIONS::Remove(const C_NODE* node) {
    std::erase_if(m_entries, [node](const C_ENTRY& e) { return e.node == node; });
}

C_ANIMATION* C_DEFAULT_ANIMATIONS::Find(const C_NODE* node) const {
    for (const C_ENTRY& e : m_entries) {
        if (e.node == node) {
            return e.animation;
        }
    }
    // Null means either that the node has no entry or that its entry names no animation.
    return nullptr;
}

void C_DEFAULT_ANIMATIONS::Manage(uint32_t time) {
    for (C_ENTRY& e : m_entries) {
        if (e.node->IsHidden()) {
            continue;
        }
        C_ANIMATION* current = e.node->Animation().current;
        if (current == e.animation) {
            UpdateAnimation(e.node, time);
            continue;
        }
        // An animation other than the default is not advanced here; whoever started it has to step
        // it. A node with no current animation counts as finished.
        if (current != nullptr && !current->Finished()) {
            continue;
        }
        if (e.returnDelay != 0) {
            if (!e.waiting) {
                e.waiting = 1;
                e.noted = time;
                continue;
            }
            // With a delay of 250 noted at 1000, the node still waits at 1250 and returns at 1251.
            // The unsigned difference stays correct when the clock wraps round.
            if (time - e.noted <= e.returnDelay) {
                continue;
            }
        }
        SetAnimation(e.node, e.animation);
        e.waiting = 0;
        e.noted = 0;
    }
}
