#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/formats/model_md2.h"
#include "engine/render/mesh.h"
#include "engine/render/recording_device.h"
#include "engine/render/render_context.h"
#include "engine/render/texture.h"
#include "engine/render/view.h"
#include "engine/scene/gro3d.h"
#include "tests/engine/models_test_support.h"

namespace {

using namespace models_test;

// Reads BYTES in CONTEXT; by default in one without a view, where no skin can be made.
C_ROOT Read(const std::string& bytes, C_RENDER_CONTEXT* context = nullptr) {
    C_RENDER_CONTEXT noView;
    return C_ROOT(ReadMd2Model(context ? *context : noView, Bytes(bytes),
                               static_cast<uint32_t>(bytes.size())));
}

// Header field I (skin width 2, skins 5, vertices 6, coordinates 7, triangles 8, frames 10).
std::string WithField(std::string file, size_t i, int32_t value) {
    file.replace(i * 4, 4, U32(static_cast<uint32_t>(value)));
    return file;
}

TEST(ModelMd2Test, TwoFramesShareFacesAndCoordinates) {
    const C_ROOT root = Read(ReadFixture("two_frames.md2"));
    ASSERT_NE(root, nullptr);
    const std::vector<C_MESH*> frames = Md2FrameMeshes(*root);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(root->Mesh(), frames[0]);
    for (const C_MESH* mesh : frames) {
        ASSERT_EQ(mesh->Positions().size(), 4u);
        ASSERT_EQ(mesh->Faces().size(), 2u);
        // Triangle (0, 1, 2) is stored as (2, 1, 0), its coordinates likewise.
        EXPECT_EQ(mesh->Faces()[0].v[0], 2);
        EXPECT_EQ(mesh->Faces()[0].v[1], 1);
        EXPECT_EQ(mesh->Faces()[0].v[2], 0);
        ASSERT_EQ(mesh->TexCoords(0).size(), 6u);
        EXPECT_FLOAT_EQ(mesh->TexCoords(0)[0].x, 1.0f);  // (64, 32) over the 64 x 32 skin
        EXPECT_FLOAT_EQ(mesh->TexCoords(0)[0].y, 1.0f);
        EXPECT_FLOAT_EQ(mesh->TexCoords(0)[2].x, 0.0f);
        EXPECT_EQ(mesh->Texture(0), nullptr);  // no view: the fixed skin cannot be loaded
    }
    // scale x byte + translate, no axis change: vertex 2 is (10, 10, 10 f) x 0.5 + (f, 0, -1).
    EXPECT_EQ(frames[0]->Positions()[2], (C_VECTOR3{5, 5, -1}));
    EXPECT_EQ(frames[1]->Positions()[2], (C_VECTOR3{6, 5, 4}));
}

TEST(ModelMd2Test, FixedSkinWhenItCanBeLoaded) {
    C_RENDER_CONTEXT context;
    context.CreateView(std::make_unique<C_RECORDING_DEVICE>(), C_VIEW_SETTINGS{});
    const std::string bmp = TinyBmp();
    TM_REF<C_TEXTURE> skin = TM_REF<C_TEXTURE>::Adopt(
        C_TEXTURE::FromMemory(context, kMd2Texture, Bytes(bmp), bmp.size()));
    ASSERT_NE(skin, nullptr);
    {
        const C_ROOT root = Read(ReadFixture("two_frames.md2"), &context);
        for (const C_MESH* mesh : Md2FrameMeshes(*root)) {
            EXPECT_EQ(mesh->Texture(0), skin.Get());
        }
    }
    EXPECT_EQ(skin->RefCount(), 1);  // the count is what is tested: the root let go of its own
}

TEST(ModelMd2Test, CountsAndSizesThatDoNotFit) {
    const std::string file = ReadFixture("two_frames.md2");
    ASSERT_EQ(file.size(), 68u + 64 + 16 + 24 + 2 * 56);
    struct C_CASE {
        const char* what;
        std::string bytes;
        size_t frames;
        size_t faces;
    };
    std::string badIndex = file;
    badIndex.replace(68 + 64 + 16 + 12, 2, U16(4));  // triangle 1 names vertex 4 of 4
    std::string badCoord = file;
    badCoord.replace(68 + 64 + 16 + 6, 2, U16(999));  // a coordinate index past the list
    const C_CASE cases[] = {
        {"sound", file, 2, 2},
        {"last frame cut", file.substr(0, file.size() - 1), 1, 2},
        {"more frames than the data", WithField(file, 10, 1000), 2, 2},
        {"negative frames", WithField(file, 10, -5), 0, 2},
        {"more triangles than the data", WithField(file, 8, 100000), 0, 2},
        {"more skins than the data", WithField(file, 5, 0x7FFFFFFF), 0, 0},
        {"more coordinates than the data", WithField(file, 7, 1 << 30), 0, 0},
        {"vertex count too large for the frames", WithField(file, 6, 1 << 28), 0, 2},
        {"negative vertex count", WithField(file, 6, -4), 2, 0},
        {"face index past the vertices", badIndex, 2, 1},
        {"coordinate index past the list", badCoord, 2, 2},
        {"zero skin size", WithField(WithField(file, 2, 0), 3, 0), 2, 2},
    };
    for (const C_CASE& c : cases) {
        const C_ROOT root = Read(c.bytes);
        ASSERT_NE(root, nullptr) << c.what;
        const std::vector<C_MESH*> frames = Md2FrameMeshes(*root);
        EXPECT_EQ(frames.size(), c.frames) << c.what;
        if (!frames.empty()) {
            EXPECT_EQ(frames[0]->Faces().size(), c.faces) << c.what;
            EXPECT_EQ(frames[0]->TexCoords(0).size(), 3 * c.faces) << c.what;
        }
    }
    EXPECT_EQ(Read(file.substr(0, 67)), nullptr);
    C_RENDER_CONTEXT noView;
    EXPECT_EQ(ReadMd2Model(noView, nullptr, 1000), nullptr);
}

TEST(ModelMd2Test, FramesStopAtTheMemoryBudget) {
    // Many triangles copied into many frames of no vertices would cost far more than the file.
    std::string file = std::string(68, '\0');
    file = WithField(file, 6, 1);
    file = WithField(file, 8, 2000);
    file = WithField(file, 10, 2000);
    file += std::string(12 * 2000 + 44 * 2000, '\0');
    const C_ROOT root = Read(file);
    ASSERT_NE(root, nullptr);
    const size_t frames = Md2FrameMeshes(*root).size();
    EXPECT_GT(frames, 0u);
    EXPECT_LT(frames, 2000u);
}

}  // namespace
