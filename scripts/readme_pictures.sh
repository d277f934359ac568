#!/usr/bin/env bash
# Remakes every picture of the README (docs/pictures/): stills of the menu, the HUD, two
# videos, the garden and the hall, and an animated picture of the study played through, each
# taken by `vorntool play --headless` from a replay of tests/replays and written as WebP by
# ffmpeg. For authors, not CI:
#     bash scripts/readme_pictures.sh [BUILD_DIR]       (default: build; ffmpeg must be installed)
set -euo pipefail

top="$(cd "$(dirname "$0")/.." && pwd)"
fail() {
    echo "readme_pictures.sh: $*" >&2
    exit 1
}
build="${1:-$top/build}"
vorntool="$build/dist/Program/vorntool"
[ -x "$vorntool" ] || fail "$vorntool: not built (cmake --build $build first)"
command -v ffmpeg >/dev/null || fail "ffmpeg is needed (apt-get install ffmpeg)"
out="$top/docs/pictures"
mkdir -p "$out"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# A registry store of its own: the author's profiles and language stay as they are, and every
# machine plays the same game from the same empty store.
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy VORN_REGISTRY="$work/registry.ini"

# play REPLAY [vorntool play options...]: the replay played headless; what it printed is shown
# only when it fails.
play() {
    local replay="$1"
    shift
    rm -f "$VORN_REGISTRY"
    if ! "$vorntool" play --headless --replay "$replay" "$@" >"$work/play.log" 2>&1; then
        cat "$work/play.log" >&2
        fail "vorntool play --replay $replay failed"
    fi
}

# still PNG NAME: the frame as a lossy WebP, full size, as small as it looks right.
still() {
    ffmpeg -hide_banner -loglevel error -y -i "$1" -c:v libwebp -quality 80 \
        -compression_level 6 "$out/$2.webp"
}

replays="$top/tests/replays"
play "$replays/front_new_game.replay" --shot "2650:$work/menu.png"
still "$work/menu.png" menu
play "$replays/hud_windows.replay" --level 1 --shot "15500:$work/hud.png"
still "$work/hud.png" hud
play "$replays/level01_media.replay" --level 1 --shot "21000:$work/vision.png" \
    --shot "31000:$work/window.png"
still "$work/vision.png" video_full_screen
still "$work/window.png" video_framed
play "$replays/level02_solve.replay" --level 2 --shot "30000:$work/garden.png"
still "$work/garden.png" garden
play "$replays/level03_solve.replay" --level 3 --shot "40000:$work/hall.png"
still "$work/hall.png" hall

# The study solved, from taking the key until the last one has walked out: a frame
# every 200 ms of game time shown at 10 a second (twice as fast as played), 512 pixels wide.
frames=()
i=0
for ms in $(seq 10000 200 47000); do
    frames+=(--shot "$ms:$work/study$(printf %04d "$i").png")
    i=$((i + 1))
done
play "$replays/level01_solve.replay" --level 1 "${frames[@]}"
ffmpeg -hide_banner -loglevel error -y -framerate 10 -i "$work/study%04d.png" \
    -vf "scale=512:-1:flags=lanczos" -c:v libwebp_anim -quality 70 -compression_level 6 \
    -loop 0 "$out/study.webp"

ls -l "$out"
