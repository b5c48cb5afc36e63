#!/usr/bin/env python3
"""One hour of headless play for three records: a new player, a returning one and a stage-200 veteran.

Usage: hour.py [--runs N] [--seconds S] BUILD_DIR [BASE_BUILD_DIR]

Each run gets a fresh data dir (the record copied in first) and the greedy bot; with a base build the two
builds take turns run by run, so a machine that speeds up or slows down affects both alike. Prints, per
record and build, the median and range of wall and CPU (user + system) seconds, the base / build ratio
of the medians, and the bot's final line, which has to read the same for both builds.
"""
import argparse
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
RECORDS = [
    ("new player", None, 7, "2026-12-24T19:00:00Z"),
    ("returning", os.path.join(ROOT, "tests", "golden", "returning_hour.prefs.json"), 21, "2026-12-24T19:00:00Z"),
    ("stage 200", os.path.join(HERE, "stage_200.prefs.json"), 7, "2026-12-24T19:00:00Z"),
]


def run_once(game, record, seed, start, seconds):
    data = tempfile.mkdtemp(prefix="sproutwall-hour-")
    try:
        garden = os.path.join(data, "garden")
        os.makedirs(garden)
        if record:
            shutil.copy(record, os.path.join(garden, "prefs.json"))
        args = [game, "--headless", "--data-dir", garden, "--seed", str(seed), "--seconds", str(seconds),
                "--bot", "greedy"]
        if start:
            args += ["--start-time", start]
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        t0 = time.perf_counter()
        out = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        wall = time.perf_counter() - t0
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        if out.returncode != 0:
            sys.exit(f"{game} failed ({out.returncode}):\n{out.stdout[-2000:]}")
        cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
        lines = [l for l in out.stdout.splitlines() if l.startswith("stage ")]
        # The bot's line ends with the wall time the game took itself; the rest must match across builds.
        summary = lines[-1].rsplit(", wall time", 1)[0] if lines else "(no bot line)"
        return wall, cpu, summary
    finally:
        shutil.rmtree(data, ignore_errors=True)


def spread(values):
    return f"{statistics.median(values):.3f} ({min(values):.3f}-{max(values):.3f})"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--seconds", type=int, default=3600)
    parser.add_argument("build")
    parser.add_argument("base", nargs="?")
    opts = parser.parse_args()
    builds = [("build", os.path.join(opts.build, "sproutwall"))]
    if opts.base:
        builds.append(("base", os.path.join(opts.base, "sproutwall")))
    for _, game in builds:
        if not os.access(game, os.X_OK):
            sys.exit(f"missing {game} (build it first)")

    for name, record, seed, start in RECORDS:
        got = {label: {"wall": [], "cpu": [], "summary": set()} for label, _ in builds}
        for _, game in builds:  # one warm-up each
            run_once(game, record, seed, start, opts.seconds)
        for i in range(opts.runs):
            order = builds if i % 2 == 0 else builds[::-1]
            for label, game in order:
                wall, cpu, summary = run_once(game, record, seed, start, opts.seconds)
                got[label]["wall"].append(wall)
                got[label]["cpu"].append(cpu)
                got[label]["summary"].add(summary)
        print(f"{name} ({opts.runs} runs, {opts.seconds} s of play)")
        for label, _ in builds:
            g = got[label]
            print(f"  {label:5} wall {spread(g['wall'])} s  cpu {spread(g['cpu'])} s  | {' / '.join(sorted(g['summary']))}")
        if opts.base:
            b, a = got["base"], got["build"]
            print(f"  base / build: wall {statistics.median(b['wall']) / statistics.median(a['wall']):.2f}x, "
                  f"cpu {statistics.median(b['cpu']) / statistics.median(a['cpu']):.2f}x"
                  + ("" if b["summary"] == a["summary"] else "  THE BOT'S RESULT DIFFERS"))


if __name__ == "__main__":
    main()
