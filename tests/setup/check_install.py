#!/usr/bin/env python3
"""Installs the build into a scratch prefix and checks it as a desktop would see it.

    check_install.py BUILD_DIR REPLAY

The prefix must hold the launchers, the program and data trees, desktop entries that pass
desktop-file-validate, the hicolor icons and AppStream metadata that passes appstreamcli. Then it
is made read-only and the installed vorntool plays REPLAY headless from it, with the settings in
a temporary XDG_CONFIG_HOME; the setup launcher starts the setup dialog and closes it. As root,
read-only bits stop nothing, so nothing in the prefix may have changed instead.
"""
import os
import shutil
import stat
import subprocess
import sys
import tempfile


def fail(message):
    print(f"check_install: {message}", file=sys.stderr)
    sys.exit(1)


def snapshot(root):
    entries = {}
    for folder, dirs, names in os.walk(root):
        for name in dirs + names:
            path = os.path.join(folder, name)
            info = os.lstat(path)
            entries[os.path.relpath(path, root)] = (info.st_size, info.st_mtime_ns)
    return entries


def run(command, **kwargs):
    result = subprocess.run(command, capture_output=True, text=True, timeout=600, **kwargs)
    if result.returncode != 0:
        fail(f"{' '.join(command)} exited {result.returncode}: {result.stdout}{result.stderr}")
    return result


def main():
    build, replay = sys.argv[1], sys.argv[2]
    work = tempfile.mkdtemp(prefix="vorn_install_")
    prefix = os.path.join(work, "prefix")
    try:
        run(["cmake", "--install", build, "--prefix", prefix])
        share = os.path.join(prefix, "share")
        for launcher, program in (("vorn", "VornGame"), ("vorn-setup", "VornSetup"),
                                  ("vorntool", "vorntool")):
            target = os.path.realpath(os.path.join(prefix, "bin", launcher))
            if target != os.path.join(os.path.realpath(share), "vorn", "Program", program):
                fail(f"bin/{launcher} leads to {target}")
            if not os.access(target, os.X_OK):
                fail(f"{target} is not a program")
        for needed in ("vorn/Program/VornSetupLang", "vorn/Program/Games.ini",
                       "vorn/Data/Base", "vorn/Data/Levels"):
            if not os.path.exists(os.path.join(share, needed)):
                fail(f"share/{needed} is missing")
        for icon in ("org.vorn.Vorn", "org.vorn.VornSetup"):
            for size in (16, 24, 32, 48, 64, 128, 256):
                path = os.path.join(share, "icons/hicolor", f"{size}x{size}", "apps", icon + ".png")
                with open(path, "rb") as f:
                    if f.read(8) != b"\x89PNG\r\n\x1a\n":
                        fail(f"{path} is not a PNG")
            if not os.path.exists(os.path.join(share, "icons/hicolor/scalable/apps", icon + ".svg")):
                fail(f"the scalable icon {icon} is missing")
        desktop = [os.path.join(share, "applications", name)
                   for name in ("org.vorn.Vorn.desktop", "org.vorn.VornSetup.desktop")]
        run(["desktop-file-validate"] + desktop)
        run(["appstreamcli", "validate", "--no-net",
             os.path.join(share, "metainfo", "org.vorn.Vorn.metainfo.xml")])

        before = snapshot(prefix)
        for folder, dirs, names in os.walk(prefix):
            for name in dirs + names + ["."]:
                path = os.path.join(folder, name)
                if not os.path.islink(path):
                    mode = os.lstat(path).st_mode
                    os.chmod(path, mode & ~(stat.S_IWUSR | stat.S_IWGRP | stat.S_IWOTH))

        home = os.path.join(work, "home")
        os.makedirs(home)
        env = {k: v for k, v in os.environ.items()
               if k not in ("VORN_REGISTRY", "DISPLAY", "WAYLAND_DISPLAY")}
        env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                   SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy",
                   QT_QPA_PLATFORM="offscreen")
        dump = os.path.join(work, "state.json")
        run([os.path.join(prefix, "bin", "vorntool"), "play", "--headless", "--replay", replay,
             "--dump", f"8000:{dump}"], cwd=home, env=env)
        if not os.path.getsize(dump):
            fail("the installed game wrote no state")
        # The setup program from the menu's launcher: it finds its folder and shows its dialog.
        run([os.path.join(prefix, "bin", "vorn-setup"), "--exit-when-shown"], cwd=home, env=env)
        after = snapshot(prefix)
        if after != before:
            changed = sorted(set(after.items()) ^ set(before.items()))
            fail(f"the read-only prefix changed: {changed[:5]}")
    finally:
        for folder, dirs, names in os.walk(work):
            for name in dirs + ["."]:
                path = os.path.join(folder, name)
                if not os.path.islink(path):
                    os.chmod(path, os.lstat(path).st_mode | stat.S_IWUSR)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
