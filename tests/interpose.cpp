// Test-only wrappers of the calls the key wait makes on the terminal, linked
// into a copy of the program (weekday_interposed) with the linker's --wrap:
// each call goes on to the C library as it would, and at the moments that
// WEEKDAY_INTERPOSE names, the wrapper does what a signal, a shell or another
// process could do there. A race that a test could otherwise only hope to hit
// then happens every time.
//
// WEEKDAY_INTERPOSE="MOMENT ACTION[; MOMENT ACTION]..."
//   The steps are taken in order, each once: the first time its moment comes
//   after the step before it was taken. A moment that comes while a step is
//   being taken (in a handler that its signal set off) takes no step.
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
//           takeover [FIELD MASK]  the same, by a shell whose own program
//                                  puts in settings just before: those of the
//                                  last switch of key mode on that came here
//                                  (at before-on, the one under way), with
//                                  MASK (decimal) exclusive-ored into FIELD:
//                                  iflag, oflag, cflag, lflag, or ccN, the
//                                  control character c_cc[N]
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

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <span>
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
constexpr int takeover = -3;
constexpr int nothing = 0;

// The field that a takeover changes: none, a flag word, or a control
// character.
enum class Field { None, Input, Output, Control, Local, Character };

struct Step {
  Moment moment = Moment::None;
  int action = nothing;
  Field field = Field::None;
  std::size_t index = 0;  // of the control character
  tcflag_t mask = 0;
};

constexpr std::size_t most = 4;  // steps in a plan

struct Plan {
  std::array<Step, most> steps{};
  std::size_t count = 0;
};

struct Named {
  std::string_view name;
  // cppcheck-suppress unusedStructMember ; Look reads it, through the table
  int value;
};

// The value that `name` has in `table`, or `fallback`.
int Look(std::span<const Named> table, std::string_view name, int fallback) {
  const auto found = std::ranges::find(table, name, &Named::name);
  return found != table.end() ? found->value : fallback;
}

// The first word of `text`, taken off it.
std::string_view Word(std::string_view& text) {
  const auto start = std::min(text.find_first_not_of(' '), text.size());
  text.remove_prefix(start);
  const auto end = std::min(text.find(' '), text.size());
  const std::string_view word = text.substr(0, end);
  text.remove_prefix(end);
  return word;
}

// A decimal number, or -1 for anything else.
long long Number(std::string_view text) {
  long long value = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size() ? value : -1;
}

// One step, "MOMENT ACTION [FIELD MASK]"; no step when it is not understood.
Step ReadStep(std::string_view text) {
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
      Named{"background", background}, Named{"steal", steal},  Named{"takeover", takeover},
  };
  constexpr std::array fields{
      Named{"iflag", static_cast<int>(Field::Input)},
      Named{"oflag", static_cast<int>(Field::Output)},
      Named{"cflag", static_cast<int>(Field::Control)},
      Named{"lflag", static_cast<int>(Field::Local)},
  };
  Step step;
  step.moment = static_cast<Moment>(Look(moments, Word(text), static_cast<int>(Moment::None)));
  step.action = Look(actions, Word(text), nothing);
  const std::string_view field = Word(text);
  const std::string_view mask = Word(text);
  if (step.moment == Moment::None || step.action == nothing || !Word(text).empty()) {
    return {};
  }
  if (field.empty() && mask.empty()) {
    return step;
  }
  step.field = static_cast<Field>(Look(fields, field, static_cast<int>(Field::None)));
  if (field.substr(0, 2) == "cc") {
    const long long index = Number(field.substr(2));
    step.field = index >= 0 && index < NCCS ? Field::Character : Field::None;
    step.index = static_cast<std::size_t>(index);
  }
  const long long value = Number(mask);
  if (step.action != takeover || step.field == Field::None || value <= 0) {
    return {};
  }
  step.mask = static_cast<tcflag_t>(value);
  return step;
}

// The plan that WEEKDAY_INTERPOSE describes; no plan when it is unset or any
// step is not understood.
Plan ReadPlan() {
  const char* text = std::getenv("WEEKDAY_INTERPOSE");
  if (text == nullptr) {
    return {};
  }
  std::string_view rest(text);
  Plan read;
  while (!rest.empty()) {
    const auto end = std::min(rest.find(';'), rest.size());
    const Step step = ReadStep(rest.substr(0, end));
    if (step.moment == Moment::None || read.count == most) {
      return {};
    }
    read.steps.at(read.count++) = step;
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  return read;
}

const Plan plan = ReadPlan();

// WEEKDAY_NOW's seconds, read before main, or null.
const char* const chosen = std::getenv("WEEKDAY_NOW");
volatile std::sig_atomic_t taken = 0;  // steps taken or being taken
volatile std::sig_atomic_t busy = 0;   // a step being taken
termios keyed{};                       // the settings of the last switch of key mode on

// True when terminal `fd` is in a mode without canonical input.
bool NonCanonical(int fd) {
  termios now{};
  return tcgetattr(fd, &now) == 0 && (now.c_lflag & ICANON) == 0;
}

// True when the next step is to be taken at `moment`.
bool Due(Moment moment) {
  return busy == 0 && taken < static_cast<std::sig_atomic_t>(plan.count) &&
         plan.steps.at(static_cast<std::size_t>(taken)).moment == moment;
}

// The settings that a takeover puts in.
termios Takeover(const Step& step) {
  termios other = keyed;
  switch (step.field) {
    case Field::Input:
      other.c_iflag ^= step.mask;
      break;
    case Field::Output:
      other.c_oflag ^= step.mask;
      break;
    case Field::Control:
      other.c_cflag ^= step.mask;
      break;
    case Field::Local:
      other.c_lflag ^= step.mask;
      break;
    case Field::Character:
      other.c_cc[step.index] = static_cast<cc_t>(other.c_cc[step.index] ^ step.mask);
      break;
    case Field::None:
      break;
  }
  return other;
}

// Takes the next step if it is due at `moment`; errno is kept.
void Act(Moment moment, int fd) {
  if (!Due(moment)) {
    return;
  }
  busy = 1;
  const Step& step = plan.steps.at(static_cast<std::size_t>(taken));
  taken = taken + 1;
  const int error = errno;
  if (step.action == takeover) {
    const termios other = Takeover(step);
    static_cast<void>(__real_tcsetattr(fd, TCSANOW, &other));
    static_cast<void>(tcsetpgrp(fd, getsid(0)));
  } else if (step.action == background) {
    static_cast<void>(tcsetpgrp(fd, getsid(0)));
  } else if (step.action == steal) {
    std::array<char, 64> dropped{};
    static_cast<void>(__real_read(fd, dropped.data(), dropped.size()));
  } else {
    static_cast<void>(raise(step.action));
  }
  errno = error;
  busy = 0;
}

}  // namespace

// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
extern "C" {

int __wrap_tcsetattr(int fd, int when, const termios* settings) {
  const bool on = (settings->c_lflag & ICANON) == 0;
  if (on) {
    keyed = *settings;
  }
  Act(on ? Moment::BeforeOn : Moment::BeforeOff, fd);
  const int result = __real_tcsetattr(fd, when, settings);
  if (result == 0) {
    Act(on ? Moment::AfterOn : Moment::AfterOff, fd);
  }
  return result;
}

ssize_t __wrap_read(int fd, void* buffer, size_t size) {
  const ssize_t count = __real_read(fd, buffer, size);
  if (count > 0 && Due(Moment::AfterKey) && NonCanonical(fd)) {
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
