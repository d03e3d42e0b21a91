#!/usr/bin/env python3
"""Compares one run of the Linux build with one run of the Windows build under wine.

Usage: compare_outputs.py CASE LINUX_DIR WIN_DIR WORK_ABS
Each run directory holds stdout, stderr and status files of the run and an out/ tree of files it
wrote. The texts are compared after normalising what legitimately differs between the two systems:
CRLF line ends from the Windows C runtime and the spelling of paths (backslashes, wine's Z: drive).
Everything else, including every byte of every written file, must be identical.
"""
import difflib
import filecmp
import os
import re
import sys

case, linux_dir, win_dir, work = sys.argv[1:5]

# Paths that the runs mention: the pack directory and output files are given relative to the run
# directory, but a mode may still make them absolute.
def normalise(text: str, run_dir: str) -> str:
    text = text.replace("\r\n", "\n")
    run_abs = os.path.abspath(run_dir)
    for prefix in (run_abs, work):
        win = "Z:" + prefix.replace("/", "\\")
        text = text.replace(win, "<run>" if prefix == run_abs else "<work>")
        text = text.replace("Z:" + prefix, "<run>" if prefix == run_abs else "<work>")
        text = text.replace(prefix, "<run>" if prefix == run_abs else "<work>")
    # The real-time replay reports how long it took; that is the clock's business, not the build's.
    text = re.sub(r"\b(elapsed_ms|max_drift_ms)=\d+", r"\1=<ms>", text)
    # Inside a path that starts at one of the roots, a backslash is a separator; so is an escaped
    # one (two backslashes), where a message quotes the path as a string literal.
    root = r"(?:<run>|<work>|\.\.|\bout|\bpacks)"
    return re.sub(root + r"(?:\\\\|[\\/])[^\s:\"'(),]*",
                  lambda m: m.group(0).replace("\\\\", "/").replace("\\", "/"), text)


def read(path: str) -> str:
    with open(path, "rb") as f:
        return f.read().decode("utf-8", errors="replace")


failures = []
for stream in ("stdout", "stderr", "status"):
    a = normalise(read(os.path.join(linux_dir, stream)), linux_dir)
    b = normalise(read(os.path.join(win_dir, stream)), win_dir)
    if a != b:
        diff = difflib.unified_diff(a.splitlines(keepends=True), b.splitlines(keepends=True),
                                    f"linux/{stream}", f"windows/{stream}", n=2)
        failures.append(f"{stream} differs:\n" + "".join(list(diff)[:60]))


def files_under(top: str):
    found = set()
    for base, _, names in os.walk(top):
        for name in names:
            found.add(os.path.relpath(os.path.join(base, name), top))
    return found


lin_out, win_out = os.path.join(linux_dir, "out"), os.path.join(win_dir, "out")
lin_files, win_files = files_under(lin_out), files_under(win_out)
if lin_files != win_files:
    failures.append("written files differ: only linux " + str(sorted(lin_files - win_files)) +
                    ", only windows " + str(sorted(win_files - lin_files)))
for name in sorted(lin_files & win_files):
    if not filecmp.cmp(os.path.join(lin_out, name), os.path.join(win_out, name), shallow=False):
        failures.append(f"file {name} is not byte-identical")

status = read(os.path.join(linux_dir, "status")).strip()
summary = f"{len(lin_files)} file(s), status {status}"
if failures:
    print(f"  DIFFERENT {case}: " + summary)
    for f in failures:
        print("    " + f.replace("\n", "\n    "))
    sys.exit(1)
print(f"  same {case}: {summary}")
