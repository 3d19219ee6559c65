#!/usr/bin/env python3
"""Throughput of weekday on many dates read from a file, side by side with
GNU `date -f` printing the weekday of the same dates, and with `cat` moving
the program's own output (the floor: no program can write its output faster
than cat copies it).

Usage: bench/throughput.py [path/to/weekday] [--cycles N] [--runs N]

The program runs in a session of its own (setsid), with no controlling
terminal, so that it does not wait for a key at the end. Every command reads
a file and writes to /dev/null; each is run --runs times, interleaved, and
the median wall time is reported. All three run on one CPU (--cpu, the
lowest this process may use unless given), so that they are measured alike
on a machine whose cores differ in speed.
"""

import argparse
import os
import random
import shutil
import statistics
import subprocess
import tempfile
import time


def timed(command, stdin_path, session):
    with open(stdin_path, "rb") as stdin:
        start = time.perf_counter()
        subprocess.run(command, stdin=stdin, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, start_new_session=session, check=False)
        return time.perf_counter() - start


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary", nargs="?", default="build/bench/weekday")
    parser.add_argument("--cycles", type=int, default=200_000)
    parser.add_argument("--runs", type=int, default=31)
    parser.add_argument("--cpu", type=int, default=min(os.sched_getaffinity(0)))
    args = parser.parse_args()
    os.sched_setaffinity(0, {args.cpu})  # the commands inherit it
    binary = os.path.abspath(args.binary)
    date = shutil.which("date")
    cat = shutil.which("cat")

    with tempfile.TemporaryDirectory() as work:
        rng = random.Random(2014_09_27)
        dates = [(rng.randint(1, 9999), rng.randint(1, 12), rng.randint(1, 28))
                 for _ in range(args.cycles)]
        program_in = os.path.join(work, "program.txt")
        date_in = os.path.join(work, "dates.txt")
        program_out = os.path.join(work, "output.txt")
        with open(program_in, "w") as f:
            for i, (y, m, d) in enumerate(dates):
                f.write(f"{y} {m} {d}\n{'y' if i + 1 < len(dates) else 'n'}\n")
        with open(date_in, "w") as f:
            for y, m, d in dates:
                f.write(f"{y:04d}-{m:02d}-{d:02d}\n")
        with open(program_in, "rb") as stdin, open(program_out, "wb") as out:
            subprocess.run([binary], stdin=stdin, stdout=out, start_new_session=True, check=False)

        commands = {
            "weekday": ([binary], program_in, True),
            "date -f": ([date, "-f", date_in, "+%A"], os.devnull, False),
            "cat": ([cat, program_out], os.devnull, False),
        }
        times = {name: [] for name in commands}
        for name, (command, stdin, session) in commands.items():  # warm-up
            timed(command, stdin, session)
        for _ in range(args.runs):
            for name, (command, stdin, session) in commands.items():
                times[name].append(timed(command, stdin, session))

        median = {name: statistics.median(t) for name, t in times.items()}
        print(f"{args.cycles} cycles ({os.path.getsize(program_out)} bytes of output), "
              f"median of {args.runs} runs, on CPU {args.cpu}")
        print(f"| command | median (ms) | min (ms) |")
        print(f"|---|---:|---:|")
        for name, t in times.items():
            print(f"| {name} | {median[name] * 1000:.1f} | {min(t) * 1000:.1f} |")
        print(f"weekday is {median['date -f'] / median['weekday']:.1f} times faster than date -f "
              f"(goal, at 200,000: at least 10)")
        print(f"weekday takes {median['weekday'] / median['cat']:.2f} times the cat floor "
              f"(goal, at 200,000: at most 4)")


if __name__ == "__main__":
    main()
