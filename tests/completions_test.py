#!/usr/bin/python3
"""The shell completions as a person meets them, installed.

    completions_test.py bash|zsh|fish PREFIX

PREFIX is where `cmake --install` put weekday (PREFIX/bin/weekday) and its
completions (PREFIX/share/...). Each shell finds the file where it looks
(bash-completion and fish through XDG_DATA_DIRS, zsh through its function
path), in a scratch home with no settings of the user's. bash and zsh run
interactively on a pseudo-terminal and are typed at, key by key; what they
show is read off the screen a terminal emulator renders (pexpect and pyte).
fish is asked with its own `complete -C`. The values expected are the
program's: the options its --help lists, the countries its --list-reforms
lists, and the 22 languages written out below; a command line completed is
then run, and must give the right weekday.

Exits 77 (skipped) when the shell, bash-completion, pexpect or pyte is not
here, saying which.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

LANGUAGES = set("en de fr es it pt nl pl cs hu da nb is fi sv sq bg ru lv lt el ro".split())
NAMED = {"gregorian", "iso", "julian", "1582", "1752"}


def Skip(reason):
    print(f"Skipped: {reason}")
    sys.exit(77)


def Fail(message):
    print(f"FAIL: {message}")
    sys.exit(1)


def Expected(weekday):
    """The options --help lists (with '=' after those that take a value),
    and every --reform value: the named ones and each country's code."""
    text = subprocess.run([weekday, "--help"], capture_output=True, text=True,
                          check=True).stdout
    options = set()
    section = text.split("\nOptions:\n", 1)[1].split("\n\n", 1)[0]
    for line in section.splitlines():
        match = re.match(r"  (-\w, )?(--[a-z-]+)(=?)", line)
        if match:
            options.add(match.group(2) + match.group(3))
            if match.group(1):
                options.add(match.group(1)[:2])
    listing = subprocess.run([weekday, "--list-reforms"], capture_output=True, text=True,
                             check=True).stdout
    reforms = NAMED | {line.split("\t")[0] for line in listing.splitlines()}
    if len(options) < 8 or len(reforms) < 6:
        Fail(f"too little read from --help and --list-reforms: {options} {reforms}")
    return options, reforms


def Answer(weekday, *args):
    return subprocess.run([weekday, *args], capture_output=True, text=True,
                          check=True).stdout.rstrip("\n")


class Terminal:
    """A shell on a pseudo-terminal, and the screen it draws."""

    def __init__(self, argv, env, cwd):
        import pexpect
        import pyte
        self.pexpect = pexpect
        self.screen = pyte.Screen(160, 50)
        self.stream = pyte.ByteStream(self.screen)
        self.child = pexpect.spawn(argv[0], argv[1:], env=env, cwd=cwd, dimensions=(50, 160))

    def Lines(self):
        return [line.rstrip() for line in self.screen.display]

    def WaitFor(self, check, what, limit=20):
        """Reads until check(screen lines) holds; fails after `limit` seconds."""
        end = time.monotonic() + limit
        while not check(self.Lines()):
            if time.monotonic() > end:
                Fail(f"waited for {what}; the screen shows:\n" +
                     "\n".join(self.Lines()).rstrip())
            try:
                self.stream.feed(self.child.read_nonblocking(4096, timeout=0.2))
            except self.pexpect.TIMEOUT:
                pass
            except self.pexpect.EOF:
                Fail(f"the shell ended, waiting for {what}")

    def Type(self, keys):
        self.child.send(keys)

    def Fresh(self, prompt):
        """Drops the line typed so far (Ctrl-C), clears the screen (Ctrl-L):
        the prompt alone on the top line."""
        self.Type("\x03")
        self.WaitFor(lambda lines: lines[self.screen.cursor.y] == prompt.rstrip(),
                     "a new prompt after Ctrl-C")
        self.Type("\x0c")
        self.WaitFor(lambda lines: lines[0] == prompt.rstrip() and not any(lines[1:]),
                     "the screen cleared")

    def Close(self):
        self.child.close(force=True)


def Words(lines):
    return {word for line in lines for word in line.split()}


def Listed(term, prompt, typed, keys, expected, exact):
    """On a fresh line, types `typed` and `keys`: the words the shell then
    lists below the line must be `expected` (or hold them, unless `exact`)."""
    term.Fresh(prompt)
    line = (prompt + typed).rstrip()
    term.Type(typed)
    term.WaitFor(lambda lines: lines[0] == line, f"'{typed}' echoed")
    term.Type(keys)
    # bash lists and draws the line again under the list; zsh lists below it.
    term.WaitFor(lambda lines: Words(lines[1:]) >= expected,
                 f"'{typed}' then Tab to list {sorted(expected)}")
    lines = [text for text in term.Lines()[1:] if text and text != line]
    if exact and Words(lines) != expected:
        Fail(f"'{typed}' Tab Tab lists {sorted(Words(lines))}, not {sorted(expected)}")


def Completes(term, prompt, typed, completed, answer):
    """On a fresh line, types `typed` and Tab: the line must read
    `completed`; then Enter, and the program must answer `answer`."""
    term.Fresh(prompt)
    term.Type(typed + "\t")
    term.WaitFor(lambda lines: lines[0] == (prompt + completed).rstrip(),
                 f"'{typed}' Tab to complete to '{completed}'")
    term.Type("\r")
    term.WaitFor(lambda lines: lines[1:3] == [answer, prompt.rstrip()],
                 f"'{completed}' to answer '{answer}'")


def Scratch(prefix):
    """A scratch home, also the working folder, with a file of dates; the
    environment of a shell there, weekday on its PATH."""
    home = tempfile.mkdtemp(prefix="weekday-completions-")
    with open(os.path.join(home, "dates-2014.txt"), "w", encoding="ascii") as file:
        file.write("2014-09-27\n")
    env = {
        "HOME": home,
        "PATH": os.path.join(prefix, "bin") + ":/usr/bin:/bin",
        "XDG_DATA_DIRS": os.path.join(prefix, "share"),
        "TERM": "xterm",
        "LC_ALL": "C.UTF-8",
    }
    return home, env


def Untouched(term, prompt, typed):
    """On a fresh line, types `typed`, Tab and an X: the line must read
    `typed` and the X, so the Tab added nothing."""
    term.Fresh(prompt)
    term.Type(typed + "\tX")
    term.WaitFor(lambda lines: lines[0] == prompt + typed + "X", f"'{typed}' Tab X to add nothing")


def Typed(term, prompt, keys, exact, weekday, reforms):
    """What both shells must do when typed at, `keys` being what lists the
    choices (Tab Tab in bash, Tab in zsh), and `exact` whether only the
    values are shown (zsh shows the reforms with their descriptions): list
    the reform values and the languages; complete file names and codes into
    command lines that then run; no file names for a date."""
    Listed(term, prompt, "weekday --lang=", keys, LANGUAGES, True)
    Listed(term, prompt, "weekday --lang ", keys, LANGUAGES, True)
    Listed(term, prompt, "weekday --lang=r", keys, {"ro", "ru"}, True)
    Listed(term, prompt, "weekday --reform=", keys, reforms, exact)
    Listed(term, prompt, "weekday --reform ", keys, reforms, exact)
    Completes(term, prompt, "weekday -f dat", "weekday -f dates-2014.txt ", "Saturday")
    Completes(term, prompt, "weekday --file=dat", "weekday --file=dates-2014.txt ", "Saturday")
    Completes(term, prompt, "weekday 2014-09-27 --lang=ru", "weekday 2014-09-27 --lang=ru ",
              "Суббота")
    # A country's code, from the one letter that tells it from every other
    # value, and a whole code among others that begin so, each in the case
    # typed: the program reads a code in any case, and the line must keep it.
    single = next(code for code in sorted(reforms - NAMED)
                  if [r for r in reforms if r[0].lower() == code[0].lower()] == [code])
    for typed, completed in ((single[0], single), (single[0].lower(), single.lower()),
                             ("gb", "gb"), ("GB", "GB")):
        Completes(term, prompt, f"weekday --lang=de 2014-09-27 --reform={typed}",
                  f"weekday --lang=de 2014-09-27 --reform={completed} ",
                  Answer(weekday, "--lang=de", "2014-09-27", f"--reform={completed.upper()}"))
    Untouched(term, prompt, "weekday dat")


def Bash(prefix):
    loader = "/usr/share/bash-completion/bash_completion"
    if not os.path.exists(loader):
        Skip(f"bash-completion is not installed ({loader})")
    weekday = os.path.join(prefix, "bin", "weekday")
    options, reforms = Expected(weekday)
    home, env = Scratch(prefix)
    prompt = "bash$ "
    rc = os.path.join(home, ".bashrc")
    with open(rc, "w", encoding="ascii") as file:
        file.write(f"PS1='{prompt}'\n"
                   "bind 'set enable-bracketed-paste off'\n"
                   f". {loader}\n")
    term = Terminal(["bash", "--noprofile", "--rcfile", rc, "-i"], env, home)
    try:
        term.WaitFor(lambda lines: lines[0] == prompt.rstrip(), "the first prompt")
        # --ref: one option begins so, completed with its '=' and no space.
        term.Type("weekday --ref\t")
        term.WaitFor(lambda lines: lines[0] == prompt + "weekday --reform=", "--ref Tab")
        Listed(term, prompt, "weekday -", "\t\t", options, True)
        Typed(term, prompt, "\t\t", True, weekday, reforms)
    finally:
        term.Close()
        shutil.rmtree(home, ignore_errors=True)
    print("bash: the options, the reforms and the languages listed; files and codes completed")


def Zsh(prefix):
    share = os.path.join(prefix, "share", "zsh", "site-functions")
    check = subprocess.run(["zsh", "-n", os.path.join(share, "_weekday")], capture_output=True,
                           text=True)
    if check.returncode != 0:
        Fail(f"zsh -n _weekday: {check.stderr}")
    weekday = os.path.join(prefix, "bin", "weekday")
    options, reforms = Expected(weekday)
    home, env = Scratch(prefix)
    env["ZDOTDIR"] = home
    prompt = "zsh> "
    with open(os.path.join(home, ".zshrc"), "w", encoding="ascii") as file:
        file.write(f"PS1='{prompt}'\n"
                   f"fpath=({share} $fpath)\n"
                   "autoload -Uz compinit && compinit -u -D\n"
                   # Lower case matching upper case too, as in the settings
                   # zsh offers a new user: what is typed must still be kept.
                   "zstyle ':completion:*' matcher-list '' 'm:{a-z}={A-Z}'\n"
                   "unset zle_bracketed_paste\n"
                   # A list that fits on the screen is shown without asking:
                   # by default zsh asks first when it counts more than 100
                   # possibilities, and it counts the reforms, with their
                   # descriptions, as more than that once there are 34.
                   "LISTMAX=0\n")
    # No system-wide start-up files: only the settings above.
    term = Terminal(["zsh", "-d", "-i"], env, home)
    try:
        term.WaitFor(lambda lines: lines[0] == prompt.rstrip(), "the first prompt")
        # The first Tab lists --reform, the second puts it in with its '='.
        term.Type("weekday --ref\t\t")
        term.WaitFor(lambda lines: lines[0] == prompt + "weekday --reform=", "--ref Tab Tab")
        # The options, each with its description.
        Listed(term, prompt, "weekday -", "\t", {o.rstrip("=") for o in options}, False)
        Typed(term, prompt, "\t", False, weekday, reforms)
    finally:
        term.Close()
        shutil.rmtree(home, ignore_errors=True)
    print("zsh: parsed; the options, the reforms and the languages listed; files and codes completed")


FISH_PROMPT = "fish> "


def FishTerminal(env, home):
    """An interactive fish on a pseudo-terminal, at its first prompt: a
    plain prompt, no greeting, no suggestions drawn after the cursor."""
    config = os.path.join(home, ".config", "fish")
    os.makedirs(config, exist_ok=True)
    with open(os.path.join(config, "config.fish"), "w", encoding="ascii") as file:
        file.write(f"function fish_prompt; printf '{FISH_PROMPT}'; end\n"
                   "function fish_right_prompt; end\n"
                   "set -g fish_greeting ''\n"
                   "set -g fish_autosuggestion_enabled 0\n")
    term = Terminal(["fish", "-i"], env, home)
    term.WaitFor(lambda lines: lines[0] == FISH_PROMPT.rstrip(), "the first prompt")
    return term


def Fish(prefix):
    weekday = os.path.join(prefix, "bin", "weekday")
    options, reforms = Expected(weekday)
    home, env = Scratch(prefix)
    try:
        def Complete(line):
            """What fish offers for `line`: the first field of each line."""
            run = subprocess.run(["fish", "-c", f"complete -C'{line}'"],
                                 capture_output=True, text=True, env=env, cwd=home)
            if run.returncode != 0 or run.stderr:
                Fail(f"fish, completing '{line}': status {run.returncode}, {run.stderr}")
            return {text.split("\t")[0] for text in run.stdout.splitlines()}

        # fish finds the file itself, in its vendor folder under XDG_DATA_DIRS.
        checks = [
            ("weekday --lang ", LANGUAGES),
            ("weekday --lang=", {"--lang=" + code for code in LANGUAGES}),
            ("weekday --reform=", {"--reform=" + value for value in reforms}),
            # In the case typed: a value that differs in case alone would
            # take the place of what was typed.
            ("weekday --reform=gb", {"--reform=gb"}),
            ("weekday --reform gb", {"gb"}),
            ("weekday --reform=g", {"--reform=" + v.lower() for v in reforms
                                    if v.lower().startswith("g")}),
            ("weekday --reform=G", {"--reform=" + v for v in reforms if v.startswith("G")}),
            ("weekday -", {o.rstrip("=") for o in options}),
            ("weekday -f dat", {"dates-2014.txt"}),
            ("weekday --file=dat", {"--file=dates-2014.txt"}),
            ("weekday dat", set()),
        ]
        for line, expected in checks:
            offered = Complete(line)
            if offered != expected:
                Fail(f"fish offers {sorted(offered)} for '{line}', not {sorted(expected)}")
        # Typed at: Tab after a whole code in lower case keeps it.
        term = FishTerminal(env, home)
        try:
            Completes(term, FISH_PROMPT, "weekday 2014-09-27 --reform=gb",
                      "weekday 2014-09-27 --reform=gb ",
                      Answer(weekday, "2014-09-27", "--reform=GB"))
        finally:
            term.Close()
    finally:
        shutil.rmtree(home, ignore_errors=True)
    print("fish: the options, the reforms, the languages and file names offered; "
          "a code kept in the case typed")


def Overlaid(scratch):
    """Lays a scratch folder over /usr and over /etc, in this process's own
    mount namespace: what is written there then goes to a tmpfs that goes
    with the namespace, and the machine's own files stay as they were."""
    import ctypes
    libc = ctypes.CDLL(None, use_errno=True)

    def Mount(kind, target, options):
        if libc.mount(kind.encode(), target.encode(), kind.encode(), 0,
                      options.encode() if options else None) != 0:
            Skip(f"cannot mount {kind} on {target}: {os.strerror(ctypes.get_errno())}")

    Mount("tmpfs", scratch, "mode=0755")
    for top in ("/usr", "/etc"):
        upper, work = scratch + top, scratch + top + "-work"
        os.mkdir(upper)
        os.mkdir(work)
        Mount("overlay", top, f"lowerdir={top},upperdir={upper},workdir={work}")


def Places(prefix, cmake, build):
    """`cmake --install --prefix PREFIX` as root installs, then each shell as
    a user starts it, told nothing of where the files are, completes
    `weekday --ref`, and the line completed runs the program installed.
    Run in a mount namespace of its own, /usr and /etc overlaid
    (Overlaid): nothing is left on the machine."""
    scratch = os.environ["WEEKDAY_SCRATCH"]
    Overlaid(scratch)
    install = subprocess.run([cmake, "--install", build, "--prefix", prefix, "--component",
                              "program"], capture_output=True, text=True)
    if install.returncode != 0:
        Fail(f"cmake --install --prefix {prefix}: {install.stdout}{install.stderr}")
    weekday = os.path.join(prefix, "bin", "weekday")
    answer = Answer(weekday, "--reform=1582", "1582-10-15")
    home = os.path.join(scratch, "home")
    os.mkdir(home)
    # A login's environment: no XDG_DATA_DIRS, the usual PATH.
    env = {"HOME": home, "PATH": "/usr/local/bin:/usr/bin:/bin", "TERM": "xterm",
           "LC_ALL": "C.UTF-8"}
    typed, run = "weekday --ref", "1582 1582-10-15"

    def Started(argv, prompt):
        term = Terminal(argv, env, home)
        term.WaitFor(lambda lines: lines[0] == prompt.rstrip(), f"{argv[0]}'s first prompt")
        return term

    # Each shell: how it starts, its prompt, the keys that complete, and the
    # line then (fish puts a space after an option: the value is the next word).
    shells = []
    # bash: the .bashrc a new user gets (/etc/skel's), which loads
    # bash-completion, then a plain prompt.
    if shutil.which("bash") and os.path.exists("/etc/skel/.bashrc"):
        with open("/etc/skel/.bashrc", encoding="utf-8") as file:
            rc = file.read()
        with open(os.path.join(home, ".bashrc"), "w", encoding="utf-8") as file:
            file.write(rc + "PS1='bash$ '\nbind 'set enable-bracketed-paste off'\n")
        shells.append(("bash", lambda: Started(["bash", "-i"], "bash$ "), "bash$ ", "\t",
                       "weekday --reform="))
    # zsh: the system's start-up files, and a .zshrc that starts the
    # completion system as the one zsh offers a new user does.
    if shutil.which("zsh"):
        with open(os.path.join(home, ".zshrc"), "w", encoding="ascii") as file:
            file.write("autoload -Uz compinit\ncompinit\nPS1='zsh> '\nunset zle_bracketed_paste\n")
        shells.append(("zsh", lambda: Started(["zsh", "-i"], "zsh> "), "zsh> ", "\t\t",
                       "weekday --reform="))
    # fish: its own start-up files, a prompt of ours.
    if shutil.which("fish"):
        shells.append(("fish", lambda: FishTerminal(env, home), FISH_PROMPT, "\t",
                       "weekday --reform "))
    found = []
    for name, start, prompt, keys, completed in shells:
        term = start()
        try:
            term.Type(typed + keys)
            term.WaitFor(lambda lines, p=prompt, c=completed: lines[0] == (p + c).rstrip(),
                         f"{name}: '{typed}' Tab to complete to '{completed}'")
            term.Type(run + "\r")
            term.WaitFor(lambda lines, p=prompt: lines[1:3] == [answer, p.rstrip()],
                         f"{name}: '{completed}{run}' to answer '{answer}'")
        finally:
            term.Close()
        found.append(name)
    if not found:
        Skip("no shell here")
    print(f"installed to {prefix}: {', '.join(found)} found the completions")


def InNamespace(prefix, cmake, build):
    """Runs Places in a mount namespace of its own (as root, or else as
    root of a user namespace of its own), its tmpfs on a scratch folder
    made here and removed here."""
    if shutil.which("unshare") is None:
        Skip("no unshare(1)")
    scratch = tempfile.mkdtemp(prefix="weekday-places-")
    try:
        unshare = ["unshare", "--mount"] + ([] if os.geteuid() == 0 else ["--map-root-user"])
        check = subprocess.run(unshare + ["true"], capture_output=True, text=True)
        if check.returncode != 0:
            Skip(f"no mount namespace of its own: {check.stderr.strip()}")
        env = dict(os.environ, WEEKDAY_SCRATCH=scratch)
        status = subprocess.run(unshare + [sys.executable, __file__, "places-inside", prefix,
                                           cmake, build], env=env).returncode
    finally:
        os.rmdir(scratch)
    sys.exit(status)


def main():
    if len(sys.argv) == 5 and sys.argv[1] in ("places", "places-inside"):
        # completions_test.py places PREFIX CMAKE BUILD
        _, mode, prefix, cmake, build = sys.argv
        try:
            import pexpect  # noqa: F401
            import pyte  # noqa: F401
        except ImportError:
            Skip("needs python3-pexpect and python3-pyte for /usr/bin/python3")
        (Places if mode == "places-inside" else InNamespace)(prefix, cmake, build)
        return
    if len(sys.argv) != 3:
        sys.exit("usage: completions_test.py bash|zsh|fish PREFIX\n"
                 "       completions_test.py places PREFIX CMAKE BUILD")
    shell, prefix = sys.argv[1], os.path.abspath(sys.argv[2])
    if shutil.which(shell) is None:
        Skip(f"{shell} is not installed")
    try:
        import pexpect  # noqa: F401
        import pyte  # noqa: F401
    except ImportError:
        Skip("needs python3-pexpect and python3-pyte for /usr/bin/python3")
    {"bash": Bash, "zsh": Zsh, "fish": Fish}[shell](prefix)


if __name__ == "__main__":
    main()
