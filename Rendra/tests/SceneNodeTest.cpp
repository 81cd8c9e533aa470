// The node hierarchy: adding, moving and removing children with their references, searches,
// bounds of subtrees and world transforms.
#include "SceneTestSupport.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using gfx::Vec3;
using rendratest::Box;
using rendratest::Journal;
using rendratest::JournalNode;
using rendratest::NewNode;
using rendratest::Only;

// Fixture that follows node lifetimes through a journal of text lines and through reference
// counts. Nodes from Make carry one reference that belongs to the owned list, so a test may still
// look at them after their parent drops them. Nodes from MakeUnder belong to their parent alone
// and must not be released by the test, and their pointers dangle once the parent lets go.
class SceneNodeTest : public ::testing::Test {
protected:
    // Runs before the members are destroyed, so a node that dies here can still write its last
    // line into the journal.
    void TearDown() override {
        for (JournalNode* node : owned) {
            node->Release();
        }
    }
    // A node whose creator's reference the fixture gives back at the end.
    JournalNode* Make(const char* name) {
        JournalNode* node = NewNode(&journal, name);
        owned.push_back(node);
        return node;
    }
    // A node whose creator's reference is given back at once: its parent keeps it alive.
    JournalNode* MakeUnder(ISceneNode* parent, const char* name) {
        // AddChild has to come before Release. The new node holds one reference, the parent makes
        // it two, and Release brings it back to one. The other way round the count would reach
        // zero before the parent held the node.
        JournalNode* node = NewNode(&journal, name);
        parent->AddChild(node);
        node->Release();
        return node;
    }
    // Asks the journal and not the node, which may no longer exist. It matches the whole line, for
    // example "C.~", so two nodes sharing a name in one test could not be told apart.
    bool Destroyed(const char* name) const {
        return std::find(journal.begin(), journal.end(), std::string(name) + ".~") != journal.end();
    }

    Journal journal;
    std::vector<JournalNode*> owned;
};

TEST_F(SceneNodeTest, AddingANodeWithAParentMovesIt) {
    JournalNode* a = Make("A");
    JournalNode* b = Make("B");
    JournalNode* c = Make("C");
    ASSERT_EQ(a->AddChild(c), gfx::kOk);
    // One reference from Make and one from the parent.
    EXPECT_EQ(c->GetRefCount(), 2);
    EXPECT_EQ(c->GetParent(), a);

    ASSERT_EQ(b->AddChild(c), gfx::kOk);
    EXPECT_EQ(c->GetRefCount(), 2); // the new parent's reference for the old one's
    EXPECT_EQ(c->GetParent(), b);
    EXPECT_EQ(a->GetChildCount(), 0);
    ASSERT_EQ(b->GetChildCount(), 1);
    EXPECT_EQ(b->GetChild(0), c);
}

// The reference held by A is the only one C has. A move that dropped it before B took its own
// would bring the count to zero and destroy C halfway.
TEST_F(SceneNodeTest, ANodeHeldOnlyByItsParentSurvivesAMove) {
    JournalNode* a = Make("A");
    JournalNode* b = Make("B");
    JournalNode* c = MakeUnder(a, "C");
    EXPECT_EQ(c->GetRefCount(), 1);
    ASSERT_EQ(b->AddChild(c), gfx::kOk);
    EXPECT_FALSE(Destroyed("C"));
    EXPECT_EQ(c->GetRefCount(), 1);
    EXPECT_EQ(c->GetParent(), b);
}

TEST_F(SceneNodeTest, AddingToTheSameParentMovesTheChildToTheEnd) {
    JournalNode* a = Make("A");
    JournalNode* c = MakeUnder(a, "C");
    JournalNode* d = MakeUnder(a, "D");
    // The order C, D becomes D, C. The count stays at two because the child is taken out of its
    // old place, not listed twice.
    ASSERT_EQ(a->AddChild(c), gfx::kOk);
    ASSERT_EQ(a->GetChildCount(), 2);
    EXPECT_EQ(a->GetChild(0), d);
    EXPECT_EQ(a->GetChild(1), c);
    EXPECT_EQ(c->GetRefCount(), 1);
    EXPECT_EQ(a->IndexOfChild(c), 1);
    // A null child is refused with kPointer and leaves the list as it was.
    EXPECT_EQ(a->AddChild(nullptr), gfx::kPointer);
    EXPECT_EQ(a->GetChildCount(), 2);
}

TEST_F(SceneNodeTest, RemovingReleasesTheParentsReference) {
    JournalNode* a = Make("A");
    JournalNode* kept = Make("Kept");
    JournalNode* stranger = Make("Stranger");
    a->AddChild(kept);
    JournalNode* dropped = MakeUnder(a, "Dropped");

    // Removing a node that is not a child reports kFail and touches nothing.
    EXPECT_EQ(a->RemoveChild(stranger), gfx::kFail);
    EXPECT_EQ(a->GetChildCount(), 2);

    EXPECT_EQ(a->RemoveChild(kept), gfx::kOk);
    EXPECT_EQ(kept->GetRefCount(), 1);
    EXPECT_EQ(kept->GetParent(), nullptr);
    EXPECT_FALSE(Destroyed("Kept"));

    // The parent held the last reference, so this call destroys the node. After it the pointer is
    // dead and only the journal is asked, by name.
    EXPECT_EQ(a->RemoveChild(dropped), gfx::kOk);
    EXPECT_TRUE(Destroyed("Dropped"));
    EXPECT_EQ(a->GetChildCount(), 0);
}

TEST_F(SceneNodeTest, RemoveDescendantSearchesTwoLevels) {
    struct Case {
        const char* target;
        gfx::Result result;
    };
    const Case cases[] = {{"Child", gfx::kOk}, {"Grandchild", gfx::kOk}, {"GreatGrandchild", gfx::kFail}};
    // Each case builds its own chain of four, because a successful removal changes the tree. The
    // roots of earlier turns stay in the owned list until TearDown.
    for (const Case& c : cases) {
        JournalNode* root = Make("Root");
        JournalNode* child = MakeUnder(root, "Child");
        JournalNode* grandchild = MakeUnder(child, "Grandchild");
        MakeUnder(grandchild, "GreatGrandchild");
        // FindDescendant reaches the third level below the root, which RemoveDescendant does not.
        // That is why GreatGrandchild is found here and still gives kFail below.
        ISceneNode* target = root->FindDescendant(c.target);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(root->RemoveDescendant(target), c.result) << c.target;
        // Searched by name, since a removed target was held only by its parent and is already
        // destroyed. The name must be gone exactly when the removal reported kOk.
        EXPECT_EQ(root->FindDescendant(c.target) == nullptr, c.result == gfx::kOk) << c.target;
    }
}

TEST_F(SceneNodeTest, SearchesCompareNamesExactly) {
    JournalNode* root = Make("Root");
    JournalNode* first = MakeUnder(root, "Ship");
    JournalNode* inner = MakeUnder(first, "Engine");
    JournalNode* second = MakeUnder(root, "Engine");
    MakeUnder(root, "Root");

    EXPECT_EQ(root->FindDescendant("Root"), root); // itself, though a child shares the name
    EXPECT_EQ(root->FindDescendant("root"), nullptr);
    EXPECT_EQ(root->FindDescendant("Engine"), inner); // pre-order, depth first
    // FindChild looks at direct children only, so it passes over the Engine inside Ship and gives
    // the second one.
    EXPECT_EQ(root->FindChild("Engine"), second);
    EXPECT_EQ(root->FindChild("Nothing"), nullptr);
    EXPECT_TRUE(second->HasSameName(inner));
    EXPECT_FALSE(second->HasSameName(first));
}

// The answer of a plain pre-order walk, as FindDescendant gives it without a table.
ISceneNode* WalkFor(ISceneNode* node, const std::string& name) {
    // The node is tested before its children, so of several nodes with one name the first in
    // pre-order wins.
    if (name == node->GetName()) {
        return node;
    }
    for (int i = 0; i < node->GetChildCount(); ++i) {
        if (ISceneNode* found = WalkFor(node->GetChild(i), name)) {
            return found;
        }
    }
    return nullptr;
}

// Appends the node and its subtree in pre-order. The pointers carry no reference and hold only
// until the tree next changes.
void Collect(ISceneNode* node, std::vector<ISceneNode*>& out) {
    out.push_back(node);
    for (int i = 0; i < node->GetChildCount(); ++i) {
        Collect(node->GetChild(i), out);
    }
}

// Adds, moves, removes, renames and clears at random in a tree whose root (and an inner node)
// keep a name table; after every step each name is searched in both and must give the walk's
// answer, shared names, names gone and renamed nodes included.
TEST_F(SceneNodeTest, AnIndexedSubtreeAnswersAsTheWalkAfterEveryChange) {
    JournalNode* root = Make("Root");
    JournalNode* inner = MakeUnder(root, "Inner");
    JournalNode* loose = Make("Loose"); // a detached subtree nodes move in and out of
    // The list is short and includes the names of the three fixed nodes and the empty name, so
    // shared names come up often.
    const std::vector<std::string> names = {"Ship", "Star", "Engine", "Root", "Inner", "Loose", "Dust", ""};
    // The seed is fixed, so a step number printed by a failure leads to the same tree on the next
    // run.
    std::mt19937 random(104);
    const auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
    for (int i = 0; i < 6; ++i) {
        MakeUnder(i % 2 == 0 ? static_cast<ISceneNode*>(root) : inner, names[pick(names.size())].c_str());
    }
    // The tables are switched on when the tree already has nodes, so they must take in those as
    // well as later ones.
    inner->EnableNameIndex();
    root->EnableNameIndex();
    for (int step = 0; step < 600; ++step) {
        // Gathered anew at each step, because the step before may have destroyed nodes and left
        // old pointers dangling.
        std::vector<ISceneNode*> nodes;
        Collect(root, nodes);
        Collect(loose, nodes);
        ISceneNode* node = nodes[pick(nodes.size())];
        ISceneNode* other = nodes[pick(nodes.size())];
        // Two of the six outcomes add a node and one removes a node. Clearing needs a further one
        // in eight, about one step in 48, so the trees have time to grow between clearings.
        switch (pick(6)) {
        case 0: // a new node, under any node of either tree
        case 1:
            MakeUnder(node, names[pick(names.size())].c_str());
            break;
        case 2: // a move, unless it would put a node under itself or move a top
            // Inner is never moved here, never removed in case 3, and the root is never cleared.
            // Together these guards keep inner alive under the root, whose reference is the only
            // one it has.
            if (node != root && node != loose && node != inner) {
                bool cycle = false;
                // Walks up from the new parent, starting with that node itself, so putting a node
                // under itself counts as a cycle too.
                for (ISceneNode* up = other; up != nullptr; up = up->GetParent()) {
                    cycle = cycle || up == node;
                }
                if (!cycle) {
                    other->AddChild(node);
                }
            }
            break;
        case 3:
            node->SetName(names[pick(names.size())].c_str());
            break;
        case 4:
            if (node->GetParent() != nullptr && node != inner) {
                // Every node that gets here is held by its parent alone, so removal destroys it,
                // and its subtree goes with it.
                node->GetParent()->RemoveChild(node);
            }
            break;
        default:
            if (pick(8) == 0 && node != root) {
                node->RemoveAllChildren();
            }
            break;
        }
        for (const std::string& name : names) {
            // Compares pointers, not names: with duplicates the table must give the very node that
            // comes first in pre-order.
            ASSERT_EQ(root->FindDescendant(name.c_str()), WalkFor(root, name))
                << "step " << step << " '" << name << "'";
            if (inner->GetParent() == root) {
                ASSERT_EQ(inner->FindDescendant(name.c_str()), WalkFor(inner, name))
                    << "step " << step << " '" << name << "'";
            }
        }
    }
}

TEST_F(SceneNodeTest, TotalBoundsUniteChildrenInTheParentsSpace) {
    JournalNode* parent = Make("Parent");
    JournalNode* one = MakeUnder(parent, "One");
    JournalNode* two = MakeUnder(parent, "Two");
    CBoundBox box1 = Box({0, 0, 0}, {1, 1, 1});
    CBoundBox box2 = Box({2, 2, 2}, {3, 3, 3});
    one->SetLocalBounds(&box1);
    two->SetLocalBounds(&box2);

    CBoundBox total;
    parent->GetBounds(&total);
    EXPECT_EQ(total.Lo(), Vec3(0, 0, 0));
    EXPECT_EQ(total.Hi(), Vec3(3, 3, 3));

    gfx::Matrix moved = rendratest::Translation(10, 0, 0);
    // The second box now spans x from 12 to 13 in the parent's space, which is where the 13 in the
    // last check comes from.
    two->SetLocalTransform(&moved);
    // A child's change does not reach the parent's cache until the parent is marked dirty.
    EXPECT_FALSE(parent->AreBoundsDirty());
    // With a null argument nothing is copied out and the node's own box is read through the
    // returned pointer.
    EXPECT_EQ(parent->GetBounds(nullptr)->Hi(), Vec3(3, 3, 3));
    parent->InvalidateBounds();
    parent->GetBounds(&total);
    EXPECT_EQ(total.Lo(), Vec3(0, 0, 0));
    EXPECT_EQ(total.Hi(), Vec3(13, 3, 3));
}

TEST_F(SceneNodeTest, EmptyBoundsDoNotWidenTheParent) {
    JournalNode* parent = Make("Parent");
    JournalNode* child = MakeUnder(parent, "Child");
    MakeUnder(parent, "Empty");
    EXPECT_TRUE(parent->GetBounds(nullptr)->IsEmpty());

    CBoundBox box = Box({1, 1, 1}, {2, 2, 2});
    child->SetLocalBounds(&box);
    // If an empty box counted as a point, this node would stretch the parent's upper corner to
    // 100.
    gfx::Matrix far = rendratest::Translation(100, 100, 100);
    parent->FindChild("Empty")->SetLocalTransform(&far);
    parent->InvalidateBounds();
    EXPECT_EQ(parent->GetBounds(nullptr)->Lo(), Vec3(1, 1, 1));
    EXPECT_EQ(parent->GetBounds(nullptr)->Hi(), Vec3(2, 2, 2));

    // Null takes the local bounds away again, so the parent has nothing left to unite.
    child->SetLocalBounds(nullptr);
    parent->InvalidateBounds();
    EXPECT_TRUE(parent->GetBounds(nullptr)->IsEmpty());
}

TEST_F(SceneNodeTest, WorldTransformMultipliesUpToTheRoot) {
    JournalNode* root = Make("Root");
    JournalNode* child = MakeUnder(root, "Child");
    JournalNode* leaf = MakeUnder(child, "Leaf");
    gfx::Matrix spin;
    gfx::MatrixRotationZ(&spin, gfx::kPi / 2);
    gfx::Matrix rootLocal = rendratest::Translation(100, 0, 0);
    gfx::Matrix leafLocal = rendratest::Translation(1, 0, 0);
    root->SetLocalTransform(&rootLocal);
    child->SetLocalTransform(&spin);
    leaf->SetLocalTransform(&leafLocal);

    gfx::Matrix world;
    EXPECT_EQ(root->GetWorldTransform(&world), &world);
    EXPECT_EQ(world, rootLocal);
    // The origin goes to (1, 0, 0) by the leaf, to (0, 1, 0) by the quarter turn and to (100, 1,
    // 0) by the root. Multiplied in the reverse order it would land at (1, 100, 0).
    leaf->GetWorldTransform(&world);
    gfx::Vec3 origin, placed;
    gfx::Vec3TransformCoord(&placed, &origin, &world);
    // The leaf's offset is turned by its parent, then moved by the root.
    EXPECT_NEAR(placed.x, 100, 1e-4);
    EXPECT_NEAR(placed.y, 1, 1e-4);
    EXPECT_EQ(leaf->GetWorldTransform(nullptr), nullptr);

    leaf->SetLocalTransform(nullptr);
    gfx::Matrix local;
    // The returned pointer is the node's own matrix whether or not a copy is asked for.
    // GetWorldTransform differs: it returns the pointer it was given, so null gives null.
    EXPECT_EQ(leaf->GetLocalTransform(&local), leaf->GetLocalTransform(nullptr));
    EXPECT_EQ(local, gfx::Matrix::Identity());
}

TEST_F(SceneNodeTest, ReleasingTheLastReferenceDestroysTheSubtreeDepthFirst) {
    // Not made with Make, because the test itself gives back the last reference and TearDown would
    // release it a second time.
    JournalNode* root = NewNode(&journal, "P");
    JournalNode* a = MakeUnder(root, "A");
    MakeUnder(a, "A1");
    MakeUnder(root, "B");
    JournalNode* shared = MakeUnder(root, "Shared");
    shared->AddRef();

    EXPECT_EQ(root->Release(), 0);
    // The released node writes its line first. Below it children go before their parent, A1 before
    // A, and Shared is missing because the extra reference keeps it alive.
    EXPECT_EQ(Only(journal, "~"), (std::vector<std::string>{"P.~", "A1.~", "A.~", "B.~"}));
    // A child referenced elsewhere survives with its parent link cleared.
    EXPECT_EQ(shared->GetParent(), nullptr);
    EXPECT_EQ(shared->Release(), 0);
}

TEST_F(SceneNodeTest, QueryAnswersOnlyTheNodeInterfaces) {
    JournalNode* node = Make("Node");
    void* out = &journal; // anything not null
    // An unknown interface leaves the output pointer untouched and takes no reference.
    EXPECT_FALSE(node->QueryInterface(IID_ISkybox, &out));
    EXPECT_EQ(out, &journal);
    EXPECT_EQ(node->GetRefCount(), 1);

    for (const CoreGuid& iid : {IID_ISceneNode, IID_ICoreUnknown}) {
        void* answer = nullptr;
        ASSERT_TRUE(node->QueryInterface(iid, &answer));
        // Both identifiers lead to the same address. Each answer adds a reference, which is given
        // back before the next turn.
        EXPECT_EQ(answer, static_cast<ISceneNode*>(node));
        EXPECT_EQ(node->GetRefCount(), 2);
        node->Release();
    }
}

TEST_F(SceneNodeTest, FlagsAndDefaults) {
    JournalNode* node = Make("Node");
    EXPECT_FALSE(node->IsHidden());
    EXPECT_FALSE(node->IsPaused());
    EXPECT_FALSE(node->IsTransparent());
    EXPECT_TRUE(node->AreBoundsDirty());
    EXPECT_TRUE(node->GetBounds(nullptr)->IsEmpty());
    // The first GetBounds has worked out the box and cleared the mark a new node starts with.
    EXPECT_FALSE(node->AreBoundsDirty());
    node->SetHidden(true);
    node->SetPaused(true);
    node->SetTransparent(true);
    EXPECT_TRUE(node->IsHidden());
    EXPECT_TRUE(node->IsPaused());
    EXPECT_TRUE(node->IsTransparent());

    // Made on the stack with a count of zero, so it is never released and never given to a parent.
    CSceneNode plain;
    EXPECT_STREQ(plain.GetName(), "");
    EXPECT_EQ(plain.GetRefCount(), 0);
    EXPECT_EQ(*plain.GetLocalTransform(nullptr), gfx::Matrix::Identity());
    EXPECT_EQ(plain.GetPolyCount(), 0);
}

} // namespace
