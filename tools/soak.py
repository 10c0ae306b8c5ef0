#!/usr/bin/env python3
"""Soak run: the bot plays many levels headless on one data folder. Prints the program's resident
memory when level 20 and the last level are done, and the count of error lines it wrote; exits
with 1 when the memory at the end is more than 10% above that at level 20, or on any error line."""

import argparse
import os
import subprocess
import sys
import tempfile


def resident_kib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--binary", default="build/spinforge")
    parser.add_argument("--content", default="content")
    parser.add_argument("--levels", type=int, default=200)
    parser.add_argument("--early", type=int, default=20, help="level whose memory is the reference")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--growth", type=float, default=0.10, help="largest growth allowed after --early")
    args = parser.parse_args()

    with tempfile.TemporaryDirectory(prefix="spinforge-soak-") as work:
        errors_path = os.path.join(work, "stderr.txt")
        # One level more than measured, so the program is still running when the last is read.
        command = [args.binary, "--content", args.content, "--headless", "--autoplay", "--levels",
                   str(args.levels + 1), "--seed", str(args.seed), "--data-dir", os.path.join(work, "data"),
                   "--log-level", "error"]
        with open(errors_path, "w") as errors:
            process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=errors, text=True,
                                       env=dict(os.environ, ALSOFT_DRIVERS="null"))
            levels, early, last, results = 0, 0, 0, {"win": 0, "lose": 0, "left": 0}
            for line in process.stdout:
                if not line.startswith("level "):
                    continue
                levels += 1
                for result in results:
                    if " result %s " % result in line:
                        results[result] += 1
                if levels == args.early:
                    early = resident_kib(process.pid)
                if levels == args.levels:
                    last = resident_kib(process.pid)
                    process.kill()
                    break
            process.wait()
        with open(errors_path) as f:
            error_lines = [line.rstrip() for line in f if line.startswith("[error]")]

    growth = (last - early) / early if early else float("inf")
    print("soak: %d levels (%d won, %d lost, %d left); resident memory %.1f MiB at level %d, %.1f MiB at level %d "
          "(%+.1f%%); %d error lines" % (levels, results["win"], results["lose"], results["left"], early / 1024.0,
                                         args.early, last / 1024.0, levels, 100 * growth, len(error_lines)))
    for line in error_lines[:10]:
        print("soak: " + line)
    ok = levels == args.levels and early > 0 and growth <= args.growth and not error_lines
    print("soak: ok" if ok else "soak: failed")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
