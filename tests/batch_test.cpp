// The batch mode of the real binary: one line out for each line in, the
// messages for bad lines, the exit statuses, and input and output that
// cannot be used.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "process.h"

namespace {

// Lines of every kind, each answered in its place: blank lines and blanks
// around a date, CR LF, a bad line between good ones, three numbers, and a
// last line with no line feed.
TEST(BatchPipe, OneLineOutForEachLineIn) {
  const Outcome run = RunWith({"-f", "-"},
                              "2014-09-27\n"
                              "\n"
                              "   \t \n"
                              "  2014-W39-6\t\r\n"
                              "2014-02-30\n"
                              "2014 9 27\r\n"
                              "\r\n"
                              "bad \x1b[2J\xc3\xa9\n"
                              "2000-01-01");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, OnStdout("Saturday\n\n\nSaturday\n\nSaturday\n\n\nSaturday\n"));
  EXPECT_EQ(run.err,
            OnStdout("weekday: -:5: invalid date '2014-02-30': no day 30 in February 2014\n"
                     "weekday: -:8: invalid date 'bad \\x1b[2J\\xc3\\xa9': not a date\n"));
}

TEST(BatchPipe, ExitStatuses) {
  struct Case {
    std::string input;
    std::string out;
    int status;
  };
  const Case cases[] = {
      {"", "", 0},                                            // no line, nothing to say
      {"\n\n \n", "\n\n\n", 0},                               // blank lines are not errors
      {"2014-09-27\n2014 13 40\n", "Saturday\nMonday\n", 0},  // three numbers are never checked
      {"2014-09-27\nx\n", "Saturday\n\n", 1},
      {"x", "\n", 1},   // a last line without its line feed
      {"\r", "\n", 0},  // a CR alone is a blank line
  };
  for (const Case& c : cases) {
    const Outcome run = RunWith({"-f", "-"}, c.input);
    EXPECT_EQ(run.status, c.status) << c.input;
    EXPECT_EQ(run.out, OnStdout(c.out)) << c.input;
  }
}

// A long line is cut in its message; a line longer than any date can be
// (64 KiB) is not read whole, and the lines after it keep their places.
TEST(BatchPipe, LongLines) {
  const std::string long80(100, '7');
  const std::string huge(200000, 'x');
  const Outcome run =
      RunWith({"-f", "-"}, long80 + "\n" + huge + "\n2014-09-27\n" + huge + "2014-09-27", false, 0);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, OnStdout("\n\nSaturday\n\n"));
  EXPECT_EQ(run.err, OnStdout("weekday: -:1: invalid date '" + std::string(80, '7') +
                              "...': not a date\n"
                              "weekday: -:2: invalid date '" +
                              std::string(80, 'x') +
                              "...': line too long\n"
                              "weekday: -:4: invalid date '" +
                              std::string(80, 'x') + "...': line too long\n"));
  // Blanks around a date do not count toward the limit's cut: 60,000 of
  // them, then a date, is a date.
  const Outcome blanks = RunWith({"-f", "-"}, std::string(60000, ' ') + "2014-09-27\n");
  EXPECT_EQ(blanks.status, 0);
  EXPECT_EQ(blanks.out, OnStdout("Saturday\n"));
}

// A line of exactly the limit's 65,536 bytes is read, whatever its line end:
// a CR before the LF is the line's end, not one byte more of it, whether the
// line comes whole in one read, its CR the last byte of a read (after a first
// line of 65,535 bytes), or last in the file with no LF. One byte more is too
// long with CR LF as with LF.
TEST(Batch, LineAtTheLimitWithCrLf) {
  const std::string date = std::string(65526, ' ') + "2014-09-27";  // 65,536 bytes
  const std::string path = testing::TempDir() + "weekday-batch-limit.txt";
  struct Case {
    std::string input;
    std::string out;
    int status;
  };
  const Case cases[] = {
      {date + "\n", "Saturday\n", 0},
      {date + "\r\n", "Saturday\n", 0},
      {std::string(65534, ' ') + "\n" + date + "\r\n", "\nSaturday\n", 0},
      {date + "\r", "Saturday\n", 0},
      {" " + date + "\n", "\n", 1},
      {" " + date + "\r\n", "\n", 1},
  };
  for (const Case& c : cases) {
    {
      std::ofstream file(path, std::ios::binary);
      file << c.input;
    }
    const Outcome run = RunWith({"-f", path});
    EXPECT_EQ(run.status, c.status) << c.input.size();
    EXPECT_EQ(run.out, c.out) << c.input.size();
  }
  static_cast<void>(std::remove(path.c_str()));
}

// Named files: the three ways to name one, its name in the messages, and
// files that cannot be read.
TEST(Batch, Files) {
  const std::string path = testing::TempDir() + "weekday-batch-dates.txt";
  {
    std::ofstream file(path, std::ios::binary);
    file << "2014-09-27\nnope\n";
  }
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"-f", path}, {"-f" + path}, {"--file=" + path}, {"--file", path}}) {
    const Outcome run = RunWith(args);
    EXPECT_EQ(run.status, 1) << args[0];
    EXPECT_EQ(run.out, "Saturday\n\n") << args[0];
    EXPECT_EQ(run.err, "weekday: " + path + ":2: invalid date 'nope': not a date\n") << args[0];
  }
  static_cast<void>(std::remove(path.c_str()));
  const std::string hint = "Try 'weekday --help' for more information.\n";
  struct Bad {
    std::vector<std::string> args;
    std::string err;
  };
  const Bad bads[] = {
      {{"-f", path}, "weekday: " + path + ": No such file or directory\n"},
      {{"-f", "/"}, "weekday: /: Is a directory\n"},
      {{"-f", "/nonexistent/\x1b[2J"},
       "weekday: /nonexistent/\\x1b[2J: No such file or directory\n"},
      {{"-f"}, "weekday: option requires an argument -- 'f'\n" + hint},
      {{"--file"}, "weekday: option '--file' requires an argument\n" + hint},
      {{"-f", "-", "2014-09-27"}, "weekday: extra operand '2014-09-27'\n" + hint},
      {{"-f", "-", "--list-reforms"},
       "weekday: option '--file' does not go with '--list-reforms'\n" + hint},
      {{"--list-reforms", "--file=-"},
       "weekday: option '--file' does not go with '--list-reforms'\n" + hint},
  };
  for (const Bad& b : bads) {
    const Outcome run = RunWith(b.args, "2014-09-27\n");
    EXPECT_EQ(run.status, 1) << b.err;
    EXPECT_EQ(run.out, "") << b.err;
    EXPECT_EQ(run.err, b.err);
  }
}

// Standard output and standard error on one pipe, one file or one terminal:
// each message stands right after the answer to its line and before the next
// line's answer, across many blocks of output; apart, each output holds its
// own lines.
TEST(Batch, MessagesBetweenTheirAnswers) {
  const std::string path = testing::TempDir() + "weekday-batch-mixed.txt";
  const std::string both = testing::TempDir() + "weekday-batch-both.txt";
  std::string input;
  std::string answers;
  std::string messages;
  std::string together;
  std::size_t number = 0;  // of the last line added
  const auto add = [&](std::string_view line, std::string_view answer, std::string_view why,
                       std::string_view name) {
    ++number;
    input += std::string(line) + "\n";
    answers += answer;
    together += answer;
    if (!why.empty()) {
      const std::string message = "weekday: " + std::string(name) + ":" + std::to_string(number) +
                                  ": invalid date '" + std::string(line) +
                                  "': " + std::string(why) + "\n";
      messages += message;
      together += message;
    }
  };
  const auto build = [&](std::string_view name, int count) {
    number = 0;
    input.clear();
    answers.clear();
    messages.clear();
    together.clear();
    for (int i = 0; i < count; ++i) {
      add("2014-09-27", "Saturday\n", "", name);
      add("2014-02-30", "\n", "no day 30 in February 2014", name);
      add("2014 9 28", "Sunday\n", "", name);
      add(i % 2 == 0 ? "nope" : "2014-13-01", "\n", i % 2 == 0 ? "not a date" : "no month 13",
          name);
    }
  };
  build(path, 12000);
  {
    std::ofstream file(path, std::ios::binary);
    file << input;
  }
  const std::string program = "'" + ProgramCommand()[0] + "' -f '" + path + "'";
  for (const std::string& command :
       {program + " 2>&1 | cat > '" + both + "'", program + " > '" + both + "' 2>&1"}) {
    const int status = std::system(command.c_str());  // NOLINT(cert-env33-c): fixed text
    ASSERT_TRUE(WIFEXITED(status)) << command;
    EXPECT_EQ(WEXITSTATUS(status), command.find('|') == std::string::npos ? 1 : 0) << command;
    std::ifstream file(both, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    EXPECT_TRUE(text == together) << command << ": " << text.size() << " bytes, not "
                                  << together.size();
  }
  const Outcome apart = RunWith({"-f", path});
  EXPECT_EQ(apart.status, 1);
  EXPECT_TRUE(apart.out == answers);
  EXPECT_TRUE(apart.err == messages);
  static_cast<void>(std::remove(path.c_str()));
  static_cast<void>(std::remove(both.c_str()));

  // On a terminal, where each line feed arrives as CR LF; the input must fit
  // in its pipe.
  build("-", 1000);
  Terminal term = StartInTerminal(input, {"-f", "-"});
  std::string shown;
  for (const char c : together) {
    shown += c == '\n' ? "\r\n" : std::string(1, c);
  }
  EXPECT_TRUE(ReadUntil(term, shown.substr(shown.size() - 60)));  // the last line number too
  EXPECT_EQ(WaitEnd(term), 1 << 8);
  Collect(term, std::chrono::milliseconds(50));
  EXPECT_TRUE(term.seen == shown) << term.seen.size() << " bytes, not " << shown.size();
  Close(term);
}

// Standard output that cannot be written: a message, exit 1, and no hang
// even when the input has no end.
TEST(Batch, WriteErrors) {
  const std::string program = "'" + ProgramCommand()[0] + "'";
  const std::string err = testing::TempDir() + "weekday-batch-err.txt";
  for (const std::string& input :
       {std::string("printf '2014-09-27\\n'"), std::string("yes 2014-09-27 2>/dev/null")}) {
    std::string command = input;
    command += " | timeout 20 ";
    command += program;
    command += " -f - >/dev/full 2>";
    command += err;
    const int status = std::system(command.c_str());  // NOLINT(cert-env33-c): fixed text
    ASSERT_TRUE(WIFEXITED(status)) << command;
    EXPECT_EQ(WEXITSTATUS(status), 1) << command;
    std::ifstream file(err);
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "weekday: write error\n") << command;
  }
  static_cast<void>(std::remove(err.c_str()));
}

}  // namespace
