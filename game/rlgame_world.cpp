/*
 * Carries out the scenario's requests by passing each on to its owner, and settles the null cases
 * on the way: a missing node, morph or music makes the call do nothing. The character audio keeps
 * one effect per file in m_effects, and m_playing points into that map by character and slot, so a
 * stop needs no path. Entries of m_effects are not removed while the object lives, which keeps
 * those pointers valid.
 */
#include "game/rlgame_world.h"

#include <algorithm>

#include "audio/audio.h"
#include "audio/level_music.h"
#include "audio/sound_list.h"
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

void C_RLGAME_CHARACTER_AUDIO::Load(const std::string& path) {
    if (!path.empty() && m_effects.find(path) == m_effects.end()) {
        // A null effect is stored too, so a file that gives none is not tried again at its next
        // start.
        m_effects.emplace(path, m_audio.LoadEffect(path.c_str()));
    }
}

void C_RLGAME_CHARACTER_AUDIO::LoadAll(const std::vector<std::string>& paths) {
    std::vector<std::string> files;
    for (const std::string& path : paths) {
        // Drops empty paths, files already loaded and repeats within the list: "a", "", "a" with
        // nothing loaded yet leaves just "a".
        if (!path.empty() && m_effects.find(path) == m_effects.end() &&
            std::find(files.begin(), files.end(), path) == files.end()) {
            files.push_back(path);
        }
    }
    std::vector<std::unique_ptr<C_AUDIO_EFFECT>> effects = m_audio.LoadEffects(files);
    // Pairs results with files by position, so LoadEffects has to return one entry for each file,
    // in the order given, null entries included.
    for (size_t i = 0; i < files.size(); ++i) {
        m_effects.emplace(files[i], std::move(effects[i]));
    }
}

void C_RLGAME_CHARACTER_AUDIO::StartSound(int32_t character, int32_t slot, const std::string& path,
                                          bool loop) {
    Load(path);
    C_AUDIO_EFFECT* effect = m_effects.find(path)->second.get();
    // Recorded even when null; otherwise a later stop of this slot would reach the effect it
    // played before.
    m_playing[{character, slot}] = effect;
    if (effect != nullptr) {
        // Set at each start, because slots naming the same file share one effect and the last
        // start may have left it looping.
        effect->SetRepeats(loop ? C_AUDIO_EFFECT::kRepeatForever : 0);
        effect->Play();
    }
}

void C_RLGAME_CHARACTER_AUDIO::StopSound(int32_t character, int32_t slot) {
    const auto it = m_playing.find({character, slot});
    // A slot that has not played yet, or whose file gave no effect, has nothing to stop.
    if (it != m_playing.end() && it->second != nullptr) {
        it->second->Stop();
    }
}

// ---- the world ------------------------------------------------------------------------------

C_RLGAME_WORLD::C_RLGAME_WORLD(C_RLGAME_WORLD_HOST& game, C_VORN_LEVEL& level,
                               const C_SOUND_LIST& sounds, C_LEVEL_MUSIC* music,
                               C_VIDEO_PLAYER& videos)
    : m_game(game), m_level(level), m_sounds(sounds), m_music(music), m_videos(videos) {
    for (int32_t i = 0; i < 3; ++i) {
        // The characters are read from the game once, here, so they must be in place before the
        // world is made.
        SetCharacter(i, game.Character(i));
    }
}

C_RLGAME_WORLD::~C_RLGAME_WORLD() = default;

void C_RLGAME_WORLD::SelectFirstAvailable() {
    m_game.SelectFirstAvailable();
}

void C_RLGAME_WORLD::QueueText(std::string_view key) {
    // LevelText takes a terminated string, which a string_view does not promise, hence the copy.
    const std::string name(key);
    m_game.Border().QueueText(m_level.Texts().LevelText(name.c_str()), C_VORN_BORDER::kSpeechText,
                              key);
}

void C_RLGAME_WORLD::CloseInventory() {
    m_game.Border().CloseInventory();
}

void C_RLGAME_WORLD::PlaySound(const C_LEVEL_SOUND& sound) {
    // By name: of two entries of one name the list keeps the later one that loaded.
    m_lastSound = sound.name;
    m_sounds.Play(sound.name);
}

void C_RLGAME_WORLD::StartVideo(const C_VIDEO_REQUEST& request) {
    // A video that cannot be opened is skipped by the player: the action goes on without it.
    m_videos.StartVideo(request);
}

void C_RLGAME_WORLD::StartMusic() {
    if (m_music != nullptr) {
        m_music->StartMusic();
    }
}

void C_RLGAME_WORLD::SetLevelAdvance(int32_t advance) {
    // Marks the level solved whatever the advance is, zero included.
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
        // Only the node is checked; a null animation goes on to SetAnimation as it is.
        SetAnimation(node, animation);
    }
}

C_ANIMATION* C_RLGAME_WORLD::NodeAnimation(C_NODE* node) const {
    return node ? node->Animation().current : nullptr;
}

bool C_RLGAME_WORLD::NodeAnimationFinished(C_NODE* node) const {
    const C_ANIMATION* animation = NodeAnimation(node);
    // A node that is null or has no animation counts as finished, so that a caller waiting for the
    // end is not held up by it.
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
    // No morph counts as finished, as for node animations.
    return morph == nullptr || morph->Finished();
}

void C_RLGAME_WORLD::SetBackgroundAnimation(C_NODE* node, C_ANIMATION* animation, bool startNow) {
    m_level.SetBackgroundAnimation(node, animation, startNow);
}
