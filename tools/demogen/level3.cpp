// Level 3 of the demo game, the last: the hall of Vorn, whose towers the study's window shows.
// The great crystal over the dais sleeps. Zimpet picks up a coin, the fountain of wishes turns
// it into a lantern of light, the light wakes the crystal, Ravosh pulls the lever that raises
// the gate, and whoever goes through it into the light ends the game: the others stay in the
// hall, looking on, while the ending plays and the game returns to the menu.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/demogen/level_kit.h"

namespace {

// The hall, 900 wide (x) and 710 deep (z), in centimetres: the floor at the front, a landing
// 60 high along the back wall reached by a ramp on the left, the gate in the back wall above
// the ramp and the light beyond it.
constexpr float kHallLeft = -450.0f;
// The side walls' inner faces stand at x -450 and 450, and their thickness grows outwards from
// there. The floor's nine columns of 100 fill this width exactly, so a change here means changing
// the tile loop too.
constexpr float kHallRight = 450.0f;
constexpr float kHallFront = -150.0f;
constexpr float kHallBack = 560.0f;
constexpr float kWallHeight = 460.0f;
// The ramp ends here and the landing begins. From kRampFoot at 290 it runs 110 deep and climbs 60,
// a slope of about 29 degrees. The floor tiles, the foot bands and the wall corners 28 to 31 stop
// on this line as well.
constexpr float kLandingFront = 400.0f;
constexpr float kLandingHeight = 60.0f;
constexpr float kRampLeft = -330.0f;
constexpr float kRampRight = -170.0f;
constexpr float kRampFoot = 290.0f;
// Midway between the ramp's sides, (-330 - 170) / 2 = -250, so whoever comes up the ramp walks
// straight at the gate. The opening is 130 wide against the ramp's 160. The ramp's landmarks have
// -250 written out and must be moved by hand if this changes.
constexpr float kGateCentre = -250.0f;
constexpr float kGateWidth = 130.0f;
constexpr float kGateHeight = 240.0f;
// The light is 200 deep behind the back wall's inner face. DummyBeyond and L_BEYOND, at z 700,
// must stay in front of this value.
constexpr float kBeyondBack = 760.0f;
// The dais with the crystal floating over it, and the other things of the hall.
constexpr C_VECTOR3 kDaisAt{70.0f, 0.0f, 200.0f};
// The wall corners 20 to 23 stand 90 from the dais's centre, which leaves 5 between this radius
// and the square that walkers go round.
constexpr float kDaisRadius = 85.0f;
constexpr float kDaisHeight = 24.0f;
// Over the dais's centre: x and z must equal those of kDaisAt. The crystal is 52 high either way
// from here, so its lower tip hangs at 113, well above the dais's top at 24.
constexpr C_VECTOR3 kHallCrystalAt{70.0f, 165.0f, 200.0f};
constexpr C_VECTOR3 kPedestalAt{-260.0f, 0.0f, 60.0f};
constexpr float kPedestalHeight = 90.0f;
constexpr C_VECTOR3 kFountAt{300.0f, 0.0f, 30.0f};
constexpr float kFountRadius = 60.0f;
// The lever stands out of the right wall; its pivot.
constexpr C_VECTOR3 kLeverPivot{kHallRight - 20.0f, 80.0f, 195.0f};

// AWAKE draws the crystal lit, as the ending video films it.
std::string Level3Scene(bool awake) {
    // Part is asked for by name again and again below, and boxes given to the same name join one
    // part. The names are not free: Level3 lists Floor, Ramp, Landing and Beyond as ground, so a
    // part renamed here must be renamed there.
    C_SCENE_BUILDER s;
    const uint32_t tileA = s.Material("TileSlate", {0.30f, 0.32f, 0.42f});
    const uint32_t tileB = s.Material("TileMarble", {0.72f, 0.72f, 0.78f}, 0.12f, 20.0f);
    const uint32_t wall = s.Material("HallStone", {0.36f, 0.34f, 0.52f});
    const uint32_t wallDark = s.Material("HallDark", {0.16f, 0.14f, 0.26f}, 0.3f);
    const uint32_t gold = s.Material("HallGold", {0.92f, 0.72f, 0.30f}, 0.25f, 40.0f);
    const uint32_t landing = s.Material("LandingStone", {0.50f, 0.48f, 0.60f});
    const uint32_t ramp = s.Material("RampStone", {0.44f, 0.42f, 0.54f});
    const uint32_t crystal = s.Material("PillarCrystal", {0.55f, 0.45f, 0.95f}, 0.7f, 60.0f);
    const uint32_t banner = s.Material("Banner", {0.62f, 0.12f, 0.20f});
    const uint32_t marble = s.Material("FountMarble", {0.86f, 0.86f, 0.90f}, 0.15f, 30.0f);
    const uint32_t water = s.Material("FountWater", {0.35f, 0.70f, 0.95f}, 0.8f, 80.0f);
    const uint32_t light = s.Material("BeyondLight", {1.0f, 0.95f, 0.80f}, 1.0f);
    const uint32_t sky = s.Material("NightSky", {0.10f, 0.12f, 0.30f}, 0.9f);
    const uint32_t star = s.Material("Star", {1.0f, 1.0f, 0.9f}, 1.0f);

    // The floor in slate and marble tiles, one walkable part.
    for (int ix = 0; ix < 9; ++ix) {
        // Eleven rows of 50 starting from -150 end exactly at 400, the landing's front, so floor
        // and landing meet without a gap or an overlap.
        for (int iz = 0; iz < 11; ++iz) {
            const float z0 = kHallFront + iz * 50.0f;
            if (z0 >= kLandingFront) {
                continue;
            }
            // The quad is placed by its centre, hence the half tile added to x and z. The parity
            // of ix + iz makes the chequerboard: tile (0, 0) is marble, and its neighbours on both
            // axes are slate.
            AddQuad(s.Part("Floor"), At(kHallLeft + 50.0f + ix * 100.0f, 0.0f, z0 + 25.0f),
                    {100.0f, 50.0f}, Surface(((ix + iz) % 2) ? tileA : tileB));
        }
    }
    AddQuad(s.Part("Landing"), At(0.0f, kLandingHeight, (kLandingFront + kHallBack) / 2),
            {kHallRight - kHallLeft, kHallBack - kLandingFront}, Surface(landing));
    // The quad must be as long as the slope, not as its shadow on the floor: a run of 110 and a
    // rise of 60 give a length of about 125.3.
    const float rampRun = kLandingFront - kRampFoot;
    const float rampLength = std::sqrt(rampRun * rampRun + kLandingHeight * kLandingHeight);
    // The quad is tilted about its own centre first and then moved, so the order of the product
    // matters. The negative angle lifts the back end. It lies 0.3 above the true slope to stay
    // clear of the block beneath, and the 2 added to its length let its ends overlap the floor and
    // the landing.
    AddQuad(s.Part("Ramp"),
            MatrixRotationX(-std::atan2(kLandingHeight, rampRun)) *
                At((kRampLeft + kRampRight) / 2, kLandingHeight / 2 + 0.3f,
                   (kRampFoot + kLandingFront) / 2),
            {kRampRight - kRampLeft, rampLength + 2.0f}, Surface(ramp));
    // Through the gate: the light, where whoever goes leaves the hall.
    AddQuad(s.Part("Beyond"), At(kGateCentre, kLandingHeight, (kHallBack + kBeyondBack) / 2),
            {kGateWidth + 60.0f, kBeyondBack - kHallBack}, Surface(light));

    // The shell: plinth, the landing's block and ramp side, walls with the gate's opening.
    C_X_MESH* shell = s.Part("Walls");
    // The plinth's top lies half a centimetre under the floor tiles, so the two surfaces do not
    // coincide and flicker against each other. The landing's block and the ramp's prism stay 0.5
    // below their walkable quads for the same reason.
    Box(shell, wallDark, {kHallLeft - 40, -40, kHallFront - 20},
        {kHallRight + 40, -0.5f, kHallBack + 40});
    Box(s.Part("LandingBlock"), landing, {kHallLeft, 0, kLandingFront},
        {kHallRight, kLandingHeight - 0.5f, kHallBack});
    // The gold edge of the landing comes in two pieces, left and right of the ramp, because a
    // single one would lie across the ramp's upper end as a step.
    Box(s.Part("LandingBlock"), gold, {kHallLeft, kLandingHeight - 4, kLandingFront - 3},
        {kRampLeft, kLandingHeight, kLandingFront});
    Box(s.Part("LandingBlock"), gold, {kRampRight, kLandingHeight - 4, kLandingFront - 3},
        {kHallRight, kLandingHeight, kLandingFront});
    // The solid under the ramp is a triangle drawn as run against height. The quarter turn lays
    // its run along the hall's depth and sends its thickness to the left, which is why it is
    // placed at the ramp's right side and is as thick as the ramp is wide.
    AddExtrusion(s.Part("LandingBlock"),
                 MatrixRotationY(-kPi / 2) * At(kRampRight, 0.0f, kRampFoot),
                 {{0.0f, 0.0f}, {rampRun, 0.0f}, {rampRun, kLandingHeight - 0.5f}},
                 kRampRight - kRampLeft, Surface(landing));
    // The walls' thickness, added outwards so that the hall keeps its inner size. There is no
    // front wall and no ceiling: the level's camera stands at z -700, higher than the walls, and
    // looks in through the open side.
    const float t = 30.0f;
    Box(shell, wall, {kHallLeft - t, 0, kHallFront}, {kHallLeft, kWallHeight, kHallBack + t});
    Box(shell, wall, {kHallRight, 0, kHallFront}, {kHallRight + t, kWallHeight, kHallBack + t});
    // The opening goes from x -315 to -185 and, with the landing under it, from y 60 to 300. Three
    // boxes leave it free in the back wall: one on the left, one on the right and a lintel from
    // 300 up to 460.
    const float gateL = kGateCentre - kGateWidth / 2, gateR = kGateCentre + kGateWidth / 2;
    const float gateTop = kLandingHeight + kGateHeight;
    Box(shell, wall, {kHallLeft, 0, kHallBack}, {gateL, kWallHeight, kHallBack + t});
    Box(shell, wall, {gateR, 0, kHallBack}, {kHallRight, kWallHeight, kHallBack + t});
    Box(shell, wall, {gateL, gateTop, kHallBack}, {gateR, kWallHeight, kHallBack + t});
    // The gate's arch in gold, and the light's walls beyond it.
    Box(shell, gold, {gateL - 14, kLandingHeight, kHallBack - 6}, {gateL, gateTop + 14, kHallBack});
    Box(shell, gold, {gateR, kLandingHeight, kHallBack - 6}, {gateR + 14, gateTop + 14, kHallBack});
    Box(shell, gold, {gateL - 14, gateTop, kHallBack - 6}, {gateR + 14, gateTop + 14, kHallBack});
    // The light's walls stand 30 outside the opening on both sides, which matches the Beyond
    // floor's width of kGateWidth + 60 = 190. Change the two together, or a gap shows beside the
    // floor.
    Box(shell, light, {gateL - 30, kLandingHeight, kBeyondBack},
        {gateR + 30, gateTop + 40, kBeyondBack + 5});
    // The side walls of the light start behind the back wall's thickness, at z 590, so they do not
    // cut into it.
    Box(shell, light, {gateL - 35, kLandingHeight, kHallBack + t},
        {gateL - 30, gateTop + 40, kBeyondBack});
    Box(shell, light, {gateR + 30, kLandingHeight, kHallBack + t},
        {gateR + 35, gateTop + 40, kBeyondBack});
    // Gold bands along the walls' tops and feet.
    Box(shell, gold, {kHallLeft - t - 2, kWallHeight, kHallFront - 2},
        {kHallLeft + 2, kWallHeight + 10, kHallBack + t + 2});
    Box(shell, gold, {kHallRight - 2, kWallHeight, kHallFront - 2},
        {kHallRight + t + 2, kWallHeight + 10, kHallBack + t + 2});
    Box(shell, gold, {kHallLeft - 2, kWallHeight, kHallBack - 2},
        {kHallRight + 2, kWallHeight + 10, kHallBack + t + 2});
    // The bands at the walls' feet are dark stone, 16 high, and end where the landing's block
    // begins.
    Box(shell, wallDark, {kHallLeft, 0, kHallFront}, {kHallLeft + 4, 16, kLandingFront});
    Box(shell, wallDark, {kHallRight - 4, 0, kHallFront}, {kHallRight, 16, kLandingFront});

    // The round window of the back wall, right of the gate: the night over the towers.
    C_X_MESH* window = s.Part("Window");
    // A cylinder grows upwards from its base, so the quarter turn about x makes it grow out of the
    // wall into the hall, as a flat disc. The sky's disc starts 1 further out and is 11 smaller in
    // radius, which leaves a gold ring round it.
    AddCylinder(window, MatrixRotationX(-kPi / 2) * At(150.0f, 300.0f, kHallBack - 1.0f), 95, 95, 2,
                32, Surface(gold));
    AddCylinder(window, MatrixRotationX(-kPi / 2) * At(150.0f, 300.0f, kHallBack - 2.0f), 84, 84, 2,
                32, Surface(sky));
    // The scatter of the stars is fixed by arithmetic, not by chance, so each build gives the same
    // sky. Star 1 has radius 20 + 37 % 55 = 57 and star 2 has 20 + 74 % 55 = 39. The formula
    // cannot pass 74, which keeps the stars within the sky's radius of 84.
    for (int i = 0; i < 9; ++i) {
        const float a = 0.7f * static_cast<float>(i) + 0.3f;
        const float r = 20.0f + static_cast<float>((i * 37) % 55);
        AddSphere(window, At(150.0f + r * std::cos(a), 300.0f + r * std::sin(a), kHallBack - 4.0f),
                  {2.5f, 2.5f, 1.0f}, 3, 6, Surface(star));
    }
    // Towers far away in the window: dark spires topped with crystals.
    for (int i = 0; i < 3; ++i) {
        // The spires stand at x 110, 150 and 190, the middle one 100 high and the outer two 70.
        // Their fronts lie 1 before the sky's disc, or the night would cover them.
        const float x = 110.0f + 40.0f * static_cast<float>(i);
        const float h = 70.0f + 30.0f * static_cast<float>(i % 2);
        Box(window, wallDark, {x - 7, 226, kHallBack - 5}, {x + 7, 226 + h, kHallBack - 3});
        AddSphere(window, At(x, 232 + h, kHallBack - 5), {5, 8, 1}, 3, 6, Surface(crystal));
    }

    // Pillars along both walls, each crowned with a crystal like the towers'.
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < 3; ++i) {
            const float x = side == 0 ? kHallLeft + 40.0f : kHallRight - 40.0f;
            const float z = -60.0f + 170.0f * static_cast<float>(i);
            // The left side gets Pillar1 to Pillar3 and the right side Pillar4 to Pillar6, from
            // front to back, so each pillar is a part of its own.
            C_X_MESH* pillar = s.Part("Pillar" + std::to_string(side * 3 + i + 1));
            AddCylinder(pillar, At(x, 0, z), 28, 28, 14, 16, Surface(wallDark));
            // The pieces are stacked by hand: the base ends at 14, the shaft at 14 + 300 = 314 and
            // the capital at 326, where the crystal's lower tip (352 - 26) rests. A new height for
            // one means moving those above it.
            AddCylinder(pillar, At(x, 14, z), 22, 19, 300, 16, Surface(wall));
            AddCylinder(pillar, At(x, 314, z), 30, 30, 12, 16, Surface(gold));
            AddSphere(pillar, At(x, 352, z), {14, 26, 14}, 4, 6, Surface(crystal));
        }
    }
    // Banners between the pillars.
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? kHallLeft + 2.0f : kHallRight - 4.0f;
        // On the right the lever takes the second banner's place.
        for (int i = 0; i < 2 - side; ++i) {
            // The pillars stand at z -60, 110 and 280, so 25 and 195 are the middles of the two
            // gaps. The lever's pivot is also at z 195, which is why the loop runs once less on
            // the right side.
            const float z = 25.0f + 170.0f * static_cast<float>(i);
            Box(s.Part("Banners"), banner, {x, 170, z - 30}, {x + 2, 330, z + 30});
            Box(s.Part("Banners"), gold, {x - 1, 325, z - 34}, {x + 3, 332, z + 34});
            Box(s.Part("Banners"), gold, {x - 1, 200, z - 6}, {x + 3, 240, z + 6});
        }
    }

    // The dais, dark with a gold rim, under the crystal.
    AddCylinder(s.Part("Dais"), At(kDaisAt.x, 0, kDaisAt.z), kDaisRadius, kDaisRadius - 6,
                kDaisHeight, 40, Surface(wallDark));
    // The dais narrows by 6 over its height of 24, so at y 18 its radius is 80.5, just where this
    // band starts. At the band's top, y 23, the band is 79.5 against the dais's 79.25, enough to
    // show as a rim. Both depend on kDaisRadius and kDaisHeight.
    AddCylinder(s.Part("Dais"), At(kDaisAt.x, kDaisHeight - 6, kDaisAt.z), kDaisRadius - 4.5f,
                kDaisRadius - 5.5f, 5, 40, Surface(gold));
    // In the game the crystal and its glow are resources of their own, so that one can turn and
    // the other can be hidden. The level's scene leaves them out, or the crystal would be drawn
    // twice. The video is given just this scene, so there they have to be part of it.
    if (awake) {
        AddSphere(s.Part("Crystal"), At(kHallCrystalAt.x, kHallCrystalAt.y, kHallCrystalAt.z),
                  {30, 52, 30}, 4, 6, Surface(crystal));
        // The same halo as in CrystalGlowText, 58 wide and 6 high about the crystal's waist. Keep
        // the sizes alike, so that the ending shows what the player saw.
        AddCylinder(s.Part("Crystal"), At(kHallCrystalAt.x, kHallCrystalAt.y - 3, kHallCrystalAt.z),
                    58, 58, 6, 32, Surface(light));
    }

    // The pedestal where the coin lies.
    const C_VECTOR3 p = kPedestalAt;
    AddCylinder(s.Part("Pedestal"), At(p.x, 0, p.z), 26, 22, 10, 16, Surface(wallDark));
    // Foot, shaft and top add up to kPedestalHeight: 10, then 90 - 20 = 70, then 10 more. The
    // coin's place is reckoned from that total.
    AddCylinder(s.Part("Pedestal"), At(p.x, 10, p.z), 14, 14, kPedestalHeight - 20, 16,
                Surface(marble));
    AddCylinder(s.Part("Pedestal"), At(p.x, kPedestalHeight - 10, p.z), 24, 24, 10, 16,
                Surface(gold));

    // The fountain of wishes: a marble basin of shining water with a spout.
    const C_VECTOR3 f = kFountAt;
    AddCylinder(s.Part("Fount"), At(f.x, 0, f.z), kFountRadius, kFountRadius - 4, 42, 28,
                Surface(marble));
    AddCylinder(s.Part("Fount"), At(f.x, 42, f.z), kFountRadius - 6, kFountRadius - 6, 1, 28,
                Surface(water));
    // The spout rises from the water's surface at 43 to 88, and the ball of water at 94, 8 high
    // either way, covers its end. The highest point is 102, which the FOUNT zone's height of 104
    // takes in.
    AddCylinder(s.Part("Fount"), At(f.x, 43, f.z), 8, 6, 45, 12, Surface(marble));
    AddSphere(s.Part("Fount"), At(f.x, 94, f.z), {14, 8, 14}, 5, 12, Surface(water));

    // The lever's plate on the right wall.
    Box(s.Part("LeverPlate"), wallDark, {kHallRight - 6, kLeverPivot.y - 40, kLeverPivot.z - 30},
        {kHallRight, kLeverPivot.y + 60, kLeverPivot.z + 30});
    Box(s.Part("LeverPlate"), gold, {kHallRight - 12, kLeverPivot.y - 8, kLeverPivot.z - 8},
        {kHallRight - 6, kLeverPivot.y + 8, kLeverPivot.z + 8});

    // If the text cannot be made the result is an empty string, and whatever was written into it
    // before the failure is dropped. ResourceText and DummiesText do the same.
    std::string text;
    return s.Text(&text) ? text : std::string();
}

// A resource of its own: one frame NAME at AT holding the mesh MAKE builds, and with
// ANIMATION its keys.
template <typename TM_MAKE>
std::string ResourceText(const char* name, const C_MATRIX& at,
                         const std::vector<C_X_MATERIAL>& materials, TM_MAKE make,
                         const C_X_ANIMATION* animation = nullptr) {
    C_X_WRITER writer;
    C_X_MESH mesh;
    // The writer gets the materials and the mesh gets their names in the same order. MAKE refers
    // to them by that position: Surface(0) is the first of the list and Surface(1) the second, so
    // reordering a list repaints the thing.
    for (const C_X_MATERIAL& m : materials) {
        writer.AddMaterial(m);
        mesh.materials.push_back(m.name);
    }
    // AT goes into the frame, not into the mesh, so MAKE builds about the origin and the frame's
    // turns happen about that point.
    const int32_t frame = writer.AddFrame(C_X_WRITER::kRoot, name, at);
    make(&mesh);
    writer.SetMesh(frame, std::move(mesh));
    // The animation finds its frame by name, so the name inside it must be the NAME given to this
    // function. It is used only during this call, and a caller may pass the address of a local.
    if (animation != nullptr) {
        writer.AddAnimation(*animation);
    }
    std::string text;
    return writer.Text(&text) ? text : std::string();
}

// The coin's frame lies 3 above the pedestal's top. The coin itself, centred 13 higher with a
// radius of 11, starts 2 above the frame, so it floats at 95 over a top at 90. The COIN zone is
// measured from this point too.
constexpr C_VECTOR3 kCoinAt{kPedestalAt.x, kPedestalHeight + 3.0f, kPedestalAt.z};

// Level3 calls this twice: Coin.x is the coin without keys, CoinSpin.x the same frame with them.
// The resource script joins the two under the name COIN_SPIN, which the scenario plays. The
// crystal, the lever and the portcullis are made the same way.
std::string CoinText(bool withAnimation) {
    const C_X_ANIMATION spin = TurnAnimation("Coin", kCoinAt, 30.0f);
    return ResourceText(
        "Coin", At(kCoinAt.x, kCoinAt.y, kCoinAt.z),
        {KitMaterial("CoinGold", {1.0f, 0.85f, 0.3f}, 0.35f, 60.0f)},
        [](C_X_MESH* mesh) {
            // The quarter turn stands the disc on its edge, and the -1.5 centres its thickness of
            // 3 on the frame's upright axis. Without it the coin would wobble round the axis as it
            // spins.
            AddCylinder(mesh, MatrixRotationX(kPi / 2) * At(0, 13, -1.5f), 11, 11, 3, 20,
                        Surface(0));
        },
        withAnimation ? &spin : nullptr);
}

// The great crystal, dark while it sleeps; the glow around it shows once it is awake.
std::string HallCrystalText(bool withAnimation) {
    const C_X_ANIMATION turn = TurnAnimation("HallCrystal", kHallCrystalAt, 12.0f);
    return ResourceText(
        "HallCrystal", At(kHallCrystalAt.x, kHallCrystalAt.y, kHallCrystalAt.z),
        {KitMaterial("SleepingCrystal", {0.42f, 0.36f, 0.70f}, 0.45f, 60.0f)},
        [](C_X_MESH* mesh) {
            // The same size as the crystal Level3Scene draws for the ending. The colour differs on
            // purpose of the story: this one sleeps, that one is lit.
            AddSphere(mesh, At(0, 0, 0), {30, 52, 30}, 4, 6, Surface(0));
        },
        withAnimation ? &turn : nullptr);
}

// A frame of its own rather than part of the crystal, because it starts hidden by GRHIDE in the
// resource script and the CRYSTAL action shows it when the lantern wakes the crystal.
std::string CrystalGlowText() {
    return ResourceText("CrystalGlow", At(kHallCrystalAt.x, kHallCrystalAt.y, kHallCrystalAt.z),
                        {KitMaterial("CrystalLight", {1.0f, 0.95f, 0.8f}, 1.0f)},
                        [](C_X_MESH* mesh) {
                            // A halo about the crystal's waist and a beam down to the dais.
                            AddCylinder(mesh, At(0, -3, 0), 58, 58, 6, 32, Surface(0));
                            // In the hall the beam goes from y 15 to 105: its foot is sunk in the
                            // dais, whose top is at 24, and its upper end stops just under the
                            // crystal's tip at 113. It widens upwards from 8 to 22.
                            AddCylinder(mesh, At(0, -150, 0), 8, 22, 90, 16, Surface(0));
                        });
}

// The lever: a handle about its pivot, leaning up towards the back; pulled, it swings forward
// and down.
std::string LeverText(bool withAnimation) {
    const C_VECTOR3 at = kLeverPivot;
    C_X_ANIMATION pull;
    pull.frame = "Lever";
    // Radians from upright, one for each key. The swing speeds up, goes a little too far at 1.55
    // and settles back at 1.5, about 86 degrees, which gives the handle its weight. The loop below
    // counts on six values.
    const float angles[] = {0.0f, 0.35f, 1.0f, 1.5f, 1.55f, 1.5f};
    for (int32_t key = 0; key < 6; ++key) {
        // Keys come 8 apart, from 0 to 40. The negative angle tips the top of the handle towards
        // the front of the hall.
        pull.rotations.push_back({key * 8, QuaternionRotationAxis({1, 0, 0}, -angles[key])});
        // The keys take the place of the frame's own matrix, so the pivot has to be repeated in
        // each of them. Otherwise the handle would leave the wall as soon as it moved.
        pull.positions.push_back({key * 8, at});
    }
    return ResourceText(
        "Lever", At(at.x, at.y, at.z),
        {KitMaterial("LeverIron", {0.30f, 0.30f, 0.36f}, 0.2f, 40.0f),
         KitMaterial("LeverGrip", {0.62f, 0.12f, 0.20f}, 0.2f)},
        [](C_X_MESH* mesh) {
            // The handle stands 16 out from the pivot, away from the wall. With the grip on top it
            // reaches 138, and the LEVER zone's height of 140 above the pivot is made to hold it.
            AddCylinder(mesh, At(-16, 0, 0), 5, 5, 120, 10, Surface(0));
            AddSphere(mesh, At(-16, 126, 0), {12, 12, 12}, 6, 10, Surface(1));
        },
        withAnimation ? &pull : nullptr);
}

// The portcullis in the gate; it rises into the wall.
std::string GateText(bool withAnimation) {
    // The portcullis stands in the middle of the back wall's thickness of 30, with its foot on the
    // landing.
    const C_VECTOR3 at{kGateCentre, kLandingHeight, kHallBack + 15.0f};
    C_X_ANIMATION rise;
    rise.frame = "Portcullis";
    // Five keys, 15 apart, raise it evenly: 0, 58.75, 117.5, 176.25 and 235. The rise is 5 less
    // than the gate's height, so the foot ends at 295 under an opening whose top is at 300. The
    // rotation keys are the identity, since it does not turn.
    for (int32_t key = 0; key <= 4; ++key) {
        rise.positions.push_back(
            {key * 15, at + C_VECTOR3{0.0f, 235.0f * static_cast<float>(key) / 4, 0.0f}});
        rise.rotations.push_back({key * 15, C_QUATERNION{0.0f, 0.0f, 0.0f, 1.0f}});
    }
    return ResourceText(
        "Portcullis", At(at.x, at.y, at.z),
        {KitMaterial("GateIron", {0.26f, 0.24f, 0.30f}, 0.25f, 30.0f)},
        [](C_X_MESH* mesh) {
            for (int i = 0; i < 6; ++i) {
                // Six bars 22 apart run from -55 to 55, so the same 10 is left on either side of
                // the opening. A different gate width needs a new spacing or count.
                const float x = -kGateWidth / 2 + 10.0f + 22.0f * static_cast<float>(i);
                AddBox(mesh, At(x, kGateHeight / 2, 0), {6, kGateHeight, 6}, Surface(0));
            }
            for (int i = 0; i < 4; ++i) {
                AddBox(mesh, At(0, 30.0f + 60.0f * static_cast<float>(i), 0), {kGateWidth, 6, 8},
                       Surface(0));
            }
        },
        withAnimation ? &rise : nullptr);
}

// Places that actions and recalage refer to, as hidden dummy frames. The characters face -z
// at rest; a turn of A about y makes them face (-sin A, 0, -cos A).
std::string DummiesText() {
    C_X_WRITER writer;
    const int32_t root = writer.AddFrame(C_X_WRITER::kRoot, "Dummies");
    // A turn of half a circle makes them face the back of the hall, so here the actor stands 65 in
    // front of the pedestal and looks at it. The frame names are repeated in the resource script,
    // which gives each the DUMMY_ name used by the scenario.
    writer.AddFrame(root, "DummyPedestal", MatrixRotationY(kPi) * At(kPedestalAt.x, 0, -5.0f));
    writer.AddFrame(root, "DummyFount",
                    MatrixRotationY(kPi * 0.8f) * At(kFountAt.x - 40.0f, 0, kFountAt.z - 75.0f));
    writer.AddFrame(root, "DummyDais", MatrixRotationY(kPi) * At(kDaisAt.x, 0, 80.0f));
    // Ravosh walks up to the lever and takes its grip from the place beside it.
    writer.AddFrame(
        root, "DummyLeverApproach",
        MatrixRotationY(-kPi / 2) * At(kLeverPivot.x - 90.0f, 0, kLeverPivot.z - 60.0f));
    // A turn of -kPi / 2 faces (1, 0, 0), the right wall. From the approach at (340, 135) this
    // place is 45 nearer the wall and 25 further back, at (385, 160), close enough for the hand to
    // reach the grip.
    writer.AddFrame(
        root, "DummyLever",
        MatrixRotationY(-kPi / 2) * At(kLeverPivot.x - 45.0f, 0, kLeverPivot.z - 35.0f));
    // This place and DummyBeyond repeat the landmarks L_GATE and L_BEYOND, at z 480 and 700 on the
    // landing's height. Move a landmark and its dummy together, or the actor ends his walk away
    // from where the road took him.
    writer.AddFrame(root, "DummyGate",
                    MatrixRotationY(kPi) * At(kGateCentre, kLandingHeight, 480.0f));
    writer.AddFrame(root, "DummyBeyond",
                    MatrixRotationY(kPi) * At(kGateCentre, kLandingHeight, 700.0f));
    // Where the two who stay look on at the end, turned towards the gate.
    writer.AddFrame(root, "DummyFinalRavosh", MatrixRotationY(2.6f) * At(150.0f, 0.0f, 60.0f));
    // One place serves both Zimpet and Quimbel. Pulling the lever makes Ravosh unselectable until
    // the FINALE, so it is one of the other two who goes through the gate, and just one of them is
    // left to stand here beside Ravosh's place.
    writer.AddFrame(root, "DummyFinalQuimbel", MatrixRotationY(-2.9f) * At(-120.0f, 0.0f, 250.0f));
    // The small turns leave the three facing almost straight to the front of the hall, where the
    // level's camera stands.
    writer.AddFrame(root, "DummyZimpetArrivee", MatrixRotationY(0.3f) * At(-90.0f, 0.0f, -60.0f));
    writer.AddFrame(root, "DummyRavoshArrivee", MatrixRotationY(-0.1f) * At(20.0f, 0.0f, -95.0f));
    writer.AddFrame(root, "DummyQuimbelArrivee", MatrixRotationY(-0.4f) * At(130.0f, 0.0f, -55.0f));
    std::string text;
    return writer.Text(&text) ? text : std::string();
}

// Zimpet's wonder on entering the hall: his mouth opens, then he smiles. The targets are his
// own faces (a level's morph whose file name holds his name takes them from his folder).
const char* const kZimpetAwe =
    "MorphO3DNumber 3\nMorphO3D 0 \"ZimpetTete\"\nMorphO3D 1 \"M_Open.x\"\n"
    "MorphO3D 2 \"M_Smile.x\"\nMorphKeyNumber 5\nMorphKey 0 0\nMorphKey 10 1\nMorphKey 40 1\n"
    "MorphKey 55 2\nMorphKey 90 2\nMorphEnd 90\n";

// The script keeps its own order of events. LOCKS starts at 2; waking the crystal makes it 1 and
// enables the LEVER zone, and Ravosh's pull makes it 0. GATE_RISES asks for 0, opens GatePassage
// and sets GATE_OPEN, which the way through the gate asks for. The lever launches GATE_RISES at
// its end, after its own DEC, so the condition holds by then.
C_DEMO_SCENARIO Level3Scenario() {
    // The order of actions on one zone matters. Those that want the coin or the lantern stand
    // before the bare ones. While the crystal sleeps LOOKS is 0, so the dark answer and the first
    // song both fit; the songs do not ask for CRYSTAL_AWAKE, and the dark one must stay ahead of
    // them. The third song brings LOOKS from 2 to 3 and MOD 3 back to 0, so the round begins
    // again.
    C_DEMO_SCENARIO scenario;
    // Names in the script are kept in step by hand with other tables: zones, passages, sounds and
    // the video with Level3 and EndingVideo, objects, animations and dummies with the resource
    // script, and text names with the list after it. A name changed in one place must be changed
    // in the others.
    scenario.script =
        R"(// Level 3, the hall of Vorn: the coin, the fountain of wishes gives a lantern of
// light for it, the light wakes the crystal, the lever raises the gate, and going through it
// ends the game.
VAR CRYSTAL_AWAKE FALSE
VAR GATE_OPEN FALSE
// How many times the awake crystal was looked at, round and round its three songs.
VAR LOOKS 0
// The portcullis' weights: one left once the crystal is awake, none when the lever is pulled.
VAR LOCKS 2

ReactionOnImpossible("ENTERING", DONTMANIFEST)
ReactionOnImpossible("FINALE", DONTMANIFEST)
ReactionOnImpossible("STARTLED", DONTMANIFEST)
// The lever cannot be seen in the dark until the crystal shines.
DisableZone(LEVER)

// ---- entering: Zimpet marvels, Ravosh looks up before he speaks, Quimbel sees the coin ----
ACTION
{
    SetAction(ENTERING, ACTOR_ZIMPET)
    SetActorAnimation(NULL, ANM_TALK01)
    SetActorFacialAnimation("ZIMPET_AWE")
    SetText(ZIMPET_HALL)
    LaunchActionEnd(RAVOSH_ANSWERS, ACTOR_RAVOSH)
}
ACTION
{
    SetAction(RAVOSH_ANSWERS, ACTOR_RAVOSH)
    SetActorAnimation(NULL, ANM_TALK02)
    SetText(RAVOSH_DARK, 700)
    LaunchActionEnd(QUIMBEL_SEES_COIN, ACTOR_QUIMBEL)
}
ACTION
{
    SetAction(QUIMBEL_SEES_COIN, ACTOR_QUIMBEL)
    SetActorAnimation(NULL, ANM_GLAD)
    SetText(QUIMBEL_COIN)
}

// ---- the coin: Zimpet reaches for it and it spins up into his hand ----
ACTION
{
    SetAction(COIN, ACTOR_ZIMPET)
    SetActorAnimation(DUMMY_PEDESTAL, ANM_ACTION)
    SetObjectAnimation(COIN, COIN_SPIN, 400)
    SetObjectAction(E_TAKE, COIN)
    SetSound("COINRING")
    SetText(COIN_TAKEN)
    SetDisableZone(COIN)
}
ACTION
{
    SetAction(COIN, ACTOR_RAVOSH|ACTOR_QUIMBEL)
    SetActorAnimation(NULL, ANM_TALK01)
    SetText(COIN_NOT_ME)
}

// ---- the fountain of wishes takes the coin and, after a while, gives a lantern of light ----
ACTION
{
    SetAction(FOUNT, ACTOR_ANYONE, COIN)
    SetActorAnimation(DUMMY_FOUNT, ANM_ACTION)
    SetObjectAction(E_MUTE, COIN, LANTERN)
    SetSound("SPLASH")
    SetText(FOUNT_GIVES, 1500)
}
ACTION
{
    SetAction(FOUNT, ACTOR_ANYONE)
    SetActorAnimation(DUMMY_FOUNT, ANM_TALK02)
    SetText(FOUNT)
}

// ---- the crystal: dark, woken by the lantern's light, then singing ----
ACTION
{
    SetAction(CRYSTAL, ACTOR_ANYONE, LANTERN)
    SetActorAnimation(DUMMY_DAIS, ANM_ACTION)
    SetObjectAction(E_USE_AND_HIDE, LANTERN)
    SetSound("CRYSTALWAKE")
    SetText(CRYSTAL_WAKES)
    LaunchActionBgn(STARTLED, ACTOR_QUIMBEL)
    SetGRToUnhide("CRYSTAL_GLOW")
    SetEnableZone(LEVER)
    // Its light shows the landing at the back, where a click may now lead.
    EnableClickGreyAsWhite
    AddInstruction(CRYSTAL_AWAKE, TRUE, SET)
    AddInstruction(LOCKS, 1, DEC)
}
// Quimbel jumps at the crystal's light: no easing into it.
ACTION
{
    SetAction(STARTLED, ACTOR_QUIMBEL)
    SetActorAnimation(NULL, ANM_ANGRY)
    DisableActorAnimationBlendBgn
    SetText(QUIMBEL_STARTLED)
}
ACTION
{
    SetAction(CRYSTAL, ACTOR_ANYONE)
    AddCondition(CRYSTAL_AWAKE, FALSE)
    SetActorAnimation(DUMMY_DAIS, ANM_CANTDO)
    // The crystal's cold makes whoever touches it start back at once.
    DisableActorAnimationBlend
    SetText(CRYSTAL_DARK)
}
ACTION
{
    SetAction(CRYSTAL, ACTOR_ANYONE)
    AddCondition(LOOKS, 0)
    SetActorAnimation(NULL, ANM_GLAD)
    SetText(CRYSTAL_SONG1)
    AddInstruction(LOOKS, 1, INC)
}
ACTION
{
    SetAction(CRYSTAL, ACTOR_ANYONE)
    AddCondition(LOOKS, 1)
    SetActorAnimation(NULL, ANM_TALK01)
    SetText(CRYSTAL_SONG2)
    AddInstruction(LOOKS, 1, INC)
}
ACTION
{
    SetAction(CRYSTAL, ACTOR_ANYONE)
    AddCondition(LOOKS, 2)
    SetActorAnimation(NULL, ANM_LAUGH)
    SetText(CRYSTAL_SONG3)
    AddInstruction(LOOKS, 1, ADD)
    AddInstruction(LOOKS, 3, MOD)
}

// ---- the lever: only Ravosh is strong enough; he holds it down while the gate rises ----
ACTION
{
    SetAction(LEVER, ACTOR_RAVOSH)
    SetActorAnimation(DUMMY_LEVER_APPROACH, ANM_ACTION, DUMMY_LEVER)
    SetObjectAnimation(LEVER, LEVER_PULL)
    SetSound("LEVERCLANK")
    SetText(LEVER_PULLED)
    AddInstruction(LOCKS, 1, DEC)
    LaunchActionEnd(GATE_RISES, ACTOR_NONE)
    SetActorAsUnselectable
}
ACTION
{
    SetAction(LEVER, ACTOR_ZIMPET|ACTOR_QUIMBEL)
    SetActorAnimation(DUMMY_LEVER_APPROACH, ANM_CANTDO)
    SetText(LEVER_HEAVY)
}
ACTION
{
    SetAction(GATE_RISES, ACTOR_NONE)
    AddCondition(LOCKS, 0)
    SetObjectAnimation(PORTCULLIS, PORTCULLIS_RISE)
    SetSound("RUMBLE")
    SetPassageToOpen("GatePassage")
    SetGRToHide("PORTCULLIS")
    AddInstruction(GATE_OPEN, TRUE, SET)
}

// ---- the gate: shut, lit by the lantern, then open onto the light ----
ACTION
{
    SetAction(GATE, ACTOR_ANYONE, LANTERN)
    AddCondition(GATE_OPEN, FALSE)
    SetActorAnimation(DUMMY_GATE, ANM_TALK01)
    SetObjectAction(E_NONE, LANTERN)
    SetText(GATE_LANTERN)
}
ACTION
{
    SetAction(GATE, ACTOR_ANYONE)
    AddCondition(GATE_OPEN, FALSE)
    SetActorAnimation(DUMMY_GATE, ANM_CANTDO)
    SetText(GATE)
}
// Whoever goes first walks into the light; the others stay behind and look on, whatever they
// were doing, and the ending plays.
ACTION
{
    SetAction(GATE, ACTOR_ANYONE)
    AddCondition(GATE_OPEN, TRUE)
    SetActorAnimation(DUMMY_BEYOND)
    SetSound("STEPSLIGHT")
    SetText(GATE_THROUGH)
    LaunchActionBgn(FINALE, ACTOR_OTHERS)
    LaunchActionEnd(THE_END, ACTOR_NONE)
    // The music times the full-screen ending, which opens on a still while the first bars play.
    LaunchMusicAtEnd
    EnableAllActionsAnnihilation
    SetActorAsOutAndHidden
}
ACTION
{
    SetAction(FINALE, ACTOR_RAVOSH)
    SetAsCanAlwaysAct
    SetActorAnimation(DUMMY_FINAL_RAVOSH)
    SetActorAnimationToDo(ANM_LAUGH)
    SetText(RAVOSH_END)
    SetActorAsSelectable
    LaunchActionEnd(FINAL_POSE, ACTOR_CURRENT)
}
ACTION
{
    SetAction(FINALE, ACTOR_ZIMPET|ACTOR_QUIMBEL)
    SetAsCanAlwaysAct
    SetActorAnimation(DUMMY_FINAL_QUIMBEL)
    SetActorAnimationToDo(ANM_GLAD)
    SetText(QUIMBEL_END)
    LaunchActionEnd(FINAL_POSE, ACTOR_CURRENT)
}
// They stay as they stand, looking on.
ACTION
{
    SetAction(FINAL_POSE, ACTOR_ANYONE)
    ForceNoActorHoldAnimation
    SetActorAsFrozen
}
ACTION
{
    SetAction(THE_END, ACTOR_NONE)
    LaunchVideo("Ending.avi", 1000, false)
    SetVideoAsFullScreen
    SetText(THE_END, 8000)
    SetGameAsFinished
}

// ---- life in the hall ----
ACTION
{
    SetAction(BELL_TOLLS, ACTOR_NONE)
    SetSound("BELL")
}
// Far away a bell of the towers tolls now and then.
PERIODIC
{
    SetPeriodMinMaxS(9, 18)
    AddAction("BELL_TOLLS")
}
// The crystal turns slowly in its sleep, unless someone is busy at the dais.
PERIODIC
{
    SetGR("CRYSTAL")
    AddAnimation("CRYSTAL_TURN")
    SetPeriodMinMaxS(6, 12)
    AddConnectedZone("CRYSTAL")
}
)";
    // Each entry holds the English line and then the French, spelled without accents so that the
    // source stays plain ASCII. FOUNT and GATE, which the script also says, are not here but among
    // the level's own texts in Level3.
    scenario.texts = {
        {"ZIMPET_HALL", {"The hall of Vorn... we made it!", "La salle de Vorn... nous y sommes !"}},
        {"RAVOSH_DARK",
         {"But the great crystal is dark. It sleeps.",
          "Mais le grand cristal est sombre. Il dort."}},
        {"QUIMBEL_COIN",
         {"Something shines on the pedestal!", "Quelque chose brille sur le piedestal !"}},
        {"COIN_TAKEN", {"An old gold coin!", "Une vieille piece d'or !"}},
        {"COIN_NOT_ME",
         {"Zimpet has the sharpest eyes for coins.", "Zimpet a l'oeil pour les pieces."}},
        {"FOUNT_GIVES",
         {"The fountain takes the coin... and gives back a lantern of light!",
          "La fontaine prend la piece... et rend une lanterne de lumiere !"}},
        {"CRYSTAL_WAKES", {"The light wakes the crystal!", "La lumiere reveille le cristal !"}},
        {"QUIMBEL_STARTLED", {"Whoa! It is so bright!", "Oh ! Comme il brille !"}},
        {"CRYSTAL_DARK",
         {"It is cold and dark. It needs light.",
          "Il est froid et sombre. Il lui faut de la lumiere."}},
        {"CRYSTAL_SONG1", {"The crystal sings softly.", "Le cristal chante doucement."}},
        {"CRYSTAL_SONG2", {"It sings of the towers of Vorn.", "Il chante les tours de Vorn."}},
        {"CRYSTAL_SONG3",
         {"And of three friends far from home.", "Et de trois amis loin de chez eux."}},
        {"LEVER_PULLED", {"Hnnngh! It moves!", "Hnnngh ! Ca bouge !"}},
        {"LEVER_HEAVY",
         {"Too heavy for me. Ravosh is the strong one.",
          "Trop lourd pour moi. C'est Ravosh le costaud."}},
        {"GATE_LANTERN",
         {"The lantern shows weights behind the bars: the gate is raised from inside.",
          "La lanterne montre des poids derriere les barreaux : la grille se leve de "
          "l'interieur."}},
        {"GATE_THROUGH", {"Into the light... home!", "Dans la lumiere... a la maison !"}},
        {"RAVOSH_END", {"Go on, we are right behind you!", "Vas-y, nous te suivons !"}},
        {"QUIMBEL_END", {"What a journey!", "Quel voyage !"}},
        {"THE_END",
         {"And so the three of Vorn found their way home. The end.",
          "Et c'est ainsi que les trois de Vorn rentrerent chez eux. Fin."}},
    };
    return scenario;
}

// ---- sounds of the hall ----

// A coin rings on stone: two bright partials that shimmer away.
C_PCM_SOUND CoinRingSound() {
    C_PCM_SOUND s = C_PCM_SOUND::Silence(1.0f);
    for (int i = 0; i < 3; ++i) {
        // The square spreads the three rings out: they start at 0, 0.12 and 0.48 seconds, each
        // softer than the one before. The last begins late enough to end at 0.98, just inside the
        // second of silence laid down above.
        const float t = 0.12f * static_cast<float>(i) * static_cast<float>(i);
        C_NOTE a = Note(E_WAVEFORM::kSine, t, 0.5f, 2637.0f, 0.4f - 0.1f * i);
        a.vibrato = 0.004f;
        a.envelope = {0.001f, 0.1f, 0.3f, 0.3f};
        AddNote(&s, a);
        C_NOTE b = Note(E_WAVEFORM::kSine, t, 0.4f, 3951.0f, 0.25f - 0.06f * i);
        b.envelope = {0.001f, 0.08f, 0.2f, 0.25f};
        AddNote(&s, b);
    }
    Normalize(&s, 0.7f);
    return s;
}

// Water splashes and bubbles: bursts of filtered noise over gliding low tones.
C_PCM_SOUND SplashSound() {
    C_PCM_SOUND s = C_PCM_SOUND::Silence(1.6f);
    C_NOTE splash = Note(E_WAVEFORM::kNoise, 0.02f, 0.5f, 0.0f, 0.8f);
    splash.lowPass = 0.75f;
    // A fixed seed makes the noise the same at each build. The sounds with more than one noise
    // note give them different seeds.
    splash.seed = 61;
    splash.envelope = {0.005f, 0.15f, 0.3f, 0.3f};
    AddNote(&s, splash);
    for (int i = 0; i < 6; ++i) {
        const float t = 0.35f + 0.17f * static_cast<float>(i);
        // The bubbles' pitches go round 380, 450 and 520, and each glides up to 1.8 times its
        // start, as from 380 to 684, which is what makes it sound like a bubble and not a beep.
        C_NOTE bubble = Note(E_WAVEFORM::kSine, t, 0.09f, 380.0f + 70.0f * (i % 3), 0.35f);
        bubble.endFrequency = bubble.frequency * 1.8f;
        bubble.envelope = {0.005f, 0.03f, 0.5f, 0.04f};
        AddNote(&s, bubble);
    }
    Normalize(&s, 0.75f);
    return s;
}

// The crystal wakes: a deep hum that rises into a bright chord.
C_PCM_SOUND CrystalWakeSound() {
    C_PCM_SOUND s = C_PCM_SOUND::Silence(3.0f);
    C_NOTE hum = Note(E_WAVEFORM::kTriangle, 0.0f, 2.8f, 110.0f, 0.5f);
    // The hum climbs one octave, from A to A, and so arrives on the root of the A major chord that
    // comes in over it. The chord's notes enter 0.12 apart from the lowest up.
    hum.endFrequency = 220.0f;
    hum.envelope = {0.8f, 0.5f, 0.7f, 1.0f};
    AddNote(&s, hum);
    const float notes[] = {440.0f, 554.37f, 659.25f, 880.0f, 1108.7f};
    for (int i = 0; i < 5; ++i) {
        C_NOTE n =
            Note(E_WAVEFORM::kSine, 0.9f + 0.12f * static_cast<float>(i), 1.9f, notes[i], 0.25f);
        n.vibrato = 0.008f;
        n.envelope = {0.2f, 0.4f, 0.6f, 0.9f};
        AddNote(&s, n);
    }
    Normalize(&s, 0.8f);
    return s;
}

// An iron lever clanks down.
C_PCM_SOUND LeverClankSound() {
    C_PCM_SOUND s = C_PCM_SOUND::Silence(1.0f);
    AddNote(&s, Hinge(0.0f, 0.5f, 220.0f, 120.0f));
    // The clank and the ring start at 0.5, when the hinge's half second is over, so the iron is
    // heard to strike at the end of the swing. Lengthen the hinge and both have to move.
    C_NOTE clank = Note(E_WAVEFORM::kSquare, 0.5f, 0.25f, 180.0f, 0.6f);
    clank.lowPass = 0.5f;
    clank.envelope = {0.001f, 0.05f, 0.2f, 0.15f};
    AddNote(&s, clank);
    C_NOTE ring = Note(E_WAVEFORM::kTriangle, 0.5f, 0.45f, 760.0f, 0.3f);
    ring.envelope = {0.001f, 0.1f, 0.2f, 0.3f};
    AddNote(&s, ring);
    Normalize(&s, 0.8f);
    return s;
}

// The portcullis grinds up: a long low rumble with chains clinking.
C_PCM_SOUND RumbleSound() {
    C_PCM_SOUND s = C_PCM_SOUND::Silence(2.2f);
    C_NOTE rumble = Note(E_WAVEFORM::kNoise, 0.0f, 2.1f, 0.0f, 0.9f);
    rumble.lowPass = 0.96f;
    rumble.seed = 77;
    rumble.envelope = {0.2f, 0.3f, 0.8f, 0.5f};
    AddNote(&s, rumble);
    for (int i = 0; i < 8; ++i) {
        // Eight links, 0.24 apart, clink from 0.1 to 1.78, within the rumble's 2.1 seconds. Three
        // pitches in turn keep them from sounding like a clock.
        C_NOTE link = Note(E_WAVEFORM::kTriangle, 0.1f + 0.24f * static_cast<float>(i), 0.06f,
                           1500.0f + 120.0f * (i % 3), 0.15f);
        link.envelope = {0.001f, 0.02f, 0.3f, 0.03f};
        AddNote(&s, link);
    }
    Normalize(&s, 0.8f);
    return s;
}

// Steps on stone fading into a shimmer.
C_PCM_SOUND StepsIntoLightSound() {
    C_PCM_SOUND s = C_PCM_SOUND::Silence(2.4f);
    for (int i = 0; i < 4; ++i) {
        const float t = 0.05f + 0.4f * static_cast<float>(i);
        C_NOTE step = Note(E_WAVEFORM::kNoise, t, 0.08f, 0.0f, 0.7f - 0.12f * i);
        step.lowPass = 0.88f;
        // A different seed for each step, or the four would be the same noise four times over.
        step.seed = 90u + static_cast<uint32_t>(i);
        step.envelope = {0.002f, 0.03f, 0.15f, 0.04f};
        AddNote(&s, step);
    }
    // The shimmer starts at 0.8, between the second step and the third, and swells slowly while
    // the steps lose volume from 0.7 to 0.34, so one seems to melt into the other.
    C_NOTE shimmer = Note(E_WAVEFORM::kSine, 0.8f, 1.5f, 1760.0f, 0.2f);
    shimmer.vibrato = 0.02f;
    shimmer.envelope = {0.5f, 0.3f, 0.6f, 0.6f};
    AddNote(&s, shimmer);
    Normalize(&s, 0.7f);
    return s;
}

// A far bell: a low partial and its overtones, ringing long.
C_PCM_SOUND BellSound() {
    C_PCM_SOUND s = C_PCM_SOUND::Silence(3.0f);
    // The overtones are about 2, 2.4, 3 and 4 times the lowest. The 2.4 is not a whole multiple,
    // and this minor third is what makes the tone a bell's and not an organ's.
    const float partials[] = {196.0f, 392.0f, 470.4f, 587.3f, 784.0f};
    const float volumes[] = {0.5f, 0.3f, 0.18f, 0.14f, 0.08f};
    for (int i = 0; i < 5; ++i) {
        C_NOTE n = Note(E_WAVEFORM::kSine, 0.0f, 2.9f, partials[i], volumes[i]);
        n.envelope = {0.005f, 0.6f, 0.25f, 1.6f};
        AddNote(&s, n);
    }
    // Lower than the 0.7 to 0.8 of the hall's other effects, because this bell is far away and
    // BELL_TOLLS repeats it again and again.
    Normalize(&s, 0.45f);
    return s;
}

// The hall's breath: a deep, slow drone under a high whistle of wind, made to loop.
C_PCM_SOUND HallAmbience(float seconds) {
    C_PCM_SOUND s = C_PCM_SOUND::Silence(seconds, 22050, 2);
    C_NOTE drone = Note(E_WAVEFORM::kTriangle, 0.0f, seconds, 55.0f, 0.18f);
    drone.vibrato = 0.01f;
    drone.envelope = {1.0f, 0.5f, 0.9f, 1.0f};
    AddNote(&s, drone);
    C_NOTE wind = Note(E_WAVEFORM::kNoise, 0.0f, seconds, 0.0f, 0.2f);
    wind.lowPass = 0.985f;
    wind.seed = 13;
    wind.envelope = {1.0f, 0.5f, 0.7f, 1.0f};
    AddNote(&s, wind);
    // Both ends fade to silence so that no click is heard where the loop joins. The sound is not
    // normalized, which leaves the drone and the wind at their low volumes under the other sounds.
    FadeEnds(&s, 0.3f);
    return s;
}

// ---- the ending: the hall, its crystal awake, filmed from the gate up round the crystal ----

std::vector<C_ASE_LIGHT_DESC> HallLights() {
    // Directional lights leave their place empty and give a direction; the omni light by the gate
    // does the opposite. The level and its ending video both take this list, so a change shows in
    // the two alike.
    return {
        {"Moon",
         E_ASE_LIGHT_KIND::kDirectional,
         {},
         {-0.4f, -0.8f, 0.45f},
         {0.75f, 0.8f, 1.0f},
         0.7f,
         true},
        {"Fill",
         E_ASE_LIGHT_KIND::kDirectional,
         {},
         {0.6f, -0.4f, 0.6f},
         {0.8f, 0.6f, 0.9f},
         0.45f,
         false},
        {"Gate",
         E_ASE_LIGHT_KIND::kOmni,
         {kGateCentre, 200.0f, 520.0f},
         {},
         {1.0f, 0.9f, 0.7f},
         0.5f,
         false},
        {"Back",
         E_ASE_LIGHT_KIND::kDirectional,
         {},
         {0.1f, -0.3f, -1.0f},
         {0.9f, 0.85f, 1.0f},
         0.3f,
         false},
    };
}

// Shared by the level and the ending video, so the dark around the hall is the same in both.
constexpr uint32_t kHallClearColor = 0xFF0A0818u;

C_VIDEO_DESC EndingVideo() {
    C_VIDEO_DESC ending;
    // The name THE_END gives to LaunchVideo in the script; the two must agree.
    ending.file = "Ending.avi";
    ending.kind = E_VIDEO_FILE::kAvi;
    // Square, as a full-screen video is shown in the middle of the screen.
    ending.width = 512;
    ending.height = 512;
    ending.sceneText = Level3Scene(true);
    ending.lights = HallLights();
    ending.clearColor = kHallClearColor;
    // The first second holds still (see the GATE action); then the camera sweeps up round
    // the crystal.
    ending.cameras = CameraPath(70, kHallCrystalAt, 1.0f, [](float share) {
        // Turns the share of the whole path into the share of the sweep. The first 10 of the 70
        // steps give less than nothing and are held at 0, which keeps the camera still; a share of
        // 0.5 gives (35 - 10) / 60, about 0.42, and a share of 1 gives 1.
        share = std::max(0.0f, share * 70.0f - 10.0f) / 60.0f;
        // A smooth step: it starts and ends with no speed, so the camera neither jerks out of the
        // still nor stops dead. A sweep share of 0.42 becomes about 0.38.
        const float ease = share * share * (3.0f - 2.0f * share);
        // Over the sweep the radius shrinks from 420 to 220, the height grows from 60 to 220 and
        // the angle goes from 0.85 to -0.05 of kPi, a little less than half a circle round the
        // crystal.
        return OnCircle(kHallCrystalAt, 420.0f - 200.0f * ease, 60.0f + 160.0f * ease,
                        kPi * (0.85f - 0.9f * ease));
    });
    return ending;
}

}  // namespace

// Gathers the level from the pieces above. Most of its tables point at one another by name or
// number, and nothing here checks that they agree.
C_LEVEL_DESC Level3() {
    C_LEVEL_DESC level;
    level.number = 3;
    level.sceneText = Level3Scene(false);
    level.camera.position = {30.0f, 560.0f, -700.0f};
    level.camera.target = {0.0f, 60.0f, 230.0f};
    level.camera.horizontalFov = 1.05f;
    level.camera.nearPlane = 10.0f;
    level.camera.farPlane = 5000.0f;
    level.clearColor = kHallClearColor;
    level.lights = HallLights();
    // Names of parts made in Level3Scene. What the player may walk on from the start is kept apart
    // from the grey parts, which the CRYSTAL action opens to clicks with EnableClickGreyAsWhite.
    level.groundParts = {"Floor", "Ramp"};
    // The back of the hall lies in the dark until the crystal shines: a click on the landing
    // goes down to the floor below it until then (the CRYSTAL action).
    level.greyGroundParts = {"Landing", "Beyond"};
    const float h = kLandingHeight;
    // The roads use the numbers, the passages and the recalage use the names. Landmarks of kind 0
    // are places to walk to, those of kind 1 are wall corners. L_RAMPLOW at z 250 and L_RAMPHIGH
    // at 430 lie clear of the ramp's two ends, so the road between them covers the whole slope.
    level.landmarks = {
        {1, "L_FRONT", {0.0f, 0.0f, -100.0f}, 0},
        {2, "L_CENTRE", {-60.0f, 0.0f, 60.0f}, 0},
        {3, "L_PEDESTAL", {-260.0f, 0.0f, -10.0f}, 0},
        {4, "L_FOUNT", {200.0f, 0.0f, -60.0f}, 0},
        {5, "L_DAIS", {70.0f, 0.0f, 80.0f}, 0},
        {6, "L_LEVER", {330.0f, 0.0f, 150.0f}, 0},
        {7, "L_RAMPLOW", {-250.0f, 0.0f, 250.0f}, 0},
        {8, "L_RAMPHIGH", {-250.0f, h, 430.0f}, 0},
        {9, "L_GATE", {kGateCentre, h, 480.0f}, 0},
        {10, "L_BEYOND", {kGateCentre, h, 700.0f}, 0},
        {11, "L_RIGHT", {250.0f, 0.0f, 100.0f}, 0},
        {12, "L_LEFT", {-150.0f, 0.0f, 250.0f}, 0},
        {13, "L_LANDING", {100.0f, h, 470.0f}, 0},
        // Wall corners: the dais, the fountain's basin, the landing's edge.
        {20, "", {kDaisAt.x - 90, 0.0f, kDaisAt.z - 90}, 1},
        {21, "", {kDaisAt.x + 90, 0.0f, kDaisAt.z - 90}, 1},
        {22, "", {kDaisAt.x + 90, 0.0f, kDaisAt.z + 90}, 1},
        {23, "", {kDaisAt.x - 90, 0.0f, kDaisAt.z + 90}, 1},
        {24, "", {kFountAt.x - 65, 0.0f, kFountAt.z - 65}, 1},
        {25, "", {kFountAt.x + 65, 0.0f, kFountAt.z - 65}, 1},
        {26, "", {kFountAt.x + 65, 0.0f, kFountAt.z + 65}, 1},
        {27, "", {kFountAt.x - 65, 0.0f, kFountAt.z + 65}, 1},
        {28, "", {kHallLeft, 0.0f, kLandingFront}, 1},
        {29, "", {kRampLeft, 0.0f, kLandingFront}, 1},
        {30, "", {kRampRight, 0.0f, kLandingFront}, 1},
        {31, "", {kHallRight, 0.0f, kLandingFront}, 1},
    };
    // Pairs of landmark numbers and a kind: 0 to walk, 1 for a wall, 2 for a rail. Road 7 to 8 is
    // the only way up to the landing and 9 to 10 the only way into the light, so blocking
    // GatePassage shuts the end of the game. The walls close round the dais and the fountain,
    // while 28 to 29 and 30 to 31 leave the ramp's width open.
    level.roads =
        {
            {1, 2, 0},   {1, 3, 0},   {1, 4, 0},   {1, 5, 0},   {2, 3, 0},
            {2, 5, 0},   {2, 12, 0},  {4, 11, 0},  {5, 11, 0},  {11, 6, 0},
            {12, 7, 0},  {3, 7, 0},   {7, 8, 2},  // the ramp: a rail
            {8, 9, 0},   {8, 13, 0},  {9, 10, 0},  {20, 21, 1}, {21, 22, 1},
            {22, 23, 1}, {23, 20, 1}, {24, 25, 1}, {25, 26, 1}, {26, 27, 1},
            {27, 24, 1}, {28, 29, 1}, {30, 31, 1},
        };
    // In zone order: the first one that holds a pixel wins, so small things come first.
    level.zones = {
        {"COIN", kCoinAt + C_VECTOR3{-16, -4, -16}, kCoinAt + C_VECTOR3{16, 24, 16}},
        {"LEVER", kLeverPivot + C_VECTOR3{-35, -45, -35}, kLeverPivot + C_VECTOR3{0, 140, 35}},
        {"CRYSTAL", kHallCrystalAt + C_VECTOR3{-45, -70, -45},
         kHallCrystalAt + C_VECTOR3{45, 70, 45}},
        {"FOUNT", kFountAt + C_VECTOR3{-kFountRadius, 0, -kFountRadius},
         kFountAt + C_VECTOR3{kFountRadius, 104, kFountRadius}},
        {"GATE",
         {kGateCentre - 75, h, kHallBack - 6},
         {kGateCentre + 75, h + kGateHeight + 14, kHallBack + 20}},
    };
    // The gate's passage is one way: once through into the light there is no coming back.
    level.passages =
        "NAME GatePassage\nLANDMARK1 L_GATE\nLANDMARK2 L_BEYOND\nBEGINNING BLOCKED\n"
        "ORIENTED TRUE\nSIMPLEGO TRUE\n\n"
        "NAME RampPassage\nLANDMARK1 L_RAMPLOW\nLANDMARK2 L_RAMPHIGH\nBEGINNING OPEN\n"
        "ORIENTED FALSE\nSIMPLEGO TRUE\n";
    // Ravosh's way to the lever ends where the dummy puts him.
    level.recalage = "[RECALAGE]\nL_LEVER = DUMMY_LEVER_APPROACH\n";
    // Each thing is loaded before the lines that use it: first its frame, then its keys, then the
    // line that joins them under the name the scenario plays. The dummies' file likewise comes
    // before the lines that pick its children by frame name.
    level.resourceScript =
        "REM Level 3: the coin, the crystal and its glow, the lever, the portcullis\n"
        "GRFROMFILE Coin.x COIN\n"
        "ANIMATIONFROMFILE CoinSpin.x COIN_SPIN_KEYS\n"
        "GRANIMABLEWITH COIN COIN_SPIN_KEYS COIN_SPIN\n"
        "GRFROMFILE Crystal.x CRYSTAL\n"
        "ANIMATIONFROMFILE CrystalTurn.x CRYSTAL_TURN_KEYS\n"
        "GRANIMABLEWITH CRYSTAL CRYSTAL_TURN_KEYS CRYSTAL_TURN\n"
        "GRFROMFILE Glow.x CRYSTAL_GLOW\n"
        "GRHIDE CRYSTAL_GLOW\n"
        "GRFROMFILE Lever.x LEVER\n"
        "ANIMATIONFROMFILE LeverPull.x LEVER_PULL_KEYS\n"
        "GRANIMABLEWITH LEVER LEVER_PULL_KEYS LEVER_PULL\n"
        "GRFROMFILE Portcullis.x PORTCULLIS\n"
        "ANIMATIONFROMFILE PortcullisRise.x PORTCULLIS_RISE_KEYS\n"
        "GRANIMABLEWITH PORTCULLIS PORTCULLIS_RISE_KEYS PORTCULLIS_RISE\n"
        "GRFROMFILE Dummies.x DUMMIES\n"
        "GRCHILDNAMEDFROMGR DUMMIES DummyPedestal DUMMY_PEDESTAL\n"
        "GRCHILDNAMEDFROMGR DUMMIES DummyFount DUMMY_FOUNT\n"
        "GRCHILDNAMEDFROMGR DUMMIES DummyDais DUMMY_DAIS\n"
        "GRCHILDNAMEDFROMGR DUMMIES DummyLeverApproach DUMMY_LEVER_APPROACH\n"
        "GRCHILDNAMEDFROMGR DUMMIES DummyLever DUMMY_LEVER\n"
        "GRCHILDNAMEDFROMGR DUMMIES DummyGate DUMMY_GATE\n"
        "GRCHILDNAMEDFROMGR DUMMIES DummyBeyond DUMMY_BEYOND\n"
        "GRCHILDNAMEDFROMGR DUMMIES DummyFinalRavosh DUMMY_FINAL_RAVOSH\n"
        "GRCHILDNAMEDFROMGR DUMMIES DummyFinalQuimbel DUMMY_FINAL_QUIMBEL\n"
        "GRCHILDNAMEDFROMGR DUMMIES DummyZimpetArrivee DUMMY_ZIMPET_ARRIVEE\n"
        "GRCHILDNAMEDFROMGR DUMMIES DummyRavoshArrivee DUMMY_RAVOSH_ARRIVEE\n"
        "GRCHILDNAMEDFROMGR DUMMIES DummyQuimbelArrivee DUMMY_QUIMBEL_ARRIVEE\n"
        "REM Zimpet's face when he sees the hall\n"
        "MORPHFROMFILE ZimpetAwe.vmh ZIMPET_AWE\n";
    // One entry for each file the resource script loads, under the same name. False gives the
    // thing alone, true the same thing with its keys.
    level.resourceFiles = {
        {"Coin.x", CoinText(false)},           {"CoinSpin.x", CoinText(true)},
        {"Crystal.x", HallCrystalText(false)}, {"CrystalTurn.x", HallCrystalText(true)},
        {"Glow.x", CrystalGlowText()},         {"Lever.x", LeverText(false)},
        {"LeverPull.x", LeverText(true)},      {"Portcullis.x", GateText(false)},
        {"PortcullisRise.x", GateText(true)},  {"Dummies.x", DummiesText()},
        {"ZimpetAwe.vmh", kZimpetAwe},
    };
    // FOUNT and GATE are named like their zones, and the scenario's answers for a visit without
    // the right object or with the gate shut say them through SetText.
    level.texts = {
        {"LOADING", {"The hall of Vorn", "La salle de Vorn"}},
        {"FOUNT",
         {"The fountain of wishes. It wants something shiny.",
          "La fontaine des souhaits. Elle veut quelque chose de brillant."}},
        {"GATE", {"The gate is shut with iron bars.", "La porte est fermee par une grille."}},
    };
    // Two entries for each of the five zones: the bare name, and under the same name with _SUR the
    // form with its article, for use inside a sentence.
    level.zoneTexts = {
        {"COIN", {"Coin", "Piece"}},         {"COIN_SUR", {"the coin", "la piece"}},
        {"LEVER", {"Lever", "Levier"}},      {"LEVER_SUR", {"the lever", "le levier"}},
        {"CRYSTAL", {"Crystal", "Cristal"}}, {"CRYSTAL_SUR", {"the crystal", "le cristal"}},
        {"FOUNT", {"Fountain", "Fontaine"}}, {"FOUNT_SUR", {"the fountain", "la fontaine"}},
        {"GATE", {"Gate", "Porte"}},         {"GATE_SUR", {"the gate", "la porte"}},
    };
    // The file's name, then the name SetSound uses in the script, then the samples. The second
    // must match the script letter for letter.
    level.sounds.push_back({"CoinRing.wav", "COINRING", CoinRingSound()});
    level.sounds.push_back({"Splash.wav", "SPLASH", SplashSound()});
    level.sounds.push_back({"CrystalWake.wav", "CRYSTALWAKE", CrystalWakeSound()});
    level.sounds.push_back({"LeverClank.wav", "LEVERCLANK", LeverClankSound()});
    level.sounds.push_back({"Rumble.wav", "RUMBLE", RumbleSound()});
    level.sounds.push_back({"StepsLight.wav", "STEPSLIGHT", StepsIntoLightSound()});
    level.sounds.push_back({"Bell.wav", "BELL", BellSound()});
    level.ambience = HallAmbience(8.0f);
    level.music = Tune({0, 3,  7,  10, 12, 10, 7,  3,  5,  8, 12, 15, 14, 12, 10, 7,
                        8, 12, 15, 19, 17, 15, 12, 10, 12, 7, 3,  0,  -1, -1, -1, -1},
                       0.38f, E_WAVEFORM::kSine);
    level.videos = {EndingVideo()};
    AddScenario(&level, Level3Scenario());
    return level;
}
