// The view on the recording device and the render context that owns it: creation, default
// states, the frame and the draw list, the lost-device state machine, light switching and the
// state cache.

#include <gtest/gtest.h>

#include <functional>

#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/state_words.h"
#include "engine/render/texture.h"
#include "tests/engine/device_test_support.h"

namespace {

// ---- creation ------------------------------------------------------------------------------

TEST(DeviceViewCreateTest, PresentParameters) {
    // The desktop's size, format and refresh rate differ from some of the requested settings on
    // purpose, so each row shows which source wins. In the second row a width of 0 discards the
    // requested height of 600 too, giving 1920 by 1080 and not 1920 by 600.
    const C_DISPLAY_MODE desktop{1920, 1080, 60, d3d::FMT_X8R8G8B8};
    struct C_CASE {
        const char* what;
        C_VIEW_SETTINGS settings;
        uint32_t width, height;
        uint8_t windowed;
        uint32_t format, refresh, interval, count;
    } const cases[] = {
        {"full screen keeps its mode",
         {true, 800, 600, d3d::FMT_R5G6B5, 75},
         800,
         600,
         0,
         d3d::FMT_R5G6B5,
         75,
         d3d::PRESENT_INTERVAL_IMMEDIATE,
         1},
        {"full screen with width 0 takes the desktop size",
         {true, 0, 600, d3d::FMT_X8R8G8B8, 60},
         1920,
         1080,
         0,
         d3d::FMT_X8R8G8B8,
         60,
         d3d::PRESENT_INTERVAL_IMMEDIATE,
         1},
        {"windowed takes the desktop format and no refresh",
         {false, 1024, 768, d3d::FMT_R5G6B5, 75},
         1024,
         768,
         1,
         d3d::FMT_X8R8G8B8,
         0,
         d3d::PRESENT_INTERVAL_DEFAULT,
         0},
    };
    for (const C_CASE& c : cases) {
        SCOPED_TRACE(c.what);
        // The parameters are worked out from the settings and the desktop mode alone, so no device
        // or view is needed to check them.
        const C_PRESENT_PARAMETERS p = C_VIEW::PresentParameters(c.settings, desktop);
        EXPECT_EQ(p.backBufferWidth, c.width);
        EXPECT_EQ(p.backBufferHeight, c.height);
        EXPECT_EQ(p.windowed, c.windowed);
        EXPECT_EQ(p.backBufferFormat, c.format);
        EXPECT_EQ(p.fullScreenRefreshRate, c.refresh);
        EXPECT_EQ(p.presentationInterval, c.interval);
        EXPECT_EQ(p.backBufferCount, c.count);
        // From here on the expected values don't depend on the row: discard swapping, an automatic
        // D24S8 depth buffer and no multisampling hold for windowed and full screen alike.
        EXPECT_EQ(p.swapEffect, d3d::SWAPEFFECT_DISCARD);
        EXPECT_EQ(p.enableAutoDepthStencil, 1);
        EXPECT_EQ(p.autoDepthStencilFormat, d3d::FMT_D24S8);
        EXPECT_EQ(p.multiSampleType, 0u);
    }
}

// Follows the width 0 rule through Create, which has to ask the device for its display mode before
// it can fill in the present parameters. The mode is 1280 by 720, so the back buffer must come out
// at that size although the settings still carry their default height.
TEST(DeviceViewCreateTest, FullScreenWidthZeroReachesTheDeviceAsTheDesktopSize) {
    auto device = std::make_unique<C_RECORDING_DEVICE>(C_DISPLAY_MODE{1280, 720, 60, 22});
    // The pointer is taken before the device is moved into Create, as the unique_ptr is empty
    // afterwards. It stays usable for as long as the view that now owns the device lives.
    C_RECORDING_DEVICE* recorder = device.get();
    C_VIEW_SETTINGS settings;
    settings.fullScreen = true;
    settings.width = 0;
    std::unique_ptr<C_VIEW> view = C_VIEW::Create(std::move(device), settings);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(recorder->BackBufferWidth(), 1280u);
    EXPECT_EQ(recorder->BackBufferHeight(), 720u);
}

// Create gives null for three kinds of failure: no device at all, a device whose initialization
// fails, and one that starts but can't create what the view needs from it, its vertex
// declarations. Callers therefore have one result to test and never get a half-built view.
TEST(DeviceViewCreateTest, RefusedDeviceGivesNoView) {
    EXPECT_EQ(C_VIEW::Create(nullptr, C_VIEW_SETTINGS{}), nullptr);
    auto refusing = std::make_unique<C_RECORDING_DEVICE>();
    refusing->FailInitialize(true);
    EXPECT_EQ(C_VIEW::Create(std::move(refusing), C_VIEW_SETTINGS{}), nullptr);
    auto noDeclarations = std::make_unique<C_RECORDING_DEVICE>();
    noDeclarations->FailCreation(true);
    EXPECT_EQ(C_VIEW::Create(std::move(noDeclarations), C_VIEW_SETTINGS{}), nullptr);
}

// A failed CreateView must leave the context as it was, without a view and open to another
// attempt. Textures are made through the view's device, so until there is one C_TEXTURE::Create
// returns null.
TEST(DeviceViewCreateTest, AContextWithARefusedDeviceHasNoViewAndMakesNoTextures) {
    C_RENDER_CONTEXT context;
    auto refusing = std::make_unique<C_RECORDING_DEVICE>();
    refusing->FailInitialize(true);
    EXPECT_EQ(context.CreateView(std::move(refusing), C_VIEW_SETTINGS{}), nullptr);
    EXPECT_EQ(context.View(), nullptr);
    EXPECT_EQ(C_TEXTURE::Create(context, 2, 2, nullptr, 0), nullptr);
    // A device that works afterwards gives the context its view; a second one is refused.
    C_VIEW* view = context.CreateView(std::make_unique<C_RECORDING_DEVICE>(), C_VIEW_SETTINGS{});
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(context.View(), view);
    // The refusal must not disturb the view already there: the call returns null, and View() still
    // gives the first pointer.
    EXPECT_EQ(context.CreateView(std::make_unique<C_RECORDING_DEVICE>(), C_VIEW_SETTINGS{}),
              nullptr);
    EXPECT_EQ(context.View(), view);
}

// Texture counts and light slots belong to a context and not to the program. One texture in the
// first context leaves the second at 0, and both contexts hand out slot 0 to their first light.
TEST(DeviceViewCreateTest, ContextsKeepTheirTexturesAndLightsApart) {
    C_RENDER_CONTEXT first;
    C_RENDER_CONTEXT second;
    ASSERT_NE(first.CreateView(std::make_unique<C_RECORDING_DEVICE>(), C_VIEW_SETTINGS{}), nullptr);
    ASSERT_NE(second.CreateView(std::make_unique<C_RECORDING_DEVICE>(), C_VIEW_SETTINGS{}),
              nullptr);
    // Create returns a reference the caller owns, and Adopt takes it over without adding another.
    // That is why the single Reset further down is enough to destroy the texture.
    TM_REF<C_TEXTURE> texture =
        TM_REF<C_TEXTURE>::Adopt(C_TEXTURE::Create(first, 2, 2, nullptr, 0));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(first.TextureCount(), 1u);
    EXPECT_EQ(second.TextureCount(), 0u);
    TM_REF<C_LIGHT> a = TM_REF<C_LIGHT>::Adopt(C_LIGHT::New(first));
    TM_REF<C_LIGHT> b = TM_REF<C_LIGHT>::Adopt(C_LIGHT::New(second));
    EXPECT_EQ(a->DeviceIndex(), 0);
    EXPECT_EQ(b->DeviceIndex(), 0);
    EXPECT_EQ(first.LightAt(0), a.Get());
    EXPECT_EQ(second.LightAt(0), b.Get());
    // The references are dropped by hand, before the contexts go out of scope, so that the texture
    // can be seen to leave the context's count when it dies.
    b.Reset();
    a.Reset();
    texture.Reset();
    EXPECT_EQ(first.TextureCount(), 0u);
}

// A light gets its slot from the context even when there is no device to send it to. CreateView
// then has to send the lights that already exist, and does so ahead of the default render states.
TEST(DeviceViewCreateTest, LightsMadeBeforeTheViewAreSentBeforeTheDefaultStates) {
    C_RENDER_CONTEXT context;
    TM_REF<C_LIGHT> light = TM_REF<C_LIGHT>::Adopt(C_LIGHT::New(context));
    EXPECT_EQ(light->DeviceIndex(), 0);
    auto device = std::make_unique<C_RECORDING_DEVICE>();
    C_RECORDING_DEVICE* recorder = device.get();
    ASSERT_NE(context.CreateView(std::move(device), C_VIEW_SETTINGS{}), nullptr);
    const auto& log = recorder->Log();
    // Gives the index of the first log line with the prefix, or the log's size if there is none. A
    // SetLight that was never sent thus yields the largest possible index and fails the comparison
    // below.
    const auto at = [&log](std::string_view prefix) {
        for (size_t i = 0; i < log.size(); ++i) {
            if (std::string_view(log[i]).substr(0, prefix.size()) == prefix) {
                return i;
            }
        }
        return log.size();
    };
    EXPECT_LT(at("SetLight 0"), at("SetRenderState"));
}

// ---- default states ------------------------------------------------------------------------

TEST(DeviceViewDefaultsTest, DefaultStatesAreSentAtCreation) {
    // The values are checked twice over: what the device ended up with, and that each state was
    // sent exactly once. The count matters because a state that merely happens to match the
    // device's initial value would pass the first check without having been sent.
    auto device = std::make_unique<C_RECORDING_DEVICE>();
    C_RECORDING_DEVICE* d = device.get();
    std::unique_ptr<C_VIEW> view = C_VIEW::Create(std::move(device), C_VIEW_SETTINGS{});
    ASSERT_NE(view, nullptr);
    struct C_STATE {
        d3d::E_RENDER_STATE state;
        uint32_t value;
    } const states[] = {
        {d3d::RS_ZENABLE, 1},
        {d3d::RS_ZWRITEENABLE, 1},
        {d3d::RS_ZFUNC, d3d::CMP_LESSEQUAL},
        {d3d::RS_FILLMODE, d3d::FILL_SOLID},
        {d3d::RS_CULLMODE, d3d::CULL_CCW},
        {d3d::RS_STENCILENABLE, 0},
        {d3d::RS_STENCILREF, 0},
        {d3d::RS_ALPHATESTENABLE, 0},
        {d3d::RS_ALPHABLENDENABLE, 0},
        {d3d::RS_SRCBLEND, d3d::BLEND_SRCALPHA},
        {d3d::RS_DESTBLEND, d3d::BLEND_INVSRCALPHA},
        {d3d::RS_LIGHTING, 0},
        {d3d::RS_SPECULARENABLE, 0},
        {d3d::RS_VERTEXBLEND, 0},
        {d3d::RS_INDEXEDVERTEXBLENDENABLE, 0},
        {d3d::RS_ALPHAREF, 1},
        {d3d::RS_ALPHAFUNC, d3d::CMP_GREATEREQUAL},
        {d3d::RS_LOCALVIEWER, 1},
        {d3d::RS_NORMALIZENORMALS, 0},
    };
    for (const C_STATE& s : states) {
        SCOPED_TRACE(C_RECORDING_DEVICE::RenderStateName(s.state));
        EXPECT_EQ(d->RenderState(s.state), s.value);
        // The space after the name ends the match there, so a longer state name that begins with
        // the same letters is not counted.
        EXPECT_EQ(
            d->CountLines("SetRenderState " + C_RECORDING_DEVICE::RenderStateName(s.state) + " "),
            1u);
    }
    // Stages differ in one default only: TEXCOORDINDEX is the stage's own number, so stage 2 reads
    // coordinate set 2 until a sampler word says otherwise.
    for (uint32_t stage = 0; stage < 4; ++stage) {
        SCOPED_TRACE(stage);
        EXPECT_EQ(d->StageState(stage, d3d::TSS_COLOROP), d3d::TOP_DISABLE);
        EXPECT_EQ(d->StageState(stage, d3d::TSS_COLORARG1), d3d::TA_CURRENT);
        EXPECT_EQ(d->StageState(stage, d3d::TSS_COLORARG2), d3d::TA_CURRENT);
        EXPECT_EQ(d->StageState(stage, d3d::TSS_ALPHAOP), d3d::TOP_DISABLE);
        EXPECT_EQ(d->StageState(stage, d3d::TSS_MINFILTER), d3d::TEXF_LINEAR);
        EXPECT_EQ(d->StageState(stage, d3d::TSS_MAGFILTER), d3d::TEXF_LINEAR);
        EXPECT_EQ(d->StageState(stage, d3d::TSS_ADDRESSU), d3d::TADDRESS_WRAP);
        EXPECT_EQ(d->StageState(stage, d3d::TSS_ADDRESSV), d3d::TADDRESS_WRAP);
        EXPECT_EQ(d->StageState(stage, d3d::TSS_TEXCOORDINDEX), stage);
        EXPECT_EQ(d->StageState(stage, d3d::TSS_TEXTURETRANSFORMFLAGS), 0u);
        EXPECT_EQ(d->StageState(stage, d3d::TSS_RESULTARG), d3d::TA_CURRENT);
        // Stage states are 32-bit integers, so the matrix entries travel as the bit pattern of the
        // float. Comparing with a plain 1 would be wrong.
        EXPECT_EQ(d->StageState(stage, d3d::TSS_BUMPENVMAT00), d3d::FloatBits(1.0f));
        EXPECT_EQ(d->StageState(stage, d3d::TSS_BUMPENVMAT11), d3d::FloatBits(1.0f));
        EXPECT_EQ(d->Texture(stage), nullptr);
    }
    // The two fixed-function declarations.
    EXPECT_EQ(d->CountLines("CreateVertexShader 0x1 elements 5"), 1u);
    EXPECT_EQ(d->CountLines("CreateVertexShader 0x3 elements 3"), 1u);
    // SetVertexShader takes either a vertex format code or a declaration's handle. As in Direct3D
    // 8, handles have bit 0 set, which format codes leave clear, so the two can't be confused.
    EXPECT_EQ(view->TweenDeclaration() & 1, 1u);
    EXPECT_EQ(view->PlainDeclaration() & 1, 1u);
}

// The state cache is filled by the defaults, so a mesh with default words should find nothing to
// change. TWEENFACTOR is the exception: it is not among the defaults checked above, and the first
// draw sends it even though its value is 0.
TEST_F(DeviceTest, DefaultMeshSendsNoStateAfterTheDefaults) {
    C_GRO3D* root = Root();
    Child(root, FanMesh(1));
    m_view->AddPair(nullptr, root);
    m_view->DrawFrame();
    // Everything a plain mesh needs is already there, except its vertex format and material.
    EXPECT_EQ(Lines({"SetRenderState", "SetTextureStageState", "SetTexture "}),
              std::vector<std::string>{"SetRenderState TWEENFACTOR 0"});
}

// The depth-only bit is read from the mesh's own fill word, even while the node's override
// replaces the fill and depth words. If it were taken from the override, the first mesh would be
// drawn in colour.
TEST_F(DeviceTest, DepthOnlyMeshesWriteNoColourEvenUnderAnOverride) {
    C_GRO3D* root = Root();
    C_GRO3D* scene = Child(root, FanMesh(1));
    scene->Mesh()->States().fill |= state_word::kFillDepthOnly;
    scene->RenderStateOverride().off = 0;  // solid, default depth: the bit is the mesh's own
    Child(root, FanMesh(2));               // drawn after it, with its colours
    m_view->AddPair(nullptr, root);
    m_view->DrawFrame();
    // A fan of n faces has n + 2 vertices and is logged as type, first vertex, vertex count, first
    // index and face count, so "4 0 3 0 1" is the one-face mesh. Colour writing must be back at 15
    // before the second mesh, or that would be invisible too.
    EXPECT_EQ(Lines({"SetRenderState COLORWRITEENABLE", "DrawIndexedPrimitive"}),
              (std::vector<std::string>{
                  "SetRenderState COLORWRITEENABLE 0", "DrawIndexedPrimitive 4 0 3 0 1",
                  "SetRenderState COLORWRITEENABLE 15", "DrawIndexedPrimitive 4 0 4 0 2"}));
}

// PrepareFrame runs a whole scene with hidden nodes included, and ends with Finish where DrawFrame
// would present. This makes the device work through the draws while the screen stays as it was.
TEST_F(DeviceTest, APreparedFrameDrawsHiddenNodesAndPresentsNothing) {
    C_GRO3D* root = Root();
    Child(root, FanMesh(1))->SetHidden(true);
    m_view->AddPair(nullptr, root);
    m_view->PrepareFrame();
    // Drawing hidden nodes is switched on for the prepared frame alone. Were the flag left set,
    // the DrawFrame below would show the hidden mesh.
    EXPECT_FALSE(m_view->DrawsHidden());
    EXPECT_EQ(Lines({"BeginScene", "DrawIndexedPrimitive", "EndScene", "Finish", "Present"}),
              (std::vector<std::string>{"BeginScene", "DrawIndexedPrimitive 4 0 3 0 1", "EndScene",
                                        "Finish"}));
    m_device->ClearLog();
    m_view->DrawFrame();
    EXPECT_EQ(m_device->CountLines("DrawIndexedPrimitive"), 0u);
}

// ---- the kept background -------------------------------------------------------------------

// A background pair (one textured mesh under a camera) and a foreground pair.
class BackgroundTest : public DeviceTest {
protected:
    // The base fixture makes the context, device and view used here. ASSERT_NO_FATAL_FAILURE
    // leaves this function if that went wrong, as a fatal failure in a called function does not
    // stop its caller.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(DeviceTest::SetUp());
        const uint32_t pixel = 0xFF808080u;
        m_texture = TM_REF<C_TEXTURE>::Adopt(
            C_TEXTURE::Create(m_context, 1, 1, &pixel, C_TEXTURE::FormatX8R8G8B8));
        ASSERT_NE(m_texture, nullptr);
        // Puts a recognisable number in the translation row of the view matrix. A test below looks
        // for it on the device to see whether the camera's transform was sent.
        m_camera.view.m[3][2] = 2.0f;
        m_background = Child(Root(), FanMesh(1));
        m_background->Mesh()->SetTexture(0, m_texture.Get());
        m_background->Mesh()->SetKeepBuffers(true);
        // Child returns the new node, while a pair wants the root above it, hence the step back
        // through Parent(). Pairs are drawn in the order they are added, so the background has to
        // come first.
        m_view->AddPair(&m_camera, m_background->Parent()->AsGRO3D());
        m_view->AddPair(nullptr, Child(Root(), FanMesh(2))->Parent()->AsGRO3D());
        // Counts pairs from the front of the draw list: the first one is the background and the
        // other stays in the foreground.
        m_view->SetBackgroundPairs(1);
    }
    // The nodes go first, then the texture their mesh draws with, and the base fixture last, since
    // the texture belongs to its context.
    void TearDown() override {
        m_roots.clear();
        m_texture.Reset();
        DeviceTest::TearDown();
    }
    // The frame's clears, copies and draws (face counts name the meshes).
    std::vector<std::string> Frame() {
        // Clearing the log first limits the result to this one frame, so calls to Frame() can be
        // compared with each other.
        m_device->ClearLog();
        m_view->DrawFrame();
        std::vector<std::string> lines =
            Lines({"Clear", "SaveBackBuffer", "RestoreBackBuffer", "DrawIndexedPrimitive"});
        for (std::string& line : lines) {
            if (line.starts_with("Clear")) {
                line = "Clear";  // whatever its colour
            }
        }
        return lines;
    }

    // The back buffer is saved between the two draws. Saved any earlier it would lack the
    // background, and any later it would contain the foreground mesh as well.
    const std::vector<std::string> kDrawn = {"Clear", "DrawIndexedPrimitive 4 0 3 0 1",
                                             "SaveBackBuffer", "DrawIndexedPrimitive 4 0 4 0 2"};
    // Restoring the copy replaces the clear as well as the background's draw, so a reused frame
    // has neither.
    const std::vector<std::string> kCopied = {"RestoreBackBuffer",
                                              "DrawIndexedPrimitive 4 0 4 0 2"};
    C_FIXED_CAMERA m_camera;
    TM_REF<C_TEXTURE> m_texture;
    C_GRO3D* m_background = nullptr;
};

// The first frame has no copy to use and makes one; the following frames restore it. Two reused
// frames in a row show that restoring does not use the copy up.
TEST_F(BackgroundTest, AnUnchangedBackgroundIsCopiedBackInsteadOfDrawn) {
    EXPECT_EQ(Frame(), kDrawn);
    EXPECT_EQ(Frame(), kCopied);
    EXPECT_EQ(Frame(), kCopied);
    // The traversal still ran: the frame's statistics count the background.
    EXPECT_EQ(m_view->TrianglesDrawn(), 3u);
    // A pair without a camera after the background keeps the background's transforms.
    EXPECT_EQ(m_device->Transform(d3d::TS_VIEW).m[3][2], 2.0f);
}

// Each entry changes one thing the background's picture depends on. The changes pile up, as
// nothing is undone between entries, so their order matters: "node shown" has to follow "node
// hidden" for the mesh to be there in the remaining cases.
TEST_F(BackgroundTest, AnythingTheBackgroundDrawsThatChangesDrawsItAgain) {
    const struct {
        const char* name;
        std::function<void()> change;
    } changes[] = {
        {"node moved",
         [this] {
             m_background->LocalMatrix().SetTranslation({1, 0, 0});
         }},
        {"node hidden", [this] { m_background->SetHidden(true); }},
        {"node shown", [this] { m_background->SetHidden(false); }},
        {"camera moved", [this] { m_camera.view.m[3][2] = 5.0f; }},
        {"state word",
         [this] { m_background->Mesh()->States().blend |= state_word::kBlendAlphaBlend; }},
        {"texture contents",
         [this] {
             // The change goes straight to the device texture, so the pointer, size and format
             // stay the same and the contents alone differ. One byte of the grey pixel turns from
             // 0x80 to 0x10.
             C_DEVICE_TEXTURE* texture = m_texture->DeviceTexture();
             uint32_t pitch = 0;
             texture->LockRect(&pitch)[0] = 0x10;
             texture->UnlockRect();
         }},
        {"clear colour", [this] { m_view->SetClearColor(0xFF112233u); }},
        {"geometry",
         [this] {
             // The face count stays at 1, so the draw call looks the same as before. The change
             // has to be noticed through the mesh's buffers and not through the call's arguments.
             std::vector<C_VECTOR3> positions = m_background->Mesh()->Positions();
             positions[0].z = 0.5f;
             m_background->Mesh()->SetPositions(std::move(positions));
         }},
    };
    EXPECT_EQ(Frame(), kDrawn);
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        c.change();
        const std::vector<std::string> drawn = Frame();
        // With its one node hidden the background has no draw left, but an empty background is
        // still a picture: the frame is cleared and that result is saved, ready to be restored by
        // the next frame.
        if (std::string(c.name) == "node hidden") {
            EXPECT_EQ(drawn, (std::vector<std::string>{"Clear", "SaveBackBuffer",
                                                       "DrawIndexedPrimitive 4 0 4 0 2"}));
        } else {
            EXPECT_EQ(drawn, kDrawn);
        }
        // A second frame without a change must use the copy again. This shows that the new picture
        // was saved and that the change is not reported over and over.
        EXPECT_EQ(Frame(), kCopied);
    }
}

TEST_F(BackgroundTest, NothingIsCopiedThatWasNotKept) {
    // A prepared frame draws hidden nodes: it keeps nothing.
    m_view->PrepareFrame();
    // Had the prepared frame been kept, the next DrawFrame could restore a picture with hidden
    // nodes in it.
    EXPECT_EQ(m_device->CountLines("SaveBackBuffer"), 0u);
    EXPECT_EQ(Frame(), kDrawn);
    // After a lost device the copy is gone: the background is drawn and kept again.
    m_device->LoseDeviceOnPresent();
    // The loss shows up in Present, the last step of the frame, so everything before it still runs
    // as usual and the copy is used once more.
    EXPECT_EQ(Frame(), kCopied);
    EXPECT_TRUE(m_view->Lost());
    Frame();  // the reset
    // The frame after the reset is the first to draw again. It has to start from a clear and make
    // a new copy, and the one after it can reuse that.
    EXPECT_EQ(Frame(), kDrawn);
    EXPECT_EQ(Frame(), kCopied);
    // A changed draw list draws everything.
    m_view->RemoveLastPair();
    // The number of background pairs follows the list. Taking away the foreground pair leaves the
    // background pair counted, and emptying the list brings the count to 0, so it never exceeds
    // the pairs there are.
    EXPECT_EQ(m_view->BackgroundPairs(), 1u);
    m_view->RemoveAllPairs();
    EXPECT_EQ(m_view->BackgroundPairs(), 0u);
}

// A capture compares the draws of one round with those of the round before. A pointer to the same
// texture proves little if its contents may have changed, so a texture that can't report changes
// must count as different each time, at the cost of drawing again.
TEST_F(DeviceTest, DrawsOfResourcesOfUnknownContentsAreNeverTakenForTheSame) {
    // A back end's texture that keeps no content generation.
    class C_UNTRACKED_TEXTURE : public C_DEVICE_TEXTURE {
    public:
        uint8_t* LockRect(uint32_t*) override { return nullptr; }
        void UnlockRect() override {}
        uint32_t Width() const override { return 1; }
        uint32_t Height() const override { return 1; }
        uint32_t Format() const override { return d3d::FMT_X8R8G8B8; }
    } untracked;
    std::unique_ptr<C_DEVICE_TEXTURE> tracked =
        m_device->CreateTexture(1, 1, 1, 0, d3d::FMT_X8R8G8B8, d3d::POOL_MANAGED);
    ASSERT_NE(tracked, nullptr);
    // The log names textures by the recording device's own ids, which the other has not.
    m_device->SetLogging(false);
    // Puts the draw counter at zero, so that the check at the end sees the draws of this test
    // alone.
    m_device->ResetCounters();
    const C_DEVICE_TEXTURE* const textures[] = {tracked.get(), &untracked};
    for (const C_DEVICE_TEXTURE* texture : textures) {
        // A new capture for each texture starts with no earlier round, which is why the first
        // result is false even for the tracked one.
        C_DRAW_CAPTURE capture(*m_device);
        bool same[2] = {};
        for (bool& s : same) {
            capture.BeginCapture();
            capture.SetTexture(0, texture);
            // The draw reports success although no scene is open and no buffers are set, because
            // the capture records it and does not pass it on. The device itself would refuse it.
            EXPECT_EQ(capture.DrawPrimitive(d3d::PT_TRIANGLELIST, 0, 1), d3d::OK);
            s = capture.EndCapture();
        }
        EXPECT_FALSE(same[0]) << "nothing captured before";
        // The second round repeats the first exactly, so for the tracked texture it must compare
        // as the same. For the other one it must not.
        EXPECT_EQ(same[1], texture == tracked.get());
    }
    EXPECT_EQ(m_device->DrawCallCount(), 0u) << "captured draws are held back";
}

// ---- the frame and the draw list -----------------------------------------------------------

TEST_F(DeviceTest, FrameClearsDrawsAndPresentsInOrder) {
    // Fixes the order of a frame: clear, begin the scene, camera transforms, world transforms, end
    // the scene, present. The clear carries the colour set by SetClearColor.
    C_FIXED_CAMERA camera;
    C_GRO3D* root = Root();
    m_view->SetClearColor(0xFF102030);
    m_view->AddPair(&camera, root);
    m_view->DrawFrame();
    EXPECT_EQ(Lines({"Clear", "BeginScene", "SetTransform", "EndScene", "Present"}),
              (std::vector<std::string>{"Clear 7 FF102030 1 0", "BeginScene", "SetTransform VIEW",
                                        "SetTransform PROJECTION", "SetTransform WORLD",
                                        "SetTransform WORLD", "EndScene", "Present"}));
}

TEST_F(DeviceTest, NotReadyDrawsNothing) {
    m_view->SetReady(false);
    m_view->AddPair(nullptr, Root());
    m_view->DrawFrame();
    // Not even a clear or a present is sent, so what is on the screen stays there while the view
    // is not ready.
    EXPECT_TRUE(m_device->Log().empty());
}

TEST_F(DeviceTest, PairsAreDrawnInInsertionOrderAndChildrenBeforeTheirNode) {
    // Face counts name the meshes in the log.
    C_GRO3D* first = Root();
    // This mesh sits on the root itself and not on a child. That makes the order visible: the
    // children with 2 and 3 faces come out before the root's own mesh with 1.
    AttachOwnedMesh(first, FanMesh(1));
    Child(first, FanMesh(2));
    Child(first, FanMesh(3));
    C_GRO3D* second = Root();
    AttachOwnedMesh(second, FanMesh(4));
    C_FIXED_CAMERA cameraA, cameraB;
    // The second camera gets a different matrix so that the check on the device's final view
    // transform can tell which camera was sent last.
    cameraB.view = MatrixTranslation(0, 0, 5);
    m_view->AddPair(&cameraA, first);
    m_view->AddPair(nullptr, second);
    m_view->AddPair(&cameraB, second);
    m_view->DrawFrame();
    std::vector<std::string> draws;
    for (const std::string& line : Lines({"DrawIndexedPrimitive", "SetTransform VIEW"})) {
        // Keeps the last word of each line, which is the face count of a draw or the word VIEW for
        // a camera. The second pair has no camera, so no VIEW stands before the first 4.
        draws.push_back(line.substr(line.find_last_of(' ') + 1));
    }
    EXPECT_EQ(draws, (std::vector<std::string>{"VIEW", "2", "3", "1", "4", "VIEW", "4"}));
    // The second root is in two pairs and counts twice: three nodes with meshes under the first
    // pair plus one for each of the others make 5. Its 4 faces are likewise added twice.
    EXPECT_EQ(m_view->NodesDrawn(), 5u);
    EXPECT_EQ(m_view->TrianglesDrawn(), 1u + 2 + 3 + 4 + 4);
    EXPECT_EQ(m_device->Transform(d3d::TS_VIEW), cameraB.view);

    m_view->RemoveLastPair();
    EXPECT_EQ(m_view->PairCount(), 2u);
    m_view->RemoveAllPairs();
    m_device->ClearLog();
    m_view->DrawFrame();
    EXPECT_EQ(m_device->CountLines("Draw"), 0u);
    // An empty draw list still gives a complete frame that is presented, unlike a view that is not
    // ready.
    EXPECT_EQ(m_device->CountLines("Present"), 1u);
}

// If the scene can't begin, nothing may be drawn, ended or presented. EndScene in particular has
// to pair with a BeginScene that worked. One failure costs one frame, and the next is drawn
// without further steps.
TEST_F(DeviceTest, FailedBeginSceneSkipsTheFrame) {
    C_GRO3D* root = Root();
    Child(root, FanMesh(1));
    m_view->AddPair(nullptr, root);
    m_device->FailBeginScenes(1);
    m_view->DrawFrame();
    EXPECT_EQ(m_device->CountLines("Draw"), 0u);
    EXPECT_EQ(m_device->CountLines("EndScene"), 0u);
    EXPECT_EQ(m_device->CountLines("Present"), 0u);
    m_device->ClearLog();
    m_view->DrawFrame();
    EXPECT_EQ(m_device->CountLines("DrawIndexedPrimitive"), 1u);
    EXPECT_EQ(m_device->CountLines("Present"), 1u);
}

// ---- lost device ---------------------------------------------------------------------------

uint32_t g_pauses = 0;
// These counters live outside the test so that the pause callback needs no captures. The test sets
// them to 0 itself, as they would otherwise carry over when it is repeated in the same process.
uint32_t g_pausedMs = 0;

TEST_F(DeviceTest, LostDeviceDrawsNothingUntilTheResetWorks) {
    g_pauses = 0;
    g_pausedMs = 0;
    // Replaces the real wait, so the test can count the pauses and add up their length without
    // taking that time.
    m_view->SetPause([](uint32_t ms) {
        ++g_pauses;
        g_pausedMs += ms;
    });
    // The light is here so that the reset has something to bring back: its data is lost with the
    // device and must be sent again.
    TM_REF<C_LIGHT> light = TM_REF<C_LIGHT>::Adopt(C_LIGHT::New(m_context));
    C_GRO3D* root = Root();
    Child(root, FanMesh(1));
    m_view->AddPair(nullptr, root);

    // The loss is found at the end of a frame that was otherwise drawn in full. From then on
    // Lost() stays true until a Reset succeeds.
    m_device->LoseDeviceOnPresent(1);
    m_view->DrawFrame();
    EXPECT_EQ(m_device->CountLines("Present lost"), 1u);
    EXPECT_TRUE(m_view->Lost());

    // Two frames with failing resets: no clear, no scene, a pause after each.
    m_device->FailResets(2);
    for (int frame = 0; frame < 2; ++frame) {
        m_device->ClearLog();
        m_view->DrawFrame();
        // While the device is lost, the failed reset is the one call of these kinds in the log.
        // The frame gives up before its clear.
        EXPECT_EQ(Lines({"Clear", "BeginScene", "Draw", "Present", "Reset"}),
                  std::vector<std::string>{"Reset failed"});
        EXPECT_TRUE(m_view->Lost());
        // The declarations go before the first attempt.
        EXPECT_EQ(m_device->CountLines("DeleteVertexShader"), frame == 0 ? 2u : 0u);
    }
    EXPECT_EQ(g_pauses, 2u);
    // Two failed attempts add up to one second of waiting, which keeps a lost view from spinning
    // through frames at full speed.
    EXPECT_EQ(g_pausedMs, 1000u);

    // The reset works: lights and default states come back, but this frame draws nothing.
    m_device->ClearLog();
    // The successful reset uses up this frame: the view restores its declarations, lights and
    // states, then returns without a scene. Drawing starts again with the next call.
    m_view->DrawFrame();
    EXPECT_FALSE(m_view->Lost());
    EXPECT_EQ(m_device->CountLines("Reset"), 1u);
    EXPECT_EQ(m_device->CountLines("CreateVertexShader"), 2u);
    EXPECT_EQ(m_device->CountLines("SetLight 0"), 1u);
    // CULLMODE 3 is the default value the device had before the loss too. It is sent again only if
    // the state cache was forgotten at the reset; otherwise it would be held back as unchanged and
    // the device would keep its own value.
    EXPECT_EQ(m_device->CountLines("SetRenderState CULLMODE 3"), 1u);
    EXPECT_EQ(m_device->CountLines("BeginScene"), 0u);
    EXPECT_EQ(m_device->CountLines("Draw"), 0u);
    EXPECT_EQ(g_pauses, 2u);

    m_device->ClearLog();
    m_view->DrawFrame();
    // The four prefixes give four lines, one of each, so the mesh is drawn once and the frame is
    // presented normally again.
    EXPECT_EQ(Lines({"Clear", "BeginScene", "DrawIndexedPrimitive", "Present"}).size(), 4u);
}

// ---- lights --------------------------------------------------------------------------------

TEST_F(DeviceTest, LightMaskSwitchesOnlyTheChangedLights) {
    TM_REF<C_LIGHT> lights[3] = {TM_REF<C_LIGHT>::Adopt(C_LIGHT::New(m_context)),
                                 TM_REF<C_LIGHT>::Adopt(C_LIGHT::New(m_context)),
                                 TM_REF<C_LIGHT>::Adopt(C_LIGHT::New(m_context))};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lights[i]->DeviceIndex(), i);
    }
    // Bit i of the mask stands for the light in slot i. The new mask is compared with the old one,
    // and a LightEnable goes out for each bit that differs.
    m_view->SetLightMask(0b001);
    EXPECT_EQ(Lines({"LightEnable"}), std::vector<std::string>{"LightEnable 0 1"});
    m_device->ClearLog();
    // Going from 001 to 101 changes bit 2 alone, so light 0 is not enabled a second time.
    m_view->SetLightMask(0b101);
    EXPECT_EQ(Lines({"LightEnable"}), std::vector<std::string>{"LightEnable 2 1"});
    m_device->ClearLog();
    m_view->SetLightMask(0b101);
    EXPECT_TRUE(Lines({"LightEnable"}).empty());
    // From 101 to 010 all three bits differ. The calls go out by rising slot number, with
    // switching off and on mixed, not grouped.
    m_view->SetLightMask(0b010);
    EXPECT_EQ(Lines({"LightEnable"}),
              (std::vector<std::string>{"LightEnable 0 0", "LightEnable 1 1", "LightEnable 2 0"}));
    m_view->SetLightMask(0);
}

TEST_F(DeviceTest, LightsTakeTheFirstFreeSlotAndAreSentWhenMade) {
    TM_REF<C_LIGHT> a = TM_REF<C_LIGHT>::Adopt(C_LIGHT::New(m_context));
    TM_REF<C_LIGHT> b = TM_REF<C_LIGHT>::Adopt(C_LIGHT::New(m_context));
    EXPECT_EQ(Lines({"SetLight"}),
              (std::vector<std::string>{"SetLight 0 type 3", "SetLight 1 type 3"}));
    EXPECT_FALSE(a->Shadows());
    EXPECT_EQ(a->Intensity(), 1.0f);
    m_view->SetLightMask(0b11);
    m_device->ClearLog();
    // Dropping the last reference destroys the light. Its slot may go to another light afterwards,
    // so it must be switched off on the device and its bit taken out of the mask, which turns 11
    // into 10.
    a.Reset();  // switched off on its way out
    EXPECT_EQ(Lines({"LightEnable"}), std::vector<std::string>{"LightEnable 0 0"});
    EXPECT_EQ(m_view->LightMask(), 0b10u);
    m_view->SetLightMask(0);
    EXPECT_EQ(m_context.LightAt(0), nullptr);
    // This is not the number of lights. Slot 0 is empty and slot 1 is taken, yet the result is 2:
    // one past the highest slot in use, so a loop up to it reaches all lights in spite of gaps.
    EXPECT_EQ(m_context.LightSlotsInUse(), 2u);
    TM_REF<C_LIGHT> c = TM_REF<C_LIGHT>::Adopt(C_LIGHT::New(m_context));
    // The new light fills the gap at slot 0 before a higher slot is tried.
    EXPECT_EQ(c->DeviceIndex(), 0);
    C_DEVICE_LIGHT data = c->Data();
    data.type = d3d::LIGHT_POINT;
    data.range = 12.0f;
    // Data() was copied and changed here without effect on the light. SetData stores the copy and
    // sends it to the device at once, which the two checks below read back.
    c->SetData(data);
    EXPECT_EQ(m_device->Light(0).type, d3d::LIGHT_POINT);
    EXPECT_EQ(m_device->Light(0).range, 12.0f);

    std::vector<TM_REF<C_LIGHT>> more;
    // Starts at 2 because b and c hold slots 1 and 0. After the loop all kSlots slots are taken.
    for (uint32_t i = 2; i < C_LIGHT::kSlots; ++i) {
        more.push_back(TM_REF<C_LIGHT>::Adopt(C_LIGHT::New(m_context)));
    }
    TM_REF<C_LIGHT> extra = TM_REF<C_LIGHT>::Adopt(C_LIGHT::New(m_context));
    // A light made when the slots are full still exists as an object, but its index is -1 and it
    // has no place on the device. Code that uses DeviceIndex() as a slot or a shift count has to
    // test for this.
    EXPECT_EQ(extra->DeviceIndex(), -1);
    extra.Reset();
    more.clear();
    b.Reset();
    c.Reset();
    EXPECT_EQ(m_context.LightSlotsInUse(), 0u);
}

// A node's lights are added to those of the nodes above it. The child is drawn with 001 and 100
// together, which is 101, though it asked for light 2 alone.
TEST_F(DeviceTest, NodeLightMasksAddUpWhileTheSubtreeIsDrawn) {
    TM_REF<C_LIGHT> lights[3] = {TM_REF<C_LIGHT>::Adopt(C_LIGHT::New(m_context)),
                                 TM_REF<C_LIGHT>::Adopt(C_LIGHT::New(m_context)),
                                 TM_REF<C_LIGHT>::Adopt(C_LIGHT::New(m_context))};
    C_GRO3D* root = Root();
    root->SetLightMask(0b001);
    C_GRO3D* child = Child(root, FanMesh(1));
    child->SetLightMask(0b100);
    m_view->AddPair(nullptr, root);
    m_device->ClearLog();
    m_view->DrawFrame();
    // The lights go off in the reverse order: the child's mask is undone when its subtree is
    // finished, then the root's. At the end of the frame the mask is what it was at the start.
    EXPECT_EQ(Lines({"LightEnable", "DrawIndexedPrimitive"}),
              (std::vector<std::string>{"LightEnable 0 1", "LightEnable 2 1",
                                        "DrawIndexedPrimitive 4 0 3 0 1", "LightEnable 2 0",
                                        "LightEnable 0 0"}));
}

// ---- the state cache -----------------------------------------------------------------------

TEST_F(DeviceTest, TwoMeshesWithTheSameStatesSendThemOnce) {
    TM_REF<C_MATERIAL> material = TM_REF<C_MATERIAL>::Adopt(new C_MATERIAL());
    material->SetDiffuse({1, 0, 0, 1});
    C_GRO3D* root = Root();
    for (int i = 0; i < 2; ++i) {
        TM_REF<C_MESH> mesh = TM_REF<C_MESH>::Adopt(FanMesh(2));
        // One normal for each of the four vertices of the two-face fan.
        mesh->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
        mesh->SetMaterial(material.Get());
        mesh->States().blend |= state_word::kBlendAlphaTest;
        mesh->States().stencil = state_word::MakeStencil(true, 2);
        // Detach gives up the reference without releasing it, and the node that Child makes takes
        // it over.
        Child(root, mesh.Detach());
    }
    material.Reset();  // the meshes hold it
    m_view->AddPair(nullptr, root);
    m_view->DrawFrame();
    const size_t firstDraw = IndexOf("DrawIndexedPrimitive");
    // The second argument skips that many matches, so this is the second draw in the log.
    const size_t secondDraw = IndexOf("DrawIndexedPrimitive", 1);
    // The loop below indexes the log up to secondDraw, so the test has to stop here if there was
    // no second draw.
    ASSERT_LT(secondDraw, m_device->Log().size());
    const std::vector<std::string> before = Lines(kStateCalls);
    // Shows that the states were sent before the first draw. Without this, finding nothing between
    // the draws would also hold if no state had ever been sent.
    EXPECT_NE(std::find(before.begin(), before.end(), "SetRenderState LIGHTING 1"), before.end());
    EXPECT_NE(std::find(before.begin(), before.end(), "SetRenderState STENCILREF 2"), before.end());
    for (size_t i = firstDraw + 1; i < secondDraw; ++i) {
        const std::string& line = m_device->Log()[i];
        for (std::string_view prefix : kStateCalls) {
            // With a start position of 0, rfind looks at the beginning of the line alone, and 0
            // means that the line starts with the prefix.
            EXPECT_NE(line.rfind(prefix, 0), 0u) << "sent again: " << line;
        }
    }
    // The next frame sends nothing new at all.
    m_device->ClearLog();
    // The cache lasts from frame to frame, and the end of a frame does not put the defaults back.
    // The second frame therefore repeats the draws and not the state calls.
    m_view->DrawFrame();
    EXPECT_EQ(Lines(kStateCalls), std::vector<std::string>{});
    EXPECT_EQ(m_device->CountLines("DrawIndexedPrimitive"), 2u);
}

TEST_F(DeviceTest, ChangedWordsSendOnlyTheStatesThatDiffer) {
    C_STATE_WORDS words;
    // Words as constructed stand for the default states, which the view has already sent, so
    // applying them changes nothing.
    m_view->ApplyStates(words);
    EXPECT_TRUE(Lines(kStateCalls).empty());
    struct C_CASE {
        const char* what;
        // A plain function pointer is enough, as the lambdas in the table capture nothing.
        void (*change)(C_STATE_WORDS&);
        std::vector<std::string> sent;
    } const cases[] = {
        {"wireframe",
         [](C_STATE_WORDS& w) { w.fill = state_word::kFillWireframe; },
         {"SetRenderState FILLMODE 2"}},
        {"depth write off",
         [](C_STATE_WORDS& w) { w.depth = state_word::kDepthOverride; },
         {"SetRenderState ZWRITEENABLE 0"}},
        {"depth without a function compares always",
         [](C_STATE_WORDS& w) { w.depth = state_word::kDepthTest | state_word::kDepthWrite; },
         {"SetRenderState ZFUNC 8"}},
        {"stencil on",
         [](C_STATE_WORDS& w) { w.stencil = state_word::MakeStencil(true, 3); },
         {"SetRenderState STENCILENABLE 1", "SetRenderState STENCILFUNC 7",
          "SetRenderState STENCILPASS 3", "SetRenderState STENCILREF 3"}},
        {"alpha test",
         [](C_STATE_WORDS& w) { w.blend |= state_word::kBlendAlphaTest; },
         {"SetRenderState ALPHATESTENABLE 1"}},
        {"additive blending",
         [](C_STATE_WORDS& w) {
             // Both factors move away from their defaults of source alpha and inverse source
             // alpha, so turning blending on costs three calls here.
             w.blend = state_word::MakeBlend(state_word::kBlendAlphaBlend, d3d::BLEND_ONE,
                                             d3d::BLEND_ONE);
         },
         {"SetRenderState ALPHABLENDENABLE 1", "SetRenderState SRCBLEND 2",
          "SetRenderState DESTBLEND 2"}},
        {"lighting and specular",
         [](C_STATE_WORDS& w) { w.lighting = state_word::kLighting | state_word::kSpecular; },
         {"SetRenderState LIGHTING 1", "SetRenderState SPECULARENABLE 1"}},
        {"indexed blending with three weights",
         [](C_STATE_WORDS& w) { w.vertexBlend = 3 | state_word::kVertexBlendIndexed; },
         {"SetRenderState VERTEXBLEND 3", "SetRenderState INDEXEDVERTEXBLENDENABLE 1"}},
        {"tweening",
         [](C_STATE_WORDS& w) { w.special = state_word::kSpecialTweening; },
         {"SetRenderState VERTEXBLEND 255"}},
        {"depth override replaces the depth word",
         [](C_STATE_WORDS& w) {
             // The depth word asks for writing and an always-passing comparison, but the override
             // bit in the special word wins. Writing goes off and no ZFUNC is sent, which shows
             // that the depth word was not used.
             w.depth = state_word::MakeDepth(state_word::kDepthWrite, d3d::CMP_ALWAYS);
             w.special = state_word::kSpecialDepthOverride;
         },
         {"SetRenderState ZWRITEENABLE 0"}},
        {"stage 1 modulates its texture",
         [](C_STATE_WORDS& w) { w.stageColor[1] = state_word::kStageModulateTexture; },
         {"SetTextureStageState 1 COLOROP 4", "SetTextureStageState 1 COLORARG1 2"}},
        {"sampler with point filters, clamping, set 1 from camera normals and a transform",
         [](C_STATE_WORDS& w) {
             // The one addressing mode goes to both U and V. TEXCOORDINDEX combines two things in
             // one number: 65536 in the upper half for coordinates made from camera normals, plus
             // 1 for the set, gives 65537.
             w.stageSampler[0] = state_word::MakeSampler(
                 d3d::TEXF_POINT, d3d::TEXF_POINT, d3d::TADDRESS_CLAMP, 1, 1, d3d::TTFF_COUNT2);
         },
         {"SetTextureStageState 0 MINFILTER 1", "SetTextureStageState 0 MAGFILTER 1",
          "SetTextureStageState 0 ADDRESSU 3", "SetTextureStageState 0 ADDRESSV 3",
          "SetTextureStageState 0 TEXCOORDINDEX 65537",
          "SetTextureStageState 0 TEXTURETRANSFORMFLAGS 2"}},
    };
    for (const C_CASE& c : cases) {
        SCOPED_TRACE(c.what);
        // Goes back to the default words before each case, so the lines that follow are the
        // difference from the defaults and not from the case before.
        m_view->ApplyStates(C_STATE_WORDS{});
        m_device->ClearLog();
        C_STATE_WORDS changed;
        c.change(changed);
        m_view->ApplyStates(changed);
        EXPECT_EQ(Lines(kStateCalls), c.sent);
        m_device->ClearLog();
        // Applying the same words again must be silent, whichever kind of state the case changed.
        m_view->ApplyStates(changed);
        EXPECT_TRUE(Lines(kStateCalls).empty());
    }
}

TEST_F(DeviceTest, StatesSetAroundTheWordsAreNotMistakenForThem) {
    C_STATE_WORDS noWrite;
    noWrite.depth = state_word::kDepthOverride;
    m_view->ApplyStates(noWrite);
    // The frame's clear switches depth writing on behind the words' back.
    m_view->SetRenderState(d3d::RS_ZWRITEENABLE, 1);
    m_device->ClearLog();
    // The words are the same as in the last call, yet the device state has changed in between.
    // ApplyStates has to compare with the states last sent and not with the words last applied, or
    // depth writing would stay on.
    m_view->ApplyStates(noWrite);
    EXPECT_EQ(Lines(kStateCalls), std::vector<std::string>{"SetRenderState ZWRITEENABLE 0"});
}

TEST_F(DeviceTest, RenderStateOverrideReplacesTheMeshWordsWhileItIsPushed) {
    C_GRO3D* root = Root();
    C_GRO3D* stencilled = Child(root, FanMesh(1));
    C_RENDER_STATE_OVERRIDE& o = stencilled->RenderStateOverride();
    // Setting off to 0 puts the override in force for this node.
    o.off = 0;
    o.fill = state_word::kFillWireframe;
    o.depth = state_word::kDepthOverride;
    // The override keeps its stencil word in 16 bits, narrower than what MakeStencil returns,
    // hence the explicit cast.
    o.stencil = static_cast<uint16_t>(state_word::MakeStencil(true, 3));
    Child(root, FanMesh(2));
    m_view->AddPair(nullptr, root);
    m_view->DrawFrame();
    // The search starts at BeginScene to leave out what the frame's clear may set. After the first
    // draw the second mesh gets fill, depth writing and stencil switched back; the stencil
    // function, pass operation and reference are left alone, as they have no effect while the
    // stencil is disabled.
    EXPECT_EQ(
        Lines({"SetRenderState FILLMODE", "SetRenderState ZWRITE", "SetRenderState STENCIL",
               "DrawIndexedPrimitive"},
              IndexOf("BeginScene")),
        (std::vector<std::string>{"SetRenderState FILLMODE 2", "SetRenderState ZWRITEENABLE 0",
                                  "SetRenderState STENCILENABLE 1", "SetRenderState STENCILFUNC 7",
                                  "SetRenderState STENCILPASS 3", "SetRenderState STENCILREF 3",
                                  "DrawIndexedPrimitive 4 0 3 0 1", "SetRenderState FILLMODE 3",
                                  "SetRenderState ZWRITEENABLE 1", "SetRenderState STENCILENABLE 0",
                                  "DrawIndexedPrimitive 4 0 4 0 2"}));
}

TEST(DeviceRecordingTest, ResourcesMayOutliveTheDevice) {
    auto device = std::make_unique<C_RECORDING_DEVICE>();
    std::unique_ptr<C_DEVICE_BUFFER> buffer =
        device->CreateVertexBuffer(12, 0, d3d::FVF_XYZ, d3d::POOL_MANAGED);
    std::unique_ptr<C_DEVICE_TEXTURE> texture =
        device->CreateTexture(2, 2, 1, 0, d3d::FMT_A8R8G8B8, d3d::POOL_MANAGED);
    ASSERT_NE(buffer, nullptr);
    ASSERT_NE(texture, nullptr);
    // Leaves the device holding a pointer to the buffer, so the two know of each other when the
    // device is destroyed first.
    device->SetStreamSource(0, buffer.get(), 12);
    EXPECT_EQ(device->LiveBuffers(), 1u);
    // The device goes before its resources, whose destructors must then not reach back into it.
    // There is nothing to compare afterwards; the test passes if the releases run through.
    device.reset();
    buffer.reset();
    texture.reset();
}

// The recording device checks the ranges of a draw as well as logging it. The buffers hold exactly
// three 12-byte vertices and three 16-bit indices, one triangle's worth, so each refused call goes
// beyond that in one respect.
TEST(DeviceRecordingTest, DrawsPastTheBuffersAreRefused) {
    C_RECORDING_DEVICE device;
    std::unique_ptr<C_DEVICE_BUFFER> vertices =
        device.CreateVertexBuffer(3 * 12, 0, d3d::FVF_XYZ, d3d::POOL_MANAGED);
    std::unique_ptr<C_DEVICE_BUFFER> indices =
        device.CreateIndexBuffer(6, 0, d3d::FMT_INDEX16, d3d::POOL_MANAGED);
    device.BeginScene();
    device.SetVertexShader(d3d::FVF_XYZ);
    device.SetStreamSource(0, vertices.get(), 12);
    device.SetIndices(indices.get(), 0);
    EXPECT_EQ(device.DrawPrimitive(d3d::PT_TRIANGLELIST, 0, 1), d3d::OK);
    // Two triangles of a list need six vertices, and the buffer has three.
    EXPECT_NE(device.DrawPrimitive(d3d::PT_TRIANGLELIST, 0, 2), d3d::OK);
    EXPECT_EQ(device.DrawIndexedPrimitive(d3d::PT_TRIANGLELIST, 0, 3, 0, 1), d3d::OK);
    EXPECT_NE(device.DrawIndexedPrimitive(d3d::PT_TRIANGLELIST, 0, 3, 0, 2), d3d::OK);
    // The three indices would do, but the call claims four vertices where the buffer has three.
    EXPECT_NE(device.DrawIndexedPrimitive(d3d::PT_TRIANGLELIST, 0, 4, 0, 1), d3d::OK);
    EXPECT_NE(device.DrawPrimitive(5, 0, 1), d3d::OK);
    uint8_t* index = indices->Lock();
    // An index takes two bytes, so the third one starts at byte 4. The draw names vertices 0 to 2,
    // and the device has to read the buffer's contents to notice the 3.
    index[4] = 3;  // the third index names vertex 3 of a three-vertex draw
    indices->Unlock();
    EXPECT_NE(device.DrawIndexedPrimitive(d3d::PT_TRIANGLELIST, 0, 3, 0, 1), d3d::OK);
    device.EndScene();
    EXPECT_NE(device.DrawPrimitive(d3d::PT_TRIANGLELIST, 0, 1), d3d::OK);  // outside a scene
    EXPECT_EQ(device.CountLines("DrawPrimitive 4 0 2 refused"), 1u);
}

// Sizes are sums of the parts: position 12, normal 12, one texture coordinate pair 8, colour 4.
// The fourth row has 12 for the position, 16 for four weights and 12 for the normal, which is 40;
// the packed indices take the place of the last weight and add nothing. A format without a
// position gives 0.
TEST(DeviceRecordingTest, VertexSizes) {
    struct C_CASE {
        uint32_t fvf, size;
    } const cases[] = {
        {d3d::FVF_XYZ, 12},
        {d3d::FVF_XYZ | d3d::FVF_NORMAL | d3d::FVF_TEX1, 32},
        {d3d::FVF_XYZ | d3d::FVF_DIFFUSE | d3d::FVF_TEX1, 24},
        {d3d::FVF_XYZB4 | d3d::FVF_LASTBETA_UBYTE4 | d3d::FVF_NORMAL, 40},
        {d3d::FVF_XYZRHW | d3d::FVF_DIFFUSE, 20},
        {d3d::FVF_NORMAL, 0},
    };
    for (const C_CASE& c : cases) {
        EXPECT_EQ(d3d::FvfVertexSize(c.fvf), c.size) << c.fvf;
    }
}

TEST_F(DeviceTest, MaterialAndTexturesAreSentOnlyWhenTheyChange) {
    TM_REF<C_MATERIAL> red = TM_REF<C_MATERIAL>::Adopt(new C_MATERIAL());
    red->SetDiffuse({1, 0, 0, 1});
    m_view->SetMaterial(red->Data());
    m_view->SetMaterial(red->Data());
    // The third call has different data and is sent, so three calls give two SetMaterial lines.
    // The comparison is by contents, as SetMaterial receives the data and not the material object.
    m_view->SetMaterial(C_MATERIAL::DefaultData());
    EXPECT_EQ(m_device->CountLines("SetMaterial"), 2u);
    red.Reset();
    m_view->SetVertexShader(0x112);
    m_view->SetVertexShader(0x112);
    EXPECT_EQ(m_device->CountLines("SetVertexShader"), 1u);
}

}  // namespace
