// The batch mode of the real binary: one line out for each line in, the
// messages for bad lines, the exit statuses, and input and output that
// cannot be used.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "process.h"

namespace {

// A scratch file's path, this process's own: other runs of the tests, in
// parallel, use the same folder.
std::string Scratch(std::string_view name) {
  return testing::TempDir() + "weekday-" + std::to_string(getpid()) + "-" + std::string(name);
}

// Writes `text` to the file at `path`, byte for byte.
void WriteFile(const std::string& path, std::string_view text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
}

// Runs `weekday -f PATH 2>&1` through one pipe, as a shell does: what
// comes out in `both`; returns the exit status (-1 when it did not exit).
int BothThroughOnePipe(const std::string& path, std::string& both) {
  const std::string command = "'" + ProgramCommand()[0] + "' -f '" + path + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");  // NOLINT(cert-env33-c): fixed text
  if (pipe == nullptr) {
    return -1;
  }
  std::array<char, 4096> buffer{};
  for (std::size_t count = 0; (count = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
    both.append(buffer.data(), count);
  }
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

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

// Names beyond ASCII come out as their UTF-8 bytes, also where the 64 KiB
// block of output ends inside a character: 4,369 lines of "Суббота\n" (15
// bytes) fill the first block but for one byte, the first of the next line's
// "С". The dates come from a file, read in blocks without a flush between
// them, so that the output's blocks are full ones (from standard input the
// output is flushed whenever the program waits for more).
TEST(BatchPipe, NamesAcrossBlocks) {
  const std::string path = testing::TempDir() + "weekday-batch-names.txt";
  std::string out;
  {
    std::ofstream file(path, std::ios::binary);
    for (int i = 0; i < 4380; ++i) {
      file << "2014-09-27\n";
      out += "Суббота\n";
    }
  }
  const Outcome run = RunWith({"--lang=ru", "-f", path});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, OnStdout(out));
  static_cast<void>(std::remove(path.c_str()));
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
  // The cut: a bad line of 80 bytes is shown whole, one of 81 is cut.
  const std::string z80(80, 'z');
  const Outcome cut = RunWith({"-f", "-"}, z80 + "\n" + z80 + "z\n");
  EXPECT_EQ(cut.out, OnStdout("\n\n"));
  EXPECT_EQ(cut.err, OnStdout("weekday: -:1: invalid date '" + z80 +
                              "': not a date\n"
                              "weekday: -:2: invalid date '" +
                              z80 + "...': not a date\n"));
  // Blanks around a date do not count toward the limit's cut: 60,000 of
  // them, then a date, is a date.
  const Outcome blanks = RunWith({"-f", "-"}, std::string(60000, ' ') + "2014-09-27\n");
  EXPECT_EQ(blanks.status, 0);
  EXPECT_EQ(blanks.out, OnStdout("Saturday\n"));
}

// A UTF-8 byte-order mark before the first line is skipped, whichever way
// that line is read; anywhere else it is bytes that are no date, and so is a
// mark cut short.
TEST(BatchPipe, ByteOrderMark) {
  const std::string mark = "\xef\xbb\xbf";
  const std::string shown = R"(\xef\xbb\xbf2014-09-27)";  // the mark before a date, escaped
  struct Case {
    std::string input;
    std::string out;
    std::string err;
  };
  const Case cases[] = {
      {mark + "2014-09-27\n2014-09-28\n", "Saturday\nSunday\n", ""},  // the quick path
      {mark + "2014 9 27\r\n", "Saturday\n", ""},                     // the reader
      {mark + "\t2014-W39-6", "Saturday\n", ""},                      // blanks after it, no LF
      {mark, "", ""},
      {mark + "\n", "\n", ""},
      {mark + mark + "2014-09-27\n", "\n",
       "weekday: -:1: invalid date '" + shown + "': not a date\n"},
      {" " + mark + "2014-09-27\n", "\n",
       "weekday: -:1: invalid date '" + shown + "': not a date\n"},
      {"2014-09-27\n" + mark + "2014-09-27\n", "Saturday\n\n",
       "weekday: -:2: invalid date '" + shown + "': not a date\n"},
      {"\xef\xbb"
       "2014-09-27\n",
       "\n", "weekday: -:1: invalid date '\\xef\\xbb2014-09-27': not a date\n"},
      {"\xef\xbb", "\n", "weekday: -:1: invalid date '\\xef\\xbb': not a date\n"},
  };
  for (const Case& c : cases) {
    const Outcome run = RunWith({"-f", "-"}, c.input);
    EXPECT_EQ(run.status, c.err.empty() ? 0 : 1) << c.input;
    EXPECT_EQ(run.out, OnStdout(c.out)) << c.input;
    EXPECT_EQ(run.err, OnStdout(c.err)) << c.input;
  }
}

// The mark a byte at a time, each read on its own: still the mark when whole,
// still no date when cut short.
TEST(Batch, ByteOrderMarkInPieces) {
  struct Case {
    std::vector<std::string> pieces;
    std::string out;
    int status;
  };
  const Case cases[] = {
      {{"\xef", "\xbb", "\xbf", "2014-09-27\n"}, "Saturday\n", 0},
      {{"\xef", "\xbb", "\n2014-09-27\n"}, "\nSaturday\n", 1},
  };
  for (const Case& c : cases) {
    const Outcome run = RunInPieces(c.pieces, std::chrono::milliseconds(100),
                                    std::chrono::seconds(60), {"-f", "-"});
    EXPECT_EQ(run.status, c.status) << c.out;
    EXPECT_EQ(run.out, c.out) << c.out;
  }
}

// A byte that is not a blank before a good date makes its line bad, and only
// that line: first, between others, and last without a line feed. A blank
// before a date, even one alone, is taken off whole, and the date is read as
// it is, not a byte short.
TEST(BatchPipe, BytesBeforeADate) {
  struct Stray {
    std::string byte;
    std::string shown;  // as a message shows it
  };
  const Stray strays[] = {
      {"x", "x"}, {"\x01", "\\x01"}, {"\v", "\\x0b"}, {"\x7f", "\\x7f"}, {"\xff", "\\xff"}};
  for (const Stray& stray : strays) {
    const std::string line = stray.byte + "2014-09-27";
    std::string input = line;  // lines 1, 3 and 5
    input += "\n2014-09-27\n";
    input += line;
    input += "\n2014-09-27\n";
    input += line;
    const Outcome run = RunWith({"-f", "-"}, input);
    std::string err;
    for (const char* number : {"1", "3", "5"}) {
      err += "weekday: -:" + std::string(number) + ": invalid date '" + stray.shown +
             "2014-09-27': not a date\n";
    }
    EXPECT_EQ(run.status, 1) << stray.shown;
    EXPECT_EQ(run.out, OnStdout("\nSaturday\n\nSaturday\n\n")) << stray.shown;
    EXPECT_EQ(run.err, OnStdout(err)) << stray.shown;
  }
  // One blank, or a tab, before a date (here after a line of the quick path,
  // and as the first and the last line), and nothing read but that date.
  const Outcome blanks = RunWith({"-f", "-"},
                                 " 2014-09-27\n2014-09-27\n 2014-09-27\n\t2014-09-28\n"
                                 "2014-09-27\n 1999-12-31 \n\t2014-09-29");
  EXPECT_EQ(blanks.status, 0) << blanks.err;
  EXPECT_EQ(blanks.out,
            OnStdout("Saturday\nSaturday\nSaturday\nSunday\nSaturday\nFriday\nMonday\n"));
}

// A line of exactly the limit's 65,536 bytes is read, whatever its line end:
// a CR before the LF is the line's end, not one byte more of it, whether the
// line comes whole in one read, its CR the last byte of a read (after a first
// line of 65,535 bytes), or last in the file with no LF, or after a byte-order
// mark. One byte more is too long with CR LF as with LF.
TEST(Batch, LineAtTheLimitWithCrLf) {
  const std::string date = std::string(65526, ' ') + "2014-09-27";  // 65,536 bytes
  const std::string path = Scratch("batch-limit.txt");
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
      {"\xef\xbb\xbf" + date + "\n", "Saturday\n", 0},  // a byte-order mark is not counted
      {" " + date + "\n", "\n", 1},
      {" " + date + "\r\n", "\n", 1},
  };
  for (const Case& c : cases) {
    WriteFile(path, c.input);
    const Outcome run = RunWith({"-f", path});
    EXPECT_EQ(run.status, c.status) << c.input.size();
    EXPECT_EQ(run.out, c.out) << c.input.size();
  }
  static_cast<void>(std::remove(path.c_str()));
}

// From a file each read fills the whole buffer (2 x 65,536 bytes): the rest
// of a line longer than that is no line of its own, even where a read starts
// with it, and a line over the limit that came whole in one read is shown
// from its start, cut.
TEST(Batch, LongLinesFromAFile) {
  const std::string path = Scratch("batch-long.txt");
  const std::string date = "2014-09-27";
  const std::string whole = date + std::string(70000, 'y');
  struct Case {
    std::string input;
    std::string out;
    std::string shown;  // of the first line, in its message
  };
  const Case cases[] = {
      {std::string(131072, 'x') + date + "\n" + date + "\n", "\nSaturday\n", std::string(80, 'x')},
      {std::string(262144, 'x') + date + "\n" + date + "\n", "\nSaturday\n", std::string(80, 'x')},
      {std::string(200000, 'x') + date + "\n" + date, "\nSaturday\n", std::string(80, 'x')},
      {whole + "\n" + date + "\n", "\nSaturday\n", whole.substr(0, 80)},
  };
  for (const Case& c : cases) {
    WriteFile(path, c.input);
    const Outcome run = RunWith({"-f", path});
    EXPECT_EQ(run.status, 1) << c.input.size();
    EXPECT_EQ(run.out, c.out) << c.input.size();
    EXPECT_EQ(run.err,
              "weekday: " + path + ":1: invalid date '" + c.shown + "...': line too long\n")
        << c.input.size();
  }
  static_cast<void>(std::remove(path.c_str()));
}

// The quick path of the commonest lines answers only for the default format,
// %A alone: text around the name, or another field, is written as the format
// has it.
TEST(BatchPipe, FormatsAroundTheName) {
  struct Case {
    std::string format;
    std::string out;
  };
  const Case cases[] = {
      {"%A", "Saturday\nSunday\n"},
      {"%A!", "Saturday!\nSunday!\n"},
      {"<%A", "<Saturday\n<Sunday\n"},
      {"%A%A", "SaturdaySaturday\nSundaySunday\n"},
      {"%a", "Sat\nSun\n"},
      {"%u", "6\n7\n"},
  };
  for (const Case& c : cases) {
    const Outcome run = RunWith({"--format=" + c.format, "-f", "-"}, "2014-09-27\n2014-09-28\n");
    EXPECT_EQ(run.status, 0) << c.format;
    EXPECT_EQ(run.out, OnStdout(c.out)) << c.format;
  }
}

// Standard output and error on one pipe (2>&1): each message stands right
// after its line's empty answer, before the next line's answer, whether that
// line came through the quick path or the reader.
TEST(Batch, MessagesInOrderWithTheAnswers) {
  const std::string path = Scratch("batch-mixed.txt");
  WriteFile(path, "2014-09-27\nx\n2014-09-28\n2014-02-30\n2014 9 29\n2014-W54-1\n2014-09-30");
  std::string both;
  EXPECT_EQ(BothThroughOnePipe(path, both), 1);
  const std::string at = "weekday: " + path + ":";
  EXPECT_EQ(both, "Saturday\n\n" + at +
                      "2: invalid date 'x': not a date\n"
                      "Sunday\n\n" +
                      at +
                      "4: invalid date '2014-02-30': no day 30 in February 2014\n"
                      "Monday\n\n" +
                      at +
                      "6: invalid date '2014-W54-1': no week 54 in 2014 (it has 52)\n"
                      "Tuesday\n");
  static_cast<void>(std::remove(path.c_str()));
}

// Bad lines of every length up to 20 bytes, each with a byte to escape
// (a control character, DEL, a byte beyond ASCII, a backslash) at every place,
// or with none: their messages, through 2>&1, as escaped byte by byte.
TEST(Batch, BadLinesEscapedAtEveryLengthAndPlace) {
  const auto escaped = [](std::string_view text) {
    std::string shown;
    for (const char c : text) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 0x20 || byte >= 0x7f) {
        constexpr std::string_view hex = "0123456789abcdef";
        shown += "\\x";
        shown += hex[byte >> 4U];
        shown += hex[byte & 0xfU];
      } else {
        shown += byte == '\\' ? std::string("\\\\") : std::string(1, c);
      }
    }
    return shown;
  };
  const std::string path = Scratch("batch-escaped.txt");
  std::string input;
  std::vector<std::string> texts;
  for (std::size_t size = 1; size <= 20; ++size) {
    texts.emplace_back(size, 'a');
    for (std::size_t at = 0; at < size; ++at) {
      for (const char odd : {'\x01', '\x7f', '\xc3', '\\'}) {
        std::string text(size, 'a');
        text[at] = odd;
        texts.push_back(text);
      }
    }
  }
  std::string expected;
  const std::string head = "weekday: " + path + ":";
  for (std::size_t i = 0; i < texts.size(); ++i) {
    input += texts[i] + "\n";
    expected += "\n" + head + std::to_string(i + 1) + ": invalid date '" + escaped(texts[i]) +
                "': not a date\n";
  }
  WriteFile(path, input);
  std::string both;
  EXPECT_EQ(BothThroughOnePipe(path, both), 1);
  EXPECT_EQ(both, expected);
  static_cast<void>(std::remove(path.c_str()));
}

// Named files: the three ways to name one, its name in the messages, and
// files that cannot be read.
TEST(Batch, Files) {
  const std::string path = Scratch("batch-dates.txt");
  WriteFile(path, "2014-09-27\nnope\n");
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
  const std::string path = Scratch("batch-mixed.txt");
  const std::string both = Scratch("batch-both.txt");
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
  std::string piped = program;
  piped += " 2>&1 | cat > '";
  piped += both;
  piped += "'";
  std::string filed = program;
  filed += " > '";
  filed += both;
  filed += "' 2>&1";
  for (const std::string& command : {piped, filed}) {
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
  const std::string err = Scratch("batch-err.txt");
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
  // From a file: one message whether the answers fail to go out while the
  // input lasts or at its end (a last line without a line feed).
  const std::string path = Scratch("batch-full.txt");
  for (const std::string input :
       {"2014-09-27\n2014 9 28\n", "2014-09-27", "2014-09-27\n2014 9 28"}) {
    WriteFile(path, input);
    const Outcome run =
        RunWith(Stream::Pipe, "", Stream::DevFull, std::chrono::seconds(60), {"-f", path});
    EXPECT_EQ(run.status, 1) << input;
    EXPECT_EQ(run.err, "weekday: write error\n") << input;
  }
  static_cast<void>(std::remove(path.c_str()));
}

}  // namespace

// The commonest written dates and plain input formats have a shortcut in the
// batch; every line of every form, good or bad, in several languages,
// reforms and formats, must come out as the one-shot answers it (which has
// none): the same answer, or the same reason in its line's message. Every
// other line ends in CR LF. (Not under Wine, where some four hundred runs
// of the one-shot take a minute: the shortcuts have no platform detail.)
TEST(Batch, WrittenDatesAsTheOneShotReadsThem) {
  const std::vector<std::string> lines = {
      "2014-09-27T10:15:00+02:00",
      "2014-09-27T10:15:00.123Z",
      "2014-09-27 10:15:00 -05:30",
      "2014-09-27T10:15,5",
      "2014-09-27T24:00",
      "2014-09-27T10:60",
      "2014-09-27T10:15:61",
      "2014-09-45T10:15:00Z",
      "2014-13-01T10:15Z",
      "2014-09-27T1015Z",
      "2014-09-27T1:15",
      "2014-09-27T10:15Z+02:00",
      "2014-09-27T10:15+24:00",
      "1582-10-10T12:00",
      "2014-09-27T23:59:60-23:59",
      "2014-09-27T24:00:00Z",
      "2014-09-27T10:60:00,5+02:00",
      "2014-09-27T10:15:00+24:00",
      "2014-09-27T10:15:00-02:60",
      "2014-09-27T10:15:00.Z",
      "2014-09-27T10:15:00+0200",
      "2014-09-27T10:15:00+02:000",
      "2014-09-31T10:15:00ZZ",
      "2014-02-29T10:15:00.5Z",
      "Sat, 27 Sep 2014 10:15:00 +0200",
      "Sun, 27 Sep 2014 10:15:00 +0200",
      "Sat, 27 Sep 2014 10:15:00 +0200 (CEST)",
      "Sat 27 Sep 2014 10:15 pm",
      "27 September 2014",
      "September 27, 2014",
      "27. September 2014",
      "27. M\xc3\x84RZ 2014",
      "27 Sept. 2014",
      "27 \xd1\x81\xd0\xb5\xd0\xbd\xd1\x82\xd1\x8f\xd0\xb1\xd1\x80\xd1\x8f 2014",
      "27 \xd0\xa1\xd0\x95\xd0\x9d\xd0\xa2\xd0\xaf\xd0\x91\xd0\xa0\xd0\xaf 2014",
      "27\xc2\xa0September 2014",
      "31 February 2014",
      "29 February 1900",
      "5 October 1582",
      "27 Sep 12014",
      "27 Sep 0014",
      "2014 Sep 27",
      "27,, Sep 2014",
      "27 Sep 2014 10.15",
      "mar 27 2014",
      "27 Sht 2014",
      "27.09.2014",
      "45.09.2014",
      "27.09.2014.",
      "27.9.14",
      "2014.09.27",
      "27/09/2014",
      "2/9/2014",
      "27/09/0014",
      "05/06/2014",
      "27-09-2014",
      "27/0a/2014",
      "2a/09/2014",
      "27/09/20140",
      "31/04/2014",
      "27/09/+2014",
      "09/27/2014",
      "2014-09-27",
      "30/02/2014",
      "4/10/1582",
      "30 September 1752",
      "1752-12-31T12:00",
      "31.12.1582",
      "12/31/1582",
      "31/12/1582",
      // What the reader refuses or reads beside the shortcuts' forms.
      "2014-09-27t10:15Z",
      "2014-09-27T10:15z",
      "2014-09-27T10:15Zsat",
      "2014-09-27T10:15+02:00of",
      "2014-09-27T10:15ZPM",
      "27 Sep 2014 10:15Z PM",
      "2014-09-27 1015",
      "20140927 10:15",
      "20140927 Sat",
      "27-09-14",
      "27 Sep 2014 of",
      "the 27th of September 2014",
      "27 Sep 1000000",
      "Fri, 01 Apr -96761 00:53:51 GMT",
      "27. sep. kl. 2014",
      "27. sep. 2014 kl. 10.15",
  };
  const std::vector<std::vector<std::string>> options = {
      {},
      {"--lang=de"},
      {"--lang=ru"},
      {"--lang=nb"},
      {"--lang=es", "--reform=julian"},
      {"--reform=1752", "--format=%F %j %G-W%V-%u %A"},
      {"-i", "%d/%m/%Y"},
      {"-i", "%m/%d/%Y", "-i", "%d/%m/%Y", "--format=%j"},
      {"--lang=de", "--format=%a %d.%m.%Y (%F) %A"},
      {"-i", "%d/%m/%Y", "--format=%Y %m %d"},
      {"-i", "%e.%m.%Y", "--format=%F"},
  };
  for (const auto& option : options) {
    std::string input;
    std::string out;
    std::string err;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      input += lines[i] + (i % 2 == 0 ? "\n" : "\r\n");
      std::vector<std::string> args = option;
      args.push_back(lines[i]);
      const Outcome one = RunWith(args);
      if (one.status == 0) {
        out += one.out;
        continue;
      }
      constexpr std::string_view start = "weekday: ";
      ASSERT_EQ(one.err.substr(0, start.size()), start) << lines[i];
      out += OnStdout("\n");
      err += OnStdout("weekday: -:" + std::to_string(i + 1) + ": " +
                      one.err.substr(start.size(), one.err.find('\n') - start.size()) + "\n");
    }
    std::vector<std::string> args = option;
    args.insert(args.end(), {"-f", "-"});
    const Outcome batch = RunWith(args, input);
    std::string shown;
    for (const std::string& arg : option) {
      shown += arg + " ";
    }
    EXPECT_EQ(batch.status, err.empty() ? 0 : 1) << shown;
    EXPECT_EQ(batch.out, out) << shown;
    EXPECT_EQ(batch.err, err) << shown;
  }
}
