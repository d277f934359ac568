// The level's resource script: the fixture level's "AAE.grL" command by command, then small
// scripts run from memory over the same resource folder for the rules of consumption, comments,
// long tokens, the replacement table, the .vz forms and the registry's lifetime.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/animation/animation.h"
#include "engine/animation/morph.h"
#include "engine/formats/resource_script.h"
#include "engine/math/math.h"
#include "engine/render/mesh.h"
#include "engine/render/render_context.h"
#include "engine/scene/gro3d.h"
#include "io/vz_codec.h"
#include "platform/file_io.h"
#include "platform/message_pump.h"
#include "platform/path_resolver.h"

namespace {

// The trailing slash matters: FixtureLevelScript expects the resource folder to be this string
// with "AAE\\" put straight after it, and CompressedForms builds its source paths the same way.
constexpr const char* kLevelFolder = VORN_FIXTURES_DIR "/engine/resources/";
constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.1415927f;

// A global because the message pump hook is a plain function with no argument to carry state.
// SetUp sets it back to 0, so each test counts only its own pumps.
int g_pumps = 0;
void CountPump() {
    ++g_pumps;
}

// Compares within a tolerance because kHalfPi is a rounded value, so the cosine of a quarter turn
// comes out near 0 and not exactly 0. The index i runs row by row: i = 6 is m[1][2].
void ExpectMatrixNear(const C_MATRIX& a, const C_MATRIX& b) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(a.m[i / 4][i % 4], b.m[i / 4][i % 4], 1e-5f) << "element " << i;
    }
}

// Gives each test a fresh registry that holds the address of m_root. The registry has to go before
// the root and the context, and both TearDown and the member order (m_registry is declared last)
// see to that.
class ResourceScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_registry = std::make_unique<C_RESOURCE_REGISTRY>(m_context);
        m_registry->SetLevelFolder(kLevelFolder);
        m_registry->SetResourceRoot(&m_root);
        g_pumps = 0;
        platform::SetMessagePump(CountPump);
    }
    void TearDown() override {
        // The hook is process-wide, so it is taken out again; otherwise CountPump would go on
        // counting for tests outside this fixture.
        platform::SetMessagePump(nullptr);
        m_registry.reset();
    }

    // Names registered by one call stay for the next in the same test, and several tests build on
    // that: they run a script, act on the registry from C++, then run a second script. The text is
    // passed with its length, so its end is not marked by a terminator.
    void Run(const std::string& text) {
        m_registry->RunResourceScriptText(text.data(), static_cast<uint32_t>(text.size()));
    }

    C_RENDER_CONTEXT m_context;  // without a view: no textures
    C_GRO3D m_root;
    std::unique_ptr<C_RESOURCE_REGISTRY> m_registry;
};

// The expected numbers here belong to the fixture files as much as to the code: a command added to
// the script changes the pump count and probably the list sizes below.
TEST_F(ResourceScriptTest, FixtureLevelScript) {
    ASSERT_TRUE(m_registry->RunResourceScript());
    C_RESOURCE_REGISTRY& r = *m_registry;
    EXPECT_EQ(r.ResourceFolder(), std::string(kLevelFolder) + "AAE\\");

    // One pump after each of the 23 commands and the comment; none for the skipped words.
    EXPECT_EQ(g_pumps, 24);
    // The comment's line is skipped whole.
    EXPECT_FALSE(r.HasGR("IGNORED_BY_REM"));

    C_NODE* crate = r.FindGR("CRATE");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->Parent(), &m_root);
    EXPECT_FALSE(crate->IsHidden());
    // "DUMMY" hides only in capitals.
    ASSERT_NE(r.FindGR("CRATE_DUMMY"), nullptr);
    EXPECT_TRUE(r.FindGR("CRATE_DUMMY")->IsHidden());
    C_NODE* lowerDummy = r.FindGR("crate_dummy");
    ASSERT_NE(lowerDummy, nullptr);
    EXPECT_FALSE(lowerDummy->IsHidden());
    // A missing file registers null.
    EXPECT_TRUE(r.HasGR("MISSING"));
    // FindGR alone would not show that the name was entered, so HasGR is asked as well. A script
    // can thus go on using the name of a file that failed to load.
    EXPECT_EQ(r.FindGR("MISSING"), nullptr);
    // Four files loaded, one reference each (the count is what is tested); the root holds the
    // three not moved since.
    ASSERT_EQ(r.ResourceList().size(), 4u);
    for (const TM_REF<C_NODE>& node : r.ResourceList()) {
        EXPECT_EQ(node->RefCount(), 1);
    }
    // Four loaded nodes less crate_dummy, which hangs under the pivot by the end of the script: 4
    // - 1 = 3.
    EXPECT_EQ(m_root.Children().Count(), 3);

    // Children are found without regard to case; a name that matches nothing registers null.
    C_NODE* lid = r.FindGR("LID");
    ASSERT_NE(lid, nullptr);
    EXPECT_STREQ(lid->Name(), "Lid");
    // IsInSubtree is asked of the ancestor with the descendant as argument, here and for the
    // marker below.
    EXPECT_TRUE(crate->IsInSubtree(lid));
    EXPECT_TRUE(r.HasGR("NOBODY"));
    EXPECT_EQ(r.FindGR("NOBODY"), nullptr);

    // The dummy moved under the pivot keeps its local matrix, so it now stands at the marker.
    C_NODE* pivot = r.FindGR("PIVOT");
    C_NODE* mark = r.FindGR("MARK");
    C_NODE* marker = r.FindGR("MARKER");
    ASSERT_NE(pivot, nullptr);
    ASSERT_NE(mark, nullptr);
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(mark->IsInSubtree(marker));
    // The pivot has taken over the marker's matrix. As the dummy's own matrix is the identity, its
    // world position (20, 6, 10) comes entirely from the nodes above it.
    ExpectMatrixNear(pivot->LocalMatrix(), marker->LocalMatrix());
    EXPECT_EQ(lowerDummy->Parent(), pivot);
    ExpectMatrixNear(lowerDummy->LocalMatrix(), C_MATRIX::Identity());
    const C_VECTOR3 at = lowerDummy->GetWorldMatrix().Translation();
    EXPECT_FLOAT_EQ(at.x, 20.0f);
    EXPECT_FLOAT_EQ(at.y, 6.0f);
    EXPECT_FLOAT_EQ(at.z, 10.0f);

    // "y-90" rotates by -pi/2 about Y; "W90" does nothing.
    C_MATRIX expected = C_MATRIX::Identity();
    RotateLocalY(&expected, -kHalfPi);
    ExpectMatrixNear(crate->LocalMatrix(), expected);
    // A quarter turn about Y or Z would bring this element to 0, so a 1 shows that no such turn
    // took place.
    EXPECT_FLOAT_EQ(mark->LocalMatrix().m[0][0], 1.0f);
    ASSERT_NE(mark->AsGRO3D(), nullptr);
    EXPECT_TRUE(mark->AsGRO3D()->HidesMeshes());

    // The file animation plays once and was expanded; the missing one is not registered.
    C_ANIMATION* lift = r.FindAnimation("LIFT");
    ASSERT_NE(lift, nullptr);
    ASSERT_EQ(lift->Entries().size(), 1u);
    EXPECT_EQ(lift->Entries()[0].track->repeat, 0);
    EXPECT_EQ(lift->Entries()[0].track->positionKeys.size(), 6u);
    EXPECT_EQ(r.FindAnimation("NOANIM"), nullptr);
    // LIFT and CRATE_LIFT. NOANIM adds nothing to the count, unlike a GR whose file is missing,
    // which keeps an entry with null.
    EXPECT_EQ(r.AnimationCount(), 2u);
    // The bound animation drives the crate's own lid.
    C_ANIMATION* crateLift = r.FindAnimation("CRATE_LIFT");
    ASSERT_NE(crateLift, nullptr);
    ASSERT_EQ(crateLift->Entries().size(), 1u);
    // Compares addresses: binding must resolve to the very node found as LID above, not to another
    // node of the same name.
    EXPECT_EQ(crateLift->Entries()[0].target, lid);
    EXPECT_EQ(crateLift->Entries()[0].track->repeat, 0);

    C_MORPH* smile = r.FindMorph("SMILE");
    ASSERT_NE(smile, nullptr);
    EXPECT_EQ(smile->Keys().size(), 2u);
    // Morphs follow the GR rule and not the animation rule: the name is kept with null behind it.
    // That is why Morphs() holds two entries below although only SMILE can be used.
    EXPECT_TRUE(r.HasMorph("NOMORPH"));
    EXPECT_EQ(r.FindMorph("NOMORPH"), nullptr);

    // Flat normals over the crate's subtree.
    C_GRO3D* body = crate->AsGRO3D()->FindGRO3DByName("Body");
    ASSERT_NE(body, nullptr);
    ASSERT_NE(body->Mesh(), nullptr);
    // As many normals as faces means one normal for each face, which is what flat shading needs.
    EXPECT_EQ(body->Mesh()->Normals().size(), body->Mesh()->Faces().size());

    // GREXTERN reads its name only.
    EXPECT_FALSE(r.HasGR("GR_ZIMPET"));
    std::vector<std::string> nulls;
    // Walks the whole map so that an unexpected null entry is caught too, not just the two looked
    // up above. The expected list has to be in map order.
    for (const auto& [name, node] : r.GRs()) {
        if (node == nullptr) {
            nulls.push_back(name);
        }
    }
    EXPECT_EQ(nulls, (std::vector<std::string>{"MISSING", "NOBODY"}));
    EXPECT_EQ(r.Animations().size(), 2u);
    EXPECT_EQ(r.Morphs().size(), 2u);
    // The pivot, the file animation and the bound one.
    EXPECT_EQ(r.ObjectList().size(), 3u);
}

TEST_F(ResourceScriptTest, MissingScriptLoadsNothing) {
    // This folder exists but has no script directly in it. The run must report failure before any
    // command is carried out, hence no names and no pumps.
    m_registry->SetLevelFolder(VORN_FIXTURES_DIR "/engine/resources/AAE/");
    EXPECT_FALSE(m_registry->RunResourceScript());
    EXPECT_EQ(m_registry->GRCount(), 0u);
    EXPECT_EQ(g_pumps, 0);
}

// Scripts run from memory and the names they leave registered (in map order) afterwards.
struct C_SCRIPT_CASE {
    // Also becomes the gtest name of the case, so it must be unique and made of letters, digits or
    // underscores only.
    const char* what;
    std::string script;
    // Must follow the order of the name list in RegistersExactly, because the two vectors are
    // compared element by element.
    std::vector<std::string> registered;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// C_SCRIPT_CASE. Without it a failure would print the raw bytes of the struct.
void PrintTo(const C_SCRIPT_CASE& c, std::ostream* os) {
    *os << c.what;
}

// Used for words that sit right at a length limit, such as 1023 against 1024 letters.
std::string LongWord(size_t length) {
    return std::string(length, 'x');
}

class ResourceScriptCases : public ResourceScriptTest,
                            public ::testing::WithParamInterface<C_SCRIPT_CASE> {};

// Looks only for the names in the list below, so a new case must use those names or extend the
// list. A GR counts even when it is null, an animation only when it exists. GRNEW is in the list
// to catch a command word that was registered as a name.
TEST_P(ResourceScriptCases, RegistersExactly) {
    Run(GetParam().script);
    std::vector<std::string> names;
    for (const char* name : {"A", "B", "C", "D", "CRATE", "GRNEW", "L"}) {
        if (m_registry->HasGR(name) || m_registry->FindAnimation(name) != nullptr) {
            names.emplace_back(name);
        }
    }
    EXPECT_EQ(names, GetParam().registered);
}

// The cases show how many words each command takes. In "ANIMATIONFROMFILE missing.x GRNEW A" the
// word GRNEW is consumed as the animation's name, the load fails, and A is then an unknown word,
// so nothing is registered. In "GRANIMABLEWITH NOPE GRNEW A" reading stops after NOPE, so GRNEW
// runs as a command and A appears. A 1024-letter token, or a 256-letter quoted name or
// replacement, ends the whole run, which shows in the missing name after it.
INSTANTIATE_TEST_SUITE_P(
    Scripts, ResourceScriptCases,
    ::testing::Values(
        C_SCRIPT_CASE{"RemCommentsOutItsLineOnly", "REM GRNEW A\nGRNEW B", {"B"}},
        C_SCRIPT_CASE{"RemInsideALine", "GRNEW A REM GRNEW B\r\nGRNEW C", {"A", "C"}},
        C_SCRIPT_CASE{"CommandsAreCaseSensitive", "grnew A GRNEW B", {"B"}},
        C_SCRIPT_CASE{"UnknownWordsAreSkipped", "HELLO GRNEW A WORLD GRNEW B", {"A", "B"}},
        C_SCRIPT_CASE{"TokenOf1023Continues", "GRNEW A " + LongWord(1023) + " GRNEW B", {"A", "B"}},
        C_SCRIPT_CASE{"TokenOf1024Stops", "GRNEW A " + LongWord(1024) + " GRNEW B", {"A"}},
        C_SCRIPT_CASE{"LoadWithoutNameRegistersNothing", "GRFROMFILE crate.x", {}},
        C_SCRIPT_CASE{"MissingArgumentEnds", "GRNEW A GRCOPYMATRIX A", {"A"}},
        C_SCRIPT_CASE{"UnknownGrConsumesOnlyItself", "GRANIMABLEWITH NOPE GRNEW A", {"A"}},
        C_SCRIPT_CASE{"UnknownAnimationLeavesTheNewName",
                      "GRNEW A GRANIMABLEWITH A NOANIM GRNEW B",
                      {"A", "B"}},
        C_SCRIPT_CASE{"FailedAnimationDropsItsName", "ANIMATIONFROMFILE missing.x GRNEW A", {}},
        C_SCRIPT_CASE{"AnimationFromFile", "ANIMATIONFROMFILE lift_lid.x L", {"L"}},
        C_SCRIPT_CASE{"QuotedChildWithSpaces",
                      "GRFROMFILE crate.x CRATE GRCHILDNAMEDFROMGR CRATE \"l i d\" A GRNEW B",
                      {"A", "B", "CRATE"}},
        C_SCRIPT_CASE{"QuotedChildOf256Stops",
                      "GRNEW A GRCHILDNAMEDFROMGR A \"" + LongWord(256) + "\" B GRNEW C",
                      {"A"}},
        C_SCRIPT_CASE{"ChildOfUnknownGrIsNull", "GRCHILDNAMEDFROMGR NOPE Lid A", {"A"}},
        C_SCRIPT_CASE{"LongReplacementEnds",
                      "ANIMATIONADDTOLERANCEBYREPLACE a " + LongWord(256) + " GRNEW A",
                      {}},
        C_SCRIPT_CASE{"HugeExpansionIsRefused",
                      "ANIMATIONFROMFILE lift_lid.x L ANIMATIONEXPAND L 2000000000 GRNEW A",
                      {"A", "L"}},
        C_SCRIPT_CASE{"ExpandWithoutCountEnds", "GRNEW A ANIMATIONEXPAND A", {"A"}},
        C_SCRIPT_CASE{"NullEntriesAreNoOps",
                      "GRFROMFILE missing.x A GRHIDEMESHES A GRCOPYMATRIX A A GRREMOVENORMALS A "
                      "GRCOMPUTENORMALSBYFACES A GRFORCENOMESHLIGHTING A GRUNHIDE A GRHIDE A "
                      "GRROTATE A X90 ANIMATIONFROMGR A B GRADDCHILD A A GRNEW C",
                      {"A", "C"}}),
    [](const ::testing::TestParamInfo<C_SCRIPT_CASE>& info) { return info.param.what; });

TEST_F(ResourceScriptTest, AnimationFromGrTakesTheTracksAttachedToTheResource) {
    Run("GRFROMFILE crate.x CRATE ANIMATIONFROMFILE lift_lid.x LIFT "
        "GRANIMABLEWITH CRATE LIFT CRATE_LIFT");
    // Has to come between the two runs: ANIMATIONFROMGR builds from tracks attached to the crate,
    // and playing the animation is what attaches them.
    ASSERT_TRUE(m_registry->PlayAnimationOnGR("CRATE", "CRATE_LIFT"));
    Run("ANIMATIONFROMGR CRATE FROM_CRATE ANIMATIONFROMGR NOPE FROM_NOTHING");

    C_ANIMATION* played = m_registry->FindAnimation("CRATE_LIFT");
    C_ANIMATION* built = m_registry->FindAnimation("FROM_CRATE");
    ASSERT_NE(played, nullptr);
    ASSERT_NE(built, nullptr);
    ASSERT_EQ(built->Entries().size(), 1u);
    EXPECT_EQ(built->Entries()[0].target, played->Entries()[0].target);
    // The same track object, not a copy, so a change made through one animation is seen through
    // the other.
    EXPECT_EQ(built->Entries()[0].track, played->Entries()[0].track);
    EXPECT_EQ(m_registry->FindAnimation("FROM_NOTHING"), nullptr);
    // The crate stays the level's: the built animation is released before it, with the level.
    EXPECT_EQ(m_registry->FindGR("CRATE")->Parent(), &m_root);
}

// A load whose name argument is missing must be undone completely: the node may stay neither under
// the root nor in the resource list.
TEST_F(ResourceScriptTest, LoadWithoutNameLeavesNothingAttached) {
    Run("GRFROMFILE crate.x");
    EXPECT_EQ(m_root.Children().Count(), 0);
    EXPECT_TRUE(m_registry->ResourceList().empty());
}

TEST_F(ResourceScriptTest, QuotedChildNameMayHoldSpaces) {
    C_GRO3D tree;
    C_GRO3D child;
    child.SetName("Big Lid");
    child.Attach(&tree);
    m_registry->RegisterGR("T", &tree);
    // The first command finds "Big Lid" from "big LID", so the quotes are stripped and case is
    // ignored. The second takes Big as the child and Lid as the new name, which leaves B as an
    // unknown word.
    Run("GRCHILDNAMEDFROMGR T \"big LID\" A GRCHILDNAMEDFROMGR T Big Lid B");
    EXPECT_EQ(m_registry->FindGR("A"), &child);
    // Unquoted, the name ends at the space: "Lid" becomes the new name (of nothing found).
    EXPECT_TRUE(m_registry->HasGR("Lid"));
    EXPECT_EQ(m_registry->FindGR("Lid"), nullptr);
    EXPECT_FALSE(m_registry->HasGR("B"));
}

TEST_F(ResourceScriptTest, RotationWords) {
    struct C_CASE {
        const char* word;
        // Null marks a word that must leave the matrix alone. Either case of the axis letter works
        // with 90, -90 and 180, but X45 and Y-180 are ignored.
        void (*rotate)(C_MATRIX*, float);
        float angle;
    };
    const C_CASE cases[] = {
        {"X90", RotateLocalX, kHalfPi},   {"y90", RotateLocalY, kHalfPi},
        {"z90", RotateLocalZ, kHalfPi},   {"x-90", RotateLocalX, -kHalfPi},
        {"Y-90", RotateLocalY, -kHalfPi}, {"Z-90", RotateLocalZ, -kHalfPi},
        {"x180", RotateLocalX, kPi},      {"Y180", RotateLocalY, kPi},
        {"Z180", RotateLocalZ, kPi},      {"X45", nullptr, 0.0f},
        {"Y-180", nullptr, 0.0f},
    };
    for (const C_CASE& c : cases) {
        SCOPED_TRACE(c.word);
        C_GRO3D node;
        // A translation makes the side on which the rotation is multiplied visible; starting from
        // the identity, both orders would give the same result.
        node.LocalMatrix().SetTranslation({1.0f, 2.0f, 3.0f});
        m_registry->RegisterGR("N", &node);
        Run(std::string("GRROTATE N ") + c.word);
        C_MATRIX expected = C_MATRIX::Identity();
        expected.SetTranslation({1.0f, 2.0f, 3.0f});
        if (c.rotate != nullptr) {
            c.rotate(&expected, c.angle);
        }
        ExpectMatrixNear(node.LocalMatrix(), expected);
        // The node dies at the end of this pass, so the registry must let go of its address first.
        m_registry->RegisterGR("N", nullptr);
    }
}

TEST_F(ResourceScriptTest, UnhideShowsTheParentToo) {
    // Builds the chain P, C, G and hides all three, so that each visible node afterwards is the
    // work of the single GRUNHIDE.
    Run("GRNEW P GRNEW C GRNEW G GRADDCHILD P C GRADDCHILD C G GRHIDE P GRHIDE C GRHIDE G "
        "GRUNHIDE G");
    EXPECT_FALSE(m_registry->FindGR("G")->IsHidden());
    EXPECT_FALSE(m_registry->FindGR("C")->IsHidden());
    // Only the direct parent.
    EXPECT_TRUE(m_registry->FindGR("P")->IsHidden());
}

TEST_F(ResourceScriptTest, AddChildRefusesACycle) {
    // The second GRADDCHILD would put P below its own child. It is ignored and the first link
    // stays. P has no parent at all, since GRNEW does not hang its node under the root.
    Run("GRNEW P GRNEW C GRADDCHILD P C GRADDCHILD C P");
    C_NODE* p = m_registry->FindGR("P");
    C_NODE* c = m_registry->FindGR("C");
    EXPECT_EQ(c->Parent(), p);
    EXPECT_EQ(p->Parent(), nullptr);
}

TEST_F(ResourceScriptTest, AddChildStopsAChainAtTheTreeDepthLimit) {
    // Chained from the top down, then a tree of two levels hung below the deepest node.
    std::string script;
    for (int i = 0; i < 1100; ++i) {
        script += "GRNEW N" + std::to_string(i) + " ";
    }
    // N0 to N1023 make 1024 levels, the most allowed. Linking N1024 below N1023 is refused, so
    // N1024 starts a second chain that runs to N1099.
    for (int i = 1; i < 1100; ++i) {
        script += "GRADDCHILD N" + std::to_string(i - 1) + " N" + std::to_string(i) + " ";
    }
    // T brings U along, so its whole height counts. N1022 is at level 1023, and 1023 + 2 = 1025 is
    // refused; N1021 is at level 1022, and 1022 + 2 = 1024 just fits.
    script += "GRNEW T GRNEW U GRADDCHILD T U GRADDCHILD N1022 T GRADDCHILD N1021 T";
    Run(script.c_str());
    EXPECT_EQ(m_registry->FindGR("N1023")->Parent(), m_registry->FindGR("N1022"));  // 1024 levels
    EXPECT_EQ(m_registry->FindGR("N1024")->Parent(), nullptr);
    EXPECT_EQ(m_registry->FindGR("N1099")->Parent(),
              m_registry->FindGR("N1098"));  // a chain of its own
    EXPECT_EQ(m_registry->FindGR("T")->Parent(), m_registry->FindGR("N1021"));
    // A search walks the whole depth.
    EXPECT_EQ(m_registry->FindGR("N0")->FindByName("absent"), nullptr);
}

TEST_F(ResourceScriptTest, ReplacementTable) {
    std::string script;
    for (int i = 0; i < 17; ++i) {
        script += "ANIMATIONADDTOLERANCEBYREPLACE a" + std::to_string(i) + " b ";
    }
    script += "ANIMATIONADDTOLERANCEBYREPLACE " + LongWord(32) + " b ";
    // A 32-letter word is refused in either position, yet the run goes on to the final command.
    // The pair of 31-letter words is the first one accepted and takes index 0, so a0 lands at
    // index 1 and a14 at index 15.
    Run("ANIMATIONADDTOLERANCEBYREPLACE " + LongWord(32) + " b ANIMATIONADDTOLERANCEBYREPLACE a " +
        LongWord(32) + " ANIMATIONADDTOLERANCEBYREPLACE " + LongWord(31) + " " + LongWord(31) +
        " " + script + " ANIMATIONENABLETOLERANCEBYREPLACE");
    const C_NAME_REPLACEMENTS& table = m_registry->Replacements();
    ASSERT_EQ(table.size(), C_RESOURCE_REGISTRY::kMaxReplacements);
    EXPECT_EQ(table[0].first, LongWord(31));
    EXPECT_EQ(table[1].first, "a0");
    EXPECT_EQ(table[15].first, "a14");
    EXPECT_TRUE(m_registry->ReplacementsOn());

    // Each run starts with an empty table; the switch keeps its value.
    Run("GRNEW A");
    EXPECT_TRUE(m_registry->Replacements().empty());
    EXPECT_TRUE(m_registry->ReplacementsOn());
    Run("ANIMATIONDISABLETOLERANCEBYREPLACE");
    EXPECT_FALSE(m_registry->ReplacementsOn());
}

TEST_F(ResourceScriptTest, BindingUsesTheTableOnlyWhenSwitchedOn) {
    // The table is filled before both bindings, so the switch is the only difference between them.
    // The file animates LidX while the crate has Lid: OFF is registered but has no entries, and ON
    // finds its target.
    Run("GRFROMFILE crate.x CRATE ANIMATIONFROMFILE lift_lidx.x L "
        "ANIMATIONADDTOLERANCEBYREPLACE LidX Lid GRANIMABLEWITH CRATE L OFF "
        "ANIMATIONENABLETOLERANCEBYREPLACE GRANIMABLEWITH CRATE L ON");
    ASSERT_NE(m_registry->FindAnimation("OFF"), nullptr);
    EXPECT_TRUE(m_registry->FindAnimation("OFF")->Entries().empty());
    C_ANIMATION* on = m_registry->FindAnimation("ON");
    ASSERT_NE(on, nullptr);
    ASSERT_EQ(on->Entries().size(), 1u);
    EXPECT_STREQ(on->Entries()[0].target->Name(), "Lid");
}

TEST_F(ResourceScriptTest, SecondRunAppendsAndReplacedNamesStayListed) {
    Run("GRFROMFILE crate.x A");
    C_NODE* first = m_registry->FindGR("A");
    Run("GRFROMFILE crate.x A GRFROMFILE marker.x B");
    EXPECT_NE(m_registry->FindGR("A"), first);
    EXPECT_NE(m_registry->FindGR("B"), nullptr);
    // One crate from the first run plus two nodes from the second. The list keeps the first crate
    // alive after its name has passed to another node, so pointers obtained earlier stay valid.
    ASSERT_EQ(m_registry->ResourceList().size(), 3u);
    EXPECT_EQ(m_registry->ResourceList()[0].Get(), first);
}

TEST_F(ResourceScriptTest, PlayAnimationOnGR) {
    Run("GRFROMFILE crate.x CRATE ANIMATIONFROMFILE lift_lid.x L GRANIMABLEWITH CRATE L CL");
    C_NODE* crate = m_registry->FindGR("CRATE");
    C_ANIMATION* bound = m_registry->FindAnimation("CL");
    ASSERT_NE(bound, nullptr);
    // An unknown animation and an unknown GR are both reported by false, before the call that
    // should succeed.
    EXPECT_FALSE(m_registry->PlayAnimationOnGR("CRATE", "NOPE"));
    EXPECT_FALSE(m_registry->PlayAnimationOnGR("NOPE", "CL"));
    ASSERT_TRUE(m_registry->PlayAnimationOnGR("CRATE", "CL"));
    EXPECT_EQ(bound->Entries()[0].track->repeat, 1);
    EXPECT_EQ(crate->Animation().current, bound);
    // A successful play is recorded twice: as the node's current animation and, under the node, in
    // the registry's default animations.
    EXPECT_EQ(m_registry->DefaultAnimations().Find(crate), bound);
}

// The ".vz" forms of a resource and an animation, written beside nothing else.
TEST_F(ResourceScriptTest, CompressedForms) {
    const std::string folder = VORN_BINARY_DIR "/resources_vz/";
    std::filesystem::create_directories(folder + "AAE");
    // Only the packed files are written to this folder, while the script below still asks for ".x"
    // names. Finding them therefore proves that the loader turns to the ".vz" form.
    for (const char* name : {"crate", "lift_lid"}) {
        std::string plain;
        ASSERT_TRUE(
            platform::ReadWholeFile(std::string(kLevelFolder) + "AAE/" + name + ".x", plain));
        std::vector<uint8_t> packed;
        ASSERT_TRUE(Compress(reinterpret_cast<const uint8_t*>(plain.data()),
                             static_cast<uint32_t>(plain.size()), &packed));
        ASSERT_TRUE(platform::WriteFileAtomically(
            folder + "AAE/" + name + ".vz",
            {reinterpret_cast<const char*>(packed.data()), packed.size()}));
    }
    // The resolver remembers folders it has looked at, so it has to forget them before it can be
    // relied on to see files written a moment ago.
    platform::ForgetResolvedFolders();
    m_registry->SetLevelFolder(folder);
    // The last command loads an animation file as a resource. Its own outcome is not checked, only
    // that the entries made before it are intact.
    Run("GRFROMFILE crate.x CRATE ANIMATIONFROMFILE lift_lid.x L GRANIMABLEWITH CRATE L CL "
        "GRFROMFILE lift_lid.x NOGEOMETRY");
    C_NODE* crate = m_registry->FindGR("CRATE");
    ASSERT_NE(crate, nullptr);
    EXPECT_NE(crate->FindByName("Lid"), nullptr);
    ASSERT_NE(m_registry->FindAnimation("L"), nullptr);
    EXPECT_EQ(m_registry->FindAnimation("L")->Entries().size(), 1u);
    ASSERT_NE(m_registry->FindAnimation("CL"), nullptr);
    EXPECT_EQ(m_registry->FindAnimation("CL")->Entries().size(), 1u);
}

}  // namespace
