// The demo characters as the game loads them: the model with its skeleton, head and skin, every
// animation file of the slot table bound to the model and moving it, every facial morph with
// targets that fit the head; and the same bytes on every run.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "characters/animation_slots.h"
#include "characters/character_facts.h"
#include "engine/animation/animation.h"
#include "engine/animation/animation_track.h"
#include "engine/animation/bone.h"
#include "engine/animation/morph.h"
#include "engine/formats/model_loader.h"
#include "engine/formats/morph_file.h"
#include "engine/pictures/picture.h"
#include "engine/pictures/tga_reader.h"
#include "engine/render/mesh.h"
#include "engine/render/render_context.h"
#include "engine/scene/gro3d.h"
#include "engine/scene/node.h"
#include "io/byte_cursor.h"
#include "tools/demogen/demo_output.h"

namespace {

namespace fs = std::filesystem;

// The slots that name files.
const std::span<const char* const> kSlots(kSlotNames, kSlotFileCount);

// Maps the path of each regular file below root to its full content. Keys are relative to root and
// use forward slashes, so trees made in different folders compare by key: /tmp/a/Data/x.wav under
// root /tmp/a becomes Data/x.wav. Folders get no entry, so an empty one goes unnoticed.
std::map<std::string, std::string> ReadTree(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            files[fs::relative(entry.path(), root).generic_string()] = bytes.str();
        }
    }
    return files;
}

// A file that cannot be opened gives an empty string, just as an empty file does, so callers have
// to judge by size or content.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

using C_TREE = std::unique_ptr<C_GRO3D>;

// The root folder and its flags are static, chosen once for the suite and then read by the tests.
// SetUpTestSuite only records whether generation worked; the tests assert s_generated before they
// touch a file.
class DemoCharacters : public ::testing::Test {
protected:
    // The characters as the build made them in the run-time folder; a build that has not run
    // the generator (only this test built) gets them made into a folder of its own.
    static void SetUpTestSuite() {
        const fs::path dist = fs::path(VORN_BINARY_DIR) / "dist";
        // One file is probed as the sign that the build has made the characters. On this path
        // s_own stays false, so the teardown leaves the build's folder alone.
        if (fs::exists(dist / "Data/Base/Quimbel/Base.x")) {
            s_root = dist;
            s_generated = true;
            return;
        }
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        s_root = fs::temp_directory_path() / ("demogen_characters_" + std::to_string(getpid()));
        // Set before anything is written, so that the teardown also removes what a failed
        // generation leaves behind.
        s_own = true;
        fs::remove_all(s_root);
        C_DEMO_OUTPUT out(s_root.string());
        s_generated = GenerateCharacters(out);
    }
    static void TearDownTestSuite() {
        if (s_own) {
            fs::remove_all(s_root);
        }
    }

    // The result ends in a slash, so callers append a file name or a subfolder directly.
    static std::string Folder(int character) {
        return (s_root / "Data/Base" / kCharacters[character].name).string() + "/";
    }
    // Returns null when the model does not load, which the callers assert. The root node is given
    // the character's name here, after loading.
    static C_TREE LoadBase(C_RENDER_CONTEXT& context, int character) {
        C_TREE model(
            LoadModel(context, (Folder(character) + "Base.x").c_str(), {.geometry = true}));
        if (model) {
            model->SetName(kCharacters[character].name);
        }
        return model;
    }

    static fs::path s_root;
    // False until the files are known to exist: either found in the build folder or generated
    // without error.
    static bool s_generated;
    // True when this process made s_root itself and therefore has to delete it.
    static bool s_own;
};
fs::path DemoCharacters::s_root;
bool DemoCharacters::s_generated = false;
bool DemoCharacters::s_own = false;

// Generates the characters twice into fresh folders, compares the two trees byte by byte, then
// compares them with the tree under s_root that the other tests read.
TEST_F(DemoCharacters, GenerationRepeatsItsBytes) {
#ifdef VORN_SANITIZED
    GTEST_SKIP() << "determinism is checked by the plain build; here the build's own run of the "
                    "generator under the sanitizers covers its memory safety";
#endif
    ASSERT_TRUE(s_generated);
    std::map<std::string, std::string> runs[2];
    for (int run = 0; run < 2; ++run) {
        const fs::path folder =
            fs::temp_directory_path() /
            ("demogen_characters_run" + std::to_string(run) + "_" + std::to_string(getpid()));
        // Leftovers in the folder would be read as output of this run and upset the comparison.
        fs::remove_all(folder);
        C_DEMO_OUTPUT out(folder.string());
        ASSERT_TRUE(GenerateCharacters(out));
        // The tree is read while out is still in scope, so the files have to be complete by the
        // time GenerateCharacters returns.
        runs[run] = ReadTree(folder);
        fs::remove_all(folder);
    }
    // With equal counts, finding each path of the first run in the second proves that both hold
    // the same set of paths; no loop the other way is needed.
    ASSERT_EQ(runs[0].size(), runs[1].size());
    for (const auto& [path, bytes] : runs[0]) {
        const auto it = runs[1].find(path);
        ASSERT_NE(it, runs[1].end()) << path;
        // Compared inside EXPECT_TRUE so that a failure prints the path and not two whole binary
        // files.
        EXPECT_TRUE(it->second == bytes) << path;
        // What the tests below read is what the generator makes now.
        const std::string made = ReadFile((s_root / path).string());
        EXPECT_TRUE(made == bytes) << path << " in " << s_root
                                   << " is not what the generator makes now (was demo_data built?)";
    }
}

TEST_F(DemoCharacters, ModelHasSkeletonHeadAndSkinnedBody) {
    // Declared before the models, so it is destroyed after them.
    C_RENDER_CONTEXT context;
    ASSERT_TRUE(s_generated);
    for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE(kCharacters[c].name);
        const C_TREE model = LoadBase(context, c);
        ASSERT_TRUE(model);
        const std::string name = kCharacters[c].name;
        // The skeleton comes first: placing the character at a dummy uses its first child.
        ASSERT_GT(model->Children().Count(), 1);
        C_NODE* first = model->Children().At(0)->AsNode();
        ASSERT_NE(first, nullptr);
        EXPECT_STREQ(first->Name(), SkeletonRootName(name).c_str());
        // An exact comparison without tolerance: the skeleton root must add no turn or offset of
        // its own to the bones below it.
        EXPECT_TRUE(first->LocalMatrix() == C_MATRIX::Identity());

        C_NODE* head = model->FindByName(HeadNodeName(name));
        ASSERT_NE(head, nullptr);
        C_MESH* headMesh = FirstMesh(head);
        ASSERT_NE(headMesh, nullptr);
        // This is the same mesh, found in the same way, that FacialMorphsFitTheHead attaches the
        // morphs to.
        EXPECT_FALSE(headMesh->HasSkin());
        EXPECT_GT(headMesh->Faces().size(), 500u);

        C_NODE* corps = model->FindByName(name + "Corps");
        ASSERT_NE(corps, nullptr);
        ASSERT_NE(corps->AsGRO3D(), nullptr);
        C_MESH* body = corps->AsGRO3D()->Mesh();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->HasSkin());
        // Texture coordinates are stored per face corner, normals per vertex: 500 triangles need
        // 1500 texture coordinates, however many positions they share.
        EXPECT_EQ(body->TexCoords(0).size(), body->Faces().size() * 3);
        EXPECT_EQ(body->Normals().size(), body->Positions().size());

        // Every limb is a bone with its offset matrix; the bind pose puts the feet on the
        // ground and the head at the character's height.
        for (const char* bone : {"Pelvis", "LThigh", "RCalf", "LForearm", "Head"}) {
            C_NODE* node = model->FindByName(SkeletonRootName(name) + bone);
            ASSERT_NE(node, nullptr) << bone;
            ASSERT_NE(node->AsBone(), nullptr) << bone;
            EXPECT_TRUE(node->AsBone()->HasOffsetMatrix()) << bone;
        }
        // Starts above any real vertex. A body without positions would leave it at 1e9 and fail
        // the ground check below.
        float low = 1e9f;
        for (const C_VECTOR3& p : body->Positions()) {
            low = std::min(low, p.y);
        }
        EXPECT_NEAR(low, 0.0f, 1.0f);
    }
    // Quimbel's staff, where the game hangs the sparkles of his emitter.
    const C_TREE quimbel = LoadBase(context, 2);
    ASSERT_TRUE(quimbel);
    C_NODE* stick = quimbel->FindByName("QuimbelStick");
    ASSERT_NE(stick, nullptr);
    EXPECT_NE(FirstMesh(stick), nullptr);
}

// Takes each slot through the steps of loading, binding, attaching and playing on one model per
// character, and checks the pose at the start, after a quarter and, for slots that do not repeat,
// past the end.
TEST_F(DemoCharacters, EverySlotBindsToTheModelAndMoves) {
    C_RENDER_CONTEXT context;
    ASSERT_TRUE(s_generated);
    for (int c = 0; c < 3; ++c) {
        const std::string name = kCharacters[c].name;
        const C_TREE model = LoadBase(context, c);
        ASSERT_TRUE(model);
        for (const char* slot : kSlots) {
            SCOPED_TRACE(name + " " + slot);
            C_TREE tree =
                LoadModel(context, (Folder(c) + slot + ".x").c_str(), {.animations = true});
            ASSERT_NE(tree, nullptr);
            TM_REF<C_ANIMATION> source =
                TM_REF<C_ANIMATION>::Adopt(C_ANIMATION::FromTree(std::move(tree)));
            // The slot is a C string, so it is wrapped in std::string to compare the text and not
            // the pointers.
            const bool walk = std::string(slot) == "WALK" || std::string(slot) == "RUN";
            if (walk) {
                // As the game does on loading; the file is made so that this stands it upright.
                ASSERT_TRUE(source->RotateAboutZ(SkeletonRootName(name).c_str(), 1.5707964f));
            }
            // Bound after the turn above, so the bound animation is made from the source already
            // stood upright.
            TM_REF<C_ANIMATION> bound =
                TM_REF<C_ANIMATION>::Adopt(C_ANIMATION::Bind(model.get(), source.Get(), nullptr));
            ASSERT_TRUE(bound);
            // Every bone is driven, so no pose of an earlier slot is left behind.
            EXPECT_EQ(bound->Entries().size(), 18u);
            const bool repeats =
                walk || std::string(slot) == "HOLD" || std::string(slot) == "READY";
            bound->SetRepeat(repeats);
            SetAnimation(model.get(), bound.Get());
            C_NODE* root = model->FindByName(SkeletonRootName(name));
            ASSERT_NE(root, nullptr);
            // No update has run yet, so this is the pose that stands right after SetAnimation.
            // Only the 3x3 rotation part is compared with the identity; the root may still be
            // moved.
            const C_MATRIX& rootPose = root->LocalMatrix();
            for (int i = 0; i < 3; ++i) {
                for (int j = 0; j < 3; ++j) {
                    EXPECT_NEAR(rootPose.m[i][j], i == j ? 1.0f : 0.0f, 1e-5f);
                }
            }
            // A quarter of the way through, the legs of a walk swing and every other slot
            // moves some bone away from its first pose.
            std::vector<C_MATRIX> start;
            for (const C_ANIMATION::C_ENTRY& e : bound->Entries()) {
                // Copies the matrices, because the updates below change the nodes' own ones.
                start.push_back(e.target->LocalMatrix());
            }
            // The duration of this one track serves as the length of the whole slot.
            const C_ANIM_TRACK* track = bound->Entries()[1].track;
            ASSERT_NE(track, nullptr);
            UpdateAnimation(model.get(), 1);
            // Times are absolute and the update at 1 is the starting point, so a quarter is added
            // to 1: a duration of 704 gives 177.
            UpdateAnimation(model.get(), 1 + static_cast<uint32_t>(track->duration / 4));
            float moved = 0.0f;
            for (size_t i = 0; i < start.size(); ++i) {
                const C_MATRIX& now = bound->Entries()[i].target->LocalMatrix();
                for (int r = 0; r < 3; ++r) {
                    for (int k = 0; k < 3; ++k) {
                        // Sums the changes of the nine rotation elements over all entries, so the
                        // limit of 0.05 applies to the whole body and not to a single bone.
                        // Translations are not counted.
                        moved += std::fabs(now.m[r][k] - start[i].m[r][k]);
                    }
                }
            }
            C_NODE* thigh = model->FindByName(SkeletonRootName(name) + "LThigh");
            EXPECT_GT(moved, 0.05f);
            if (walk) {
                const size_t at = static_cast<size_t>(
                    std::find_if(
                        bound->Entries().begin(), bound->Entries().end(),
                        [thigh](const C_ANIMATION::C_ENTRY& e) { return e.target == thigh; }) -
                    bound->Entries().begin());
                // start was filled in the order of Entries(), so one index serves both. If no
                // entry drives the thigh, find_if gives end() and the index equals the size, which
                // stops here.
                ASSERT_LT(at, start.size());
                // For a turn about x this element is the sine of the angle, up to sign, so from an
                // upright thigh 0.2 means a swing of about 11.5 degrees.
                EXPECT_GT(std::fabs(thigh->LocalMatrix().m[1][2] - start[at].m[1][2]), 0.2f);
            }
            if (!repeats) {
                // Lies 9 past the end as counted from the start at 1, so cutting the duration to
                // an integer cannot leave the time short: 500.7 gives 510, the end being 501.7.
                UpdateAnimation(model.get(), 10 + static_cast<uint32_t>(track->duration));
                EXPECT_TRUE(bound->Finished());
            }
            // Detached before bound goes out of scope and before the next slot is attached to the
            // same model.
            SetAnimation(model.get(), nullptr);
        }
    }
}

// NODE's matrix in the model's space (its local matrices up to, not including, ROOT).
C_MATRIX ModelMatrix(const C_NODE* node, const C_NODE* root) {
    C_MATRIX m = C_MATRIX::Identity();
    for (; node != nullptr && node != root; node = node->Parent()) {
        // Vectors are rows, so the node's own matrix stands leftmost and each parent's is
        // multiplied on the right: foot, then calf, then thigh. The other order would apply the
        // parents first.
        m = m * node->LocalMatrix();
    }
    return m;
}

// Samples the ankle positions at four points of the cycle, to see that the legs reach the ground
// and, for the walks, that the feet spread.
TEST_F(DemoCharacters, FeetStepOnTheGround) {
    C_RENDER_CONTEXT context;
    ASSERT_TRUE(s_generated);
    const struct {
        const char* file;
        bool walk;
        float stride;  // the least distance between the feet along the walk at a quarter cycle
    } kCases[] = {
        {"Walk", true, 8.0f}, {"Run", true, 15.0f}, {"HOLD", false, 0.0f}, {"READY", false, 0.0f}};
    for (int c = 0; c < 3; ++c) {
        const std::string name = kCharacters[c].name;
        const C_TREE model = LoadBase(context, c);
        ASSERT_TRUE(model);
        for (const auto& k : kCases) {
            SCOPED_TRACE(name + " " + k.file);
            C_TREE tree =
                LoadModel(context, (Folder(c) + k.file + ".x").c_str(), {.animations = true});
            ASSERT_NE(tree, nullptr);
            TM_REF<C_ANIMATION> source =
                TM_REF<C_ANIMATION>::Adopt(C_ANIMATION::FromTree(std::move(tree)));
            if (k.walk) {
                ASSERT_TRUE(source->RotateAboutZ(SkeletonRootName(name).c_str(), 1.5707964f));
            }
            TM_REF<C_ANIMATION> bound =
                TM_REF<C_ANIMATION>::Adopt(C_ANIMATION::Bind(model.get(), source.Get(), nullptr));
            ASSERT_TRUE(bound);
            SetAnimation(model.get(), bound.Get());
            const float cycle = bound->Entries()[1].track->duration;
            const C_NODE* left = model->FindByName(SkeletonRootName(name) + "LFoot");
            const C_NODE* right = model->FindByName(SkeletonRootName(name) + "RFoot");
            ASSERT_TRUE(left != nullptr && right != nullptr);
            UpdateAnimation(model.get(), 1);
            for (int step = 1; step <= 4; ++step) {
                // Steps 1 to 4 are a quarter, half, three quarters and the full cycle; a cycle of
                // 704 is sampled at 177, 353, 529 and 705.
                UpdateAnimation(model.get(), 1 + static_cast<uint32_t>(cycle * step / 4.0f));
                // The origin of the foot's own space, carried into model space, is the position of
                // the joint.
                const C_VECTOR3 l = Vec3TransformCoord({0, 0, 0}, ModelMatrix(left, model.get()));
                const C_VECTOR3 r = Vec3TransformCoord({0, 0, 0}, ModelMatrix(right, model.get()));
                // The ankles: one stays near the ground, none goes under it.
                EXPECT_LT(std::min(l.y, r.y), 14.0f) << "step " << step;
                EXPECT_GT(std::min(l.y, r.y), -2.0f) << "step " << step;
                // The stride is asked for at one and three quarters of the cycle only. The
                // absolute value lets either foot lead.
                if (k.walk && step % 2 == 1) {
                    EXPECT_GT(std::fabs(l.z - r.z), k.stride) << "step " << step;
                }
            }
            SetAnimation(model.get(), nullptr);
        }
    }
}

TEST_F(DemoCharacters, FacialMorphsFitTheHead) {
    C_RENDER_CONTEXT context;
    ASSERT_TRUE(s_generated);
    for (int c = 0; c < 3; ++c) {
        const std::string name = kCharacters[c].name;
        const C_TREE model = LoadBase(context, c);
        ASSERT_TRUE(model);
        C_MESH* head = FirstMesh(model->FindByName(HeadNodeName(name)));
        ASSERT_NE(head, nullptr);
        int morphs = 0;
        for (const char* slot : kSlots) {
            const std::string path = Folder(c) + slot + ".vmh";
            // A slot may go without a facial morph; the count after the loop keeps too many from
            // being absent.
            if (!fs::exists(path)) {
                continue;
            }
            SCOPED_TRACE(path);
            ++morphs;
            const std::unique_ptr<C_MORPH> morph = ReadMorphFile(context, path.c_str());
            ASSERT_TRUE(morph);
            ASSERT_GE(morph->Keys().size(), 2u);
            EXPECT_FLOAT_EQ(morph->EndTime(), morph->Keys().back().time);
            // Target 0 is left out of the check; each later one must exist and have as many
            // positions as the head.
            for (size_t t = 1; t < morph->Targets().size(); ++t) {
                ASSERT_NE(morph->Targets()[t], nullptr);
                EXPECT_EQ(morph->Targets()[t]->Positions().size(), head->Positions().size());
            }
            // Played to its end, it comes back to the neutral face (or holds the face of an
            // idle pose).
            morph->Attach(head);
            // EndTime is in key units and kRate is units per second, so the quotient is seconds;
            // the extra 0.1 carries the morph past its last key.
            morph->Advance(morph->EndTime() / C_MORPH::kRate + 0.1f);
            EXPECT_TRUE(morph->Finished());
        }
        EXPECT_GE(morphs, 12);
    }
}

TEST_F(DemoCharacters, SixteenSoundsWithWalksInStep) {
    ASSERT_TRUE(s_generated);
    for (int c = 0; c < 3; ++c) {
        for (const char* slot : kSlots) {
            const std::string path = Folder(c) + "Sounds/" + slot + ".wav";
            SCOPED_TRACE(path);
            const std::string wav = ReadFile(path);
            // A plain WAV header takes 44 bytes, so this keeps the reads at offsets 28 and 40
            // inside the string and demands some samples after it.
            ASSERT_GT(wav.size(), 44u);
            EXPECT_EQ(wav.substr(0, 4), "RIFF");
            EXPECT_EQ(wav.substr(8, 4), "WAVE");
            const auto* bytes = reinterpret_cast<const uint8_t*>(wav.data());
            const uint32_t byteRate = ReadLe32(bytes, 28);
            ASSERT_GT(byteRate, 0u);
            // Offset 40 holds the size of the sample data when the data chunk directly follows a
            // 16-byte format chunk. At 44100 bytes a second, 31046 bytes last 0.704 seconds.
            const float seconds =
                static_cast<float>(ReadLe32(bytes, 40)) / static_cast<float>(byteRate);
            // The step loops last one cycle of their animation at the game's key durations
            // (22 ms a key for Walk.x's 32 keys, 25 ms for Run.x's 20).
            if (std::string(slot) == "WALK") {
                EXPECT_NEAR(seconds, 0.704f, 0.002f);
            } else if (std::string(slot) == "RUN") {
                EXPECT_NEAR(seconds, 0.5f, 0.002f);
            } else {
                EXPECT_GE(seconds, 0.5f);
            }
        }
    }
}

TEST_F(DemoCharacters, SelectionIconIsARoundBadge) {
    ASSERT_TRUE(s_generated);
    for (int c = 0; c < 3; ++c) {
        const std::string tga = ReadFile(Folder(c) + "Selection" + kCharacters[c].name + ".tga");
        const std::unique_ptr<C_PICTURE> icon =
            ReadTgaPicture(reinterpret_cast<const uint8_t*>(tga.data()), tga.size());
        ASSERT_TRUE(icon) << kCharacters[c].name;
        EXPECT_EQ(icon->Width(), 128u);
        EXPECT_EQ(icon->Height(), 128u);
        // The top byte of an ARGB value is its alpha: the corner must be fully transparent and the
        // middle fully opaque, as a disc in a square picture gives.
        EXPECT_EQ(icon->GetArgb(0, 0) >> 24, 0u);
        EXPECT_EQ(icon->GetArgb(64, 64) >> 24, 0xFFu);
    }
}

}  // namespace
