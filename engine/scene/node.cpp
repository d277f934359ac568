/*
 * Links nodes into trees, composes their matrices and walks them for search and drawing. The
 * parent link and the parent's child list are separate records: Attach and Detach change both,
 * AddChild and RemoveChild just the list. The re-parenting calls test for a cycle before they
 * touch a matrix or a link, so a refusal leaves the node as it was.
 */
#include "engine/scene/node.h"

#include <algorithm>
#include <cstring>

#include "engine/render/view.h"
#include "platform/ascii.h"

bool NamesEqual(std::string_view a, std::string_view b) {
    return platform::AsciiEqualNoCase(a, b);
}

C_NODE::C_NODE() : TM_REF_COUNTED<C_NODE>(0) {}

void C_NODE::ForgetOwnedChild(C_NODE*) {}

C_NODE::~C_NODE() {
    // The owner must drop its pointer to this node here, or it would later delete the node a
    // second time.
    if (m_owner != nullptr) {
        m_owner->ForgetOwnedChild(this);
    }
    Detach();
    for (C_OBJECT* child : m_children) {
        C_NODE* node = child->AsNode();
        // AddChild leaves the parent link alone, so a listed child may name another parent; that
        // link must survive.
        if (node != nullptr && node->m_parent == this) {
            node->m_parent = nullptr;
        }
    }
    if (m_ownedResources) {
        for (C_OBJECT* resource : *m_ownedResources) {
            delete resource;
        }
    }
}

std::int32_t C_NODE::AddChild(C_OBJECT* child) {
    // Refusing null here lets the loops over m_children call AsNode unchecked.
    if (child == nullptr) {
        return -1;
    }
    return m_children.Append(child);
}

bool C_NODE::RemoveChild(C_OBJECT* child) {
    return m_children.Remove(child);
}

bool C_NODE::IsInSubtree(const C_NODE* node) const {
    // Climbs from the candidate towards the root, so the cost is its depth, not the size of this
    // subtree.
    for (const C_NODE* n = node; n != nullptr; n = n->m_parent) {
        if (n == this) {
            return true;
        }
    }
    return false;
}

bool C_NODE::CanAttachTo(const C_NODE* newParent) const {
    return newParent == nullptr || !IsInSubtree(newParent);
}

bool C_NODE::Attach(C_NODE* newParent) {
    if (!CanAttachTo(newParent)) {
        return false;
    }
    // Detaching first keeps a node re-attached to its current parent from being listed twice; it
    // moves to the end of the list.
    Detach();
    if (newParent != nullptr && newParent->AddChild(this) >= 0) {
        m_parent = newParent;
    }
    return true;
}

void C_NODE::Detach() {
    if (m_parent != nullptr) {
        m_parent->RemoveChild(this);
        m_parent = nullptr;
    }
}

void C_NODE::AddOwnedResource(C_OBJECT* resource) {
    if (resource == nullptr) {
        return;
    }
    if (!m_ownedResources) {
        m_ownedResources = std::make_unique<TM_OBJECT_ARRAY<C_OBJECT>>();
    }
    if (m_ownedResources->Append(resource) < 0) {
        delete resource;  // ownership was handed over; nothing else would free it
    }
}

C_MATRIX C_NODE::GetWorldMatrix() const {
    C_MATRIX world = m_local;
    for (const C_NODE* n = m_parent; n != nullptr; n = n->m_parent) {
        // The parent's matrix goes on the right: with no rotation or scale, a node at x 2 under a
        // parent at x 10 ends at 12.
        world = world * n->m_local;
    }
    return world;
}

void C_NODE::BakeWorldMatrix() {
    m_local = GetWorldMatrix();
}

bool C_NODE::AttachKeepLocal(C_NODE* newParent) {
    if (!CanAttachTo(newParent)) {
        return false;
    }
    // Must precede Attach, which clears the parent link that GetWorldMatrix climbs.
    BakeWorldMatrix();
    return Attach(newParent);
}

bool C_NODE::AttachKeepWorld(C_NODE* newParent) {
    if (!CanAttachTo(newParent)) {
        return false;
    }
    BakeWorldMatrix();
    if (newParent != nullptr) {
        // Without rotation or scale, a node at world x 12 moved under a parent at world x 5 gets
        // local x 7.
        m_local = m_local * MatrixInverse(newParent->GetWorldMatrix());
    }
    return Attach(newParent);
}

void C_NODE::SetName(std::string_view name) {
    // One byte is kept for the terminator, so a 300-byte name is cut to 255.
    const std::size_t n = std::min(name.size(), kNameCapacity - 1);
    std::memcpy(m_name, name.data(), n);
    m_name[n] = '\0';
}

C_NODE* C_NODE::FindByName(std::string_view name) {
    if (NamesEqual(m_name, name)) {
        return this;
    }
    for (C_OBJECT* child : m_children) {
        C_NODE* node = child->AsNode();
        if (node != nullptr) {
            if (C_NODE* found = node->FindByName(name)) {
                return found;
            }
        }
    }
    return nullptr;
}

void C_NODE::RenderChildren(C_VIEW& view) {
    // By index: a pre-render test or a bone step may change a child list while it is drawn,
    // which must not leave an iterator pointing into freed slots.
    for (std::int32_t i = 0; i < m_children.Count(); ++i) {
        if (C_NODE* node = m_children.At(i)->AsNode()) {
            node->Render(view);
        }
    }
}

void C_NODE::Render(C_VIEW& view) {
    if (IsHidden() && !view.DrawsHidden()) {
        return;
    }
    C_MATRIX_STACK& stack = view.MatrixStack();
    // The hidden test returns before this push, and the pop below restores the parent's matrix for
    // the next sibling.
    stack.Push();
    stack.MultiplyLocal(m_local);
    RenderChildren(view);
    stack.Pop();
}
