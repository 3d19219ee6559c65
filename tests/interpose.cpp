// Test-only wrappers of the calls the key wait makes on the terminal, linked
// into a copy of the program (weekday_interposed) with the linker's --wrap:
// each call goes on to the C library as it would, and once, at the moment
// that WEEKDAY_INTERPOSE names, the wrapper does what a signal, a shell or
// another process could do there. A race that a test could otherwise only
// hope to hit then happens every time.
//
// WEEKDAY_INTERPOSE="MOMENT ACTION"
//   MOMENT  before-on, after-on    the tcsetattr that switches key mode on
//                                  (new settings without ICANON)
//           before-off, after-off  one that switches it off (ICANON back)
//           after-poll             a ppoll that found the terminal readable
//           after-key              a read of the terminal in key mode that
//                                  returned bytes
//   ACTION  TTOU, TSTP, TERM       that signal raised in the process
//           background             the terminal's foreground given to the
//                                  session leader's group, as a shell takes
//                                  the terminal back
//           steal                  what the terminal holds read (one read)
//                                  and dropped, as another reader would
//                                  take the key
//
// The clock, too: with WEEKDAY_NOW set to a number of seconds since the
// epoch, time() returns that number (and stores it where asked), so that
// "today" is a day the test chose; unset, the real clock.
//
// Everything here may run in a signal handler (the key wait puts the terminal
// back from one): only async-signal-safe calls, and the plan is read from the
// environment before main.

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <string_view>

// The C library's own functions, as the linker names them for --wrap; the
// names are the linker's, reserved or not.
// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
extern "C" {
int __real_tcsetattr(int fd, int when, const termios* settings);
ssize_t __real_read(int fd, void* buffer, size_t size);
int __real_ppoll(pollfd* fds, nfds_t count, const timespec* timeout, const sigset_t* mask);
time_t __real_time(time_t* where);
}
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)

namespace {

enum class Moment { None, BeforeOn, AfterOn, BeforeOff, AfterOff, AfterPoll, AfterKey };

// Actions that are not a signal.
constexpr int background = -1;
constexpr int steal = -2;
constexpr int nothing = 0;

struct Plan {
  Moment moment = Moment::None;
  int action = nothing;
};

// The plan that WEEKDAY_INTERPOSE describes; no plan when it is unset or not
// understood.
Plan ReadPlan() {
  const char* text = std::getenv("WEEKDAY_INTERPOSE");
  if (text == nullptr) {
    return {};
  }
  const std::string_view words(text);
  const auto space = words.find(' ');
  if (space == std::string_view::npos) {
    return {};
  }
  struct Named {
    std::string_view name;
    int value;
  };
  constexpr std::array moments{
      Named{"before-on", static_cast<int>(Moment::BeforeOn)},
      Named{"after-on", static_cast<int>(Moment::AfterOn)},
      Named{"before-off", static_cast<int>(Moment::BeforeOff)},
      Named{"after-off", static_cast<int>(Moment::AfterOff)},
      Named{"after-poll", static_cast<int>(Moment::AfterPoll)},
      Named{"after-key", static_cast<int>(Moment::AfterKey)},
  };
  const std::array actions{
      Named{"TTOU", SIGTTOU},          Named{"TSTP", SIGTSTP}, Named{"TERM", SIGTERM},
      Named{"background", background}, Named{"steal", steal},
  };
  Plan read;
  for (const Named& moment : moments) {
    if (words.substr(0, space) == moment.name) {
      read.moment = static_cast<Moment>(moment.value);
    }
  }
  for (const Named& action : actions) {
    if (words.substr(space + 1) == action.name) {
      read.action = action.value;
    }
  }
  return read.action == nothing ? Plan{} : read;
}

const Plan plan = ReadPlan();

// WEEKDAY_NOW's seconds, read before main, or null.
const char* const chosen = std::getenv("WEEKDAY_NOW");
volatile std::sig_atomic_t acted = 0;

// True when terminal `fd` is in a mode without canonical input.
bool NonCanonical(int fd) {
  termios now{};
  return tcgetattr(fd, &now) == 0 && (now.c_lflag & ICANON) == 0;
}

// Carries out the plan, the first time its moment comes; errno is kept.
void Act(Moment moment, int fd) {
  if (acted != 0 || moment != plan.moment) {
    return;
  }
  acted = 1;
  const int error = errno;
  if (plan.action == background) {
    static_cast<void>(tcsetpgrp(fd, getsid(0)));
  } else if (plan.action == steal) {
    std::array<char, 64> taken{};
    static_cast<void>(__real_read(fd, taken.data(), taken.size()));
  } else {
    static_cast<void>(raise(plan.action));
  }
  errno = error;
}

}  // namespace

// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
extern "C" {

int __wrap_tcsetattr(int fd, int when, const termios* settings) {
  const bool on = (settings->c_lflag & ICANON) == 0;
  Act(on ? Moment::BeforeOn : Moment::BeforeOff, fd);
  const int result = __real_tcsetattr(fd, when, settings);
  if (result == 0) {
    Act(on ? Moment::AfterOn : Moment::AfterOff, fd);
  }
  return result;
}

ssize_t __wrap_read(int fd, void* buffer, size_t size) {
  const ssize_t count = __real_read(fd, buffer, size);
  if (count > 0 && plan.moment == Moment::AfterKey && NonCanonical(fd)) {
    Act(Moment::AfterKey, fd);
  }
  return count;
}

time_t __wrap_time(time_t* where) {
  if (chosen == nullptr) {
    return __real_time(where);
  }
  const auto seconds = static_cast<time_t>(std::strtoll(chosen, nullptr, 10));
  if (where != nullptr) {
    *where = seconds;
  }
  return seconds;
}

int __wrap_ppoll(pollfd* fds, nfds_t count, const timespec* timeout, const sigset_t* mask) {
  const int ready = __real_ppoll(fds, count, timeout, mask);
  if (ready > 0 && count == 1 && (fds[0].revents & POLLIN) != 0 && NonCanonical(fds[0].fd)) {
    Act(Moment::AfterPoll, fds[0].fd);
  }
  return ready;
}
}
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
