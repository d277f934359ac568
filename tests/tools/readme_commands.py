#!/usr/bin/env python3
"""Runs the commands of the README and the guides as a reader would, from the repository's top.

    readme_commands.py README.md BUILD_DIR WORK_DIR [GUIDE.md...]

The first ```sh block of the README's "## vorntool" section is run line by line in one shell,
and then every ```sh block of each GUIDE, in order, in one shell per guide, each stopping at
the first command that fails. WORK_DIR stands for the repository's top: it holds `build`, a
link to BUILD_DIR, so the blocks' `build/dist/...` paths name this build.
"""
import os
import subprocess
import sys


def read_lines(path):
    with open(path, encoding="utf-8") as f:
        return f.read().splitlines()


def examples(readme):
    lines = read_lines(readme)
    start = lines.index("## vorntool")
    begin = lines.index("```sh", start)
    end = lines.index("```", begin + 1)
    return lines[begin + 1:end]


def guide_commands(guide):
    """Every line of every ```sh block of GUIDE, in order."""
    lines, block, inside = read_lines(guide), [], False
    for line in lines:
        if inside and line == "```":
            inside = False
        elif inside:
            block.append(line)
        elif line == "```sh":
            inside = True
    return block


def run(name, block, work):
    script = "set -e\ntrap 'echo \"%s: failed: $BASH_COMMAND\" >&2' ERR\n" % name + "\n".join(block)
    # A registry store of the run's own: what the commands play leaves the user's profiles alone.
    env = dict(os.environ, PWD=os.path.abspath(work),
               VORN_REGISTRY=os.path.join(os.path.abspath(work), "registry.ini"))
    result = subprocess.run(["bash", "-c", script], cwd=work, env=env, capture_output=True,
                            text=True, timeout=600)
    if result.returncode != 0:
        sys.exit(f"a command of {name} failed ({result.returncode}):\n{result.stderr}")
    print(f"{len(block)} commands of {name} ran")


def main():
    readme, build, work, *guides = sys.argv[1:]
    os.makedirs(work, exist_ok=True)
    link = os.path.join(work, "build")
    if os.path.islink(link):
        os.remove(link)
    os.symlink(os.path.abspath(build), link)
    run("README", examples(readme), work)
    for guide in guides:
        block = guide_commands(guide)
        if not block:
            sys.exit(f"{guide}: no ```sh block to run")
        run(os.path.basename(guide), block, work)


if __name__ == "__main__":
    main()
