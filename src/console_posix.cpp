// Console services on POSIX terminals.
//
// Clearing writes the usual escape sequences through the dialogue's own
// stream. Waiting for a key reads one key press from the controlling terminal
// (/dev/tty, so that it works with standard input redirected) in
// non-canonical mode, with echo and the signal characters off, so that any
// key, Ctrl-C included, ends the wait. Only those three local flags and the
// read timing are changed; the terminal's settings are put back right after
// the read, and also when a terminating signal arrives during the wait.

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>

#include "console.h"

namespace {

// What the signal handler needs to put the terminal back. Set only for the
// duration of the wait; a handler may touch nothing else.
volatile std::sig_atomic_t waitfd = -1;
termios saved{};

constexpr std::array signals{SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Restores the terminal, then ends the process by the same signal with its
// default action, so that the parent sees how the program ended.
extern "C" void RestoreAndRaise(int sig) {
  if (waitfd >= 0) {
    tcsetattr(waitfd, TCSANOW, &saved);
  }
  static_cast<void>(std::signal(sig, SIG_DFL));
  static_cast<void>(std::raise(sig));
}

// Runs a read or a write again for as long as a signal interrupts it.
// Returns the count it gives, or 0 on an error.
template <typename Transfer>
std::size_t Uninterrupted(Transfer transfer) {
  while (true) {
    const ssize_t count = transfer();
    if (count >= 0) {
      return static_cast<std::size_t>(count);
    }
    if (errno != EINTR) {
      return 0;
    }
  }
}

}  // namespace

std::size_t ReadInput(char* buffer, std::size_t size) {
  return Uninterrupted([&] { return read(STDIN_FILENO, buffer, size); });
}

std::size_t WriteSome(const char* text, std::size_t size) {
  return Uninterrupted([&] { return write(STDOUT_FILENO, text, size); });
}

void ClearScreen(std::ostream& out) {
  static const bool terminal = isatty(STDOUT_FILENO) == 1;
  if (terminal) {
    out << "\033[H\033[2J\033[3J";
  }
}

void WaitKey(std::ostream& out) {
  out.flush();
  const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    return;  // no controlling terminal: nobody to wait for
  }
  termios original{};
  if (tcgetattr(fd, &original) != 0) {
    close(fd);
    return;
  }

  // Handlers go in before the terminal changes, so no signal can find it
  // changed and unguarded.
  saved = original;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  waitfd = fd;
  std::array<struct sigaction, signals.size()> previous{};
  struct sigaction action {};
  action.sa_handler = RestoreAndRaise;
  sigemptyset(&action.sa_mask);
  for (const int sig : signals) {
    sigaddset(&action.sa_mask, sig);
  }
  for (std::size_t i = 0; i < signals.size(); ++i) {
    sigaction(signals[i], nullptr, &previous[i]);
    if (previous[i].sa_handler != SIG_IGN) {  // an ignored signal stays ignored
      sigaction(signals[i], &action, nullptr);
    }
  }

  termios raw = original;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(fd, TCSADRAIN, &raw) == 0) {
    // One read takes the whole key: a key that sends several bytes (an arrow,
    // a function key) delivers them together, and none is left for the shell.
    std::array<char, 32> key{};
    static_cast<void>(Uninterrupted([&] { return read(fd, key.data(), key.size()); }));
    tcsetattr(fd, TCSADRAIN, &original);
  }

  for (std::size_t i = 0; i < signals.size(); ++i) {
    sigaction(signals[i], &previous[i], nullptr);
  }
  waitfd = -1;
  close(fd);
}
