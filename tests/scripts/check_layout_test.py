#!/usr/bin/env python3
"""The layout checker on small trees of its own: what it lets pass and how it refuses the rest,
one line each naming the file, the include and the rule."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(
    os.path.abspath(__file__)))), "scripts", "check_layout.py")


def check(files):
    """Runs the checker over a tree of FILES (path -> text); its exit code and lines."""
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(text)
        run = subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True)
        return run.returncode, run.stdout.splitlines()


class CheckLayout(unittest.TestCase):
    def test_includes_down_the_map_and_libraries_in_their_folders_pass(self):
        code, lines = check({
            "platform/window.cpp": "#include <SDL.h>\n#include <X11/Xlib.h>\n",
            "platform/window.h": "",
            "io/stream.h": '#include "platform/window.h"\n',
            "game/state.h": '#include "io/stream.h"\n#include "platform/window.h"\n',
            "app/app.cpp": '#include "game/state.h"\n',
            "tools/demogen/audio.cpp": "#include <libavcodec/avcodec.h>\n",
            "tests/platform/sdl_test.cpp": "#include <SDL.h>\n",
            "tests/demogen/audio_test.cpp": "#include <libavformat/avformat.h>\n",
            "setup/main.cpp": "#include <QApplication>\n#include <SDL.h>\n",
            "build/CMakeCache.txt": "",
            "build/CMakeFiles/id.cpp": '#include "app/app.cpp"\n',
        })
        self.assertEqual((code, lines), (0, []))

    def test_each_refusal_names_the_file_the_include_and_the_rule(self):
        code, lines = check({
            "platform/window.h": "",
            "app/vorn_app.h": '#include "game/games.h"\n',
            "game/games.h": '#include "app/vorn_app.h"\n',
            "game/host.cpp": "#include <SDL.h>\n",
            "hud/border.cpp": '#include "scenario/inventory.h"\n',
            "scenario/inventory.h": "",
            "tools/vorntool/play.cpp": "#include <libavcodec/avcodec.h>\n#include <QWidget>\n",
            "tests/app/frame_test.cpp": "#include <SDL.h>\n",
            "frame/state.h": '#include "platform/window.h"\n',
        })
        self.assertEqual(code, 1)
        expected = [
            "game/games.h: includes app/vorn_app.h: game/ may not use app/, which is not below it",
            "game/host.cpp: includes <SDL.h>: SDL is included only in platform/, setup/",
            "hud/border.cpp: includes scenario/inventory.h: hud/ may not use scenario/, which "
            "is not below it",
            "tools/vorntool/play.cpp: includes <libavcodec/avcodec.h>: FFmpeg is included only "
            "in audio/, video/, tools/demogen/",
            "tools/vorntool/play.cpp: includes <QWidget>: Qt is included only in setup/",
            "tests/app/frame_test.cpp: includes <SDL.h>: SDL is included only in platform/, "
            "setup/",
            "frame/: a folder of sources that is not in the folder table of "
            "scripts/check_layout.py; add it where it stands",
            "include circle between folders app <-> game: app/vorn_app.h includes game/games.h; "
            "game/games.h includes app/vorn_app.h",
            "include circle: app/vorn_app <-> game/games",
        ]
        self.assertEqual(sorted(lines), sorted(expected))

    def test_the_engine_rooms_keep_their_direction(self):
        code, lines = check({
            "engine/core/object.h": '#include "engine/scene/node.h"\n',
            "engine/scene/node.h": "",
            "engine/loose.cpp": "",
        })
        self.assertEqual(code, 1)
        self.assertEqual(sorted(lines), [
            "engine/core/object.h: includes engine/scene/node.h: engine/core may not depend on "
            "engine/scene",
            "engine/loose.cpp: lies loose in engine/; put it in its room",
        ])


if __name__ == "__main__":
    unittest.main()
