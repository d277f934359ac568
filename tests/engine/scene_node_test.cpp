/*
 * Checks how scene nodes link into a tree, carry their transforms when moved, and are freed. A
 * node has three separate ties: a parent with its child list, an owner that deletes it, and a
 * reference count whose last Release deletes it. When a node dies by one of these, it has to undo
 * the others, and the tests look at both ends of the link. Make builds named nodes that the
 * fixture frees after the test; nodes created with new are there to be deleted by the code being
 * checked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/gro3d.h"
#include "engine/scene/node.h"

namespace {

void ExpectNear(const C_VECTOR3& actual, const C_VECTOR3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// A child-list entry that answers no type query at all (as a camera answers none of AsNode
// and AsGRO3D).
class C_OPAQUE_OBJECT : public C_OBJECT {};

// Builds trees whose nodes are all freed at the end of the test.
class SceneNodeTest : public ::testing::Test {
protected:
    // The fixture keeps the node until the test is over, so a test must not delete what it gets
    // here. Siblings are listed in the order of the Make calls. Freeing a C_GRO3D through a C_NODE
    // pointer relies on the virtual destructor of C_OBJECT.
    template <class T = C_GRO3D>
    T* Make(const char* name, C_NODE* parent = nullptr) {
        auto node = std::make_unique<T>();
        node->SetName(name);
        if (parent != nullptr) {
            node->Attach(parent);
        }
        T* raw = node.get();
        m_nodes.push_back(std::move(node));
        return raw;
    }

    std::vector<std::string> ChildNames(const C_NODE& node) {
        std::vector<std::string> names;
        for (C_OBJECT* child : node.Children()) {
            names.push_back(child->AsNode() ? child->AsNode()->Name() : "?");
        }
        return names;
    }

private:
    // Any destruction order is fine: nodes unlink themselves from parents and children.
    std::vector<std::unique_ptr<C_NODE>> m_nodes;
};

TEST_F(SceneNodeTest, TypeQueriesPerKind) {
    C_NODE node;
    C_GRO3D gro;
    C_OPAQUE_OBJECT other;
    EXPECT_EQ(node.AsNode(), &node);
    EXPECT_EQ(node.AsGRO3D(), nullptr);
    EXPECT_EQ(gro.AsNode(), &gro);
    EXPECT_EQ(gro.AsGRO3D(), &gro);
    for (C_OBJECT* o : {static_cast<C_OBJECT*>(&node), static_cast<C_OBJECT*>(&gro)}) {
        EXPECT_EQ(o->AsWindow(), nullptr);
        EXPECT_EQ(o->AsBone(), nullptr);
        EXPECT_EQ(o->AsCamera(), nullptr);
    }
    EXPECT_EQ(other.AsNode(), nullptr);
    EXPECT_EQ(other.AsGRO3D(), nullptr);
}

TEST_F(SceneNodeTest, NewNodeDefaults) {
    C_GRO3D g;
    EXPECT_EQ(g.LocalMatrix(), C_MATRIX::Identity());
    EXPECT_EQ(g.Parent(), nullptr);
    EXPECT_STREQ(g.Name(), "");
    EXPECT_EQ(g.RefCount(), 0);  // the count is what is tested: a node starts at 0
    EXPECT_FALSE(g.IsHidden());
    EXPECT_FALSE(g.IsClone());
    EXPECT_TRUE(g.IsPickable());
    EXPECT_FALSE(g.HidesMeshes());
    EXPECT_EQ(g.Mesh(), nullptr);
    // Null rather than an empty list, so callers must check before counting.
    EXPECT_EQ(g.ExtraMeshes(), nullptr);
    EXPECT_EQ(g.OwnedResources(), nullptr);
    EXPECT_EQ(g.LightMask(), 0u);
    EXPECT_EQ(g.RenderStateOverride().off, 1);
    EXPECT_EQ(g.RenderStateOverride().fill, 0);
    EXPECT_EQ(g.RenderStateOverride().depth, 39);
    EXPECT_EQ(g.RenderStateOverride().stencil, 0);
    EXPECT_EQ(g.Bounds().valid, 0);
}

TEST_F(SceneNodeTest, NamesAreCutToTheirCapacity) {
    C_NODE n;
    const std::string longName(300, 'a');
    n.SetName(longName);
    // Of 300 letters the first 255 stay, and the shorter name set next must leave none of them
    // behind.
    EXPECT_EQ(std::string(n.Name()), longName.substr(0, 255));
    n.SetName("Bip01");
    EXPECT_STREQ(n.Name(), "Bip01");
}

TEST_F(SceneNodeTest, FindByNameIsPreOrderAndCaseInsensitive) {
    C_GRO3D* root = Make("Root");
    C_GRO3D* a = Make("A", root);
    // The visiting order is Root, A, A1, Target, TARGET: the deeper node wins because its branch
    // was attached first.
    C_GRO3D* deep = Make("Target", Make("A1", a));
    C_GRO3D* later = Make("TARGET", root);
    EXPECT_EQ(root->FindByName("root"), root);  // the node itself first
    EXPECT_EQ(root->FindByName("target"), deep);
    EXPECT_EQ(root->FindGRO3DByName("tArGeT"), deep);
    EXPECT_EQ(later->FindByName("target"), later);
    EXPECT_EQ(root->FindByName("Targe"), nullptr);  // whole names only
    EXPECT_EQ(root->FindByName("Target2"), nullptr);
    EXPECT_EQ(root->FindByName("A1"), a->FindByName("a1"));
}

TEST_F(SceneNodeTest, EachSearchDescendsThroughItsOwnQuery) {
    C_GRO3D* root = Make("Root");
    // FindByName passes through what answers AsNode, FindGRO3DByName only through what answers
    // AsGRO3D. The plain node Frame therefore cuts off Mesh, although Mesh itself is a C_GRO3D.
    C_NODE* frame = Make<C_NODE>("Frame", root);
    C_GRO3D* underFrame = Make("Mesh", frame);
    C_OPAQUE_OBJECT opaque;
    root->AddChild(&opaque);  // skipped by both searches
    EXPECT_EQ(root->FindByName("mesh"), underFrame);
    EXPECT_EQ(root->FindGRO3DByName("mesh"), nullptr);  // a plain node hides its subtree
    EXPECT_EQ(root->FindGRO3DByName("frame"), nullptr);
    // opaque dies with the test body, before the fixture frees Root, so it must leave the list
    // first or Root would hold a dangling pointer.
    root->RemoveChild(&opaque);
}

TEST_F(SceneNodeTest, RemovingFromTheMiddleMovesTheLastChild) {
    C_GRO3D* root = Make("Root");
    Make("A", root);
    C_GRO3D* b = Make("B", root);
    Make("C", root);
    Make("D", root);
    // The last entry, D, fills the gap at index 1, giving A, D, C. A loop that removes children
    // while stepping forward would skip the entry that was moved.
    EXPECT_TRUE(root->RemoveChild(b));
    EXPECT_EQ(ChildNames(*root), (std::vector<std::string>{"A", "D", "C"}));
    EXPECT_FALSE(root->RemoveChild(b));
    b->SetParent(nullptr);
}

TEST_F(SceneNodeTest, WorldMatrixMultipliesUpToTheRoot) {
    C_GRO3D* root = Make("Root");
    C_GRO3D* mid = Make("Mid", root);
    C_GRO3D* leaf = Make("Leaf", mid);
    root->SetLocalMatrix(MatrixTranslation(0, 0, 100));
    mid->SetLocalMatrix(MatrixRotationY(1.5707964f) * MatrixTranslation(10, 0, 0));
    leaf->SetLocalMatrix(MatrixTranslation(1, 0, 0));
    // The leaf's (1,0,0) is turned to (0,0,-1), then mid shifts it to (10,0,-1) and root to
    // (10,0,99).
    const C_MATRIX world = leaf->GetWorldMatrix();
    // Exact equality, so the walk must multiply in this order and grouping; float products grouped
    // otherwise can differ in the last bits.
    EXPECT_EQ(world, leaf->LocalMatrix() * mid->LocalMatrix() * root->LocalMatrix());
    ExpectNear(world.Translation(), {10, 0, 99});
    leaf->BakeWorldMatrix();
    EXPECT_EQ(leaf->LocalMatrix(), world);
}

TEST_F(SceneNodeTest, AttachKeepWorldAndKeepLocal) {
    C_GRO3D* oldParent = Make("Old");
    C_GRO3D* newParent = Make("New");
    C_GRO3D* child = Make("Child", oldParent);
    oldParent->SetLocalMatrix(MatrixTranslation(0, 3, 0));
    newParent->SetLocalMatrix(MatrixTranslation(10, 0, 0));
    child->SetLocalMatrix(MatrixTranslation(1, 0, 0));

    // The world position is (1,0,0) + (0,3,0) = (1,3,0); under a parent at x = 10 that needs the
    // local position (-9,3,0).
    ASSERT_TRUE(child->AttachKeepWorld(newParent));
    EXPECT_EQ(child->Parent(), newParent);
    EXPECT_EQ(oldParent->Children().Count(), 0);
    EXPECT_EQ(newParent->Children().Find(child), 0);
    ExpectNear(child->LocalMatrix().Translation(), {-9, 3, 0});
    ExpectNear(child->GetWorldMatrix().Translation(), {1, 3, 0});

    // The parent's 3 in y is applied a second time, so world y goes from 3 to 6.
    ASSERT_TRUE(child->AttachKeepLocal(oldParent));
    // The old world matrix becomes the local one: the node moves on screen.
    ExpectNear(child->LocalMatrix().Translation(), {1, 3, 0});
    ExpectNear(child->GetWorldMatrix().Translation(), {1, 6, 0});

    ASSERT_TRUE(child->AttachKeepWorld(nullptr));  // becomes a root where it was
    EXPECT_EQ(child->Parent(), nullptr);
    ExpectNear(child->LocalMatrix().Translation(), {1, 6, 0});
}

TEST_F(SceneNodeTest, AttachKeepWorldUnderATranslatedParent) {
    C_GRO3D* parent = Make("Parent");
    C_GRO3D* child = Make("Child");
    parent->SetLocalMatrix(MatrixTranslation(10, 0, 0));
    ASSERT_TRUE(child->AttachKeepWorld(parent));
    ExpectNear(child->LocalMatrix().Translation(), {-10, 0, 0});
    ExpectNear(child->GetWorldMatrix().Translation(), {0, 0, 0});
}

TEST_F(SceneNodeTest, AttachKeepWorldUnderASingularParentKeepsTheWorldMatrix) {
    C_GRO3D* flat = Make("Flat");
    C_GRO3D* child = Make("Child");
    flat->SetLocalMatrix(MatrixScaling(1, 0, 1));
    child->SetLocalMatrix(MatrixTranslation(1, 2, 3));
    // A scale of 0 has no inverse, so no local matrix can hold the child in place. It is attached
    // all the same, and under the flat parent its world y becomes 0.
    ASSERT_TRUE(child->AttachKeepWorld(flat));
    EXPECT_EQ(child->LocalMatrix(), MatrixTranslation(1, 2, 3));
}

TEST_F(SceneNodeTest, AttachingUnderItsOwnSubtreeIsRefused) {
    C_GRO3D* root = Make("Root");
    C_GRO3D* mid = Make("Mid", root);
    C_GRO3D* leaf = Make("Leaf", mid);
    mid->SetLocalMatrix(MatrixTranslation(5, 0, 0));
    const C_MATRIX before = mid->LocalMatrix();
    // Each of these calls would close a loop in the parent chain, and a walk up to the root would
    // never end. A refusal must come before the parent or the matrix is changed.
    EXPECT_FALSE(mid->AttachKeepWorld(leaf));
    EXPECT_FALSE(mid->AttachKeepLocal(mid));
    EXPECT_FALSE(mid->Attach(leaf));
    EXPECT_EQ(mid->Parent(), root);
    EXPECT_EQ(mid->LocalMatrix(), before);
    EXPECT_TRUE(leaf->Attach(root));  // upwards is fine
    EXPECT_EQ(ChildNames(*root), (std::vector<std::string>{"Mid", "Leaf"}));
}

TEST_F(SceneNodeTest, ReleaseDeletesWhenTheLastReferenceGoes) {
    C_GRO3D* parent = Make("Parent");
    // Not built with Make, since the fixture would delete it a second time.
    auto* shared = new C_GRO3D;  // freed by Release
    shared->Attach(parent);
    // The count is what is tested: AddRef and Release are called by hand.
    shared->AddRef();
    shared->AddRef();
    // Attach took no reference: two AddRef calls and one Release leave 1. After the next Release
    // the pointer is dead.
    EXPECT_EQ(shared->Release(), 1);
    EXPECT_EQ(parent->Children().Count(), 1);
    EXPECT_EQ(shared->Release(), 0);  // deleted: it left its parent's list on the way
    EXPECT_EQ(parent->Children().Count(), 0);

    // Again the count under test: a Release at 0.
    C_GRO3D unshared;
    // The count must not fall to -1, and a delete would be wrong because this node lives on the
    // stack.
    EXPECT_EQ(unshared.Release(), 0);  // nothing held it: nothing is deleted
    EXPECT_EQ(unshared.RefCount(), 0);
}

TEST_F(SceneNodeTest, DestroyingANodeUnlinksBothWays) {
    C_GRO3D* keeper = Make("Keeper");
    C_GRO3D* orphan = Make("Orphan");
    {
        // middle goes out of scope while it has both a parent and a child. Orphan lives on without
        // a parent, because attaching does not pass ownership.
        C_GRO3D middle;
        middle.Attach(keeper);
        orphan->Attach(&middle);
        EXPECT_EQ(keeper->Children().Count(), 1);
    }
    EXPECT_EQ(keeper->Children().Count(), 0);
    EXPECT_EQ(orphan->Parent(), nullptr);
}

TEST_F(SceneNodeTest, OwnedChildrenAreDeletedOthersLeftAlone) {
    C_GRO3D* kept = Make("Kept");
    auto owner = std::make_unique<C_GRO3D>();
    auto* owned = new C_GRO3D;
    auto* grandchild = new C_GRO3D;
    // Attach makes the tree link and AddOwnedChild hands over deletion; each is called for itself.
    // Deleting owner takes owned and, through it, grandchild, while kept is only attached and
    // survives.
    owned->Attach(owner.get());
    owner->AddOwnedChild(owned);
    grandchild->Attach(owned);
    owned->AddOwnedChild(grandchild);
    kept->Attach(owner.get());
    ASSERT_EQ(owner->OwnedChildren()->Count(), 1);
    owner.reset();  // the sanitizer build would report a leak or a double delete here
    EXPECT_EQ(kept->Parent(), nullptr);
}

TEST_F(SceneNodeTest, AnOwnedChildDeletedElsewhereLeavesItsOwnersList) {
    auto owner = std::make_unique<C_GRO3D>();
    auto* shared = new C_GRO3D;
    shared->Attach(owner.get());
    owner->AddOwnedChild(shared);
    EXPECT_EQ(shared->Owner(), owner.get());
    // A registry keeps it, then lets go: it is deleted now. The count is what is tested, so
    // AddRef and Release are called by hand.
    shared->AddRef();
    // shared is deleted while owner still lists it, so its destructor must leave both lists, or
    // owner.reset() would delete it again.
    EXPECT_EQ(shared->Release(), 0);
    EXPECT_EQ(owner->OwnedChildren()->Count(), 0);
    EXPECT_EQ(owner->Children().Count(), 0);
    owner.reset();  // no second delete (the sanitizer build would report it)
}

TEST_F(SceneNodeTest, AnOwnedChildHasOneOwner) {
    auto first = std::make_unique<C_GRO3D>();
    auto second = std::make_unique<C_GRO3D>();
    auto* child = new C_GRO3D;
    first->AddOwnedChild(child);
    first->AddOwnedChild(child);  // already owned here: nothing changes
    EXPECT_EQ(first->OwnedChildren()->Count(), 1);
    // The new owner takes the child from the old one, so just one of them deletes it. No parent is
    // set here: ownership works without a tree link.
    second->AddOwnedChild(child);
    EXPECT_EQ(first->OwnedChildren()->Count(), 0);
    EXPECT_EQ(child->Owner(), second.get());
    first.reset();
    second.reset();  // deletes the child once
}

TEST_F(SceneNodeTest, OwnedResourcesAreDeletedWithTheNode) {
    // Counts destructor runs through a pointer to a variable outside the node's scope, which can
    // still be read once the node is gone.
    struct C_TRACKED : C_OBJECT {
        explicit C_TRACKED(int* counter) : counter(counter) {}
        ~C_TRACKED() override { ++*counter; }
        int* counter;
    };
    int deleted = 0;
    {
        C_NODE node;
        node.AddOwnedResource(new C_TRACKED(&deleted));
        node.AddOwnedResource(new C_TRACKED(&deleted));
        // A null resource is not stored, hence the count of 2.
        node.AddOwnedResource(nullptr);
        EXPECT_EQ(node.OwnedResources()->Count(), 2);
    }
    EXPECT_EQ(deleted, 2);
}

TEST_F(SceneNodeTest, LightBits) {
    C_GRO3D g;
    g.SetLightBitIndex(0);
    g.SetLightBitIndex(2);
    // Bits 0 and 2 give 1 + 4, and 33 & 31 = 1 adds 2, making 7: an index above 31 wraps around
    // instead of being refused.
    g.SetLightBitIndex(33);  // & 31
    EXPECT_EQ(g.LightMask(), 0b111u);
    g.ClearLightMask();
    EXPECT_EQ(g.LightMask(), 0u);
}

}  // namespace
