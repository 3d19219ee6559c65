#include "process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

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
// controlling terminal) with the given descriptors as its standard streams;
// with err -1, it shares the test's standard error.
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
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    if (err >= 0) {
      dup2(err, STDERR_FILENO);
    }
    Exec(command);
  }
  return pid;
}

int Remaining(Clock::time_point end) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Waits until `fd` has something to read or `end` comes, then appends one
// read of it to `sink`. False when nothing came in time or `fd` is closed.
bool ReadMore(int fd, std::string& sink, Clock::time_point end) {
  pollfd ready{fd, POLLIN, 0};
  int events = 0;
  while ((events = poll(&ready, 1, Remaining(end))) < 0 && errno == EINTR) {
  }
  if (events <= 0) {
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

std::string OnStdout(std::string_view text) {
  if (!CrlfOutput()) {
    return std::string(text);
  }
  std::string out;
  for (const char c : text) {
    if (c == '\n') {
      out += '\r';
    }
    out += c;
  }
  return out;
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
  const pid_t pid = SpawnPiped(in[0], from[1], -1);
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

Terminal StartInTerminal(std::optional<std::string_view> input,
                         const std::vector<std::string>& args) {
  auto command = ProgramCommand();
  command.insert(command.end(), args.begin(), args.end());
  Terminal term{};
  if (openpty(&term.master, &term.slave, nullptr, nullptr, nullptr) != 0) {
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
