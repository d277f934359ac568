// Level 0 of the demo game: the title scene behind the front end, a stage with the game's name
// over a dais where a crystal floats and turns now and then.

#include <cmath>
#include <string>
#include <vector>

#include "tools/demogen/level_kit.h"

namespace {

// A letter drawn with strokes between points of a 60 x 100 box, as blocks of DEPTH.
void Letter(C_X_MESH* mesh, uint32_t material, char letter, float x0, float y0) {
    // The ends of one stroke's centre line in the letter's box, (0, 0) at its bottom left and y
    // upwards.
    struct C_STROKE {
        float ax, ay, bx, by;
    };
    std::vector<C_STROKE> strokes;
    // A letter without a case leaves the list empty, so nothing is drawn for it and its place in
    // the word stays blank.
    switch (letter) {
        case 'V':
            strokes = {{0, 100, 30, 0}, {60, 100, 30, 0}};
            break;
        case 'O':
            strokes = {{0, 0, 60, 0}, {60, 0, 60, 100}, {60, 100, 0, 100}, {0, 100, 0, 0}};
            break;
        case 'R':
            // The stem, then four strokes for the bowl, bent outwards to x = 60 at half its
            // height, and last the leg, which starts at x = 20 on the bowl's lower edge.
            strokes = {{0, 0, 0, 100},   {0, 100, 55, 100}, {55, 100, 60, 75},
                       {60, 75, 55, 50}, {55, 50, 0, 50},   {20, 50, 60, 0}};
            break;
        case 'N':
            strokes = {{0, 0, 0, 100}, {0, 100, 60, 0}, {60, 0, 60, 100}};
            break;
        default:
            break;
    }
    const float width = 14.0f, depth = 24.0f;
    for (const C_STROKE& st : strokes) {
        const float dx = st.bx - st.ax, dy = st.by - st.ay;
        // The extra width carries each box 7 past both ends of its stroke, so that strokes meeting
        // at a point overlap and leave no notch: the 60 long foot of the O becomes a box 74 long.
        const float length = std::sqrt(dx * dx + dy * dy) + width;
        const float angle = std::atan2(dy, dx);
        // The box lies along x about its own centre, so it is turned first and then moved to the
        // middle of the stroke.
        AddBox(
            mesh,
            MatrixRotationZ(angle) * At(x0 + (st.ax + st.bx) / 2, y0 + (st.ay + st.by) / 2, 0.0f),
            {length, width, depth}, Surface(material));
    }
}

}  // namespace

// WITHCRYSTAL builds the crystal into the scene itself. TitleVideo asks for that, as a video
// description is given no resources here, while the level brings its crystal as Crystal.x. The
// text is empty when the builder cannot write it.
std::string Level0Scene(bool withCrystal) {
    C_SCENE_BUILDER s;
    const uint32_t gold = s.Material("TitleGold", {0.95f, 0.72f, 0.28f}, 0.25f, 40.0f);
    const uint32_t stone = s.Material("StageStone", {0.42f, 0.40f, 0.46f});
    const uint32_t dark = s.Material("StageDark", {0.14f, 0.12f, 0.18f}, 0.3f);
    const uint32_t crystal = s.Material("Crystal", {0.35f, 0.75f, 0.95f}, 0.6f, 60.0f);
    const uint32_t moon = s.Material("Moon", {0.95f, 0.93f, 0.85f}, 0.9f);

    C_X_MESH* title = s.Part("Title");
    const char word[] = "VORN";
    for (int i = 0; i < 4; ++i) {
        // Letters 60 wide every 90 leave a gap of 30, or 16 between upright strokes once their
        // width is counted. Moving or resizing the word means moving the TITLE zone in Level0 too.
        Letter(title, gold, word[i], -170.0f + i * 90.0f, 120.0f);
    }
    // The stage's top is where the characters may stand in front of the title.
    AddCylinder(s.Part("StageTop"), At(0, -30, 60), 420, 400, 30, 48, Surface(stone));
    // Cylinders rise from the place given: the base fills -60 to -30, the stage's top -30 to 0,
    // and the dais stands on it from 0 to 20. The landmarks rely on the stage's surface being at
    // 0.
    AddCylinder(s.Part("StageBase"), At(0, -60, 60), 440, 430, 30, 48, Surface(dark));
    AddCylinder(s.Part("Dais"), At(0, 0, 60), 200, 190, 20, 40, Surface(dark));
    for (int i = 0; i < 7; ++i) {
        // From 27 to 153 degrees, so the sine stays positive and the pillars stand in an arc
        // behind the dais's centre; pillar 4 is at 90 degrees, at x = 0, z = 390.
        const float a = kPi * (0.15f + 0.7f * static_cast<float>(i) / 6.0f);
        const float x = 330.0f * std::cos(a), z = 60.0f + 330.0f * std::sin(a);
        // Uneven heights without random numbers, the same on each run: 160, 310, 260, 210, 160,
        // 310, 260.
        const float hgt = 160.0f + 50.0f * static_cast<float>((i * 3) % 4);
        // Each pillar a part of its own, so that a pick only tests the pillars its ray meets.
        C_X_MESH* pillar = s.Part("Pillar" + std::to_string(i + 1));
        AddCylinder(pillar, At(x, 0, z), 22, 18, hgt, 16, Surface(stone));
        AddCylinder(pillar, At(x, hgt, z), 30, 30, 10, 16, Surface(dark));
        // The centre is 34 above the shaft: 10 for the cap and 24 for the half height, so the
        // crystal's tip just touches the cap.
        AddSphere(pillar, At(x, hgt + 34, z), {14, 24, 14}, 4, 6, Surface(crystal));
    }
    AddSphere(s.Part("Sky"), At(260, 420, 900), {120, 120, 40}, 12, 24, Surface(moon));
    if (withCrystal) {
        AddSphere(s.Part("Crystal"), At(kCrystalAt.x, kCrystalAt.y, kCrystalAt.z), {18, 30, 18}, 4,
                  6, Surface(crystal));
    }
    std::string text;
    return s.Text(&text) ? text : std::string();
}

namespace {

// The crystal floating over the dais, a resource of its own so that the scenario can turn it.
std::string CrystalText(bool withAnimation) {
    // Both files hold the same frame and mesh; only CrystalTurn.x adds the keys. The animation
    // finds its target by name, so "Crystal" must be the same in AddFrame and TurnAnimation.
    C_X_WRITER writer;
    C_X_MATERIAL crystal;
    crystal.name = "FloatingCrystal";
    crystal.diffuse = {0.45f, 0.85f, 1.0f, 1.0f};
    crystal.emissive = {0.25f, 0.45f, 0.55f};
    crystal.power = 60.0f;
    crystal.specular = {0.8f, 0.9f, 1.0f};
    writer.AddMaterial(crystal);
    const C_VECTOR3 at = kCrystalAt;
    const int32_t frame = writer.AddFrame(C_X_WRITER::kRoot, "Crystal", At(at.x, at.y, at.z));
    C_X_MESH mesh;
    mesh.materials = {"FloatingCrystal"};
    // Built about the frame's origin, as the frame holds the position; the crystal then turns on
    // its own axis. Its radii match the one built into Level0Scene.
    AddSphere(&mesh, At(0, 0, 0), {18, 30, 18}, 4, 6, Surface(0));
    writer.SetMesh(frame, std::move(mesh));
    if (withAnimation) {
        writer.AddAnimation(TurnAnimation("Crystal", at, 10.0f));
    }
    std::string text;
    return writer.Text(&text) ? text : std::string();
}

constexpr uint32_t kTitleClearColor = 0xFF0C0A1Eu;

// A warm key light, a cold rim and a glow in front of the dais.
std::vector<C_ASE_LIGHT_DESC> TitleLights() {
    // Directional lights leave their position empty, and the omni light its direction.
    return {
        {"Key",
         E_ASE_LIGHT_KIND::kDirectional,
         {},
         {-0.4f, -0.5f, 0.75f},
         {1.0f, 0.9f, 0.75f},
         0.8f,
         true},
        {"Rim",
         E_ASE_LIGHT_KIND::kDirectional,
         {},
         {0.7f, -0.2f, -0.5f},
         {0.45f, 0.5f, 1.0f},
         0.5f,
         false},
        {"Glow",
         E_ASE_LIGHT_KIND::kOmni,
         {0.0f, 120.0f, -150.0f},
         {},
         {1.0f, 0.6f, 0.3f},
         0.5f,
         false},
    };
}

// The chime and the music on entering, the crystal turning now and then.
C_DEMO_SCENARIO Level0Scenario() {
    C_DEMO_SCENARIO scenario;
    // The names here must match those Level0 declares: TITLECHIME among the sounds, CRYSTAL and
    // CRYSTAL_TURN in the resource script.
    scenario.script = R"(// Level 0, the title scene behind the front end.
// The characters the front end shows do nothing on entering, and show nothing for it.
ReactionOnImpossible("ENTERING", DONTMANIFEST)

// Entering: the chime, then the music.
ACTION
{
    SetAction(ENTERING, ACTOR_NONE)
    SetSound("TITLECHIME")
    LaunchMusicAtEnd
}

// Now and then the crystal over the dais turns once.
PERIODIC
{
    SetGR("CRYSTAL")
    AddAnimation("CRYSTAL_TURN")
    SetPeriodMinMaxS(6, 14)
}
)";
    return scenario;
}

}  // namespace

C_LEVEL_DESC Level0() {
    C_LEVEL_DESC level;
    level.number = 0;
    level.sceneText = Level0Scene();
    level.camera.position = {0.0f, 260.0f, -720.0f};
    level.camera.target = {0.0f, 120.0f, 80.0f};
    level.camera.horizontalFov = 0.9f;
    level.camera.nearPlane = 10.0f;
    level.camera.farPlane = 5000.0f;
    level.clearColor = kTitleClearColor;
    level.lights = TitleLights();
    level.texts = {
        {"LOADING", {"Vorn", "Vorn"}},
        {"TITLE", {"The Three of Vorn", "Les Trois de Vorn"}},
    };
    // A little walking room on the stage, for the characters the front end shows.
    level.groundParts = {"StageTop"};
    // All at height 0 and about 300 from the stage's centre (0, 60), so clear of the dais (radius
    // 200) and within the stage's top (radius 400).
    level.landmarks = {
        {1, "L_LEFT", {-160.0f, 0.0f, -200.0f}, 0},
        {2, "L_MIDDLE", {0.0f, 0.0f, -240.0f}, 0},
        {3, "L_RIGHT", {160.0f, 0.0f, -200.0f}, 0},
    };
    level.roads = {{1, 2, 0}, {2, 3, 0}};
    // The box closes around the word: its strokes are 24 deep about z = 0, hence -12 to 12.
    level.zones = {{"TITLE", {-180.0f, 110.0f, -12.0f}, {180.0f, 230.0f, 12.0f}}};
    level.passages = "NAME StagePassage\nLANDMARK1 L_LEFT\nLANDMARK2 L_MIDDLE\n";
    level.recalage = "[RECALAGE]\n";
    // The crystal and its keys are loaded before the line that joins them into CRYSTAL_TURN. The
    // file names must be those in resourceFiles.
    level.resourceScript =
        "REM the title scene: everything in its scene mesh but the crystal over the dais\n"
        "GRFROMFILE Crystal.x CRYSTAL\n"
        "ANIMATIONFROMFILE CrystalTurn.x CRYSTAL_TURN_KEYS\n"
        "GRANIMABLEWITH CRYSTAL CRYSTAL_TURN_KEYS CRYSTAL_TURN\n";
    level.resourceFiles = {{"Crystal.x", CrystalText(false)}, {"CrystalTurn.x", CrystalText(true)}};
    level.sounds.push_back({"TitleChime.wav", "TITLECHIME", ChimeSound()});
    level.ambience = RoomAmbience(4.0f);
    level.music =
        Tune({0, 7, 12, 15, 14, 12, 7, 10, 8, 12, 15, 12, 10, 7, 3, -1}, 0.4f, E_WAVEFORM::kSine);
    AddScenario(&level, Level0Scenario());
    return level;
}

// Leaves the cameras unset: the caller adds its own path, as StudyVideos does for each of its
// videos.
C_VIDEO_DESC TitleVideo(std::string file, E_VIDEO_FILE kind, uint32_t width, uint32_t height) {
    C_VIDEO_DESC video;
    video.file = std::move(file);
    video.kind = kind;
    video.width = width;
    video.height = height;
    video.sceneText = Level0Scene(true);
    video.lights = TitleLights();
    video.clearColor = kTitleClearColor;
    return video;
}
