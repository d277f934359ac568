// The three playable characters of the demo game, built from code: a skinned body on a
// skeleton "Bip" + name, a rigid head "<name>Tete" under the head bone with its facial morph
// targets, the sixteen animation files of the slot table, the facial morphs, the sounds and the
// selection icon. Every character is the same rig with its own proportions, colours and
// temperament, so that the three read apart at a glance and in motion.
//
// Model space: 1 unit = 1 cm, y up, feet at the origin, facing -Z (the side the game turns to
// the camera). Bones carry no rotation in the bind pose, so key rotations are about the model's
// axes: +X swings a hanging limb forward and tips an upright one back, +Y turns to the
// character's right, +Z tips an upright bone to its right and swings a hanging left arm out.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "characters/animation_slots.h"
#include "characters/character_facts.h"
#include "engine/math/math.h"
#include "engine/pictures/png_writer.h"
#include "tools/demogen/audio_writers.h"
#include "tools/demogen/demo_output.h"
#include "tools/demogen/image_writers.h"
#include "tools/demogen/model_kit.h"
#include "tools/demogen/x_writer.h"

namespace {

constexpr float kPi = 3.14159265358979f;
// The game turns the skeleton root's keys of "Walk.x" and "Run.x" by this much about Z when it
// loads them; those files store the root turned back, so that the result stands upright.
constexpr float kWalkRootTurn = 1.5707964f;

enum E_BONE : int {
    kRoot,
    kPelvis,
    kSpine,
    kChest,
    kNeck,
    kHead,
    kLUpperArm,
    kLForearm,
    kLHand,
    kRUpperArm,
    kRForearm,
    kRHand,
    kLThigh,
    kLCalf,
    kLFoot,
    kRThigh,
    kRCalf,
    kRFoot,
    kBoneCount
};

const struct {
    const char* suffix;
    E_BONE parent;
} kBones[kBoneCount] = {
    {"", kRoot},          {"Pelvis", kRoot},     {"Spine", kPelvis},       {"Chest", kSpine},
    {"Neck", kChest},     {"Head", kNeck},       {"LUpperArm", kChest},    {"LForearm", kLUpperArm},
    {"LHand", kLForearm}, {"RUpperArm", kChest}, {"RForearm", kRUpperArm}, {"RHand", kRForearm},
    {"LThigh", kPelvis},  {"LCalf", kLThigh},    {"LFoot", kLCalf},        {"RThigh", kPelvis},
    {"RCalf", kRThigh},   {"RFoot", kRCalf},
};

// Cells of the character's palette texture.
enum E_COLOR : uint32_t {
    kSkin,
    kHair,
    kTop,
    kTrim,
    kBottom,
    kShoes,
    kEyeWhite,
    kPupil,
    kMouth,
    kCheek,
    kAccent,
    kWood,
    kGlow,
    kColorCount
};
constexpr uint32_t kPaletteCells = 4;  // cells per side
constexpr uint32_t kCellPixels = 8;

struct C_LOOK {
    const char* name;
    // Proportions (cm).
    float thigh, calf, ankle, hipWidth, spine, chest, neck, shoulderWidth, upperArm, forearm;
    float headRadius, girth;
    // Temperament: how much the body bounces, the arms swing, the stride opens, the back bows.
    float bounce, swing, stride, hunch;
    uint32_t colors[kColorCount];  // 0xRRGGBB
};

const C_LOOK kLooks[3] = {
    // Zimpet: small, quick and springy, a big round head under a bobble cap.
    {kCharacters[kZimpet].name,
     34,
     32,
     6,
     9,
     14,
     16,
     5,
     15,
     20,
     18,
     17,
     1.0f,
     1.35f,
     1.2f,
     1.1f,
     0.0f,
     {0xF2C59B, 0xD9482B, 0xF08A24, 0xFFE07A, 0x3D7A4A, 0x5A3A22, 0xFFFFFF, 0x1E1E28, 0x7A2230,
      0xF29080, 0xD9482B, 0x8A5A30, 0xFFFFFF}},
    // Ravosh: tall and broad, calm and heavy in his step, a black beard and a blue coat.
    {kCharacters[kRavosh].name,
     46,
     44,
     7,
     12,
     20,
     24,
     7,
     22,
     29,
     26,
     14,
     1.45f,
     0.6f,
     0.7f,
     0.9f,
     0.0f,
     {0xC98E62, 0x2A2220, 0x2F5DA8, 0xC9A040, 0x2C2C38, 0x1C1410, 0xFFFFFF, 0x141418, 0x5A1E1E,
      0xC07860, 0x9BB8E8, 0x6A4424, 0xFFFFFF}},
    // Quimbel: an old wizard, bowed, in a starry purple robe with a white beard and a staff.
    {kCharacters[kQuimbel].name,
     38,
     36,
     6,
     10,
     17,
     19,
     6,
     17,
     24,
     22,
     15,
     1.1f,
     0.5f,
     0.55f,
     0.8f,
     0.22f,
     {0xEFC8A8, 0xF4F4F0, 0x6A3FA0, 0xF2D04A, 0x4A2E78, 0x3A2A20, 0xFFFFFF, 0x202030, 0x7A3040,
      0xF0A090, 0x8E6BD0, 0x7A5030, 0x9FE8FF}},
};

std::string BoneName(const C_LOOK& look, int bone) {
    return SkeletonRootName(look.name) + kBones[bone].suffix;
}

// Offsets of each bone from its parent in the bind pose.
void BoneOffsets(const C_LOOK& l, C_VECTOR3 out[kBoneCount]) {
    const float hip = l.thigh + l.calf + l.ankle;
    out[kRoot] = {0, 0, 0};
    out[kPelvis] = {0, hip, 0};
    out[kSpine] = {0, l.spine * 0.45f, 0};
    out[kChest] = {0, l.spine, 0};
    out[kNeck] = {0, l.chest, 0};
    out[kHead] = {0, l.neck, 0};
    out[kLUpperArm] = {l.shoulderWidth, l.chest * 0.85f, 0};
    out[kRUpperArm] = {-l.shoulderWidth, l.chest * 0.85f, 0};
    out[kLForearm] = out[kRForearm] = {0, -l.upperArm, 0};
    out[kLHand] = out[kRHand] = {0, -l.forearm, 0};
    out[kLThigh] = {l.hipWidth, -l.spine * 0.1f, 0};
    out[kRThigh] = {-l.hipWidth, -l.spine * 0.1f, 0};
    out[kLCalf] = out[kRCalf] = {0, -l.thigh, 0};
    out[kLFoot] = out[kRFoot] = {0, -l.calf, 0};
}

void BoneWorld(const C_LOOK& l, C_VECTOR3 out[kBoneCount]) {
    C_VECTOR3 offsets[kBoneCount];
    BoneOffsets(l, offsets);
    for (int b = 0; b < kBoneCount; ++b) {
        out[b] = b == kRoot ? offsets[b] : out[kBones[b].parent] + offsets[b];
    }
}

C_VECTOR2 CellUv(uint32_t color) {
    const float cell = 1.0f / kPaletteCells;
    return {(static_cast<float>(color % kPaletteCells) + 0.5f) * cell,
            (static_cast<float>(color / kPaletteCells) + 0.5f) * cell};
}

// A flat colour of the palette: every texture coordinate at the cell's centre.
C_KIT_SURFACE Paint(uint32_t color) {
    return {0, CellUv(color), {0.0f, 0.0f}};
}

C_MATRIX At(float x, float y, float z) {
    return MatrixTranslation(x, y, z);
}

// A limb segment from A down to B (a cylinder along the line).
uint32_t Limb(C_X_MESH* mesh, const C_VECTOR3& a, const C_VECTOR3& b, float ra, float rb,
              uint32_t color) {
    const C_VECTOR3 d = b - a;
    const float length = Vec3Length(d);
    // Along -Y by default; limbs of the bind pose all hang or stand along Y.
    C_MATRIX place = d.y <= 0 ? MatrixRotationX(kPi) * At(a.x, a.y, a.z) : At(a.x, a.y, a.z);
    return AddCylinder(mesh, place, ra, rb, length, 10, Paint(color));
}

// ---- body -------------------------------------------------------------------------------------

struct C_BODY {
    C_X_MESH mesh;
    std::vector<int> vertexBone;  // bone of each vertex
};

void Bind(C_BODY* body, uint32_t first, int bone) {
    body->vertexBone.resize(body->mesh.positions.size(), bone);
    std::fill(body->vertexBone.begin() + first, body->vertexBone.end(), bone);
}

C_BODY BuildBody(const C_LOOK& l, int index) {
    C_VECTOR3 p[kBoneCount];
    BoneWorld(l, p);
    C_BODY body;
    C_X_MESH* m = &body.mesh;
    const float g = l.girth;
    // Legs.
    for (const int side : {0, 1}) {
        const int thigh = side == 0 ? kLThigh : kRThigh;
        const int calf = thigh + 1;
        const int foot = thigh + 2;
        Bind(&body, Limb(m, p[thigh], p[calf], 6.5f * g, 5.0f * g, kBottom), thigh);
        Bind(&body, Limb(m, p[calf], p[foot], 5.0f * g, 4.0f * g, kBottom), calf);
        // Round knees and elbows close the joints when the limbs bend.
        Bind(&body,
             AddSphere(m, At(p[calf].x, p[calf].y, p[calf].z), {5.2f * g, 5.2f * g, 5.2f * g}, 6,
                       10, Paint(kBottom)),
             calf);
        Bind(&body,
             AddSphere(m, At(p[foot].x, l.ankle * 0.55f, p[foot].z - 4.0f),
                       {5.0f * g, l.ankle * 0.6f, 9.0f * g}, 6, 10, Paint(kShoes)),
             foot);
    }
    // Hips, belly and chest.
    Bind(&body,
         AddSphere(m, At(0, p[kPelvis].y + 2, 0), {l.hipWidth + 6.5f * g, 11 * g, 10 * g}, 8, 14,
                   Paint(kBottom)),
         kPelvis);
    Bind(&body,
         AddSphere(m, At(0, p[kSpine].y + l.spine * 0.35f, 0),
                   {l.shoulderWidth * 0.85f + 2, l.spine * 0.6f + 3, 11 * g}, 8, 14, Paint(kTop)),
         kSpine);
    Bind(&body,
         AddSphere(m, At(0, p[kChest].y + l.chest * 0.5f, 0),
                   {l.shoulderWidth + 2, l.chest * 0.62f, 12 * g}, 8, 14, Paint(kTop)),
         kChest);
    // A belt or a collar in the trim colour.
    Bind(&body,
         AddCylinder(m, At(0, p[kSpine].y - 3, 0), l.hipWidth + 7 * g, l.hipWidth + 7 * g, 4, 14,
                     Paint(kTrim)),
         kSpine);
    Bind(&body, Limb(m, p[kNeck], p[kHead] + C_VECTOR3{0, 3, 0}, 4.5f, 4.5f, kSkin), kNeck);
    // Arms and hands.
    for (const int side : {0, 1}) {
        const int upper = side == 0 ? kLUpperArm : kRUpperArm;
        const int fore = upper + 1;
        const int hand = upper + 2;
        Bind(&body,
             AddSphere(m, At(p[upper].x, p[upper].y, 0), {6 * g, 6 * g, 6 * g}, 6, 10, Paint(kTop)),
             upper);
        Bind(&body, Limb(m, p[upper], p[fore], 5.0f * g, 4.2f * g, kTop), upper);
        Bind(&body, Limb(m, p[fore], p[hand], 4.2f * g, 3.6f * g, kTop), fore);
        Bind(&body,
             AddSphere(m, At(p[fore].x, p[fore].y, p[fore].z), {4.4f * g, 4.4f * g, 4.4f * g}, 6,
                       10, Paint(kTop)),
             fore);
        Bind(&body,
             AddCylinder(m, At(p[hand].x, p[hand].y + 1, 0), 4.3f * g, 4.3f * g, 2.5f, 10,
                         Paint(kTrim)),
             fore);
        Bind(&body,
             AddSphere(m, At(p[hand].x, p[hand].y - 3.5f, 0), {3.4f * g, 4.5f, 3.8f * g}, 6, 10,
                       Paint(kSkin)),
             hand);
    }
    if (index == 2) {
        // Quimbel's robe: a wide cone from the belt to the shins, on the pelvis.
        Bind(&body,
             AddCylinder(m, MatrixRotationX(kPi) * At(0, p[kSpine].y, 0), l.hipWidth + 8,
                         l.hipWidth + 20, p[kSpine].y - l.calf * 0.55f, 16, Paint(kTop)),
             kPelvis);
        Bind(&body,
             AddCylinder(m, At(0, l.calf * 0.55f - 1, 0), l.hipWidth + 20.5f, l.hipWidth + 20.5f, 3,
                         16, Paint(kTrim)),
             kPelvis);
    }
    if (index == 1) {
        // Ravosh's coat tails and a satchel strap.
        Bind(&body,
             AddCylinder(m, MatrixRotationX(kPi) * At(0, p[kSpine].y, 0), l.hipWidth + 8,
                         l.hipWidth + 11, 22, 14, Paint(kTop)),
             kPelvis);
        Bind(&body,
             AddBox(m, MatrixRotationZ(0.7f) * At(0, p[kChest].y + 6, -12 * g), {5, 46, 1.5f},
                    Paint(kTrim)),
             kChest);
    }
    if (index == 0) {
        // Zimpet's tool belt pouch.
        Bind(&body, AddBox(m, At(l.hipWidth + 4, p[kSpine].y - 6, -6), {7, 8, 5}, Paint(kTrim)),
             kPelvis);
    }
    body.vertexBone.resize(m->positions.size(), kPelvis);
    return body;
}

// ---- head and face ----------------------------------------------------------------------------

// Vertex ranges of the head that the facial targets move.
struct C_FACE_PARTS {
    uint32_t mouthFirst = 0, mouthEnd = 0;
    C_VECTOR3 mouthCentre;
    uint32_t eyeFirst[2] = {0, 0}, eyeEnd[2] = {0, 0};
    C_VECTOR3 eyeCentre[2];
    uint32_t browFirst[2] = {0, 0}, browEnd[2] = {0, 0};
};

// The head in the head bone's space (origin at the top of the neck).
C_X_MESH BuildHead(const C_LOOK& l, int index, C_FACE_PARTS* parts) {
    C_X_MESH m;
    const float r = l.headRadius;
    const float cy = r * 0.95f;
    AddSphere(&m, At(0, cy, 0), {r, r * 1.04f, r * 0.96f}, 12, 18, Paint(kSkin));
    // Nose: Zimpet's a button, Ravosh's a strong one, Quimbel's long and pointed.
    if (index == 2) {
        AddCylinder(&m, MatrixRotationX(-1.9f) * At(0, cy - 0.05f * r, -0.85f * r), 0.2f * r,
                    0.02f * r, 0.6f * r, 10, Paint(kSkin));
    } else {
        const float n = index == 0 ? 0.26f : 0.22f;
        AddSphere(&m, At(0, cy - 0.05f * r, -0.95f * r), {n * r, n * r * 0.9f, n * r * 1.1f}, 6, 10,
                  Paint(kCheek));
    }
    for (const int side : {0, 1}) {
        const float sx = side == 0 ? 1.0f : -1.0f;
        const float eye = index == 0 ? 0.24f : 0.19f;
        const C_VECTOR3 c{sx * 0.34f * r, cy + 0.2f * r, -0.8f * r};
        parts->eyeFirst[side] = static_cast<uint32_t>(m.positions.size());
        AddSphere(&m, At(c.x, c.y, c.z), {eye * r, eye * r * 1.15f, eye * r * 0.7f}, 6, 10,
                  Paint(kEyeWhite));
        AddSphere(&m, At(c.x * 0.95f, c.y - 0.02f * r, c.z - eye * r * 0.62f),
                  {eye * r * 0.45f, eye * r * 0.55f, eye * r * 0.2f}, 4, 8, Paint(kPupil));
        parts->eyeEnd[side] = static_cast<uint32_t>(m.positions.size());
        parts->eyeCentre[side] = c;
        parts->browFirst[side] = static_cast<uint32_t>(m.positions.size());
        AddBox(&m, MatrixRotationZ(sx * 0.12f) * At(c.x, c.y + 0.3f * r, c.z - 0.08f * r),
               {0.34f * r, 0.07f * r * (index == 1 ? 1.8f : 1.0f), 0.1f * r}, Paint(kHair));
        parts->browEnd[side] = static_cast<uint32_t>(m.positions.size());
        // Ears.
        AddSphere(&m, At(sx * 0.97f * r, cy, 0), {0.12f * r, 0.26f * r, 0.18f * r}, 4, 8,
                  Paint(kSkin));
        // Cheeks.
        AddSphere(&m, At(sx * 0.55f * r, cy - 0.25f * r, -0.7f * r),
                  {0.16f * r, 0.1f * r, 0.08f * r}, 4, 8, Paint(kCheek));
    }
    parts->mouthCentre = {0, cy - 0.45f * r, -0.86f * r};
    parts->mouthFirst = static_cast<uint32_t>(m.positions.size());
    AddSphere(&m, At(0, parts->mouthCentre.y, parts->mouthCentre.z),
              {0.3f * r, 0.06f * r, 0.12f * r}, 4, 12, Paint(kMouth));
    parts->mouthEnd = static_cast<uint32_t>(m.positions.size());
    if (index == 0) {
        // A bobble cap: band, crown and pompom.
        AddCylinder(&m, At(0, cy + 0.45f * r, 0), 1.02f * r, 1.0f * r, 0.25f * r, 18, Paint(kTrim));
        AddSphere(&m, At(0, cy + 0.65f * r, 0), {0.98f * r, 0.62f * r, 0.98f * r}, 8, 18,
                  Paint(kHair));
        AddSphere(&m, At(0, cy + 1.38f * r, 0.15f * r), {0.3f * r, 0.3f * r, 0.3f * r}, 6, 10,
                  Paint(kTrim));
    } else if (index == 1) {
        // Short black hair and a full beard.
        AddSphere(&m, At(0, cy + 0.3f * r, 0.08f * r), {1.03f * r, 0.8f * r, 1.0f * r}, 8, 18,
                  Paint(kHair));
        AddSphere(&m, At(0, cy - 0.62f * r, -0.45f * r), {0.72f * r, 0.55f * r, 0.5f * r}, 8, 14,
                  Paint(kHair));
    } else {
        // A tall pointed hat with a wide brim, and a long white beard.
        AddCylinder(&m, At(0, cy + 0.55f * r, 0), 1.7f * r, 1.7f * r, 0.08f * r, 20, Paint(kTop));
        AddCylinder(&m, MatrixRotationX(0.18f) * At(0, cy + 0.6f * r, 0), 0.95f * r, 0.05f * r,
                    2.4f * r, 18, Paint(kTop));
        AddCylinder(&m, At(0, cy + 0.62f * r, 0), 0.97f * r, 0.92f * r, 0.22f * r, 18,
                    Paint(kTrim));
        AddCylinder(&m, MatrixRotationX(kPi - 0.25f) * At(0, cy - 0.35f * r, -0.6f * r), 0.55f * r,
                    0.04f * r, 1.9f * r, 14, Paint(kHair));
    }
    return m;
}

// The facial targets, as moves of the neutral head's vertices.
enum E_FACE : int { kNeutral, kOpen, kSmile, kFrown, kBlink, kLaugh, kAngry, kFaceCount };
const char* const kFaceNames[kFaceCount] = {"",        "M_Open",  "M_Smile", "M_Frown",
                                            "M_Blink", "M_Laugh", "M_Angry"};

C_X_MESH FaceTarget(const C_X_MESH& neutral, const C_FACE_PARTS& f, int face, float r) {
    C_X_MESH m = neutral;
    const float open = face == kOpen ? 3.2f : face == kLaugh ? 2.4f : 1.0f;
    const float curve = face == kSmile || face == kLaugh   ? 1.0f
                        : face == kFrown || face == kAngry ? -0.8f
                                                           : 0.0f;
    for (uint32_t v = f.mouthFirst; v < f.mouthEnd; ++v) {
        C_VECTOR3& p = m.positions[v];
        const float dx = (p.x - f.mouthCentre.x) / (0.3f * r);
        p.y = f.mouthCentre.y + (p.y - f.mouthCentre.y) * open - (open - 1) * 0.04f * r +
              curve * 0.12f * r * dx * dx;
        p.x = f.mouthCentre.x + (p.x - f.mouthCentre.x) * (curve > 0 ? 1.15f : 1.0f);
    }
    const float squeeze = face == kBlink ? 0.08f : face == kLaugh ? 0.35f : 1.0f;
    for (int side = 0; side < 2; ++side) {
        for (uint32_t v = f.eyeFirst[side]; v < f.eyeEnd[side]; ++v) {
            C_VECTOR3& p = m.positions[v];
            p.y = f.eyeCentre[side].y + (p.y - f.eyeCentre[side].y) * squeeze;
        }
        if (face == kAngry || face == kFrown) {
            // Brows down at their inner ends.
            const float drop = face == kAngry ? 0.22f : 0.1f;
            for (uint32_t v = f.browFirst[side]; v < f.browEnd[side]; ++v) {
                C_VECTOR3& p = m.positions[v];
                const float inner = 1.0f - std::min(1.0f, std::fabs(p.x) / (0.55f * r));
                p.y -= drop * r * inner;
            }
        }
    }
    m.materials.clear();
    m.faceMaterials.clear();
    m.texCoords.clear();
    return m;
}

// ---- motion -----------------------------------------------------------------------------------

struct C_POSE {
    C_VECTOR3 angle[kBoneCount] = {};  // about X, Y, Z (applied in that order)
    C_VECTOR3 lift;                    // pelvis offset from its bind position
};

float Smooth(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3 - 2 * x);
}
// In over the first fifth, out over the last: a gesture that starts and ends at rest.
float Envelope(float t) {
    return Smooth(t / 0.2f) * Smooth((1 - t) / 0.2f);
}
float Wave(float cycles, float t, float phase = 0.0f) {
    return std::sin(2 * kPi * (cycles * t + phase));
}
// A bump centred on C of half-width W.
float Bump(float t, float c, float w) {
    return Smooth(1 - std::fabs(t - c) / w);
}

// The standing pose every clip starts from; Quimbel holds his staff up in his right hand.
void Rest(const C_LOOK& l, int index, C_POSE* p) {
    p->angle[kLUpperArm].z = 0.14f;
    p->angle[kRUpperArm].z = -0.14f;
    p->angle[kLForearm].x = p->angle[kRForearm].x = 0.18f;
    p->angle[kSpine].x = -l.hunch;
    p->angle[kNeck].x = l.hunch * 0.8f;
    if (index == 2) {
        p->angle[kRUpperArm] = {0.35f, 0.0f, -0.3f};
        p->angle[kRForearm].x = 1.05f;
    }
}

using F_MOTION = void (*)(const C_LOOK&, int index, float t, C_POSE*);

// How far below the hips the lower ankle hangs in pose P, less than in the bind pose: the hips
// sink by this so that the standing foot stays on the ground however the legs swing.
float HipDrop(const C_LOOK& l, const C_POSE& p) {
    auto reach = [&l](float thigh, float calf) {
        return l.thigh * std::cos(thigh) + l.calf * std::cos(thigh + calf);
    };
    return l.thigh + l.calf -
           std::max(reach(p.angle[kLThigh].x, p.angle[kLCalf].x),
                    reach(p.angle[kRThigh].x, p.angle[kRCalf].x));
}

void Walk(const C_LOOK& l, int index, float t, C_POSE* p) {
    const float s = Wave(1, t);
    const float c = Wave(1, t, 0.25f);
    const float a = 0.42f * l.stride;
    p->angle[kLThigh].x = a * s;
    p->angle[kRThigh].x = -a * s;
    p->angle[kLCalf].x = -(0.12f + 0.75f * std::max(0.0f, c)) * l.stride;
    p->angle[kRCalf].x = -(0.12f + 0.75f * std::max(0.0f, -c)) * l.stride;
    p->angle[kLFoot].x = 0.25f * std::max(0.0f, -s);
    p->angle[kRFoot].x = 0.25f * std::max(0.0f, s);
    p->angle[kLUpperArm].x = -0.4f * l.swing * s;
    p->angle[kLForearm].x += 0.2f + 0.15f * l.swing * std::max(0.0f, -s);
    if (index != 2) {
        p->angle[kRUpperArm].x = 0.4f * l.swing * s;
        p->angle[kRForearm].x += 0.2f + 0.15f * l.swing * std::max(0.0f, s);
    } else {
        p->angle[kRUpperArm].x += 0.08f * s;
    }
    p->angle[kPelvis].y = 0.09f * s;
    p->angle[kChest].y = -0.14f * s;
    p->angle[kPelvis].z = 0.04f * l.bounce * c;
    p->angle[kHead].y = 0.05f * s;
    p->angle[kSpine].x -= 0.04f;
    p->lift.y = -HipDrop(l, *p);
}

void Run(const C_LOOK& l, int index, float t, C_POSE* p) {
    const float s = Wave(1, t);
    const float c = Wave(1, t, 0.25f);
    const float a = 0.8f * std::min(1.0f, l.stride);
    p->angle[kLThigh].x = a * s + 0.15f;
    p->angle[kRThigh].x = -a * s + 0.15f;
    p->angle[kLCalf].x = -(0.35f + 1.25f * std::max(0.0f, c));
    p->angle[kRCalf].x = -(0.35f + 1.25f * std::max(0.0f, -c));
    p->angle[kLFoot].x = 0.3f * std::max(0.0f, -s);
    p->angle[kRFoot].x = 0.3f * std::max(0.0f, s);
    p->angle[kLUpperArm].x = -0.85f * std::min(1.0f, l.swing + 0.3f) * s;
    p->angle[kLForearm].x = 1.3f;
    if (index != 2) {
        p->angle[kRUpperArm].x = 0.85f * std::min(1.0f, l.swing + 0.3f) * s;
        p->angle[kRForearm].x = 1.3f;
    }
    p->angle[kSpine].x -= 0.22f;
    p->angle[kHead].x = 0.12f;
    p->angle[kPelvis].y = 0.12f * s;
    p->angle[kChest].y = -0.2f * s;
    // A short flight while the legs pass each other.
    p->lift.y = -HipDrop(l, *p) + 2.5f * l.bounce * std::max(0.0f, Wave(2, t, 0.25f));
}

void Hold(const C_LOOK& l, int, float t, C_POSE* p) {
    // Breathing: the chest rises and the shoulders follow; the weight drifts a little.
    const float b = Wave(1, t);
    p->angle[kChest].x += 0.035f * b;
    p->angle[kNeck].x -= 0.025f * b;
    p->angle[kLUpperArm].z += 0.03f * b;
    p->angle[kRUpperArm].z -= 0.03f * b;
    p->lift.y = 0.5f * b;
    p->angle[kPelvis].z = 0.025f * Wave(1, t, 0.1f);
    p->angle[kHead].y = 0.08f * Wave(1, t, 0.3f) * l.bounce;
}

void Ready(const C_LOOK& l, int index, float t, C_POSE* p) {
    // Alert: a small spring in the knees, arms a little forward, head up.
    Hold(l, index, t, p);
    const float k = 0.5f - 0.5f * Wave(2, t, 0.25f);
    p->angle[kLThigh].x = p->angle[kRThigh].x = 0.12f * k * l.bounce;
    p->angle[kLCalf].x = p->angle[kRCalf].x = -0.24f * k * l.bounce;
    p->lift.y -= 1.5f * k * l.bounce;
    p->angle[kLUpperArm].x = 0.15f;
    if (index != 2) {
        p->angle[kRUpperArm].x = 0.15f;
    }
    p->angle[kHead].x = 0.05f;
}

void LookAround(const C_LOOK&, int, float t, C_POSE* p) {
    const float e = Envelope(t);
    p->angle[kHead].y = 0.75f * e * Wave(1, t);
    p->angle[kChest].y = 0.25f * e * Wave(1, t, -0.05f);
    p->angle[kHead].x = 0.1f * e;
}

void Stretch(const C_LOOK&, int, float t, C_POSE* p) {
    const float e = Smooth(t / 0.35f) * Smooth((1 - t) / 0.3f);
    p->angle[kLUpperArm] = {0.4f * e, 0.0f, 0.14f + 2.4f * e};
    p->angle[kRUpperArm] = {0.4f * e, 0.0f, -0.14f - 2.4f * e};
    p->angle[kLForearm].x = p->angle[kRForearm].x = 0.18f + 0.5f * e;
    p->angle[kSpine].x += 0.15f * e;
    p->angle[kHead].x = 0.3f * e;
    p->lift.y = 2.0f * e;
}

void TapFoot(const C_LOOK& l, int index, float t, C_POSE* p) {
    const float e = Envelope(t);
    // Arms folded, head tilted, the right foot tapping.
    p->angle[kLUpperArm].x = 0.45f * e;
    p->angle[kLForearm].x = 0.18f + 1.7f * e;
    p->angle[kLForearm].y = -0.9f * e;
    if (index != 2) {
        p->angle[kRUpperArm].x = 0.45f * e;
        p->angle[kRForearm].x = 0.18f + 1.7f * e;
        p->angle[kRForearm].y = 0.9f * e;
    }
    p->angle[kHead].z = 0.18f * e;
    p->angle[kRFoot].x = -0.45f * e * std::max(0.0f, Wave(5, t));
    p->angle[kPelvis].z = -0.04f * e * l.bounce;
}

void ScratchHead(const C_LOOK&, int index, float t, C_POSE* p) {
    const float e = Envelope(t);
    const int upper = index == 2 ? kLUpperArm : kRUpperArm;
    const float side = index == 2 ? 1.0f : -1.0f;
    p->angle[upper] = {2.5f * e, 0.0f, side * (0.14f + 0.5f * e)};
    p->angle[upper + 1].x = 0.18f + 1.8f * e + 0.3f * e * Wave(7, t);
    p->angle[kHead].z = -side * 0.2f * e;
    p->angle[kHead].x = -0.1f * e;
}

void Yawn(const C_LOOK&, int, float t, C_POSE* p) {
    const float e = Smooth(t / 0.3f) * Smooth((1 - t) / 0.35f);
    p->angle[kSpine].x += 0.16f * e;
    p->angle[kHead].x = 0.38f * e;
    p->angle[kLUpperArm].z = 0.14f + 0.9f * e;
    p->angle[kRUpperArm].z = -0.14f - 0.9f * e;
    p->angle[kLForearm].x = p->angle[kRForearm].x = 0.18f + 1.4f * e;
}

void Action(const C_LOOK& l, int index, float t, C_POSE* p) {
    // Bends and reaches forward with the right hand, as for taking or using something; Quimbel
    // bows more than he kneels, or his knees would show through the robe.
    const float e = Smooth(t / 0.4f) * Smooth((1 - t) / 0.35f);
    const float knees = index == 2 ? 0.35f : 1.0f;
    p->angle[kSpine].x -= 0.45f * e;
    p->angle[kChest].x -= 0.2f * e;
    p->angle[kRUpperArm] = {1.3f * e, 0.0f, -0.14f};
    p->angle[kRForearm].x = 0.18f + 0.2f * e;
    p->angle[kLThigh].x = p->angle[kRThigh].x = 0.55f * e * knees;
    p->angle[kLCalf].x = p->angle[kRCalf].x = -1.0f * e * knees;
    p->angle[kLFoot].x = p->angle[kRFoot].x = 0.45f * e * knees;
    p->lift.y = -0.2f * (l.thigh + l.calf) * e * knees;
    p->lift.z = 2.0f * e;
}

void CantDo(const C_LOOK&, int, float t, C_POSE* p) {
    const float e = Envelope(t);
    p->angle[kHead].y = 0.45f * e * Wave(3, t);
    p->angle[kLUpperArm] = {0.3f * e, 0.0f, 0.14f + 0.45f * e};
    p->angle[kRUpperArm] = {0.3f * e, 0.0f, -0.14f - 0.45f * e};
    p->angle[kLForearm] = {0.18f + 1.3f * e, -0.6f * e, 0.0f};
    p->angle[kRForearm] = {0.18f + 1.3f * e, 0.6f * e, 0.0f};
    p->lift.y = 1.5f * e;
}

void Talk1(const C_LOOK&, int index, float t, C_POSE* p) {
    const float e = Envelope(t);
    const int upper = index == 2 ? kLUpperArm : kRUpperArm;
    const float side = index == 2 ? 1.0f : -1.0f;
    p->angle[upper] = {0.9f * e, 0.0f, side * (0.14f + 0.3f * e)};
    p->angle[upper + 1].x = 0.18f + 1.1f * e + 0.3f * e * Wave(3, t);
    p->angle[kHead].x = -0.08f * e * Wave(4, t);
    p->angle[kChest].y = -side * 0.1f * e;
}

void Talk2(const C_LOOK&, int index, float t, C_POSE* p) {
    const float e = Envelope(t);
    p->angle[kLUpperArm] = {0.7f * e, 0.0f, 0.14f + 0.5f * e};
    p->angle[kLForearm].x = 0.18f + 1.0f * e + 0.25f * e * Wave(2, t);
    if (index != 2) {
        p->angle[kRUpperArm] = {0.7f * e, 0.0f, -0.14f - 0.5f * e};
        p->angle[kRForearm].x = 0.18f + 1.0f * e + 0.25f * e * Wave(2, t, 0.5f);
    }
    p->angle[kChest].y = 0.12f * e * Wave(1, t);
    p->angle[kHead].z = 0.08f * e * Wave(1, t, 0.25f);
}

void Laugh(const C_LOOK& l, int index, float t, C_POSE* p) {
    const float e = Envelope(t);
    p->angle[kHead].x = 0.3f * e;
    p->angle[kChest].x += 0.15f * e;
    p->lift.y = 1.2f * l.bounce * e * Wave(7, t);
    p->angle[kLUpperArm].x = 0.5f * e;
    p->angle[kLForearm].x = 0.18f + 1.5f * e;
    p->angle[kLForearm].y = -0.8f * e;
    if (index != 2) {
        p->angle[kRUpperArm].x = 0.5f * e;
        p->angle[kRForearm].x = 0.18f + 1.5f * e;
        p->angle[kRForearm].y = 0.8f * e;
    }
}

void Angry(const C_LOOK&, int index, float t, C_POSE* p) {
    const float e = Envelope(t);
    p->angle[kLUpperArm] = {0.15f * e, 0.0f, 0.14f + 0.3f * e};
    p->angle[kLForearm].x = 0.18f + 0.5f * e + 0.1f * e * Wave(9, t);
    if (index != 2) {
        p->angle[kRUpperArm] = {0.15f * e, 0.0f, -0.14f - 0.3f * e};
        p->angle[kRForearm].x = 0.18f + 0.5f * e + 0.1f * e * Wave(9, t, 0.5f);
    } else {
        // He shakes his staff.
        p->angle[kRUpperArm].x += 0.6f * e * Bump(t, 0.5f, 0.3f);
    }
    p->angle[kSpine].x -= 0.15f * e;
    p->angle[kHead].x = -0.12f * e;
    const float stomp = Bump(t, 0.45f, 0.12f);
    p->angle[kRThigh].x = 0.55f * stomp;
    p->angle[kRCalf].x = -0.75f * stomp;
}

void Glad(const C_LOOK& l, int, float t, C_POSE* p) {
    const float e = Envelope(t);
    p->angle[kLUpperArm] = {0.3f * e, 0.0f, 0.14f + 2.2f * e};
    p->angle[kRUpperArm] = {0.3f * e, 0.0f, -0.14f - 2.2f * e};
    p->angle[kLForearm].x = p->angle[kRForearm].x = 0.18f + 0.3f * e;
    p->angle[kHead].x = 0.2f * e;
    const float hop = std::max(0.0f, Wave(2, t, 0.0f)) * e;
    p->lift.y = 9.0f * l.bounce * hop;
    p->angle[kLCalf].x = p->angle[kRCalf].x = -0.4f * hop;
}

// Each slot's file: its name, its length in keys, whether it loops, its motion and the facial
// expressions of its morph (pairs of frame and target, ending on a neutral face unless held).
struct C_FACE_KEY {
    int frame;
    int face;
};
struct C_CLIP {
    int32_t slot;
    int keys;
    F_MOTION motion;
    std::vector<C_FACE_KEY> morph;  // empty: no morph for this slot
};

const std::vector<C_CLIP>& Clips() {
    static const std::vector<C_CLIP> kClips = {
        {kSlotWalk, 32, Walk, {}},
        {kSlotHold,
         90,
         Hold,
         {{0, kNeutral}, {40, kNeutral}, {43, kBlink}, {46, kNeutral}, {90, kNeutral}}},
        {kSlotAnnoy01,
         90,
         LookAround,
         {{0, kNeutral}, {30, kBlink}, {33, kNeutral}, {60, kSmile}, {80, kNeutral}}},
        {kSlotAnnoy02, 90, Stretch, {{0, kNeutral}, {25, kOpen}, {60, kOpen}, {75, kNeutral}}},
        {kSlotAnnoy03, 75, TapFoot, {{0, kNeutral}, {15, kFrown}, {60, kFrown}, {75, kNeutral}}},
        {kSlotAnnoy04,
         90,
         ScratchHead,
         {{0, kNeutral}, {20, kFrown}, {45, kBlink}, {48, kFrown}, {85, kNeutral}}},
        {kSlotAnnoy05,
         75,
         Yawn,
         {{0, kNeutral}, {20, kOpen}, {50, kOpen}, {56, kBlink}, {70, kNeutral}}},
        {kSlotRun, 20, Run, {}},
        {kSlotReady,
         60,
         Ready,
         {{0, kSmile}, {20, kSmile}, {23, kBlink}, {26, kSmile}, {60, kSmile}}},
        {kSlotAction, 45, Action, {{0, kNeutral}, {20, kFrown}, {35, kSmile}, {45, kNeutral}}},
        {kSlotCantDo, 45, CantDo, {{0, kNeutral}, {8, kFrown}, {38, kFrown}, {45, kNeutral}}},
        {kSlotTalk01,
         60,
         Talk1,
         {{0, kNeutral},
          {4, kOpen},
          {8, kSmile},
          {12, kOpen},
          {17, kNeutral},
          {21, kOpen},
          {26, kSmile},
          {31, kOpen},
          {36, kNeutral},
          {41, kOpen},
          {47, kSmile},
          {52, kOpen},
          {56, kNeutral},
          {60, kNeutral}}},
        {kSlotTalk02,
         60,
         Talk2,
         {{0, kNeutral},
          {5, kOpen},
          {9, kNeutral},
          {13, kOpen},
          {18, kFrown},
          {24, kOpen},
          {29, kNeutral},
          {34, kOpen},
          {40, kSmile},
          {46, kOpen},
          {52, kNeutral},
          {60, kNeutral}}},
        {kSlotLaugh,
         60,
         Laugh,
         {{0, kNeutral},
          {6, kLaugh},
          {10, kSmile},
          {14, kLaugh},
          {18, kSmile},
          {22, kLaugh},
          {26, kSmile},
          {30, kLaugh},
          {40, kLaugh},
          {52, kSmile},
          {60, kNeutral}}},
        {kSlotAngry,
         60,
         Angry,
         {{0, kNeutral},
          {8, kAngry},
          {20, kAngry},
          {24, kOpen},
          {30, kAngry},
          {52, kAngry},
          {60, kNeutral}}},
        {kSlotGlad,
         60,
         Glad,
         {{0, kNeutral}, {8, kSmile}, {20, kLaugh}, {35, kSmile}, {50, kSmile}, {60, kNeutral}}},
    };
    return kClips;
}

// "Walk.x" and "Run.x" as the slot table names them; the others by the slot's name.
std::string FileName(const C_CLIP& clip) {
    return clip.slot == kSlotWalk  ? kWalkFile
           : clip.slot == kSlotRun ? kRunFile
                                   : std::string(kSlotNames[clip.slot]) + ".x";
}

// Rounded to STEP, so that the text is short and the same on every machine.
float Round(float v, float step) {
    return std::round(v / step) * step;
}

void Tidy(C_X_MESH* mesh) {
    for (C_VECTOR3& p : mesh->positions) {
        p = {Round(p.x, 0.01f), Round(p.y, 0.01f), Round(p.z, 0.01f)};
    }
    for (C_VECTOR3& n : mesh->normals) {
        n = {Round(n.x, 0.001f), Round(n.y, 0.001f), Round(n.z, 0.001f)};
    }
}

C_MATRIX RotationMatrix(const C_VECTOR3& a) {
    return MatrixRotationX(a.x) * MatrixRotationY(a.y) * MatrixRotationZ(a.z);
}

C_QUATERNION Rotation(const C_VECTOR3& a) {
    const C_QUATERNION q = QuaternionNormalize(QuaternionRotationMatrix(RotationMatrix(a)));
    return {Round(q.x, 1e-5f), Round(q.y, 1e-5f), Round(q.z, 1e-5f), Round(q.w, 1e-5f)};
}

// Key step between written keys: the game interpolates between them.
constexpr int kKeyStep = 2;

// The skeleton frames of LOOK in WRITER, with the bind pose; the root's frame matrix is ROOT.
void AddSkeleton(C_X_WRITER* writer, const C_LOOK& look, const C_MATRIX& root, int32_t frames[]) {
    C_VECTOR3 offsets[kBoneCount];
    BoneOffsets(look, offsets);
    for (int b = 0; b < kBoneCount; ++b) {
        const C_MATRIX local =
            b == kRoot ? root : MatrixTranslation(offsets[b].x, offsets[b].y, offsets[b].z);
        frames[b] = writer->AddFrame(b == kRoot ? C_X_WRITER::kRoot : frames[kBones[b].parent],
                                     BoneName(look, b), local);
    }
}

bool WriteAnimation(C_DEMO_OUTPUT& out, const std::string& folder, const C_LOOK& look, int index,
                    const C_CLIP& clip) {
    C_X_WRITER writer;
    const bool turned = clip.slot == kSlotWalk || clip.slot == kSlotRun;
    const C_MATRIX root = turned ? MatrixRotationZ(-kWalkRootTurn) : C_MATRIX::Identity();
    int32_t frames[kBoneCount];
    AddSkeleton(&writer, look, root, frames);
    C_VECTOR3 offsets[kBoneCount];
    BoneOffsets(look, offsets);
    std::vector<C_X_ANIMATION> tracks(kBoneCount);
    for (int b = 0; b < kBoneCount; ++b) {
        tracks[b].frame = BoneName(look, b);
    }
    for (int k = 0;; k = std::min(k + kKeyStep, clip.keys)) {
        // The last key repeats the first, so loops close and gestures end at rest.
        const float t = static_cast<float>(k % clip.keys) / static_cast<float>(clip.keys);
        C_POSE pose;
        Rest(look, index, &pose);
        clip.motion(look, index, t, &pose);
        for (int b = kPelvis; b < kBoneCount; ++b) {
            tracks[b].rotations.push_back({k, Rotation(pose.angle[b])});
        }
        const C_VECTOR3 hips = offsets[kPelvis] + pose.lift;
        tracks[kPelvis].positions.push_back(
            {k, {Round(hips.x, 0.01f), Round(hips.y, 0.01f), Round(hips.z, 0.01f)}});
        if (k == clip.keys) {
            break;
        }
    }
    // The root holds still: one matrix key (turned back for the walks, see kWalkRootTurn).
    C_MATRIX_KEY rootKey;
    rootKey.time = 0;
    rootKey.matrix = root;
    tracks[kRoot].matrices.push_back(rootKey);
    rootKey.time = clip.keys;
    tracks[kRoot].matrices.push_back(rootKey);
    for (C_X_ANIMATION& track : tracks) {
        writer.AddAnimation(std::move(track));
    }
    std::string text;
    return writer.Text(&text) && out.Write(folder + FileName(clip), text);
}

std::string MorphText(const std::string& name, const C_CLIP& clip) {
    // Only the targets this morph shows are loaded, numbered in order of first use.
    std::vector<int> used;
    for (const C_FACE_KEY& k : clip.morph) {
        if (k.face != kNeutral && std::find(used.begin(), used.end(), k.face) == used.end()) {
            used.push_back(k.face);
        }
    }
    std::string text = "MorphO3DNumber " + std::to_string(used.size() + 1) + "\n";
    text += "MorphO3D 0 \"" + HeadNodeName(name) + "\"\n";
    for (size_t i = 0; i < used.size(); ++i) {
        text += "MorphO3D " + std::to_string(i + 1) + " \"" + kFaceNames[used[i]] + ".x\"\n";
    }
    text += "MorphKeyNumber " + std::to_string(clip.morph.size()) + "\n";
    for (const C_FACE_KEY& k : clip.morph) {
        const size_t target =
            k.face == kNeutral ? 0 : std::find(used.begin(), used.end(), k.face) - used.begin() + 1;
        text += "MorphKey " + std::to_string(k.frame) + " " + std::to_string(target) + "\n";
    }
    text += "MorphEnd " + std::to_string(clip.morph.back().frame) + "\n";
    return text;
}

std::vector<uint8_t> PalettePng(const C_LOOK& look) {
    const uint32_t size = kPaletteCells * kCellPixels;
    std::vector<uint8_t> rgba(size * size * 4, 255);
    for (uint32_t y = 0; y < size; ++y) {
        for (uint32_t x = 0; x < size; ++x) {
            const uint32_t cell = (y / kCellPixels) * kPaletteCells + x / kCellPixels;
            const uint32_t c = cell < kColorCount ? look.colors[cell] : 0x808080;
            uint8_t* px = &rgba[(y * size + x) * 4];
            px[0] = static_cast<uint8_t>(c >> 16);
            px[1] = static_cast<uint8_t>(c >> 8);
            px[2] = static_cast<uint8_t>(c);
        }
    }
    std::vector<uint8_t> png;
    EncodePngRgba(size, size, rgba.data(), 0, png);
    return png;
}

bool WriteModel(C_DEMO_OUTPUT& out, const std::string& folder, const C_LOOK& look, int index) {
    C_X_WRITER writer;
    C_X_MATERIAL skin;
    skin.name = std::string(look.name) + "Skin";
    skin.diffuse = {1, 1, 1, 1};
    skin.power = 12;
    skin.specular = {0.15f, 0.15f, 0.15f};
    skin.texture = "Skin.png";
    writer.AddMaterial(skin);
    int32_t frames[kBoneCount];
    AddSkeleton(&writer, look, C_MATRIX::Identity(), frames);
    C_VECTOR3 world[kBoneCount];
    BoneWorld(look, world);

    // The head, rigid under the head bone, is the mesh the facial morphs move.
    C_FACE_PARTS parts;
    C_X_MESH head = BuildHead(look, index, &parts);
    Tidy(&head);
    head.materials = {skin.name};
    const int32_t headFrame = writer.AddFrame(frames[kHead], HeadNodeName(look.name));
    for (int face = kOpen; face < kFaceCount; ++face) {
        C_X_WRITER target;
        C_X_MESH moved = FaceTarget(head, parts, face, look.headRadius);
        Tidy(&moved);
        target.SetMesh(target.AddFrame(C_X_WRITER::kRoot, kFaceNames[face]), std::move(moved));
        std::string text;
        if (!target.Text(&text) || !out.Write(folder + kFaceNames[face] + ".x", text)) {
            return false;
        }
    }
    writer.SetMesh(headFrame, std::move(head));

    if (index == 2) {
        // The staff: its node's origin is near the top, where the game hangs the sparkles.
        const C_VECTOR3 hand = world[kRHand];
        const float below = hand.y - 4;  // from the hand down to the ground, with some to spare
        C_X_MESH staff;
        staff.materials = {skin.name};
        AddCylinder(&staff, MatrixRotationX(kPi) * At(0, 0, 0), 1.6f, 1.3f, 40 + below, 8,
                    Paint(kWood));
        AddSphere(&staff, At(0, 4, 0), {4, 5, 4}, 6, 10, Paint(kGlow));
        AddCylinder(&staff, At(0, -1, 0), 2.6f, 2.2f, 3, 8, Paint(kTrim));
        // Upright in his resting hand: the frame undoes the arm's rest rotation.
        C_POSE rest;
        Rest(look, index, &rest);
        const C_MATRIX undo = MatrixTranspose(RotationMatrix(rest.angle[kRForearm]) *
                                              RotationMatrix(rest.angle[kRUpperArm]));
        const C_VECTOR3 up = Vec3TransformNormal({0, 32, -2}, undo);
        const int32_t stick =
            writer.AddFrame(frames[kRHand], kStaffNode, undo * MatrixTranslation(up.x, up.y, up.z));
        Tidy(&staff);
        writer.SetMesh(stick, std::move(staff));
    }

    C_BODY body = BuildBody(look, index);
    Tidy(&body.mesh);
    body.mesh.materials = {skin.name};
    body.mesh.faceMaterials.clear();
    for (int b = 0; b < kBoneCount; ++b) {
        C_X_SKIN_WEIGHTS weights;
        weights.bone = BoneName(look, b);
        for (uint32_t v = 0; v < body.vertexBone.size(); ++v) {
            if (body.vertexBone[v] == b) {
                weights.vertices.push_back(v);
                weights.weights.push_back(1.0f);
            }
        }
        // Bones without vertices are listed too, so that the whole skeleton reads as bones.
        weights.offset = MatrixTranslation(-world[b].x, -world[b].y, -world[b].z);
        body.mesh.skin.push_back(std::move(weights));
    }
    const int32_t corps = writer.AddFrame(C_X_WRITER::kRoot, std::string(look.name) + "Corps");
    writer.SetMesh(corps, std::move(body.mesh));

    std::string text;
    return writer.Text(&text) && out.Write(folder + "Base.x", text) &&
           out.Write(folder + "Skin.png", PalettePng(look));
}

// ---- sounds -----------------------------------------------------------------------------------

// A voice per character: Zimpet high and bright, Ravosh low and round, Quimbel quavering.
struct C_VOICE {
    float pitch;
    E_WAVEFORM wave;
    float lowPass;
    float vibrato;
    float stepLowPass;  // how dull the footsteps are: Ravosh treads heavily
};
const C_VOICE kVoices[3] = {
    {330.0f, E_WAVEFORM::kSaw, 0.55f, 0.01f, 0.35f},
    {115.0f, E_WAVEFORM::kSquare, 0.75f, 0.005f, 0.8f},
    {210.0f, E_WAVEFORM::kTriangle, 0.3f, 0.045f, 0.55f},
};

// A syllable of the character's voice at PITCH times its own, from START for LENGTH seconds.
void Syllable(C_PCM_SOUND* s, const C_VOICE& v, float start, float length, float pitch, float glide,
              float volume) {
    C_NOTE n;
    n.wave = v.wave;
    n.start = start;
    n.duration = length;
    n.frequency = v.pitch * pitch;
    n.endFrequency = v.pitch * pitch * glide;
    n.volume = volume;
    n.vibrato = v.vibrato;
    n.lowPass = v.lowPass;
    n.envelope = {0.02f, 0.05f, 0.8f, std::min(0.08f, length * 0.4f)};
    AddNote(s, n);
    // A quieter fifth above gives the vowel some body.
    n.frequency *= 1.5f;
    n.endFrequency *= 1.5f;
    n.volume *= 0.3f;
    n.wave = E_WAVEFORM::kSine;
    AddNote(s, n);
}

void Step(C_PCM_SOUND* s, const C_VOICE& v, float start, float volume, uint32_t seed) {
    C_NOTE n;
    n.wave = E_WAVEFORM::kNoise;
    n.start = start;
    n.duration = 0.09f;
    n.volume = volume;
    n.lowPass = v.stepLowPass;
    n.seed = seed;
    n.envelope = {0.002f, 0.03f, 0.25f, 0.05f};
    AddNote(s, n);
    C_NOTE thud;
    thud.start = start;
    thud.duration = 0.07f;
    thud.frequency = 90.0f;
    thud.endFrequency = 50.0f;
    thud.volume = volume * 0.8f;
    thud.envelope = {0.002f, 0.03f, 0.3f, 0.03f};
    AddNote(s, thud);
}

// Babble: syllables of pseudo-random pitch and length (a fixed sequence per seed).
void Babble(C_PCM_SOUND* s, const C_VOICE& v, float seconds, uint32_t seed, float lift) {
    uint32_t r = seed * 2654435761u + 1;
    auto next = [&r]() {
        r = r * 1103515245u + 12345u;
        return static_cast<float>((r >> 16) & 0x7FFF) / 32768.0f;
    };
    for (float t = 0.05f; t < seconds - 0.15f;) {
        const float length = 0.09f + 0.12f * next();
        Syllable(s, v, t, length, lift * (0.85f + 0.4f * next()), 0.9f + 0.25f * next(), 0.5f);
        t += length + 0.03f + (next() < 0.2f ? 0.18f : 0.02f);
    }
}

C_PCM_SOUND SlotSound(int character, int32_t slot) {
    const C_VOICE& v = kVoices[character];
    const uint32_t seed = static_cast<uint32_t>(character) * 100 + 7;
    if (slot == kSlotWalk || slot == kSlotRun) {
        // One cycle of the slot's animation (two steps), so that the loop keeps time with it.
        const bool run = slot == kSlotRun;
        const float cycle = run ? 20 * 0.025f : 32 * 0.022f;
        C_PCM_SOUND s = C_PCM_SOUND::Silence(cycle);
        Step(&s, v, 0.01f, run ? 0.8f : 0.6f, seed);
        Step(&s, v, cycle / 2 + 0.01f, run ? 0.75f : 0.55f, seed + 1);
        if (character == 2 && !run) {
            // The staff's tap between the steps.
            C_NOTE tap;
            tap.wave = E_WAVEFORM::kTriangle;
            tap.start = cycle / 4;
            tap.duration = 0.05f;
            tap.frequency = 620.0f;
            tap.volume = 0.25f;
            tap.envelope = {0.001f, 0.02f, 0.2f, 0.02f};
            AddNote(&s, tap);
        }
        Normalize(&s, run ? 0.7f : 0.55f);
        return s;
    }
    C_PCM_SOUND s = C_PCM_SOUND::Silence(1.0f);
    if (slot == kSlotHold) {
        // A slow breath.
        C_NOTE breath;
        breath.wave = E_WAVEFORM::kNoise;
        breath.duration = 0.9f;
        breath.volume = 0.2f;
        breath.lowPass = 0.85f;
        breath.seed = seed;
        breath.envelope = {0.35f, 0.1f, 0.6f, 0.4f};
        AddNote(&s, breath);
        Normalize(&s, 0.25f);
        return s;
    }
    if (slot == kSlotReady) {
        Syllable(&s, v, 0.02f, 0.16f, 1.0f, 1.35f, 0.6f);
    } else if (slot == kSlotAnnoy01) {
        s = C_PCM_SOUND::Silence(2.0f);
        const float tune[] = {1.0f, 1.12f, 1.26f, 1.12f, 1.0f, 0.84f};
        for (int i = 0; i < 6; ++i) {
            Syllable(&s, v, 0.1f + i * 0.28f, 0.24f, tune[i], 1.0f, 0.35f);
        }
    } else if (slot == kSlotAnnoy02 || slot == kSlotAnnoy05) {
        // A yawn: a long vowel sliding down.
        s = C_PCM_SOUND::Silence(1.6f);
        Syllable(&s, v, 0.1f, 1.3f, slot == kSlotAnnoy02 ? 1.2f : 1.4f, 0.55f, 0.55f);
    } else if (slot == kSlotAnnoy03) {
        s = C_PCM_SOUND::Silence(2.4f);
        for (int i = 0; i < 6; ++i) {
            Step(&s, v, 0.4f + i * 0.28f, 0.45f, seed + static_cast<uint32_t>(i));
        }
    } else if (slot == kSlotAnnoy04) {
        s = C_PCM_SOUND::Silence(1.4f);
        Syllable(&s, v, 0.1f, 0.5f, 0.9f, 1.0f, 0.4f);
        Syllable(&s, v, 0.7f, 0.5f, 0.85f, 1.15f, 0.4f);
    } else if (slot == kSlotAction) {
        Syllable(&s, v, 0.05f, 0.25f, 0.8f, 0.9f, 0.5f);
        C_NOTE click;
        click.wave = E_WAVEFORM::kSquare;
        click.start = 0.5f;
        click.duration = 0.06f;
        click.frequency = 880.0f;
        click.endFrequency = 1320.0f;
        click.volume = 0.25f;
        click.lowPass = 0.4f;
        AddNote(&s, click);
    } else if (slot == kSlotCantDo) {
        Syllable(&s, v, 0.05f, 0.2f, 1.1f, 1.0f, 0.5f);
        Syllable(&s, v, 0.32f, 0.3f, 0.85f, 0.8f, 0.5f);
    } else if (slot == kSlotTalk01 || slot == kSlotTalk02) {
        s = C_PCM_SOUND::Silence(2.0f);
        Babble(&s, v, 2.0f, seed + (slot == kSlotTalk02 ? 50 : 0),
               slot == kSlotTalk02 ? 1.08f : 1.0f);
    } else if (slot == kSlotLaugh) {
        s = C_PCM_SOUND::Silence(1.8f);
        for (int i = 0; i < 6; ++i) {
            Syllable(&s, v, 0.05f + i * 0.22f, 0.14f, 1.35f - i * 0.06f, 0.85f, 0.6f);
        }
    } else if (slot == kSlotAngry) {
        s = C_PCM_SOUND::Silence(1.5f);
        Syllable(&s, v, 0.05f, 0.7f, 0.7f, 0.6f, 0.7f);
        C_NOTE growl;
        growl.wave = E_WAVEFORM::kNoise;
        growl.start = 0.05f;
        growl.duration = 0.7f;
        growl.volume = 0.25f;
        growl.lowPass = 0.9f;
        growl.seed = seed;
        AddNote(&s, growl);
        Step(&s, v, 0.85f, 0.9f, seed + 3);
    } else if (slot == kSlotGlad) {
        s = C_PCM_SOUND::Silence(1.4f);
        const float chord[] = {1.0f, 1.26f, 1.5f, 2.0f};
        for (int i = 0; i < 4; ++i) {
            Syllable(&s, v, 0.05f + i * 0.12f, i == 3 ? 0.6f : 0.14f, chord[i], 1.0f, 0.5f);
        }
    }
    Normalize(&s, 0.8f);
    return s;
}

// ---- selection icon ---------------------------------------------------------------------------

uint32_t Opaque(uint32_t rgb) {
    return 0xFF000000u | rgb;
}

// A round badge with the character's face, drawn at 128 x 128 (the game shows it at half size).
C_DEMO_IMAGE SelectionIcon(const C_LOOK& look, int index) {
    const auto col = [&look](uint32_t c) { return Opaque(look.colors[c]); };
    C_DEMO_IMAGE im(128, 128, 0x00000000u);
    im.FillCircle(64, 64, 62, 0xFF1A1A24);
    im.FillCircle(64, 64, 58, col(kAccent));
    im.FillCircle(64, 64, 52, MixArgb(col(kTop), 0xFFFFFFFF, 40));
    // Shoulders.
    im.FillRoundRect(26, 96, 76, 40, 18, col(kTop));
    if (index == 1) {
        im.FillCircle(64, 58, 30, col(kHair));  // hair behind the face
    }
    im.FillCircle(64, 64, 27, col(kSkin));
    im.FillCircle(37, 66, 6, col(kSkin));
    im.FillCircle(91, 66, 6, col(kSkin));
    // Eyes, nose, cheeks, smile.
    const float eye = index == 0 ? 7.5f : 6.0f;
    for (const float x : {53.0f, 75.0f}) {
        im.FillCircle(x, 58, eye, 0xFFFFFFFF);
        im.FillCircle(x + (x < 64 ? 1.0f : -1.0f), 59, eye * 0.5f, col(kPupil));
        im.DrawLine(x - 6, 48 - (index == 1 ? 1 : 0), x + 6, 47, index == 1 ? 4.0f : 2.5f,
                    col(kHair));
        im.FillCircle(x + (x < 64 ? -4.0f : 4.0f), 72, 4, WithAlpha(look.colors[kCheek], 0xA0));
    }
    if (index == 2) {
        im.FillTriangle(60, 62, 68, 62, 64, 80, col(kSkin));
        im.DrawLine(60, 63, 64, 79, 1.5f, MixArgb(col(kSkin), 0xFF000000, 50));
    } else {
        im.FillCircle(64, 67, index == 0 ? 7.0f : 5.5f, col(kCheek));
    }
    im.DrawLine(55, 78, 64, 82, 3, col(kMouth));
    im.DrawLine(64, 82, 73, 78, 3, col(kMouth));
    if (index == 0) {
        // Bobble cap.
        im.FillRoundRect(34, 30, 60, 18, 8, col(kHair));
        im.FillRoundRect(36, 40, 56, 8, 3, col(kTrim));
        im.FillCircle(64, 28, 18, col(kHair));
        im.FillCircle(66, 12, 7, col(kTrim));
    } else if (index == 1) {
        // Beard.
        im.FillCircle(64, 86, 18, col(kHair));
        im.FillRoundRect(46, 76, 36, 14, 6, col(kHair));
        im.DrawLine(56, 80, 72, 80, 3, col(kMouth));
    } else {
        // Wizard's hat and beard.
        im.FillRoundRect(22, 38, 84, 9, 4, col(kTop));
        im.FillTriangle(38, 42, 90, 42, 70, 2, col(kTop));
        im.FillRoundRect(40, 36, 48, 6, 2, col(kTrim));
        im.FillCircle(58, 24, 2.5f, col(kTrim));
        im.FillCircle(72, 16, 2, col(kTrim));
        im.FillTriangle(48, 80, 80, 80, 64, 120, col(kHair));
        im.FillCircle(64, 82, 12, col(kHair));
    }
    return im;
}

bool WriteSoundsAndIcon(C_DEMO_OUTPUT& out, const std::string& folder, const C_LOOK& look,
                        int index) {
    for (const C_CLIP& clip : Clips()) {
        if (!out.Write(folder + "Sounds/" + kSlotNames[clip.slot] + ".wav",
                       EncodeWav(SlotSound(index, clip.slot)))) {
            return false;
        }
    }
    const std::vector<uint8_t> icon = EncodeTga32(SelectionIcon(look, index));
    return !icon.empty() && out.Write(folder + "Selection" + look.name + ".tga", icon);
}

bool WriteCharacter(C_DEMO_OUTPUT& out, int index) {
    const C_LOOK& look = kLooks[index];
    const std::string folder = std::string("Data/Base/") + look.name + "/";
    if (!WriteModel(out, folder, look, index)) {
        return false;
    }
    for (const C_CLIP& clip : Clips()) {
        if (!WriteAnimation(out, folder, look, index, clip)) {
            return false;
        }
        if (!clip.morph.empty() &&
            !out.Write(folder + kSlotNames[clip.slot] + ".vmh", MorphText(look.name, clip))) {
            return false;
        }
    }
    return WriteSoundsAndIcon(out, folder, look, index);
}

}  // namespace

bool GenerateCharacters(C_DEMO_OUTPUT& out) {
    for (int i = 0; i < 3; ++i) {
        if (!WriteCharacter(out, i)) {
            std::fprintf(stderr, "demogen: character %s failed\n", kLooks[i].name);
            return false;
        }
    }
    return true;
}
