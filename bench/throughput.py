#!/usr/bin/env python3
"""Throughput of weekday on many dates, in its two ways of reading them.

The dialogue: --cycles dates answered one after another, side by side with
GNU `date -f` printing the weekday of the same dates, and with `cat` moving
the program's own output (the floor: no program can write its output faster
than cat copies it).

The batch mode, row by row: --dates random days (years 1601..4095), one a
line, through `weekday -f FILE` with plain names, two formats, two
languages, as three numbers (`2014 9 27`), and as bad lines (their messages
on standard error, sent down the same pipe, `2>&1`). Each command runs as a
shell pipeline uses it (`... | cat > /dev/null`), side by side with
dateutils' `dconv` where it does the same job (and GNU `date -f` for plain
names), and with `cat` moving the row's input bytes and its output bytes
through the same pipeline: the floor is the slower of the two, the bytes
that no program can move faster. First every row's output must agree line
by line with the C library's strftime (Python's time.strftime, in the
row's locale) and with each peer (a peer that is not installed is left
out, and said so; a locale that is not installed leaves its check out).
Last, one format on --large dates, to see that its time grows in
proportion, with the peak resident size of both runs.

Usage: bench/throughput.py [path/to/weekday] [--cycles N] [--dates N]
                           [--large N] [--runs N] [--cpu N] [--batch]
                           [--only REGEX] [--before path/to/other/weekday]

--batch times the batch mode alone; --only, the batch rows whose names the
regular expression finds. --before times another build's batch rows too,
interleaved with this one's, and shows them beside them.

The program runs in a session of its own (setsid), with no controlling
terminal, so that it does not wait for a key at the end. Every command reads
a file and writes to /dev/null; each is run --runs times, interleaved, and
the median wall time is reported. All three run on one CPU (--cpu, the
lowest this process may use unless given), so that they are measured alike
on a machine whose cores differ in speed.
"""

import argparse
import datetime
import locale
import os
import random
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def timed(command, stdin_path, session):
    with open(stdin_path, "rb") as stdin:
        start = time.perf_counter()
        subprocess.run(command, stdin=stdin, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, start_new_session=session, check=False)
        return time.perf_counter() - start


def piped(command, stdin_path, env=None, errors=False):
    """The wall time of `command < stdin_path | cat > /dev/null` (with
    `errors`, `2>&1` too)."""
    with open(stdin_path, "rb") as stdin, open(os.devnull, "wb") as null:
        start = time.perf_counter()
        first = subprocess.Popen(command, stdin=stdin, stdout=subprocess.PIPE,
                                 stderr=subprocess.STDOUT if errors else subprocess.DEVNULL,
                                 env=env)
        second = subprocess.Popen(["cat"], stdin=first.stdout, stdout=null)
        first.stdout.close()
        first.wait()
        second.wait()
        return time.perf_counter() - start


def peak(command):
    """The peak resident size in KiB of `command` (output to /dev/null), by
    GNU time, which starts it from a small process of its own (a child of
    this one would count the pages of this one before its exec); None
    without GNU time."""
    gnu = "/usr/bin/time"
    if not os.path.exists(gnu):
        return None
    result = subprocess.run([gnu, "-f", "%M", *command], stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, check=False)
    return int(result.stderr.split()[-1])


def random_days(rng, count):
    """`count` random days of the years 1601..4095."""
    first = datetime.date(1601, 1, 1).toordinal()
    last = datetime.date(4095, 12, 31).toordinal()
    return [datetime.date.fromordinal(n) for n in rng.choices(range(first, last + 1), k=count)]


def iso_lines(days):
    return "".join(day.isoformat() + "\n" for day in days)


def triple_lines(days):
    return "".join(f"{day.year} {day.month} {day.day}\n" for day in days)


def bad_lines(rng, days):
    """Lines as a broken export has them, none a date: days past the month's
    end, months past 12, in ISO and in day.month.year, and an hour past 23."""
    lines = []
    for day in days:
        kind = rng.randrange(4)
        if kind == 0:
            lines.append(f"{day.year}-{day.month:02d}-{32 + day.day % 60:02d}")
        elif kind == 1:
            lines.append(f"{day.year}-{13 + day.month * 7:02d}-{day.day:02d}")
        elif kind == 2:
            lines.append(f"{32 + day.day % 60:02d}.{day.month:02d}.{day.year}")
        else:
            lines.append(f"{day.isoformat()}T{24 + day.day % 70:02d}:{day.month * 4:02d}")
    return "".join(line + "\n" for line in lines)


# The month names of the written families: German, and Russian in the
# genitive, as a date writes them.
GERMAN = ["Januar", "Februar", "M\u00e4rz", "April", "Mai", "Juni", "Juli", "August",
          "September", "Oktober", "November", "Dezember"]
RUSSIAN = ["\u044f\u043d\u0432\u0430\u0440\u044f", "\u0444\u0435\u0432\u0440\u0430\u043b\u044f",
           "\u043c\u0430\u0440\u0442\u0430", "\u0430\u043f\u0440\u0435\u043b\u044f",
           "\u043c\u0430\u044f", "\u0438\u044e\u043d\u044f", "\u0438\u044e\u043b\u044f",
           "\u0430\u0432\u0433\u0443\u0441\u0442\u0430",
           "\u0441\u0435\u043d\u0442\u044f\u0431\u0440\u044f",
           "\u043e\u043a\u0442\u044f\u0431\u0440\u044f", "\u043d\u043e\u044f\u0431\u0440\u044f",
           "\u0434\u0435\u043a\u0430\u0431\u0440\u044f"]
ENGLISH = ["January", "February", "March", "April", "May", "June", "July", "August",
           "September", "October", "November", "December"]
WEEKDAYS = ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"]


def clock(rng):
    """A time of day between 09:00 and 14:59, which no zone of +-09:00 takes
    into another day (dconv, the peer, moves a time to UTC)."""
    return f"{rng.randint(9, 14):02d}:{rng.randrange(60):02d}:{rng.randrange(60):02d}"


def rfc3339_lines(rng, days):
    """RFC 3339 date-times: a time, a fraction or none, Z or an offset."""
    zones = ["Z", "+00:00", "+02:00", "-05:00", "+05:30", "-09:00", "+09:00", "-03:30"]
    fractions = ["", "", ".5", ".123", ".123456"]
    return "".join(f"{day.isoformat()}T{clock(rng)}{rng.choice(fractions)}{rng.choice(zones)}\n"
                   for day in days)


def mail_lines(rng, days):
    """Mail dates (RFC 5322) with their weekday: Sat, 27 Sep 2014 10:15:00 +0200."""
    zones = ["+0000", "+0200", "-0500", "+0530", "-0900", "+0100"]
    return "".join(f"{WEEKDAYS[day.weekday()]}, {day.day} {ENGLISH[day.month - 1][:3]} {day.year} "
                   f"{clock(rng)} {rng.choice(zones)}\n" for day in days)


def named_lines(days, months, dot=""):
    """The day, its month's name and the year: 27 September 2014, with
    `dot` after the day (German: 27. September 2014)."""
    return "".join(f"{day.day}{dot} {months[day.month - 1]} {day.year}\n" for day in days)


def slashed_lines(days):
    return "".join(f"{day.day:02d}/{day.month:02d}/{day.year}\n" for day in days)


def strftime_lines(days, fmt, where):
    """What the C library's strftime writes for each day in locale `where`,
    or None when the locale is not installed."""
    try:
        locale.setlocale(locale.LC_TIME, where)
    except locale.Error:
        return None
    try:
        return [day.strftime(fmt).encode() for day in days]
    finally:
        locale.setlocale(locale.LC_TIME, "C")


# Each row: its name, weekday's options, its input, the format and locale
# that strftime checks it by, its dconv options (or None), and its goals:
# at most so many times the floor, at least so many times faster than dconv.
ROWS = [
    ("names", [], "iso", ("%A", "C"), ["-f", "%A"], 1.5, 5),
    ("--format='%F %A'", ["--format=%F %A"], "iso", ("%F %A", "C"), ["-f", "%F %A"], 1.5, 5),
    ("--format='%G-W%V-%u %j'", ["--format=%G-W%V-%u %j"], "iso", ("%G-W%V-%u %j", "C"),
     ["-f", "%G-W%V-%u %j"], 1.5, 5),
    ("--lang=ru", ["--lang=ru"], "iso", ("%A", "ru_RU.UTF-8"), None, 1.5, None),
    ("--lang=el --format='%a %F'", ["--lang=el", "--format=%a %F"], "iso",
     ("%a %F", "el_GR.UTF-8"), None, 1.5, None),
    ("three numbers", [], "triple", ("%A", "C"), ["-i", "%Y %m %d", "-f", "%A"], 1.5, None),
    ("bad lines, 2>&1", [], "bad", None, None, 2, None),
    # Written dates, each with the input format that lets dconv read it
    # (none for German and Russian names: dconv reads English names alone).
    ("RFC 3339", [], "rfc3339", ("%A", "C"),
     ["-i", "%Y-%m-%dT%H:%M:%S%Z", "-i", "%Y-%m-%dT%H:%M:%S.%N%Z", "-f", "%A"], 2, 5),
    ("mail dates", [], "mail", ("%A", "C"), ["-i", "%a, %d %b %Y %H:%M:%S %Z", "-f", "%A"], 2, 5),
    ("27 September 2014", [], "english", ("%A", "C"), ["-i", "%d %B %Y", "-f", "%A"], 2, 5),
    ("--lang=de 27. September 2014", ["--lang=de"], "german", ("%A", "de_DE.UTF-8"), None, 2,
     None),
    ("--lang=ru 27 \u0441\u0435\u043d\u0442\u044f\u0431\u0440\u044f 2014", ["--lang=ru"],
     "russian", ("%A", "ru_RU.UTF-8"), None, 2, None),
    ("-i %d/%m/%Y", ["-i", "%d/%m/%Y"], "slashed", ("%A", "C"), ["-i", "%d/%m/%Y", "-f", "%A"], 2,
     5),
]


def batch(args, binary, work):
    """The batch mode, row by row, against its peers and its floors; returns
    False when an output is not what it must be."""
    rng = random.Random(2014_09_27)
    days = random_days(rng, args.dates)
    inputs = {"iso": iso_lines(days), "triple": triple_lines(days), "bad": bad_lines(rng, days),
              "rfc3339": rfc3339_lines(rng, days), "mail": mail_lines(rng, days),
              "english": named_lines(days, ENGLISH), "german": named_lines(days, GERMAN, "."),
              "russian": named_lines(days, RUSSIAN), "slashed": slashed_lines(days)}
    paths = {}
    for kind, text in inputs.items():
        paths[kind] = os.path.join(work, kind + ".txt")
        with open(paths[kind], "w", encoding="utf-8") as f:
            f.write(text)
    large_in = os.path.join(work, "iso-large.txt")
    if not args.only:
        with open(large_in, "w") as f:
            f.write(iso_lines(random_days(rng, args.large)))
    env = dict(os.environ, TZ="UTC", LC_ALL="C")
    dconv = shutil.which("dconv") or shutil.which("dateutils.dconv")
    date = shutil.which("date")
    cat = shutil.which("cat")
    if not dconv:
        print("dconv (Debian package dateutils) is not installed: left out")

    commands = {}  # name: (command, stdin, errors)
    rows = []      # (row name, weekday's command name, floor names, dconv's name or None, goals)
    agree = True
    for name, options, kind, check, dconv_options, floor_goal, dconv_goal in ROWS:
        if args.only and not re.search(args.only, name):
            continue
        own = f"weekday {name}"
        command = [binary, *options, "-f", paths[kind]]
        result = subprocess.run(command, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT if kind == "bad" else subprocess.PIPE,
                                env=env, check=False)
        output = result.stdout
        lines = output.split(b"\n")[:-1]
        if kind == "bad":
            wrong = len(lines) != 2 * args.dates or result.returncode != 1
        else:
            wrong = len(lines) != args.dates or result.returncode != 0 or result.stderr != b""
        if wrong:
            print(f"{own}: not one line out (and for a bad line one message) for each line in")
            agree = False
        checks = []
        if check:
            expected = strftime_lines(days, *check)
            if expected is None:
                print(f"{own}: locale {check[1]} is not installed: its strftime check left out")
            else:
                checks.append(("strftime", expected))
        peer = None
        if dconv and dconv_options:
            peer = f"dconv {' '.join(dconv_options)}"
            with open(paths[kind], "rb") as stdin:
                theirs = subprocess.run([dconv, *dconv_options], stdin=stdin, capture_output=True,
                                        env=env, check=False).stdout
            checks.append((peer, theirs.split(b"\n")[:-1]))
            commands[peer] = ([dconv, *dconv_options], paths[kind], False)
        for by, expected in checks:
            if expected != lines:
                first = next((i for i, (a, b) in enumerate(zip(expected, lines)) if a != b),
                             min(len(expected), len(lines)))
                print(f"{own} and {by} disagree, first on line {first + 1}")
                agree = False
        if checks:
            print(f"{own} agrees with {' and '.join(by for by, _ in checks)} on all {args.dates} "
                  "lines")
        out_path = os.path.join(work, f"out-{len(rows)}.txt")
        with open(out_path, "wb") as f:
            f.write(output)
        commands[own] = (command, os.devnull, kind == "bad")
        if args.before:
            commands[f"before {name}"] = ([args.before, *options, "-f", paths[kind]], os.devnull,
                                          kind == "bad")
        floors = (f"cat ({kind} input, {os.path.getsize(paths[kind])} bytes)",
                  f"cat ({name} output, {len(output)} bytes)")
        commands[floors[0]] = ([cat], paths[kind], False)
        commands[floors[1]] = ([cat], out_path, False)
        if kind == "iso" and not options and date:
            commands["date -f +%A"] = ([date, "-f", paths[kind], "+%A"], os.devnull, False)
        rows.append((name, own, floors, peer, floor_goal, dconv_goal))
    if not agree:
        return False
    large = f"weekday --format='%F %A', {args.large} dates"
    small = "weekday --format='%F %A'"
    if not args.only:
        commands[large] = ([binary, "--format=%F %A", "-f", large_in], os.devnull, False)

    times = {name: [] for name in commands}
    for command, stdin, errors in commands.values():  # warm-up
        piped(command, stdin, env, errors)
    for _ in range(args.runs):
        for name, (command, stdin, errors) in commands.items():
            times[name].append(piped(command, stdin, env, errors))
    median = {name: statistics.median(t) for name, t in times.items()}

    print(f"{args.dates} lines a row, each command piped to cat, median of {args.runs} runs, "
          f"interleaved, on CPU {args.cpu}")
    print("| command | median (ms) | min (ms) |")
    print("|---|---:|---:|")
    for name, t in times.items():
        print(f"| {name} | {median[name] * 1000:.1f} | {min(t) * 1000:.1f} |")
    print()
    before = " | before (ms) | before, times the floor" if args.before else ""
    print("| row | weekday (ms) | floor (ms) | times the floor (goal) | times faster than dconv "
          f"(goal){before} |")
    print("|---|---:|---:|---:|---:|" + ("---:|---:|" if args.before else ""))
    for name, own, floors, peer, floor_goal, dconv_goal in rows:
        floor = max(median[floors[0]], median[floors[1]])
        ratio = median[own] / floor
        faster = f"{median[peer] / median[own]:.1f}" if peer else "-"
        if peer and dconv_goal:
            faster += f" ({dconv_goal})"
        then = ""
        if args.before:
            old = median[f"before {name}"]
            then = f" | {old * 1000:.1f} | {old / floor:.2f}"
        print(f"| {name} | {median[own] * 1000:.1f} | {floor * 1000:.1f} | {ratio:.2f} "
              f"({floor_goal}) | {faster}{then} |")
    if "date -f +%A" in median:
        print(f"weekday -f is {median['date -f +%A'] / median['weekday names']:.1f} times faster "
              "than date -f (goal: at least 25)")
    if large not in median:
        return True
    print(f"{args.large} dates take {median[large] / median[small]:.1f} times as long as "
          f"{args.dates} (goal, for 5,000,000 and 200,000: at most 25)")
    peaks = [peak(commands[name][0]) for name in (small, large)]
    if peaks[0] is not None:
        print(f"peak resident size: {peaks[0]} KiB for {args.dates} dates, {peaks[1]} KiB for "
              f"{args.large} (GNU time's %M)")
    return True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary", nargs="?", default="build/bench/weekday")
    parser.add_argument("--cycles", type=int, default=200_000)
    parser.add_argument("--dates", type=int, default=200_000)
    parser.add_argument("--large", type=int, default=5_000_000)
    parser.add_argument("--runs", type=int, default=31)
    parser.add_argument("--cpu", type=int, default=min(os.sched_getaffinity(0)))
    parser.add_argument("--batch", action="store_true", help="the batch mode alone")
    parser.add_argument("--only", help="the batch rows whose names this regular expression "
                        "finds, alone")
    parser.add_argument("--before", help="another build of weekday, whose batch rows are timed "
                        "interleaved with these, for a before and after")
    args = parser.parse_args()
    os.sched_setaffinity(0, {args.cpu})  # the commands inherit it
    binary = os.path.abspath(args.binary)
    if args.before:
        args.before = os.path.abspath(args.before)
    date = shutil.which("date")
    cat = shutil.which("cat")

    with tempfile.TemporaryDirectory() as work:
        if args.batch:
            sys.exit(0 if batch(args, binary, work) else 1)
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
        if not date:
            print("date is not installed: left out")
            del commands["date -f"]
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
        if "date -f" in median:
            print(f"weekday is {median['date -f'] / median['weekday']:.1f} times faster than "
                  f"date -f (goal, at 200,000: at least 10)")
        print(f"weekday takes {median['weekday'] / median['cat']:.2f} times the cat floor "
              f"(goal, at 200,000: at most 4)")
        print()
        if not batch(args, binary, work):
            sys.exit(1)


if __name__ == "__main__":
    main()
