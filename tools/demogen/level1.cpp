// Level 1 of the demo game: the study of old Master Ormund, a first small room to play in. The
// characters talk, Zimpet takes the key, the key opens the door and going through it leads on;
// the lamp, the window and the books show videos (on the wall's screen, framed, and full
// screen with the music).

#include <cmath>
#include <string>
#include <vector>

#include "tools/demogen/level_kit.h"

namespace {

std::vector<C_VIDEO_DESC> StudyVideos();

// The room, 800 wide (x) and 600 deep (z, away from the camera), in centimetres: a lower floor
// at the front, a platform 60 high at the back reached by a ramp, the door out in the back
// wall on the platform.
constexpr float kRoomLeft = -400.0f;
constexpr float kRoomRight = 400.0f;
constexpr float kRoomFront = -150.0f;
constexpr float kRoomBack = 500.0f;
constexpr float kWallHeight = 300.0f;
constexpr float kPlatformFront = 330.0f;
constexpr float kPlatformHeight = 60.0f;
constexpr float kRampLeft = 120.0f;
constexpr float kRampRight = 320.0f;
constexpr float kRampFoot = 250.0f;
constexpr float kDoorCentre = -250.0f;
constexpr float kDoorWidth = 100.0f;
constexpr float kDoorHeight = 210.0f;
constexpr C_VECTOR3 kTablePos{-200.0f, 0.0f, 120.0f};
// Beyond the door and to its left, where the back wall hides whoever stands there.
constexpr C_VECTOR3 kOutside{-370.0f, kPlatformHeight, 610.0f};
// Where the candle's wick stands on the table.
constexpr C_VECTOR3 kCandleAt{-150.0f, 100.0f, 145.0f};

// Where the door's hinge stands: the door's frame, from which its leaf reaches right.
constexpr C_VECTOR3 kDoorHinge{kDoorCentre - kDoorWidth / 2, kPlatformHeight, kRoomBack + 2.0f};

// The door's leaf, its hinge at AT: planks, two panels on the room's side, a brass handle.
void DoorLeaf(C_X_MESH* mesh, C_VECTOR3 at, uint32_t wood, uint32_t panel, uint32_t brass) {
    Box(mesh, wood, at, at + C_VECTOR3{kDoorWidth, kDoorHeight, 6.0f});
    for (int i = 0; i < 2; ++i) {
        const float y0 = 20.0f + i * 100.0f;
        Box(mesh, panel, at + C_VECTOR3{14.0f, y0, -2.0f},
            at + C_VECTOR3{kDoorWidth - 14.0f, y0 + 80.0f, 0.0f});
    }
    AddSphere(mesh, At(at.x + kDoorWidth - 16.0f, at.y + 100.0f, at.z - 5.0f), {5, 5, 5}, 6, 10,
              Surface(brass));
}

// The room; with DOOR_SHUT its door stands shut in it, as the loading picture shows it (in
// play the door is a resource of its own).
std::string Level1Scene(bool doorShut) {
    C_SCENE_BUILDER s;
    const uint32_t wood = s.Material("FloorWood", {0.56f, 0.38f, 0.23f});
    const uint32_t woodDark = s.Material("WoodDark", {0.30f, 0.18f, 0.10f});
    const uint32_t plaster = s.Material("Plaster", {0.86f, 0.79f, 0.64f});
    const uint32_t plinth = s.Material("Plinth", {0.16f, 0.14f, 0.17f}, 0.3f);
    const uint32_t stone = s.Material("Stone", {0.62f, 0.60f, 0.56f});
    const uint32_t rugRed = s.Material("RugRed", {0.62f, 0.14f, 0.15f});
    const uint32_t rugGold = s.Material("RugGold", {0.85f, 0.64f, 0.25f});
    const uint32_t door = s.Material("DoorWood", {0.47f, 0.27f, 0.13f});
    const uint32_t brass = s.Material("Brass", {0.90f, 0.72f, 0.30f}, 0.2f, 30.0f);
    const uint32_t table = s.Material("TableWood", {0.64f, 0.42f, 0.22f}, 0.12f, 12.0f);
    const uint32_t metal = s.Material("Metal", {0.24f, 0.25f, 0.28f}, 0.15f, 40.0f);
    const uint32_t glass = s.Material("WindowGlass", {0.55f, 0.75f, 0.95f}, 0.9f);
    const uint32_t shade = s.Material("LampShade", {1.00f, 0.85f, 0.55f}, 0.8f);
    const uint32_t vase = s.Material("VaseBlue", {0.18f, 0.36f, 0.62f}, 0.12f, 50.0f);
    const uint32_t leaf = s.Material("Leaf", {0.22f, 0.52f, 0.22f});
    const uint32_t bookA = s.Material("BookRed", {0.60f, 0.12f, 0.10f});
    const uint32_t bookB = s.Material("BookGreen", {0.14f, 0.40f, 0.22f});
    const uint32_t bookC = s.Material("BookBlue", {0.16f, 0.22f, 0.50f});
    const uint32_t planks = s.Material("RampPlanks", {0.46f, 0.30f, 0.18f});
    const uint32_t canvasSky = s.Material("CanvasSky", {0.40f, 0.62f, 0.82f}, 0.3f);
    const uint32_t canvasHill = s.Material("CanvasHill", {0.30f, 0.55f, 0.28f}, 0.3f);
    const uint32_t canvasSun = s.Material("CanvasSun", {1.0f, 0.85f, 0.4f}, 0.6f);
    const uint32_t candle = s.Material("CandleWax", {0.95f, 0.92f, 0.82f}, 0.4f);

    // The walkable parts, each a frame of its own so that "Grounds.vni" can name them.
    AddQuad(s.Part("Floor"), At(0.0f, 0.0f, (kRoomFront + kPlatformFront) / 2),
            {kRoomRight - kRoomLeft, kPlatformFront - kRoomFront}, Surface(wood));
    AddQuad(s.Part("Rug"), At(60.0f, 0.4f, 90.0f), {270.0f, 180.0f}, Surface(rugGold));
    AddQuad(s.Part("Rug"), At(60.0f, 0.6f, 90.0f), {240.0f, 150.0f}, Surface(rugRed));
    AddQuad(s.Part("Upper"), At(0.0f, kPlatformHeight, (kPlatformFront + kRoomBack) / 2),
            {kRoomRight - kRoomLeft, kRoomBack - kPlatformFront}, Surface(stone));
    const float rampRun = kPlatformFront - kRampFoot;
    const float rampLength = std::sqrt(rampRun * rampRun + kPlatformHeight * kPlatformHeight);
    AddQuad(s.Part("Ramp"),
            MatrixRotationX(-std::atan2(kPlatformHeight, rampRun)) *
                At((kRampLeft + kRampRight) / 2, kPlatformHeight / 2 + 0.3f,
                   (kRampFoot + kPlatformFront) / 2),
            {kRampRight - kRampLeft, rampLength + 2.0f}, Surface(planks));

    // The room's shell: plinth, platform block, walls with the door opening.
    C_X_MESH* shell = s.Part("Walls");
    Box(shell, plinth, {kRoomLeft - 40, -40, kRoomFront - 20},
        {kRoomRight + 40, -0.5f, kRoomBack + 40});
    Box(s.Part("Platform"), stone, {kRoomLeft, 0, kPlatformFront},
        {kRoomRight, kPlatformHeight - 0.5f, kRoomBack});
    AddExtrusion(s.Part("Platform"), MatrixRotationY(-kPi / 2) * At(kRampRight, 0.0f, kRampFoot),
                 {{0.0f, 0.0f}, {rampRun, 0.0f}, {rampRun, kPlatformHeight - 0.5f}},
                 kRampRight - kRampLeft, Surface(stone));
    const float t = 20.0f;  // wall thickness, outside the room
    Box(shell, plaster, {kRoomLeft - t, 0, kRoomFront}, {kRoomLeft, kWallHeight, kRoomBack + t});
    Box(shell, plaster, {kRoomRight, 0, kRoomFront}, {kRoomRight + t, kWallHeight, kRoomBack + t});
    const float doorL = kDoorCentre - kDoorWidth / 2, doorR = kDoorCentre + kDoorWidth / 2;
    const float doorTop = kPlatformHeight + kDoorHeight;
    Box(shell, plaster, {kRoomLeft, 0, kRoomBack}, {doorL, kWallHeight, kRoomBack + t});
    Box(shell, plaster, {doorR, 0, kRoomBack}, {kRoomRight, kWallHeight, kRoomBack + t});
    Box(shell, plaster, {doorL, doorTop, kRoomBack}, {doorR, kWallHeight, kRoomBack + t});
    // Dark caps on the walls and skirting boards.
    Box(shell, woodDark, {kRoomLeft - t - 2, kWallHeight, kRoomFront - 2},
        {kRoomLeft + 2, kWallHeight + 8, kRoomBack + t + 2});
    Box(shell, woodDark, {kRoomRight - 2, kWallHeight, kRoomFront - 2},
        {kRoomRight + t + 2, kWallHeight + 8, kRoomBack + t + 2});
    Box(shell, woodDark, {kRoomLeft - 2, kWallHeight, kRoomBack - 2},
        {kRoomRight + 2, kWallHeight + 8, kRoomBack + t + 2});
    Box(shell, woodDark, {kRoomLeft, 0, kRoomFront}, {kRoomLeft + 3, 14, kPlatformFront});
    Box(shell, woodDark, {kRoomRight - 3, 0, kRoomFront}, {kRoomRight, 14, kPlatformFront});
    Box(shell, woodDark, {kRoomLeft, kPlatformHeight, kRoomBack - 3},
        {doorL, kPlatformHeight + 14, kRoomBack});
    Box(shell, woodDark, {doorR, kPlatformHeight, kRoomBack - 3},
        {kRoomRight, kPlatformHeight + 14, kRoomBack});

    // The door's frame; the door itself is a resource of its own, which swings open.
    C_X_MESH* doorFrame = s.Part("DoorFrame");
    Box(doorFrame, woodDark, {doorL - 12, kPlatformHeight, kRoomBack - 6},
        {doorL, doorTop + 12, kRoomBack + 2});
    Box(doorFrame, woodDark, {doorR, kPlatformHeight, kRoomBack - 6},
        {doorR + 12, doorTop + 12, kRoomBack + 2});
    Box(doorFrame, woodDark, {doorL - 12, doorTop, kRoomBack - 6},
        {doorR + 12, doorTop + 12, kRoomBack + 2});
    if (doorShut) {
        DoorLeaf(s.Part("DoorLeaf"), kDoorHinge, door, woodDark, brass);
    }

    // A landscape on the back wall, right of the door.
    C_X_MESH* painting = s.Part("Painting");
    const float pz = kRoomBack - 1.0f;
    Box(painting, woodDark, {40, 150, pz - 4}, {200, 250, pz});
    Box(painting, canvasSky, {48, 158, pz - 5}, {192, 242, pz - 4});
    AddExtrusion(painting, At(0, 0, pz - 5.5f), {{48, 158}, {170, 158}, {108, 212}}, 1.0f,
                 Surface(canvasHill));
    AddExtrusion(painting, At(0, 0, pz - 5.8f), {{120, 158}, {192, 158}, {192, 178}, {160, 194}},
                 1.0f, Surface(canvasHill));
    AddSphere(painting, At(160, 222, pz - 5.5f), {10, 10, 1}, 4, 12, Surface(canvasSun));
    Box(painting, woodDark, {40, 150, pz - 6}, {200, 158, pz - 4});

    // The window in the right wall, with the sky behind it.
    C_X_MESH* window = s.Part("Window");
    Box(window, glass, {kRoomRight - 1, 110, 60}, {kRoomRight + 2, 240, 230});
    Box(window, woodDark, {kRoomRight - 6, 104, 56}, {kRoomRight, 110, 234});
    Box(window, woodDark, {kRoomRight - 6, 240, 56}, {kRoomRight, 246, 234});
    Box(window, woodDark, {kRoomRight - 6, 104, 56}, {kRoomRight, 246, 62});
    Box(window, woodDark, {kRoomRight - 6, 104, 228}, {kRoomRight, 246, 234});
    Box(window, woodDark, {kRoomRight - 5, 104, 142}, {kRoomRight, 246, 148});

    // The table with a vase, and a chair.

    const C_VECTOR3 tp = kTablePos;
    Box(s.Part("Table"), table, {tp.x - 70, 72, tp.z - 40}, {tp.x + 70, 78, tp.z + 40});
    for (int leg = 0; leg < 4; ++leg) {
        const float lx = tp.x + ((leg & 1) ? 60.0f : -60.0f);
        const float lz = tp.z + ((leg & 2) ? 30.0f : -30.0f);
        Box(s.Part("Table"), woodDark, {lx - 4, 0, lz - 4}, {lx + 4, 72, lz + 4});
    }
    AddCylinder(s.Part("Table"), At(tp.x - 35, 78, tp.z + 15), 7, 5, 22, 16, Surface(vase));
    AddSphere(s.Part("Table"), At(tp.x - 35, 108, tp.z + 15), {14, 12, 14}, 6, 12, Surface(leaf));
    // A candle, whose flame is a resource of its own that flickers.
    AddCylinder(s.Part("Table"), At(kCandleAt.x, 78, kCandleAt.z), 6, 6, 3, 12, Surface(brass));
    AddCylinder(s.Part("Table"), At(kCandleAt.x, 81, kCandleAt.z), 3, 3, kCandleAt.y - 81, 10,
                Surface(candle));
    const C_VECTOR3 chair{-100.0f, 0.0f, 150.0f};
    Box(s.Part("Chair"), table, {chair.x - 22, 44, chair.z - 22}, {chair.x + 22, 49, chair.z + 22});
    Box(s.Part("Chair"), table, {chair.x + 17, 49, chair.z - 22},
        {chair.x + 22, 100, chair.z + 22});
    for (int leg = 0; leg < 4; ++leg) {
        const float lx = chair.x + ((leg & 1) ? 18.0f : -18.0f);
        const float lz = chair.z + ((leg & 2) ? 18.0f : -18.0f);
        Box(s.Part("Chair"), woodDark, {lx - 2.5f, 0, lz - 2.5f}, {lx + 2.5f, 44, lz + 2.5f});
    }

    // The bookshelf against the left wall.
    const float shelfZ0 = 130.0f, shelfZ1 = 250.0f, shelfX = kRoomLeft + 34.0f;
    Box(s.Part("Shelf"), woodDark, {kRoomLeft, 0, shelfZ0}, {shelfX, 200, shelfZ0 + 4});
    Box(s.Part("Shelf"), woodDark, {kRoomLeft, 0, shelfZ1 - 4}, {shelfX, 200, shelfZ1});
    Box(s.Part("Shelf"), woodDark, {kRoomLeft, 0, shelfZ0}, {kRoomLeft + 3, 200, shelfZ1});
    const uint32_t books[] = {bookA, bookB, bookC};
    for (int shelf = 0; shelf < 4; ++shelf) {
        const float y = 4.0f + shelf * 50.0f;
        Box(s.Part("Shelf"), woodDark, {kRoomLeft, y - 4, shelfZ0}, {shelfX, y, shelfZ1});
        if (shelf == 3) {
            Box(s.Part("Shelf"), woodDark, {kRoomLeft, y + 46, shelfZ0}, {shelfX, y + 50, shelfZ1});
        }
        float z = shelfZ0 + 6;
        for (int book = 0; z < shelfZ1 - 14; ++book) {
            const float w = 5.0f + static_cast<float>((book * 7 + shelf * 3) % 5);
            const float h = 28.0f + static_cast<float>((book * 11 + shelf * 5) % 12);
            Box(s.Part("Shelf"), books[(book + shelf) % 3], {kRoomLeft + 4, y, z},
                {shelfX - 4, y + h, z + w});
            z += w + 1.0f;
        }
    }

    // The floor lamp in the front right corner.
    const C_VECTOR3 lamp{320.0f, 0.0f, 0.0f};
    AddCylinder(s.Part("Lamp"), At(lamp.x, 0, lamp.z), 22, 18, 4, 20, Surface(metal));
    AddCylinder(s.Part("Lamp"), At(lamp.x, 4, lamp.z), 2.5f, 2.5f, 150, 8, Surface(metal));
    AddCylinder(s.Part("Lamp"), At(lamp.x, 135, lamp.z), 30, 16, 35, 20, Surface(shade));

    // On the platform: a chest and a potted plant.
    Box(s.Part("Chest"), door, {200, kPlatformHeight, 420}, {300, kPlatformHeight + 50, 470});
    Box(s.Part("Chest"), brass, {198, kPlatformHeight + 40, 418}, {302, kPlatformHeight + 44, 472});
    AddCylinder(s.Part("Plant"), At(40, kPlatformHeight, 450), 16, 20, 36, 16, Surface(plinth));
    AddSphere(s.Part("Plant"), At(40, kPlatformHeight + 62, 450), {30, 34, 30}, 8, 14,
              Surface(leaf));

    // The rail along the platform's edge, both sides of the ramp.
    const float railZ = kPlatformFront + 5.0f;
    const float spans[2][2] = {{kRoomLeft, kRampLeft}, {kRampRight, kRoomRight}};
    for (const auto& span : spans) {
        C_X_MESH* rail = s.Part(span[0] < 0.0f ? "RailLeft" : "RailRight");
        Box(rail, metal, {span[0], kPlatformHeight + 86, railZ - 3},
            {span[1], kPlatformHeight + 92, railZ + 3});
        for (float x = span[0] + 10; x <= span[1] - 5; x += 40) {
            AddCylinder(rail, At(x, kPlatformHeight, railZ), 2, 2, 88, 8, Surface(metal));
        }
        AddCylinder(rail, At(span[1] - 3, kPlatformHeight, railZ), 3, 3, 90, 8, Surface(metal));
    }

    std::string text;
    if (!s.Text(&text)) {
        return {};
    }
    return text;
}

// A material of a resource's own file: DIFFUSE, lit from within by EMISSIVE, shining with
// POWER (0: dull).
C_X_MATERIAL ResourceMaterial(const char* name, C_VECTOR3 diffuse, C_VECTOR3 emissive,
                              float power = 0.0f, C_VECTOR3 specular = {}) {
    C_X_MATERIAL m;
    m.name = name;
    m.diffuse = {diffuse.x, diffuse.y, diffuse.z, 1.0f};
    m.emissive = emissive;
    m.power = power;
    m.specular = specular;
    return m;
}

// The key on the table, a resource of its own so that it can be taken away.
std::string KeyText(bool withAnimation) {
    C_X_WRITER writer;
    writer.AddMaterial(ResourceMaterial("KeyBrass", {0.95f, 0.78f, 0.30f}, {0.25f, 0.2f, 0.08f},
                                        40.0f, {0.8f, 0.8f, 0.6f}));
    const C_VECTOR3 at = kTablePos + C_VECTOR3{20.0f, 80.0f, -10.0f};
    const int32_t frame = writer.AddFrame(C_X_WRITER::kRoot, "Key", At(at.x, at.y, at.z));
    C_X_MESH mesh;
    mesh.materials = {"KeyBrass"};
    const C_KIT_SURFACE surface = Surface(0);
    AddCylinder(&mesh, MatrixRotationZ(kPi / 2) * At(-6, 0, 0), 6, 6, 2.5f, 14, surface);
    AddBox(&mesh, At(8, 0, 0), {16, 2, 2.5f}, surface);
    AddBox(&mesh, At(13, -3, 0), {2.5f, 5, 2.5f}, surface);
    AddBox(&mesh, At(9, -2.5f, 0), {2, 4, 2.5f}, surface);
    writer.SetMesh(frame, std::move(mesh));
    if (withAnimation) {
        writer.AddAnimation(TurnAnimation("Key", at, 4.0f));
    }
    std::string text;
    return writer.Text(&text) ? text : std::string();
}

// The door in the back wall, a resource of its own that swings open into the room about its
// hinge on the left: its frame stands at the hinge, the leaf reaches right from it.
enum class E_DOOR_KEYS { kNone, kSwing };
std::string DoorText(E_DOOR_KEYS keys) {
    C_X_WRITER writer;
    writer.AddMaterial(
        ResourceMaterial("DoorLeafWood", {0.47f, 0.27f, 0.13f}, {0.06f, 0.03f, 0.02f}));
    writer.AddMaterial(
        ResourceMaterial("DoorLeafPanel", {0.30f, 0.18f, 0.10f}, {0.04f, 0.02f, 0.01f}));
    writer.AddMaterial(ResourceMaterial("DoorHandle", {0.90f, 0.72f, 0.30f}, {0.18f, 0.14f, 0.06f},
                                        30.0f, {0.5f, 0.5f, 0.5f}));
    const C_VECTOR3 hinge = kDoorHinge;
    const int32_t frame =
        writer.AddFrame(C_X_WRITER::kRoot, "DoorLeaf", At(hinge.x, hinge.y, hinge.z));
    C_X_MESH mesh;
    mesh.materials = {"DoorLeafWood", "DoorLeafPanel", "DoorHandle"};
    DoorLeaf(&mesh, {}, 0, 1, 2);
    writer.SetMesh(frame, std::move(mesh));
    if (keys == E_DOOR_KEYS::kSwing) {
        // Slow at first as the lock lets go, then wide open against the left wall's side.
        C_X_ANIMATION swing;
        swing.frame = "DoorLeaf";
        const float shares[] = {0.0f, 0.04f, 0.2f, 0.45f, 0.7f, 0.88f, 0.97f, 1.0f};
        for (size_t key = 0; key < std::size(shares); ++key) {
            const int32_t time = static_cast<int32_t>(key) * 8;
            swing.rotations.push_back(
                {time, QuaternionRotationAxis({0, 1, 0}, shares[key] * kPi * 0.52f)});
            swing.positions.push_back({time, hinge});
        }
        writer.AddAnimation(std::move(swing));
    }
    std::string text;
    return writer.Text(&text) ? text : std::string();
}

// The candle's flame on the table: a small glowing drop whose keys make it flicker, burn tall
// and bright (the magic lantern's doing), or gutter in a draught.
enum class E_FLAME_KEYS { kNone, kFlicker, kTall, kGutter };
std::string FlameText(E_FLAME_KEYS keys) {
    C_X_WRITER writer;
    writer.AddMaterial(ResourceMaterial("CandleFlame", {1.0f, 0.80f, 0.35f}, {1.0f, 0.75f, 0.3f}));
    const C_VECTOR3 at = kCandleAt + C_VECTOR3{0.0f, 1.0f, 0.0f};
    const int32_t frame = writer.AddFrame(C_X_WRITER::kRoot, "Flame", At(at.x, at.y, at.z));
    C_X_MESH mesh;
    mesh.materials = {"CandleFlame"};
    AddSphere(&mesh, At(0.0f, 5.0f, 0.0f), {2.5f, 5.5f, 2.5f}, 6, 8, Surface(0));
    writer.SetMesh(frame, std::move(mesh));
    // Heights of the flame over its keys, its width shrinking a little as it stretches.
    std::vector<float> heights;
    switch (keys) {
        case E_FLAME_KEYS::kFlicker:
            heights = {1.0f, 1.15f, 0.9f, 1.1f, 0.95f, 1.0f};
            break;
        case E_FLAME_KEYS::kTall:
            heights = {2.0f, 2.4f, 1.8f, 2.3f, 1.9f, 2.0f};
            break;
        case E_FLAME_KEYS::kGutter:
            heights = {1.0f, 0.5f, 0.2f, 0.35f, 0.6f, 1.0f};
            break;
        case E_FLAME_KEYS::kNone:
            break;
    }
    if (!heights.empty()) {
        C_X_ANIMATION flame;
        flame.frame = "Flame";
        for (size_t key = 0; key < heights.size(); ++key) {
            const int32_t time = static_cast<int32_t>(key) * 6;
            const float width = 1.0f / std::sqrt(heights[key]);
            flame.scales.push_back({time, {width, heights[key], width}});
            flame.positions.push_back({time, at});
        }
        writer.AddAnimation(std::move(flame));
    }
    std::string text;
    return writer.Text(&text) ? text : std::string();
}

// The curtain beside the window: a hanging cloth whose folds sway with PHASE (0: at rest). The
// three phases share their vertices one to one, as the morph between them needs.
std::string CurtainText(float phase) {
    constexpr int32_t kColumns = 8, kRows = 10;
    constexpr float kZ0 = 238.0f, kZ1 = 290.0f, kTop = 252.0f, kBottom = 96.0f;
    C_X_WRITER writer;
    writer.AddMaterial(
        ResourceMaterial("CurtainCloth", {0.55f, 0.16f, 0.22f}, {0.1f, 0.03f, 0.04f}));
    const int32_t frame = writer.AddFrame(C_X_WRITER::kRoot, "Curtain");
    C_X_MESH mesh;
    mesh.materials = {"CurtainCloth"};
    for (int32_t row = 0; row <= kRows; ++row) {
        const float v = static_cast<float>(row) / kRows;
        for (int32_t column = 0; column <= kColumns; ++column) {
            const float u = static_cast<float>(column) / kColumns;
            // Folds deepen towards the hem, where the cloth swings most.
            const float angle = u * 4.0f * kPi + phase * (0.5f + v);
            const float depth = 3.0f + 3.0f * v * (phase == 0.0f ? 0.0f : 1.0f);
            const float slope = depth * 4.0f * kPi / (kZ1 - kZ0) * std::cos(angle);
            mesh.positions.push_back({kRoomRight - 8.0f - depth * std::sin(angle),
                                      kTop + (kBottom - kTop) * v, kZ0 + (kZ1 - kZ0) * u});
            mesh.normals.push_back(Vec3Normalize({-1.0f, 0.0f, slope}));
            mesh.texCoords.push_back({u, v});
        }
    }
    for (int32_t row = 0; row < kRows; ++row) {
        for (int32_t column = 0; column < kColumns; ++column) {
            const auto at = [&](int32_t r, int32_t c) {
                return static_cast<uint16_t>(r * (kColumns + 1) + c);
            };
            // Clockwise seen from the room (-x).
            mesh.faces.push_back({{at(row, column), at(row + 1, column), at(row, column + 1)}});
            mesh.faces.push_back(
                {{at(row, column + 1), at(row + 1, column), at(row + 1, column + 1)}});
        }
    }
    writer.SetMesh(frame, std::move(mesh));
    std::string text;
    return writer.Text(&text) ? text : std::string();
}

// Places that resources and recalage refer to, as hidden dummy frames.
std::string DummiesText() {
    C_X_WRITER writer;
    const int32_t root = writer.AddFrame(C_X_WRITER::kRoot, "Dummies");
    writer.AddFrame(root, "DummyTable", At(kTablePos.x + 40, 0.0f, kTablePos.z - 70));
    // Where the characters stand to try the door (by its lock, clear of it as it swings open),
    // out of sight beyond it behind the back wall, and at the chest.
    writer.AddFrame(root, "DummyDoor", At(-180.0f, kPlatformHeight, 440.0f));
    writer.AddFrame(root, "DummyBeyond", At(kOutside.x, kOutside.y, kOutside.z));
    writer.AddFrame(root, "DummyChest", At(250.0f, kPlatformHeight, 390.0f));
    // Where those who have left wait for the next room, far out of the camera's sight.
    writer.AddFrame(root, "DummyGone", At(kOutside.x, kOutside.y, kOutside.z + 400.0f));
    // Where the others wait on the platform while the one at the door calls them.
    writer.AddFrame(root, "DummyWaitZimpet", At(-100.0f, kPlatformHeight, 430.0f));
    writer.AddFrame(root, "DummyWaitRavosh", At(-40.0f, kPlatformHeight, 385.0f));
    writer.AddFrame(root, "DummyWaitQuimbel", At(20.0f, kPlatformHeight, 430.0f));
    // Where the characters stand when the level starts, near the front, turned a little
    // towards each other (they face -z, the camera's side).
    writer.AddFrame(root, "DummyZimpetArrivee", MatrixRotationY(0.35f) * At(-70.0f, 0.0f, -40.0f));
    writer.AddFrame(root, "DummyRavoshArrivee", MatrixRotationY(-0.1f) * At(30.0f, 0.0f, -75.0f));
    writer.AddFrame(root, "DummyQuimbelArrivee",
                    MatrixRotationY(-0.45f) * At(130.0f, 0.0f, -30.0f));
    std::string text;
    return writer.Text(&text) ? text : std::string();
}

// The magic lantern's screen on the back wall, left of the painting: a pale sheet whose meshes
// stay hidden until the lantern lights it, and which then shows its video. The texture
// coordinates take the 256 x 192 picture in the top-left corner of the video's 256 x 256
// texture.
std::string ScreenText() {
    C_X_WRITER writer;
    writer.AddMaterial(ResourceMaterial("LanternScreen", {0.3f, 0.3f, 0.3f}, {0.6f, 0.6f, 0.58f}));
    const int32_t frame = writer.AddFrame(C_X_WRITER::kRoot, "Screen");
    C_X_MESH mesh;
    mesh.materials = {"LanternScreen"};
    // Low enough on the wall to stay clear of the text window at the top of the screen.
    constexpr float kLeft = -168.0f, kRight = -12.0f, kBottom = 62.0f, kTop = 179.0f;
    constexpr float kZ = kRoomBack - 3.0f;
    mesh.positions = {
        {kLeft, kTop, kZ}, {kRight, kTop, kZ}, {kLeft, kBottom, kZ}, {kRight, kBottom, kZ}};
    mesh.normals.assign(4, {0.0f, 0.0f, -1.0f});
    mesh.texCoords = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 0.75f}, {1.0f, 0.75f}};
    // Clockwise seen from the room (-z).
    mesh.faces = {{{0, 1, 3}}, {{0, 3, 2}}};
    writer.SetMesh(frame, std::move(mesh));
    std::string text;
    return writer.Text(&text) ? text : std::string();
}

// Zimpet takes the brass key from the table, the key opens the door, and whoever goes through
// it first calls the others, who follow him out one by one. Master Ormund's scroll, read at the
// book of stars, shows a shorter way that skips the next room.
C_DEMO_SCENARIO Level1Scenario() {
    C_DEMO_SCENARIO scenario;
    scenario.script =
        R"(// Level 1, the study of old Master Ormund: Zimpet takes the brass key from the
// table, the key opens the door, and whoever goes through it first calls the others out.
VAR DOOR_OPEN FALSE
// How many have left through the door: the level ends when all three are gone.
VAR GONE 0
// Read at the book of stars, Master Ormund's scroll shows a shorter way on.
VAR SHORT_WAY FALSE

// Zimpet comes in with the scroll his master gave him.
InventoryAdd(SCROLL)
// Characters without an entering action of their own stay quiet.
ReactionOnImpossible("ENTERING", DONTMANIFEST)
// The chest cannot be opened: who has nothing to do with it shows so where he stands.
ReactionOnImpossible("CHEST", MANIFESTBUTDONTMOVE)
// The candle on the table flickers all along.
DefaultObjectAnimation("FLAME", "FLAME_FLICKER")

// ---- entering: the three talk in turn, over the room's ambience ----
ACTION
{
    SetAction(ENTERING, ACTOR_ZIMPET)
    SetActorAnimation(NULL, ANM_TALK01)
    SetText(ZIMPET_WHERE)
    LaunchActionEnd(RAVOSH_ANSWERS, ACTOR_RAVOSH)
}
ACTION
{
    SetAction(RAVOSH_ANSWERS, ACTOR_RAVOSH)
    SetActorAnimation(NULL, ANM_TALK02)
    SetText(RAVOSH_LOCKED)
    LaunchActionEnd(QUIMBEL_SEES_KEY, ACTOR_QUIMBEL)
}
ACTION
{
    SetAction(QUIMBEL_SEES_KEY, ACTOR_QUIMBEL)
    SetActorAnimation(NULL, ANM_GLAD)
    SetText(QUIMBEL_KEY)
}

// ---- the key: Zimpet takes it, the others leave it to him ----
ACTION
{
    SetAction(KEY, ACTOR_ZIMPET)
    SetActorAnimation(DUMMY_TABLE, ANM_ACTION)
    SetObjectAnimation(KEY)
    SetObjectAction(E_TAKE, KEY)
    SetSound("KEYTAKEN")
    SetText(KEY_TAKEN)
    SetDisableZone(KEY)
    LaunchActionEnd(COME_UP, ACTOR_OTHERS)
}
// With the key found, the others come up to the door, each to a place of his own.
ACTION
{
    SetAction(COME_UP, ACTOR_ZIMPET)
    SetActorAnimation(DUMMY_WAIT_ZIMPET)
}
ACTION
{
    SetAction(COME_UP, ACTOR_RAVOSH)
    SetActorAnimation(DUMMY_WAIT_RAVOSH)
}
ACTION
{
    SetAction(COME_UP, ACTOR_QUIMBEL)
    SetActorAnimation(DUMMY_WAIT_QUIMBEL)
}
ACTION
{
    SetAction(KEY, ACTOR_RAVOSH|ACTOR_QUIMBEL)
    SetActorAnimation(NULL, ANM_TALK01)
    SetText(KEY_NOT_ME)
}

// ---- the door: the key unlocks it and it swings open; the key is kept ----
ACTION
{
    SetAction(DOOR, ACTOR_ANYONE, KEY)
    AddCondition(DOOR_OPEN, FALSE)
    SetActorAnimation(DUMMY_DOOR, ANM_ACTION)
    SetObjectAnimation(DOOR_LEAF, DOOR_SWING, 600)
    // The draught of the opening door bows the candle's flame.
    AddObjectAnimation(FLAME, FLAME_GUTTER)
    SetSound("DOOROPEN")
    // Said once the door stands open: the text window would hide it swinging.
    SetText(DOOR_OPENS, 2600)
    SetPassageToOpen("DoorPassage")
    AddInstruction(DOOR_OPEN, TRUE, SET)
}
ACTION
{
    SetAction(DOOR, ACTOR_ANYONE)
    AddCondition(DOOR_OPEN, FALSE)
    SetActorAnimation(DUMMY_DOOR, ANM_CANTDO)
    SetSound("DOORKNOCK")
    SetText(DOOR)
}

// ---- leaving: the one at the open door calls the others, each walks out through it ----
ACTION
{
    SetAction(DOOR, ACTOR_ANYONE)
    AddCondition(DOOR_OPEN, TRUE)
    SetActorAnimation(DUMMY_DOOR, ANM_TALK01)
    SetText(DOOR_OUT)
    LaunchActionBgn(FOLLOW, ACTOR_OTHERS)
    LaunchActionEnd(GO_FIRST, ACTOR_CURRENT)
}
ACTION
{
    SetAction(GO_FIRST, ACTOR_ANYONE)
    SetActorAnimation(DUMMY_BEYOND)
    SetSound("STEPS")
    SetActorAsOutAndHidden
    AddInstruction(GONE, 1, ADD)
    LaunchActionEnd(ALL_GONE, ACTOR_NONE)
}
// The others come to their places by the door, if they are not there yet, and go once the
// call is over.
ACTION
{
    SetAction(FOLLOW, ACTOR_ZIMPET)
    SetActorAnimation(DUMMY_WAIT_ZIMPET)
    WaitingActorAction(DOOR)
    LaunchActionEnd(GO_AFTER, ACTOR_CURRENT)
}
ACTION
{
    SetAction(FOLLOW, ACTOR_RAVOSH)
    SetActorAnimation(DUMMY_WAIT_RAVOSH)
    WaitingActorAction(DOOR)
    LaunchActionEnd(GO_AFTER, ACTOR_CURRENT)
}
ACTION
{
    SetAction(FOLLOW, ACTOR_QUIMBEL)
    SetActorAnimation(DUMMY_WAIT_QUIMBEL)
    WaitingActorAction(DOOR)
    LaunchActionEnd(GO_AFTER, ACTOR_CURRENT)
}
// Out of sight beyond the door, each goes on to wait for the next room.
ACTION
{
    SetAction(GO_AFTER, ACTOR_ANYONE)
    SetActorAnimation(DUMMY_BEYOND)
    SetDummyForEnd(DUMMY_GONE)
    SetActorAsOut
    AddInstruction(GONE, 1, ADD)
    LaunchActionEnd(ALL_GONE, ACTOR_NONE)
}
// When the last one is gone: on to the next room, or by the scroll's way past it.
ACTION
{
    SetAction(ALL_GONE, ACTOR_NONE)
    AddCondition(GONE, 3)
    AddCondition(SHORT_WAY, FALSE)
    SetLevelAsFinished(1)
}
ACTION
{
    SetAction(ALL_GONE, ACTOR_NONE)
    AddCondition(GONE, 3)
    AddCondition(SHORT_WAY, TRUE)
    SetLevelAsFinished(2)
}

// ---- the chest: Ravosh tries it, in vain ----
ACTION
{
    SetAction(CHEST, ACTOR_RAVOSH)
    SetActorAnimation(DUMMY_CHEST, ANM_CANTDO)
    SetSound("CHESTCREAK")
    SetText(CHEST)
}

// ---- looking around ----
// The scroll's signs are the stars of the book: they show a shorter way on.
ACTION
{
    SetAction(SHELF, ACTOR_ZIMPET, SCROLL)
    SetActorAnimation(NULL, ANM_TALK02)
    SetObjectAction(E_USE_AND_HIDE, SCROLL)
    SetText(SHORT_WAY)
    AddInstruction(SHORT_WAY, TRUE, SET)
}
// The book of stars shows a vision, full screen, timed by the music it starts.
ACTION
{
    SetAction(SHELF, ACTOR_ANYONE)
    SetActorAnimation(NULL, ANM_TALK01)
    SetText(SHELF)
    LaunchVideo("Vision.avi")
    SetVideoAsFullScreen
    LaunchMusicAtEnd
}
// The lamp is a magic lantern: its light wakes the screen on the wall, which shows the crystal,
// and the candle burns tall from then on.
ACTION
{
    SetAction(LAMP, ACTOR_ANYONE)
    SetActorAnimation(NULL, ANM_TALK02)
    SetSound("LANTERN")
    SetText(LAMP)
    LaunchVideo("Lantern.wmv")
    SetVideoMeshFromGR(SCREEN_SHEET)
    LaunchActionBgn(SCREEN_LIGHTS)
    ChangeDefaultObjectAnimation(FLAME, FLAME_TALL)
}
ACTION
{
    SetAction(SCREEN_LIGHTS, ACTOR_NONE)
    SetGRToUnhideMesh("SCREEN_SHEET")
}
// Far away through the window, the hall of Vorn, in a framed picture.
ACTION
{
    SetAction(WINDOW, ACTOR_ANYONE)
    SetActorAnimation(NULL, ANM_TALK01)
    SetText(WINDOW)
    LaunchVideo("Towers.avi", 300)
}

// ---- life in the room ----
// A draught sways the curtain, unless someone is busy at the window.
ACTION
{
    SetAction(CURTAIN_SWAYS, ACTOR_NONE)
    SetObjectAnimation(CURTAIN)
    SetObjectMorphAnimation("CURTAIN_SWAY")
}
PERIODIC
{
    SetPeriodMinMaxS(8, 20)
    AddAction("CURTAIN_SWAYS")
    AddConnectedZone("WINDOW")
}
// The key on the table catches the light and turns, until it is taken.
PERIODIC
{
    SetGR("KEY")
    AddAnimation("KEY_TURN")
    SetPeriodMinMaxS(12, 25)
    AddConnectedZone("KEY")
}
)";
    scenario.texts = {
        {"ZIMPET_WHERE",
         {"Where are we? It smells of old books.", "Ou sommes-nous ? Ca sent les vieux livres."}},
        {"RAVOSH_LOCKED",
         {"In Master Ormund's study. And the door is locked.",
          "Dans le cabinet de maitre Ormund. Et la porte est fermee a cle."}},
        {"QUIMBEL_KEY", {"Look, a key on the table!", "Regardez, une cle sur la table !"}},
        {"KEY_TAKEN", {"Got it!", "Je l'ai !"}},
        {"KEY_NOT_ME",
         {"Zimpet has the nimblest fingers.", "Zimpet a les doigts les plus agiles."}},
        {"DOOR_OPENS",
         {"Click! The door is open. I'll keep the key.",
          "Clic ! La porte est ouverte. Je garde la cle."}},
        {"DOOR_OUT", {"Come on, this way out!", "Venez, c'est par ici la sortie !"}},
        {"SHORT_WAY",
         {"The signs of the scroll are these stars: they show a shorter way on!",
          "Les signes du parchemin sont ces etoiles : ils montrent un chemin plus court !"}},
    };
    return scenario;
}

// ---- the videos of the study: the title scene filmed by a moving camera ----

std::vector<C_VIDEO_DESC> StudyVideos() {
    // The magic lantern's show on the study's wall: the crystal turning, seen close (a full
    // turn of the camera about it in three seconds).
    C_VIDEO_DESC lantern = TitleVideo("Lantern.wmv", E_VIDEO_FILE::kWmv, 256, 192);
    lantern.cameras = CameraPath(30, kCrystalAt, 0.9f, [](float share) {
        return OnCircle(kCrystalAt, 170.0f, 40.0f, 2.0f * kPi * share);
    });
    // Far away through the window: the hall of Vorn, the camera swinging past its front. Square
    // as the framed window's texture is, so that the frame holds nothing but the picture.
    C_VIDEO_DESC towers = TitleVideo("Towers.avi", E_VIDEO_FILE::kAvi, 256, 256);
    const C_VECTOR3 hall{0.0f, 120.0f, 80.0f};
    towers.cameras = CameraPath(40, hall, 0.9f, [&](float share) {
        return OnCircle(hall, 800.0f, 160.0f, -0.6f + 1.2f * share);
    });
    // The vision of the book of stars, full screen and timed by the music (which lasts
    // longer): from high over the hall down to the crystal, turning half around it. Square
    // too, in the middle of the screen.
    C_VIDEO_DESC vision = TitleVideo("Vision.avi", E_VIDEO_FILE::kAvi, 512, 512);
    vision.cameras = CameraPath(100, kCrystalAt, 1.0f, [](float share) {
        const float ease = share * share * (3.0f - 2.0f * share);
        return OnCircle(kCrystalAt, 1100.0f - 880.0f * ease, 700.0f - 640.0f * ease,
                        -0.4f + kPi * 0.6f * share);
    });
    return {lantern, towers, vision};
}

}  // namespace

C_LEVEL_DESC Level1() {
    C_LEVEL_DESC level;
    level.number = 1;
    level.sceneText = Level1Scene(false);
    level.loadingSceneText = Level1Scene(true);
    level.camera.position = {40.0f, 470.0f, -620.0f};
    level.camera.target = {0.0f, 40.0f, 190.0f};
    level.camera.horizontalFov = 1.0f;
    level.camera.nearPlane = 10.0f;
    level.camera.farPlane = 5000.0f;
    level.clearColor = 0xFF141018u;
    level.lights = {
        {"Sun",
         E_ASE_LIGHT_KIND::kDirectional,
         {},
         {-0.5f, -0.8f, 0.35f},
         {1.0f, 0.93f, 0.8f},
         0.75f,
         true},
        {"Fill",
         E_ASE_LIGHT_KIND::kDirectional,
         {},
         {0.7f, -0.35f, 0.5f},
         {0.6f, 0.7f, 0.95f},
         0.5f,
         false},
        {"Lamp",
         E_ASE_LIGHT_KIND::kOmni,
         {320.0f, 150.0f, 0.0f},
         {},
         {1.0f, 0.75f, 0.45f},
         0.45f,
         false},
        {"Back",
         E_ASE_LIGHT_KIND::kDirectional,
         {},
         {0.1f, -0.3f, -1.0f},
         {0.9f, 0.85f, 0.8f},
         0.25f,
         false},
    };
    level.groundParts = {"Floor", "Rug", "Ramp", "Upper"};
    const float h = kPlatformHeight;
    level.landmarks = {
        {1, "L_CENTRE", {20.0f, 0.0f, 40.0f}, 0},
        {2, "L_TABLE", {-150.0f, 0.0f, 40.0f}, 0},
        {3, "L_SHELF", {-300.0f, 0.0f, 200.0f}, 0},
        {4, "L_LAMP", {250.0f, 0.0f, 40.0f}, 0},
        {5, "L_RAMPLOW", {220.0f, 0.0f, 220.0f}, 0},
        {6, "L_RAMPHIGH", {220.0f, h, 360.0f}, 0},
        {7, "L_UPPER", {-60.0f, h, 400.0f}, 0},
        {8, "L_DOOR", {kDoorCentre, h, 450.0f}, 0},
        {9, "L_BEYOND", {kDoorCentre, h, 580.0f}, 0},
        {10, "L_CHEST", {250.0f, h, 390.0f}, 0},
        {11, "L_FRONT", {0.0f, 0.0f, -90.0f}, 0},
        {12, "L_OUTSIDE", kOutside, 0},
        // Wall corners: the platform's edge, and the table.
        {20, "", {kRoomLeft, 0.0f, kPlatformFront}, 1},
        {21, "", {kRampLeft, 0.0f, kPlatformFront}, 1},
        {22, "", {kRampRight, 0.0f, kPlatformFront}, 1},
        {23, "", {kRoomRight, 0.0f, kPlatformFront}, 1},
        {24, "", {kTablePos.x - 75, 0.0f, kTablePos.z - 45}, 1},
        {25, "", {kTablePos.x + 75, 0.0f, kTablePos.z - 45}, 1},
        {26, "", {kTablePos.x + 75, 0.0f, kTablePos.z + 45}, 1},
        {27, "", {kTablePos.x - 75, 0.0f, kTablePos.z + 45}, 1},
    };
    level.roads = {
        {11, 1, 0},  {1, 2, 0},   {2, 3, 0},   {1, 4, 0},   {1, 5, 0},
        {4, 5, 0},   {5, 6, 2},  // the ramp: a rail
        {6, 7, 0},   {7, 8, 0},   {8, 9, 0},   {9, 12, 0},  {6, 10, 0},
        {7, 10, 0},  {11, 2, 0},  {11, 4, 0},  {20, 21, 1}, {22, 23, 1},
        {24, 25, 1}, {25, 26, 1}, {26, 27, 1}, {27, 24, 1},
    };
    // In zone order: the first one that holds a pixel wins, so small things come first.
    level.zones = {
        {"KEY", kTablePos + C_VECTOR3{8, 76, -22}, kTablePos + C_VECTOR3{36, 90, 2}},
        {"DOOR",
         {kDoorCentre - 62, h, kRoomBack - 6},
         {kDoorCentre + 62, h + kDoorHeight + 12, kRoomBack + 8}},
        {"SHELF", {kRoomLeft, 0, 130}, {kRoomLeft + 34, 200, 250}},
        {"LAMP", {290, 0, -30}, {350, 170, 30}},
        {"CHEST", {200, h, 420}, {300, h + 50, 470}},
        {"WINDOW", {kRoomRight - 6, 104, 56}, {kRoomRight, 246, 234}},
    };
    // Both are crossed by walking while open (SIMPLEGO): a passage without it always asks for
    // its USE action, which must then carry the character across itself. The door opens with
    // the key (the DOOR action).
    level.passages =
        "NAME DoorPassage\nLANDMARK1 L_DOOR\nLANDMARK2 L_BEYOND\nBEGINNING BLOCKED\n"
        "ORIENTED FALSE\nSIMPLEGO TRUE\n\n"
        "NAME RampPassage\nLANDMARK1 L_RAMPLOW\nLANDMARK2 L_RAMPHIGH\nBEGINNING OPEN\n"
        "ORIENTED FALSE\nSIMPLEGO TRUE\n";
    level.recalage = "[RECALAGE]\nL_TABLE = DUMMY_TABLE\n";
    level.resourceScript =
        "REM Level 1: the key on the table and the places the roads follow\n"
        "GRFROMFILE Key.x KEY\n"
        "ANIMATIONFROMFILE KeyTurn.x KEY_TURN_KEYS\n"
        "GRANIMABLEWITH KEY KEY_TURN_KEYS KEY_TURN\n"
        "GRFROMFILE Dummies.x DUMMIES\n"
        "GRCHILDNAMEDFROMGR DUMMIES DummyTable DUMMY_TABLE\n"
        "GRCHILDNAMEDFROMGR DUMMIES DummyDoor DUMMY_DOOR\n"
        "GRCHILDNAMEDFROMGR DUMMIES DummyBeyond DUMMY_BEYOND\n"
        "GRCHILDNAMEDFROMGR DUMMIES DummyChest DUMMY_CHEST\n"
        "GRCHILDNAMEDFROMGR DUMMIES DummyGone DUMMY_GONE\n"
        "GRCHILDNAMEDFROMGR DUMMIES DummyWaitZimpet DUMMY_WAIT_ZIMPET\n"
        "GRCHILDNAMEDFROMGR DUMMIES DummyWaitRavosh DUMMY_WAIT_RAVOSH\n"
        "GRCHILDNAMEDFROMGR DUMMIES DummyWaitQuimbel DUMMY_WAIT_QUIMBEL\n"
        "GRCHILDNAMEDFROMGR DUMMIES DummyZimpetArrivee DUMMY_ZIMPET_ARRIVEE\n"
        "GRCHILDNAMEDFROMGR DUMMIES DummyRavoshArrivee DUMMY_RAVOSH_ARRIVEE\n"
        "GRCHILDNAMEDFROMGR DUMMIES DummyQuimbelArrivee DUMMY_QUIMBEL_ARRIVEE\n"
        "REM the curtain sways between two folds\n"
        "GRFROMFILE Curtain.x CURTAIN\n"
        "MORPHFROMFILE Curtain.vmh CURTAIN_SWAY\n"
        "REM the magic lantern's screen, dark until the lamp lights it\n"
        "GRFROMFILE Screen.x SCREEN\n"
        "GRCHILDNAMEDFROMGR SCREEN Screen SCREEN_SHEET\n"
        "GRHIDEMESHES SCREEN_SHEET\n"
        "REM the door, which swings open, and the candle's flame\n"
        "GRFROMFILE Door.x DOOR_LEAF\n"
        "ANIMATIONFROMFILE DoorSwing.x DOOR_SWING_KEYS\n"
        "GRANIMABLEWITH DOOR_LEAF DOOR_SWING_KEYS DOOR_SWING\n"
        "GRFROMFILE Flame.x FLAME\n"
        "ANIMATIONFROMFILE FlameFlicker.x FLAME_FLICKER_KEYS\n"
        "GRANIMABLEWITH FLAME FLAME_FLICKER_KEYS FLAME_FLICKER\n"
        "ANIMATIONFROMFILE FlameTall.x FLAME_TALL_KEYS\n"
        "GRANIMABLEWITH FLAME FLAME_TALL_KEYS FLAME_TALL\n"
        "ANIMATIONFROMFILE FlameGutter.x FLAME_GUTTER_KEYS\n"
        "GRANIMABLEWITH FLAME FLAME_GUTTER_KEYS FLAME_GUTTER\n";
    level.resourceFiles = {
        {"Key.x", KeyText(false)},
        {"KeyTurn.x", KeyText(true)},
        {"Dummies.x", DummiesText()},
        {"Curtain.x", CurtainText(0.0f)},
        {"Screen.x", ScreenText()},
        {"Door.x", DoorText(E_DOOR_KEYS::kNone)},
        {"DoorSwing.x", DoorText(E_DOOR_KEYS::kSwing)},
        {"Flame.x", FlameText(E_FLAME_KEYS::kNone)},
        {"FlameFlicker.x", FlameText(E_FLAME_KEYS::kFlicker)},
        {"FlameTall.x", FlameText(E_FLAME_KEYS::kTall)},
        {"FlameGutter.x", FlameText(E_FLAME_KEYS::kGutter)},
        {"CurtainSway1.x", CurtainText(1.0f)},
        {"CurtainSway2.x", CurtainText(-1.2f)},
        {"Curtain.vmh",
         "MorphO3DNumber 3\nMorphO3D 0 \"Curtain\"\nMorphO3D 1 \"CurtainSway1.x\"\n"
         "MorphO3D 2 \"CurtainSway2.x\"\nMorphKeyNumber 5\nMorphKey 0 0\nMorphKey 30 1\n"
         "MorphKey 60 0\nMorphKey 90 2\nMorphKey 120 0\nMorphEnd 120\n"}};
    level.texts = {
        {"LOADING", {"The study of old Master Ormund", "Le cabinet du vieux maitre Ormund"}},
        {"KEY", {"A small brass key", "Une petite cle de laiton"}},
        {"DOOR", {"The door is locked.", "La porte est fermee a cle."}},
        {"SHELF",
         {"A book of stars... the pages shine!", "Un livre d'etoiles... les pages brillent !"}},
        {"LAMP",
         {"The old lamp is a magic lantern!", "La vieille lampe est une lanterne magique !"}},
        {"CHEST", {"An old chest, shut tight.", "Un vieux coffre, bien ferme."}},
        {"WINDOW",
         {"Far over the roofs stands the hall of Vorn.",
          "Loin sur les toits se dresse la salle de Vorn."}},
    };
    level.zoneTexts = {
        {"KEY", {"Brass key", "Cle de laiton"}},
        {"KEY_SUR", {"the brass key", "la cle de laiton"}},
        {"DOOR", {"Door", "Porte"}},
        {"DOOR_SUR", {"the door", "la porte"}},
        {"SHELF", {"Bookshelf", "Bibliotheque"}},
        {"SHELF_SUR", {"the bookshelf", "la bibliotheque"}},
        {"LAMP", {"Lamp", "Lampe"}},
        {"LAMP_SUR", {"the lamp", "la lampe"}},
        {"CHEST", {"Chest", "Coffre"}},
        {"CHEST_SUR", {"the chest", "le coffre"}},
        {"WINDOW", {"Window", "Fenetre"}},
        {"WINDOW_SUR", {"the window", "la fenetre"}},
    };
    level.sounds.push_back({"DoorKnock.wav", "DOORKNOCK", KnockSound()});
    level.sounds.push_back({"KeyTaken.wav", "KEYTAKEN", ChimeSound()});
    level.sounds.push_back({"ChestCreak.wav", "CHESTCREAK", CreakSound()});
    level.sounds.push_back({"DoorOpen.wav", "DOOROPEN", DoorOpenSound()});
    level.sounds.push_back({"Steps.wav", "STEPS", StepsSound()});
    level.sounds.push_back({"Lantern.wav", "LANTERN", LanternSound()});
    level.ambience = RoomAmbience(6.0f);
    // Longer than the vision it times (StudyVideos).
    level.music = Tune({0, 4, 7, 12, 11, 7,  4,  7, 5, 9, 12, 9, 7, -1, 4,  -1,
                        0, 4, 7, 12, 14, 12, 11, 9, 7, 5, 4,  2, 0, -1, -1, -1},
                       0.35f, E_WAVEFORM::kTriangle);
    level.videos = StudyVideos();
    AddScenario(&level, Level1Scenario());
    return level;
}
