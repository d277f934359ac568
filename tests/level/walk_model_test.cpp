// Passages, grounds and landmark re-positioning: what the level adds to the road graph.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "engine/render/quad.h"
#include "engine/scene/gro3d.h"
#include "level/grounds.h"
#include "level/passages.h"
#include "level/recalage.h"
#include "navigation/landmark_graph.h"
#include "navigation/road_network.h"

namespace {

// Three landmarks in a row, A - B - C, joined by two roads.
const char kRoads[] =
    "LANDMARK\nPOSITION 0 0 0\nUNIQUEID 1\nPROPERTIES \"A\"\n\n"
    "LANDMARK\nPOSITION 10 0 0\nUNIQUEID 2\nPROPERTIES \"B\"\n\n"
    "LANDMARK\nPOSITION 20 0 0\nUNIQUEID 3\nPROPERTIES \"C\"\n\n"
    "ROAD\nLANDMARK1 1\nLANDMARK2 2\n\n"
    "ROAD\nLANDMARK1 2\nLANDMARK2 3\n\n";

// Whether the graph walks from the landmark named FROM to the one named TO in one step.
bool EdgeOpen(const C_ROAD_NETWORK& roads, C_LANDMARK_GRAPH& graph, const char* from,
              const char* to) {
    // Names are looked up in the road network and then translated to the graph's own node. FROM
    // must name an existing landmark, because its node is dereferenced below.
    C_LANDMARK* a = graph.FindBySource(roads.FindLandmarkByName(from));
    C_LANDMARK* b = graph.FindBySource(roads.FindLandmarkByName(to));
    // Edges have a direction and are kept by the node they leave, so A to B and B to A are
    // separate questions. A closed edge stays in the list with open set to false.
    for (const C_LANDMARK_EDGE& edge : a->edges) {
        if (edge.target == b && edge.open) {
            return true;
        }
    }
    return false;
}

// Loads a level's walking data in the order it depends on: roads, the graph built from them, the
// passages linked to both, and last the closing of blocked passages. Passages point into the
// graph, so they are declared after it and destroyed before it.
struct C_WORLD {
    C_ROAD_NETWORK roads;
    std::unique_ptr<C_LANDMARK_GRAPH> graph;
    C_PASSAGE_TABLE passages;

    explicit C_WORLD(const char* passageFile) {
        // One less than sizeof leaves out the terminating zero, which is not part of the file.
        roads.LoadFromMemory(kRoads, sizeof kRoads - 1);
        graph = BuildLandmarkGraph(roads);
        passages.LoadFromMemory(passageFile, static_cast<uint32_t>(std::strlen(passageFile)));
        passages.LinkPassages(roads, *graph);
        // Has to follow the linking, since a passage without its nodes has no edges to close.
        passages.CloseBlockedPassages();
    }
    bool Open(const char* from, const char* to) { return EdgeOpen(roads, *graph, from, to); }
};

TEST(Passages, KeywordsAndDefaults) {
    C_PASSAGE_TABLE table;
    // The first line comes before any NAME and belongs to no passage, so it is dropped. The rest
    // mixes upper and lower case, uses a comma and an equals sign as separators and ends the first
    // passage with words that are no keywords.
    const char file[] =
        "LANDMARK1 ignored\n"
        "name Door, landmark1=A landmark2 B beginning blocked oriented TRUE\n"
        "USE1TO2 OpenDoor use2to1 Knock SIMPLEGO yes junk words\n"
        "NAME Gate LANDMARK1 B LANDMARK2 C ORIENTED false SIMPLEGO FALSE\n";
    table.LoadFromMemory(file, sizeof file - 1);
    ASSERT_EQ(table.PassageCount(), 2);
    const C_PASSAGE& door = *table.PassageAt(0);
    EXPECT_EQ(door.name, "Door");
    EXPECT_EQ(door.landmark1, "A");
    EXPECT_EQ(door.landmark2, "B");
    EXPECT_FALSE(door.initiallyOpen);
    EXPECT_TRUE(door.oriented);
    EXPECT_EQ(door.use1To2, "OpenDoor");
    EXPECT_EQ(door.use2To1, "Knock");
    EXPECT_TRUE(door.simpleGo);
    const C_PASSAGE& gate = *table.PassageAt(1);
    // Gate has no BEGINNING, and a passage without one starts open.
    EXPECT_TRUE(gate.initiallyOpen);
    EXPECT_FALSE(gate.oriented);
    EXPECT_FALSE(gate.simpleGo);
    EXPECT_TRUE(gate.use1To2.empty());

    // Names match exactly.
    EXPECT_EQ(table.PassageIndex("Gate"), 1);
    EXPECT_EQ(table.PassageIndex("GATE"), -1);
    // An index past the end or below zero gives null, so a failed PassageIndex result of -1 may be
    // passed straight on.
    EXPECT_EQ(table.PassageAt(2), nullptr);
    EXPECT_EQ(table.PassageAt(-1), nullptr);
}

TEST(Passages, AWordTooLongEndsTheFile) {
    C_PASSAGE_TABLE table;
    // The word of 256 letters stops the reading for good. No passage is made with a shortened
    // name, and the valid NAME Three after it is not reached either.
    const std::string file = "NAME One\nNAME " + std::string(256, 'x') + "\nNAME Three\n";
    table.LoadFromMemory(file.data(), static_cast<uint32_t>(file.size()));
    ASSERT_EQ(table.PassageCount(), 1);
    EXPECT_EQ(table.PassageAt(0)->name, "One");
}

TEST(Passages, BlockedPassagesCloseAfterLoading) {
    C_WORLD world(
        "NAME Door LANDMARK1 A LANDMARK2 B BEGINNING blocked\n"
        "NAME Gate LANDMARK1 B LANDMARK2 C BEGINNING open\n");
    EXPECT_FALSE(world.Open("A", "B"));
    // Door is not ORIENTED, so blocking it closes the way back too.
    EXPECT_FALSE(world.Open("B", "A"));
    EXPECT_TRUE(world.Open("B", "C"));
    EXPECT_FALSE(world.passages.PassageAt(0)->open);
    EXPECT_TRUE(world.passages.PassageAt(1)->open);

    // The call updates both the passage's own flag and the edges of the graph; the three checks
    // below cover the two together.
    world.passages.SetPassageOpen(0, true);
    EXPECT_TRUE(world.Open("A", "B"));
    EXPECT_TRUE(world.Open("B", "A"));
    EXPECT_TRUE(world.passages.PassageAt(0)->open);
}

TEST(Passages, AnOrientedPassageClosesOneWayOnly) {
    C_WORLD world("NAME Slide LANDMARK1 A LANDMARK2 B ORIENTED TRUE\n");
    // An oriented passage governs only the way from LANDMARK1 to LANDMARK2, so B to A keeps its
    // edge open.
    world.passages.SetPassageOpen(0, false);
    EXPECT_FALSE(world.Open("A", "B"));
    EXPECT_TRUE(world.Open("B", "A"));
}

TEST(Passages, UnknownLandmarksStayUnlinked) {
    C_WORLD world("NAME Nowhere LANDMARK1 A LANDMARK2 Z BEGINNING BLOCKED\n");
    // Linking is all or nothing: A exists, but since Z does not, the first node stays null as
    // well. The passage still takes its closed state, and the road from A to B is untouched.
    EXPECT_EQ(world.passages.PassageAt(0)->node1, nullptr);
    EXPECT_FALSE(world.passages.PassageAt(0)->open);
    EXPECT_TRUE(world.Open("A", "B"));
    world.passages.SetPassageOpen(5, false);  // out of range: nothing happens
}

// A node holding a flat 20 x 20 slab whose top face lies at HEIGHT, centred on (CX, CZ).
C_GRO3D* NewSlab(const char* name, float cx, float height, float cz) {
    auto* node = new C_GRO3D();
    node->SetName(name);
    // The first vector holds half sizes, the second the centre. For Stairs at height 5 the centre
    // lies at 4.5 and the slab reaches from 4 to 5.
    C_MESH* mesh = NewBoxMesh({10.0f, 0.5f, 10.0f}, {cx, height - 0.5f, cz});
    node->SetMesh(mesh);
    node->AddOwnedResource(new C_MESH_HOLDER(mesh));
    return node;
}

// Builds a scene whose Frame is moved by 100 along x and holds three slabs. In the scene Floor is
// centred on x = 100 with its top at 0, Stairs on x = 120 with its top at 5, and Table right above
// Floor with its top at 8.
class GroundsTest : public testing::Test {
protected:
    void SetUp() override {
        m_scene = std::make_unique<C_GRO3D>();
        m_scene->SetName("Scene");
        m_frame = new C_GRO3D();
        m_frame->SetName("Frame");
        m_frame->SetLocalMatrix(MatrixTranslation(100.0f, 0.0f, 0.0f));
        m_frame->Attach(m_scene.get());
        m_scene->AddOwnedChild(m_frame);
        for (C_GRO3D* part :
             {NewSlab("Floor", 0, 0, 0), NewSlab("Stairs", 20, 5, 0), NewSlab("Table", 0, 8, 0)}) {
            part->Attach(m_frame);
            m_frame->AddOwnedChild(part);
        }
    }

    std::unique_ptr<C_GRO3D> m_scene;
    // Not owned here: the node belongs to m_scene and is valid only as long as that is.
    C_GRO3D* m_frame = nullptr;
};

TEST_F(GroundsTest, NamedPartsMoveUnderTheGroundNodeWhereTheyStand) {
    C_LEVEL_GROUNDS grounds;
    // The names match without regard to case. Everything after the slashes is a comment, so Table
    // is not taken, and Missing is passed over without turning the result false.
    const char file[] = "// the walkable parts\nfloor, STAIRS // and a note: Table\nMissing\n";
    EXPECT_TRUE(grounds.LoadGroundsFromMemory(file, sizeof file - 1, m_scene.get()));
    C_GRO3D* ground = grounds.Ground();
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->Parent(), m_scene.get());
    ASSERT_EQ(ground->Children().Count(), 2);
    EXPECT_STREQ(static_cast<C_NODE*>(ground->Children().At(0))->Name(), "Floor");
    EXPECT_STREQ(static_cast<C_NODE*>(ground->Children().At(1))->Name(), "Stairs");
    EXPECT_EQ(m_scene->FindByName("Table")->Parent(), m_frame);

    // The frame's translation is kept: the floor still lies around x = 100.
    EXPECT_FLOAT_EQ(grounds.GroundHeightBelow(100, 0, 50), 0.0f);
    EXPECT_FLOAT_EQ(grounds.GroundHeightBelow(120, 0, 50), 5.0f);
    // Nothing lies around x = 0. Had the parts lost the frame's translation when they moved, Floor
    // would be hit here.
    EXPECT_EQ(grounds.GroundHeightBelow(0, 0, 50), C_LEVEL_GROUNDS::kNoGround);
}

TEST_F(GroundsTest, NothingFoundStillMakesAnEmptyGroundNode) {
    C_LEVEL_GROUNDS grounds;
    const char file[] = "Nothing Here\n";
    // False means that no name was found, but the ground node exists all the same, so callers can
    // use Ground() without a null check after this.
    EXPECT_FALSE(grounds.LoadGroundsFromMemory(file, sizeof file - 1, m_scene.get()));
    ASSERT_NE(grounds.Ground(), nullptr);
    EXPECT_EQ(grounds.Ground()->Children().Count(), 0);
    EXPECT_FALSE(grounds.LoadGrounds("no such file.vni", nullptr));
}

TEST_F(GroundsTest, HeightGroundsAndTheGroundNodeGiveTheHigherHit) {
    C_LEVEL_GROUNDS grounds;
    const char file[] = "Floor\n";
    ASSERT_TRUE(grounds.LoadGroundsFromMemory(file, sizeof file - 1, m_scene.get()));
    C_GRO3D* table = static_cast<C_GRO3D*>(m_scene->FindByName("Table"));
    EXPECT_FALSE(grounds.AddGround(nullptr, /*clickable=*/true, /*height=*/true));
    // Registered for clicks only, so the table does not count for heights yet and the floor at 0
    // remains the answer.
    EXPECT_TRUE(grounds.AddGround(table, /*clickable=*/true, /*height=*/false));
    EXPECT_EQ(grounds.ClickGrounds().size(), 1u);
    EXPECT_TRUE(grounds.HeightGrounds().empty());
    EXPECT_FLOAT_EQ(grounds.GroundHeightBelow(100, 0, 50), 0.0f);

    ASSERT_TRUE(grounds.AddGround(table, /*clickable=*/false, /*height=*/true));
    // Table at 8 and Floor at 0 both lie below the start height of 50, and the higher one wins.
    EXPECT_FLOAT_EQ(grounds.GroundHeightBelow(100, 0, 50), 8.0f);
    // From below the table top only the floor lies under the start height.
    EXPECT_FLOAT_EQ(grounds.GroundHeightBelow(100, 0, 6), 0.0f);
    // A start at -2 is below both tops, so there is nothing left to hit.
    EXPECT_EQ(grounds.GroundHeightBelow(100, 0, -2), C_LEVEL_GROUNDS::kNoGround);
}

TEST(Recalage, LandmarksFollowTheirResources) {
    C_ROAD_NETWORK roads;
    roads.LoadFromMemory(kRoads, sizeof kRoads - 1);
    C_NODE chair;
    chair.SetLocalMatrix(MatrixTranslation(1.0f, 2.0f, 3.0f));
    const std::map<std::string, C_NODE*> registry = {{"Chair", &chair}};
    // The lookup keeps a reference to the registry, which in turn points to chair, so both must
    // outlive the load. An unknown name gives null.
    const F_RESOURCE_LOOKUP lookup = [&registry](const char* name) -> C_NODE* {
        const auto found = registry.find(name);
        return found == registry.end() ? nullptr : found->second;
    };

    // Covers the forms a line may take: spaces, an equals sign or a tab between the names, and
    // extra words after them. B names an unknown resource and Z an unknown landmark; neither stops
    // the lines that follow.
    const char file[] = "[Recalage]\nA = Chair trailing words\nB=Nothing\nZ Chair\nC\tChair";
    LoadRecalageFromMemory(file, sizeof file - 1, roads, lookup);
    const C_VECTOR3 a = roads.FindLandmarkByName("A")->position;
    EXPECT_EQ(a.x, 1.0f);
    EXPECT_EQ(a.y, 2.0f);
    EXPECT_EQ(a.z, 3.0f);
    EXPECT_EQ(roads.FindLandmarkByName("B")->position.x, 10.0f);  // no such resource
    EXPECT_EQ(roads.FindLandmarkByName("C")->position.x, 1.0f);   // last line, no line end

    EXPECT_FALSE(LoadRecalage("no such file.vni", roads, lookup));
}

}  // namespace
