#pragma once
// C_RLGAME_MEDIA: the mixer and the video player a host of the running game owns for the run and
// hands to the game (C_RLGAME_HOST::Audio, Videos). Each is chosen at its one place: StartAudio
// (audio/start_audio.h) and MakeVideoPlayer (video/video_player.h). VornGame's host, vorntool
// play, the tests and the benchmarks all get theirs here; under its virtual clock vorntool play
// lends the game a mixer of its own instead, pulled by the frame loop (C_APP_SEAMS::audio).

#include <memory>

#include "audio/start_audio.h"

class C_VIDEO_PLAYER;

struct C_RLGAME_MEDIA {
    explicit C_RLGAME_MEDIA(E_AUDIO_DEVICE device);
    ~C_RLGAME_MEDIA();
    C_RLGAME_MEDIA(const C_RLGAME_MEDIA&) = delete;
    C_RLGAME_MEDIA& operator=(const C_RLGAME_MEDIA&) = delete;

    std::unique_ptr<C_AUDIO> audio;
    std::unique_ptr<C_VIDEO_PLAYER> videos;
};
