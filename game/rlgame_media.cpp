/*
 * Builds and destroys the pair here, where C_VIDEO_PLAYER is a complete type.
 */
#include "game/rlgame_media.h"

#include "video/video_player.h"

C_RLGAME_MEDIA::C_RLGAME_MEDIA(E_AUDIO_DEVICE device)
    : audio(StartAudio(device)), videos(MakeVideoPlayer()) {}

C_RLGAME_MEDIA::~C_RLGAME_MEDIA() = default;
