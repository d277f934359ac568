// The running game's frame, and what the player's pointer and keys make of it.

#include <algorithm>
#include <array>
#include <optional>

#include "audio/level_music.h"
#include "characters/character_facts.h"
#include "characters/vorn_murl.h"
#include "engine/math/math.h"
#include "engine/scene/camera.h"
#include "engine/scene/gro3d.h"
#include "game/games.h"
#include "game/process_values.h"
#include "game/vorn_rlgame.h"
#include "hud/border_windows.h"
#include "hud/cursor.h"
#include "level/vorn_level.h"
#include "platform/ascii.h"
#include "scenario/scenario_runtime.h"
#include "text/interface_texts.h"
#include "text/language_change.h"
#include "video/video_player.h"

// The receiver the application forwards the main window's input to.
class C_VORN_RLGAME::C_RECEIVER final : public C_INPUT_RECEIVER {
public:
    explicit C_RECEIVER(C_VORN_RLGAME& game) : C_INPUT_RECEIVER(true), m_game(game) {}

    // The border dispatches the keys and the pointer to its windows and the front end's; what
    // the front end's windows take goes no further.
    void OnChar(unsigned char character) override { m_game.m_border.OnChar(character); }
    void OnKeyDown(int key) override { m_game.m_border.OnKeyDown(key); }
    void OnKeyUp(int key) override;
    // Only the position is stored here; what lies under it is worked out by UpdateHover in the
    // next frame.
    void OnMouseMove(int x, int y, unsigned buttons) override {
        m_game.m_pointerX = x;
        m_game.m_pointerY = y;
        m_game.m_border.OnMouseMove(x, y, buttons);
    }
    void OnButtonDown(int x, int y) override;
    void OnButtonUp(int x, int y) override {
        // The front end is asked before the border handles the release, so the answer holds for
        // the windows as they stood when the button came up, even if handling it changes them.
        const bool frontEnd = m_game.m_frontEnd.IsOver(x, y);
        m_game.m_border.OnButtonUp(x, y);
        if (!frontEnd) {
            Release();
        }
    }
    // A double click is a click with run set, which ClickAt passes on to the zone's action or to
    // the walk.
    void OnDoubleClick(int x, int y) override { m_game.ClickAt(x, y, true); }
    void OnRightButtonUp(int x, int y) override;

private:
    // The release of a button: true when it was taken by the intro, a text or a pending end.
    bool Release();

    // The receiver reaches everything through this reference, so it must not be used once the game
    // is gone.
    C_VORN_RLGAME& m_game;
};

std::unique_ptr<C_INPUT_RECEIVER> C_VORN_RLGAME::MakeReceiver() {
    return std::make_unique<C_RECEIVER>(*this);
}

// The receiver is made at the first call and kept, so later calls return the same one.
C_INPUT_RECEIVER& C_VORN_RLGAME::InputReceiver() {
    if (!m_receiver) {
        m_receiver = MakeReceiver();
    }
    return *m_receiver;
}

// ---- the frame --------------------------------------------------------------------------------

void C_VORN_RLGAME::Manage() {
    if (!m_running || !m_session) {
        return;
    }
    // The time and the step are read once, so that every part of the frame works with the same
    // values.
    const uint32_t t = m_clock.ScaledTick();
    const uint32_t d = m_clock.Delta();
    // Whichever way the frame ends, the border is drawn as it stands then, and the frame's
    // sound is mixed (under a virtual clock) with everything the frame started.
    struct C_END_FRAME {
        C_VORN_RLGAME& game;
        uint32_t elapsed;
        ~C_END_FRAME() {
            game.ShowBorder();
            game.m_audio.Advance(elapsed);
        }
    } const endFrame{*this, d};

    C_LEVEL_SESSION& session = *m_session;
    C_LEVEL_PLAY& play = session.Play();
    // StepFade comes first in the condition so that it is called every frame, whatever the
    // countdown says. The countdown is below zero once a pending advance has run out, which tells
    // the fade that ends a level from other fades. ChangeLevel replaces the session, so the
    // references taken above are dead after it and the frame must end here.
    if (StepFade(d) && m_countdown < 0) {
        ChangeLevel(g_process.currentLevel + m_pendingAdvance);
        return;
    }
    if (m_borderWindows) {
        m_borderWindows->Tick(t);
    }

    C_SCENARIO_RUNTIME& runtime = session.Runtime();
    runtime.SetTime(t, d);
    // The time and the occupancy are set before the characters are managed, so that they and the
    // actions after them find this frame's values.
    runtime.ComputeOccupancy();
    for (int32_t i = 0; i < kCharacterCount; ++i) {
        C_VORN_MURL* murl = Character(i);
        if (murl != nullptr && !session.IsAbsent(i)) {
            murl->Manage(t, d);
        }
    }

    // The order matters: UpdateHover fills the hovered character and zone, and the border is given
    // both straight afterwards. A level without a screen picture skips all of this and keeps its
    // earlier hover.
    if (session.Level().ScreenPicture() != nullptr) {
        OrderCharactersForDrawing();
        UpdateHover();
        m_border.Manage(t, play.hoveredZone.empty() ? nullptr : play.hoveredZone.c_str(), m_current,
                        play.hovered, &session.Level());
    }

    runtime.UpdateRunningActions();
    session.Level().ManageBackground(t);
    runtime.UpdatePeriodics();
    session.Music().ScheduleMusic(t);
    // The videos follow the scheduling of the music because they are given its last position.
    m_videos.UpdateVideos(t, d, session.Music().LastMusicPosition());

    // The countdown passes zero only once, so the fade starts only once: from 50 with frames of 20
    // it goes 30, 10, -10, and the fade begins at -10. From then on this block is skipped, and the
    // negative value lets the top of a later frame change the level.
    if (m_pendingAdvance != 0 && m_countdown >= 0) {
        m_countdown -= static_cast<int32_t>(d);
        if (m_countdown < 0) {
            StartFade(0.0f, 0x000000, 2.0f);
        }
    }
}

// Sorts the characters present in the level by their draw order key, smallest first, and hangs
// their nodes under the game root again in that order. With fewer than two of them, or no level
// camera, the order stays as it was.
void C_VORN_RLGAME::OrderCharactersForDrawing() {
    std::array<int32_t, kCharacterCount> present{};
    // The keys are stored by character number, not by place in the list, because the sort moves
    // the numbers about while it looks the keys up.
    std::array<float, kCharacterCount> keys{};
    int32_t count = 0;
    for (int32_t i = 0; i < kCharacterCount; ++i) {
        if (!IsAbsent(i) && Character(i) && Character(i)->Node()) {
            present[static_cast<size_t>(count++)] = i;
        }
    }
    const C_CAMERA* levelCamera = m_session->Camera();
    if (count < 2 || levelCamera == nullptr) {
        return;
    }
    // The view matrix takes world space to camera space, so the translation of its inverse is the
    // camera's place in the world.
    const C_VECTOR3 camera = MatrixInverse(levelCamera->View()).Translation();
    for (int32_t k = 0; k < count; ++k) {
        const int32_t i = present[static_cast<size_t>(k)];
        keys[static_cast<size_t>(i)] = Character(i)->DrawOrderKey(camera, i == m_current);
    }
    // The sort is stable, so characters with equal keys stay in the order of their numbers and do
    // not swap from frame to frame.
    std::stable_sort(present.begin(), present.begin() + count, [&](int32_t a, int32_t b) {
        return keys[static_cast<size_t>(a)] < keys[static_cast<size_t>(b)];
    });
    // All the nodes come off before the first goes back, so that they are attached purely in
    // sorted order.
    for (int32_t k = 0; k < count; ++k) {
        Character(present[static_cast<size_t>(k)])->Node()->Detach();
    }
    for (int32_t k = 0; k < count; ++k) {
        C_VORN_MURL* murl = Character(present[static_cast<size_t>(k)]);
        murl->Node()->Attach(m_gameRoot.get());
        // The priority falls along the sorted list: 3 for the first, 2 for the second, 1 for the
        // third.
        murl->SetDrawPriority(static_cast<uint32_t>(3 - k));
    }
}

// Works out afresh what the pointer is on: the nearest character that can be selected or, failing
// that, a zone of the level. ClickAt acts on this result and does no picking of its own for
// characters and zones.
void C_VORN_RLGAME::UpdateHover() {
    C_LEVEL_PLAY& play = m_session->Play();
    const C_VORN_LEVEL& level = m_session->Level();
    play.hovered = -1;
    C_VECTOR3 origin, direction;
    if (m_session->Camera() != nullptr &&
        level.ScreenRay(m_pointerX, m_pointerY, &origin, &direction)) {
        // A hit must be nearer than this to count at all. The comparison is strict, so of two
        // equal distances the lower character number wins.
        float nearest = 1e8f;
        for (int32_t i = 0; i < kCharacterCount; ++i) {
            const C_VORN_MURL* murl = Character(i);
            if (murl == nullptr || IsAbsent(i) || murl->IsOut() || !murl->IsSelectable()) {
                continue;
            }
            const std::optional<float> hit = murl->Pick(origin, direction);
            if (hit && *hit < nearest) {
                nearest = *hit;
                play.hovered = i;
            }
        }
    }
    const C_VORN_MURL* current = Character(m_current);
    m_cursorKind =
        current != nullptr && current->HeldObject() >= 0 ? kCursorHolding : kCursorNormal;
    play.hoveredZone.clear();
    // A character hides the zone behind it: the zone is looked up only when no character was hit,
    // and its name stays empty otherwise.
    if (play.hovered < 0) {
        if (const char* zone = level.ZoneNameAt(m_pointerX, m_pointerY)) {
            play.hoveredZone = zone;
            // The exit cursor replaces the holding one, so over an exit the pointer does not show
            // that something is held.
            if (platform::AsciiEqualNoCase(play.hoveredZone, "EXIT")) {
                m_cursorKind = kCursorExit;
            }
        }
    }
    if (m_cursor) {
        m_cursor->SetKind(m_cursorKind);
        m_cursor->SetPosition(m_pointerX, m_pointerY);
    }
}

// ---- what the border asks -------------------------------------------------------------------

int32_t C_VORN_RLGAME::BorderHeldObject(int32_t character) const {
    const C_VORN_MURL* murl = Character(character);
    return murl != nullptr ? murl->HeldObject() : -1;
}

std::string C_VORN_RLGAME::BorderCharacterName(int32_t character) const {
    const C_VORN_MURL* murl = Character(character);
    return murl != nullptr ? murl->DisplayName() : std::string();
}

void C_VORN_RLGAME::BorderHoldObject(int32_t object) {
    if (C_VORN_MURL* current = Character(m_current)) {
        current->SetHeldObject(object);
    }
}

// The texts belong to the session's level, so the pointer must not be kept across a level change.
const C_LEVEL_TEXTS* C_VORN_RLGAME::BorderLevelTexts() const {
    return m_session ? &m_session->Level().Texts() : nullptr;
}

// ---- choosing the character -----------------------------------------------------------------

void C_VORN_RLGAME::SelectCharacter(int32_t index) {
    // A number without a character becomes -1, which deselects the current one and selects nobody.
    // Whether the character is absent, out or not selectable is not tested here; that is left to
    // the caller.
    const int32_t pending = Character(index) != nullptr ? index : -1;
    if (pending == m_current) {
        return;
    }
    if (C_VORN_MURL* current = Character(m_current)) {
        current->Deselect(false);
    }
    m_current = pending;
    if (C_VORN_MURL* next = Character(m_current)) {
        next->Select();
    }
}

// Takes the lowest numbered character that is present, not out and selectable, even when the
// current one would still do: with 2 current and 0 available, 0 is selected. If there is none, the
// current one is deselected and the selection becomes -1.
void C_VORN_RLGAME::SelectFirstAvailable(bool keepPose) {
    for (int32_t i = 0; i < kCharacterCount; ++i) {
        const C_VORN_MURL* murl = Character(i);
        if (murl != nullptr && !IsAbsent(i) && !murl->IsOut() && murl->IsSelectable()) {
            if (i != m_current) {
                if (C_VORN_MURL* current = Character(m_current)) {
                    current->Deselect(keepPose);
                }
                m_current = i;
                Character(i)->Select();
            }
            return;
        }
    }
    if (C_VORN_MURL* current = Character(m_current)) {
        current->Deselect(keepPose);
    }
    m_current = -1;
}

void C_VORN_RLGAME::CycleCharacter() {
    const int32_t from = m_current < 0 ? 0 : m_current;
    // The steps start at 1 and stop before a full round, so the current character is not tried
    // again. With three characters and 2 current, the order is 0, then 1.
    for (int32_t step = 1; step < kCharacterCount; ++step) {
        const int32_t i = (from + step) % kCharacterCount;
        const C_VORN_MURL* murl = Character(i);
        if (murl != nullptr && !IsAbsent(i) && !murl->IsOut() && murl->IsSelectable()) {
            SelectCharacter(i);
            return;
        }
    }
}

void C_VORN_RLGAME::HideCharacterAndReselect(int32_t index, bool hide) {
    if (C_VORN_MURL* murl = Character(index)) {
        murl->SetOut(hide);
    }
    // The out flag is already set at this point, so a character just hidden is passed over in the
    // search. The search also runs when a character is shown again, which can move the selection
    // to it.
    SelectFirstAvailable();
}

void C_VORN_RLGAME::SetSelectable(int32_t index, bool selectable) {
    if (C_VORN_MURL* murl = Character(index)) {
        murl->SetSelectable(selectable);
    }
    // Making a character selectable leaves the selection alone; only taking the right away calls
    // for a new choice.
    if (!selectable) {
        SelectFirstAvailable();
    }
}

// Reads and clears the wait in one go, so that a single key or button release uses it up and the
// next one has its usual effect.
bool C_VORN_RLGAME::ConsumeIntroWait() {
    const bool was = m_introWait;
    m_introWait = false;
    return was;
}

void C_VORN_RLGAME::SetPendingLevelAdvance(int32_t advance) {
    m_pendingAdvance = advance;
}

void C_VORN_RLGAME::StartLevel(int32_t level) {
    // The level change adds the pending advance to the current level, and an advance of 0 means
    // that none is pending. StartLevel(7) therefore stores 6 with an advance of 1, and 6 + 1 gives
    // 7.
    g_process.currentLevel = level - 1;
    SetPendingLevelAdvance(1);
}

void C_VORN_RLGAME::ResetInventory(int32_t counter) {
    m_inventory.Clear();
    // Object 0 is added once per count, so 3 makes three additions, while zero or a negative count
    // leaves the inventory empty.
    for (int32_t i = 0; i < counter; ++i) {
        m_inventory.Add(0);
    }
}

void C_VORN_RLGAME::ChangeLanguage(const std::string& code) {
    // The code is stored first because a level's texts are loaded by it. The characters get their
    // names last, from the interface texts, once the language has been switched.
    g_process.languageCode = code;
    ::ChangeLanguage(code);
    ReloadLevelTexts();
    for (int32_t i = 0; i < kCharacterCount; ++i) {
        if (C_VORN_MURL* murl = Character(i)) {
            murl->SetDisplayName(g_interfaceTexts.InterfaceText(kCharacters[i].displayKey));
        }
    }
}

int32_t C_VORN_RLGAME::CurrentGame() const {
    return g_process.currentGame != nullptr ? g_process.currentGame->number : 0;
}

int32_t C_VORN_RLGAME::NewGameFirstLevel() const {
    return g_process.newGameFirstLevel;
}

int32_t C_VORN_RLGAME::Edition() const {
    return g_process.edition;
}

std::string C_VORN_RLGAME::LanguageCode() const {
    return g_process.languageCode;
}

int32_t C_VORN_RLGAME::MainLevel() const {
    return g_process.mainLevel;
}

// ---- the click ------------------------------------------------------------------------------

void C_VORN_RLGAME::ClickAt(int32_t x, int32_t y, bool run) {
    // A click goes to the first taker in a fixed order: the inventory window is closed, then a
    // hovered character is selected, a click inside the text window ends there, a zone runs its
    // action, and open ground is walked to. Nothing happens at all during a fade, a pending level
    // advance, the intro wait or queued texts, or over a border window.
    if (!m_session || m_fade.active || PendingLevelAdvance() != 0 || m_introWait ||
        m_border.HasQueuedTexts() || m_border.IsOverBorderWindow(x, y)) {
        return;
    }
    m_border.CloseInventory();
    C_VORN_MURL* current = Character(m_current);
    if (current == nullptr) {
        return;
    }
    const C_LEVEL_PLAY& play = m_session->Play();
    // Selection comes before the CanAct test, so the player can switch to another character while
    // the current one cannot act.
    if (play.hovered >= 0) {
        m_border.CloseTextWindow();
        SelectCharacter(play.hovered);
        return;
    }
    if (!current->CanAct()) {
        return;
    }
    // The position is tested before the window closes, since a click inside it should only close
    // it and not also send the character somewhere.
    const bool inText = m_border.IsInTextWindow(x, y);
    m_border.CloseTextWindow();
    if (inText) {
        return;
    }
    current->CutToBase();
    if (!play.hoveredZone.empty()) {
        // The player's click: what the character holds counts, and a busy one takes only
        // what it can always do.
        m_session->Runtime().PerformNamedAction(m_current, play.hoveredZone, run, -1,
                                                {.checkCanAct = true});
        return;
    }
    C_VECTOR3 point;
    if (m_session->Level().GroundPointAt(x, y, play.clickGreyAsWhite, &point)) {
        current->Go(point, run);
    }
}

// ---- the receiver -----------------------------------------------------------------------------

void C_VORN_RLGAME::C_RECEIVER::OnKeyUp(int key) {
    // The front end is asked before the border handles the key, the popup test comes after: a key
    // that the front end takes, or that leaves a popup open, does not also act on the game.
    const bool frontEnd = m_game.m_frontEnd.TakesKey(key);
    C_VORN_BORDER& border = m_game.m_border;
    border.OnKeyUp(key);
    if (frontEnd || border.IsPopupOpen()) {
        return;
    }
    switch (key) {
        case kKeyTab:
            m_game.CycleCharacter();
            break;
        case kKeySpace:
            // Space and Escape end the intro wait first and have their own effect only when there
            // was none; Return does nothing but end it.
            if (!m_game.ConsumeIntroWait()) {
                m_game.CycleCharacter();
            }
            break;
        case kKeyReturn:
            m_game.ConsumeIntroWait();
            break;
        case kKeyEscape:
            if (!m_game.ConsumeIntroWait()) {
                // Leaving for the main level is offered only when the game has one and it is not
                // the level being played.
                const bool leaveLevel = g_process.mainLevel >= 0 && !m_game.IsMainLevel();
                m_game.m_frontEnd.ShowQuitConfirmation(leaveLevel);
            }
            break;
        default:
            break;
    }
}

void C_VORN_RLGAME::C_RECEIVER::OnButtonDown(int x, int y) {
    m_game.m_pointerX = x;
    m_game.m_pointerY = y;
    const bool frontEnd = m_game.m_frontEnd.IsOver(x, y);
    m_game.m_border.OnButtonDown(x, y);
    if (!frontEnd) {
        m_game.ClickAt(x, y, false);
    }
}

// One release does one thing, the first that applies: end the intro wait, show the next queued
// text or close the full screen text. A pending level advance takes the release without doing
// anything, which keeps a right click from reaching the inventory.
bool C_VORN_RLGAME::C_RECEIVER::Release() {
    C_VORN_BORDER& border = m_game.m_border;
    if (m_game.ConsumeIntroWait()) {
        return true;
    }
    if (border.HasQueuedTexts()) {
        border.ShowNextText();
        return true;
    }
    if (border.CloseFullScreenText()) {
        return true;
    }
    return m_game.PendingLevelAdvance() != 0;
}

void C_VORN_RLGAME::C_RECEIVER::OnRightButtonUp(int x, int y) {
    if (Release()) {
        return;
    }
    C_VORN_BORDER& border = m_game.m_border;
    C_VORN_MURL* current = m_game.Character(m_game.m_current);
    if (current != nullptr && current->IsBusy()) {
        return;
    }
    border.CloseTextWindow();
    // Each right click undoes one step. If character 0 holds an object and the inventory is
    // closed, the first click empties the hand (-1 is no object) and the second opens the
    // inventory, which the other characters cannot open this way.
    if (border.IsInventoryOpen()) {
        border.CloseInventory();
    } else if (current != nullptr && current->HeldObject() >= 0) {
        current->SetHeldObject(-1);
    } else if (m_game.m_current == 0) {
        border.OpenInventory(x, y);
    }
}
