#!/usr/bin/env python3
"""Runs the vorntool examples of the README as a reader would, from the repository's top.

    readme_commands.py README.md BUILD_DIR WORK_DIR

The first ```sh block of the README's "## vorntool" section is run line by line in one shell,
stopping at the first command that fails. WORK_DIR stands for the repository's top: it holds
`build`, a link to BUILD_DIR, so the block's `build/dist/...` paths name this build.
"""
import os
import subprocess
import sys


def examples(readme):
    with open(readme, encoding="utf-8") as f:
        lines = f.read().splitlines()
    start = lines.index("## vorntool")
    begin = lines.index("```sh", start)
    end = lines.index("```", begin + 1)
    return lines[begin + 1:end]


def main():
    readme, build, work = sys.argv[1:]
    block = examples(readme)
    os.makedirs(work, exist_ok=True)
    link = os.path.join(work, "build")
    if os.path.islink(link):
        os.remove(link)
    os.symlink(os.path.abspath(build), link)
    script = "set -e\ntrap 'echo \"README: failed: $BASH_COMMAND\" >&2' ERR\n" + "\n".join(block)
    env = dict(os.environ, PWD=os.path.abspath(work))
    result = subprocess.run(["bash", "-c", script], cwd=work, env=env, capture_output=True,
                            text=True, timeout=600)
    if result.returncode != 0:
        sys.exit(f"a README command failed ({result.returncode}):\n{result.stderr}")
    print(f"{len(block)} README commands ran")


if __name__ == "__main__":
    main()
