// Every shape of the fixed-function programs compiles and links on the driver: each switch of
// C_FFP_KEY alone and the combinations the engine draws with.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/gl/ffp_program.h"
#include "engine/render/gl/gl_api.h"
#include "tests/engine/golden.h"

namespace {

void* GetProc(const char* name, void* window) {
    return static_cast<platform::C_GL_WINDOW*>(window)->GetProcAddress(name);
}

// Empty when the program links, else the driver's log.
std::string Link(const C_GL_API& gl, const C_FFP_KEY& key) {
    std::string log;
    const GLuint program = LinkFfpProgram(gl, key, 256, &log);
    gl.DeleteProgram(program);
    return program != 0 ? std::string() : log;
}

TEST(GlShadersTest, EveryProgramShapeLinks) {
    platform::C_WINDOW_SETTINGS settings;
    settings.width = 16;
    settings.height = 16;
    settings.hidden = true;
    std::string error;
    auto window = platform::C_GL_WINDOW::Create(settings, &error);
    ASSERT_NE(window, nullptr) << error;
    C_GL_API gl;
    ASSERT_TRUE(gl.Load(GetProc, window.get(), nullptr));

    std::vector<C_FFP_KEY> keys;
    keys.push_back({});
    for (int stages = 1; stages <= 4; ++stages) {
        C_FFP_KEY key;
        key.stageCount = uint8_t(stages);
        keys.push_back(key);
    }
    for (int matrices = 1; matrices <= 4; ++matrices) {
        C_FFP_KEY key;
        key.lighting = true;
        key.blendMatrices = uint8_t(matrices);
        keys.push_back(key);
    }
    C_FFP_KEY key;
    key.lighting = true;
    key.specular = true;
    key.stageCount = 1;
    key.alphaTest = true;
    keys.push_back(key);  // a lit, textured, alpha-tested mesh
    key = {};
    key.lighting = true;
    key.tween = true;
    key.stageCount = 1;
    keys.push_back(key);  // a morph
    key = {};
    key.pretransformed = true;
    key.stageCount = 2;
    key.specular = true;
    keys.push_back(key);  // screen-space vertices
    for (const C_FFP_KEY& k : keys) {
        SCOPED_TRACE(testing::Message() << "key " << k.Packed());
        EXPECT_EQ(Link(gl, k), "");
    }
}

}  // namespace
