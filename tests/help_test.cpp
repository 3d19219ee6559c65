// What --help and the manual page state, checked against what the program
// does: every option they list is one the program takes, every format field
// they list is one it writes, the reform days they give are where the
// calendar changes, and the exit statuses are the ones it ends with.

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "options.h"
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

// `text` in lower case (ASCII).
std::string Lower(std::string text) {
  for (char& c : text) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return text;
}

// The text of a manual page's line that sets a tag in bold and italic
// (".BI \-f\  file\fR,\fP\ \-\-file= file"): the macro's arguments joined,
// quotes and font changes dropped, escaped blanks and hyphens as themselves.
std::string TagText(const std::string& line) {
  std::string words =
      std::regex_replace(line.substr(line.find(' ') + 1), std::regex(R"(\\f[RPBI])"), "");
  std::string text;
  bool quoted = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i] == '\\' && i + 1 < words.size()) {
      text += words[i + 1] == '-' || words[i + 1] == ' ' ? words[i + 1] : '?';
      ++i;
    } else if (words[i] == '"') {
      quoted = !quoted;
    } else if (words[i] != ' ' || quoted) {
      text += words[i];
    }
  }
  return text;
}

// The manual page's OPTIONS section and the options --help lists are the
// table's rows, each by its names and its value's name, no more and no
// fewer ("--" apart, which the manual page lists as the end of the options).
TEST(HelpFacts, TheOptionsAreTheTables) {
  std::set<std::string> rows{"--"};
  for (const Option& option : options) {
    const std::string value = Lower(std::string(option.value));
    std::string names;
    if (option.letter != 0) {
      names += '-';
      names += option.letter;
      names += value.empty() ? "" : " " + value;
      names += ", ";
    }
    names += "--";
    names += option.name;
    names += value.empty() ? "" : "=" + value;
    rows.insert(names);
  }
  const std::string man = ManPage();
  const std::size_t start = man.find("\n.SH OPTIONS\n");
  ASSERT_NE(start, std::string::npos);
  std::istringstream section(man.substr(start + 1, man.find("\n.SH ", start + 1) - start));
  std::set<std::string> listed;
  int depth = 0;  // inside .RS and .RE: a list of an option's values
  for (std::string line; std::getline(section, line);) {
    depth += line.starts_with(".RS") ? 1 : line.starts_with(".RE") ? -1 : 0;
    if (line == ".TP" && depth == 0 && std::getline(section, line)) {
      EXPECT_TRUE(listed.insert(Lower(TagText(line))).second) << line << ": listed twice";
    }
  }
  EXPECT_EQ(listed, rows) << "the manual page's OPTIONS";
  const std::string help = Help();
  const std::string heading = "\nOptions:\n";
  ASSERT_NE(help.find(heading), std::string::npos);
  std::istringstream lines(help.substr(help.find(heading) + heading.size()));
  std::set<std::string> helped{"--"};
  const std::regex row(R"(  ((-.)(, ))?--([a-z-]+)(=([A-Z]+))?( .*)?)");
  for (std::string line; std::getline(lines, line) && !line.empty();) {
    EXPECT_LE(line.size(), 79U) << line;
    if (std::smatch match; std::regex_match(line, match, row)) {
      // The text in the help's column, or two blanks after names that reach it.
      const auto names = static_cast<std::size_t>(match.position(7));
      EXPECT_TRUE(match[7].matched) << line;
      EXPECT_EQ(line.find_first_not_of(' ', names), names < 19 ? 19 : names + 2) << line;
      const std::string value = Lower(match[6]);
      helped.insert(match[2].str() + (match[2].matched && !value.empty() ? " " + value : "") +
                    match[3].str() + "--" + match[4].str() + (value.empty() ? "" : "=" + value));
    }
  }
  EXPECT_EQ(helped, rows) << "--help";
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
