#!/usr/bin/env python3
"""Writes cmake/program_order.txt: the functions of the game that played sessions run, in the order the link lays
them out (the functions a windowed session runs, then those only headless play runs).

Usage: program_order.py [--window-seconds S] [--out FILE] BUILD_DIR

The kernel maps a program's code 64 KB around each page it runs, so code that runs scattered among code that
never does makes nearly all of the program resident. The link puts the listed functions first (ld.lld
--symbol-ordering-file; names the build no longer has are skipped), so what a session runs sits together.
Within each group the functions keep the order the link gives them without a list (source file by source
file, as the objects and archives of BUILD_DIR and the C++ runtime hold them): laid out by how busy they
are, callers and callees scatter and headless play runs about 1 % slower. Each session runs under
callgrind, which sees every function that runs: a windowed one on a virtual display
(the greedy bot playing, SIGTERM after S seconds of real time; callgrind is about 50 times slower, so the
session reaches the first stages), and one headless hour for each of a new, a returning and a stage-200
record. Run it on a Release build after code moved a lot (a few minutes on 4 cores); stale names cost only
the gain, never correctness.
"""
import argparse
import collections
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
HEADLESS = [
    ("new", None, 7, 3600),
    ("returning", os.path.join(ROOT, "tests", "golden", "returning_hour.prefs.json"), 21, 3600),
    ("stage200", os.path.join(ROOT, "bench", "headless", "stage_200.prefs.json"), 7, 1200),
]
NAMED = re.compile(r"(ob|fn|cob|cfn)=\((\d+)\)(?: (.*))?$")


def self_costs(path):
    """Instructions per function of each object in one callgrind file: {(object, mangled name): count}."""
    names = {"ob": {}, "fn": {}}
    costs = collections.Counter()
    ob = fn = None
    after_calls = False
    with open(path, errors="replace") as f:
        for line in f:
            line = line.rstrip("\n")
            m = NAMED.match(line)
            if m:
                kind, key, name = m.groups()
                table = names["ob" if kind.endswith("ob") else "fn"]
                if name is not None:
                    table[key] = name
                if kind == "ob":
                    ob = table[key]
                elif kind == "fn":
                    fn = (ob, table[key])
                    after_calls = False
            elif line.startswith("calls="):
                after_calls = True  # the next cost line is the call's inclusive cost
            elif line[:1].isdigit() or line[:1] in "+-*":
                if after_calls:
                    after_calls = False
                    continue
                fields = line.split()
                if fn and len(fields) >= 2:
                    costs[fn] += int(fields[1])
    return costs


def callgrind(out, args, prefix=(), env=None):
    cmd = list(prefix) + ["valgrind", "--tool=callgrind", "--demangle=no", "--callgrind-out-file=" + out] + args
    return subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)


def link_positions(build):
    """Each function's place in a link without the list: its section's place among the program's objects,
    then the game's archives, then the C++ runtime's (one section per function in all of them)."""
    objects = sorted(glob.glob(os.path.join(build, "CMakeFiles", "sproutwall.dir", "**", "*.o"), recursive=True))
    archives = [os.path.join(build, "libsproutwall_core.a"), os.path.join(build, "libsproutwall_engine.a")]
    runtime = subprocess.run(["g++", "-print-file-name=libstdc++.a"], capture_output=True, text=True).stdout.strip()
    positions = {}
    for path in objects + archives + ([runtime] if os.path.isabs(runtime) else []):
        listing = subprocess.run(["readelf", "-SW", path], capture_output=True, text=True).stdout
        for name in re.findall(r"\] \.text\.(?:(?:unlikely|startup|hot|exit)\.)?(\S+)", listing):
            positions.setdefault(name, len(positions))
    return positions


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("--window-seconds", type=int, default=150)
    parser.add_argument("--out", default=os.path.join(ROOT, "cmake", "program_order.txt"))
    opts = parser.parse_args()
    game = os.path.realpath(os.path.join(opts.build, "sproutwall"))
    for tool in ("valgrind", "xvfb-run"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is not installed (apt-get install -y valgrind xvfb xauth)")

    work = tempfile.mkdtemp(prefix="sproutwall-order-")
    try:
        runs = []
        window_data = os.path.join(work, "window")
        os.makedirs(window_data)
        env = dict(os.environ, SPROUTWALL_RENDERER="software")
        window_out = os.path.join(work, "window.cg")
        runs.append(callgrind(window_out, [game, "--data-dir", window_data, "--bot", "greedy"],
                              prefix=["xvfb-run", "-a", "-s", "-screen 0 540x960x24", "timeout", "-s", "TERM",
                                      str(opts.window_seconds)], env=env))
        headless_outs = []
        for name, record, seed, seconds in HEADLESS:
            data = os.path.join(work, name)
            os.makedirs(data)
            if record:
                shutil.copy(record, os.path.join(data, "prefs.json"))
            out = os.path.join(work, name + ".cg")
            headless_outs.append(out)
            runs.append(callgrind(out, [game, "--headless", "--data-dir", data, "--seed", str(seed), "--seconds",
                                        str(seconds), "--bot", "greedy", "--start-time", "2026-12-24T19:00:00Z"]))
        for run in runs:
            run.wait()
        missing = [f for f in [window_out] + headless_outs if not os.path.exists(f)]
        if missing:
            sys.exit("callgrind wrote no profile for " + ", ".join(missing))

        def program_functions(files):
            total = collections.Counter()
            for f in files:
                for (ob, fn), n in self_costs(f).items():
                    if ob and os.path.realpath(ob) == game:
                        total[fn] += n
            return [fn for fn, _ in total.most_common()]

        window = program_functions([window_out])
        seen = set(window)
        headless = [fn for fn in program_functions(headless_outs) if fn not in seen]
        positions = link_positions(opts.build)
        # Names the objects do not show (clones, other libraries) go last in their group, busiest first.
        for group in (window, headless):
            busy = {fn: i for i, fn in enumerate(group)}
            group.sort(key=lambda fn: (positions.get(fn, len(positions)), busy[fn]))
        with open(opts.out, "w") as f:
            for fn in window + headless:
                f.write(fn + "\n")
        print(f"{opts.out}: {len(window)} functions of the windowed session, then {len(headless)} more of headless play")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
