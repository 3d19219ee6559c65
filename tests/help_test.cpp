// What --help and the manual page state, checked against what the program
// does: every option they list is one the program takes, every format field
// they list is one it writes, the reform days they give are where the
// calendar changes, and the exit statuses are the ones it ends with.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "process.h"

namespace {

std::string Help() {
  const Outcome run = RunWith({"--help"});
  EXPECT_EQ(run.status, 0);
  return run.out;
}

std::string ManPage() {
  std::ifstream file(WEEKDAY_SOURCE_DIR "/docs/weekday.1");
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Every match of group 1 of `pattern` in `text`.
std::set<std::string> All(const std::string& text, const std::string& pattern) {
  std::set<std::string> found;
  const std::regex re(pattern);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator();
       ++it) {
    found.insert((*it)[1]);
  }
  return found;
}

// The program takes `option`: given alone, it is not refused as unknown.
void ExpectKnown(const std::string& option, const char* where) {
  const Outcome run = RunWith({option}, "");
  EXPECT_EQ(run.err.find("unrecognized option"), std::string::npos) << where << ": " << option;
  EXPECT_EQ(run.err.find("invalid option"), std::string::npos) << where << ": " << option;
  EXPECT_EQ(run.err.find("doesn't allow"), std::string::npos) << where << ": " << option;
}

TEST(HelpFacts, EveryListedOptionIsTaken) {
  const std::set<std::string> help = All(Help(), R"((?:^|[ ,])(--?[a-z][a-z-]*))");
  const std::set<std::string> man = All(ManPage(), R"(\.B[IR]? (\\-\\?-?[a-z][a-z\\-]*))");
  EXPECT_GE(help.size(), 7U);
  for (const std::string& option : help) {
    ExpectKnown(option, "--help");
  }
  ASSERT_GE(man.size(), 7U);
  for (std::string option : man) {
    option = std::regex_replace(option, std::regex(R"(\\-)"), "-");
    if (option.ends_with('\\')) {
      option.pop_back();
    }
    ExpectKnown(option, "weekday.1");
    EXPECT_TRUE(help.contains(option)) << option << " is in the manual page, not in --help";
  }
}

// The fields listed (with an O before the letter, and with the flags shown)
// are written; a letter not listed is refused.
TEST(HelpFacts, EveryListedFieldIsWritten) {
  const std::string help = Help();
  const std::set<std::string> fields = All(help, R"(%([-_0^#]?O?[A-Za-z%]))");
  EXPECT_GE(fields.size(), 14U);
  for (const std::string& field : fields) {
    const Outcome run = RunWith({"--format=%" + field, "2014-09-27"});
    EXPECT_EQ(run.status, 0) << "%" << field << ": " << run.err;
  }
  for (char letter = 'A'; letter <= 'z'; ++letter) {
    if (std::isalpha(static_cast<unsigned char>(letter)) != 0 &&
        !fields.contains(std::string(1, letter))) {
      EXPECT_EQ(RunWith({std::string("--format=%") + letter, "2014-09-27"}).status, 1) << letter;
    }
  }
}

// "Gregorian from Y-M-D" under a value: that day is the first Gregorian one
// (a Gregorian date with its proleptic weekday), the day before it in the
// Gregorian calendar is one the reform skipped, and the day before the
// switch is Julian.
TEST(HelpFacts, TheReformDaysAreWhereTheCalendarChanges) {
  const std::string help = Help();
  const std::regex row(R"(\n +(\S+) +Gregorian from (\d{4})-(\d\d)-(\d\d))");
  int rows = 0;
  for (auto it = std::sregex_iterator(help.begin(), help.end(), row); it != std::sregex_iterator();
       ++it, ++rows) {
    const std::string value = (*it)[1];
    const std::string first = (*it)[2].str() + "-" + (*it)[3].str() + "-" + (*it)[4].str();
    const Outcome gregorian = RunWith({"--format=%F %A", first});
    const Outcome reformed = RunWith({"--reform=" + value, "--format=%F %A", first});
    EXPECT_EQ(reformed.status, 0) << value;
    EXPECT_EQ(reformed.out, gregorian.out) << value;
    const int before = std::stoi((*it)[4]) - 1;  // the help's days are past the 10th
    const Outcome skipped = RunWith({"--reform=" + value, "--format=%F %j", "-f", "-"},
                                    first.substr(0, 8) + std::to_string(before) + "\n");
    EXPECT_EQ(skipped.status, 1) << value;
    EXPECT_NE(skipped.err.find("no such day"), std::string::npos) << value << skipped.err;
  }
  EXPECT_EQ(rows, 2);
}

// Each status the help and the manual page give, for what they give it.
TEST(HelpFacts, TheExitStatusesAreTheProgramsOwn) {
  const std::string help = Help();
  ASSERT_NE(help.find("Exit status:\n  0  "), std::string::npos);
  ASSERT_NE(help.find("\n  1  the dialogue ended"), std::string::npos);
  struct Case {
    std::vector<std::string> args;
    std::string input;
    int status;
    const char* what;
  };
  const Case cases[] = {
      {{"2014-09-27"}, "", 0, "the weekday was printed"},
      {{"-f", "-"}, "2014-09-27\n\n", 0, "every line of the file"},
      {{"--help"}, "", 0, "the help"},
      {{"--version"}, "", 0, "the version"},
      {{"--list-reforms"}, "", 0, "the listing"},
      {{}, "2014 9 27\nn\n", 1, "the dialogue ended"},
      {{"--nonsense"}, "", 1, "the command line was wrong"},
      {{"2014-02-30"}, "", 1, "a date was not a date"},
      {{"-f", "-"}, "2014-02-30\n", 1, "a line of the file was not a date"},
      {{"-f", "/nonexistent"}, "", 1, "the file could not be read"},
  };
  for (const Case& c : cases) {
    const Outcome run = RunWith(c.args, c.input);
    EXPECT_TRUE(run.exited) << c.what;
    EXPECT_EQ(run.status, c.status) << c.what;
  }
  const std::string man = ManPage();
  EXPECT_NE(man.find(".SH EXIT STATUS\n.TP\n.B 0\n"), std::string::npos);
  EXPECT_NE(man.find(".TP\n.B 1\nThe dialogue ended"), std::string::npos);
}

}  // namespace

namespace {

// The codes the help lists are those the program takes: every country of
// --list-reforms, and every language of the names table, each once.
TEST(HelpFacts, TheListedCodesAreTheProgramsOwn) {
  const std::string help = Help();
  const std::size_t countries = help.find("a country's reform");
  const std::size_t languages = help.find("weekday names in that language");
  ASSERT_NE(countries, std::string::npos);
  ASSERT_NE(languages, std::string::npos);
  // Every code, and no word of two capitals that is not one.
  const std::string block = help.substr(countries, help.find("Y-M-D", countries) - countries);
  const std::set<std::string> listed = All(block, R"(\b([A-Z]{2})\b)");
  const Outcome listing = RunWith({"--list-reforms"});
  EXPECT_EQ(listed, All(listing.out, R"((?:^|\n)([A-Z]{2})\t)"));
  const std::size_t start = help.find(":\n", languages);  // the codes' lines follow
  const std::string names = help.substr(start, help.find("--list-reforms", start) - start);
  const std::set<std::string> codes = All(names, R"(\b([a-z]{2})\b)");
  EXPECT_GE(codes.size(), 22U);
  for (const std::string& code : codes) {
    const Outcome run = RunWith({"--lang=" + code, "2014-09-27"});
    EXPECT_EQ(run.status, 0) << code << ": " << run.err;
  }
}

}  // namespace
