// The command line of the real binary, through pipes: the one-shot, --help,
// --version and every kind of error (standard output, standard error, exit
// status), the one-shot against the dialogue, and the dialogue under
// --reform, byte for byte.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <string>
#include <vector>

#include "dialogue_texts.h"
#include "process.h"

namespace {

using Args = std::vector<std::string>;

struct Case {
  Args args;
  std::string out;  // standard output, with "\n" line ends
  std::string err;  // standard error, the same
  int status;
};

// Runs each case with a date and a "no" waiting on standard input, which a
// command that is not the dialogue must leave unread.
void Expect(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    const Outcome run = RunWith(c.args, "2014 9 27\nn\n");
    EXPECT_TRUE(run.exited) << Describe(c.args);
    EXPECT_EQ(run.status, c.status) << Describe(c.args);
    EXPECT_EQ(run.out, OnStdout(c.out)) << Describe(c.args);
    EXPECT_EQ(run.err, OnStdout(c.err)) << Describe(c.args);
  }
}

std::string Error(const std::string& message) {
  return "weekday: " + message + "\nTry 'weekday --help' for more information.\n";
}

// The version is project()'s, as the program's is.
const std::string version = "weekday " WEEKDAY_VERSION
                            "\n"
                            "Copyright (C) 2026 the weekday developers\n"
                            "License: MIT\n";

// A few of each mode, and errors: the Windows build runs these too. Text
// beyond ASCII reaches the parser as its UTF-8 bytes on every platform, so
// full-width digits and minus signs are not numbers or options (a conversion
// through a code page would "best fit" them to ASCII), and every message
// shows the same escaped bytes.
TEST(OneShot, EachMode) {
  Expect({
      {{"2014", "9", "27"}, "Saturday\n", "", 0},
      {{"-150", "6", "10"}, "Monday\n", "", 0},
      {{"--reform=julian", "1066", "10", "14"}, "Saturday\n", "", 0},
      {{"--reform=1582", "1582", "10", "4"}, "Thursday\n", "", 0},
      {{"--version"}, version, "", 0},
      {{"2014-9-27"}, "Saturday\n", "", 0},
      {{"2014-W39-6"}, "Saturday\n", "", 0},
      // Names beyond ASCII: their UTF-8 bytes, built in, on every platform.
      {{"--lang=RU", "2014-09-27"}, "Суббота\n", "", 0},
      {{"--lang", "el", "--format=%A %a", "2014-09-27"}, "Σάββατο Σαβ\n", "", 0},
      {{"--lang=cs", "--format=%A %a", "2014-09-25"}, "Čtvrtek Čt\n", "", 0},
      {{"--lang=hu", "2014-09-22"}, "hétfő\n", "", 0},
      {{"2014-02-30"}, "", Error("invalid date '2014-02-30': no day 30 in February 2014"), 1},
      {{"--reform=1918-2-30", "1918", "2", "1"},
       "",
       Error("no such date '1918-2-30' for '--reform'"),
       1},
      // 2014 in full-width digits (U+FF12 U+FF10 U+FF11 U+FF14).
      {{"\xef\xbc\x92\xef\xbc\x90\xef\xbc\x91\xef\xbc\x94", "9", "27"},
       "",
       Error(R"(invalid year '\xef\xbc\x92\xef\xbc\x90\xef\xbc\x91\xef\xbc\x94')"),
       1},
      // The full-width hyphen-minus (U+FF0D) makes no number and no option.
      {{"\xef\xbc\x8d"
        "150",
        "6", "10"},
       "",
       Error(R"(invalid year '\xef\xbc\x8d150')"),
       1},
      {{"\xef\xbc\x8d\xef\xbc\x8dhelp"},
       "",
       Error(R"(invalid date '\xef\xbc\x8d\xef\xbc\x8dhelp': not a date)"),
       1},
      {{"--reform=1918\xef\xbc\x8d"
        "2\xef\xbc\x8d"
        "14",
        "1918", "2", "1"},
       "",
       Error(R"(invalid argument '1918\xef\xbc\x8d2\xef\xbc\x8d14' for '--reform')"),
       1},
      // A letter of a code page (U+00E9) and one of none (U+65E5): UTF-8 too.
      {{"-\xc3\xa9"}, "", Error(R"(invalid option -- '\xc3')"), 1},
      {{"\xe6\x97\xa5", "1", "1"}, "", Error(R"(invalid year '\xe6\x97\xa5')"), 1},
      // Blanks, quotes and backslashes stay in their argument.
      {{"a b", "1", "1"}, "", Error("invalid year 'a b'"), 1},
      {{"a\"b\\", "1", "1"}, "", Error(R"(invalid year 'a"b\\')"), 1},
  });
}

TEST(OneShot, NumbersAndOptions) {
  Expect({
      {{"+2014", "+09", "027"}, "Saturday\n", "", 0},
      {{"--", "-150", "6", "10"}, "Monday\n", "", 0},
      {{"2014", "13", "40"}, "Monday\n", "", 0},      // nothing checked, as in the dialogue
      {{"2014", "-9", "-27"}, "Wednesday\n", "", 0},  // as the dialogue reads 2014-9-27
      {{"-2147483648", "2147483647", "-2147483648"}, "Wednesday\n", "", 0},
      {{"2014", "9", "27", "--reform=julian"}, "Friday\n", "", 0},  // options anywhere
      {{"--reform", "1752", "1752", "9", "2"}, "Wednesday\n", "", 0},
      {{"--reform=julian", "--reform=iso", "1066", "10", "14"}, "Sunday\n", "", 0},  // the last
      {{"--reform=gregorian", "1582", "10", "4"}, "Monday\n", "", 0},
      {{"--reform=1752", "1752", "9", "14"}, "Thursday\n", "", 0},
      {{"--reform=1918-02-14", "1918", "1", "31"}, "Wednesday\n", "", 0},
      {{"--reform=1918-2-14", "1918", "2", "14"}, "Thursday\n", "", 0},
      {{"--reform=1582", "1582", "10", "10"}, "Wednesday\n", "", 0},  // the gap is Julian
      {{"--reform=2000-2-29", "2000", "2", "29"}, "Tuesday\n", "", 0},
      // The names in any case (the last --reform counts: ISO undoes julian).
      {{"--reform=Julian", "1066", "10", "14"}, "Saturday\n", "", 0},
      {{"--reform=JULIAN", "1066", "10", "14"}, "Saturday\n", "", 0},
      {{"--reform=julian", "--reform=Gregorian", "1066", "10", "14"}, "Sunday\n", "", 0},
      {{"--reform=julian", "--reform=ISO", "1066", "10", "14"}, "Sunday\n", "", 0},
      {{"--reform=julian", "--reform", "iSo", "1066", "10", "14"}, "Sunday\n", "", 0},
      // -f's value may stand in its argument; a language's code is read in any case.
      {{"-f-"}, "Saturday\n\n", "weekday: -:2: invalid date 'n': not a date\n", 1},
      {{"--lang=DA", "2014-09-27"}, "lørdag\n", "", 0},
      // A '-' and a digit is a number, however short: year 0, 1 BC.
      {{"-0", "1", "1"}, "Saturday\n", "", 0},
      {{"-00", "1", "1"}, "Saturday\n", "", 0},
      {{"1", "1", "-0"}, "Sunday\n", "", 0},
      {{"-0"}, "", Error("missing month after '-0'"), 1},
      // '--' alone ends the options and leaves no operand: the dialogue.
      {{"--"}, Cycle("2014-9-27: Saturday") + farewell, "", 1},
  });
}

TEST(OneShot, Errors) {
  Expect({
      {{"--foo"}, "", Error("unrecognized option '--foo'"), 1},
      {{"--x"}, "", Error("unrecognized option '--x'"), 1},
      {{"-x"}, "", Error("invalid option -- 'x'"), 1},
      {{"-+"}, "", Error("invalid option -- '+'"), 1},
      {{"-+1", "1", "1"}, "", Error("invalid option -- '+'"), 1},
      {{"--reform=julian", "-x", "1", "2", "3"}, "", Error("invalid option -- 'x'"), 1},
      {{"--help=all"}, "", Error("option '--help' doesn't allow an argument"), 1},
      {{"--reform"}, "", Error("option '--reform' requires an argument"), 1},
      {{"--reform=Julians"}, "", Error("invalid argument 'Julians' for '--reform'"), 1},
      {{"--reform=JULIA"}, "", Error("invalid argument 'JULIA' for '--reform'"), 1},
      {{"--reform=IS0"}, "", Error("invalid argument 'IS0' for '--reform'"), 1},
      {{"--reform="}, "", Error("invalid argument '' for '--reform'"), 1},
      {{"--reform=1918-2"}, "", Error("invalid argument '1918-2' for '--reform'"), 1},
      {{"--reform=1918-+2-14"}, "", Error("invalid argument '1918-+2-14' for '--reform'"), 1},
      {{"--reform=1918-2-14x"}, "", Error("invalid argument '1918-2-14x' for '--reform'"), 1},
      {{"--reform=18-2-14"}, "", Error("invalid argument '18-2-14' for '--reform'"), 1},
      {{"--reform=2100-2-29"}, "", Error("no such date '2100-2-29' for '--reform'"), 1},
      {{"--reform=-100-2-29"}, "", Error("no such date '-100-2-29' for '--reform'"), 1},
      {{"--reform=2014-13-1"}, "", Error("no such date '2014-13-1' for '--reform'"), 1},
      {{"--reform=2014-9-0"}, "", Error("no such date '2014-9-0' for '--reform'"), 1},
      {{"2014", "9"}, "", Error("missing day after '9'"), 1},
      {{"2014"}, "", Error("missing month after '2014'"), 1},
      {{"1", "2", "3", "4"}, "", Error("extra operand '4'"), 1},
      {{"2147483648", "1", "1"}, "", Error("invalid year '2147483648'"), 1},
      {{"1", "1", "-2147483649"}, "", Error("invalid day '-2147483649'"), 1},
      {{"2014", "9x", "27"}, "", Error("invalid month '9x'"), 1},
      {{" 2014", "9", "27"}, "", Error("invalid year ' 2014'"), 1},
      {{"2014", "9", ""}, "", Error("invalid day ''"), 1},
      {{"-", "9", "27"}, "", Error("invalid year '-'"), 1},
      {{"--", "--help", "9", "27"}, "", Error("invalid year '--help'"), 1},
      {{"2014\n9", "27"}, "", Error("invalid year '2014\\x0a9'"), 1},  // still one line
      // Bytes beyond ASCII too: U+0085 ends a line and U+009B starts a control
      // sequence on a terminal, and a lone byte of a character is no text.
      {{"1\xc2\x85x", "9", "27"}, "", Error("invalid year '1\\xc2\\x85x'"), 1},
      {{"\xc2\x9b\x32J", "9", "27"}, "", Error("invalid year '\\xc2\\x9b2J'"), 1},  // CSI 2 J
      {{"-\xc3\xa9"}, "", Error("invalid option -- '\\xc3'"), 1},
      {{"--reform=\x9b\x32J"}, "", Error("invalid argument '\\x9b2J' for '--reform'"), 1},
  });
}

// The options' forms, as one table of them reads them: a long option's
// value after '=' or in the next argument, a short one's in its argument or
// the next, whatever it starts with; no abbreviation and no bundled letters;
// a '-' and a digit is an operand unless it is a short option's whole name.
TEST(OneShot, OptionForms) {
  Expect({
      {{"--lang", "de", "2014-09-27"}, "Samstag\n", "", 0},
      {{"-i%d.%m.%Y", "27.09.2014"}, "Saturday\n", "", 0},
      {{"--input-format", "%d/%m/%Y", "27/09/2014"}, "Saturday\n", "", 0},
      {{"--format", "%F %a", "-i", "%d/%m/%Y", "27/09/2014"}, "2014-09-27 Sat\n", "", 0},
      {{"--reform", "--help"}, "", Error("invalid argument '--help' for '--reform'"), 1},
      {{"--lan=de", "2014-09-27"}, "", Error("unrecognized option '--lan=de'"), 1},
      {{"--list-reforms=x"}, "", Error("option '--list-reforms' doesn't allow an argument"), 1},
      {{"-mw"}, "", Error("invalid option -- 'm'"), 1},
      {{"-i"}, "", Error("option requires an argument -- 'i'"), 1},
      {{"--input-format"}, "", Error("option '--input-format' requires an argument"), 1},
      {{"-3x"}, "", Error("invalid date '-3x': not a date"), 1},
  });
}

// Options that do not go together: the mode comes from the options that ask
// for one (a grid over the listing over -f) or else from a date, and the
// first argument given that does not fit it is the one named.
TEST(OneShot, TheFirstMisfitIsNamed) {
  const std::string grid = "needs '--month', '--three' or '--year'";
  Expect({
      {{"--list-reforms", "--format=%F", "-i", "%F"},
       "",
       Error("option '--format' does not go with '--list-reforms'"),
       1},
      {{"--list-reforms", "-i", "%F", "--format=%F"},
       "",
       Error("option '--input-format' does not go with '--list-reforms'"),
       1},
      {{"--list-reforms", "--reform=GB", "1"},
       "",
       Error("option '--reform' does not go with '--list-reforms'"),
       1},
      {{"--list-reforms", "1", "--reform=GB"}, "", Error("extra operand '1'"), 1},
      {{"-f", "-", "--month", "--list-reforms"},
       "",
       Error("option '--file' does not go with '--month'"),
       1},
      {{"-y", "-i", "%F", "--format=%F"},
       "",
       Error("option '--input-format' does not go with '--year'"),
       1},
      {{"-w", "--week-start=1"}, "", Error("option '--week-numbers' " + grid), 1},
      {{"--week-start=1", "-w", "-f", "-"}, "", Error("option '--week-start' " + grid), 1},
      {{"-f", "-", "1", "-w"}, "", Error("extra operand '1'"), 1},
      {{"--list-reforms", "-w"}, "", Error("option '--week-numbers' " + grid), 1},
      {{"--format=%F", "-i", "%F"}, "", Error("option '--format' needs a date or '--file'"), 1},
      {{"-i", "%F", "--format=%F"},
       "",
       Error("option '--input-format' needs a date or '--file'"),
       1},
  });
}

// An ISO date and more operands: a good date is followed by an extra
// operand, a bad one is reported for its own fault; a number (even one that
// is also a basic date) or a text of no date's form is a year.
TEST(OneShot, DateAndMoreOperands) {
  Expect({
      {{"2014-09-27", "2014-09-28"}, "", Error("extra operand '2014-09-28'"), 1},
      {{"2014W396", "9", "27"}, "", Error("extra operand '9'"), 1},
      {{"2014-02-30", "1"}, "", Error("invalid date '2014-02-30': no day 30 in February 2014"), 1},
      {{"2014-W53-1", "9", "27"},
       "",
       Error("invalid date '2014-W53-1': no week 53 in 2014 (it has 52)"),
       1},
      {{"2014-366", "1"}, "", Error("invalid date '2014-366': no day 366 in 2014"), 1},
      // However many operands follow.
      {{"2014-09-27", "1", "2", "3"}, "", Error("extra operand '1'"), 1},
      {{"2014-02-30", "1", "2", "3"},
       "",
       Error("invalid date '2014-02-30': no day 30 in February 2014"),
       1},
      {{"1", "x", "3", "4"}, "", Error("extra operand '4'"), 1},
      {{"2014-09-27x", "1"}, "", Error("invalid date '2014-09-27x': text after the date"), 1},
      {{"2147483648-1-1", "1"}, "", Error("invalid date '2147483648-1-1': year out of range"), 1},
      {{"--reform=1582", "1582-10-10", "1"},
       "",
       Error("invalid date '1582-10-10': no such day: the calendar went from 1582-10-04 to "
             "1582-10-15"),
       1},
      {{"20140927", "9", "27"}, "Saturday\n", "", 0},  // as 20140927-9-27
      {{"20140230", "9", "27"}, "Monday\n", "", 0},    // as 2230-9-27
      {{"2014-9", "1", "1"}, "", Error("invalid year '2014-9'"), 1},
      {{"2014-09-27 ", "1", "1"},
       "",
       Error("invalid date '2014-09-27 ': text after the date"),
       1},  // blanks are not ignored here
  });
}

// One operand is read as a line of the batch is: blanks around it ignored,
// and three numbers separated by blanks (a quoted variable's "2014 9 27") as
// the three operands are, unchecked; the message shows it as given. Each
// text as a batch line gives the same weekday, or an empty line.
TEST(OneShot, OneOperandAsABatchLine) {
  Expect({
      {{"2014 9 27"}, "Saturday\n", "", 0},
      {{" \t2014  9\t27 \t"}, "Saturday\n", "", 0},
      {{"2014 13 40"}, "Monday\n", "", 0},
      {{"-150 6 10"}, "Monday\n", "", 0},
      {{"--reform=julian", "1066 10 14"}, "Saturday\n", "", 0},
      {{" 2014-09-27 "}, "Saturday\n", "", 0},
      {{"\t2014W396"}, "Saturday\n", "", 0},
      {{"--format=%F", "2014 13 40"},
       "",
       Error("invalid date '2014 13 40': not a real day, so it has no date fields"),
       1},
      {{"2014 9 x"}, "", Error("invalid date '2014 9 x': not a date"), 1},
      {{"2014 9"}, "", Error("invalid date '2014 9': not a date"), 1},
      {{"2014 9 27 1"}, "", Error("invalid date '2014 9 27 1': not a date"), 1},
      {{"2014 9-27"}, "", Error("invalid date '2014 9-27': not a date"), 1},
      {{"2014-02-30 1"}, "", Error("invalid date '2014-02-30 1': not a date"), 1},
      {{" 2014-02-30 "}, "", Error("invalid date ' 2014-02-30 ': no day 30 in February 2014"), 1},
      {{" 2014 "}, "", Error("missing month after ' 2014 '"), 1},
      {{"2014\n9\n27"}, "", Error("invalid date '2014\\x0a9\\x0a27': not a date"), 1},
      {{"  "}, "", Error("invalid date '  ': not a date"), 1},
  });
  for (const std::string text : {"2014 9 27", " \t2014  9\t27 \t", "2014 13 40", " 2014-09-27 ",
                                 "2014 9 x", " 2014-02-30 ", "2014 9-27"}) {
    const Outcome one = RunWith({text});
    const Outcome line = RunWith({"-f", "-"}, text + "\n");
    EXPECT_EQ(one.out.empty() ? OnStdout("\n") : one.out, line.out) << text;
    EXPECT_EQ(one.status, line.status) << text;
  }
}

// What a message shows of a text: its first 80 bytes, then "..." where it
// goes on, so that a message stays short; every text shown (an operand, an
// option or its value, a file's name, a line of the file) with a backslash
// doubled, so that typed characters never look like an escaped byte.
TEST(OneShot, TextsShownCutAndEscaped) {
  const std::string huge(100000, '7');
  const std::string x80(80, 'x');
  const std::string x79(79, 'x');
  Expect({
      {{x80}, "", Error("invalid date '" + x80 + "': not a date"), 1},
      {{x80 + "y"}, "", Error("invalid date '" + x80 + "...': not a date"), 1},
      // Bytes are counted before they are escaped.
      {{x79 + "\x1b"}, "", Error("invalid date '" + x79 + "\\x1b': not a date"), 1},
      {{x79 + "\x1b\x1b"}, "", Error("invalid date '" + x79 + "\\x1b...': not a date"), 1},
      {{x79 + "\\"}, "", Error("invalid date '" + x79 + "\\\\': not a date"), 1},
      {{huge}, "", Error("invalid date '" + huge.substr(0, 80) + "...': not a date"), 1},
      {{"1", "1", "1", huge}, "", Error("extra operand '" + huge.substr(0, 80) + "...'"), 1},
      {{"--reform=" + huge},
       "",
       Error("invalid argument '" + huge.substr(0, 80) + "...' for '--reform'"),
       1},
      {{"--" + huge}, "", Error("unrecognized option '--" + huge.substr(0, 78) + "...'"), 1},
      // Four characters typed, and two bytes.
      {{"a\\x1b", "1", "1"}, "", Error(R"(invalid year 'a\\x1b')"), 1},
      {{"a\x1b", "1", "1"}, "", Error(R"(invalid year 'a\x1b')"), 1},
      {{"--lang=a\\x1b"}, "", Error(R"(invalid argument 'a\\x1b' for '--lang')"), 1},
      {{"-f", "no\\such"}, "", "weekday: no\\\\such: No such file or directory\n", 1},
  });
  // A line of the file is shown so too, and a line of 80 bytes whole.
  const Outcome batch = RunWith({"-f", "-"}, "a\\x1b\na\x1b\n" + x80 + "\n" + x80 + "y\n");
  EXPECT_EQ(batch.err, OnStdout("weekday: -:1: invalid date 'a\\\\x1b': not a date\n"
                                "weekday: -:2: invalid date 'a\\x1b': not a date\n"
                                "weekday: -:3: invalid date '" +
                                x80 +
                                "': not a date\n"
                                "weekday: -:4: invalid date '" +
                                x80 + "...': not a date\n"));
}

TEST(OneShot, HelpAndVersion) {
  const Outcome help = RunWith({"--help"});
  EXPECT_TRUE(help.exited);
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  for (const char* part : {"Usage: weekday [--reform=WHEN] [--lang=CODE]\n",
                           "       weekday [OPTION]... YEAR MONTH DAY\n", "       weekday --help\n",
                           "       weekday --version\n", "gregorian, iso", "julian", "1582", "1752",
                           "Y-M-D", "Exit status:", "  0  ", "  1  ", "could not be written"}) {
    EXPECT_NE(help.out.find(part), std::string::npos) << part;
  }
  // --help and --version answer whatever follows them.
  Expect({
      {{"--help", "--foo", "2014"}, help.out, "", 0},
      {{"1", "2", "3", "4", "--help"}, help.out, "", 0},
      {{"--reform=julian", "--version", "--reform=nonsense"}, version, "", 0},
  });
}

// Standard output that takes no byte: one message says so on standard error,
// whatever was to be written.
TEST(OneShot, WriteErrorIsAnError) {
  const std::vector<std::vector<std::string>> cases = {
      {"--version"}, {"2014-09-27"}, {"--format=%A %F", "2014", "9", "27"}};
  for (const std::vector<std::string>& args : cases) {
    const Outcome run = RunWith(Stream::Pipe, "", Stream::DevFull, std::chrono::seconds(60), args);
    EXPECT_TRUE(run.exited) << args[0];
    EXPECT_EQ(run.status, 1) << args[0];
    EXPECT_EQ(run.err, "weekday: write error\n") << args[0];
  }
}

// Every byte an argument can hold (not 0x00, which ends it) from 0x01 to the
// space, and '~', 0x7f and 0x80, in an invalid year: printable ASCII (space
// to '~') as itself, every other byte as \xNN in lowercase hex.
TEST(OneShot, EachByteQuoted) {
  struct Byte {
    const char* arg;
    const char* shown;
  };
  const Byte bytes[] = {
      {"1\x01", R"(1\x01)"}, {"1\x02", R"(1\x02)"},   {"1\x03", R"(1\x03)"},
      {"1\x04", R"(1\x04)"}, {"1\x05", R"(1\x05)"},   {"1\x06", R"(1\x06)"},
      {"1\x07", R"(1\x07)"}, {"1\x08", R"(1\x08)"},   {"1\x09", R"(1\x09)"},
      {"1\x0a", R"(1\x0a)"}, {"1\x0b", R"(1\x0b)"},   {"1\x0c", R"(1\x0c)"},
      {"1\x0d", R"(1\x0d)"}, {"1\x0e", R"(1\x0e)"},   {"1\x0f", R"(1\x0f)"},
      {"1\x10", R"(1\x10)"}, {"1\x11", R"(1\x11)"},   {"1\x12", R"(1\x12)"},
      {"1\x13", R"(1\x13)"}, {"1\x14", R"(1\x14)"},   {"1\x15", R"(1\x15)"},
      {"1\x16", R"(1\x16)"}, {"1\x17", R"(1\x17)"},   {"1\x18", R"(1\x18)"},
      {"1\x19", R"(1\x19)"}, {"1\x1a", R"(1\x1a)"},   {"1\x1b", R"(1\x1b)"},
      {"1\x1c", R"(1\x1c)"}, {"1\x1d", R"(1\x1d)"},   {"1\x1e", R"(1\x1e)"},
      {"1\x1f", R"(1\x1f)"}, {"1 ", "1 "} /* 0x20 */, {"1~", "1~"} /* 0x7e */,
      {"1\x7f", R"(1\x7f)"}, {"1\x80", R"(1\x80)"},
  };
  std::vector<Case> cases;
  std::transform(std::begin(bytes), std::end(bytes), std::back_inserter(cases), [](const Byte& b) {
    return Case{{b.arg, "1", "1"}, "", Error("invalid year '" + std::string(b.shown) + "'"), 1};
  });
  Expect(cases);
}

// A parent that left standard output and error non-blocking, and a reader
// that starts only after a pause: each pipe is full to the last byte when the
// program first writes to it. Every path waits for room, as the dialogue
// does, and writes every byte.
TEST(OneShot, WaitsOnFullNonBlockingOutputs) {
  const Outcome help = RunWith({"--help"});
  const Outcome list = RunWith({"--list-reforms"});
  ASSERT_EQ(help.status, 0);
  ASSERT_EQ(list.status, 0);
  const std::vector<Case> cases = {
      {{"2014", "9", "27"}, "Saturday\n", "", 0},
      {{"--help"}, help.out, "", 0},
      {{"--version"}, version, "", 0},
      {{"--list-reforms"}, list.out, "", 0},
      {{"--foo"}, "", Error("unrecognized option '--foo'"), 1},
  };
  for (const auto& c : cases) {
    const Outcome run = RunNonBlocking("", 1, std::chrono::milliseconds(300),
                                       std::chrono::seconds(60), c.args, true);
    EXPECT_TRUE(run.exited) << Describe(c.args);
    EXPECT_EQ(run.status, c.status) << Describe(c.args);
    EXPECT_EQ(run.out, c.out) << Describe(c.args);
    EXPECT_EQ(run.err, c.err) << Describe(c.args);
  }
}

// The writer of every path but the dialogue, through the batch mode: a flush
// that holds exactly one byte, alone or after full blocks of 64 KiB, and lines
// that straddle many blocks, byte for byte. The input is all in the pipe
// before the program reads, so it is one read, and the flush before the next
// one holds what is left after the full blocks: one byte in every case.
TEST(OneShot, OutputOfOneByteAndOfManyBlocks) {
  constexpr std::size_t block = 65536;
  struct Output {
    const char* name;
    std::size_t width;   // the bytes before the name in each date's line
    std::size_t dates;   // lines with a date, each "-...-Saturday\n"
    std::size_t blanks;  // blank lines, each an empty line out
  };
  const Output outputs[] = {
      {"one byte", 0, 0, 1},
      {"a block and one byte", 1015, 64, 1},          // 64 lines of 1024 bytes
      {"forty blocks and one byte", 991, 2621, 441},  // lines of 1000 bytes
  };
  for (const Output& o : outputs) {
    const std::string line = std::string(o.width, '-') + "Saturday\n";
    std::string input;
    std::string expected;
    for (std::size_t i = 0; i < o.dates; ++i) {
      input += "2014-09-27\n";
      expected += line;
    }
    input.append(o.blanks, '\n');
    expected.append(o.blanks, '\n');
    ASSERT_EQ(expected.size() % block, 1U) << o.name;
    ASSERT_LE(input.size(), block) << o.name;
    const Outcome run = RunWith(Stream::Pipe, input, Stream::Pipe, std::chrono::seconds(60),
                                {"-f", "-", "--format=" + std::string(o.width, '-') + "%A"});
    EXPECT_TRUE(run.exited) << o.name;
    EXPECT_EQ(run.status, 0) << o.name;
    EXPECT_EQ(run.err, "") << o.name;
    EXPECT_EQ(run.out.size(), expected.size()) << o.name;
    EXPECT_TRUE(run.out == expected) << o.name << ": the output differs";
  }
}

// A whole dialogue that shows each of `results` in turn, then says goodbye.
std::string Dialogue(const std::vector<std::string>& results) {
  std::string text;
  for (const auto& result : results) {
    text += Cycle(result);
  }
  return text + farewell;
}

// The dialogue under --reform, through a pipe, byte for byte: each date in
// its calendar, the dialogue otherwise as without it.
TEST(ReformDialogue, ExactBytes) {
  struct Run {
    Args args;
    std::string input;
    std::vector<std::string> results;
  };
  const Run runs[] = {
      {{"--reform=1582"},
       "1582 10 4\ny\n1582 10 15\ny\n1582 10 10\nY\n2014 9 27\nn\n",
       {"1582-10-4: Thursday", "1582-10-15: Friday", "1582-10-10: Wednesday",
        "2014-9-27: Saturday"}},
      {{"--reform", "julian"},
       "1066 10 14\ny\n2014 9 27\nn\n",
       {"1066-10-14: Saturday", "2014-9-27: Friday"}},
      {{"--reform=1752"},
       "1752 9 2 y 1752 9 14 y 1700 2 29 y 1700 3 1 n",
       {"1752-9-2: Wednesday", "1752-9-14: Thursday", "1700-2-29: Thursday", "1700-3-1: Friday"}},
      {{"--reform=iso"}, "1582 10 4\nn\n", {"1582-10-4: Monday"}},
  };
  for (const auto& r : runs) {
    const Outcome run = RunWith(r.args, r.input);
    EXPECT_TRUE(run.exited) << Describe(r.args);
    EXPECT_EQ(run.status, 1) << Describe(r.args);
    EXPECT_EQ(run.out, OnStdout(Dialogue(r.results))) << Describe(r.args);
    EXPECT_EQ(run.err, "") << Describe(r.args);
  }
}

// For the same three numbers the one-shot prints the name that the dialogue
// shows, under every kind of reform, real dates or not.
TEST(OneShot, AgreesWithTheDialogue) {
  const std::vector<Args> triples = {
      {"2014", "9", "27"},
      {"1582", "10", "4"},
      {"1582", "10", "5"},
      {"1582", "10", "14"},
      {"1582", "10", "15"},
      {"1752", "9", "2"},
      {"1752", "9", "14"},
      {"1700", "2", "29"},
      {"1918", "1", "31"},
      {"1918", "2", "14"},
      {"0", "1", "1"},
      {"-150", "6", "10"},
      {"2014", "0", "0"},
      {"2014", "13", "40"},
      {"2014", "-9", "-27"},
      {"-2147483648", "-2147483648", "-2147483648"},
      {"2147483647", "2147483647", "2147483647"},
      {"-2147483648", "1", "2147483647"},
  };
  for (const char* reform : {"--reform=gregorian", "--reform=julian", "--reform=1582",
                             "--reform=1752", "--reform=1918-2-14", "--reform=0200-03-01"}) {
    std::string input;
    std::vector<std::string> results;
    for (std::size_t i = 0; i < triples.size(); ++i) {
      const Args& t = triples[i];
      const Outcome one = RunWith({reform, "--", t[0], t[1], t[2]});
      const std::string end = OnStdout("\n");
      ASSERT_EQ(one.status, 0) << reform << ' ' << Describe(t);
      ASSERT_GT(one.out.size(), end.size());
      ASSERT_EQ(one.out.substr(one.out.size() - end.size()), end);
      results.push_back(t[0] + "-" + t[1] + "-" + t[2] + ": " +
                        one.out.substr(0, one.out.size() - end.size()));
      input += t[0] + " " + t[1] + " " + t[2] + (i + 1 < triples.size() ? "\ny\n" : "\nn\n");
    }
    const Outcome dialogue = RunWith({reform}, input);
    EXPECT_EQ(dialogue.out, OnStdout(Dialogue(results))) << reform;
  }
}

// On a terminal the one-shot writes its line and ends: no clearing, no key
// wait, the terminal as it was, whatever bytes a message shows.
TEST(OneShot, OnATerminal) {
  for (const Args& args : {Args{"2014", "9", "27"}, Args{"--version"}, Args{"--foo"},
                           Args{"\x1b[2J\\" + std::string(100000, 'x')}}) {
    Terminal term = StartInTerminal(std::nullopt, args);
    const int status = WaitEnd(term);
    Collect(term, std::chrono::milliseconds(100));
    ASSERT_TRUE(WIFEXITED(status)) << Describe(args);
    const termios after = Settings(term);
    EXPECT_EQ(after.c_lflag, term.original.c_lflag) << Describe(args);
    EXPECT_EQ(term.seen.find('\033'), std::string::npos) << Describe(args);
    if (args[0] == "2014") {
      EXPECT_EQ(WEXITSTATUS(status), 0);
      EXPECT_EQ(term.seen, "Saturday\r\n");
    } else if (args[0] == "--version") {
      EXPECT_EQ(WEXITSTATUS(status), 0);
      EXPECT_EQ(term.seen, Crlf(version));
    } else if (args[0] == "--foo") {
      EXPECT_EQ(WEXITSTATUS(status), 1);
      EXPECT_EQ(term.seen,
                "weekday: unrecognized option '--foo'\r\n"
                "Try 'weekday --help' for more information.\r\n");
    } else {  // a control sequence and a long text: one short line, escaped
      EXPECT_EQ(WEXITSTATUS(status), 1);
      EXPECT_EQ(term.seen, R"(weekday: invalid date '\x1b[2J\\)" + std::string(75, 'x') +
                               "...': not a date\r\n"
                               "Try 'weekday --help' for more information.\r\n");
    }
    Close(term);
  }
}

}  // namespace
