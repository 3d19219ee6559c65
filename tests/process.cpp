#include "process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void Fail(const char* what) {
  throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

// In the child, after fork: replaces the process with the program.
[[noreturn]] void Exec(const std::vector<std::string>& command) {
  std::vector<std::string> words = command;
  std::vector<char*> argv(words.size() + 1, nullptr);  // ends in a null pointer
  std::transform(words.begin(), words.end(), argv.begin(),
                 [](std::string& word) { return word.data(); });
  execvp(argv[0], argv.data());
  _exit(127);
}

// Starts the program with `args` in a session of its own (so that it has no
// controlling terminal) with `in`, `out` and `err` as its standard streams: a
// descriptor above 2, STDERR_FILENO for `err` to share the test's standard
// error, or -1 to leave that stream closed.
pid_t SpawnPiped(int in, int out, int err, const std::vector<std::string>& args = {}) {
  // A program that stops reading must not end the test.
  static_cast<void>(std::signal(SIGPIPE, SIG_IGN));
  auto command = ProgramCommand();
  command.insert(command.end(), args.begin(), args.end());
  const pid_t pid = fork();
  if (pid < 0) {
    Fail("fork");
  }
  if (pid == 0) {
    setsid();
    const std::array<int, 3> streams{in, out, err};
    for (int target = 0; target < 3; ++target) {
      const int fd = streams.at(static_cast<std::size_t>(target));
      if (fd < 0) {
        close(target);
      } else if (fd != target) {
        dup2(fd, target);
      }
    }
    Exec(command);
  }
  return pid;
}

int Remaining(Clock::time_point end) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Waits until `fd` has something to read (or its end), or `end` comes;
// false when nothing came in time.
bool Readable(int fd, Clock::time_point end) {
  pollfd ready{fd, POLLIN, 0};
  int events = 0;
  while ((events = poll(&ready, 1, Remaining(end))) < 0 && errno == EINTR) {
  }
  return events > 0;
}

// Waits until `fd` has something to read or `end` comes, then appends one
// read of it to `sink`. False when nothing came in time or `fd` is closed.
bool ReadMore(int fd, std::string& sink, Clock::time_point end) {
  if (!Readable(fd, end)) {
    return false;
  }
  char buffer[4096];
  const ssize_t n = read(fd, buffer, sizeof buffer);
  if (n <= 0) {
    return false;
  }
  sink.append(buffer, static_cast<std::size_t>(n));
  return true;
}

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// The high-water mark of a running process's resident memory, in KiB.
long PeakMemory(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) {
      return std::stol(line.substr(6));
    }
  }
  return -1;
}

}  // namespace

std::vector<std::string> ProgramCommand() {
  std::vector<std::string> command;
  if (const char* custom = std::getenv("WEEKDAY_COMMAND"); custom != nullptr && *custom != '\0') {
    std::istringstream words(custom);
    for (std::string word; words >> word;) {
      command.push_back(word);
    }
  } else {
    command.emplace_back(WEEKDAY_BINARY);
  }
  return command;
}

bool CrlfOutput() {
  const char* crlf = std::getenv("WEEKDAY_CRLF");
  return crlf != nullptr && std::string_view(crlf) == "1";
}

std::string Crlf(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') {
      out += '\r';
    }
    out += c;
  }
  return out;
}

std::string OnStdout(std::string_view text) {
  return CrlfOutput() ? Crlf(text) : std::string(text);
}

const char* MainLocale(std::string_view code) {
  static const std::vector<std::pair<std::string_view, const char*>> locales = {
      {"en", "en_GB.UTF-8"}, {"de", "de_DE.UTF-8"}, {"fr", "fr_FR.UTF-8"}, {"es", "es_ES.UTF-8"},
      {"it", "it_IT.UTF-8"}, {"pt", "pt_PT.UTF-8"}, {"nl", "nl_NL.UTF-8"}, {"pl", "pl_PL.UTF-8"},
      {"cs", "cs_CZ.UTF-8"}, {"hu", "hu_HU.UTF-8"}, {"da", "da_DK.UTF-8"}, {"nb", "nb_NO.UTF-8"},
      {"is", "is_IS.UTF-8"}, {"fi", "fi_FI.UTF-8"}, {"sv", "sv_SE.UTF-8"}, {"sq", "sq_AL.UTF-8"},
      {"bg", "bg_BG.UTF-8"}, {"ru", "ru_RU.UTF-8"}, {"lv", "lv_LV.UTF-8"}, {"lt", "lt_LT.UTF-8"},
      {"el", "el_GR.UTF-8"}, {"ro", "ro_RO.UTF-8"},
  };
  for (const auto& [language, locale] : locales) {
    if (language == code) {
      return locale;
    }
  }
  return nullptr;
}

locale_t OpenMainLocale(std::string_view code) {
  const char* name = MainLocale(code);
  return name == nullptr ? nullptr : newlocale(LC_ALL_MASK, name, nullptr);
}

std::string YearDigits(std::int64_t year) {
  std::string digits = std::to_string(year < 0 ? -year : year);
  digits.insert(0, digits.size() < 4 ? 4 - digits.size() : 0, '0');
  return (year < 0 ? "-" : "") + digits;
}

std::string AsShown(std::string_view text) {
  std::string shown;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    std::array<char, 8> escape{};
    static_cast<void>(std::snprintf(escape.data(), escape.size(), "\\x%02x", byte));
    shown += c == '\\'                     ? std::string(2, c)
             : byte >= 0x20 && byte < 0x7f ? std::string(1, c)
                                           : std::string(escape.data());
  }
  return shown;
}

Outcome RunPiped(std::string_view input, bool discard, std::size_t hold,
                 std::chrono::seconds limit) {
  return RunWith({}, input, discard, hold, limit);
}

Outcome RunWith(const std::vector<std::string>& args, std::string_view input, bool discard,
                std::size_t hold, std::chrono::seconds limit) {
  int in[2];
  int out[2];
  int err[2];
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
    Fail("pipe");
  }
  const pid_t pid = SpawnPiped(in[0], out[1], err[1], args);
  close(in[0]);
  close(out[1]);
  close(err[1]);
  fcntl(in[1], F_SETFL, O_NONBLOCK);

  Outcome outcome{};
  std::size_t written = 0;
  int writefd = in[1];
  const auto end = Clock::now() + limit;
  char buffer[65536];
  // Reads what one of the program's outputs holds; false once it is closed
  // or, after the program ended, empty.
  const auto take = [&](int fd, bool isout) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) {
      return false;
    }
    std::string& sink = isout ? outcome.out : outcome.err;
    sink.append(buffer, static_cast<std::size_t>(n));
    if (isout) {
      outcome.size += static_cast<std::size_t>(n);
      if (discard && sink.size() > 8192) {
        sink.erase(0, sink.size() - 4096);
      }
    }
    return true;
  };
  bool outopen = true;
  bool erropen = true;
  int status = 0;
  bool ended = false;
  while (!ended) {
    pollfd fds[3] = {{outopen ? out[0] : -1, POLLIN, 0},
                     {erropen ? err[0] : -1, POLLIN, 0},
                     {written < input.size() ? writefd : -1, POLLOUT, 0}};
    const int ready = poll(fds, 3, std::min(Remaining(end), 20));
    if (ready < 0 && errno != EINTR) {
      Fail("poll");
    }
    if (ready > 0 && fds[2].revents != 0) {
      const ssize_t n = write(writefd, input.data() + written, input.size() - written);
      if (n > 0) {
        written += static_cast<std::size_t>(n);
      }
      if (n < 0) {  // the program stopped reading
        close(writefd);
        writefd = -1;
      }
    }
    if (writefd >= 0 && written == input.size() && outcome.size >= hold) {
      if (hold > 0) {
        outcome.peakkb = PeakMemory(pid);
      }
      close(writefd);
      writefd = -1;
    }
    if (ready > 0 && fds[0].revents != 0) {
      outopen = take(out[0], true);
    }
    if (ready > 0 && fds[1].revents != 0) {
      erropen = take(err[0], false);
    }
    // The program's end, not the outputs' closing, ends the run: a helper it
    // leaves behind (Wine's server) may hold the pipes open for a while.
    ended = waitpid(pid, &status, WNOHANG) == pid;
    if (!ended && Remaining(end) == 0) {
      outcome.timedout = true;
      kill(pid, SIGKILL);
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      ended = true;
    }
  }
  // Everything the program wrote is in the pipes by now.
  fcntl(out[0], F_SETFL, O_NONBLOCK);
  fcntl(err[0], F_SETFL, O_NONBLOCK);
  while (outopen && take(out[0], true)) {
  }
  while (erropen && take(err[0], false)) {
  }
  if (writefd >= 0) {
    close(writefd);
  }
  close(out[0]);
  close(err[0]);

  outcome.exited = !outcome.timedout && WIFEXITED(status);
  outcome.status = outcome.exited ? WEXITSTATUS(status) : -1;
  if (discard && outcome.out.size() > 4096) {
    outcome.out.erase(0, outcome.out.size() - 4096);
  }
  return outcome;
}

std::size_t Converse(const std::vector<Step>& steps, std::string& out,
                     std::chrono::milliseconds limit) {
  int in[2];
  int from[2];
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(from, O_CLOEXEC) != 0) {
    Fail("pipe");
  }
  const pid_t pid = SpawnPiped(in[0], from[1], STDERR_FILENO);
  close(in[0]);
  close(from[1]);

  std::size_t answered = 0;
  for (const auto& step : steps) {
    const std::string prompt = OnStdout(step.prompt);
    const auto end = Clock::now() + limit;
    while (!EndsWith(out, prompt) && ReadMore(from[0], out, end)) {
    }
    if (!EndsWith(out, prompt)) {
      break;
    }
    ++answered;
    if (write(in[1], step.reply.data(), step.reply.size()) !=
        static_cast<ssize_t>(step.reply.size())) {
      break;
    }
  }
  close(in[1]);
  const auto end = Clock::now() + limit;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) != pid) {
    ReadMore(from[0], out, std::min(end, Clock::now() + std::chrono::milliseconds(20)));
    if (Clock::now() >= end) {
      kill(pid, SIGKILL);
    }
  }
  while (ReadMore(from[0], out, Clock::now())) {  // what is left in the pipe
  }
  close(from[0]);
  return answered;
}

std::string Describe(const std::vector<std::string>& args) {
  std::string text = "weekday";
  for (const auto& arg : args) {
    text += " [" + arg + "]";
  }
  return text;
}

Terminal StartInTerminal(std::optional<std::string_view> input,
                         const std::vector<std::string>& args, unsigned short columns) {
  auto command = ProgramCommand();
  command.insert(command.end(), args.begin(), args.end());
  Terminal term{};
  winsize size{24, columns, 0, 0};
  if (openpty(&term.master, &term.slave, nullptr, nullptr, columns > 0 ? &size : nullptr) != 0) {
    Fail("openpty");
  }
  fcntl(term.master, F_SETFD, FD_CLOEXEC);
  term.original = Settings(term);
  int feed[2] = {-1, -1};
  if (input && pipe2(feed, O_CLOEXEC) != 0) {
    Fail("pipe");
  }
  term.pid = fork();
  if (term.pid < 0) {
    Fail("fork");
  }
  if (term.pid == 0) {
    setsid();
    ioctl(term.slave, TIOCSCTTY, 0);
    dup2(input ? feed[0] : term.slave, STDIN_FILENO);
    dup2(term.slave, STDOUT_FILENO);
    dup2(term.slave, STDERR_FILENO);
    if (term.slave > STDERR_FILENO) {
      close(term.slave);
    }
    Exec(command);
  }
  fcntl(term.slave, F_SETFD, FD_CLOEXEC);
  if (input) {
    close(feed[0]);
    // Small enough for the pipe's buffer: written whole, then closed.
    const bool whole =
        write(feed[1], input->data(), input->size()) == static_cast<ssize_t>(input->size());
    close(feed[1]);
    if (!whole) {
      Fail("write to the program's input");
    }
  }
  return term;
}

void Type(Terminal& term, std::string_view keys) {
  while (!keys.empty()) {
    const ssize_t n = write(term.master, keys.data(), keys.size());
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n < 0) {
      Fail("write to terminal");
    }
    keys.remove_prefix(static_cast<std::size_t>(n));
  }
}

bool ReadUntil(Terminal& term, std::string_view needle, std::chrono::milliseconds limit) {
  const auto end = Clock::now() + limit;
  while (term.seen.find(needle) == std::string::npos) {
    if (!ReadMore(term.master, term.seen, end)) {
      return false;
    }
  }
  return true;
}

termios Settings(const Terminal& term) {
  termios settings{};
  if (tcgetattr(term.slave, &settings) != 0) {
    Fail("tcgetattr");
  }
  return settings;
}

bool WaitForSettings(const Terminal& term, bool (*check)(const termios&),
                     std::chrono::milliseconds limit) {
  const auto end = Clock::now() + limit;
  while (!check(Settings(term))) {
    if (Clock::now() >= end) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

int WaitEnd(Terminal& term, std::chrono::milliseconds limit) {
  // An ended program has pid -1 here: waitpid and kill with it would reach
  // every child, and every process on the machine.
  if (term.pid <= 0) {
    return -1;
  }
  const auto end = Clock::now() + limit;
  int status = 0;
  while (true) {
    const pid_t done = waitpid(term.pid, &status, WNOHANG);
    if (done == term.pid) {
      term.pid = -1;
      return status;
    }
    if (Clock::now() >= end) {
      kill(term.pid, SIGKILL);
      waitpid(term.pid, &status, 0);
      term.pid = -1;
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void Collect(Terminal& term, std::chrono::milliseconds span) {
  const auto end = Clock::now() + span;
  while (ReadMore(term.master, term.seen, end)) {
  }
}

bool StillRunning(Terminal& term, std::chrono::milliseconds span) {
  std::this_thread::sleep_for(span);
  if (term.pid <= 0) {
    return false;
  }
  int status = 0;
  if (waitpid(term.pid, &status, WNOHANG) == term.pid) {
    term.pid = -1;
    return false;
  }
  return true;
}

void Close(Terminal& term) {
  if (term.pid > 0) {
    kill(term.pid, SIGKILL);
    int status = 0;
    waitpid(term.pid, &status, 0);
    term.pid = -1;
  }
  close(term.master);
  close(term.slave);
}

// Input in pieces, and standard streams that cannot be used.

namespace {

// The test's ends of a run's output pipes (-1 once closed, or when that
// stream is not a pipe), and what has come through them.
struct Watched {
  pid_t pid = -1;
  int out = -1;
  int err = -1;
  Outcome outcome{};
  bool ended = false;  // reaped, its status in `outcome`
};

// Appends one read of `fd` (non-blocking) to `sink`; closes it and sets it to
// -1 at its end. False when nothing was there.
bool TakeSome(int& fd, std::string& sink) {
  char buffer[65536];
  const ssize_t n = read(fd, buffer, sizeof buffer);
  if (n > 0) {
    sink.append(buffer, static_cast<std::size_t>(n));
    return true;
  }
  if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
    close(fd);
    fd = -1;
  }
  return false;
}

// Collects the program's outputs until `until`; true once it has ended, with
// all it wrote collected and its status in the outcome.
bool Watch(Watched& run, Clock::time_point until) {
  while (!run.ended) {
    int status = 0;
    if (waitpid(run.pid, &status, WNOHANG) == run.pid) {
      // Everything it wrote is in the pipes by now.
      while (run.out >= 0 && TakeSome(run.out, run.outcome.out)) {
      }
      while (run.err >= 0 && TakeSome(run.err, run.outcome.err)) {
      }
      run.outcome.exited = WIFEXITED(status);
      run.outcome.status = run.outcome.exited ? WEXITSTATUS(status) : -1;
      run.outcome.size = run.outcome.out.size();
      run.ended = true;
      break;
    }
    if (Clock::now() >= until) {
      return false;
    }
    pollfd fds[2] = {{run.out, POLLIN, 0}, {run.err, POLLIN, 0}};
    if (poll(fds, 2, std::min(Remaining(until), 20)) > 0) {
      if (fds[0].revents != 0) {
        TakeSome(run.out, run.outcome.out);
      }
      if (fds[1].revents != 0) {
        TakeSome(run.err, run.outcome.err);
      }
    }
  }
  return true;
}

// Waits for the program's end within `limit`, killing it after that; then
// closes the test's ends of its outputs.
Outcome Finish(Watched& run, std::chrono::seconds limit) {
  if (!Watch(run, Clock::now() + limit)) {
    kill(run.pid, SIGKILL);
    while (waitpid(run.pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    run.outcome.timedout = true;
    run.outcome.exited = false;
    run.outcome.status = -1;
  }
  for (const int fd : {run.out, run.err}) {
    if (fd >= 0) {
      close(fd);
    }
  }
  return run.outcome;
}

// Writes all of `text` to a blocking descriptor; false if it cannot.
bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// A pipe whose read end (the test's, for an output) does not block.
void OutputPipe(int (&ends)[2]) {
  if (pipe2(ends, O_CLOEXEC) != 0) {
    Fail("pipe");
  }
  fcntl(ends[0], F_SETFL, O_NONBLOCK);
}

}  // namespace

Outcome RunInPieces(const std::vector<std::string>& pieces, std::chrono::milliseconds pause,
                    std::chrono::seconds limit, const std::vector<std::string>& args) {
  const Piped piped = StartPiped(false, false, args);
  Watched run{piped.pid, piped.out, piped.err};
  for (const auto& piece : pieces) {
    if (run.ended || !WriteAll(piped.in, piece)) {
      break;
    }
    Watch(run, Clock::now() + pause);
  }
  close(piped.in);
  return Finish(run, limit);
}

Outcome RunWith(Stream in, std::string_view input, Stream out, std::chrono::seconds limit,
                const std::vector<std::string>& args) {
  int stdinfd = -1;
  if (in == Stream::Pipe) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
      Fail("pipe");
    }
    // Small enough for the pipe's buffer: written whole, then closed.
    const bool whole = WriteAll(ends[1], input);
    close(ends[1]);
    if (!whole) {
      Fail("write to the program's input");
    }
    stdinfd = ends[0];
  } else if (in == Stream::DevFull) {
    stdinfd = open("/dev/full", O_RDONLY | O_CLOEXEC);
  }
  pid_t writer = -1;
  if (in == Stream::Endless || in == Stream::Trickle) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
      Fail("pipe");
    }
    // A writer of its own repeats the input until the program's end closes
    // the pipe (SIGPIPE is ignored here, so the write then fails).
    static_cast<void>(std::signal(SIGPIPE, SIG_IGN));
    writer = fork();
    if (writer < 0) {
      Fail("fork");
    }
    if (writer == 0) {
      close(ends[0]);
      while (WriteAll(ends[1], input)) {
        if (in == Stream::Trickle) {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
      }
      _exit(0);
    }
    close(ends[1]);
    stdinfd = ends[0];
  }
  int stdoutfd = -1;
  int take = -1;
  if (out == Stream::Pipe) {
    int ends[2];
    OutputPipe(ends);
    take = ends[0];
    stdoutfd = ends[1];
  } else if (out == Stream::DevFull) {
    stdoutfd = open("/dev/full", O_WRONLY | O_CLOEXEC);
  }
  if ((in == Stream::DevFull && stdinfd < 0) || (out == Stream::DevFull && stdoutfd < 0)) {
    Fail("open /dev/full");
  }
  int err[2];
  OutputPipe(err);
  Watched run{SpawnPiped(stdinfd, stdoutfd, err[1], args), take, err[0]};
  for (const int fd : {stdinfd, stdoutfd, err[1]}) {
    if (fd >= 0) {
      close(fd);
    }
  }
  Outcome outcome = Finish(run, limit);
  if (writer > 0) {
    kill(writer, SIGKILL);  // ends by itself once the program is gone; this if it hangs
    while (waitpid(writer, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  return outcome;
}

// ---- The program as a job, non-blocking pipes ----

namespace {

// In the program's process, before exec: puts one of its standard streams in
// place.
void Place(int which, int slave, int target) {
  if (which == shut) {
    close(target);
  } else {
    dup2(which == pty ? slave : which, target);
  }
}

// The session leader, in the role of a shell: starts the program as a job,
// reports its pid, then its stops and its end, and on command moves the
// terminal's foreground between the job and itself ('f' or 'b') or sends the
// program a signal ('s' and its number). Only the leader signals the program:
// until it has collected the program's end, that pid cannot name another
// process.
[[noreturn]] void Lead(const Launch& launch, const std::vector<std::string>& command, int slave,
                       int control, int reports) {
  setsid();
  ioctl(slave, TIOCSCTTY, 0);
  const pid_t pid = fork();
  if (pid < 0) {
    _exit(127);
  }
  if (pid == 0) {
    setpgid(0, 0);
    sigset_t none;
    sigemptyset(&none);
    if (launch.foreground) {
      sigset_t ttou;
      sigemptyset(&ttou);
      sigaddset(&ttou, SIGTTOU);
      sigprocmask(SIG_BLOCK, &ttou, nullptr);  // a background group may take the terminal so
      tcsetpgrp(slave, getpid());
    }
    for (int sig = 1; sig < NSIG; ++sig) {
      static_cast<void>(std::signal(sig, SIG_DFL));
    }
    for (const int sig : launch.ignored) {
      static_cast<void>(std::signal(sig, SIG_IGN));
    }
    sigprocmask(SIG_SETMASK, &none, nullptr);
    const rlimit nocore{0, 0};
    setrlimit(RLIMIT_CORE, &nocore);
    Place(launch.in, slave, STDIN_FILENO);
    Place(launch.out, slave, STDOUT_FILENO);
    Place(launch.err, slave, STDERR_FILENO);
    for (const int fd : {launch.in, launch.out, launch.err, slave}) {
      if (fd > STDERR_FILENO) {
        close(fd);
      }
    }
    Exec(command);
  }
  setpgid(pid, pid);
  static_cast<void>(std::signal(SIGTTOU, SIG_IGN));  // the leader takes the terminal back so
  static_cast<void>(write(reports, &pid, sizeof pid));
  while (true) {
    pollfd ready{control, POLLIN, 0};
    if (poll(&ready, 1, 5) > 0) {
      std::array<char, 2> order{};
      if (read(control, order.data(), order.size()) != 2) {
        kill(pid, SIGKILL);  // the test is gone
      } else if (order[0] == 's') {
        kill(pid, order[1]);
      } else {
        tcsetpgrp(slave, order[0] == 'f' ? pid : getpgrp());
      }
    }
    int status = 0;
    if (waitpid(pid, &status, WNOHANG | WUNTRACED) == pid) {
      static_cast<void>(write(reports, &status, sizeof status));
      if (WIFEXITED(status) || WIFSIGNALED(status)) {
        _exit(0);
      }
    }
  }
}

// Reads one report of the leader's, or false when none comes by `end`.
bool Report(const Job& job, int& value, Clock::time_point end) {
  return Readable(job.reports, end) && read(job.reports, &value, sizeof value) == sizeof value;
}

}  // namespace

Job StartJob(const Launch& launch) {
  // An order to a leader that has already gone must not end the test.
  static_cast<void>(std::signal(SIGPIPE, SIG_IGN));
  const auto command = ProgramCommand();
  Job job{};
  Terminal& term = job.term;
  if (openpty(&term.master, &term.slave, nullptr, nullptr, nullptr) != 0) {
    Fail("openpty");
  }
  fcntl(term.master, F_SETFD, FD_CLOEXEC);
  if (launch.settings && tcsetattr(term.slave, TCSANOW, &*launch.settings) != 0) {
    Fail("tcsetattr");
  }
  term.original = Settings(term);
  int control[2];
  int reports[2];
  if (pipe2(control, O_CLOEXEC) != 0 || pipe2(reports, O_CLOEXEC) != 0) {
    Fail("pipe");
  }
  job.leader = fork();
  if (job.leader < 0) {
    Fail("fork");
  }
  if (job.leader == 0) {
    close(control[1]);  // so that the leader sees the test's end of it close
    close(reports[0]);
    Lead(launch, command, term.slave, control[0], reports[1]);
  }
  fcntl(term.slave, F_SETFD, FD_CLOEXEC);
  close(control[0]);
  close(reports[1]);
  for (const int fd : {launch.in, launch.out, launch.err}) {
    if (fd >= 0) {
      close(fd);
    }
  }
  job.control = control[1];
  job.reports = reports[0];
  int pid = -1;
  if (!Report(job, pid, Clock::now() + std::chrono::seconds(20))) {
    Fail("the session leader");
  }
  term.pid = pid;
  return job;
}

int NextState(Job& job, std::chrono::milliseconds limit) {
  int status = 0;
  if (!Report(job, status, Clock::now() + limit)) {
    return -1;
  }
  if (WIFEXITED(status) || WIFSIGNALED(status)) {
    job.term.pid = -1;
  }
  return status;
}

bool Send(Job& job, int sig) {
  const std::array<char, 2> order{'s', static_cast<char>(sig)};
  return write(job.control, order.data(), order.size()) == 2;
}

bool MoveJob(Job& job, bool foreground) {
  const std::array<char, 2> order{foreground ? 'f' : 'b', 0};
  if (write(job.control, order.data(), order.size()) != 2) {
    return false;
  }
  // The master side shows the foreground group of the terminal's session.
  const pid_t group = foreground ? job.term.pid : job.leader;
  const auto end = Clock::now() + std::chrono::seconds(5);
  while (tcgetpgrp(job.term.master) != group) {
    if (Clock::now() >= end) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

void Close(Job& job) {
  close(job.control);  // the leader ends the program, if it still runs, and then itself
  int status = 0;
  while (waitpid(job.leader, &status, 0) < 0 && errno == EINTR) {
  }
  close(job.reports);
  job.term.pid = -1;
  Close(job.term);
}

namespace {

// Fills a pipe through its non-blocking write end until not one more byte
// fits. Returns how many bytes went in.
std::size_t Fill(int fd, char filler) {
  const std::string block(65536, filler);
  std::size_t count = 0;
  for (const std::size_t size : {block.size(), std::size_t{1}}) {
    ssize_t n = 0;
    while ((n = write(fd, block.data(), size)) > 0 || (n < 0 && errno == EINTR)) {
      count += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
  }
  return count;
}

// Takes the `count` bytes of filler off the front of `text`, if they are there.
void Unfill(std::string& text, std::size_t count, char filler) {
  if (text.size() >= count && text.find_first_not_of(filler) >= count) {
    text.erase(0, count);
  }
}

}  // namespace

Outcome RunNonBlocking(std::string_view input, std::size_t piece, std::chrono::milliseconds pause,
                       std::chrono::seconds limit, const std::vector<std::string>& args,
                       bool full) {
  int in[2];
  int out[2];
  int err[2];
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
    Fail("pipe");
  }
  // The flag belongs to the open pipe end, which the program shares.
  fcntl(in[0], F_SETFL, O_NONBLOCK);
  fcntl(out[1], F_SETFL, O_NONBLOCK);
  fcntl(err[1], F_SETFL, O_NONBLOCK);
  constexpr char filler = '.';
  const std::size_t outfilled = full ? Fill(out[1], filler) : 0;
  const std::size_t errfilled = full ? Fill(err[1], filler) : 0;
  const pid_t pid = SpawnPiped(in[0], out[1], err[1], args);
  close(in[0]);
  close(out[1]);
  close(err[1]);
  fcntl(in[1], F_SETFL, O_NONBLOCK);

  Outcome outcome{};
  const auto end = Clock::now() + limit;
  const auto reading = Clock::now() + pause;
  auto writing = Clock::now();
  std::size_t written = 0;
  std::size_t left = piece;  // of the piece being written
  int fds[3] = {out[0], err[0], in[1]};
  int status = 0;
  while (fds[0] >= 0 || fds[1] >= 0) {
    const auto now = Clock::now();
    pollfd ready[3] = {{now >= reading ? fds[0] : -1, POLLIN, 0},
                       {now >= reading ? fds[1] : -1, POLLIN, 0},
                       {now >= writing ? fds[2] : -1, POLLOUT, 0}};
    if (poll(ready, 3, std::min(Remaining(end), 5)) < 0 && errno != EINTR) {
      Fail("poll");
    }
    if (ready[2].revents != 0) {
      const ssize_t n =
          write(fds[2], input.data() + written, std::min(left, input.size() - written));
      if (n > 0) {
        written += static_cast<std::size_t>(n);
        left -= static_cast<std::size_t>(n);
      }
      if (left == 0) {
        left = piece;
        writing = Clock::now() + pause;
      }
      if (n < 0 || written == input.size()) {
        close(fds[2]);
        fds[2] = -1;
      }
    }
    for (int i = 0; i < 2; ++i) {
      if (ready[i].revents != 0) {
        TakeSome(fds[i], i == 0 ? outcome.out : outcome.err);
      }
    }
    if (Remaining(end) == 0) {
      outcome.timedout = true;
      kill(pid, SIGKILL);
      break;
    }
  }
  for (const int fd : fds) {
    if (fd >= 0) {
      close(fd);
    }
  }
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  Unfill(outcome.out, outfilled, filler);
  Unfill(outcome.err, errfilled, filler);
  outcome.size = outcome.out.size();
  outcome.exited = !outcome.timedout && WIFEXITED(status);
  outcome.status = outcome.exited ? WEXITSTATUS(status) : -1;
  return outcome;
}

// ---- Watching a program that waits ----

std::chrono::milliseconds CpuTime(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  // The name, in parentheses, may hold spaces: the fields are counted from
  // the last ')'. After it come the state (field 3) and on to utime and stime
  // (fields 14 and 15), in clock ticks.
  const auto close = line.rfind(')');
  if (close == std::string::npos) {
    return std::chrono::milliseconds(-1);
  }
  std::istringstream fields(line.substr(close + 1));
  std::string skipped;
  for (int field = 3; field < 14 && fields >> skipped; ++field) {
  }
  long long user = -1;
  long long system = -1;
  if (!(fields >> user >> system)) {
    return std::chrono::milliseconds(-1);
  }
  const long ticks = sysconf(_SC_CLK_TCK);
  return std::chrono::milliseconds((user + system) * 1000 / (ticks > 0 ? ticks : 100));
}

Piped StartPiped(bool nonblockingin, bool nonblockingout, const std::vector<std::string>& args) {
  int in[2];
  int out[2];
  int err[2];
  if (pipe2(in, O_CLOEXEC) != 0) {
    Fail("pipe");
  }
  OutputPipe(out);
  OutputPipe(err);
  // The flag belongs to the open pipe end, which the program shares; the
  // test's ends are apart from it.
  if (nonblockingin) {
    fcntl(in[0], F_SETFL, O_NONBLOCK);
  }
  if (nonblockingout) {
    fcntl(out[1], F_SETFL, O_NONBLOCK);
  }
  const Piped run{SpawnPiped(in[0], out[1], err[1], args), in[1], out[0], err[0]};
  close(in[0]);
  close(out[1]);
  close(err[1]);
  return run;
}

Outcome EndPiped(Piped& run, std::chrono::seconds limit) {
  if (run.in >= 0) {
    close(run.in);
    run.in = -1;
  }
  Watched watched{run.pid, run.out, run.err};
  run = Piped{};
  return Finish(watched, limit);
}
