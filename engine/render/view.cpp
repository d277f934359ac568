/*
 * Draws a list of camera and scene pairs as one frame and filters out device calls that would
 * change nothing. DrawFrame reuses a saved picture of the leading background pairs when it can and
 * draws the remaining pairs over it; each scene receives the view and sets its transforms, lights
 * and states through it. States pass two filters: ApplyStates compares packed words, then the Send
 * functions compare single values, and a flag beside each remembered value says whether it still
 * holds. Create brings up the device, the vertex declarations, the lights and the default states
 * in that order, and Recover repeats this after the device is lost.
 */
#include "engine/render/view.h"

#include <algorithm>

#include <chrono>
#include <cstring>
#include <thread>

namespace {

// Wait after a failed device reset, in milliseconds. Recover makes one attempt per frame, so a
// device that stays lost is tried about twice a second instead of in a busy loop.
constexpr uint32_t kResetPauseMs = 500;
// The deepest trees of the game stay far below this; the stack still grows past it.
constexpr size_t kMatrixStackReserve = 64;
// Indices of quad i go up to 4i + 3, which must fit 16 bits.
constexpr uint32_t kMaxQuads = 16384;
// RS_COLORWRITEENABLE: red, green, blue and alpha.
constexpr uint32_t kColorWriteAll = 0xF;

// The wait Recover uses when SetPause has set no other function.
void SleepPause(uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Bits of m_wordsKnown: one per packed word the cache holds.
enum E_WORD_GROUP : uint32_t {
    // These are bit numbers, not masks; Bit turns them into masks. The three stage groups are four
    // apart (6 to 9, 10 to 13, 14 to 17), so stages 0 to 3 have bits of their own, while a stage 4
    // colour group would land on bit 10, the alpha group of stage 0.
    GroupFill = 0,
    GroupDepth = 1,
    GroupStencil = 2,
    GroupBlend = 3,
    GroupLighting = 4,
    GroupVertexBlend = 5,
    GroupStageColor = 6,    // + stage
    GroupStageAlpha = 10,   // + stage
    GroupStageSampler = 14  // + stage
};
constexpr uint32_t Bit(uint32_t group) {
    return 1u << group;
}

// The word group a render state belongs to, or -1.
int32_t GroupOfRenderState(uint32_t state) {
    // Must agree with what SendFill, SendDepth, SendStencil, SendBlend, SendLighting and
    // SendVertexBlend send. A state sent by one of them but absent here could be changed through
    // SetRenderState while ApplyStates went on believing its old word. States outside the words,
    // such as the cull mode, give -1.
    switch (state) {
        case d3d::RS_FILLMODE:
        case d3d::RS_COLORWRITEENABLE:
            return GroupFill;
        case d3d::RS_ZENABLE:
        case d3d::RS_ZWRITEENABLE:
        case d3d::RS_ZFUNC:
            return GroupDepth;
        case d3d::RS_STENCILENABLE:
        case d3d::RS_STENCILFUNC:
        case d3d::RS_STENCILPASS:
        case d3d::RS_STENCILREF:
            return GroupStencil;
        case d3d::RS_ALPHATESTENABLE:
        case d3d::RS_ALPHABLENDENABLE:
        case d3d::RS_SRCBLEND:
        case d3d::RS_DESTBLEND:
            return GroupBlend;
        case d3d::RS_LIGHTING:
        case d3d::RS_SPECULARENABLE:
            return GroupLighting;
        case d3d::RS_VERTEXBLEND:
        case d3d::RS_INDEXEDVERTEXBLENDENABLE:
            return GroupVertexBlend;
        default:
            return -1;
    }
}

int32_t GroupOfStageState(uint32_t stage, uint32_t state) {
    // The caller checks the stage first, since it is added to the group unchecked. TSS_ALPHAOP of
    // stage 1 gives 10 + 1 = 11. The bump matrix and result argument are in no packed word and
    // give -1.
    switch (state) {
        case d3d::TSS_COLOROP:
        case d3d::TSS_COLORARG1:
        case d3d::TSS_COLORARG2:
            return static_cast<int32_t>(GroupStageColor + stage);
        case d3d::TSS_ALPHAOP:
        case d3d::TSS_ALPHAARG1:
        case d3d::TSS_ALPHAARG2:
            return static_cast<int32_t>(GroupStageAlpha + stage);
        case d3d::TSS_MINFILTER:
        case d3d::TSS_MAGFILTER:
        case d3d::TSS_ADDRESSU:
        case d3d::TSS_ADDRESSV:
        case d3d::TSS_TEXCOORDINDEX:
        case d3d::TSS_TEXTURETRANSFORMFLAGS:
            return static_cast<int32_t>(GroupStageSampler + stage);
        default:
            return -1;
    }
}

}  // namespace

// ---- matrix stack --------------------------------------------------------------------------

C_MATRIX_STACK::C_MATRIX_STACK() {
    // Entry 0 exists from here on, so the top can be read at depth 0 without a check.
    m_entries.reserve(kMatrixStackReserve);
    m_entries.push_back(C_MATRIX::Identity());
}

void C_MATRIX_STACK::Reset() {
    // The deeper entries stay allocated with old contents; Push overwrites an entry before it
    // becomes the top, so they are not read.
    m_depth = 0;
    m_entries[0] = C_MATRIX::Identity();
}

void C_MATRIX_STACK::Push() {
    // The vector grows only when the top is its last entry; otherwise an entry left by an earlier
    // Pop is reused. Passing push_back an element of the same vector is allowed even when it
    // reallocates. Growth does move the entries, so a reference to one must not be held across a
    // Push.
    if (m_depth + 1 == m_entries.size()) {
        m_entries.push_back(m_entries[m_depth]);
    } else {
        m_entries[m_depth + 1] = m_entries[m_depth];
    }
    ++m_depth;
}

void C_MATRIX_STACK::Pop() {
    // A Pop too many is ignored, which keeps the bottom entry in place.
    if (m_depth > 0) {
        --m_depth;
    }
}

void C_MATRIX_STACK::MultiplyLocal(const C_MATRIX& m) {
    // The new matrix is the first operand and the accumulated one the second. Matrix products do
    // not commute, so swapping them would apply the local transform on the wrong side of its
    // parents. Only the top changes; Pop brings back the parent's matrix.
    m_entries[m_depth] = MatrixMultiply(m, m_entries[m_depth]);
}

// ---- creation ------------------------------------------------------------------------------

C_PRESENT_PARAMETERS C_VIEW::PresentParameters(const C_VIEW_SETTINGS& settings,
                                               const C_DISPLAY_MODE& desktop) {
    C_PRESENT_PARAMETERS p;
    p.swapEffect = d3d::SWAPEFFECT_DISCARD;
    if (settings.fullScreen) {
        // A width of 0 takes both sizes from the desktop, whatever the height says: 0 x 600 on a
        // 1280 x 1024 desktop gives 1280 x 1024.
        const bool desktopSize = settings.width == 0;
        p.backBufferWidth = desktopSize ? desktop.width : settings.width;
        p.backBufferHeight = desktopSize ? desktop.height : settings.height;
        p.backBufferFormat = settings.format;
        p.backBufferCount = 1;
        p.windowed = 0;
        p.fullScreenRefreshRate = settings.refreshRate;
        p.presentationInterval = d3d::PRESENT_INTERVAL_IMMEDIATE;
    } else {
        // The window's client area is sized to these (0 keeps its current size).
        p.backBufferWidth = settings.width;
        p.backBufferHeight = settings.height;
        // A windowed Direct3D 8 back buffer shares the display's format, so settings.format counts
        // only in full screen.
        p.backBufferFormat = desktop.format;
        p.windowed = 1;
    }
    p.multiSampleType = 0;
    p.enableAutoDepthStencil = 1;
    // The stencil bits are needed by SendStencil and by the clears of DrawFrame, which include
    // CLEAR_STENCIL.
    p.autoDepthStencilFormat = d3d::FMT_D24S8;
    return p;
}

// The capture layer is built on a reference to the owned device, so m_ownedDevice has to be
// initialised before m_device and must outlive it. The view's drawing goes through m_device, which
// lets CaptureBackground record it. The lights are only pointed to and stay the caller's.
C_VIEW::C_VIEW(std::unique_ptr<C_RENDER_DEVICE> device, const C_VIEW_LIGHTS* lights)
    : m_ownedDevice(std::move(device)),
      m_device(std::make_unique<C_DRAW_CAPTURE>(*m_ownedDevice)),
      m_lights(lights) {
    m_overrides.reserve(16);
}

std::unique_ptr<C_VIEW> C_VIEW::Create(std::unique_ptr<C_RENDER_DEVICE> device,
                                       const C_VIEW_SETTINGS& settings,
                                       const C_VIEW_LIGHTS* lights) {
    if (!device) {
        return nullptr;
    }
    // The desktop mode is read before Initialize, which may switch the display to another mode.
    const C_PRESENT_PARAMETERS parameters = PresentParameters(settings, device->GetDisplayMode());
    if (!d3d::Succeeded(device->Initialize(parameters))) {
        return nullptr;
    }
    std::unique_ptr<C_VIEW> view(new C_VIEW(std::move(device), lights));
    // Recover resets the device with these same parameters.
    view->m_parameters = parameters;
    // On failure the view's destructor runs, and the device goes with it.
    if (!view->CreateDeclarations()) {
        return nullptr;
    }
    // Lights made before the device existed reach it now.
    if (lights) {
        lights->SendLights(*view->m_device);
    }
    // Comes last because it also sets the state cache to match the device; ApplyStates relies on
    // that match.
    view->SetDefaultStates();
    return view;
}

C_VIEW::~C_VIEW() {
    // The destructor body runs before the members are destroyed, so m_device still exists for
    // these calls.
    ReleaseQuadIndices();
    DeleteDeclarations();
}

bool C_VIEW::CreateDeclarations() {
    // The tween layout is the plain one plus a second position and normal, the other end of the
    // blend that VBF_TWEENING makes. The counts passed to CreateVertexShader below must follow
    // these arrays.
    static constexpr C_VERTEX_ELEMENT kTween[] = {
        {0, 3, E_VERTEX_USAGE::Position},  {0, 3, E_VERTEX_USAGE::Normal},
        {1, 2, E_VERTEX_USAGE::TexCoord0}, {2, 3, E_VERTEX_USAGE::Position2},
        {2, 3, E_VERTEX_USAGE::Normal2},
    };
    static constexpr C_VERTEX_ELEMENT kPlain[] = {
        {0, 3, E_VERTEX_USAGE::Position},
        {0, 3, E_VERTEX_USAGE::Normal},
        {1, 2, E_VERTEX_USAGE::TexCoord0},
    };
    m_tweenDeclaration = m_device->CreateVertexShader(kTween, 5);
    m_plainDeclaration = m_device->CreateVertexShader(kPlain, 3);
    // A handle of 0 means the device refused. The two are kept or dropped together, so the one
    // that was made is deleted when the other fails.
    if (m_tweenDeclaration == 0 || m_plainDeclaration == 0) {
        DeleteDeclarations();
        return false;
    }
    return true;
}

void C_VIEW::DeleteDeclarations() {
    // Zeroing each handle makes a second call do nothing, as when the destructor follows a
    // recovery that failed halfway.
    if (m_tweenDeclaration) {
        m_device->DeleteVertexShader(m_tweenDeclaration);
        m_tweenDeclaration = 0;
    }
    if (m_plainDeclaration) {
        m_device->DeleteVertexShader(m_plainDeclaration);
        m_plainDeclaration = 0;
    }
    // A declaration made later may get the same handle number; with the old value still marked
    // known, SetVertexShader would skip the call that binds it.
    m_vertexShaderKnown = 0;
}

// ---- the draw list and the frame -----------------------------------------------------------

void C_VIEW::AddPair(C_VIEW_CAMERA* camera, C_VIEW_SCENE* scene) {
    m_pairs.push_back({camera, scene});
}

void C_VIEW::RemoveLastPair() {
    if (!m_pairs.empty()) {
        m_pairs.pop_back();
    }
    // The background count may not exceed the list: with 3 pairs, all background, removing one
    // leaves 2 and 2.
    m_backgroundPairs = std::min(m_backgroundPairs, m_pairs.size());
}

void C_VIEW::RemoveAllPairs() {
    m_pairs.clear();
    m_backgroundPairs = 0;
}

// Null goes back to SleepPause.
void C_VIEW::SetPause(F_PAUSE pause) {
    m_pause = pause;
}

void C_VIEW::DrawFrame() {
    if (!m_ready) {
        return;
    }
    // A lost device takes the whole call: even after a successful recovery, drawing starts with
    // the next one.
    if (m_lost) {
        Recover();
        return;
    }
    // Runs before BeginScene and decides which way the frame goes. With 3 pairs of which 1 is
    // background, true means pair 0 comes from the saved picture and pairs 1 and 2 are drawn;
    // false means a clear and all three.
    const bool copy = CaptureBackground();
    if (!copy) {
        // Clearing the depth buffer needs depth writes on.
        SetRenderState(d3d::RS_ZWRITEENABLE, 1);
        m_device->Clear(d3d::CLEAR_TARGET | d3d::CLEAR_ZBUFFER | d3d::CLEAR_STENCIL, m_clearColor,
                        1.0f, 0);
    }
    if (!d3d::Succeeded(m_device->BeginScene())) {
        return;
    }
    // The saved picture replaces both the clear and the background pairs, so nothing was cleared
    // above on this path.
    if (copy && m_device->RestoreBackBuffer()) {
        DrawPairs(m_backgroundPairs);
    } else {
        if (copy) {
            // The device refused to restore the picture, so the frame falls back to a full draw.
            // The clear skipped above is made up here, inside the scene, and DrawPairs then saves
            // the background anew.
            m_backgroundKept = false;
            SetRenderState(d3d::RS_ZWRITEENABLE, 1);
            m_device->Clear(d3d::CLEAR_TARGET | d3d::CLEAR_ZBUFFER | d3d::CLEAR_STENCIL,
                            m_clearColor, 1.0f, 0);
        }
        DrawPairs();
    }
    if (d3d::Succeeded(m_device->EndScene())) {
        // The loss shows up at Present. The flag only makes the next DrawFrame call Recover;
        // nothing is reset in the middle of this one.
        if (m_device->Present() == d3d::ERR_DEVICELOST) {
            m_lost = 1;
        }
    }
}

// Runs all pairs through a scene with m_drawsHidden set and ends with Finish instead of Present,
// so no new picture is shown. It clears nothing and does not try to recover a lost device.
void C_VIEW::PrepareFrame() {
    if (!m_ready || m_lost || !d3d::Succeeded(m_device->BeginScene())) {
        return;
    }
    m_drawsHidden = 1;
    // What it draws is not the background of a frame: nothing of it is kept.
    const size_t background = m_backgroundPairs;
    // With 0 here, the test against i + 1 in DrawPairs cannot hold, so SaveBackBuffer is not
    // called and an earlier saved picture stays as it is.
    m_backgroundPairs = 0;
    DrawPairs();
    m_backgroundPairs = background;
    m_drawsHidden = 0;
    if (d3d::Succeeded(m_device->EndScene())) {
        m_device->Finish();
    }
}

bool C_VIEW::CaptureBackground() {
    // A count beyond the list would index past its end in the loop below.
    if (m_backgroundPairs == 0 || m_backgroundPairs > m_pairs.size()) {
        return false;
    }
    // Textures are sent anew, so that the capture sees the contents they have now.
    for (uint8_t& known : m_textureKnown) {
        known = 0;
    }
    m_device->BeginCapture();
    // The clear the background is drawn over is part of what it shows.
    m_device->Clear(d3d::CLEAR_TARGET | d3d::CLEAR_ZBUFFER | d3d::CLEAR_STENCIL, m_clearColor, 1.0f,
                    0);
    // The counters start here because DrawPairs leaves them alone when it starts after the
    // background.
    m_triangles = 0;
    m_nodes = 0;
    m_lastMesh = nullptr;
    m_overrides.clear();
    for (size_t i = 0; i < m_backgroundPairs; ++i) {
        DrawPair(m_pairs[i]);
    }
    // EndCapture stands first so that the capture is closed even when no picture is kept. On a
    // first frame m_backgroundKept is false, so everything is drawn and saved, and a later frame
    // can reuse it.
    return m_device->EndCapture() && m_backgroundKept;
}

void C_VIEW::DrawPairs(size_t first) {
    // When starting after the background, the counters run on from CaptureBackground.
    if (first == 0) {
        m_triangles = 0;
        m_nodes = 0;
    }
    // Overrides or a last mesh left from an earlier pass must not affect the first pair of this
    // one.
    m_lastMesh = nullptr;
    m_overrides.clear();
    for (size_t i = first; i < m_pairs.size(); ++i) {
        DrawPair(m_pairs[i]);
        // Saves right after the last background pair, before anything in front is drawn: with 2
        // background pairs that is at i = 1. A failed save leaves m_backgroundKept false, and the
        // next frame draws everything again.
        if (first == 0 && i + 1 == m_backgroundPairs) {
            m_backgroundKept = m_device->SaveBackBuffer();
        }
    }
}

void C_VIEW::DrawPair(const C_PAIR& pair) {
    // A pair without a camera keeps the view and projection of the pair before it.
    if (pair.camera) {
        m_device->SetTransform(d3d::TS_VIEW, pair.camera->ViewMatrix());
        m_device->SetTransform(d3d::TS_PROJECTION, pair.camera->ProjectionMatrix());
    }
    m_device->SetTransform(d3d::TS_WORLD, C_MATRIX::Identity());
    m_matrixStack.Reset();
    // Lights the previous scene left on are switched off, so each scene starts unlit.
    SetLightMask(0);
    if (pair.scene) {
        pair.scene->Render(*this);
    }
}

void C_VIEW::Recover() {
    // The saved picture does not outlast the loss; the next full draw saves a new one.
    m_backgroundKept = false;
    // The declarations are deleted before Reset and made again after it. The shared quad indices
    // are left alone, since buffers of the managed pool survive a Direct3D reset.
    DeleteDeclarations();
    // On failure m_lost stays set, so the next DrawFrame comes back here after the pause.
    if (!d3d::Succeeded(m_device->Reset(m_parameters))) {
        (m_pause ? m_pause : SleepPause)(kResetPauseMs);
        return;
    }
    if (!CreateDeclarations()) {
        // Try the whole recovery again next frame.
        return;
    }
    // Cleared only once the declarations exist, so DrawFrame does not draw without them.
    m_lost = 0;
    if (m_lights) {
        m_lights->SendLights(*m_device);
    }
    // A reset puts the device's states back to its own defaults, so what the cache remembers is
    // stale until this call.
    SetDefaultStates();
}

// ---- traversal helpers ---------------------------------------------------------------------

void C_VIEW::SetWorldTransform(const C_MATRIX& world) {
    m_device->SetTransform(d3d::TS_WORLD, world);
}

void C_VIEW::SetLightMask(uint32_t mask) {
    // The exclusive or leaves only the lights that differ. Going from 0b0011 to 0b0110 gives
    // 0b0101: light 0 goes off, light 2 goes on and light 1 gets no call. Bits at or above
    // LightSlotsInUse are remembered but not sent.
    const uint32_t changed = mask ^ m_lightMask;
    if (changed) {
        const uint32_t slots = m_lights ? m_lights->LightSlotsInUse() : 0;
        for (uint32_t i = 0; i < slots; ++i) {
            const uint32_t bit = 1u << i;
            if (changed & bit) {
                m_device->LightEnable(i, (mask & bit) != 0);
            }
        }
    }
    m_lightMask = mask;
}

void C_VIEW::SwitchLightOff(uint32_t index) {
    // Also keeps the shift below within range for the mask.
    if (index >= d3d::kMaxLights) {
        return;
    }
    m_device->LightEnable(index, false);
    // Keeps the mask in step with the device; otherwise a later SetLightMask asking for this light
    // would see no change and leave it off.
    m_lightMask &= ~(1u << index);
}

void C_VIEW::PushStateOverride(uint32_t fill, uint32_t depth, uint32_t stencil) {
    // Overrides nest but do not combine: ApplyStates reads only the newest, so each must carry
    // complete fill, depth and stencil words.
    m_overrides.push_back({fill, depth, stencil});
    // The same mesh drawn again now needs other states, so it may not count as already set up.
    m_lastMesh = nullptr;
}

void C_VIEW::PopStateOverride() {
    if (!m_overrides.empty()) {
        m_overrides.pop_back();
    }
    m_lastMesh = nullptr;
}

// ---- the state cache -----------------------------------------------------------------------

void C_VIEW::SendRenderState(d3d::E_RENDER_STATE state, uint32_t value) {
    if (state >= d3d::kRenderStateCount) {
        return;
    }
    // The flag is needed beside the value: without it, a remembered 0 that was never sent would
    // suppress a real call. This function leaves m_wordsKnown alone, so code outside the word
    // functions and SetDefaultStates should call SetRenderState instead.
    if (m_renderStateKnown[state] && m_renderStates[state] == value) {
        return;
    }
    m_device->SetRenderState(state, value);
    m_renderStates[state] = value;
    m_renderStateKnown[state] = 1;
}

void C_VIEW::SendStageState(uint32_t stage, d3d::E_STAGE_STATE state, uint32_t value) {
    if (stage >= d3d::kMaxTextureStages || state >= d3d::kStageStateCount) {
        return;
    }
    if (m_stageStateKnown[stage][state] && m_stageStates[stage][state] == value) {
        return;
    }
    m_device->SetTextureStageState(stage, state, value);
    m_stageStates[stage][state] = value;
    m_stageStateKnown[stage][state] = 1;
}

void C_VIEW::SetRenderState(d3d::E_RENDER_STATE state, uint32_t value) {
    SendRenderState(state, value);
    // The packed word of this state no longer tells what the device has.
    const int32_t group = GroupOfRenderState(state);
    // The bit is cleared even when the value was unchanged. After DrawFrame turns depth writes on,
    // for example, the next ApplyStates passes its depth word to SendDepth again, and
    // SendRenderState then sends only the states that differ.
    if (group >= 0) {
        m_wordsKnown &= ~Bit(static_cast<uint32_t>(group));
    }
}

void C_VIEW::SetTextureStageState(uint32_t stage, d3d::E_STAGE_STATE state, uint32_t value) {
    // Checked here as well as in SendStageState, because a stage out of range would also clear the
    // bits of other groups.
    if (stage >= d3d::kMaxTextureStages) {
        return;
    }
    SendStageState(stage, state, value);
    const int32_t group = GroupOfStageState(stage, state);
    if (group >= 0) {
        m_wordsKnown &= ~Bit(static_cast<uint32_t>(group));
    }
}

void C_VIEW::SendFill(uint32_t word) {
    SendRenderState(d3d::RS_FILLMODE,
                    (word & state_word::kFillWireframe) ? d3d::FILL_WIREFRAME : d3d::FILL_SOLID);
    SendRenderState(d3d::RS_COLORWRITEENABLE,
                    (word & state_word::kFillDepthOnly) ? 0u : kColorWriteAll);
}

void C_VIEW::SendDepth(uint32_t word) {
    SendRenderState(d3d::RS_ZENABLE, (word & state_word::kDepthTest) ? 1 : 0);
    SendRenderState(d3d::RS_ZWRITEENABLE, (word & state_word::kDepthWrite) ? 1 : 0);
    SendRenderState(d3d::RS_ZFUNC, state_word::DepthFunc(word));
}

void C_VIEW::SendStencil(uint32_t word) {
    if (word & state_word::kStencilOn) {
        // Direct3D compares the reference with the stored value, so a pixel passes when the
        // reference is at least as large, and then stores it. Over a stored 1, reference 2 passes
        // and writes 2; reference 1 then fails there. When stencil is off the other three states
        // keep their values, and the cache still knows them.
        SendRenderState(d3d::RS_STENCILENABLE, 1);
        SendRenderState(d3d::RS_STENCILFUNC, d3d::CMP_GREATEREQUAL);
        SendRenderState(d3d::RS_STENCILPASS, d3d::STENCILOP_REPLACE);
        SendRenderState(d3d::RS_STENCILREF, state_word::StencilRef(word));
    } else {
        SendRenderState(d3d::RS_STENCILENABLE, 0);
    }
}

void C_VIEW::SendBlend(uint32_t word) {
    SendRenderState(d3d::RS_ALPHATESTENABLE, (word & state_word::kBlendAlphaTest) ? 1 : 0);
    const bool blend = (word & state_word::kBlendAlphaBlend) != 0;
    SendRenderState(d3d::RS_ALPHABLENDENABLE, blend ? 1 : 0);
    // The factors have no effect without blending, so they are sent only with it; the value cache
    // still holds the last ones.
    if (blend) {
        SendRenderState(d3d::RS_SRCBLEND, state_word::BlendSrc(word));
        SendRenderState(d3d::RS_DESTBLEND, state_word::BlendDest(word));
    }
}

void C_VIEW::SendLighting(uint32_t word) {
    SendRenderState(d3d::RS_LIGHTING, (word & state_word::kLighting) ? 1 : 0);
    SendRenderState(d3d::RS_SPECULARENABLE, (word & state_word::kSpecular) ? 1 : 0);
}

void C_VIEW::SendVertexBlend(uint32_t vertexBlend, uint32_t special) {
    // Tweening takes the place of the matrix count, as both share one render state; the count in
    // the word is then ignored.
    SendRenderState(d3d::RS_VERTEXBLEND, (special & state_word::kSpecialTweening)
                                             ? uint32_t{d3d::VBF_TWEENING}
                                             : (vertexBlend & state_word::kVertexBlendCountMask));
    SendRenderState(d3d::RS_INDEXEDVERTEXBLENDENABLE,
                    (vertexBlend & state_word::kVertexBlendIndexed) ? 1 : 0);
}

void C_VIEW::SendStage(uint32_t stage, uint32_t color, uint32_t alpha, uint32_t sampler) {
    // Colour, alpha and sampler words are compared apart, so a new filter does not send the stage
    // operations through the value cache again. In each block the word is stored and its bit set
    // only after its states have been sent.
    const uint32_t colorBit = Bit(GroupStageColor + stage);
    if (!(m_wordsKnown & colorBit) || m_words.stageColor[stage] != color) {
        SendStageState(stage, d3d::TSS_COLOROP, state_word::StageOp(color));
        SendStageState(stage, d3d::TSS_COLORARG1, state_word::StageArg1(color));
        SendStageState(stage, d3d::TSS_COLORARG2, state_word::StageArg2(color));
        m_words.stageColor[stage] = color;
        m_wordsKnown |= colorBit;
    }
    const uint32_t alphaBit = Bit(GroupStageAlpha + stage);
    if (!(m_wordsKnown & alphaBit) || m_words.stageAlpha[stage] != alpha) {
        SendStageState(stage, d3d::TSS_ALPHAOP, state_word::StageOp(alpha));
        SendStageState(stage, d3d::TSS_ALPHAARG1, state_word::StageArg1(alpha));
        SendStageState(stage, d3d::TSS_ALPHAARG2, state_word::StageArg2(alpha));
        m_words.stageAlpha[stage] = alpha;
        m_wordsKnown |= alphaBit;
    }
    const uint32_t samplerBit = Bit(GroupStageSampler + stage);
    if (!(m_wordsKnown & samplerBit) || m_words.stageSampler[stage] != sampler) {
        SendStageState(stage, d3d::TSS_MINFILTER, state_word::SamplerMin(sampler));
        SendStageState(stage, d3d::TSS_MAGFILTER, state_word::SamplerMag(sampler));
        // One address mode in the word serves both directions.
        SendStageState(stage, d3d::TSS_ADDRESSU, state_word::SamplerAddress(sampler));
        SendStageState(stage, d3d::TSS_ADDRESSV, state_word::SamplerAddress(sampler));
        SendStageState(stage, d3d::TSS_TEXCOORDINDEX, state_word::SamplerTexCoordIndex(sampler));
        SendStageState(stage, d3d::TSS_TEXTURETRANSFORMFLAGS,
                       state_word::SamplerTransformFlags(sampler));
        m_words.stageSampler[stage] = sampler;
        m_wordsKnown |= samplerBit;
    }
}

void C_VIEW::ApplyStates(const C_STATE_WORDS& words) {
    const C_OVERRIDE* override = m_overrides.empty() ? nullptr : &m_overrides.back();
    // The mesh's own depth-only bit is kept under an override. Without it, a mesh meant to write
    // only depth would become visible when, say, a wireframe override is on.
    const uint32_t fill =
        (override ? override->fill : words.fill) | (words.fill & state_word::kFillDepthOnly);
    // The mesh's special bit wins over the override stack, and the stack wins over the mesh's
    // depth word.
    const uint32_t depth = (words.special & state_word::kSpecialDepthOverride)
                               ? state_word::kDepthOverride
                               : (override ? override->depth : words.depth);
    const uint32_t stencil = override ? override->stencil : words.stencil;

    // The resolved word is compared and stored, not the mesh's own, so pushing or popping an
    // override causes a send only when the result differs. Blend, lighting and stage words have no
    // override.
    if (!(m_wordsKnown & Bit(GroupFill)) || m_words.fill != fill) {
        SendFill(fill);
        m_words.fill = fill;
        m_wordsKnown |= Bit(GroupFill);
    }
    if (!(m_wordsKnown & Bit(GroupDepth)) || m_words.depth != depth) {
        SendDepth(depth);
        m_words.depth = depth;
        m_wordsKnown |= Bit(GroupDepth);
    }
    if (!(m_wordsKnown & Bit(GroupStencil)) || m_words.stencil != stencil) {
        SendStencil(stencil);
        m_words.stencil = stencil;
        m_wordsKnown |= Bit(GroupStencil);
    }
    if (!(m_wordsKnown & Bit(GroupBlend)) || m_words.blend != words.blend) {
        SendBlend(words.blend);
        m_words.blend = words.blend;
        m_wordsKnown |= Bit(GroupBlend);
    }
    if (!(m_wordsKnown & Bit(GroupLighting)) || m_words.lighting != words.lighting) {
        SendLighting(words.lighting);
        m_words.lighting = words.lighting;
        m_wordsKnown |= Bit(GroupLighting);
    }
    // Only the tweening bit is compared, so a change of the depth override bit in the same word
    // does not resend the vertex blend states.
    const uint32_t tweening = words.special & state_word::kSpecialTweening;
    if (!(m_wordsKnown & Bit(GroupVertexBlend)) || m_words.vertexBlend != words.vertexBlend ||
        m_wordSpecial != tweening) {
        SendVertexBlend(words.vertexBlend, tweening);
        m_words.vertexBlend = words.vertexBlend;
        m_wordSpecial = tweening;
        m_wordsKnown |= Bit(GroupVertexBlend);
    }
    for (uint32_t stage = 0; stage < C_STATE_WORDS::kStages; ++stage) {
        SendStage(stage, words.stageColor[stage], words.stageAlpha[stage],
                  words.stageSampler[stage]);
    }
}

void C_VIEW::SetTexture(uint32_t stage, const C_DEVICE_TEXTURE* texture) {
    if (stage >= d3d::kMaxTextureStages) {
        return;
    }
    // Compares addresses, not contents. Null is an ordinary value here and unbinds the stage.
    if (m_textureKnown[stage] && m_textures[stage] == texture) {
        return;
    }
    m_device->SetTexture(stage, texture);
    m_textures[stage] = texture;
    m_textureKnown[stage] = 1;
}

void C_VIEW::ForgetTexture(const C_DEVICE_TEXTURE* texture) {
    for (uint32_t stage = 0; stage < d3d::kMaxTextureStages; ++stage) {
        if (m_textures[stage] == texture) {
            // A new texture may be allocated at the address of a deleted one; SetTexture would
            // then take it for the bound texture and skip the call. The old pointer stays in
            // m_textures, but with the flag cleared the next SetTexture on the stage goes through.
            m_textureKnown[stage] = 0;
        }
    }
}

void C_VIEW::SetMaterial(const C_DEVICE_MATERIAL& material) {
    // Compared by value, so equal materials of different meshes cost one call.
    if (m_materialKnown && m_material == material) {
        return;
    }
    m_device->SetMaterial(material);
    m_material = material;
    m_materialKnown = 1;
}

void C_VIEW::SetVertexShader(uint32_t handleOrFvf) {
    // Declaration handles and vertex format codes share this one value, as in Direct3D 8, so
    // switching between the two kinds is seen as a change.
    if (m_vertexShaderKnown && m_vertexShader == handleOrFvf) {
        return;
    }
    m_device->SetVertexShader(handleOrFvf);
    m_vertexShader = handleOrFvf;
    m_vertexShaderKnown = 1;
}

void C_VIEW::SetDefaultStates() {
    // The flags are cleared first so that every state below reaches the device, even where the
    // remembered value is the same.
    for (uint8_t& known : m_renderStateKnown) {
        known = 0;
    }
    for (auto& stage : m_stageStateKnown) {
        for (uint8_t& known : stage) {
            known = 0;
        }
    }
    // No default material or vertex shader is sent here, so the first of each set afterwards goes
    // through.
    m_materialKnown = 0;
    m_vertexShaderKnown = 0;
    m_lastMesh = nullptr;

    SendRenderState(d3d::RS_ZENABLE, 1);
    SendRenderState(d3d::RS_ZWRITEENABLE, 1);
    SendRenderState(d3d::RS_ZFUNC, d3d::CMP_LESSEQUAL);
    SendRenderState(d3d::RS_FILLMODE, d3d::FILL_SOLID);
    SendRenderState(d3d::RS_COLORWRITEENABLE, kColorWriteAll);
    SendRenderState(d3d::RS_CULLMODE, d3d::CULL_CCW);
    SendRenderState(d3d::RS_STENCILENABLE, 0);
    SendRenderState(d3d::RS_STENCILREF, 0);
    SendRenderState(d3d::RS_ALPHATESTENABLE, 0);
    SendRenderState(d3d::RS_ALPHABLENDENABLE, 0);
    SendRenderState(d3d::RS_SRCBLEND, d3d::BLEND_SRCALPHA);
    SendRenderState(d3d::RS_DESTBLEND, d3d::BLEND_INVSRCALPHA);
    SendRenderState(d3d::RS_LIGHTING, 0);
    SendRenderState(d3d::RS_SPECULARENABLE, 0);
    SendRenderState(d3d::RS_VERTEXBLEND, d3d::VBF_DISABLE);
    SendRenderState(d3d::RS_INDEXEDVERTEXBLENDENABLE, 0);
    for (uint32_t stage = 0; stage < d3d::kMaxTextureStages; ++stage) {
        SendStageState(stage, d3d::TSS_COLOROP, d3d::TOP_DISABLE);
        SendStageState(stage, d3d::TSS_COLORARG1, d3d::TA_CURRENT);
        SendStageState(stage, d3d::TSS_COLORARG2, d3d::TA_CURRENT);
        SendStageState(stage, d3d::TSS_ALPHAOP, d3d::TOP_DISABLE);
        SendStageState(stage, d3d::TSS_ALPHAARG1, d3d::TA_CURRENT);
        SendStageState(stage, d3d::TSS_ALPHAARG2, d3d::TA_CURRENT);
        SendStageState(stage, d3d::TSS_MINFILTER, d3d::TEXF_LINEAR);
        SendStageState(stage, d3d::TSS_MAGFILTER, d3d::TEXF_LINEAR);
        SendStageState(stage, d3d::TSS_ADDRESSU, d3d::TADDRESS_WRAP);
        SendStageState(stage, d3d::TSS_ADDRESSV, d3d::TADDRESS_WRAP);
        // Each stage reads the texture coordinate set of its own number.
        SendStageState(stage, d3d::TSS_TEXCOORDINDEX, stage);
        SendStageState(stage, d3d::TSS_TEXTURETRANSFORMFLAGS, d3d::TTFF_DISABLE);
        SendStageState(stage, d3d::TSS_RESULTARG, d3d::TA_CURRENT);
        // Stage states are 32-bit integers, so the floats travel as their bit patterns. The four
        // values form the 2 x 2 identity matrix.
        SendStageState(stage, d3d::TSS_BUMPENVMAT00, d3d::FloatBits(1.0f));
        SendStageState(stage, d3d::TSS_BUMPENVMAT01, d3d::FloatBits(0.0f));
        SendStageState(stage, d3d::TSS_BUMPENVMAT10, d3d::FloatBits(0.0f));
        SendStageState(stage, d3d::TSS_BUMPENVMAT11, d3d::FloatBits(1.0f));
        // Sent directly, because SetTexture would skip the call if it remembered null as already
        // bound.
        m_device->SetTexture(stage, nullptr);
        m_textures[stage] = nullptr;
        m_textureKnown[stage] = 1;
    }
    // With reference 1 and greater-or-equal, the alpha test drops only pixels of alpha 0. No
    // packed word holds these two states, so SendBlend just switches the test on and off.
    SendRenderState(d3d::RS_ALPHAREF, 1);
    SendRenderState(d3d::RS_ALPHAFUNC, d3d::CMP_GREATEREQUAL);
    SendRenderState(d3d::RS_LOCALVIEWER, 1);
    SendRenderState(d3d::RS_NORMALIZENORMALS, 0);

    // The device now holds exactly the default words.
    m_words = C_STATE_WORDS{};
    m_wordSpecial = 0;
    // Marks all groups known, which is true only while the defaults of C_STATE_WORDS describe the
    // values sent above. Change one side without the other and ApplyStates will skip states the
    // device does not have.
    m_wordsKnown = ~0u;
}

// ---- shared quad indices -------------------------------------------------------------------

bool C_VIEW::PrepareQuadIndices(uint32_t quadCount) {
    // At the upper limit the last quad starts at 4 x 16383 = 65532 and its last index is 65535,
    // the largest a 16-bit index can hold.
    if (quadCount == 0 || quadCount > kMaxQuads) {
        return false;
    }
    // Six indices of two bytes per quad: 100 quads take 1200 bytes. The new buffer stays local
    // until it is filled, so a failure leaves the previous buffer and count in use.
    std::unique_ptr<C_DEVICE_BUFFER> buffer =
        m_device->CreateIndexBuffer(quadCount * 6 * sizeof(uint16_t), d3d::USAGE_WRITEONLY,
                                    d3d::FMT_INDEX16, d3d::POOL_MANAGED);
    if (!buffer) {
        return false;
    }
    uint8_t* bytes = buffer->Lock();
    if (!bytes) {
        return false;
    }
    for (uint32_t i = 0; i < quadCount; ++i) {
        const uint16_t base = static_cast<uint16_t>(4 * i);
        // Two triangles share the diagonal between corners 1 and 3, and both run the same way
        // round, so culling treats them alike. Quad 2 has base 8 and gives 8, 9, 11 and 9, 10, 11.
        const uint16_t quad[6] = {base,
                                  static_cast<uint16_t>(base + 1),
                                  static_cast<uint16_t>(base + 3),
                                  static_cast<uint16_t>(base + 1),
                                  static_cast<uint16_t>(base + 2),
                                  static_cast<uint16_t>(base + 3)};
        std::memcpy(bytes + size_t{i} * sizeof quad, quad, sizeof quad);
    }
    buffer->Unlock();
    // Replaces any earlier buffer, also a larger one, so the count is exactly that of the last
    // successful call.
    m_quadIndices = std::move(buffer);
    m_quadCount = quadCount;
    return true;
}

void C_VIEW::ReleaseQuadIndices() {
    // Buffer and count go together, so the count does not promise indices that are gone.
    m_quadIndices.reset();
    m_quadCount = 0;
}
