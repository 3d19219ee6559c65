// Console services on POSIX terminals, and the program's arguments.
//
// Clearing writes the usual escape sequences through the dialogue's own
// stream. Waiting for a key reads one key press from the controlling terminal
// (/dev/tty, so that it works with standard input redirected), and only when
// the process is in the terminal's foreground process group: a background job
// has nobody at the terminal to press the key.
//
// For the wait the terminal is put in key mode: non-canonical, one byte at a
// time, with echo, the signal characters, the extended characters (Ctrl-V,
// Ctrl-O) and output flow control (Ctrl-S, Ctrl-Q) off, so that any key ends
// the wait. Exactly those flags and the read timing change; the settings taken
// before the wait are put back when it ends (whatever was changed meanwhile),
// and by a signal handler when a signal arrives during it. The handler puts
// the terminal back, then lets the signal have its default action: a
// terminating signal ends the program as it ends any other; a stop signal
// stops it, and once continued in the foreground the wait switches key mode
// on again and goes on waiting. Putting the settings back is done with
// SIGTTOU blocked, so that it never stops the process, even when it is no
// longer in the foreground.

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/kcmp.h>
#include <sys/syscall.h>
#endif

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>

#include "console.h"

namespace {

// The signals that end or stop the process by default, and SIGCONT: during
// the wait each is caught, so that the terminal is put back first. The real-
// time signals, which also end it, are caught as well (their numbers are
// known only at run time).
constexpr std::array signals{
    SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,  SIGFPE,
    SIGUSR1,   SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ,
    SIGVTALRM, SIGPROF, SIGSYS,  SIGTSTP, SIGTTIN, SIGTTOU, SIGCONT,
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};
static_assert(std::ranges::all_of(signals, [](int sig) { return sig > 0 && sig < NSIG; }),
              "every guarded signal has a place in tables of NSIG entries");

// A table by signal number.
template <typename T>
using BySignal = std::array<T, NSIG>;

std::size_t Index(int sig) { return static_cast<std::size_t>(sig); }

// What a handler needs to put the terminal back, set for the duration of the
// wait: the terminal, its settings from before and in key mode, and whether
// key mode is off (0), on (1), being switched on (2), or being switched on
// with a handler come in meanwhile (3: the switch is to be made again). A
// handler may touch nothing else.
volatile std::sig_atomic_t waitfd = -1;
volatile std::sig_atomic_t keymode = 0;
termios saved{};
termios keyed{};

// The guarded signals, blocked while a handler runs and while the wait
// switches modes; SIGTTOU among them.
sigset_t guarded{};

// True when two sets of terminal settings are the same in every field.
bool Same(const termios& one, const termios& other) {
  if (one.c_iflag != other.c_iflag || one.c_oflag != other.c_oflag ||
      one.c_cflag != other.c_cflag || one.c_lflag != other.c_lflag) {
    return false;
  }
  for (std::size_t i = 0; i < NCCS; ++i) {
    if (one.c_cc[i] != other.c_cc[i]) {
      return false;
    }
  }
  return true;
}

// Puts the saved settings back if key mode is on. While it is being switched
// on (SIGTTOU can come then, before or after the change), the terminal itself
// says whether the change is made: if not, the settings are left alone, as
// they may be another group's by now; either way the switch is marked to be
// made again, as the process may have been stopped and moved meanwhile.
// SIGTTOU must be blocked (it is in a handler and wherever the wait calls
// this), so that a process outside the foreground group changes the settings
// instead of stopping.
void PutBack() {
  if (keymode == 1) {
    static_cast<void>(tcsetattr(waitfd, TCSANOW, &saved));
    keymode = 0;
  } else if (keymode >= 2) {
    termios now{};
    if (tcgetattr(waitfd, &now) == 0 && Same(now, keyed)) {
      static_cast<void>(tcsetattr(waitfd, TCSANOW, &saved));
    }
    keymode = 3;
  }
}

// During the wait: puts the terminal back, then gives the signal its default
// action. It returns only when that action is to stop and the process has
// been continued, or for SIGCONT; it is then caught again, and the
// interrupted wait (ppoll) decides how to go on. SIGCONT is not raised again:
// its action (to continue) was taken when it was sent, and raising it anew
// would throw away a stop signal sent after it and held meanwhile.
extern "C" void Interrupted(int sig) {
  const int error = errno;
  PutBack();
  if (sig == SIGCONT) {
    errno = error;
    return;
  }
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  struct sigaction mine {};
  sigaction(sig, &fallback, &mine);
  sigset_t only{};
  sigemptyset(&only);
  sigaddset(&only, sig);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  static_cast<void>(raise(sig));
  pthread_sigmask(SIG_BLOCK, &only, nullptr);
  sigaction(sig, &mine, nullptr);
  errno = error;
}

// The signals a handler goes in for, collected in `guarded`: every one
// listed above but those the process ignores (as one started by nohup
// ignores SIGHUP), which stay ignored. Records the previous actions, by
// signal number.
void Guard(BySignal<struct sigaction>& previous) {
  sigemptyset(&guarded);
  const auto add = [&](int sig) {
    if (sig > 0 && sig < NSIG && sigaction(sig, nullptr, &previous.at(Index(sig))) == 0 &&
        previous.at(Index(sig)).sa_handler != SIG_IGN) {
      sigaddset(&guarded, sig);
    }
  };
  for (const int sig : signals) {
    add(sig);
  }
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) {
    add(sig);
  }
  struct sigaction action {};
  action.sa_handler = Interrupted;
  action.sa_mask = guarded;
  sigaddset(&action.sa_mask, SIGTTOU);
  action.sa_flags = 0;  // no SA_RESTART: a caught signal ends the read, with EINTR
  for (int sig = 1; sig < NSIG; ++sig) {
    if (sigismember(&guarded, sig) == 1) {
      sigaction(sig, &action, nullptr);
    }
  }
}

// True when the process is in the foreground process group of terminal `fd`.
bool Foreground(int fd) { return tcgetpgrp(fd) == getpgrp(); }

// Switches key mode on; returns with `waiting` as the signal mask. The caller
// holds every guarded signal but SIGTTOU, so that none finds the mode changed
// and not yet recorded; SIGTTOU, raised when the process has left the
// foreground, stops it before anything changed, and the call then fails with
// EINTR. A SIGTTOU from elsewhere may also land just before or just after
// the change: its handler puts the terminal back if the change is made. Once
// SIGTTOU is held too (in `waiting`), the switch sees whether a handler came
// in: if one did, it undoes a change made after the handler and fails with
// EINTR, so that the caller looks at the foreground again and switches anew.
// That holds however the process went on: continued with a SIGCONT caught or
// ignored, or at once, where a stop signal is thrown away (an orphaned process
// group).
bool KeyMode(int fd, const sigset_t& waiting) {
  keyed = saved;
  keyed.c_iflag &= ~static_cast<tcflag_t>(IXON);
  keyed.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  keyed.c_cc[VMIN] = 1;
  keyed.c_cc[VTIME] = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);  // keyed is whole before a handler looks
  keymode = 2;
  // TCSANOW: output already written is not held back by a change of input
  // modes, and a key typed ahead is kept (TCSAFLUSH would throw it away).
  const bool on = tcsetattr(fd, TCSANOW, &keyed) == 0;
  const int error = errno;
  pthread_sigmask(SIG_SETMASK, &waiting, nullptr);
  if (keymode == 3) {
    PutBack();
    keymode = 0;
    errno = EINTR;
    return false;
  }
  keymode = on ? 1 : 0;
  errno = error;
  return on;
}

// Reads one key press from terminal `fd`, in key mode, if the process is in
// the foreground; a background job has nobody at the terminal to press it.
// The guarded signals are held all along (SIGTTOU aside while key mode is
// switched on) and let in only while ppoll waits for the key: one that comes
// while key mode is being switched on waits for ppoll, ends it with EINTR,
// and the loop checks the foreground and switches key mode on again after
// its handler put the terminal back. A signal let in any later would find
// the read already going in the settings of before, echoing the key and
// waiting for Enter.
void ReadKey(int fd) {
  sigset_t held = guarded;
  sigdelset(&held, SIGTTOU);
  sigset_t before{};
  pthread_sigmask(SIG_BLOCK, &held, &before);
  sigset_t switching{};
  pthread_sigmask(SIG_SETMASK, nullptr, &switching);
  sigset_t waiting = switching;
  sigaddset(&waiting, SIGTTOU);
  pthread_sigmask(SIG_SETMASK, &waiting, nullptr);
  while (Foreground(fd)) {
    pthread_sigmask(SIG_SETMASK, &switching, nullptr);
    if (!KeyMode(fd, waiting)) {
      if (errno == EINTR) {
        continue;
      }
      break;
    }
    pollfd ready{fd, POLLIN, 0};
    if (ppoll(&ready, 1, nullptr, &before) < 0) {
      if (errno == EINTR) {
        continue;
      }
      break;
    }
    // One read takes the whole key: a key that sends several bytes (an arrow,
    // a function key) delivers them together, and none is left for the shell.
    // One press is up to 32 bytes (README, "Endings"): of a longer burst, a
    // paste, the rest stays in the terminal for the next reader.
    // The descriptor is non-blocking: a key taken meanwhile by another reader
    // sends the wait back to ppoll instead of blocking with the signals held.
    std::array<char, 32> key{};
    if (read(fd, key.data(), key.size()) >= 0 || (errno != EAGAIN && errno != EINTR)) {
      break;  // a key, or the terminal is gone or no longer ours to read
    }
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

// Runs a read or a write on `fd` until it transfers something, the end comes
// or it fails: again when a signal interrupts it, and after waiting with poll
// for `events` when the descriptor is non-blocking and not ready. Returns the
// count it gives, and the errno of the call that failed, if one did: an
// EAGAIN of an earlier try, or an error of the wait, is never reported.
template <typename Transfer>
Got Transferred(int fd, short events, Transfer transfer) {
  while (true) {
    const ssize_t count = transfer();
    if (count >= 0) {
      return {static_cast<std::size_t>(count), 0};
    }
    const int error = errno;
    if (error == EAGAIN || error == EWOULDBLOCK) {
      pollfd ready{fd, events, 0};
      static_cast<void>(poll(&ready, 1, -1));
    } else if (error != EINTR) {
      return {0, error};
    }
  }
}

}  // namespace

std::span<const char* const> Arguments(int argc, char* argv[]) {
  // The arguments are bytes, taken as they are: no copy, no conversion.
  const std::span<const char* const> all(argv, argc > 0 ? static_cast<std::size_t>(argc) : 0);
  return all.subspan(all.empty() ? 0 : 1);
}

int OpenInput(const char* name) {
  if (name[0] == '-' && name[1] == '\0') {
    return STDIN_FILENO;
  }
  return open(name, O_RDONLY | O_CLOEXEC);  // NOLINT(cppcoreguidelines-pro-type-vararg)
}

void CloseInput(int fd) {
  if (fd != STDIN_FILENO) {
    close(fd);
  }
}

Got ReadInput(int fd, char* buffer, std::size_t size) {
  return Transferred(fd, POLLIN, [&] { return read(fd, buffer, size); });
}

std::size_t WriteSome(int fd, const char* text, std::size_t size) {
  return Transferred(fd, POLLOUT, [&] { return write(fd, text, size); }).count;
}

Places OutputPlaces() {
  struct stat out {};
  struct stat err {};
  if (fstat(STDOUT_FILENO, &out) != 0 || fstat(STDERR_FILENO, &err) != 0) {
    return Places::unknown;
  }
  if (out.st_dev != err.st_dev || out.st_ino != err.st_ino) {
    return isatty(STDOUT_FILENO) == 1 && isatty(STDERR_FILENO) == 1 ? Places::unknown : Places::two;
  }
  if (!S_ISREG(out.st_mode)) {
    return Places::one;  // one pipe, socket, terminal or device
  }
  // A file: one place only when both descriptors share its opening, and so
  // its offset (not so for `>file 2>file`).
#if defined(__linux__) && defined(SYS_kcmp)
  const pid_t self = getpid();
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): the system call's own interface
  if (syscall(SYS_kcmp, self, self, KCMP_FILE, STDOUT_FILENO, STDERR_FILENO) == 0) {
    return Places::one;
  }
#endif
  return Places::unknown;
}

void ClearScreen(std::ostream& out) {
  static const bool terminal = isatty(STDOUT_FILENO) == 1;
  if (terminal) {
    out << "\033[H\033[2J\033[3J";
  }
}

void WaitKey(std::ostream& out) {
  out.flush();
  const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    return;  // no controlling terminal: nobody to wait for
  }
  if (tcgetattr(fd, &saved) != 0) {
    close(fd);
    return;
  }

  // The handlers go in before the terminal changes, so that no signal can
  // find it changed and unguarded.
  std::atomic_signal_fence(std::memory_order_seq_cst);
  waitfd = fd;
  BySignal<struct sigaction> previous{};
  Guard(previous);

  ReadKey(fd);

  // The terminal goes back first, then the actions; a signal that comes
  // meanwhile waits for the actions of before.
  sigset_t held = guarded;
  sigaddset(&held, SIGTTOU);
  sigset_t before{};
  pthread_sigmask(SIG_BLOCK, &held, &before);
  PutBack();
  for (int sig = 1; sig < NSIG; ++sig) {
    if (sigismember(&guarded, sig) == 1) {
      sigaction(sig, &previous.at(Index(sig)), nullptr);
    }
  }
  waitfd = -1;
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  close(fd);
}

bool OutputIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

std::size_t TerminalColumns() {
  winsize size{};
  return ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}

void BeginMarks() {}

void EndMarks() {}
