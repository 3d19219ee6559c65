// The batch mode of the real binary as a stream: its memory stays flat
// whatever comes through it, and each answer is out before the next line is
// read.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "process.h"

namespace {

using Clock = std::chrono::steady_clock;

// The program reading `-f -`, with pipes to its standard input and output,
// in a session of its own; standard error goes to /dev/null or a pipe.
struct Child {
  pid_t pid = -1;
  int in = -1;   // the test writes here
  int out = -1;  // and reads here
  int err = -1;  // with `errors`: and here
};

Child Start(bool errors) {
  static_cast<void>(std::signal(SIGPIPE, SIG_IGN));  // a program that ends must not end the test
  std::array<int, 2> in{};
  std::array<int, 2> out{};
  std::array<int, 2> err{-1, -1};
  if (pipe(in.data()) != 0 || pipe(out.data()) != 0 || (errors && pipe(err.data()) != 0)) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return {};
  }
  std::vector<std::string> command = ProgramCommand();
  command.emplace_back("-f");
  command.emplace_back("-");
  std::vector<char*> argv(command.size() + 1, nullptr);  // ends in a null pointer
  std::transform(command.begin(), command.end(), argv.begin(),
                 [](std::string& word) { return word.data(); });
  const pid_t pid = fork();
  if (pid == 0) {
    setsid();
    dup2(in[0], 0);
    dup2(out[1], 1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(errors ? err[1] : null, 2);
    for (const int fd : {in[0], in[1], out[0], out[1], err[0], err[1], null}) {
      if (fd > 2) {
        close(fd);
      }
    }
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  if (errors) {
    close(err[1]);
  }
  return Child{pid, in[1], out[0], err[0]};
}

// The exit status (or -1) and the peak resident size in KiB of an ended child.
struct Ending {
  int status = -1;
  long peakkb = 0;
};

Ending Wait(pid_t pid) {
  int raw = 0;
  rusage usage{};
  while (wait4(pid, &raw, 0, &usage) < 0 && errno == EINTR) {
  }
  const long peakkb = usage.ru_maxrss;  // NOLINT(cppcoreguidelines-pro-type-union-access): glibc's
  return Ending{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, peakkb};
}

// Fills a buffer with the next piece of input; returns its size, 0 at the end.
using Generator = std::function<std::size_t(char* buffer, std::size_t size)>;

// Under AddressSanitizer a freed block is held back for a while, to catch a
// late use of it (its quarantine): in a long run those blocks would count as
// the program's own memory. The programs started from here on run without.
void WithoutQuarantine() {
  const char* given = std::getenv("ASAN_OPTIONS");
  std::string options = given != nullptr ? given : "";
  if (options.find("quarantine_size") == std::string::npos) {
    options += options.empty() ? "" : ":";
    options += "quarantine_size_mb=0:thread_local_quarantine_size_kb=0";
    setenv("ASAN_OPTIONS", options.c_str(), 1);
  }
}

struct Streamed {
  std::size_t lines = 0;     // line feeds written by the program
  std::size_t mismatch = 0;  // with `expected`: the first byte where the output differs, + 1
  Ending ending;
};

// Streams the generated input into the program while reading its output as
// it comes, so that neither side holds more than a pipe's worth. With
// `expected`, the output must be that text again and again.
Streamed Stream(const Generator& generate, std::string_view expected = {}) {
  Streamed result;
  WithoutQuarantine();
  const Child child = Start(false);
  if (child.pid < 0) {
    return result;
  }
  fcntl(child.in, F_SETFL, O_NONBLOCK);
  std::vector<char> input(65536);
  std::size_t start = 0;  // of what is generated and not yet written
  std::size_t end = 0;
  bool writing = true;
  std::size_t seen = 0;  // bytes of output so far
  std::vector<char> output(65536);
  while (true) {
    if (writing && start == end) {
      start = 0;
      end = generate(input.data(), input.size());
      if (end == 0) {
        close(child.in);
        writing = false;
      }
    }
    std::array<pollfd, 2> ready{pollfd{child.out, POLLIN, 0},
                                pollfd{writing ? child.in : -1, POLLOUT, 0}};
    if (poll(ready.data(), ready.size(), -1) < 0) {
      continue;  // EINTR
    }
    if (writing && (ready[1].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
      const ssize_t count = write(child.in, input.data() + start, end - start);
      if (count > 0) {
        start += static_cast<std::size_t>(count);
      } else if (count < 0 && errno != EAGAIN && errno != EINTR) {
        close(child.in);  // the program ended before its input did
        writing = false;
      }
    }
    if ((ready[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
      const ssize_t count = read(child.out, output.data(), output.size());
      if (count <= 0) {
        break;
      }
      const auto size = static_cast<std::size_t>(count);
      result.lines +=
          static_cast<std::size_t>(std::count(output.data(), output.data() + size, '\n'));
      for (std::size_t i = 0; i < size && !expected.empty() && result.mismatch == 0; ++i) {
        if (output[i] != expected[(seen + i) % expected.size()]) {
          result.mismatch = seen + i + 1;
        }
      }
      seen += size;
    }
  }
  if (writing) {
    close(child.in);
  }
  close(child.out);
  result.ending = Wait(child.pid);
  return result;
}

// `count` lines of `block` (which holds `lines` lines), then the end: in
// pieces of odd sizes, so that the program's reads split lines anywhere.
Generator Repeated(std::string block, std::size_t lines, std::size_t count) {
  std::size_t left = count / lines * block.size();  // bytes
  std::size_t at = 0;                               // in the block
  std::size_t pieces = 0;
  return [block = std::move(block), left, at, pieces](char* buffer, std::size_t size) mutable {
    std::size_t filled = 0;
    const std::size_t want = std::min(left, size - ++pieces % 1000);
    while (filled < want) {
      const std::size_t part = std::min(want - filled, block.size() - at);
      std::copy_n(block.data() + at, part, buffer + filled);
      filled += part;
      at = (at + part) % block.size();
    }
    left -= filled;
    return filled;
  };
}

// The sizes allowed: the program's own buffers are fixed, so more input must
// not take more memory (the pipe's pieces, its line buffer and its output
// blocks are the same whatever the input's length).
constexpr long marginkb = 8L * 1024;

TEST(BatchStream, MemoryStaysFlatWhateverTheInput) {
  // Every shape of line, good and bad, and a blank one: the quick path, the
  // reader, the messages; lines split anywhere by the pipe.
  const std::string block =
      "2014-09-27\n1970-01-01\n2014-W39-6\n 2014 9 27 \r\n\n2014-02-30\nnot a date\n2016-060\n";
  const std::string names = "Saturday\nThursday\nSaturday\nSaturday\n\n\n\nMonday\n";
  const std::size_t lines = 8;

  const Streamed small = Stream(Repeated(block, lines, 1000), names);
  ASSERT_EQ(small.ending.status, 1);
  ASSERT_EQ(small.lines, 1000U);
  ASSERT_EQ(small.mismatch, 0U);
  ASSERT_GT(small.ending.peakkb, 0);
  const long limit = small.ending.peakkb + marginkb;

  const std::size_t many = 5'000'000;
  const Streamed large = Stream(Repeated(block, lines, many), names);
  EXPECT_EQ(large.ending.status, 1);
  EXPECT_EQ(large.lines, many) << "one line out for each line in";
  EXPECT_EQ(large.mismatch, 0U) << "the output differs from byte " << large.mismatch - 1 << " on";
  EXPECT_LE(large.ending.peakkb, limit) << "1,000 lines: " << small.ending.peakkb << " KiB";

  // One line of 64 MiB, then a date: one empty line and the name.
  std::size_t left = std::size_t{64} << 20U;
  bool dated = false;
  const Streamed longline = Stream([&left, &dated](char* buffer, std::size_t size) -> std::size_t {
    if (left > 0) {
      const std::size_t count = std::min(left, size);
      std::memset(buffer, '7', count);
      left -= count;
      return count;
    }
    if (!dated) {
      dated = true;
      const std::string_view tail = "\n2014-09-27\n";
      std::memcpy(buffer, tail.data(), tail.size());
      return tail.size();
    }
    return 0;
  });
  EXPECT_EQ(longline.ending.status, 1);
  EXPECT_EQ(longline.lines, 2U);
  EXPECT_LE(longline.ending.peakkb, limit) << "1,000 lines: " << small.ending.peakkb << " KiB";

  // A megabyte of random bytes (the same every run): as many lines out as in.
  std::mt19937 random(20140927);  // NOLINT(cert-msc32-c,cert-msc51-cpp): the same bytes every run
  std::size_t bytes = std::size_t{1} << 20U;
  std::size_t feeds = 0;
  bool last = false;  // the last byte was a line feed
  const Streamed noise = Stream([&](char* buffer, std::size_t size) -> std::size_t {
    const std::size_t count = std::min(bytes, size);
    for (std::size_t i = 0; i < count; ++i) {
      // One byte in 40 a line feed, so that most lines are short and are read.
      const auto byte = static_cast<char>(random() % 40 == 0 ? '\n' : random() % 256);
      buffer[i] = byte;
      feeds += byte == '\n' ? 1 : 0;
      last = byte == '\n';
    }
    bytes -= count;
    return count;
  });
  EXPECT_EQ(noise.ending.status, 1);
  EXPECT_EQ(noise.lines, feeds + (last ? 0 : 1));
  EXPECT_LE(noise.ending.peakkb, limit) << "1,000 lines: " << small.ending.peakkb << " KiB";
}

// Reads from `fd` onto `seen` until it ends with `answer`, for at most `limit`.
bool Await(int fd, std::string& seen, std::string_view answer, std::chrono::seconds limit) {
  const auto end = Clock::now() + limit;
  while (seen.size() < answer.size() ||
         seen.compare(seen.size() - answer.size(), answer.size(), answer) != 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    pollfd ready{fd, POLLIN, 0};
    if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
      return false;
    }
    std::array<char, 4096> buffer{};
    const ssize_t count = read(fd, buffer.data(), buffer.size());
    if (count <= 0) {
      return false;
    }
    seen.append(buffer.data(), static_cast<std::size_t>(count));
  }
  return true;
}

TEST(BatchStream, EachAnswerIsOutBeforeTheNextLineIsRead) {
  struct Exchange {
    std::string_view line;
    std::string_view answer;
  };
  const Exchange exchanges[] = {
      {"2014-09-27\n", "Saturday\n"},                                 // the quick path
      {"1970-01-01\n", "Thursday\n"}, {"2014 9 27\n", "Saturday\n"},  // the reader
      {"2014-13-01\n", "\n"},  // a bad line: its empty line too
      {"2015-W53-7\n", "Sunday\n"},   {"\n", "\n"},
      {"2000-02-29\n", "Tuesday\n"},
  };
  const Child child = Start(true);
  ASSERT_GE(child.pid, 0);
  std::string seen;
  std::size_t answered = 0;
  for (const Exchange& exchange : exchanges) {
    ASSERT_EQ(write(child.in, exchange.line.data(), exchange.line.size()),
              static_cast<ssize_t>(exchange.line.size()));
    if (!Await(child.out, seen, exchange.answer, std::chrono::seconds(20))) {
      break;
    }
    ++answered;
  }
  close(child.in);
  std::string rest;
  Await(child.out, rest, "\x01", std::chrono::seconds(20));  // to the end of the output
  std::string errors;
  Await(child.err, errors, "\x01", std::chrono::seconds(20));
  close(child.out);
  close(child.err);
  const Ending ending = Wait(child.pid);
  EXPECT_EQ(answered, std::size(exchanges))
      << "no answer to line " << answered + 1 << " while the program waited for the next";
  EXPECT_EQ(seen + rest, "Saturday\nThursday\nSaturday\n\nSunday\n\nTuesday\n");
  EXPECT_EQ(errors.find("weekday: -:4: invalid date '2014-13-01'"), 0U) << errors;
  EXPECT_EQ(ending.status, 1);
}

// A last line with no line feed, read into the block after a longer read:
// the bytes after it are those of the read before, and the quick loops must
// stop at its end, not read on into them (where they would find a line of
// the same form, the line feed of an earlier line just after it).
TEST(BatchStream, ALastLineIsReadNoFurtherThanItGoes) {
  struct Case {
    std::string_view line;  // repeated, then `last`, in one piece
    std::string_view last;
    std::string_view end;  // in a piece of its own, the input closed after it: a line and a last
    std::string_view answers;
  };
  const Case cases[] = {
      {"2014 9 27\n", "2014 9 28\n", "2014 9 27\n2014 9 2", "Sunday\nSaturday\nTuesday\n"},
      {"2014-09-27\n", "2014-09-28\n", "2014-09-27\n2014-09-2", "Sunday\nSaturday\nTuesday\n"},
  };
  for (const Case& c : cases) {
    const Child child = Start(false);
    ASSERT_GE(child.pid, 0);
    std::string first;
    for (int i = 0; i < 300; ++i) {
      first += c.line;
    }
    first += c.last;
    ASSERT_EQ(write(child.in, first.data(), first.size()), static_cast<ssize_t>(first.size()));
    std::string seen;
    // All of the first piece answered: it has been read, and the end comes in a read of its own.
    const bool answered = Await(child.out, seen, "Sunday\n", std::chrono::seconds(20));
    ASSERT_EQ(write(child.in, c.end.data(), c.end.size()), static_cast<ssize_t>(c.end.size()));
    close(child.in);
    Await(child.out, seen, "\x01", std::chrono::seconds(20));  // to the end of the output
    close(child.out);
    const Ending ending = Wait(child.pid);
    EXPECT_TRUE(answered) << c.line;
    std::string expected;
    for (int i = 0; i < 300; ++i) {
      expected += "Saturday\n";
    }
    EXPECT_EQ(seen, expected + std::string(c.answers)) << c.line;
    EXPECT_EQ(ending.status, 0) << c.line;
  }
}

// Answers of many lines in one read, more than the block holds: each goes
// in whole, the block handed on when the next may not fit.
TEST(BatchStream, AnswersFillTheBlockAndGoOnInTheNext) {
  struct Case {
    std::string_view line;
    std::string_view answer;
  };
  const Case cases[] = {
      {"2014 9 27\n", "2014-09-27 Saturday\n"},
      {"2014-09-27\n", "2014-09-27 Saturday\n"},
  };
  for (const Case& c : cases) {
    std::string input;
    std::string expected;
    for (int i = 0; i < 20000; ++i) {
      input += c.line;
      expected += c.answer;
    }
    const Outcome run = RunWith({"--format=%F %A", "-f", "-"}, input);
    EXPECT_EQ(run.out, expected) << c.line;
    EXPECT_EQ(run.status, 0) << c.line;
  }
}

}  // namespace
