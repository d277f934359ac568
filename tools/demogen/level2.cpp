// Level 2 of the demo game: Master Ormund's garden, behind the study. Zimpet and Ravosh come out
// through the study's garden door (Quimbel stayed behind with the book of stars). A rope on the
// bench ties the well's bucket to its winch, Ravosh winds it up and a gold coin comes with it;
// its glint lures the magpie off the gate's post, Ravosh holds the stiff latch up, and Zimpet
// pushes the gate open: both walk out to level 3.

#include <cmath>
#include <string>
#include <vector>

#include "tools/demogen/level_kit.h"

namespace {

// The garden, 800 wide (x) and 660 deep (z, away from the camera), in centimetres: a lawn at
// the front, a brook across it, and a terrace 30 higher beyond the brook along the back wall,
// which holds the gate out. The house with the study's door is on the left.
constexpr float kLeft = -400.0f;
constexpr float kRight = 400.0f;
constexpr float kFront = -260.0f;
// The brook fills the 80 between here and kBrookFar. The lawn ends at this z and the terrace
// begins at kBrookFar, so the bank walls, the bridge's run and the landmarks on both sides all
// follow when either value moves.
constexpr float kBrookNear = 245.0f;
constexpr float kBrookFar = 325.0f;
constexpr float kBack = 505.0f;
// Height of the water, below the lawn at 0. The stepping stones and the lily pads stand on it, so
// the stones are built 17 high to show 3 above the lawn's level.
constexpr float kWater = -14.0f;
constexpr float kTerrace = 30.0f;
constexpr float kWallTop = 230.0f;
// The gate's opening is 120 wide. Its left edge is also the hinge line in GateText, and the posts
// in GardenScene are placed so that their inner faces meet both edges.
constexpr float kGateLeft = 40.0f;
constexpr float kGateRight = 160.0f;
constexpr float kGateTop = 200.0f;
constexpr float kDoorZ = 195.0f;
constexpr float kBridgeX = -200.0f;
// Half the width of the planks. The bank walls in Level2 break off 4 outside it on each side,
// which leaves a gap of 88 for the 80 wide bridge.
constexpr float kBridgeHalf = 40.0f;
constexpr float kStonesX = 230.0f;
constexpr C_VECTOR3 kWell{-240.0f, 0.0f, -110.0f};
constexpr float kWellRadius = 45.0f;
constexpr float kWellHeight = 70.0f;
// Height of the winch's axle above the lawn. The raised bucket hangs from it, the rope is wound at
// it and the well's roof and posts are measured from it.
constexpr float kAxleHeight = 120.0f;
constexpr C_VECTOR3 kBench{40.0f, 0.0f, 100.0f};
constexpr C_VECTOR3 kTree{320.0f, 0.0f, -90.0f};
// The origin of the pad lies 1 above the water. The pad is 0.8 thick, so the frog's place and its
// jump both start 0.8 above this point.
constexpr C_VECTOR3 kLilyPad{60.0f, kWater + 1.0f, 288.0f};
// The magpie on the cap of the gate's right post.
constexpr C_VECTOR3 kMagpieAt{kGateRight + 12.0f, kGateTop + 22.0f, kBack + 4.0f};

// Builds the still scenery, part by part, and returns it as scene text. Things that move or are
// picked up (bridge, rope, winch, bucket, gate, magpie, frog) are left out here and written by the
// functions further down as resource files. Returns an empty string when the builder cannot give
// its text.
std::string GardenScene() {
    // Each Material call gives back the number that Surface needs for this scene. The resource
    // files further down number their materials differently: there Surface takes the position in
    // the file's own list of paints.
    C_SCENE_BUILDER s;
    const uint32_t grass = s.Material("Grass", {0.36f, 0.58f, 0.26f});
    const uint32_t gravel = s.Material("Gravel", {0.78f, 0.70f, 0.55f});
    const uint32_t flags = s.Material("Flagstone", {0.66f, 0.62f, 0.56f});
    const uint32_t water = s.Material("Water", {0.22f, 0.42f, 0.62f}, 0.25f, 60.0f);
    const uint32_t mud = s.Material("Mud", {0.36f, 0.26f, 0.17f});
    const uint32_t brick = s.Material("Brick", {0.66f, 0.36f, 0.26f});
    const uint32_t coping = s.Material("Coping", {0.55f, 0.52f, 0.48f});
    const uint32_t plaster = s.Material("HousePlaster", {0.88f, 0.82f, 0.68f});
    const uint32_t door = s.Material("HouseDoor", {0.30f, 0.38f, 0.26f});
    const uint32_t woodDark = s.Material("DarkWood", {0.30f, 0.18f, 0.10f});
    const uint32_t wood = s.Material("BenchWood", {0.58f, 0.40f, 0.24f}, 0.12f, 10.0f);
    const uint32_t stone = s.Material("WellStone", {0.58f, 0.57f, 0.54f});
    const uint32_t deep = s.Material("WellDeep", {0.04f, 0.06f, 0.08f}, 0.05f);
    const uint32_t roof = s.Material("RoofTiles", {0.52f, 0.20f, 0.14f});
    const uint32_t bark = s.Material("Bark", {0.38f, 0.26f, 0.16f});
    const uint32_t leaves = s.Material("Leaves", {0.20f, 0.46f, 0.18f});
    const uint32_t hedge = s.Material("Hedge", {0.16f, 0.38f, 0.16f});
    const uint32_t pad = s.Material("LilyPad", {0.28f, 0.60f, 0.24f});
    const uint32_t petal = s.Material("Petal", {0.95f, 0.75f, 0.85f}, 0.3f);
    const uint32_t flowerA = s.Material("FlowerRed", {0.85f, 0.20f, 0.22f}, 0.25f);
    const uint32_t flowerB = s.Material("FlowerYellow", {0.95f, 0.82f, 0.25f}, 0.25f);
    const uint32_t glass = s.Material("HouseGlass", {0.55f, 0.75f, 0.95f}, 0.7f);

    // The walkable parts, each a frame of its own so that "Grounds.vni" can name them.
    AddQuad(s.Part("Lawn"), At(0.0f, 0.0f, (kFront + kBrookNear) / 2),
            {kRight - kLeft, kBrookNear - kFront}, Surface(grass));
    // A gravel walk from the house's door to the bridge and round the well.
    AddQuad(s.Part("Path"), MatrixRotationY(0.45f) * At(-265.0f, 0.3f, 205.0f), {70.0f, 110.0f},
            Surface(gravel));
    // The gravel lies 0.3 and 0.35 above the lawn at 0. Laid at the same height as the grass, the
    // two surfaces would flicker through each other.
    AddQuad(s.Part("Path"), At(kWell.x, 0.35f, kWell.z), {150.0f, 170.0f}, Surface(gravel));
    AddQuad(s.Part("Terrace"), At(0.0f, kTerrace, (kBrookFar + kBack) / 2),
            {kRight - kLeft, kBack - kBrookFar}, Surface(flags));
    // Three stones across the brook at z 262, 285 and 308, zigzagging between x 224 and 238. Their
    // tops come out at 3, nearly level with the lawn but 27 below the terrace, which matches the
    // one way passage over them in Level2.
    for (int i = 0; i < 3; ++i) {
        const float z = kBrookNear + 17.0f + 23.0f * static_cast<float>(i);
        const float x = kStonesX + ((i == 1) ? 8.0f : -6.0f);
        AddCylinder(s.Part("Stones"), At(x, kWater, z), 17, 15, 3.0f - kWater, 10, Surface(stone));
    }

    // The brook: water between a muddy near bank and the terrace's stone face.
    AddQuad(s.Part("Brook"), At(0.0f, kWater, (kBrookNear + kBrookFar) / 2),
            {kRight - kLeft, kBrookFar - kBrookNear + 4}, Surface(water));
    // The water quad above is 4 deeper than the brook, from z 243 to 327, so it runs 2 into this
    // bank and 2 into the terrace block and leaves no slit. The bank's top stops 0.2 below the
    // lawn so that it does not fight with the grass where they overlap.
    Box(s.Part("Brook"), mud, {kLeft, kWater - 20, kBrookNear - 6}, {kRight, -0.2f, kBrookNear});
    // A solid block under the whole terrace: its front is the stone face seen over the water, and
    // its top stays 0.2 under the flagstones.
    Box(s.Part("Brook"), coping, {kLeft, kWater - 20, kBrookFar}, {kRight, kTerrace - 0.2f, kBack});
    AddCylinder(s.Part("Brook"), At(kLilyPad.x, kLilyPad.y, kLilyPad.z), 20, 20, 0.8f, 14,
                Surface(pad));
    AddCylinder(s.Part("Brook"), At(kLilyPad.x + 40, kLilyPad.y, kLilyPad.z + 20), 13, 13, 0.8f, 12,
                Surface(pad));
    AddSphere(s.Part("Brook"), At(kLilyPad.x + 42, kLilyPad.y + 3, kLilyPad.z + 20), {5, 4, 5}, 4,
              8, Surface(petal));
    // Gives the lawn a thick edge towards the camera and the sides. It ends at the near bank,
    // since carried further it would fill the brook, and it lies 0.5 below the grass.
    Box(s.Part("Plinth"), mud, {kLeft - 40, -60, kFront - 20}, {kRight + 40, -0.5f, kBrookNear});

    // The garden wall at the back, with the gate's opening and its two posts.
    C_X_MESH* wall = s.Part("Wall");
    // Thickness of the garden wall. The house's rear wall piece and its roof also run to kBack +
    // t, which closes the corner where the house meets the garden wall.
    const float t = 20.0f;
    // The brickwork stops 12 short of the opening on each side, at x 28 and 172. The posts cover
    // those gaps.
    Box(wall, brick, {kLeft, kTerrace, kBack}, {kGateLeft - 12, kWallTop, kBack + t});
    Box(wall, brick, {kGateRight + 12, kTerrace, kBack}, {kRight, kWallTop, kBack + t});
    // The coping sits on the bricks from 230 to 238 and juts out 3 in front and behind.
    Box(wall, coping, {kLeft, kWallTop, kBack - 3}, {kGateLeft - 12, kWallTop + 8, kBack + t + 3});
    Box(wall, coping, {kGateRight + 12, kWallTop, kBack - 3},
        {kRight, kWallTop + 8, kBack + t + 3});
    for (const float x : {kGateLeft - 12, kGateRight + 12}) {
        // Each post is 22 wide: 12 fill the gap and 10 overlap the bricks. The left one starts at
        // 28 - 10 = 18 and ends at 40, the right one starts at 172 - 12 = 160 and ends at 182, so
        // both are flush with the gate's opening. The test against 100 merely tells left from
        // right.
        const float x0 = x < 100 ? x - 10 : x - 12;
        Box(wall, coping, {x0, kTerrace, kBack - 6}, {x0 + 22, kGateTop + 12, kBack + t + 6});
        // The cap overhangs the post by 3 all round and reaches up to 218. The magpie's perch,
        // kMagpieAt, is set above the right one of these.
        Box(wall, coping, {x0 - 3, kGateTop + 12, kBack - 9},
            {x0 + 25, kGateTop + 18, kBack + t + 9});
    }
    // A gravel walk along the terrace from the bridge to the gate, and pots of flowers at its
    // ends.
    AddQuad(s.Part("Terrace"), At(-50.0f, kTerrace + 0.3f, kBack - 60), {300.0f, 70.0f},
            Surface(gravel));
    AddQuad(s.Part("Terrace"), At(kBridgeX, kTerrace + 0.3f, kBrookFar + 60), {80.0f, 110.0f},
            Surface(gravel));
    // The pots stand at x -330, -5, 205 and 340, the middle two 45 to either side of the gate's
    // opening so that the way through stays free.
    for (const float x : {-330.0f, kGateLeft - 45, kGateRight + 45, 340.0f}) {
        AddCylinder(s.Part("Pots"), At(x, kTerrace, kBack - 25), 16, 20, 28, 14, Surface(roof));
        AddSphere(s.Part("Pots"), At(x, kTerrace + 40, kBack - 25), {20, 18, 20}, 6, 10,
                  Surface(leaves));
        // Red flowers for the two pots at negative x, yellow for the other two.
        AddSphere(s.Part("Pots"), At(x + 6, kTerrace + 52, kBack - 30), {7, 7, 7}, 4, 8,
                  Surface(x < 0 ? flowerA : flowerB));
    }
    // Trees over the wall, out in the fields.
    const C_VECTOR3 fieldTrees[] = {{-300, 0, 640}, {-120, 0, 700}, {300, 0, 660}, {420, 0, 600}};
    // Only x and z are read from the table. The trees stand at the terrace's height, so the zeros
    // for y do not put them down at lawn level.
    for (const C_VECTOR3& f : fieldTrees) {
        AddCylinder(s.Part("Fields"), At(f.x, kTerrace, f.z), 16, 10, 120, 10, Surface(bark));
        AddSphere(s.Part("Fields"), At(f.x, kTerrace + 165, f.z), {75, 62, 70}, 7, 14,
                  Surface(hedge));
    }
    // Beyond the gate: the path on into the fields, under the evening sky.
    AddQuad(s.Part("Beyond"), At(100.0f, kTerrace, kBack + 160), {200.0f, 300.0f}, Surface(gravel));
    // The grass lies 0.5 under the gravel path that crosses it, so that the path stays on top.
    AddQuad(s.Part("Beyond"), At(100.0f, kTerrace - 0.5f, kBack + 200), {900.0f, 400.0f},
            Surface(grass));

    // The house on the left, with the study's garden door and a window.
    C_X_MESH* house = s.Part("House");
    // The house front is three plaster pieces round a doorway 100 wide (z 145 to 245) and 220
    // high: this one before it, one behind it and a lintel over it.
    Box(house, plaster, {kLeft - 30, 0, kFront}, {kLeft, 330, kDoorZ - 50});
    Box(house, plaster, {kLeft - 30, 0, kDoorZ + 50}, {kLeft, 330, kBack + t});
    Box(house, plaster, {kLeft - 30, 220, kDoorZ - 50}, {kLeft, 330, kDoorZ + 50});
    // The door is set 4 back from the face of the wall, while the three frame pieces after it
    // stand out by 2.
    Box(house, door, {kLeft - 10, 0, kDoorZ - 46}, {kLeft - 4, 216, kDoorZ + 46});
    Box(house, woodDark, {kLeft - 4, 0, kDoorZ - 52}, {kLeft + 2, 222, kDoorZ - 46});
    Box(house, woodDark, {kLeft - 4, 0, kDoorZ + 46}, {kLeft + 2, 222, kDoorZ + 52});
    Box(house, woodDark, {kLeft - 4, 216, kDoorZ - 52}, {kLeft + 2, 222, kDoorZ + 52});
    Box(house, stone, {kLeft, 0, kDoorZ - 56}, {kLeft + 30, 4, kDoorZ + 56});
    // The pane is laid onto the solid wall, standing 1 proud of it, instead of into an opening.
    // The last of the three bars below, from z 42 to 48, divides the 90 wide window in the middle.
    Box(house, glass, {kLeft - 2, 110, 0}, {kLeft + 1, 220, 90});
    Box(house, woodDark, {kLeft - 2, 104, -6}, {kLeft + 3, 110, 96});
    Box(house, woodDark, {kLeft - 2, 220, -6}, {kLeft + 3, 226, 96});
    Box(house, woodDark, {kLeft - 2, 104, 42}, {kLeft + 3, 226, 48});
    Box(house, roof, {kLeft - 30, 330, kFront}, {kLeft + 25, 345, kBack + t});

    // The hedge on the right.
    Box(s.Part("Hedge"), hedge, {kRight, 0, kFront}, {kRight + 40, 150, kBrookNear});
    // The hedge is in two pieces because the ground steps up: this one stands on the terrace, and
    // the gap between the two leaves the brook's end open.
    Box(s.Part("Hedge"), hedge, {kRight, kTerrace, kBrookFar}, {kRight + 40, 170, kBack});
    for (int i = 0; i < 5; ++i) {
        const float z = kFront + 40.0f + 85.0f * static_cast<float>(i);
        AddSphere(s.Part("Hedge"), At(kRight - 5, 18, z), {18, 18, 18}, 5, 10,
                  Surface(i % 2 ? flowerA : flowerB));
    }

    // The well: a round stone wall, the dark water inside, posts and a little roof (the winch
    // between the posts is a resource of its own).
    C_X_MESH* well = s.Part("Well");
    // The bucket waits below the ground inside this cylinder, so nothing of it shows until it has
    // been wound up.
    AddCylinder(well, At(kWell.x, 0, kWell.z), kWellRadius, kWellRadius, kWellHeight, 20,
                Surface(stone));
    // The dark disc lies at the rim's height, not down inside the wall. Being 8 smaller in radius,
    // it leaves a ring of stone round it and reads as the mouth of the well from the camera above.
    AddCylinder(well, At(kWell.x, kWellHeight, kWell.z), kWellRadius - 8, kWellRadius - 8, 0.6f, 20,
                Surface(deep));
    // The posts span 48 to 56 on each side of the well's middle. The axle in WinchText is 50 long
    // each way, so its ends are hidden in them.
    for (const float dx : {-52.0f, 52.0f}) {
        Box(well, woodDark, {kWell.x + dx - 4, 0, kWell.z - 4},
            {kWell.x + dx + 4, kAxleHeight + 40, kWell.z + 4});
    }
    // The triangle is the roof's gable, 80 wide and 32 high. The turn sends the extrusion towards
    // -x, so it starts at +62 and ends at -62 from the well's middle: 6 beyond each post. It sits
    // 2 below the tops of the posts, so no gap shows.
    AddExtrusion(well, MatrixRotationY(-kPi / 2) * At(kWell.x + 62, kAxleHeight + 38, kWell.z),
                 {{-40.0f, 0.0f}, {40.0f, 0.0f}, {0.0f, 32.0f}}, 124.0f, Surface(roof));

    // The bench, and the apple tree.
    const C_VECTOR3 b = kBench;
    Box(s.Part("Bench"), wood, {b.x - 50, 38, b.z - 15}, {b.x + 50, 44, b.z + 15});
    Box(s.Part("Bench"), wood, {b.x - 50, 52, b.z + 14}, {b.x + 50, 78, b.z + 18});
    for (const float dx : {-44.0f, 44.0f}) {
        Box(s.Part("Bench"), woodDark, {b.x + dx - 3, 0, b.z - 12}, {b.x + dx + 3, 38, b.z + 18});
        Box(s.Part("Bench"), woodDark, {b.x + dx - 3, 38, b.z + 14}, {b.x + dx + 3, 80, b.z + 18});
    }
    AddCylinder(s.Part("Tree"), At(kTree.x, 0, kTree.z), 20, 13, 170, 12, Surface(bark));
    const C_VECTOR3 crowns[] = {{0, 210, 0}, {-55, 185, -20}, {50, 190, 15}, {5, 250, 25}};
    for (const C_VECTOR3& c : crowns) {
        // The offsets in x and z are from the trunk, but c.y is the height above the lawn itself.
        // The tree's clickable box in Level2 covers 140 to 280 to take in these crowns.
        AddSphere(s.Part("Tree"), At(kTree.x + c.x, c.y, kTree.z + c.z), {60, 48, 56}, 7, 14,
                  Surface(leaves));
    }
    // Flowers along the house.
    for (int i = 0; i < 6; ++i) {
        const float z = kFront + 30.0f + 24.0f * static_cast<float>(i);
        AddSphere(s.Part("Flowers"), At(kLeft + 14, 10, z), {9, 9, 9}, 4, 8,
                  Surface(i % 2 ? flowerB : flowerA));
    }

    std::string text;
    // A builder that cannot write its text gives an empty string, the same sign of failure that
    // PiecesText and DummiesText use.
    if (!s.Text(&text)) {
        return {};
    }
    return text;
}

// ---- the garden's resources ----

// One frame of a resource file: its name, its parent (-1: the file's root, else an index into
// the pieces before it), its place and its mesh (none for a frame that only moves).
struct C_PIECE {
    // Not owned: the name must outlive the call to PiecesText. Resource scripts and animations
    // find the frame by this text.
    const char* frame;
    // Must refer to an earlier entry. The coin, for one, has 0 here because the bucket is the
    // first piece of its file.
    int32_t parent;
    // Relative to the parent frame. The coin's (3, 27, -4) is therefore a place in the bucket, and
    // stays right wherever the bucket goes.
    C_MATRIX place;
    C_X_MESH mesh;
};

// Writes one resource file: the materials, then the frames in the order given, each with its mesh,
// then the animations. The pieces come in by value because their meshes are moved out into the
// writer. Returns an empty string if the writer fails.
std::string PiecesText(const std::vector<C_X_MATERIAL>& paints, std::vector<C_PIECE> pieces,
                       std::vector<C_X_ANIMATION> animations = {}) {
    C_X_WRITER writer;
    // Every mesh of the file gets this whole list, in the order of the paints. That order is what
    // makes Surface(0), Surface(1) and so on mean the same paint in each piece.
    std::vector<std::string> names;
    for (const C_X_MATERIAL& paint : paints) {
        names.push_back(paint.name);
        writer.AddMaterial(paint);
    }
    std::vector<int32_t> frames;
    for (C_PIECE& piece : pieces) {
        // Looks up the writer's number for a frame already added. A parent that comes later in the
        // list would be read past the end of frames, so parents must stand before their children.
        const int32_t parent = piece.parent < 0 ? C_X_WRITER::kRoot : frames[piece.parent];
        frames.push_back(writer.AddFrame(parent, piece.frame, piece.place));
        // A piece without vertices stays a bare frame. KeysText relies on this to write files that
        // hold movement and no shape.
        if (!piece.mesh.positions.empty()) {
            // Copied, not moved: the next piece needs the names as well.
            piece.mesh.materials = names;
            writer.SetMesh(frames.back(), std::move(piece.mesh));
        }
    }
    for (C_X_ANIMATION& animation : animations) {
        writer.AddAnimation(std::move(animation));
    }
    std::string text;
    return writer.Text(&text) ? text : std::string();
}

// The keys of FRAME: at each key number, a place and a turn.
struct C_KEY {
    // Counted in the file's animation keys, not in seconds. Movements that belong together must
    // end on the same number, as the winch and the bucket both do at 96.
    int32_t time;
    // The full place in the parent's space, not an offset from where the frame stands. That is why
    // the moves below all add their offsets to the resting place.
    C_VECTOR3 at;
    C_QUATERNION turn;
};
// Turns the list into two tracks, places and turns, with matching key numbers. The frame name must
// be the one used in the model's file, such as "Gate" or "Magpie", because it is the link between
// the keys and the thing they move.
C_X_ANIMATION Keys(const char* frame, const std::vector<C_KEY>& keys) {
    C_X_ANIMATION animation;
    animation.frame = frame;
    for (const C_KEY& key : keys) {
        animation.positions.push_back({key.time, key.at});
        animation.rotations.push_back({key.time, key.turn});
    }
    return animation;
}
// The angle is in radians. The callers pass an axis of length 1 along x, y or z.
C_QUATERNION Turn(C_VECTOR3 axis, float angle) {
    return QuaternionRotationAxis(axis, angle);
}
// No turn at all. The components run x, y, z, w, so the 1 is the w of the identity.
const C_QUATERNION kStill = C_QUATERNION{0.0f, 0.0f, 0.0f, 1.0f};

// The animation file of a single frame: the frame and its keys, no mesh.
std::string KeysText(const char* frame, const C_MATRIX& place, const std::vector<C_KEY>& keys) {
    // The single frame has an empty mesh, so PiecesText writes no shape and needs no materials.
    // The place given should be the resting place of the model, which the keys then start from.
    return PiecesText({}, {{frame, -1, place, {}}}, {Keys(frame, keys)});
}

// The footbridge over the brook, rising from the lawn to the terrace: planks between two hand
// rails. A resource, so that the scenario declares it ground the characters walk up.
std::string BridgeText() {
    C_X_MESH mesh;
    // The bridge reaches 22 past each bank, from z 223 to 347, so the run is 124. With the rise of
    // 30 the sloping length is about 127.6 and the tilt about 0.24 radians.
    const float run = (kBrookFar + 22) - (kBrookNear - 22);
    const float length = std::sqrt(run * run + kTerrace * kTerrace);
    // Negative because a positive turn about x would lower the far end, and the bridge has to
    // climb towards the terrace.
    const float slope = -std::atan2(kTerrace, run);
    const C_MATRIX tilt = MatrixRotationX(slope);
    for (int i = 0; i < 12; ++i) {
        // The middle of plank i, measured along the slope from the bridge's middle. With a spacing
        // of about 10.6 the first lies at -58.5 and the last at +58.5. The half step keeps the
        // outer edges of the end planks within the length.
        const float along = -length / 2 + (static_cast<float>(i) + 0.5f) * length / 12.0f;
        // Placed flat first and tilted afterwards, so all the planks share one slope. Each is 1.5
        // shorter than its spacing, which shows as a gap between the boards.
        AddBox(&mesh, At(0, 0, along) * tilt, {2 * kBridgeHalf, 3, length / 12.0f - 1.5f},
               Surface(i % 2));
    }
    // The rails run at x -37 and 37, so that their width of 4 stays within the planks.
    for (const float x : {-kBridgeHalf + 3, kBridgeHalf - 3}) {
        AddBox(&mesh, At(x, 40, 0) * tilt, {4, 4, length}, Surface(2));
        for (int post = 0; post < 4; ++post) {
            // Four posts per rail, the outer ones 8 in from the ends and the others a third of the
            // way apart: about -55.8, -18.6, 18.6 and 55.8.
            const float along = -length / 2 + 8 + static_cast<float>(post) * (length - 16) / 3;
            AddBox(&mesh, At(x, 20, along) * tilt, {4, 40, 4}, Surface(2));
        }
    }
    // The middle of the slope, halfway across the brook and halfway up to the terrace. The extra
    // 1.5 is half a plank's thickness, which puts the undersides of the planks on the line from
    // lawn to terrace.
    const C_VECTOR3 mid{kBridgeX, kTerrace / 2 + 1.5f, (kBrookNear + kBrookFar) / 2};
    return PiecesText(
        {KitMaterial("Plank", {0.60f, 0.43f, 0.26f}), KitMaterial("PlankDark", {0.50f, 0.35f, 0.2f}),
         KitMaterial("RailWood", {0.34f, 0.22f, 0.12f})},
        {{"Bridge", -1, At(mid.x, mid.y, mid.z), std::move(mesh)}});
}

// The rope, coiled along x about its own middle: on the bench at first, then wound on the
// winch.
std::string RopeText() {
    C_X_MESH mesh;
    // Cylinders are built upwards along y. This turn lays them along +x, and since it is applied
    // before the move, the offsets that follow are along the rope.
    const C_MATRIX along = MatrixRotationZ(-kPi / 2);
    AddCylinder(&mesh, along * At(-13, 0, 0), 8.5f, 8.5f, 26, 14, Surface(0));
    for (int i = 0; i < 4; ++i) {
        // Four raised bands starting at -11, -4.5, 2 and 8.5. The last ends at 10.7, inside the
        // coil's end at 13, and the larger radius lifts them 0.7 off the coil.
        AddCylinder(&mesh, along * At(-11.0f + 6.5f * static_cast<float>(i), 0, 0), 9.2f, 9.2f,
                    2.2f, 14, Surface(1));
    }
    return PiecesText(
        {KitMaterial("Rope", {0.78f, 0.62f, 0.38f}), KitMaterial("RopeBand", {0.55f, 0.40f, 0.22f})},
        {{"Rope", -1, At(kBench.x + 10, 50.0f, kBench.z - 4), std::move(mesh)}});
}

// The winch between the well's posts: the axle and its crank on the right, about the axle's
// middle so that it turns about itself.
std::string WinchText(bool withAnimation) {
    C_X_MESH mesh;
    const C_MATRIX along = MatrixRotationZ(-kPi / 2);
    // From -50 to 50 about the origin, so that a turn about x spins the axle in place. An origin
    // at one end or at the ground would make it swing round instead.
    AddCylinder(&mesh, along * At(-50, 0, 0), 5, 5, 100, 10, Surface(0));
    // The crank arm lies at x 58, just outside the right post, which ends at 56. It reaches from
    // the axle to z -20, where the handle is fixed, pointing outwards.
    AddBox(&mesh, At(58, 0, -9), {4, 4, 22}, Surface(0));
    AddCylinder(&mesh, along * At(58, 0, -20), 3, 3, 14, 8, Surface(1));
    const C_VECTOR3 at{kWell.x, kAxleHeight, kWell.z};
    std::vector<C_X_ANIMATION> animations;
    // The same shape goes into both files. The plain one is the winch in the scene; the other one
    // is read for its keys.
    if (withAnimation) {
        std::vector<C_KEY> keys;
        // Four turns of the crank over three seconds.
        for (int32_t k = 0; k <= 16; ++k) {
            keys.push_back({k * 6, at, Turn({1, 0, 0}, -static_cast<float>(k) * kPi / 2)});
        }
        animations.push_back(Keys("Winch", keys));
    }
    return PiecesText({KitMaterial("Axle", {0.42f, 0.28f, 0.16f}, 0.12f, 8.0f),
                       KitMaterial("Crank", {0.30f, 0.30f, 0.32f}, 0.15f, 40.0f)},
                      {{"Winch", -1, At(at.x, at.y, at.z), std::move(mesh)}},
                      std::move(animations));
}

// The bucket down in the well, with the gold coin lying in it: both come up when the winch is
// wound.
constexpr C_VECTOR3 kBucketDown{kWell.x, -60.0f, kWell.z};
// The bucket's own rope ends 58 above its bottom, so raised to 62 it meets the axle at 120
// exactly. In the lower place, at -60, the same rope ends at -2, just under the lawn, and nothing
// sticks out. A change to the bucket's height or rope must be carried over to this 58.
constexpr C_VECTOR3 kBucketUp{kWell.x, kAxleHeight - 58.0f, kWell.z};
std::string BucketText() {
    C_X_MESH bucket;
    AddCylinder(&bucket, At(0, 0, 0), 13, 16, 26, 14, Surface(0));
    AddCylinder(&bucket, At(0, 10, 0), 16.5f, 16.5f, 3, 14, Surface(1));
    // The water is a thin disc on the bucket's top, at 26. The coin's frame is set at 27 so that
    // the coin shows above it.
    AddCylinder(&bucket, At(0, 26, 0), 14, 14, 0.5f, 14, Surface(2));
    // From the bucket's top at 26 up by 32, which gives the 58 that kBucketUp subtracts.
    AddCylinder(&bucket, At(0, 26, 0), 1.2f, 1.2f, 32, 6, Surface(3));
    // A mesh and frame of its own instead of a part of the bucket. As a child it rises with the
    // bucket without keys of its own, and the scenario can still take it away alone.
    C_X_MESH coin;
    AddCylinder(&coin, At(0, 0, 0), 7, 7, 1.6f, 16, Surface(4));
    return PiecesText(
        {KitMaterial("BucketWood", {0.52f, 0.36f, 0.20f}), KitMaterial("BucketHoop", {0.3f, 0.3f, 0.32f}),
         KitMaterial("BucketWater", {0.25f, 0.45f, 0.65f}, 0.3f),
         KitMaterial("BucketRope", {0.78f, 0.62f, 0.38f}),
         KitMaterial("Gold", {1.0f, 0.82f, 0.25f}, 0.45f, 60.0f)},
        {{"Bucket", -1, At(kBucketDown.x, kBucketDown.y, kBucketDown.z), std::move(bucket)},
         {"Coin", 0, MatrixRotationX(0.5f) * At(3, 27, -4), std::move(coin)}});
}

// The gate, about its hinge on the left post: boards between two rails.
std::string GateText(bool withAnimation) {
    C_X_MESH mesh;
    // With the opening from 30 to 200, the boards are 162 high: 4 are left free at the bottom and
    // 4 at the top.
    const float width = kGateRight - kGateLeft, height = kGateTop - kTerrace - 8;
    for (int i = 0; i < 7; ++i) {
        // Measured from the hinge at x 0 to the free edge at 120. Keeping the origin on the hinge
        // lets a plain turn about y swing the gate.
        const float x = (static_cast<float>(i) + 0.5f) * width / 7;
        // Each board is 2 narrower than its share of the width, which shows as a slit between
        // neighbours.
        AddBox(&mesh, At(x, height / 2 + 4, 0), {width / 7 - 2, height, 4}, Surface(0));
    }
    for (const float y : {30.0f, height - 20}) {
        AddBox(&mesh, At(width / 2, y, -3), {width - 4, 10, 3}, Surface(1));
    }
    AddBox(&mesh, At(width - 14, height * 0.62f, -6), {16, 5, 4}, Surface(2));
    // Set 8 behind the wall's front, so the gate hangs within the thickness of the wall and
    // between the posts.
    const C_VECTOR3 hinge{kGateLeft, kTerrace, kBack + 8};
    std::vector<C_X_ANIMATION> animations;
    if (withAnimation) {
        // Swung away from the garden, out towards the fields, over a second and a half.
        std::vector<C_KEY> keys;
        for (int32_t k = 0; k <= 9; ++k) {
            const float share = static_cast<float>(k) / 9.0f;
            // Starts and stops gently: the slope of this curve is zero at both ends. At key 15 (k
            // = 3) the share is 1/3 and the eased value about 0.26, so the gate has turned only
            // some 0.44 of its 1.7 radians.
            const float ease = share * share * (3.0f - 2.0f * share);
            // The negative sign carries the free edge towards +z, out to the fields. A positive
            // turn would swing it into whoever stands at the gate. The full 1.7 radians is a
            // little past a right angle, which clears the opening.
            keys.push_back({k * 5, hinge, Turn({0, 1, 0}, -1.7f * ease)});
        }
        animations.push_back(Keys("Gate", keys));
    }
    return PiecesText(
        {KitMaterial("GateWood", {0.45f, 0.30f, 0.17f}), KitMaterial("GateRail", {0.32f, 0.2f, 0.11f}),
         KitMaterial("Latch", {0.25f, 0.25f, 0.28f}, 0.15f, 40.0f)},
        {{"Gate", -1, At(hinge.x, hinge.y, hinge.z), std::move(mesh)}}, std::move(animations));
}

// The magpie, black and white with a long tail, looking along -x across the gate.
std::string MagpieText() {
    C_X_MESH mesh;
    AddSphere(&mesh, At(0, 8, 0), {11, 8, 7}, 6, 10, Surface(0));
    // Slightly wider across than the black body, 7.4 against 7, so that the white shows on the
    // flanks instead of being swallowed.
    AddSphere(&mesh, At(-2, 6, 0), {7, 5, 7.4f}, 5, 10, Surface(1));
    AddSphere(&mesh, At(-11, 15, 0), {6, 6, 5.5f}, 5, 10, Surface(0));
    // Turned before it is moved, so the tail pivots about its own middle and its far end droops.
    AddBox(&mesh, MatrixRotationZ(-0.35f) * At(17, 12, 0), {20, 2.5f, 5}, Surface(2));
    // The opposite turn to the one used for the rope and the axle: it lays the cone along -x, so
    // the beak narrows away from the head, from 1.8 to 0.2.
    AddCylinder(&mesh, MatrixRotationZ(kPi / 2) * At(-16, 14, 0), 1.8f, 0.2f, 6, 6, Surface(3));
    AddBox(&mesh, At(2, 9, 0), {10, 5, 15}, Surface(2));
    return PiecesText({KitMaterial("MagpieBlack", {0.06f, 0.07f, 0.1f}, 0.2f, 30.0f),
                       KitMaterial("MagpieWhite", {0.95f, 0.95f, 0.95f}, 0.4f),
                       KitMaterial("MagpieBlue", {0.10f, 0.16f, 0.35f}, 0.2f, 40.0f),
                       KitMaterial("Beak", {0.15f, 0.12f, 0.1f})},
                      {{"Magpie", -1, At(kMagpieAt.x, kMagpieAt.y, kMagpieAt.z), std::move(mesh)}});
}

// The magpie's moves: two hops on its post, a peck at the cap, and its flight away over the
// wall, each from and back to its perch.
std::string MagpieHopText() {
    // The resting place for all keys. The turn of 0.6 is made in the first hop, kept on landing at
    // key 10 and taken back in the second, so the movement ends exactly as it began and can be
    // played again without a jump.
    const C_VECTOR3 p = kMagpieAt;
    return KeysText("Magpie", At(p.x, p.y, p.z),
                    {{0, p, kStill},
                     {5, p + C_VECTOR3{0, 9, 0}, Turn({0, 1, 0}, 0.6f)},
                     {10, p, Turn({0, 1, 0}, 0.6f)},
                     {15, p + C_VECTOR3{0, 9, 0}, kStill},
                     {20, p, kStill}});
}
std::string MagpiePeckText() {
    const C_VECTOR3 p = kMagpieAt;
    // Three pecks, lowest at keys 6, 16 and 26. The head is on the -x side, so a positive turn
    // about z brings it down. The last key restores the perch, which is why the scenario cancels a
    // peck under way when the bird flies off.
    return KeysText("Magpie", At(p.x, p.y, p.z),
                    {{0, p, kStill},
                     {6, p, Turn({0, 0, 1}, 0.7f)},
                     {10, p, kStill},
                     {16, p, Turn({0, 0, 1}, 0.7f)},
                     {20, p, kStill},
                     {26, p, Turn({0, 0, 1}, 0.7f)},
                     {32, p, kStill}});
}
std::string MagpieFlyText() {
    const C_VECTOR3 p = kMagpieAt;
    std::vector<C_KEY> keys;
    for (int32_t k = 0; k <= 10; ++k) {
        const float share = static_cast<float>(k) / 10.0f;
        // Eleven keys, ending at 40. The climb grows with the square of the share, so the bird
        // skims off first and rises later: halfway it is 160 to the left and about 45 up, at the
        // end 320 to the left and about 268 up. The sine terms add the bobbing and rocking. The
        // last key is away from the perch.
        keys.push_back(
            {k * 4,
             p + C_VECTOR3{-320.0f * share, 20.0f * std::sin(share * 9.0f) + 260.0f * share * share,
                           60.0f * share},
             Turn({0, 0, 1}, -0.3f * std::sin(share * 12.0f))});
    }
    return KeysText("Magpie", At(p.x, p.y, p.z), keys);
}

// The frog on its lily pad, and its jump round about the pad.
std::string FrogText() {
    C_X_MESH mesh;
    AddSphere(&mesh, At(0, 5, 0), {7, 5, 8}, 5, 10, Surface(0));
    AddSphere(&mesh, At(0, 3.5f, -1), {5.5f, 3, 6.5f}, 4, 8, Surface(1));
    // One pass per side: an eye at 3.5 from the middle, towards the camera, and a leg at twice
    // that distance, further back and low down.
    for (const float dx : {-3.5f, 3.5f}) {
        AddSphere(&mesh, At(dx, 10, -5), {2, 2, 2}, 4, 6, Surface(2));
        AddSphere(&mesh, At(dx * 2, 2, 3), {3.5f, 2, 6}, 4, 6, Surface(0));
    }
    return PiecesText(
        {KitMaterial("FrogGreen", {0.32f, 0.62f, 0.18f}, 0.2f, 20.0f),
         KitMaterial("FrogBelly", {0.85f, 0.85f, 0.55f}, 0.25f),
         KitMaterial("FrogEye", {0.05f, 0.05f, 0.05f}, 0.1f, 60.0f)},
        {{"Frog", -1, At(kLilyPad.x, kLilyPad.y + 0.8f, kLilyPad.z), std::move(mesh)}});
}
std::string FrogJumpText() {
    // The top of the pad, the same place FrogText gives the frog. If the two differed, the frog
    // would jump sideways or sink as the movement starts.
    const C_VECTOR3 p = kLilyPad + C_VECTOR3{0, 0.8f, 0};
    std::vector<C_KEY> keys;
    for (int32_t k = 0; k <= 8; ++k) {
        // Over nine keys ending at 32 the height follows half a sine wave: 0 at the start, 22 at
        // key 16 and 0 again on landing. The whole turn is cut into steps of an eighth, because
        // its end looks the same as its start and the way round would otherwise be lost.
        const float share = static_cast<float>(k) / 8.0f;
        keys.push_back({k * 4, p + C_VECTOR3{0, 22.0f * std::sin(share * kPi), 0},
                        Turn({0, 1, 0}, 2.0f * kPi * share)});
    }
    return KeysText("Frog", At(p.x, p.y, p.z), keys);
}

// Places that actions, arrivals and recalage refer to, as hidden dummy frames. Characters face
// -z (the camera's side) unless turned.
std::string DummiesText() {
    C_X_WRITER writer;
    // One parent for all the places. The resource script loads the file once and then fetches each
    // child by its name, so a frame renamed here must be renamed there too.
    const int32_t root = writer.AddFrame(C_X_WRITER::kRoot, "Dummies");
    // The usual facing is -z, so half a turn looks along +z, towards the brook, the wall and the
    // gate.
    const C_MATRIX back = MatrixRotationY(kPi);      // facing the back
    const C_MATRIX left = MatrixRotationY(kPi / 2);  // facing -x
    writer.AddFrame(root, "DummyZimpetArrivee", MatrixRotationY(0.5f) * At(-310.0f, 0.0f, 150.0f));
    writer.AddFrame(root, "DummyRavoshArrivee", MatrixRotationY(-0.3f) * At(-230.0f, 0.0f, 120.0f));
    writer.AddFrame(root, "DummyDoorstep", MatrixRotationY(-kPi / 2) * At(-350.0f, 0.0f, kDoorZ));
    writer.AddFrame(root, "DummyBench", back * At(kBench.x, 0.0f, kBench.z - 48));
    writer.AddFrame(root, "DummyWell",
                    MatrixRotationY(-kPi / 2) * At(kWell.x - 78, 0.0f, kWell.z - 10));
    // The handle of the crank reaches 72 to the right of the well's middle. Standing at 92 and
    // facing -x, whoever winds has it right before them.
    writer.AddFrame(root, "DummyCrank", left * At(kWell.x + 92, 0.0f, kWell.z - 30));
    // The middle of the axle. The rope's mesh is centred on its own origin and lies along x like
    // the axle, so linked here it sits round the axle without any turn or offset.
    writer.AddFrame(root, "DummyWinch", At(kWell.x, kAxleHeight, kWell.z));
    // The two brook places face each other across the water, this one looking back and the next
    // one, on the terrace, looking to the front. The scenario picks the nearer of them to decide
    // what is said.
    writer.AddFrame(root, "DummyBrookNear", back * At(60.0f, 0.0f, 222.0f));
    writer.AddFrame(root, "DummyBrookFar", At(40.0f, kTerrace, 352.0f));
    writer.AddFrame(root, "DummyTree", back * At(kTree.x - 60, 0.0f, kTree.z - 55));
    writer.AddFrame(root, "DummyMagpie", back * At(170.0f, kTerrace, 455.0f));
    writer.AddFrame(root, "DummyGate", back * At(100.0f, kTerrace, 462.0f));
    writer.AddFrame(root, "DummyLatch", back * At(195.0f, kTerrace, 470.0f));
    // Beyond the wall, which ends at z 525, so whoever walks here has passed through the gate
    // before being hidden.
    writer.AddFrame(root, "DummyOut", back * At(100.0f, kTerrace, 640.0f));
    std::string text;
    return writer.Text(&text) ? text : std::string();
}

// ---- the garden's sounds ----

// The magpie's chatter: a quick rattle of harsh clicks.
C_PCM_SOUND ChatterSound() {
    C_PCM_SOUND s = C_PCM_SOUND::Silence(0.9f);
    for (int i = 0; i < 7; ++i) {
        // The clicks start 0.1 apart from 0.03 to 0.63, which leaves the last one room to die away
        // within the 0.9 of silence they are added to.
        const float t = 0.03f + 0.1f * static_cast<float>(i);
        // The starting pitch drops by 60 with each click, from 1800 down to 1440, while all of
        // them fall to the same 1300. The later clicks therefore fall less and the rattle runs
        // down.
        C_NOTE click = Note(E_WAVEFORM::kSquare, t, 0.06f, 1800.0f - 60.0f * i, 0.5f);
        click.endFrequency = 1300.0f;
        click.lowPass = 0.2f;
        click.envelope = {0.002f, 0.02f, 0.4f, 0.02f};
        AddNote(&s, click);
        C_NOTE rasp = Note(E_WAVEFORM::kNoise, t, 0.05f, 0.0f, 0.35f);
        // A different seed for each rasp gives each its own grain of noise. The seeds are fixed,
        // so building the demo again gives the same sound.
        rasp.seed = 40u + static_cast<uint32_t>(i);
        rasp.lowPass = 0.3f;
        rasp.envelope = {0.002f, 0.02f, 0.3f, 0.02f};
        AddNote(&s, rasp);
    }
    // Done after the last note is added, because the notes overlap and their sum is what has to be
    // brought to this level.
    Normalize(&s, 0.7f);
    return s;
}

// The frog's croak: two low wavering saw tones.
C_PCM_SOUND CroakSound() {
    C_PCM_SOUND s = C_PCM_SOUND::Silence(0.8f);
    for (int i = 0; i < 2; ++i) {
        // The first croak lasts from 0.05 to 0.29 and the second from 0.37 to 0.61, with a short
        // pause between.
        C_NOTE croak = Note(E_WAVEFORM::kSaw, 0.05f + 0.32f * i, 0.24f, 150.0f, 0.6f);
        croak.endFrequency = 110.0f;
        croak.vibrato = 0.25f;
        croak.lowPass = 0.7f;
        croak.envelope = {0.02f, 0.05f, 0.7f, 0.08f};
        AddNote(&s, croak);
    }
    Normalize(&s, 0.7f);
    return s;
}

// The winch wound up: a creak at each turn over the rattle of the rope.
C_PCM_SOUND CrankSound() {
    C_PCM_SOUND s = C_PCM_SOUND::Silence(3.2f);
    for (int i = 0; i < 4; ++i) {
        // A creak starts at 0.1, 0.85, 1.6 and 2.35, in step with one turn of the crank each 0.75
        // of a second. Each is pitched 10 higher than the one before, as the bucket nears the top.
        AddNote(&s, Hinge(0.1f + 0.75f * i, 0.5f, 200.0f + 10.0f * i, 150.0f));
    }
    // One long noise under all four creaks. At 3.1 it ends just inside the sound's length of 3.2.
    C_NOTE rope = Note(E_WAVEFORM::kNoise, 0.0f, 3.1f, 0.0f, 0.2f);
    rope.lowPass = 0.9f;
    rope.seed = 77;
    rope.envelope = {0.3f, 0.2f, 0.8f, 0.4f};
    AddNote(&s, rope);
    Normalize(&s, 0.7f);
    return s;
}

// A swish and a knot pulled tight.
C_PCM_SOUND RopeSound() {
    C_PCM_SOUND s = C_PCM_SOUND::Silence(1.0f);
    C_NOTE swish = Note(E_WAVEFORM::kNoise, 0.05f, 0.5f, 0.0f, 0.5f);
    swish.lowPass = 0.8f;
    swish.seed = 5;
    swish.envelope = {0.15f, 0.1f, 0.6f, 0.2f};
    AddNote(&s, swish);
    // The knot comes at 0.62, after the swish has ended at 0.55, and its pitch drops quickly from
    // 160 to 90 for a dull thud.
    C_NOTE knot = Note(E_WAVEFORM::kSine, 0.62f, 0.12f, 160.0f, 0.6f);
    knot.endFrequency = 90.0f;
    knot.envelope = {0.002f, 0.05f, 0.2f, 0.05f};
    AddNote(&s, knot);
    Normalize(&s, 0.7f);
    return s;
}

// The garden: a breeze in the leaves and a bird singing now and then, made to loop.
C_PCM_SOUND GardenAmbience(float seconds) {
    // Two channels, because the birds below are panned to different sides.
    C_PCM_SOUND s = C_PCM_SOUND::Silence(seconds, 22050, 2);
    C_NOTE breeze = Note(E_WAVEFORM::kNoise, 0.0f, seconds, 0.0f, 0.3f);
    breeze.lowPass = 0.95f;
    breeze.seed = 11;
    breeze.envelope = {1.5f, 0.5f, 0.7f, 1.5f};
    AddNote(&s, breeze);
    // Start and pitch of each song. The last chirp of the third one ends at about 5.7, so the
    // ambience has to be asked for longer than that; Level2 asks for 7.
    const float songs[][2] = {{0.8f, 2600.0f}, {2.9f, 3100.0f}, {5.2f, 2800.0f}};
    for (const auto& song : songs) {
        for (int i = 0; i < 4; ++i) {
            C_NOTE chirp = Note(E_WAVEFORM::kSine, song[0] + 0.13f * i, 0.09f, song[1], 0.12f);
            // Even chirps slide up by a quarter and odd ones down by a fifth. The song at 2600
            // thus alternates between rising to 3250 and falling to 2080.
            chirp.endFrequency = song[1] * (i % 2 ? 0.8f : 1.25f);
            // Only the song at 3100 passes the test, so it comes from the other side than the two
            // lower ones.
            chirp.pan = song[1] > 2900.0f ? 0.5f : -0.4f;
            chirp.envelope = {0.01f, 0.03f, 0.6f, 0.03f};
            AddNote(&s, chirp);
        }
    }
    // Both ends are faded so that the loop has no click where the end meets the beginning. The
    // breeze's own slow rise and fall helps to hide the seam.
    FadeEnds(&s, 0.4f);
    // Far quieter than the 0.7 of the garden's other sounds, so that those stand out over it.
    Normalize(&s, 0.15f);
    return s;
}

// ---- the scenario ----

C_DEMO_SCENARIO GardenScenario() {
    // The puzzle is a chain in which each step unlocks the next: rope taken, ROPE_TIED, winch
    // wound, coin taken, MAGPIE_GONE, LATCH_UP, gate open. Zones and variables hold this state
    // together, so a step that is moved must bring along both its conditions and the zones it
    // enables or disables.
    C_DEMO_SCENARIO scenario;
    // For one zone the special cases stand before the general one: the well with the rope, then
    // the well while ROPE_TIED is FALSE, then the well for all the rest. Keep that order when
    // adding a case. LATCH_UP is lost as soon as Ravosh walks off, so he must still be at the
    // latch while Zimpet pushes. The level ends when OUT_COUNT reaches 2, one for each who leaves.
    scenario.script =
        R"(// Level 2, Master Ormund's garden: the rope from the bench ties the bucket to the
// well's winch, Ravosh winds it up with a gold coin in it, the coin's glint lures the magpie off
// the gate, Ravosh holds the latch up and Zimpet pushes the gate open.
VAR ROPE_TIED FALSE
VAR MAGPIE_GONE FALSE
VAR LATCH_UP FALSE
VAR OUT_COUNT 0

ConstantText("TITLE")
AddOldCheat("ORMUND")
// The garden's own rope is on the bench: one brought along from elsewhere stays behind.
InventorySub(ROPE)
// The latch drops as soon as Ravosh lets go of it to walk away.
DisableVarOnGo(LATCH_UP, ACTOR_RAVOSH)
// Nothing of the bucket can be reached before the rope is tied and the bucket wound up.
DisableZone(WINCH)
DisableZone(BUCKET)
DisableZone(COIN)
// The footbridge is a resource: its planks are ground to click on and to walk up.
DeclareGround("BRIDGE")
// Who works at the well is at the winch too, and the other way round.
AssociateZones("WELL", "WINCH")
// The magpie sits on the gate: who is busy at the gate keeps it watching, not pecking.
AssociateZone("GATE", "MAGPIE")

ReactionOnImpossible("ENTERING", DONTMANIFEST)

// ---- entering: the study's door shuts behind them, and the two talk ----
ACTION
{
    SetAction(ENTERING, ACTOR_NONE)
    SetSound("DOORSHUT")
    SetPassageToClose("HouseDoor")
}
ACTION
{
    SetAction(ENTERING, ACTOR_ZIMPET)
    SetActorAnimation(NULL, ANM_TALK01)
    SetText(ZIMPET_GARDEN)
    LaunchActionEnd(RAVOSH_ANSWERS, ACTOR_RAVOSH)
}
ACTION
{
    SetAction(RAVOSH_ANSWERS, ACTOR_RAVOSH)
    SetActorAnimation(NULL, ANM_TALK02)
    SetText(RAVOSH_QUIMBEL)
}
ACTION
{
    SetAction(HOUSE, ACTOR_ANYONE)
    SetActorAnimation(DUMMY_DOORSTEP, ANM_CANTDO)
    SetSound("DOORKNOCK")
    SetText(HOUSE)
}

// ---- the rope on the bench ----
ACTION
{
    SetAction(ROPE, ACTOR_ZIMPET)
    SetActorAnimation(DUMMY_BENCH, ANM_ACTION)
    SetObjectAnimation(ROPE)
    SetObjectAction(E_TAKE, ROPE)
    SetSound("ROPE")
    SetText(ROPE_TAKEN)
    SetDisableZone(ROPE)
}
ACTION
{
    SetAction(ROPE, ACTOR_RAVOSH)
    SetActorAnimation(NULL, ANM_TALK01)
    SetText(ROPE_NOT_ME)
}

// ---- the well: the rope tied to the winch, the bucket wound up, the coin in it ----
// Zimpet leans in over the well's rim to tie the rope on: whoever stands by is drawn before
// him. The rope goes from the bench onto the winch and stays wound on it.
ACTION
{
    SetAction(WELL, ACTOR_ZIMPET, ROPE)
    SetActorAnimation(DUMMY_WELL, ANM_ACTION)
    SetObjectAnimation(ROPE)
    SetObjectAsLinked(DUMMY_WINCH)
    SetObjectAction(E_USE_AND_LET, ROPE)
    SetObjectToBeLinkedOnLetAtEnd(WINCH_AXLE)
    SetFakeDistance(4000)
    SetSound("ROPE")
    SetText(ROPE_TIED)
    AddInstruction(ROPE_TIED, TRUE)
    SetEnableZone(WINCH)
}
ACTION
{
    SetAction(WELL, ACTOR_ANYONE)
    AddCondition(ROPE_TIED, FALSE)
    SetActorAnimation(DUMMY_WELL, ANM_TALK01)
    SetText(WELL)
}
ACTION
{
    SetAction(WELL, ACTOR_ANYONE)
    SetActorAnimation(DUMMY_WELL, ANM_TALK02)
    SetText(WELL_TIED)
}
ACTION
{
    SetAction(WINCH, ACTOR_RAVOSH)
    SetActorAnimation(DUMMY_CRANK, ANM_ACTION)
    SetObjectAnimation(WINCH, WINCH_TURN)
    AddObjectAnimation(BUCKET, BUCKET_UP)
    SetSound("CRANK")
    SetText(WINCH_UP)
    SetDisableZone(WINCH)
    AddDisableZone(WELL)
    SetEnableZone(COIN)
    AddEnableZone(BUCKET)
}
ACTION
{
    SetAction(WINCH, ACTOR_ZIMPET)
    SetActorAnimation(DUMMY_CRANK, ANM_CANTDO)
    SetText(WINCH_HEAVY)
}
ACTION
{
    SetAction(COIN, ACTOR_ZIMPET)
    SetActorAnimation(DUMMY_WELL, ANM_ACTION)
    SetObjectAnimation(COIN)
    SetObjectAction(E_TAKE, COIN)
    SetSound("COIN")
    SetText(COIN_TAKEN)
    SetDisableZone(COIN)
}
ACTION
{
    SetAction(COIN, ACTOR_RAVOSH)
    SetActorAnimation(NULL, ANM_TALK01)
    SetText(COIN_NOT_ME)
}
ACTION
{
    SetAction(BUCKET, ACTOR_ANYONE)
    SetActorAnimation(NULL, ANM_TALK01)
    SetText(BUCKET)
}

// ---- the brook, seen from the bank one stands nearer to: close by the frog it keeps still;
// from the terrace it does not mind ----
ACTION
{
    SetAction(BROOK, ACTOR_ANYONE)
    AddNearestDummyCondition(DUMMY_BROOK_NEAR, DUMMY_BROOK_FAR)
    SetActorAnimation(DUMMY_BROOK_NEAR, ANM_TALK01)
    SetText(BROOK_NEAR)
}
ACTION
{
    SetAction(BROOK, ACTOR_ANYONE)
    SetActorAnimation(DUMMY_BROOK_FAR, ANM_TALK02)
    SetText(BROOK_FAR)
    DontReserve
}
ACTION
{
    SetAction(TREE, ACTOR_ANYONE)
    SetActorAnimation(DUMMY_TREE, ANM_TALK01)
    SetText(TREE)
}

// ---- the magpie on the gate's post: the coin's glint lures it away ----
// The words wait until it has flown, and below until the gate has swung open: the text window
// would hide them at the top of the screen.
// A peck under way when it flies would end by showing it on its post again: it is cancelled.
ACTION
{
    SetAction(MAGPIE, ACTOR_ZIMPET, COIN)
    SetActorAnimation(DUMMY_MAGPIE, ANM_ACTION)
    SetObjectAnimation(MAGPIE, MAGPIE_FLY)
    SetObjectAction(E_KEEP_AND_HIDE, COIN)
    CancelActionBgn(MAGPIE_PECKS, ACTOR_ALL)
    SetSound("CHATTER")
    SetText(MAGPIE_FLIES, 1500)
    AddInstruction(MAGPIE_GONE, TRUE)
    SetDisableZone(MAGPIE)
}
ACTION
{
    SetAction(MAGPIE, ACTOR_ANYONE)
    SetActorAnimation(DUMMY_MAGPIE, ANM_TALK01)
    SetText(MAGPIE)
}
ACTION
{
    SetAction(MAGPIE_PECKS, ACTOR_NONE)
    AddCondition(MAGPIE_GONE, FALSE)
    SetObjectAnimation(MAGPIE, MAGPIE_PECK)
    SetSound("CHATTER")
    SetGRToUnhide("MAGPIE")
}

// ---- the gate: pecked at while the magpie is there, then the latch must be held up ----
ACTION
{
    SetAction(LATCH, ACTOR_RAVOSH)
    AddCondition(MAGPIE_GONE, TRUE)
    SetActorAnimation(DUMMY_LATCH, ANM_ACTION)
    SetSound("LATCH")
    SetText(LATCH_HELD)
    AddInstruction(LATCH_UP, TRUE)
}
ACTION
{
    SetAction(LATCH, ACTOR_ANYONE)
    AddCondition(MAGPIE_GONE, FALSE)
    SetActorAnimation(DUMMY_LATCH, ANM_CANTDO)
    SetSound("CHATTER")
    SetText(GATE_PECKED)
}
ACTION
{
    SetAction(LATCH, ACTOR_ZIMPET)
    SetActorAnimation(DUMMY_LATCH, ANM_CANTDO)
    SetText(LATCH_STIFF)
}
ACTION
{
    SetAction(GATE, ACTOR_ZIMPET)
    AddCondition(MAGPIE_GONE, TRUE)
    AddCondition(LATCH_UP, TRUE)
    SetActorAnimation(DUMMY_GATE, ANM_ACTION)
    SetObjectAnimation(GATE, GATE_OPEN)
    SetSound("GATEOPEN")
    SetText(GATE_OPENS, 1600)
    SetPassageToOpen("GatePassage")
    LaunchMusicAtEnd
    LaunchActionEnd(LEAVE, ACTOR_ANYONE)
}
ACTION
{
    SetAction(GATE, ACTOR_ANYONE)
    AddCondition(MAGPIE_GONE, FALSE)
    SetActorAnimation(DUMMY_GATE, ANM_CANTDO)
    SetSound("CHATTER")
    SetText(GATE_PECKED)
}
ACTION
{
    SetAction(GATE, ACTOR_ANYONE)
    SetActorAnimation(DUMMY_GATE, ANM_CANTDO)
    SetText(GATE_LATCHED)
}
// Both walk out through the gate; once the last is through, the garden is done.
ACTION
{
    SetAction(LEAVE, ACTOR_ANYONE)
    SetActorAnimation(DUMMY_OUT)
    SetActorAsOutAndHidden
    AddInstruction(OUT_COUNT, 1, ADD)
    LaunchActionEnd(ALL_OUT, ACTOR_NONE)
}
ACTION
{
    SetAction(ALL_OUT, ACTOR_NONE)
    AddCondition(OUT_COUNT, 2)
    SetLevelAsFinished(1)
}

// ---- life in the garden: the frog jumps and croaks, the magpie pecks at its post, unless
// someone is by the brook's near bank or at the magpie ----
PERIODIC
{
    SetGR("FROG")
    AddAnimation("FROG_JUMP", "CROAK")
    AddAction("MAGPIE_PECKS")
    SetPeriodMinMaxS(4, 8)
    AddConnectedZone("BROOK")
    AddConnectedZone("MAGPIE")
}
)";
    // Each entry gives the English words, then the French, written without accents. The script
    // also shows TITLE, HOUSE, WELL, BUCKET, TREE and MAGPIE, which are in level.texts in Level2.
    // A new SetText key needs an entry in one of the two lists.
    scenario.texts = {
        {"ZIMPET_GARDEN",
         {"Master Ormund's garden! But where has Quimbel got to?",
          "Le jardin de maitre Ormund ! Mais ou est passe Quimbel ?"}},
        {"RAVOSH_QUIMBEL",
         {"He stayed with the book of stars. Come, the gate out is over the brook.",
          "Il est reste avec le livre d'etoiles. Viens, la porte est de l'autre cote du "
          "ruisseau."}},
        {"ROPE_TAKEN", {"A good strong rope.", "Une bonne corde solide."}},
        {"ROPE_NOT_ME", {"You carry it, Zimpet.", "Porte-la, Zimpet."}},
        {"ROPE_TIED",
         {"Tied to the winch, and to the bucket down there.",
          "Attachee au treuil, et au seau tout en bas."}},
        {"WELL_TIED", {"The rope holds.", "La corde tient bon."}},
        {"WINCH_UP",
         {"Up it comes... and something shines in the bucket!",
          "Il remonte... et quelque chose brille dans le seau !"}},
        {"WINCH_HEAVY",
         {"Too heavy for me. Ravosh is the strong one.",
          "Trop lourd pour moi. C'est Ravosh le costaud."}},
        {"COIN_TAKEN", {"A gold coin!", "Une piece d'or !"}},
        {"COIN_NOT_ME",
         {"You take it, Zimpet: you know what shines.",
          "Prends-la, Zimpet : tu t'y connais en choses qui brillent."}},
        {"BROOK_NEAR",
         {"A frog on a lily pad. It stares at me.",
          "Une grenouille sur un nenuphar. Elle me regarde."}},
        {"BROOK_FAR",
         {"From up here the brook looks deep.", "D'ici, le ruisseau a l'air profond."}},
        {"MAGPIE_FLIES",
         {"Look, magpie, what a shiny coin! ...It flew off after the glint.",
          "Regarde, la pie, la belle piece ! ...Elle s'est envolee apres le reflet."}},
        {"LATCH_HELD",
         {"I'll hold the latch up. Push the gate, Zimpet!",
          "Je tiens le loquet. Pousse la porte, Zimpet !"}},
        {"LATCH_STIFF", {"Too high and too stiff for me.", "Trop haut et trop dur pour moi."}},
        {"GATE_PECKED",
         {"Ouch! The magpie pecks at my fingers!", "Aie ! La pie me pince les doigts !"}},
        {"GATE_LATCHED",
         {"The latch has dropped. Someone must hold it up.",
          "Le loquet est retombe. Il faut que quelqu'un le tienne."}},
        {"GATE_OPENS", {"It opens! Come on, out we go.", "Elle s'ouvre ! Allez, on sort."}},
    };
    return scenario;
}

}  // namespace

// Puts the whole level together. The parts refer to each other by plain text: zones, landmarks,
// resources, sounds and texts are named here and used by the scenario, so a renamed one has to be
// followed through all of these lists.
C_LEVEL_DESC Level2() {
    C_LEVEL_DESC level;
    level.number = 2;
    level.sceneText = GardenScene();
    // High up in front of the garden and looking down into it along +z. This is why characters
    // face -z by default and why the scenery has its detail on the front sides.
    level.camera.position = {0.0f, 520.0f, -640.0f};
    level.camera.target = {0.0f, 20.0f, 200.0f};
    level.camera.horizontalFov = 1.0f;
    level.camera.nearPlane = 10.0f;
    level.camera.farPlane = 5000.0f;
    // The evening sky, seen wherever the scenery leaves the view open, since nothing is built for
    // the sky itself. The top byte is the alpha, fully opaque.
    level.clearColor = 0xFF6E8EB8u;
    // A warm evening sun from the right, a cool sky fill from the left.
    level.lights = {
        {"Sun",
         E_ASE_LIGHT_KIND::kDirectional,
         {},
         {-0.6f, -0.7f, 0.4f},
         {1.0f, 0.88f, 0.7f},
         0.85f,
         true},
        {"Sky",
         E_ASE_LIGHT_KIND::kDirectional,
         {},
         {0.5f, -0.5f, 0.6f},
         {0.6f, 0.72f, 1.0f},
         0.45f,
         false},
        {"Back",
         E_ASE_LIGHT_KIND::kDirectional,
         {},
         {0.1f, -0.4f, -1.0f},
         {0.9f, 0.85f, 0.8f},
         0.3f,
         false},
    };
    // These must be names of parts made in GardenScene. The bridge is missing because it is a
    // resource: the script declares it as ground by itself.
    level.groundParts = {"Lawn", "Path", "Terrace", "Stones"};
    const float h = kTerrace;
    // Number, name, place and kind. Kind 0 is a place to walk to and kind 1 a corner of a wall.
    // The roads below refer to the numbers, the passages and the recalage to the names. The
    // corners have no names, since only the roads use them. Points on the terrace must use h,
    // those on the lawn 0.
    level.landmarks = {
        {1, "L_ARRIVAL", {-270.0f, 0.0f, 150.0f}, 0},
        {2, "L_DOORSTEP", {-350.0f, 0.0f, kDoorZ}, 0},
        {3, "L_DOORWAY", {-392.0f, 0.0f, kDoorZ}, 0},
        {4, "L_WELL", {-310.0f, 0.0f, -125.0f}, 0},   // set on DUMMY_WELL by recalage
        {5, "L_CRANK", {-155.0f, 0.0f, -135.0f}, 0},  // set on DUMMY_CRANK by recalage
        {6, "L_LAWN", {-90.0f, 0.0f, 90.0f}, 0},
        {7, "L_BENCH", {40.0f, 0.0f, 45.0f}, 0},
        {8, "L_TREE", {230.0f, 0.0f, -140.0f}, 0},
        {9, "L_FRONT", {20.0f, 0.0f, -200.0f}, 0},
        {10, "L_BRIDGE_S", {kBridgeX, 0.0f, kBrookNear - 28}, 0},
        {11, "L_BRIDGE_N", {kBridgeX, h, kBrookFar + 28}, 0},
        {12, "L_BROOK_S", {60.0f, 0.0f, 222.0f}, 0},
        {13, "L_STONES_S", {kStonesX, 0.0f, 225.0f}, 0},
        {14, "L_STONES_N", {kStonesX, h, 350.0f}, 0},
        {15, "L_BROOK_N", {40.0f, h, 352.0f}, 0},
        {16, "L_TERRACE", {-100.0f, h, 420.0f}, 0},
        {17, "L_GATE", {100.0f, h, 462.0f}, 0},
        {18, "L_LATCH", {195.0f, h, 470.0f}, 0},
        {19, "L_OUT", {100.0f, h, 640.0f}, 0},
        {20, "L_WELL_FRONT", {-260.0f, 0.0f, -215.0f}, 0},
        {21, "L_WELL_BACK", {-320.0f, 0.0f, 0.0f}, 0},
        // Wall corners: the well, the tree, the bench, the brook's banks and the back wall.
        {30, "", {kWell.x - 52, 0.0f, kWell.z - 50}, 1},
        {31, "", {kWell.x + 52, 0.0f, kWell.z - 50}, 1},
        {32, "", {kWell.x + 52, 0.0f, kWell.z + 50}, 1},
        {33, "", {kWell.x - 52, 0.0f, kWell.z + 50}, 1},
        {34, "", {kTree.x - 30, 0.0f, kTree.z - 30}, 1},
        {35, "", {kTree.x + 30, 0.0f, kTree.z - 30}, 1},
        {36, "", {kTree.x + 30, 0.0f, kTree.z + 30}, 1},
        {37, "", {kTree.x - 30, 0.0f, kTree.z + 30}, 1},
        {38, "", {kBench.x - 55, 0.0f, kBench.z - 20}, 1},
        {39, "", {kBench.x + 55, 0.0f, kBench.z - 20}, 1},
        {40, "", {kLeft, 0.0f, kBrookNear - 4}, 1},
        {41, "", {kBridgeX - kBridgeHalf - 4, 0.0f, kBrookNear - 4}, 1},
        {42, "", {kBridgeX + kBridgeHalf + 4, 0.0f, kBrookNear - 4}, 1},
        {43, "", {kStonesX - 40, 0.0f, kBrookNear - 4}, 1},
        {44, "", {kStonesX + 40, 0.0f, kBrookNear - 4}, 1},
        {45, "", {kRight, 0.0f, kBrookNear - 4}, 1},
        {46, "", {kLeft, h, kBrookFar + 4}, 1},
        {47, "", {kBridgeX - kBridgeHalf - 4, h, kBrookFar + 4}, 1},
        {48, "", {kBridgeX + kBridgeHalf + 4, h, kBrookFar + 4}, 1},
        {49, "", {kStonesX - 40, h, kBrookFar + 4}, 1},
        {50, "", {kStonesX + 40, h, kBrookFar + 4}, 1},
        {51, "", {kRight, h, kBrookFar + 4}, 1},
        {52, "", {kLeft, h, kBack - 4}, 1},
        {53, "", {kGateLeft - 4, h, kBack - 4}, 1},
        {54, "", {kGateRight + 4, h, kBack - 4}, 1},
        {55, "", {kRight, h, kBack - 4}, 1},
    };
    // Two landmark numbers and a kind: 0 is walked, 1 is a wall and 2 a rail. The walls along the
    // banks leave out 41 to 42 and 47 to 48 for the bridge and 43 to 44 and 49 to 50 for the
    // stones; the back wall leaves out 53 to 54 for the gate. Joining any of these pairs would
    // shut off that way across.
    level.roads = {
        {9, 6, 0},
        // Round the well, in front of it and behind it.
        {4, 20, 0},
        {20, 9, 0},
        {20, 5, 0},
        {4, 21, 0},
        {21, 1, 0},
        {21, 6, 0},
        {5, 6, 0},
        {1, 2, 0},
        {2, 3, 0},
        {1, 6, 0},
        {1, 10, 0},
        {6, 7, 0},
        {7, 8, 0},
        {6, 12, 0},
        {12, 13, 0},
        {8, 13, 0},
        {9, 8, 0},
        {6, 10, 0},
        {6, 8, 0},
        {5, 1, 0},
        {10, 11, 2},  // the footbridge: a rail
        {11, 16, 0},
        {16, 17, 0},
        {17, 18, 0},
        {18, 14, 0},
        {15, 17, 0},
        {14, 15, 0},
        {16, 15, 0},
        {13, 14, 0},  // the stepping stones
        {17, 19, 0},  // through the gate
        // Walls: the well, the tree, the bench, the banks, the back wall.
        {30, 31, 1},
        {31, 32, 1},
        {32, 33, 1},
        {33, 30, 1},
        {34, 35, 1},
        {35, 36, 1},
        {36, 37, 1},
        {37, 34, 1},
        {38, 39, 1},
        {40, 41, 1},
        {42, 43, 1},
        {44, 45, 1},
        {46, 47, 1},
        {48, 49, 1},
        {50, 51, 1},
        {52, 53, 1},
        {54, 55, 1},
    };
    // In zone order: the first one that holds a pixel wins, so small things come first.
    const C_VECTOR3 up = kBucketUp;
    // Each zone is a box given by its lowest and highest corner. The coin lies inside the bucket's
    // box, the latch overlaps the gate's and the crank the well's, so the smaller one of each pair
    // has to stay ahead. Coin and bucket are boxed at the raised place, which fits because the
    // script keeps both zones disabled until the bucket is up.
    level.zones = {
        {"COIN", up + C_VECTOR3{-12, 20, -14}, up + C_VECTOR3{14, 34, 8}},
        {"ROPE", {kBench.x - 8, 38, kBench.z - 16}, {kBench.x + 28, 62, kBench.z + 8}},
        {"MAGPIE", kMagpieAt + C_VECTOR3{-22, -4, -10}, kMagpieAt + C_VECTOR3{26, 26, 10}},
        {"LATCH", {kGateRight - 34, 130, kBack - 10}, {kGateRight + 2, 160, kBack}},
        {"WINCH",
         {kWell.x + 40, kAxleHeight - 30, kWell.z - 30},
         {kWell.x + 70, kAxleHeight + 10, kWell.z + 6}},
        {"BUCKET", up + C_VECTOR3{-18, 0, -18}, up + C_VECTOR3{18, 30, 18}},
        {"WELL",
         {kWell.x - kWellRadius, 0, kWell.z - kWellRadius},
         {kWell.x + kWellRadius, kAxleHeight + 10, kWell.z + kWellRadius}},
        {"GATE", {kGateLeft, kTerrace, kBack - 4}, {kGateRight, kGateTop, kBack + 10}},
        {"HOUSE", {kLeft - 10, 0, kDoorZ - 52}, {kLeft, 222, kDoorZ + 52}},
        {"TREE", {kTree.x - 80, 140, kTree.z - 40}, {kTree.x + 80, 280, kTree.z + 40}},
        {"BROOK", {-120, kWater, kBrookNear}, {170, 0, kBrookFar - 10}},
    };
    // The study's door shuts when they come out (its way in is closed for good). The stepping
    // stones are one way: from the terrace one hops down onto them, but the bank is too high to
    // climb from them, so their way up (landmark 1 to 2) is blocked. The gate opens at the end.
    level.passages =
        "NAME HouseDoor\nLANDMARK1 L_DOORSTEP\nLANDMARK2 L_DOORWAY\nBEGINNING OPEN\n"
        "ORIENTED FALSE\nSIMPLEGO TRUE\n\n"
        "NAME SteppingStones\nLANDMARK1 L_STONES_S\nLANDMARK2 L_STONES_N\nBEGINNING BLOCKED\n"
        "ORIENTED TRUE\nSIMPLEGO TRUE\n\n"
        "NAME GatePassage\nLANDMARK1 L_GATE\nLANDMARK2 L_OUT\nBEGINNING BLOCKED\n"
        "ORIENTED FALSE\nSIMPLEGO TRUE\n";
    // Moves landmarks onto the dummies, so that a walk ends just where the action is played.
    // L_WELL goes from (-310, -125) to (-318, -120) and L_CRANK from (-155, -135) to (-148, -140);
    // L_LATCH already has the dummy's place.
    level.recalage =
        "[RECALAGE]\nL_WELL = DUMMY_WELL\nL_CRANK = DUMMY_CRANK\nL_LATCH = DUMMY_LATCH\n";
    // Order matters: a file is loaded before its children are fetched, and an animation's keys
    // before they are bound to an object. The last name on a GRANIMABLEWITH line, such as
    // BUCKET_UP, is the one the scenario plays. WINCH_AXLE is the turning frame inside the winch's
    // file, and the rope is linked to it so that it goes round with the axle.
    level.resourceScript =
        "REM Level 2: Master Ormund's garden\n"
        "GRFROMFILE Dummies.x DUMMIES\n"
        "GRCHILDNAMEDFROMGR DUMMIES DummyZimpetArrivee DUMMY_ZIMPET_ARRIVEE\n"
        "GRCHILDNAMEDFROMGR DUMMIES DummyRavoshArrivee DUMMY_RAVOSH_ARRIVEE\n"
        "GRCHILDNAMEDFROMGR DUMMIES DummyDoorstep DUMMY_DOORSTEP\n"
        "GRCHILDNAMEDFROMGR DUMMIES DummyBench DUMMY_BENCH\n"
        "GRCHILDNAMEDFROMGR DUMMIES DummyWell DUMMY_WELL\n"
        "GRCHILDNAMEDFROMGR DUMMIES DummyCrank DUMMY_CRANK\n"
        "GRCHILDNAMEDFROMGR DUMMIES DummyWinch DUMMY_WINCH\n"
        "GRCHILDNAMEDFROMGR DUMMIES DummyBrookNear DUMMY_BROOK_NEAR\n"
        "GRCHILDNAMEDFROMGR DUMMIES DummyBrookFar DUMMY_BROOK_FAR\n"
        "GRCHILDNAMEDFROMGR DUMMIES DummyTree DUMMY_TREE\n"
        "GRCHILDNAMEDFROMGR DUMMIES DummyMagpie DUMMY_MAGPIE\n"
        "GRCHILDNAMEDFROMGR DUMMIES DummyGate DUMMY_GATE\n"
        "GRCHILDNAMEDFROMGR DUMMIES DummyLatch DUMMY_LATCH\n"
        "GRCHILDNAMEDFROMGR DUMMIES DummyOut DUMMY_OUT\n"
        "REM the footbridge, walked on as ground\n"
        "GRFROMFILE Bridge.x BRIDGE\n"
        "REM the rope on the bench, the winch and the bucket with the coin down the well\n"
        "GRFROMFILE Rope.x ROPE_FILE\n"
        "GRCHILDNAMEDFROMGR ROPE_FILE Rope ROPE\n"
        "GRFROMFILE Winch.x WINCH\n"
        "GRCHILDNAMEDFROMGR WINCH Winch WINCH_AXLE\n"
        "ANIMATIONFROMFILE WinchTurn.x WINCH_TURN_KEYS\n"
        "GRANIMABLEWITH WINCH WINCH_TURN_KEYS WINCH_TURN\n"
        "GRFROMFILE Bucket.x BUCKET\n"
        "GRCHILDNAMEDFROMGR BUCKET Coin COIN\n"
        "ANIMATIONFROMFILE BucketUp.x BUCKET_UP_KEYS\n"
        "GRANIMABLEWITH BUCKET BUCKET_UP_KEYS BUCKET_UP\n"
        "REM the gate, and the magpie on its post\n"
        "GRFROMFILE Gate.x GATE\n"
        "ANIMATIONFROMFILE GateOpen.x GATE_OPEN_KEYS\n"
        "GRANIMABLEWITH GATE GATE_OPEN_KEYS GATE_OPEN\n"
        "GRFROMFILE Magpie.x MAGPIE\n"
        "ANIMATIONFROMFILE MagpieHop.x MAGPIE_HOP_KEYS\n"
        "GRANIMABLEWITH MAGPIE MAGPIE_HOP_KEYS MAGPIE_HOP\n"
        "ANIMATIONFROMFILE MagpiePeck.x MAGPIE_PECK_KEYS\n"
        "GRANIMABLEWITH MAGPIE MAGPIE_PECK_KEYS MAGPIE_PECK\n"
        "ANIMATIONFROMFILE MagpieFly.x MAGPIE_FLY_KEYS\n"
        "GRANIMABLEWITH MAGPIE MAGPIE_FLY_KEYS MAGPIE_FLY\n"
        "REM the frog on its lily pad\n"
        "GRFROMFILE Frog.x FROG\n"
        "ANIMATIONFROMFILE FrogJump.x FROG_JUMP_KEYS\n"
        "GRANIMABLEWITH FROG FROG_JUMP_KEYS FROG_JUMP\n";
    const C_VECTOR3 down = kBucketDown;
    std::vector<C_KEY> bucketKeys;
    // Nine keys from 0 to 96, the same last key as the winch, so the bucket arrives as the crank
    // stops. It rises 122 in all, about 15 per step: at key 48 it is at height 1. It also twists
    // slowly on its rope, by 3 radians in all.
    for (int32_t k = 0; k <= 8; ++k) {
        const float share = static_cast<float>(k) / 8.0f;
        bucketKeys.push_back({k * 12, down + (up - down) * share, Turn({0, 1, 0}, 3.0f * share)});
    }
    // The file names must be those used in the resource script. The winch and the gate are each
    // written twice, once still and once with keys, while the bucket, the magpie and the frog have
    // their keys in files without a mesh.
    level.resourceFiles = {
        {"Dummies.x", DummiesText()},
        {"Bridge.x", BridgeText()},
        {"Rope.x", RopeText()},
        {"Winch.x", WinchText(false)},
        {"WinchTurn.x", WinchText(true)},
        {"Bucket.x", BucketText()},
        {"BucketUp.x", KeysText("Bucket", At(down.x, down.y, down.z), bucketKeys)},
        {"Gate.x", GateText(false)},
        {"GateOpen.x", GateText(true)},
        {"Magpie.x", MagpieText()},
        {"MagpieHop.x", MagpieHopText()},
        {"MagpiePeck.x", MagpiePeckText()},
        {"MagpieFly.x", MagpieFlyText()},
        {"Frog.x", FrogText()},
        {"FrogJump.x", FrogJumpText()},
    };
    // Texts the level has apart from the scenario's list: the loading line, the title and what is
    // said of things when they are looked at. The script uses the keys from TITLE on.
    level.texts = {
        {"LOADING", {"Master Ormund's garden", "Le jardin de maitre Ormund"}},
        {"TITLE", {"The garden", "Le jardin"}},
        {"HOUSE",
         {"The study's door has shut behind us. No way back now.",
          "La porte du cabinet s'est refermee derriere nous. Pas de retour possible."}},
        {"WELL",
         {"An old well. The bucket is down there, but its rope is gone.",
          "Un vieux puits. Le seau est au fond, mais sa corde a disparu."}},
        {"BUCKET", {"Only water left in the bucket.", "Il ne reste que de l'eau dans le seau."}},
        {"TREE",
         {"Master Ormund's apple tree. Not one apple yet.",
          "Le pommier de maitre Ormund. Pas encore une pomme."}},
        {"MAGPIE",
         {"A magpie sits on the gate's post. Magpies love anything that shines.",
          "Une pie est perchee sur le pilier de la porte. Les pies adorent ce qui brille."}},
    };
    // Two entries for each of the eleven zones: the bare name, and under the same key with _SUR
    // the name with its article, for use within a sentence. A new zone needs both.
    level.zoneTexts = {
        {"COIN", {"Gold coin", "Piece d'or"}},
        {"COIN_SUR", {"the gold coin", "la piece d'or"}},
        {"ROPE", {"Rope", "Corde"}},
        {"ROPE_SUR", {"the rope", "la corde"}},
        {"MAGPIE", {"Magpie", "Pie"}},
        {"MAGPIE_SUR", {"the magpie", "la pie"}},
        {"LATCH", {"Latch", "Loquet"}},
        {"LATCH_SUR", {"the latch", "le loquet"}},
        {"WINCH", {"Winch", "Treuil"}},
        {"WINCH_SUR", {"the winch", "le treuil"}},
        {"BUCKET", {"Bucket", "Seau"}},
        {"BUCKET_SUR", {"the bucket", "le seau"}},
        {"WELL", {"Well", "Puits"}},
        {"WELL_SUR", {"the well", "le puits"}},
        {"GATE", {"Garden gate", "Porte du jardin"}},
        {"GATE_SUR", {"the garden gate", "la porte du jardin"}},
        {"HOUSE", {"Study door", "Porte du cabinet"}},
        {"HOUSE_SUR", {"the study door", "la porte du cabinet"}},
        {"TREE", {"Apple tree", "Pommier"}},
        {"TREE_SUR", {"the apple tree", "le pommier"}},
        {"BROOK", {"Brook", "Ruisseau"}},
        {"BROOK_SUR", {"the brook", "le ruisseau"}},
    };
    // File name, the name used in the script, and the samples. The door shutting and the knock on
    // it are the same sound under two names, so either can be changed without touching the
    // scenario.
    level.sounds.push_back({"DoorShut.wav", "DOORSHUT", KnockSound()});
    level.sounds.push_back({"DoorKnock.wav", "DOORKNOCK", KnockSound()});
    level.sounds.push_back({"Rope.wav", "ROPE", RopeSound()});
    level.sounds.push_back({"Crank.wav", "CRANK", CrankSound()});
    level.sounds.push_back({"Coin.wav", "COIN", ChimeSound()});
    level.sounds.push_back({"Chatter.wav", "CHATTER", ChatterSound()});
    level.sounds.push_back({"Croak.wav", "CROAK", CroakSound()});
    level.sounds.push_back({"Latch.wav", "LATCH", CreakSound()});
    level.sounds.push_back({"GateOpen.wav", "GATEOPEN", DoorOpenSound()});
    // Seven seconds hold all three bird songs, the last of which ends at about 5.7, and leave a
    // quiet stretch before the loop starts again.
    level.ambience = GardenAmbience(7.0f);
    level.music = Tune({7, 9, 11, 12, 11, 9,  7,  -1, 4, 7, 9, 7, 4, 2,  0,  -1,
                        7, 9, 11, 12, 14, 12, 11, 9,  7, 4, 2, 4, 0, -1, -1, -1},
                       0.3f, E_WAVEFORM::kSine);
    // Quimbel stayed in the study, so he takes no part here. The count of 2 that ends the scenario
    // depends on just two characters being present.
    level.absents = {"QUIMBEL"};
    AddScenario(&level, GardenScenario());
    return level;
}
