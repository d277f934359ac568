// Morph files: targets, keys, playback and the target path rule.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/animation/morph.h"
#include "engine/formats/morph_file.h"
#include "engine/render/mesh.h"
#include "engine/render/render_context.h"

namespace {

const std::string kDir = VORN_FIXTURES_DIR "/engine/x/";

// Holds the mesh a morph is attached to. Attach gets a plain pointer to it, so TearDown lets go of
// the morph before the mesh.
class MorphTest : public ::testing::Test {
protected:
    void SetUp() override { mesh = TM_REF<C_MESH>::Adopt(C_MESH::New()); }
    void TearDown() override {
        morph.reset();
        mesh.Reset();
    }
    TM_REF<C_MESH> mesh;
    std::unique_ptr<C_MORPH> morph;
};

// The keys span 0 to 30 and time runs at 30 per second: half a second is 15, so the factor is 15 /
// 30 = 0.5. The first key has no mesh of its own, which is why MeshA is null there.
TEST_F(MorphTest, HalfWayAfterHalfASecondAndStopsOnTheLastKey) {
    C_RENDER_CONTEXT context;
    morph = ReadMorphFile(context, (kDir + "face.vmh").c_str());
    ASSERT_TRUE(morph);
    ASSERT_EQ(morph->Keys().size(), 2u);
    EXPECT_EQ(morph->TargetModelCount(), 1u);
    EXPECT_EQ(morph->VertexCount(), 3);
    EXPECT_FLOAT_EQ(morph->EndTime(), 30.0f);
    C_MESH* smile = morph->Keys()[1].mesh;
    ASSERT_NE(smile, nullptr);
    EXPECT_TRUE(smile->TweenDrawing());
    morph->Attach(mesh.Get());
    morph->Advance(0.5f);
    EXPECT_FLOAT_EQ(morph->Factor(), 0.5f);
    EXPECT_EQ(morph->MeshA(), nullptr);
    EXPECT_EQ(morph->MeshB(), smile);
    // Time is now exactly 30: the last key becomes mesh A with factor 0.
    morph->Advance(0.5f);
    EXPECT_EQ(morph->MeshA(), smile);
    EXPECT_FLOAT_EQ(morph->Factor(), 0.0f);
    // Past the end both sides are the last mesh, so the blend shows it whatever the factor.
    morph->Advance(0.1f);
    EXPECT_TRUE(morph->Finished());
    EXPECT_EQ(morph->MeshA(), smile);
    EXPECT_EQ(morph->MeshB(), smile);
}

// 1.25 seconds is time 37.5; less the length of 30 that leaves 7.5, a factor of 7.5 / 30 = 0.25.
TEST_F(MorphTest, RepeatingWrapsToTheStart) {
    C_RENDER_CONTEXT context;
    morph = ReadMorphFile(context, (kDir + "face.vmh").c_str());
    ASSERT_TRUE(morph);
    morph->SetRepeat(true);
    morph->Attach(mesh.Get());
    morph->Advance(1.25f);
    EXPECT_FALSE(morph->Finished());
    EXPECT_NEAR(morph->CurrentTime(), 7.5f, 1e-4f);
    EXPECT_NEAR(morph->Factor(), 0.25f, 1e-5f);
}

TEST_F(MorphTest, BadFilesStopWhereTheyGoWrong) {
    C_RENDER_CONTEXT context;
    // The text, whether a morph comes out of it, and how many keys it keeps. The second number of
    // a MorphKey is its target: "1 5" asks for target 5 where only 0 is defined, so the key before
    // it stays and reading stops. A target file that cannot be loaded gives no morph at all.
    struct {
        const char* text;
        bool morph;
        size_t keys;
    } const cases[] = {
        {"MorphKey 0 0", false, 0},
        {"MorphO3D 1 \"base.x\" MorphKeyNumber 1", false, 0},
        {"MorphO3D 0 \"x\" MorphKeyNumber 2 MorphKey 0 0 MorphKey 1 5", true, 1},
        {"MorphO3D 0 \"x\" MorphO3D 1 \"missing.x\" MorphKeyNumber 1", false, 0},
        {"MorphKeyNumber 2000000000 MorphEnd", true, 0},
        {"MORPHO3D 0 \"x\" morphkeynumber 1 MorphKey 3 0 MorphEnd 9", true, 1},
    };
    for (const auto& c : cases) {
        const std::string text = c.text;
        auto m =
            ReadMorphText(context, kDir + "t.vmh", text.data(), static_cast<uint32_t>(text.size()));
        EXPECT_EQ(m != nullptr, c.morph) << c.text;
        if (m) {
            EXPECT_EQ(m->Keys().size(), c.keys) << c.text;
        }
    }
}

// Ignores the folder and the morph file's path.
std::string OtherFolder(std::string_view name, std::string_view, std::string_view) {
    return std::string(VORN_FIXTURES_DIR "/engine/x/") + std::string(name);
}

// The morph text claims to lie in "elsewhere", so smile.x can only be found through the installed
// rule. The first check, made before that, shows the default: the folder followed by the name.
TEST_F(MorphTest, TargetPathRuleIsUsedWhenInstalled) {
    C_RENDER_CONTEXT context;
    const std::string text = "MorphO3D 0 \"x\" MorphO3D 1 \"smile.x\" MorphKeyNumber 1";
    EXPECT_EQ(MorphTargetPath(context, "a.x", "..\\Data\\", "..\\Data\\m.vmh"), "..\\Data\\a.x");
    context.SetMorphTargetPathRule(OtherFolder);
    auto m =
        ReadMorphText(context, "elsewhere/m.vmh", text.data(), static_cast<uint32_t>(text.size()));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->TargetModelCount(), 1u);
}

}  // namespace
