#!/usr/bin/env python3
"""Kills headless runs of the game at random moments while they play and save: every start must find the
last completed save whole, and a new player only where nothing was ever saved.

Usage: kill_saves.py GAME [KILLS] (fewer when the build is too slow to make them in 90 s). A completed save is a rename of a temp file onto prefs.json, which the test
sees through inotify; after each kill the file must parse as a complete record, be byte for byte the one that
was there when the run started if the run completed no save, and come from the run (newer than
anything before it) if it did.
"""
import ctypes
import json
import os
import random
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

IN_MOVED_FROM = 0x40
IN_Q_OVERFLOW = 0x4000
IN_NONBLOCK = 0o4000
RECORD_KEYS = ("Gold", "Gem", "CurrentStage", "HighestPlantLevel", "GridPlant", "PlantBuyCount",
               "TimeOffline", "DailyMission", "Achievement", "LabResearch")
BUDGET_SECONDS = 90
KEPT_KEYS = ("CurrentStage", "HighestPlantLevel", "GridPlant", "PlantBuyCount", "Gem")


class Renames:
    """Counts the renames of temp files in one dir. The kernel merges repeated identical events, so
    renames onto prefs.json are counted by the temp names they come from, which are all different."""

    def __init__(self, directory):
        libc = ctypes.CDLL(None, use_errno=True)
        self.fd = libc.inotify_init1(IN_NONBLOCK)
        if self.fd < 0 or libc.inotify_add_watch(self.fd, directory.encode(), IN_MOVED_FROM) < 0:
            raise OSError(ctypes.get_errno(), "inotify")

    def drain(self):
        count = 0
        while True:
            try:
                data = os.read(self.fd, 1 << 16)
            except BlockingIOError:
                return count
            at = 0
            while at < len(data):
                _, mask, _, size = struct.unpack_from("iIII", data, at)
                name = data[at + 16:at + 16 + size].rstrip(b"\0")
                at += 16 + size
                if mask & IN_Q_OVERFLOW or (mask & IN_MOVED_FROM and name.startswith(b"prefs.json.tmp")):
                    count += 1


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


def record_of(text):
    """The saved record in a prefs file's bytes, None while the boot has saved only its own keys; raises on
    anything torn or incomplete."""
    prefs = json.loads(text)
    if "PP_PLAYER_DATA" not in prefs:
        return None
    record = json.loads(prefs["PP_PLAYER_DATA"])
    missing = [key for key in RECORD_KEYS if key not in record]
    if missing:
        raise ValueError("record without " + ", ".join(missing))
    return record


def start_time(run):
    return "2026-03-%02dT%02d:00:00Z" % (1 + run // 24, run % 24)


def main():
    game = os.path.abspath(sys.argv[1])
    kills = int(sys.argv[2]) if len(sys.argv) > 2 else 200
    rng = random.Random(20261224)
    root = tempfile.mkdtemp(prefix="sproutwall-kills-")
    data = os.path.join(root, "garden")
    prefs = os.path.join(data, "prefs.json")
    os.makedirs(data)
    renames = Renames(data)
    failures = []
    killed = torn = saved_runs = total_renames = new_players = 0
    began = time.monotonic()

    def fail(run, what):
        failures.append("run %d: %s" % (run, what))

    def clean_start_keeps(run, before):
        # A run that stops at once saves the record it loaded: what matters must be what was on disk.
        done = subprocess.run([game, "--headless", "--seconds", "0.2", "--data-dir", data,
                               "--start-time", start_time(run)], capture_output=True, text=True)
        if done.returncode != 0:
            fail(run, "a clean start exited %d: %s" % (done.returncode, done.stderr[-300:]))
            return
        renames.drain()
        was, now = record_of(before), record_of(read(prefs))
        for key in KEPT_KEYS:
            if was[key] != now[key]:
                fail(run, "the next start did not load the last save: %s %r, then %r" % (key, was[key], now[key]))

    # Kills land from the start-up to well past the first completed save, however fast this build is.
    calibration = subprocess.Popen([game, "--headless", "--bot", "greedy", "--seconds", "1000000",
                                    "--data-dir", data, "--start-time", start_time(0)],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    first_save = None
    while first_save is None and time.monotonic() - began < 30 and calibration.poll() is None:
        time.sleep(0.005)
        if renames.drain() and record_of(read(prefs) or b"{}") is not None:
            first_save = time.monotonic() - began
    calibration.kill()
    calibration.wait()
    if first_save is None:
        print("the game completed no save within 30 s")
        return 1
    window = min(1.0, max(0.1, 6 * first_save))
    for name in os.listdir(data):
        os.remove(os.path.join(data, name))
    renames.drain()

    for run in range(kills):
        # A slow build (sanitizers) gets fewer kills rather than an endless test.
        if failures or time.monotonic() - began > BUDGET_SECONDS:
            break
        before = read(prefs)
        renames.drain()
        log = os.path.join(data, "log.txt")
        if os.path.exists(log):
            os.remove(log)
        game_run = subprocess.Popen(
            [game, "--headless", "--bot", "greedy", "--seconds", "1000000", "--seed", str(run + 1),
             "--data-dir", data, "--start-time", start_time(run)],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        time.sleep(rng.uniform(0.0, window))
        game_run.send_signal(signal.SIGKILL)
        _, err = game_run.communicate()
        killed += 1
        if game_run.returncode != -signal.SIGKILL:
            fail(run, "ended by itself with %d: %s" % (game_run.returncode, err.decode()[-300:]))
            continue
        completed = renames.drain()
        total_renames += completed
        after = read(prefs)
        started = read(log) or b""

        had_record = before is not None and record_of(before) is not None
        if not had_record and b"load data datamanager" in started:
            new_players += 1
        if had_record and b"load data datamanager" in started and b"Loading Data..." not in started:
            fail(run, "a saved game was there, yet the run started a new player")
        if b"unreadable" in started or b"corrupt" in started:
            fail(run, "the run found its prefs unreadable")
        if after is None:
            if before is not None or completed:
                fail(run, "prefs.json vanished")
            continue
        try:
            record = record_of(after)
        except (ValueError, KeyError, TypeError) as e:
            torn += 1
            fail(run, "prefs.json is torn or incomplete (%s)" % e)
            continue
        if record is None:
            if had_record:
                fail(run, "the saved record vanished")
            continue
        if not completed:
            if after != before:
                fail(run, "no save completed, yet prefs.json changed")
            continue
        saved_runs += 1
        # Each run's calendar starts an hour after the last one's, so its saves are the newest.
        if record["TimeOffline"][:19] < start_time(run)[:19]:
            fail(run, "prefs.json is older than the run's completed save: %s" % record["TimeOffline"])
        if had_record and sum(record["PlantBuyCount"]) < sum(record_of(before)["PlantBuyCount"]):
            fail(run, "progress went back: the run did not load the save before it")
        if (run + 1) % 50 == 0:
            clean_start_keeps(run, after)

    shutil.rmtree(root, ignore_errors=True)
    print("%d kills in %.1f s at random moments up to %.0f ms after start (first save after %.0f ms): "
          "%d runs completed saves (%d renames seen), %d new-player starts, %d torn files"
          % (killed, time.monotonic() - began, window * 1000, first_save * 1000, saved_runs, total_renames,
             new_players, torn))
    for line in failures[:20]:
        print(line)
    if saved_runs == 0:
        print("no run completed a save: the kills came too early to test anything")
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
