#include "game/rlgame_world.h"

#include "audio/audio.h"
#include "audio/level_music.h"
#include "characters/vorn_murl.h"
#include "engine/animation/animation.h"
#include "engine/animation/morph.h"
#include "engine/scene/gro3d.h"
#include "engine/scene/node.h"
#include "hud/border.h"
#include "level/vorn_level.h"
#include "video/video_player.h"

// ---- the characters' slot sounds ----------------------------------------------------------

C_RLGAME_CHARACTER_AUDIO::C_RLGAME_CHARACTER_AUDIO(C_AUDIO& audio) : m_audio(audio) {}

C_RLGAME_CHARACTER_AUDIO::~C_RLGAME_CHARACTER_AUDIO() = default;

void C_RLGAME_CHARACTER_AUDIO::StartSound(int32_t character, int32_t slot, const std::string& path,
                                          bool loop) {
    auto it = m_effects.find(path);
    if (it == m_effects.end()) {
        it = m_effects.emplace(path, m_audio.LoadEffect(path.c_str())).first;
    }
    C_AUDIO_EFFECT* effect = it->second.get();
    m_playing[{character, slot}] = effect;
    if (effect != nullptr) {
        effect->SetRepeats(loop ? C_AUDIO_EFFECT::kRepeatForever : 0);
        effect->Play();
    }
}

void C_RLGAME_CHARACTER_AUDIO::StopSound(int32_t character, int32_t slot) {
    const auto it = m_playing.find({character, slot});
    if (it != m_playing.end() && it->second != nullptr) {
        it->second->Stop();
    }
}

// ---- the world ------------------------------------------------------------------------------

C_RLGAME_WORLD::C_RLGAME_WORLD(C_RLGAME_WORLD_HOST& game, C_VORN_LEVEL& level, C_AUDIO& audio,
                               C_LEVEL_MUSIC* music, C_VIDEO_PLAYER& videos)
    : m_game(game), m_level(level), m_audio(audio), m_music(music), m_videos(videos) {}

C_RLGAME_WORLD::~C_RLGAME_WORLD() = default;

C_VORN_MURL* C_RLGAME_WORLD::Murl(int32_t character) const {
    return m_game.Character(character);
}

bool C_RLGAME_WORLD::IsCharacterPresent(int32_t character) const {
    const C_VORN_MURL* murl = Murl(character);
    return murl != nullptr && !m_game.IsAbsent(character) && !murl->IsOut();
}

int32_t C_RLGAME_WORLD::HeldObject(int32_t character) const {
    const C_VORN_MURL* murl = Murl(character);
    return murl ? murl->HeldObject() : -1;
}

void C_RLGAME_WORLD::SetHeldObject(int32_t character, int32_t object) {
    if (C_VORN_MURL* murl = Murl(character)) {
        murl->SetHeldObject(object);
    }
}

bool C_RLGAME_WORLD::IsPlayingCantDo(int32_t character) const {
    const C_VORN_MURL* murl = Murl(character);
    return murl != nullptr && murl->IsPlayingCantDo();
}

C_VECTOR3 C_RLGAME_WORLD::CharacterPosition(int32_t character) const {
    const C_VORN_MURL* murl = Murl(character);
    return murl ? murl->Position() : C_VECTOR3{};
}

C_NODE* C_RLGAME_WORLD::CharacterNode(int32_t character) const {
    const C_VORN_MURL* murl = Murl(character);
    return murl ? murl->Node() : nullptr;
}

bool C_RLGAME_WORLD::IsActionCommandOnTop(int32_t character) const {
    const C_VORN_MURL* murl = Murl(character);
    return murl != nullptr && murl->IsActionCommandOnTop();
}

void C_RLGAME_WORLD::PushActionCommand(int32_t character, C_ACTION_ACTOR_USE* action) {
    if (C_VORN_MURL* murl = Murl(character)) {
        murl->PushActionCommand(action);
    }
}

void C_RLGAME_WORLD::PushImpossibleReaction(int32_t character, const C_ACTION_ACTOR_USE* fallback) {
    if (C_VORN_MURL* murl = Murl(character)) {
        murl->PushImpossibleReaction(fallback);
    }
}

void C_RLGAME_WORLD::Go(int32_t character, const C_VECTOR3& target, bool run) {
    if (C_VORN_MURL* murl = Murl(character)) {
        murl->Go(target, run);
    }
}

void C_RLGAME_WORLD::PopCommand(int32_t character) {
    if (C_VORN_MURL* murl = Murl(character)) {
        murl->PopCommand();
    }
}

void C_RLGAME_WORLD::CutToBase(int32_t character) {
    if (C_VORN_MURL* murl = Murl(character)) {
        murl->CutToBase();
    }
}

bool C_RLGAME_WORLD::IsInTransition(int32_t character) const {
    const C_VORN_MURL* murl = Murl(character);
    return murl != nullptr && murl->IsInTransition();
}

bool C_RLGAME_WORLD::TransitionEndedThisFrame(int32_t character) const {
    const C_VORN_MURL* murl = Murl(character);
    return murl != nullptr && murl->TransitionEndedThisFrame();
}

void C_RLGAME_WORLD::CutMovement(int32_t character) {
    if (C_VORN_MURL* murl = Murl(character)) {
        murl->CutMovement();
    }
}

void C_RLGAME_WORLD::PlaceAtDummy(int32_t character, C_NODE* dummy, bool blend) {
    if (C_VORN_MURL* murl = Murl(character)) {
        murl->PlaceAtDummy(dummy, blend);
    }
}

void C_RLGAME_WORLD::PlayCharacterAnimation(int32_t character, const C_ANIMATION_REF& animation,
                                            bool blend) {
    if (C_VORN_MURL* murl = Murl(character)) {
        murl->PlayAnimation(animation, blend);
    }
}

bool C_RLGAME_WORLD::IsCurrentCharacterAnimation(int32_t character,
                                                 const C_ANIMATION_REF& animation) const {
    const C_VORN_MURL* murl = Murl(character);
    return murl != nullptr && murl->IsCurrentAnimation(animation);
}

bool C_RLGAME_WORLD::CharacterAnimationFinished(int32_t character) const {
    const C_VORN_MURL* murl = Murl(character);
    return murl == nullptr || murl->AnimationFinished();
}

void C_RLGAME_WORLD::PlayIdle(int32_t character, bool blend, bool soft) {
    if (C_VORN_MURL* murl = Murl(character)) {
        murl->PlayIdle(blend, soft);
    }
}

void C_RLGAME_WORLD::SetFacialMorph(int32_t character, C_MORPH* morph) {
    if (C_VORN_MURL* murl = Murl(character)) {
        murl->SetFacialMorph(morph);
    }
}

void C_RLGAME_WORLD::SetDrawOffset(int32_t character, float offset) {
    if (C_VORN_MURL* murl = Murl(character)) {
        murl->SetDrawOffset(offset);
    }
}

void C_RLGAME_WORLD::SetCharacterState(int32_t character, int32_t state) {
    C_VORN_MURL* murl = Murl(character);
    if (murl != nullptr && murl->ApplyActorState(state)) {
        m_game.SelectFirstAvailable();
    }
}

void C_RLGAME_WORLD::QueueText(std::string_view key) {
    const std::string name(key);
    m_game.Border().QueueText(m_level.Texts().LevelText(name.c_str()), C_VORN_BORDER::kSpeechText,
                              key);
}

void C_RLGAME_WORLD::CloseInventory() {
    m_game.Border().CloseInventory();
}

void C_RLGAME_WORLD::PlaySound(const C_LEVEL_SOUND& sound) {
    auto it = m_sounds.find(sound.file);
    if (it == m_sounds.end()) {
        it = m_sounds.emplace(sound.file, m_audio.LoadEffect(sound.file.c_str())).first;
    }
    m_lastSound = sound.name;
    if (it->second) {
        it->second->Play();
    }
}

void C_RLGAME_WORLD::StartVideo(const C_VIDEO_REQUEST& request) {
    // Refused while no video can be played: the action goes on without it.
    m_videos.StartVideo(request);
}

void C_RLGAME_WORLD::StartMusic() {
    if (m_music != nullptr) {
        m_music->StartMusic();
    }
}

void C_RLGAME_WORLD::SetLevelAdvance(int32_t advance) {
    m_game.SetPendingLevelAdvance(advance);
    m_game.SetLevelSolved();
}

void C_RLGAME_WORLD::SetClickGreyAsWhite() {
    m_game.SetClickGreyAsWhite();
}

C_NODE* C_RLGAME_WORLD::LevelRoot() const {
    return m_level.SceneGame();
}

bool C_RLGAME_WORLD::IsZoneEnabled(int32_t zone) const {
    return m_level.Zones().IsZoneEnabled(zone);
}

void C_RLGAME_WORLD::SetZoneEnabled(int32_t zone, bool enabled) {
    m_level.Zones().SetZoneEnabled(zone, enabled);
}

void C_RLGAME_WORLD::SetPassageOpen(int32_t passage, bool open) {
    m_level.Passages().SetPassageOpen(passage, open);
}

void C_RLGAME_WORLD::PlayNodeAnimation(C_NODE* node, C_ANIMATION* animation) {
    if (node != nullptr) {
        SetAnimation(node, animation);
    }
}

C_ANIMATION* C_RLGAME_WORLD::NodeAnimation(C_NODE* node) const {
    return node ? node->Animation().current : nullptr;
}

bool C_RLGAME_WORLD::NodeAnimationFinished(C_NODE* node) const {
    const C_ANIMATION* animation = NodeAnimation(node);
    return animation == nullptr || animation->Finished();
}

void C_RLGAME_WORLD::DriveNodeAnimation(C_NODE* node, uint32_t now) {
    if (node != nullptr) {
        UpdateCurrentAnimation(node, now);
    }
}

void C_RLGAME_WORLD::StartMorph(C_MESH* mesh, C_MORPH* morph) {
    if (mesh != nullptr && morph != nullptr) {
        morph->Attach(mesh);
    }
}

void C_RLGAME_WORLD::AdvanceMorph(C_MORPH* morph, float seconds) {
    if (morph != nullptr) {
        morph->Advance(seconds);
    }
}

bool C_RLGAME_WORLD::MorphFinished(C_MORPH* morph) const {
    return morph == nullptr || morph->Finished();
}

void C_RLGAME_WORLD::SetBackgroundAnimation(C_NODE* node, C_ANIMATION* animation, bool startNow) {
    C_VORN_LEVEL::SetBackgroundAnimation(node, animation, startNow);
}
