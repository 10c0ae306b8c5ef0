#!/usr/bin/env python3
"""Kill test of the saved progress: plays headless autoplay runs on one data folder and kills the
program with SIGKILL at random moments, again and again. After every kill the store file must pass
SQLite's integrity check and hold exactly what the last commit begun before the kill left, or what
the commit before it left (the frame in progress at the kill may be lost, nothing older, never a mix
of two frames); and the next run must start from exactly that. The program writes the digest of
every commit to a journal (--commit-journal), which this tool compares with the file.

Prints the figures (kills, restarts, integrity failures, progress lost, mixed states, error lines)
and exits with 1 on any failure.
"""

import argparse
import os
import random
import sqlite3
import subprocess
import sys
import tempfile
import time

FNV_OFFSET = 14695981039346656037
FNV_PRIME = 1099511628211
MASK = (1 << 64) - 1


def digest(rows):
    """The program's StateDigest over (key, kind, value) rows, keys as bytes."""
    h = FNV_OFFSET

    def add(data):
        nonlocal h
        for byte in data + b"\0":
            h = ((h ^ byte) * FNV_PRIME) & MASK

    for key, kind, value in sorted(rows, key=lambda r: r[0]):
        add(key)
        add(kind)
        if kind == b"int":
            add(str(value).encode())
        elif kind == b"float":
            add(("%.17g" % value).encode())
        else:
            add(value if isinstance(value, bytes) else str(value).encode())
    return "%016x" % h


def read_store(path):
    """(integrity check result, digest of the rows) of the store file."""
    if not os.path.exists(path):
        return "ok", digest([])
    db = sqlite3.connect("file:%s?mode=ro" % path, uri=True)
    db.text_factory = bytes
    try:
        check = db.execute("PRAGMA integrity_check").fetchone()[0].decode()
        rows = db.execute("SELECT key, kind, value FROM prefs").fetchall() if check == "ok" else []
        return check, digest(rows)
    except sqlite3.DatabaseError as e:
        return str(e), ""
    finally:
        db.close()


def read_journal(path):
    lines = []
    if os.path.exists(path):
        with open(path) as f:
            for line in f:
                parts = line.split()
                if len(parts) == 2 and line.endswith("\n"):
                    lines.append(tuple(parts))
    return lines


def stored_level(path):
    if not os.path.exists(path):
        return 1
    db = sqlite3.connect("file:%s?mode=ro" % path, uri=True)
    try:
        row = db.execute("SELECT value FROM prefs WHERE key = 'LEVEL1'").fetchone()
        return row[0] if row else 1
    finally:
        db.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--binary", default="build/spinforge")
    parser.add_argument("--content", default="content")
    parser.add_argument("--kills", type=int, default=200)
    parser.add_argument("--seed", type=int, default=1, help="seed of the kill moments and of the runs")
    parser.add_argument("--min-seconds", type=float, default=0.05, help="earliest kill after a start")
    parser.add_argument("--max-seconds", type=float, default=2.5, help="latest kill after a start")
    parser.add_argument("--data-dir", help="data folder (default: a new temporary one)")
    args = parser.parse_args()

    rng = random.Random(args.seed)
    work = tempfile.mkdtemp(prefix="spinforge-killtest-")
    data = args.data_dir or os.path.join(work, "data")
    db = os.path.join(data, "prefs.db")
    figures = dict(kills=0, restarts=0, integrity=0, lost=0, mixed=0, start=0, errors=0, inflight=0, early=0)
    first_level = stored_level(db)
    expected_start = read_store(db)[1]
    problems = []

    for run in range(args.kills):
        journal = os.path.join(work, "journal-%d.txt" % run)
        errors_file = os.path.join(work, "stderr-%d.txt" % run)
        command = [args.binary, "--content", args.content, "--headless", "--autoplay", "--levels", "100000",
                   "--seed", str(args.seed + run), "--data-dir", data, "--commit-journal", journal,
                   "--log-level", "error"]
        with open(errors_file, "w") as err:
            process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=err,
                                       env=dict(os.environ, ALSOFT_DRIVERS="null"))
            time.sleep(rng.uniform(args.min_seconds, args.max_seconds))
            if process.poll() is None:
                process.kill()
                figures["kills"] += 1
            else:
                figures["early"] += 1
                problems.append("run %d ended by itself with code %d" % (run, process.returncode))
            process.wait()
        if run > 0:
            figures["restarts"] += 1

        with open(errors_file) as f:
            error_lines = [line for line in f if line.startswith("[error]")]
        figures["errors"] += len(error_lines)
        problems += ["run %d: %s" % (run, line.strip()) for line in error_lines[:3]]

        lines = read_journal(journal)
        opened = [d for kind, d in lines if kind == "open"]
        commits = [d for kind, d in lines if kind == "commit"]
        # The run read what the last kill left (a kill before the store opened reads nothing).
        if opened and opened[0] != expected_start:
            figures["start"] += 1
            problems.append("run %d started from %s, the file held %s" % (run, opened[0], expected_start))

        check, now = read_store(db)
        if check != "ok":
            figures["integrity"] += 1
            problems.append("run %d: integrity check: %s" % (run, check))
            break
        # What the last commit begun leaves, and what was there before it.
        before = commits[-2] if len(commits) >= 2 else opened[0] if opened else expected_start
        if commits and now == commits[-1] or not commits and now == before:
            pass
        elif now == before:
            figures["inflight"] += 1
        elif now in commits or now in opened or now == expected_start:
            figures["lost"] += 1
            problems.append("run %d: the file holds an older frame than the one before the kill" % run)
        else:
            figures["mixed"] += 1
            problems.append("run %d: the file holds a state no commit left (%s)" % (run, now))
        expected_start = now

    failures = sum(figures[k] for k in ("integrity", "lost", "mixed", "start", "errors", "early"))
    print("killtest: %(kills)d kills, %(restarts)d restarts, %(integrity)d integrity failures, "
          "%(lost)d progress lost, %(mixed)d mixed states, %(start)d wrong starts, %(errors)d error lines, "
          "%(early)d runs ended early" % figures)
    print("killtest: %d kills lost the frame being committed (allowed); level %s -> %s"
          % (figures["inflight"], first_level, stored_level(db)))
    for problem in problems[:20]:
        print("killtest: " + problem)
    if failures == 0 and not args.data_dir:
        subprocess.run(["rm", "-rf", work])
    elif failures:
        print("killtest: files kept in " + work)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
