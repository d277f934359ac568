// The OpenGL back end's emulation of the fixed-function pipeline, one behaviour at a time,
// read back pixel by pixel. Views and projections are the identity, so positions are clip
// coordinates: x and y in [-1, 1] with y up, z in [0, 1].

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "tests/engine/golden.h"

using namespace d3d;

namespace {

// Draws a few triangles at a time through C_GL_DEVICE into a 64 x 64 target and checks the colour
// of single pixels. The fixture gives every test a new renderer with an open scene on a black
// target, and with lighting, culling and texture stages off, so a test sets only the states it is
// about. Draw puts vertices in a buffer and draws them; the first Pixel call ends the scene and
// captures the image that later reads share. To draw again after a read, a test calls NextFrame,
// which clears the target but leaves render states, lights and textures as they were.
constexpr uint32_t kSize = 64;

// The members lie in the order that FVF_XYZ | FVF_DIFFUSE prescribes, 16 bytes without padding;
// Draw passes sizeof as the stride, so a member added here would break the format.
struct C_COLORED_VERTEX {
    float x, y, z;
    uint32_t diffuse;
};
// Matches FVF_XYZ | FVF_NORMAL, 24 bytes. It holds no colour, so a lit face gets its colour from
// material and lights.
struct C_LIT_VERTEX {
    float x, y, z;
    float nx, ny, nz;
};
// Matches kTexturedFvf: position, colour, then one pair of texture coordinates, in this order.
struct C_TEXTURED_VERTEX {
    float x, y, z;
    uint32_t diffuse;
    float u, v;
};

// The result is a signed int so that RgbNear can subtract two channels and take the absolute
// value; unsigned values would wrap round. Channel(0x336699, 16) is 0x33.
int Channel(uint32_t argb, int shift) {
    return int((argb >> shift) & 0xFF);
}

// Red, green and blue of a pixel within one step of rounding.
::testing::AssertionResult RgbNear(uint32_t actual, uint32_t expected, int tolerance = 1) {
    // Alpha is not compared, so an expected colour can be written without it: 0x336699 matches a
    // pixel 0xFF336699. With the default tolerance 0x7F passes for 0x80; with 0 the channels must
    // be equal.
    for (int shift : {16, 8, 0}) {
        if (std::abs(Channel(actual, shift) - Channel(expected, shift)) > tolerance) {
            return ::testing::AssertionFailure() << std::hex << "pixel 0x" << (actual & 0xFFFFFF)
                                                 << ", expected 0x" << (expected & 0xFFFFFF);
        }
    }
    return ::testing::AssertionSuccess();
}

class GlDeviceTest : public ::testing::Test {
protected:
    // Runs before each test. A failed ASSERT here ends the set-up, and the test body is then not
    // run, so the tests can use m_device without checking it.
    void SetUp() override {
        std::string error;
        m_renderer = C_GOLDEN_RENDERER::Create(kSize, kSize, &error);
        ASSERT_NE(m_renderer, nullptr) << error;
        // Points at the renderer's own device, so it is good only as long as m_renderer lives.
        m_device = &m_renderer->Device();
        // Direct3D starts with lighting on, counter-clockwise culling and a first stage that
        // modulates. These lines switch all that off so that vertex colours reach the target
        // unchanged.
        m_device->SetRenderState(RS_LIGHTING, 0);
        m_device->SetRenderState(RS_CULLMODE, CULL_NONE);
        m_device->SetTextureStageState(0, TSS_COLOROP, TOP_DISABLE);
        m_device->SetTextureStageState(0, TSS_ALPHAOP, TOP_DISABLE);
        // The stencil is cleared to 0 here, and NextFrame does not clear it again.
        ASSERT_EQ(
            m_device->Clear(CLEAR_TARGET | CLEAR_ZBUFFER | CLEAR_STENCIL, 0xFF000000u, 1.0f, 0),
            OK);
        ASSERT_EQ(m_device->BeginScene(), OK);
    }

    // Draws VERTICES (a triangle list of the format FVF) from a new vertex buffer.
    template <typename T>
    E_RESULT Draw(uint32_t fvf, const std::vector<T>& vertices) {
        // The buffer lives only for this call. T must be laid out as FVF says, since its size is
        // the stride.
        auto buffer = Buffer(vertices);
        m_device->SetVertexShader(fvf);
        m_device->SetStreamSource(0, buffer.get(), sizeof(T));
        // The division rounds down, so vertices left over after the last whole triangle are not
        // drawn.
        const E_RESULT result =
            m_device->DrawPrimitive(PT_TRIANGLELIST, 0, uint32_t(vertices.size() / 3));
        // Stream 0 is emptied before the buffer is destroyed at the return, so the device is not
        // left with a stream that is gone.
        m_device->SetStreamSource(0, nullptr, 0);
        return result;
    }

    template <typename T>
    std::unique_ptr<C_DEVICE_BUFFER> Buffer(const std::vector<T>& items) {
        // The caller owns the buffer and has to keep it until its last draw.
        auto buffer =
            m_device->CreateVertexBuffer(uint32_t(items.size() * sizeof(T)), 0, 0, POOL_MANAGED);
        uint8_t* bytes = buffer->Lock();
        // Copying raw bytes is right because the vertex types used here are plain structs of
        // numbers.
        std::memcpy(bytes, items.data(), items.size() * sizeof(T));
        buffer->Unlock();
        return buffer;
    }

    // A rectangle from (x0, y0) to (x1, y1) as two clockwise triangles.
    static std::vector<C_COLORED_VERTEX> Rect(float x0, float y0, float x1, float y1, float z,
                                              uint32_t color) {
        // The order is top left, top right, bottom left, then top right, bottom right, bottom
        // left. It is clockwise for x0 < x1 and y0 < y1; exchanging just one pair turns it round,
        // which matters once culling is on.
        return {{x0, y1, z, color}, {x1, y1, z, color}, {x0, y0, z, color},
                {x1, y1, z, color}, {x1, y0, z, color}, {x0, y0, z, color}};
    }

    // Ends the frame (unless a pixel read ended it) and starts a new one on a black target.
    void NextFrame() {
        // Pixel has already ended the scene if it was read; ending it a second time would be a
        // call without an open scene.
        if (!m_captured) {
            ASSERT_EQ(m_device->EndScene(), OK);
        }
        // Without this the next Pixel call would return colours of the frame before.
        m_captured = false;
        // An ASSERT that fails here leaves only this helper; the test that called it goes on.
        ASSERT_EQ(m_device->Clear(CLEAR_TARGET | CLEAR_ZBUFFER, 0, 1.0f, 0), OK);
        ASSERT_EQ(m_device->BeginScene(), OK);
    }

    // Ends the scene and reads the pixel at (x, y), counted from the top left.
    uint32_t Pixel(uint32_t x, uint32_t y) {
        // Only the first read of a frame ends the scene and captures. The checks are EXPECT and
        // not ASSERT because ASSERT returns without a value, which a function that returns a pixel
        // cannot do.
        if (!m_captured) {
            EXPECT_EQ(m_device->EndScene(), OK);
            EXPECT_TRUE(m_renderer->Capture(&m_image));
            m_captured = true;
        }
        // The centre of pixel (x, y) lies at clip x = (x + 0.5) / 32 - 1 and y = 1 - (y + 0.5) /
        // 32. Pixel (16, 32), for example, is at about (-0.48, -0.02), the middle of the left
        // half.
        return m_image.Argb(x, y);
    }

    std::unique_ptr<C_GOLDEN_RENDERER> m_renderer;
    C_GL_DEVICE* m_device = nullptr;
    C_RGBA_IMAGE m_image;
    // True from the first pixel read until NextFrame, which is the time in which no scene is open.
    bool m_captured = false;
};

// The format of C_COLORED_VERTEX; the two have to change together.
constexpr uint32_t kColoredFvf = FVF_XYZ | FVF_DIFFUSE;

TEST_F(GlDeviceTest, ClearFillsTheBackBufferWithTheColour) {
    // The set-up left a scene open, so it is closed for the clear and opened again, because Pixel
    // ends a scene itself.
    ASSERT_EQ(m_device->EndScene(), OK);
    ASSERT_EQ(m_device->Clear(CLEAR_TARGET, 0xFF336699u, 1.0f, 0), OK);
    ASSERT_EQ(m_device->BeginScene(), OK);
    // Two opposite corners show that the clear reached the whole target. Tolerance 0 asks for the
    // exact colour.
    EXPECT_TRUE(RgbNear(Pixel(0, 0), 0x336699, 0));
    EXPECT_TRUE(RgbNear(Pixel(kSize - 1, kSize - 1), 0x336699, 0));
}

TEST_F(GlDeviceTest, CullsCounterClockwiseTrianglesInTheLeftHandedConvention) {
    // The two triangles below share the diagonal and together cover the target, so each corner
    // pixel tells about one of them alone.
    m_device->SetRenderState(RS_CULLMODE, CULL_CCW);
    // Clockwise on screen (y down): top left, top right, bottom left. Drawn.
    ASSERT_EQ(Draw<C_COLORED_VERTEX>(kColoredFvf, {{-1, 1, 0.5f, 0xFFFF0000u},
                                                   {1, 1, 0.5f, 0xFFFF0000u},
                                                   {-1, -1, 0.5f, 0xFFFF0000u}}),
              OK);
    // Counter-clockwise: bottom right, top right, bottom left. Culled.
    ASSERT_EQ(Draw<C_COLORED_VERTEX>(kColoredFvf, {{1, -1, 0.5f, 0xFF00FF00u},
                                                   {1, 1, 0.5f, 0xFF00FF00u},
                                                   {-1, -1, 0.5f, 0xFF00FF00u}}),
              OK);
    // Pixel (4, 4) lies in the first triangle, (60, 60) in the second; the latter stays black
    // because its triangle was culled.
    EXPECT_TRUE(RgbNear(Pixel(4, 4), 0xFF0000, 0));
    EXPECT_TRUE(RgbNear(Pixel(kSize - 4, kSize - 4), 0x000000, 0));
}

TEST_F(GlDeviceTest, CullClockwiseKeepsOnlyCounterClockwiseTriangles) {
    // The same two triangles as in the test before with the culling turned round, so now the first
    // vanishes and the second stays.
    m_device->SetRenderState(RS_CULLMODE, CULL_CW);
    ASSERT_EQ(Draw<C_COLORED_VERTEX>(kColoredFvf, {{-1, 1, 0.5f, 0xFFFF0000u},
                                                   {1, 1, 0.5f, 0xFFFF0000u},
                                                   {-1, -1, 0.5f, 0xFFFF0000u}}),
              OK);
    ASSERT_EQ(Draw<C_COLORED_VERTEX>(kColoredFvf, {{1, -1, 0.5f, 0xFF00FF00u},
                                                   {1, 1, 0.5f, 0xFF00FF00u},
                                                   {-1, -1, 0.5f, 0xFF00FF00u}}),
              OK);
    EXPECT_TRUE(RgbNear(Pixel(4, 4), 0x000000, 0));
    EXPECT_TRUE(RgbNear(Pixel(kSize - 4, kSize - 4), 0x00FF00, 0));
}

struct C_DEPTH_CASE {
    const char* name;
    // Handed unchanged to RS_ZENABLE, RS_ZWRITEENABLE and RS_ZFUNC.
    uint32_t zenable, zwrite, zfunc;
    uint32_t expected;  // colour at the centre after red at z 0.3, then green at z 0.6
};

TEST_F(GlDeviceTest, DepthTestWriteAndFunction) {
    // The depth starts at 1.0. Less-equal: 0.3 passes and is stored, then 0.6 fails, so red stays.
    // Greater: neither 0.3 nor 0.6 exceeds 1.0. Test off: the green drawn last covers the red.
    // Write off: the stored depth stays 1.0, so 0.6 passes as well and green wins.
    const C_DEPTH_CASE cases[] = {
        {"less-equal keeps the nearer", 1, 1, CMP_LESSEQUAL, 0xFF0000},
        {"greater: nothing lies beyond the cleared depth", 1, 1, CMP_GREATER, 0x000000},
        {"test off draws the last", 0, 1, CMP_LESSEQUAL, 0x00FF00},
        {"write off leaves the far one visible", 1, 0, CMP_LESSEQUAL, 0x00FF00},
    };
    for (const C_DEPTH_CASE& c : cases) {
        SCOPED_TRACE(c.name);
        // The depth has to be back at 1.0 for each case. A 0.3 left over from the first would let
        // green through in the second, since 0.6 > 0.3.
        NextFrame();
        m_device->SetRenderState(RS_ZENABLE, c.zenable);
        m_device->SetRenderState(RS_ZWRITEENABLE, c.zwrite);
        m_device->SetRenderState(RS_ZFUNC, c.zfunc);
        ASSERT_EQ(Draw(kColoredFvf, Rect(-1, -1, 1, 1, 0.3f, 0xFFFF0000u)), OK);
        ASSERT_EQ(Draw(kColoredFvf, Rect(-1, -1, 1, 1, 0.6f, 0xFF00FF00u)), OK);
        EXPECT_TRUE(RgbNear(Pixel(32, 32), c.expected, 0));
    }
}

TEST_F(GlDeviceTest, ColourWritesOffLeaveTheColourAndWriteTheDepth) {
    // The left half is drawn for depth alone in front of a green rectangle drawn after it.
    m_device->SetRenderState(RS_COLORWRITEENABLE, 0);
    ASSERT_EQ(Draw(kColoredFvf, Rect(-1, -1, 0, 1, 0.3f, 0xFFFF0000u)), OK);
    // 0xF lets all four channels be written again. The red left depth 0.3 in columns 0 to 31, and
    // there the green at 0.6 now fails.
    m_device->SetRenderState(RS_COLORWRITEENABLE, 0xF);
    ASSERT_EQ(Draw(kColoredFvf, Rect(-1, -1, 1, 1, 0.6f, 0xFF00FF00u)), OK);
    EXPECT_TRUE(RgbNear(Pixel(16, 32), 0x000000, 0)) << "no red written, the green hidden";
    EXPECT_TRUE(RgbNear(Pixel(48, 32), 0x00FF00, 0));
}

TEST_F(GlDeviceTest, AKeptBackBufferComesBackWithItsDepthAndStencil) {
    // Restoring reports false as long as nothing has been saved.
    EXPECT_FALSE(m_device->RestoreBackBuffer()) << "nothing kept yet";
    // The left half: red, at depth 0.3, stencil 5.
    m_device->SetRenderState(RS_STENCILENABLE, 1);
    // The comparison lets every pixel pass, so the replace operation writes 5 wherever the
    // rectangle lies, columns 0 to 31.
    m_device->SetRenderState(RS_STENCILFUNC, CMP_ALWAYS);
    m_device->SetRenderState(RS_STENCILPASS, STENCILOP_REPLACE);
    m_device->SetRenderState(RS_STENCILREF, 5);
    ASSERT_EQ(Draw(kColoredFvf, Rect(-1, -1, 0, 1, 0.3f, 0xFFFF0000u)), OK);
    // The kept copy has red, depth 0.3 and stencil 5 on the left, and black, depth 1.0 and stencil
    // 0 on the right.
    ASSERT_TRUE(m_device->SaveBackBuffer());
    // Colour, depth and stencil are all overwritten, so whatever the left half shows later can
    // only come from the kept copy.
    ASSERT_EQ(m_device->Clear(CLEAR_TARGET | CLEAR_ZBUFFER | CLEAR_STENCIL, 0xFF0000FFu, 1.0f, 0),
              OK);
    // Write masks do not hold the copy back.
    m_device->SetRenderState(RS_COLORWRITEENABLE, 0);
    m_device->SetRenderState(RS_ZWRITEENABLE, 0);
    ASSERT_TRUE(m_device->RestoreBackBuffer());
    // The masks return to normal only after the restore, so the restore itself ran with colour and
    // depth writes off.
    m_device->SetRenderState(RS_COLORWRITEENABLE, 0xF);
    // With the stencil off, the green is judged by depth alone.
    m_device->SetRenderState(RS_STENCILENABLE, 0);
    // Green behind the red: hidden by the depth that came back.
    ASSERT_EQ(Draw(kColoredFvf, Rect(-1, -1, 1, 1, 0.6f, 0xFF00FF00u)), OK);
    // Blue in front, only where the stencil is at most 3: kept off the red by its stencil.
    m_device->SetRenderState(RS_STENCILENABLE, 1);
    // The reference stands on the left of the comparison: 3 >= 5 fails on the left half, 3 >= 0
    // passes on the right.
    m_device->SetRenderState(RS_STENCILFUNC, CMP_GREATEREQUAL);
    m_device->SetRenderState(RS_STENCILPASS, STENCILOP_KEEP);
    m_device->SetRenderState(RS_STENCILREF, 3);
    // Depth 0.1 is nearer than anything drawn, so only the stencil can keep this blue off the red.
    ASSERT_EQ(Draw(kColoredFvf, Rect(-1, -1, 1, 1, 0.1f, 0xFF0000FFu)), OK);
    EXPECT_TRUE(RgbNear(Pixel(16, 32), 0xFF0000, 0));
    EXPECT_TRUE(RgbNear(Pixel(48, 32), 0x0000FF, 0));
}

TEST_F(GlDeviceTest, OneProgramPerStateAndAnotherWhereTheStatesDiffer) {
    // The id is read right after the draw because it tells which program that draw used.
    const auto draw = [this]() {
        EXPECT_EQ(Draw(kColoredFvf, Rect(-1, -1, 1, 1, 0.5f, 0xFFFFFFFFu)), OK);
        return m_device->CurrentProgramId();
    };
    const uint32_t plain = draw();
    const size_t programs = m_device->ProgramCount();
    // An unchanged state must give the same program and must not add one to the count.
    EXPECT_EQ(draw(), plain);
    EXPECT_EQ(m_device->ProgramCount(), programs);
    // In each row the value under off is the one in force for the plain draw, so setting it must
    // lead back to the plain program.
    const struct {
        const char* name;
        E_RENDER_STATE state;  // a render state, or 0 for stage 0's colour operation
        uint32_t on, off;
    } cases[] = {
        {"lighting", RS_LIGHTING, 1, 0},
        {"colour writes off", RS_COLORWRITEENABLE, 0, 0xF},
        {"alpha test", RS_ALPHATESTENABLE, 1, 0},
        {"a texture stage that modulates", E_RENDER_STATE(0), TOP_MODULATE, TOP_DISABLE},
        {"a texture stage that selects", E_RENDER_STATE(0), TOP_SELECTARG1, TOP_DISABLE},
    };
    // Set while the alpha test is off. The draws that return to the plain program below therefore
    // also show that the comparison does not count as long as the test is off.
    m_device->SetRenderState(RS_ALPHAFUNC, CMP_GREATEREQUAL);
    // Holds the program of every setting drawn so far; a new setting may share none of them.
    std::vector<uint32_t> seen = {plain};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto set = [&](uint32_t value) {
            // State 0 in the table stands for the colour operation of stage 0, which is set
            // through another call.
            if (c.state == 0) {
                m_device->SetTextureStageState(0, TSS_COLOROP, value);
            } else {
                m_device->SetRenderState(c.state, value);
            }
        };
        set(c.on);
        const uint32_t program = draw();
        EXPECT_EQ(std::count(seen.begin(), seen.end(), program), 0);
        seen.push_back(program);
        set(c.off);
        EXPECT_EQ(draw(), plain);
        // Counted when both the plain program and this case's program exist, so switching back to
        // the case must not raise it.
        const size_t made = m_device->ProgramCount();
        set(c.on);
        EXPECT_EQ(draw(), program) << "the cache gives the same program again";
        EXPECT_EQ(m_device->ProgramCount(), made);
        set(c.off);
    }
}

TEST_F(GlDeviceTest, GeometryBeforeTheNearPlaneIsClipped) {
    // Direct3D keeps only 0 <= z <= w; OpenGL alone would keep z down to -w.
    ASSERT_EQ(Draw(kColoredFvf, Rect(-1, -1, 1, 1, -0.5f, 0xFFFF0000u)), OK);
    // With w = 1 a z of -0.5 is inside OpenGL's range of -1 to 1 but outside 0 to 1. Red here
    // would mean that the near limit of Direct3D is not kept.
    EXPECT_TRUE(RgbNear(Pixel(32, 32), 0x000000, 0));
}

// One draw: the alpha of its vertices, the comparison, and whether the pixel is expected to pass.
struct C_ALPHA_TEST_CASE {
    uint32_t alpha;
    uint32_t func;
    bool drawn;
};

TEST_F(GlDeviceTest, AlphaTestComparesWithTheReference) {
    // The vertex alpha stands on the left and the reference 0x80 on the right. Values one step
    // apart show that the limit is exact: 0x7F >= 0x80 fails while 0x80 passes, and 0x80 > 0x80
    // fails while 0x81 passes.
    const C_ALPHA_TEST_CASE cases[] = {
        {0x80, CMP_GREATEREQUAL, true}, {0x7F, CMP_GREATEREQUAL, false}, {0x81, CMP_GREATER, true},
        {0x80, CMP_GREATER, false},     {0x80, CMP_EQUAL, true},         {0x20, CMP_LESS, true},
        {0x00, CMP_NEVER, false},
    };
    m_device->SetRenderState(RS_ALPHATESTENABLE, 1);
    m_device->SetRenderState(RS_ALPHAREF, 0x80);
    for (const C_ALPHA_TEST_CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << "alpha " << c.alpha << " func " << c.func);
        NextFrame();
        m_device->SetRenderState(RS_ALPHAFUNC, c.func);
        // The alpha is shifted into the top byte: 0x80 gives 0x80FFFFFF. Blending is off, so a
        // pixel that passes is full white whatever its alpha.
        ASSERT_EQ(Draw(kColoredFvf, Rect(-1, -1, 1, 1, 0.5f, c.alpha << 24 | 0xFFFFFFu)), OK);
        EXPECT_TRUE(RgbNear(Pixel(32, 32), c.drawn ? 0xFFFFFF : 0x000000, 0));
    }
}

TEST_F(GlDeviceTest, AlphaBlendingWithTheStoredFactors) {
    ASSERT_EQ(Draw(kColoredFvf, Rect(-1, -1, 1, 1, 0.5f, 0xFF0000FFu)), OK);
    m_device->SetRenderState(RS_ALPHABLENDENABLE, 1);
    m_device->SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
    m_device->SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
    // 0x80 / 255 is about 0.502. Red becomes 255 x 0.502 = 128 and the blue beneath 255 x 0.498 =
    // 127, together 0x80007F. The depth of 0.4 puts the rectangle in front of the blue at 0.5.
    ASSERT_EQ(Draw(kColoredFvf, Rect(-1, -1, 0, 1, 0.4f, 0x80FF0000u)), OK);
    m_device->SetRenderState(RS_SRCBLEND, BLEND_ONE);
    m_device->SetRenderState(RS_DESTBLEND, BLEND_ONE);
    // Both factors are one, so source and target are simply added: green plus blue is 0x00FFFF,
    // and the source alpha 0x20 plays no part.
    ASSERT_EQ(Draw(kColoredFvf, Rect(0, -1, 1, 1, 0.4f, 0x2000FF00u)), OK);
    EXPECT_TRUE(RgbNear(Pixel(16, 32), 0x80007F));
    EXPECT_TRUE(RgbNear(Pixel(48, 32), 0x00FFFF, 0));
}

TEST_F(GlDeviceTest, StencilGreaterEqualWithReplace) {
    m_device->SetRenderState(RS_STENCILENABLE, 1);
    m_device->SetRenderState(RS_STENCILFUNC, CMP_GREATEREQUAL);
    m_device->SetRenderState(RS_STENCILPASS, STENCILOP_REPLACE);
    // All three rectangles have the same depth; with the depth test off the stencil alone decides.
    m_device->SetRenderState(RS_ZENABLE, 0);
    const struct {
        uint32_t ref;
        uint32_t color;
    } draws[] = {{2, 0xFFFF0000u}, {1, 0xFF00FF00u}, {3, 0xFF0000FFu}};
    float left = -1.0f;
    for (const auto& d : draws) {
        // Reference 2 passes over the cleared 0 everywhere and stores 2. Reference 1, from column
        // 16 on, fails against 2. Reference 3, from column 32 on, passes and stores 3.
        m_device->SetRenderState(RS_STENCILREF, d.ref);
        // Each rectangle starts a quarter further right, so each one also covers fresh pixels.
        ASSERT_EQ(Draw(kColoredFvf, Rect(left, -1, 1, 1, 0.5f, d.color)), OK);
        left += 0.5f;
    }
    EXPECT_TRUE(RgbNear(Pixel(4, 32), 0xFF0000, 0));   // only reference 2
    EXPECT_TRUE(RgbNear(Pixel(20, 32), 0xFF0000, 0));  // 1 < 2: kept out
    EXPECT_TRUE(RgbNear(Pixel(40, 32), 0x0000FF, 0));  // 3 >= 2
}

TEST_F(GlDeviceTest, WireframeDrawsOnlyTheEdges) {
    m_device->SetRenderState(RS_FILLMODE, FILL_WIREFRAME);
    ASSERT_EQ(Draw(kColoredFvf, Rect(-0.5f, -0.5f, 0.5f, 0.5f, 0.5f, 0xFFFFFFFFu)), OK);
    // The diagonal shared by the two triangles is drawn too and crosses this column near row 31.
    // Row 40 is well inside one triangle, off all the lines.
    EXPECT_TRUE(RgbNear(Pixel(32, 40), 0x000000, 0));
    // The left edge at x = -0.5 lies on the border of columns 15 and 16.
    bool edge = false;
    // Which of the two columns beside the edge gets the line is left open; a white pixel in any of
    // these four is enough.
    for (uint32_t x = 14; x <= 17; ++x) {
        edge = edge || RgbNear(Pixel(x, 32), 0xFFFFFF, 0);
    }
    EXPECT_TRUE(edge);
}

TEST_F(GlDeviceTest, DirectionalLightWithMaterial) {
    m_device->SetRenderState(RS_LIGHTING, 1);
    C_DEVICE_MATERIAL material;
    material.diffuse = {1, 1, 1, 1};
    material.ambient = {1, 1, 1, 1};
    // Only blue is emissive, which makes this term visible apart from the grey ambient light.
    material.emissive = {0, 0, 0.25f, 0};
    m_device->SetMaterial(material);
    C_DEVICE_LIGHT light;
    light.type = LIGHT_DIRECTIONAL;
    light.diffuse = {1, 0.5f, 0.25f, 1};
    // N.L = 0.5 for a face whose normal points at the camera (0, 0, -1).
    light.direction = {0, -0.8660254f, 0.5f};
    // The direction is the way the light travels and has length 1. Reversed and multiplied with
    // the normal (0, 0, -1) it gives N.L = 0.5.
    m_device->SetLight(0, light);
    m_device->LightEnable(0, true);
    m_device->SetRenderState(RS_AMBIENT, 0xFF202020u);
    const C_LIT_VERTEX v[] = {
        {-1, 1, 0.5f, 0, 0, -1}, {1, 1, 0.5f, 0, 0, -1}, {-1, -1, 0.5f, 0, 0, -1}};
    // Red is 0.5 x 255 + 32 = 160 or 0xA0, green 0.25 x 255 + 32 = 96 or 0x60, and blue 0.125 x
    // 255 + 32 + 64 = 128 or 0x80. The tolerance of 2 takes up the rounding of the separate terms.
    ASSERT_EQ(Draw<C_LIT_VERTEX>(FVF_XYZ | FVF_NORMAL, {v[0], v[1], v[2]}), OK);
    // 0.5 x light diffuse + scene ambient 0x20 + emissive blue 0.25.
    EXPECT_TRUE(RgbNear(Pixel(8, 8), 0xA06080, 2));
}

// The light's reach and the three factors of 1 / (a0 + a1 d + a2 d d); at least one factor must be
// above zero or the expected value below would divide by zero.
struct C_POINT_LIGHT_CASE {
    const char* name;
    float range;
    float a0, a1, a2;
};

TEST_F(GlDeviceTest, PointLightRangeAndAttenuation) {
    // The light is 2 units in front of the centre of the face, sqrt(6) from its corners.
    const C_POINT_LIGHT_CASE cases[] = {
        {"constant", 10, 1, 0, 0},
        {"linear", 10, 1, 0.5f, 0},
        {"quadratic", 10, 0, 0, 0.5f},
        {"out of range", 1.5f, 1, 0, 0},
    };
    // Lighting and material are set once for all cases, since NextFrame leaves them in place.
    m_device->SetRenderState(RS_LIGHTING, 1);
    C_DEVICE_MATERIAL material;
    material.diffuse = {1, 1, 1, 1};
    m_device->SetMaterial(material);
    for (const C_POINT_LIGHT_CASE& c : cases) {
        SCOPED_TRACE(c.name);
        NextFrame();
        C_DEVICE_LIGHT light;
        light.type = LIGHT_POINT;
        light.diffuse = {1, 1, 1, 1};
        light.position = {0, 0, -2};
        light.range = c.range;
        light.attenuation0 = c.a0;
        light.attenuation1 = c.a1;
        light.attenuation2 = c.a2;
        // Slot 3 is used while 0 to 2 stay empty, so lights need not fill the slots from the
        // first.
        m_device->SetLight(3, light);
        m_device->LightEnable(3, true);
        const C_LIT_VERTEX corner = {-1, 1, 0, 0, 0, -1};
        // All six vertices start as the same corner, with the normal toward the light; the loop
        // then gives each its own x and y.
        std::vector<C_LIT_VERTEX> quad(6, corner);
        const float xy[6][2] = {{-1, 1}, {1, 1}, {-1, -1}, {1, 1}, {1, -1}, {-1, -1}};
        for (int i = 0; i < 6; ++i) {
            quad[i].x = xy[i][0];
            quad[i].y = xy[i][1];
        }
        ASSERT_EQ(Draw(FVF_XYZ | FVF_NORMAL, quad), OK);
        // Per-vertex lighting: the corners are sqrt(6) from the light, so the centre is
        // the interpolation of the corner values; compare against the same formula.
        const float d = std::sqrt(6.0f);
        float attenuation = 1.0f / (c.a0 + c.a1 * d + c.a2 * d * d);
        // The light stands 2 units from the plane of the face, so the cosine at a corner is 2 /
        // sqrt(6), about 0.816.
        const float nDotL = 2.0f / d;
        // The constant case gives 0.816 or 208, the linear one 0.45 x 0.816 or 94, the quadratic
        // one 0.333 x 0.816 or 69. In the last, 2.45 exceeds the range of 1.5 and the face stays
        // black.
        float value = d > c.range ? 0.0f : std::min(1.0f, attenuation * nDotL);
        const uint32_t grey = uint32_t(std::lround(value * 255.0f));
        EXPECT_TRUE(RgbNear(Pixel(32, 32), grey << 16 | grey << 8 | grey, 2));
    }
}

TEST_F(GlDeviceTest, SpecularOnlyWithTheSpecularSwitch) {
    m_device->SetRenderState(RS_LIGHTING, 1);
    // With a viewer at infinity the view direction is the same at every vertex, so the highlight
    // is equal over the whole triangle.
    m_device->SetRenderState(RS_LOCALVIEWER, 0);
    C_DEVICE_MATERIAL material;
    // Light, viewer and normal lie on one line, so the cosine is 1 and the power of 4 leaves it at
    // 1. The result is the material's specular colour itself: 0.5, 0.25 and 1 become 0x8040FF.
    material.specular = {0.5f, 0.25f, 1, 1};
    material.power = 4;
    m_device->SetMaterial(material);
    C_DEVICE_LIGHT light;
    light.specular = {1, 1, 1, 1};
    light.direction = {0, 0, 1};  // straight at the face, and the viewer looks along it
    m_device->SetLight(0, light);
    m_device->LightEnable(0, true);
    const std::vector<C_LIT_VERTEX> triangle = {
        {-1, 1, 0.5f, 0, 0, -1}, {1, 1, 0.5f, 0, 0, -1}, {-1, -1, 0.5f, 0, 0, -1}};
    // Off comes first and on second; the switch is the only state that changes between the two
    // frames.
    for (uint32_t on : {0u, 1u}) {
        SCOPED_TRACE(on ? "specular on" : "specular off");
        NextFrame();
        m_device->SetRenderState(RS_SPECULARENABLE, on);
        ASSERT_EQ(Draw(FVF_XYZ | FVF_NORMAL, triangle), OK);
        EXPECT_TRUE(RgbNear(Pixel(8, 8), on ? 0x8040FF : 0x000000));
    }
}

TEST_F(GlDeviceTest, DisabledLightsDoNotLight) {
    m_device->SetRenderState(RS_LIGHTING, 1);
    C_DEVICE_MATERIAL material;
    material.diffuse = {1, 1, 1, 1};
    m_device->SetMaterial(material);
    C_DEVICE_LIGHT light;
    light.diffuse = {1, 1, 1, 1};
    light.direction = {0, 0, 1};
    m_device->SetLight(0, light);
    // The light is switched on first so that switching it off has something to undo. With it off
    // the white material stays black.
    m_device->LightEnable(0, true);
    m_device->LightEnable(0, false);
    ASSERT_EQ(Draw<C_LIT_VERTEX>(
                  FVF_XYZ | FVF_NORMAL,
                  {{-1, 1, 0.5f, 0, 0, -1}, {1, 1, 0.5f, 0, 0, -1}, {-1, -1, 0.5f, 0, 0, -1}}),
              OK);
    EXPECT_TRUE(RgbNear(Pixel(8, 8), 0x000000, 0));
}

// A set of lights switched on together, with the colour they give and whether the program may
// change from the case before.
struct C_LIGHT_SET_CASE {
    const char* name;
    std::vector<uint32_t> enabled;  // slots of the lights below that are switched on
    uint32_t expected;
    bool sameProgram;  // drawn with the program of the case before
};

TEST_F(GlDeviceTest, OneLitProgramLightsAnyNumberOfDirectionalAndPointLights) {
    // A scene's lights change from level to level; the program that lights them must not,
    // unless spot lights come (whose code only their scenes pay for).
    m_device->SetRenderState(RS_LIGHTING, 1);
    // Without scene ambient the expected colours are just the sums of the lights.
    m_device->SetRenderState(RS_AMBIENT, 0);
    C_DEVICE_MATERIAL material;
    material.diffuse = {1, 1, 1, 1};
    m_device->SetMaterial(material);
    // Slot 0: N.L = 0.5; slot 7: N.L = 1. Slots 3, 5 and 6 are far in front of the face (N.L =
    // 1, no attenuation); the spot light of slot 5 looks at it, that of slot 6 away from it.
    C_DEVICE_LIGHT directional;
    directional.type = LIGHT_DIRECTIONAL;
    directional.diffuse = {1, 0.5f, 0.25f, 1};
    directional.direction = {0, -0.8660254f, 0.5f};
    // Copied from the first directional light, so only colour and direction need setting.
    C_DEVICE_LIGHT ahead = directional;
    ahead.diffuse = {0, 0, 0.5f, 1};
    ahead.direction = {0, 0, 1};
    C_DEVICE_LIGHT point;
    point.type = LIGHT_POINT;
    point.diffuse = {0, 0.25f, 0.5f, 1};
    // From 1000 units away the light reaches all vertices almost along the normal, so N.L is
    // practically 1; the range of 1e6 does not cut it off.
    point.position = {0, 0, -1000};
    point.range = 1e6f;
    point.attenuation0 = 1;
    C_DEVICE_LIGHT spot = point;
    // Copied from the point light with its position, range and attenuation. The face lies well
    // inside the inner cone, so the spot light adds its full 0.25 to each channel.
    spot.type = LIGHT_SPOT;
    spot.diffuse = {0.25f, 0.25f, 0.25f, 1};
    spot.direction = {0, 0, 1};
    spot.theta = 0.5f;
    spot.phi = 1.0f;
    spot.falloff = 1;
    C_DEVICE_LIGHT away = spot;
    away.direction = {0, 0, -1};
    const std::pair<uint32_t, C_DEVICE_LIGHT> lights[] = {
        {0, directional}, {3, point}, {5, spot}, {6, away}, {7, ahead}};
    // Each case's lights are given to the device as it comes, so the later ones are more.
    const C_LIGHT_SET_CASE cases[] = {
        {"a directional light", {0}, 0x804020, false},
        {"two directional lights", {0, 7}, 0x8040A0, true},
        {"and a point light", {0, 3}, 0x8080A0, true},
        {"and a spot light", {0, 3, 5}, 0xC0C0E0, false},
        {"the spot light switched off", {0, 3}, 0x8080A0, true},
        {"a spot light turned away", {6}, 0x000000, true},
        {"the spot light on the face", {5}, 0x404040, true},
    };
    const std::vector<C_LIT_VERTEX> triangle = {
        {-1, 1, 0.5f, 0, 0, -1}, {1, 1, 0.5f, 0, 0, -1}, {-1, -1, 0.5f, 0, 0, -1}};
    uint32_t program = 0;
    // The colours add up: slot 0 gives 0x804020 and slot 7 adds 0.5 blue for 0x8040A0. Slot 3 adds
    // 0.25 green and 0.5 blue instead, giving 0x8080A0, and slot 5 adds 0.25 to each channel,
    // giving 0xC0C0E0.
    for (const C_LIGHT_SET_CASE& c : cases) {
        SCOPED_TRACE(c.name);
        NextFrame();
        for (const auto& [slot, light] : lights) {
            const bool on = std::count(c.enabled.begin(), c.enabled.end(), slot) > 0;
            // A light is handed over only when its case switches it on, so no spot light has
            // reached the device before the fourth case. From then on the table expects the
            // program to stay, even with the spot light off again.
            if (on) {
                m_device->SetLight(slot, light);
            }
            // Called for every slot, on or off, because the lights of the case before stay enabled
            // across NextFrame.
            m_device->LightEnable(slot, on);
        }
        ASSERT_EQ(Draw(FVF_XYZ | FVF_NORMAL, triangle), OK);
        EXPECT_TRUE(RgbNear(Pixel(8, 8), c.expected, 2));
        if (c.sameProgram) {
            EXPECT_EQ(m_device->CurrentProgramId(), program);
        }
        // Renewed after the comparison, so each case is measured against the one directly before
        // it. The first case has none and expects nothing.
        program = m_device->CurrentProgramId();
    }
    const size_t programs = m_device->ProgramCount();
    // Nor does the specular switch make another.
    NextFrame();
    m_device->SetRenderState(RS_SPECULARENABLE, 1);
    ASSERT_EQ(Draw(FVF_XYZ | FVF_NORMAL, triangle), OK);
    EXPECT_EQ(m_device->CurrentProgramId(), program);
    EXPECT_EQ(m_device->ProgramCount(), programs);
}

// A 2 x 2 texture: red, green on the top row; blue, white below.
std::unique_ptr<C_DEVICE_TEXTURE> Checker(C_RENDER_DEVICE* device, uint32_t format) {
    auto texture = device->CreateTexture(2, 2, 1, 0, format, POOL_MANAGED);
    // A format the device refuses gives null, which the test of the formats checks before it
    // draws.
    if (texture == nullptr) {
        return nullptr;
    }
    uint32_t pitch = 0;
    uint8_t* rows = texture->LockRect(&pitch);
    // The white texel alone has a lower alpha, 0x80, which lets a test tell formats with alpha
    // from those without.
    const uint32_t colors[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0x80FFFFFFu};
    for (int i = 0; i < 4; ++i) {
        // Rows are stepped by the pitch the lock returned, not by the width, since a row may be
        // longer than its texels. Texel 3, for example, is at one pitch plus one texel.
        uint8_t* p = rows + (i / 2) * pitch + (i % 2) * FormatBytesPerPixel(format);
        const uint32_t c = colors[i];
        if (format == FMT_R5G6B5) {
            // Keeps the top 5 bits of red, 6 of green and 5 of blue: full red 0xFF0000 packs to
            // 0xF800, full green to 0x07E0.
            const uint16_t packed =
                uint16_t(((c >> 19) & 0x1F) << 11 | ((c >> 10) & 0x3F) << 5 | ((c >> 3) & 0x1F));
            std::memcpy(p, &packed, 2);
        } else if (format == FMT_R8G8B8) {
            // Three bytes to a texel in the order blue, green, red; the alpha is left out.
            p[0] = uint8_t(c);
            p[1] = uint8_t(c >> 8);
            p[2] = uint8_t(c >> 16);
        } else {
            std::memcpy(p, &c, 4);  // little-endian ARGB: blue, green, red, alpha
        }
    }
    texture->UnlockRect();
    return texture;
}

// Covers the whole target with u growing to the right and v downward, so each texel of the 2 x 2
// checker fills 32 x 32 pixels. Pixel (16, 16) shows red, (48, 16) green, (16, 48) blue and (48,
// 48) white.
std::vector<C_TEXTURED_VERTEX> TexturedQuad(uint32_t diffuse) {
    return {{-1, 1, 0.5f, diffuse, 0, 0},  {1, 1, 0.5f, diffuse, 1, 0},
            {-1, -1, 0.5f, diffuse, 0, 1}, {1, 1, 0.5f, diffuse, 1, 0},
            {1, -1, 0.5f, diffuse, 1, 1},  {-1, -1, 0.5f, diffuse, 0, 1}};
}

// The format of C_TEXTURED_VERTEX.
constexpr uint32_t kTexturedFvf = FVF_XYZ | FVF_DIFFUSE | FVF_TEX1;

TEST_F(GlDeviceTest, TextureFormatsKeepTheirChannels) {
    for (uint32_t format : {FMT_A8R8G8B8, FMT_X8R8G8B8, FMT_R8G8B8, FMT_R5G6B5}) {
        SCOPED_TRACE(testing::Message() << "format " << format);
        NextFrame();
        auto texture = Checker(m_device, format);
        ASSERT_NE(texture, nullptr);
        m_device->SetTexture(0, texture.get());
        // Selecting the first argument passes the texture through untouched, so the vertex colour
        // has no influence on the result.
        m_device->SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG1);
        m_device->SetTextureStageState(0, TSS_COLORARG1, TA_TEXTURE);
        m_device->SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG1);
        m_device->SetTextureStageState(0, TSS_ALPHAARG1, TA_TEXTURE);
        // Blending by the texture's alpha shows whether a format without alpha is opaque.
        m_device->SetRenderState(RS_ALPHABLENDENABLE, 1);
        m_device->SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
        m_device->SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
        ASSERT_EQ(Draw(kTexturedFvf, TexturedQuad(0xFFFFFFFFu)), OK);
        EXPECT_TRUE(RgbNear(Pixel(16, 16), 0xFF0000, 4));
        EXPECT_TRUE(RgbNear(Pixel(48, 16), 0x00FF00, 4));
        EXPECT_TRUE(RgbNear(Pixel(16, 48), 0x0000FF, 4));
        // The white texel is blended over black. Its alpha of 0x80 halves it to 0x808080 in the
        // one format that stores alpha; the others have to count as opaque and stay white.
        const uint32_t white = format == FMT_A8R8G8B8 ? 0x808080 : 0xFFFFFF;
        EXPECT_TRUE(RgbNear(Pixel(48, 48), white, 4));
        // The texture dies at the end of each turn of the loop, so the stage is emptied first.
        m_device->SetTexture(0, nullptr);
    }
}

TEST_F(GlDeviceTest, ModulateTextureWithDiffuse) {
    auto texture = Checker(m_device, FMT_A8R8G8B8);
    m_device->SetTexture(0, texture.get());
    m_device->SetTextureStageState(0, TSS_COLOROP, TOP_MODULATE);
    m_device->SetTextureStageState(0, TSS_COLORARG1, TA_TEXTURE);
    // In stage 0 the current colour is the vertex colour, since no stage comes before it.
    m_device->SetTextureStageState(0, TSS_COLORARG2, TA_CURRENT);
    ASSERT_EQ(Draw(kTexturedFvf, TexturedQuad(0xFF808080u)), OK);
    // Full red times 0x80 is 0x800000 and white times 0x80 is 0x808080; the texel's own alpha does
    // not enter the colour.
    EXPECT_TRUE(RgbNear(Pixel(16, 16), 0x800000));
    EXPECT_TRUE(RgbNear(Pixel(48, 48), 0x808080));
}

struct C_ADDRESS_CASE {
    uint32_t mode;
    uint32_t beyond;  // colour at u = 1.25 on the top row
};

TEST_F(GlDeviceTest, TextureAddressingBeyondTheBorder) {
    // Made once and used by all cases; only the address mode changes between them.
    auto texture = Checker(m_device, FMT_X8R8G8B8);
    const C_ADDRESS_CASE cases[] = {
        {TADDRESS_WRAP, 0xFF0000},    // column 0 again
        {TADDRESS_MIRROR, 0x00FF00},  // mirrored: column 1
        {TADDRESS_CLAMP, 0x00FF00},   // the last column
        {TADDRESS_BORDER, 0x336699},  // the border colour
    };
    for (const C_ADDRESS_CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << "address mode " << c.mode);
        NextFrame();
        m_device->SetTexture(0, texture.get());
        m_device->SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG1);
        m_device->SetTextureStageState(0, TSS_COLORARG1, TA_TEXTURE);
        m_device->SetTextureStageState(0, TSS_ADDRESSU, c.mode);
        m_device->SetTextureStageState(0, TSS_ADDRESSV, c.mode);
        m_device->SetTextureStageState(0, TSS_BORDERCOLOR, 0xFF336699u);
        std::vector<C_TEXTURED_VERTEX> quad = TexturedQuad(0xFFFFFFFFu);
        for (C_TEXTURED_VERTEX& v : quad) {
            // The picture now fills the left half and the right half lies beyond the border, while
            // v stays between 0 and 1.
            v.u *= 2;  // u runs from 0 to 2 across the target
        }
        ASSERT_EQ(Draw(kTexturedFvf, quad), OK);
        EXPECT_TRUE(RgbNear(Pixel(8, 16), 0xFF0000, 0));
        // Pixel 40 has u of about 1.27. Wrapping gives 0.27, column 0; mirroring gives 0.73,
        // column 1; clamping stops at the last column. Pixel 8, with u about 0.27, is red in every
        // mode.
        EXPECT_TRUE(RgbNear(Pixel(40, 16), c.beyond, 0));
    }
}

TEST_F(GlDeviceTest, NullTextureSamplesOpaqueWhite) {
    // No texture is set in this test. White times the vertex colour leaves that colour, whereas an
    // empty stage read as black would blacken the target.
    m_device->SetTextureStageState(0, TSS_COLOROP, TOP_MODULATE);
    m_device->SetTextureStageState(0, TSS_COLORARG1, TA_TEXTURE);
    m_device->SetTextureStageState(0, TSS_COLORARG2, TA_DIFFUSE);
    ASSERT_EQ(Draw(kTexturedFvf, TexturedQuad(0xFF336699u)), OK);
    EXPECT_TRUE(RgbNear(Pixel(32, 32), 0x336699));
}

TEST_F(GlDeviceTest, TextureTransformTranslatesThroughTheThirdRow) {
    auto texture = Checker(m_device, FMT_X8R8G8B8);
    m_device->SetTexture(0, texture.get());
    m_device->SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG1);
    m_device->SetTextureStageState(0, TSS_COLORARG1, TA_TEXTURE);
    // The transform takes effect only with this flag, which asks for two transformed coordinates.
    m_device->SetTextureStageState(0, TSS_TEXTURETRANSFORMFLAGS, TTFF_COUNT2);
    C_MATRIX shift = C_MATRIX::Identity();
    // Two coordinates are multiplied as the row (u, v, 1), so the third row holds the shift. On
    // the left u = 0.26 becomes 0.76, the green column; on the right 0.76 becomes 1.26 and wraps
    // round to the red one.
    shift.m[2][0] = 0.5f;  // u + 0.5: the columns swap
    m_device->SetTransform(TS_TEXTURE0, shift);
    ASSERT_EQ(Draw(kTexturedFvf, TexturedQuad(0xFFFFFFFFu)), OK);
    EXPECT_TRUE(RgbNear(Pixel(16, 16), 0x00FF00, 0));
    EXPECT_TRUE(RgbNear(Pixel(48, 16), 0xFF0000, 0));
}

TEST_F(GlDeviceTest, SecondStageModulatesTheFirst) {
    auto first = Checker(m_device, FMT_X8R8G8B8);
    auto second = m_device->CreateTexture(1, 1, 1, 0, FMT_X8R8G8B8, POOL_MANAGED);
    uint32_t pitch = 0;
    // The single grey texel halves whatever the first stage gives.
    const uint32_t half = 0xFF808080u;
    std::memcpy(second->LockRect(&pitch), &half, 4);
    second->UnlockRect();
    m_device->SetTexture(0, first.get());
    m_device->SetTexture(1, second.get());
    m_device->SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG1);
    m_device->SetTextureStageState(0, TSS_COLORARG1, TA_TEXTURE);
    m_device->SetTextureStageState(1, TSS_COLOROP, TOP_MODULATE);
    m_device->SetTextureStageState(1, TSS_COLORARG1, TA_TEXTURE);
    m_device->SetTextureStageState(1, TSS_COLORARG2, TA_CURRENT);
    // Stage 1 would take the second set of coordinates by default, but the vertices have only one,
    // so it is pointed at set 0.
    m_device->SetTextureStageState(1, TSS_TEXCOORDINDEX, 0);
    ASSERT_EQ(Draw(kTexturedFvf, TexturedQuad(0xFFFFFFFFu)), OK);
    // The first stage gives full green here, and the second multiplies it by 0x80.
    EXPECT_TRUE(RgbNear(Pixel(48, 16), 0x008000));
}

// Matches FVF_XYZB4 | FVF_LASTBETA_UBYTE4 | FVF_DIFFUSE: of the four blend values three are float
// weights and the last is the four matrix indices, one byte each.
struct C_SKINNED_VERTEX {
    float x, y, z;
    float weights[3];
    uint8_t indices[4];
    uint32_t diffuse;
};

TEST_F(GlDeviceTest, IndexedVertexBlendingOverThePalette) {
    // Three weights are stored and the fourth is what remains to 1. Here the stored ones already
    // add up to 1, so the fourth matrix has no effect.
    m_device->SetRenderState(RS_VERTEXBLEND, VBF_3WEIGHTS);
    m_device->SetRenderState(RS_INDEXEDVERTEXBLENDENABLE, 1);
    // Matrices 5 and 9 are used so that the vertices have to find them through their indices;
    // taking the first entries of the palette would leave the squares in place.
    m_device->SetTransform(TS_WORLDMATRIX(5), MatrixTranslation(1.0f, 0, 0));
    m_device->SetTransform(TS_WORLDMATRIX(9), MatrixTranslation(0, -1.0f, 0));
    // A small square around (-0.5, 0.5): all on matrix 5 moves it right by 1; half on 5 and
    // half on 9 moves it by (0.5, -0.5).
    std::vector<C_SKINNED_VERTEX> vertices;
    const float xy[6][2] = {{-0.6f, 0.6f}, {-0.4f, 0.6f}, {-0.6f, 0.4f},
                            {-0.4f, 0.6f}, {-0.4f, 0.4f}, {-0.6f, 0.4f}};
    for (const auto& p : xy) {
        // Weight 1 on matrix 5 moves the red square's centre from (-0.5, 0.5) to (0.5, 0.5).
        vertices.push_back({p[0], p[1], 0.5f, {1, 0, 0}, {5, 9, 0, 0}, 0xFFFF0000u});
    }
    for (const auto& p : xy) {
        // Half of (1, 0) plus half of (0, -1) moves the green square to the centre of the target.
        vertices.push_back({p[0], p[1], 0.5f, {0.5f, 0.5f, 0}, {5, 9, 0, 0}, 0xFF00FF00u});
    }
    ASSERT_EQ(Draw(FVF_XYZB4 | FVF_LASTBETA_UBYTE4 | FVF_DIFFUSE, vertices), OK);
    EXPECT_TRUE(RgbNear(Pixel(16, 16), 0x000000, 0));  // nothing left at the rest place
    EXPECT_TRUE(RgbNear(Pixel(48, 16), 0xFF0000, 0));  // (0.5, 0.5)
    EXPECT_TRUE(RgbNear(Pixel(32, 32), 0x00FF00, 0));  // (0, 0)
}

TEST_F(GlDeviceTest, TweeningBlendsTwoStreams) {
    // Stream 0 carries the position and normal to start from, stream 2 those to end at. Stream 1
    // is named for texture coordinates but gets no buffer in this test.
    const C_VERTEX_ELEMENT tween[] = {
        {0, 3, E_VERTEX_USAGE::Position},  {0, 3, E_VERTEX_USAGE::Normal},
        {1, 2, E_VERTEX_USAGE::TexCoord0}, {2, 3, E_VERTEX_USAGE::Position2},
        {2, 3, E_VERTEX_USAGE::Normal2},
    };
    const uint32_t declaration = m_device->CreateVertexShader(tween, 5);
    // The low bit tells a handle made from a declaration from a vertex format, as SetVertexShader
    // takes both.
    ASSERT_EQ(declaration & 1, 1u);
    // From a square at the top left to one at the bottom right; half way is the centre.
    auto square = [](float cx, float cy) {
        std::vector<C_LIT_VERTEX> v;
        const float xy[6][2] = {{-1, 1}, {1, 1}, {-1, -1}, {1, 1}, {1, -1}, {-1, -1}};
        for (const auto& p : xy) {
            // Each square has a half side of 0.1, so the start, middle and end places do not
            // overlap.
            v.push_back({cx + 0.1f * p[0], cy + 0.1f * p[1], 0.5f, 0, 0, -1});
        }
        return v;
    };
    auto from = Buffer(square(-0.5f, 0.5f));
    auto to = Buffer(square(0.5f, -0.5f));
    m_device->SetVertexShader(declaration);
    m_device->SetStreamSource(0, from.get(), sizeof(C_LIT_VERTEX));
    m_device->SetStreamSource(2, to.get(), sizeof(C_LIT_VERTEX));
    m_device->SetRenderState(RS_VERTEXBLEND, VBF_TWEENING);
    // Render states are 32-bit integers, so the factor is passed as the bit pattern of the float.
    m_device->SetRenderState(RS_TWEENFACTOR, FloatBits(0.5f));
    ASSERT_EQ(m_device->DrawPrimitive(PT_TRIANGLELIST, 0, 2), OK);
    // Half way between (-0.5, 0.5) and (0.5, -0.5) is (0, 0). The square is white because the
    // vertices have no colour and lighting is off. The two reads below show that nothing is drawn
    // at either end.
    EXPECT_TRUE(RgbNear(Pixel(32, 32), 0xFFFFFF, 0));
    EXPECT_TRUE(RgbNear(Pixel(16, 16), 0x000000, 0));
    EXPECT_TRUE(RgbNear(Pixel(48, 48), 0x000000, 0));
    // The handle is not owned by an object as the buffers are, so it is given back by hand after
    // the draw.
    m_device->DeleteVertexShader(declaration);
}

// Matches FVF_XYZRHW | FVF_DIFFUSE: x and y are in pixels, and rhw is the reciprocal of w.
struct C_SCREEN_VERTEX {
    float x, y, z, rhw;
    uint32_t diffuse;
};

TEST_F(GlDeviceTest, PretransformedVerticesArePixels) {
    // The top left 32 x 32 pixels, whatever the transforms say.
    m_device->SetTransform(TS_PROJECTION, MatrixScaling(0.1f, 0.1f, 0.1f));
    const uint32_t c = 0xFFFF8000u;
    ASSERT_EQ(Draw<C_SCREEN_VERTEX>(FVF_XYZRHW | FVF_DIFFUSE, {{0, 0, 0.5f, 1, c},
                                                               {32, 0, 0.5f, 1, c},
                                                               {0, 32, 0.5f, 1, c},
                                                               {32, 0, 0.5f, 1, c},
                                                               {32, 32, 0.5f, 1, c},
                                                               {0, 32, 0.5f, 1, c}}),
              OK);
    // Reads on both sides of the border at 32: columns and rows up to 28 are inside, 36 is
    // outside.
    EXPECT_TRUE(RgbNear(Pixel(4, 4), 0xFF8000, 0));
    EXPECT_TRUE(RgbNear(Pixel(28, 28), 0xFF8000, 0));
    EXPECT_TRUE(RgbNear(Pixel(36, 4), 0x000000, 0));
    EXPECT_TRUE(RgbNear(Pixel(4, 36), 0x000000, 0));
}

TEST_F(GlDeviceTest, IndexedDrawWithBaseVertex) {
    std::vector<C_COLORED_VERTEX> vertices = Rect(-1, -1, 1, 1, 0.5f, 0xFF0000FFu);
    // Two white vertices are put in front, so the rectangle starts at vertex 2. The indices still
    // count from 0 and are right only if the base of 2 is added.
    vertices.insert(vertices.begin(), 2, C_COLORED_VERTEX{0, 0, 0.5f, 0xFFFFFFFFu});
    auto buffer = Buffer(vertices);
    const std::vector<uint16_t> indices = {0, 1, 2, 3, 4, 5};
    // Six indices of two bytes each make 12 bytes.
    auto indexBuffer = m_device->CreateIndexBuffer(12, 0, FMT_INDEX16, POOL_MANAGED);
    std::memcpy(indexBuffer->Lock(), indices.data(), 12);
    indexBuffer->Unlock();
    m_device->SetVertexShader(kColoredFvf);
    m_device->SetStreamSource(0, buffer.get(), sizeof(C_COLORED_VERTEX));
    // The base vertex is given along with the index buffer, not with the draw call.
    m_device->SetIndices(indexBuffer.get(), 2);
    ASSERT_EQ(m_device->DrawIndexedPrimitive(PT_TRIANGLELIST, 0, 6, 0, 2), OK);
    EXPECT_TRUE(RgbNear(Pixel(32, 32), 0x0000FF, 0));
}

TEST_F(GlDeviceTest, DrawsBeyondTheBuffersAreRefused) {
    auto buffer = Buffer(Rect(-1, -1, 1, 1, 0.5f, 0xFFFFFFFFu));
    m_device->SetVertexShader(kColoredFvf);
    m_device->SetStreamSource(0, buffer.get(), sizeof(C_COLORED_VERTEX));
    // Three triangles need nine vertices and the buffer holds six. Starting at 4, one triangle
    // would need vertex 6, one too many; starting at 3 it uses 3 to 5 and just fits.
    EXPECT_EQ(m_device->DrawPrimitive(PT_TRIANGLELIST, 0, 3), ERR_INVALIDCALL);
    EXPECT_EQ(m_device->DrawPrimitive(PT_TRIANGLELIST, 4, 1), ERR_INVALIDCALL);
    EXPECT_EQ(m_device->DrawPrimitive(PT_TRIANGLELIST, 3, 1), OK);

    const uint16_t indices[6] = {0, 1, 2, 3, 4, 6};  // 6 is past the six vertices
    auto indexBuffer = m_device->CreateIndexBuffer(12, 0, FMT_INDEX16, POOL_MANAGED);
    std::memcpy(indexBuffer->Lock(), indices, 12);
    indexBuffer->Unlock();
    m_device->SetIndices(indexBuffer.get(), 0);
    // Only the indices that a draw uses count: the first triangle takes 0, 1 and 2, so the 6 at
    // the end does not matter until the second triangle is asked for.
    EXPECT_EQ(m_device->DrawIndexedPrimitive(PT_TRIANGLELIST, 0, 6, 0, 1), OK);
    EXPECT_EQ(m_device->DrawIndexedPrimitive(PT_TRIANGLELIST, 0, 6, 0, 2), ERR_INVALIDCALL);
    // Starting at index 3, two triangles would need nine indices of the six.
    EXPECT_EQ(m_device->DrawIndexedPrimitive(PT_TRIANGLELIST, 0, 6, 3, 2), ERR_INVALIDCALL);
    // The base is part of the check. With 1 the first triangle uses vertices 1 to 3 and fits; with
    // 4 it would use 4 to 6, past the last vertex.
    m_device->SetIndices(indexBuffer.get(), 1);
    EXPECT_EQ(m_device->DrawIndexedPrimitive(PT_TRIANGLELIST, 0, 6, 0, 1), OK);
    m_device->SetIndices(indexBuffer.get(), 4);
    EXPECT_EQ(m_device->DrawIndexedPrimitive(PT_TRIANGLELIST, 0, 6, 0, 1), ERR_INVALIDCALL);
    EXPECT_EQ(m_device->DrawPrimitive(1, 0, 1), ERR_INVALIDCALL);  // point lists: not drawn
}

TEST_F(GlDeviceTest, DestroyedResourcesAreUnset) {
    auto buffer = Buffer(Rect(-1, -1, 1, 1, 0.5f, 0xFFFFFFFFu));
    auto texture = Checker(m_device, FMT_X8R8G8B8);
    m_device->SetVertexShader(kColoredFvf);
    m_device->SetStreamSource(0, buffer.get(), sizeof(C_COLORED_VERTEX));
    m_device->SetTexture(0, texture.get());
    // Both are destroyed while still set on the device, which must drop them by itself; the draw
    // is then refused because stream 0 is empty.
    buffer.reset();
    texture.reset();
    EXPECT_EQ(m_device->DrawPrimitive(PT_TRIANGLELIST, 0, 2), ERR_INVALIDCALL);
}

TEST_F(GlDeviceTest, LockingTwiceGivesNull) {
    auto buffer = m_device->CreateVertexBuffer(64, 0, 0, POOL_MANAGED);
    // A second lock gives null as long as the first has not been undone.
    ASSERT_NE(buffer->Lock(), nullptr);
    EXPECT_EQ(buffer->Lock(), nullptr);
    buffer->Unlock();
    // A level count of 0 asks for the full chain of mip levels.
    auto texture = m_device->CreateTexture(4, 4, 0, 0, FMT_A8R8G8B8, POOL_MANAGED);
    uint32_t pitch = 0;
    ASSERT_NE(texture->LockRect(&pitch), nullptr);
    // Four texels of four bytes each make a row of 16 bytes.
    EXPECT_EQ(pitch, 16u);
    EXPECT_EQ(texture->LockRect(&pitch), nullptr);
    texture->UnlockRect();
    // Creation gives null for a width of zero, for a depth format as a texture and for a colour
    // format as the type of indices.
    EXPECT_EQ(m_device->CreateTexture(0, 4, 1, 0, FMT_A8R8G8B8, POOL_MANAGED), nullptr);
    EXPECT_EQ(m_device->CreateTexture(4, 4, 1, 0, FMT_D24S8, POOL_MANAGED), nullptr);
    EXPECT_EQ(m_device->CreateIndexBuffer(64, 0, FMT_A8R8G8B8, POOL_MANAGED), nullptr);
}

}  // namespace
