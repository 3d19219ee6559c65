// The countries' reforms through the real binary: --list-reforms against the
// table and against docs/calendars.md, every row's two days checked by a day
// count of this file's own, and at each distinct switch the last Julian day,
// the first Gregorian day, the gap, a Julian leap day and the date fields,
// in the one-shot, the batch and the dialogue; the codes in any case, and
// codes that are none.

#include "reforms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "dialogue_texts.h"
#include "process.h"

namespace {

using Args = std::vector<std::string>;

struct Ymd {
  long long year;
  int month;
  int day;
};

// The Julian Day Number of a date of the Julian or the Gregorian calendar,
// by the textbook formula (Meeus, Astronomical Algorithms, chapter 7) in
// integers, for years after 1 AD: the year counted from March, 30.6001 (m+1)
// as 306 (m+1) / 10. JDN 2451545 is 2000-01-01 (Gregorian), a Saturday.
long long Jdn(Ymd date, bool gregorian) {
  long long year = date.year;
  int month = date.month;
  if (month <= 2) {
    year -= 1;
    month += 12;
  }
  const long long century = year / 100;
  const long long correction = gregorian ? 2 - century + century / 4 : 0;
  return (1461 * (year + 4716)) / 4 + (306 * (month + 1)) / 10 + date.day + correction - 1524;
}

// JDN 0 was a Monday.
const char* const names[7] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                              "Friday", "Saturday", "Sunday"};
std::string NameOf(long long jdn) { return std::string(names[jdn % 7]) + "\n"; }

TEST(DayCount, KnownDays) {
  EXPECT_EQ(Jdn({2000, 1, 1}, true), 2451545);
  EXPECT_EQ(Jdn({1582, 10, 4}, false) + 1, Jdn({1582, 10, 15}, true));
  EXPECT_EQ(NameOf(Jdn({2014, 9, 27}, true)), "Saturday\n");
  EXPECT_EQ(NameOf(Jdn({1066, 10, 14}, false)), "Saturday\n");  // Hastings
}

// `value` in decimal, zeros before it up to `width` digits.
std::string Padded(long long value, std::size_t width) {
  const std::string digits = std::to_string(value);
  return std::string(width > digits.size() ? width - digits.size() : 0, '0') + digits;
}

std::string Text(Ymd date) {
  return Padded(date.year, 4) + "-" + Padded(date.month, 2) + "-" + Padded(date.day, 2);
}

// A date of the listing, YYYY-MM-DD.
Ymd Parse(const std::string& text) {
  EXPECT_EQ(text.size(), 10U) << text;
  if (text.size() != 10) {
    return {2000, 1, 1};
  }
  return {std::stoll(text.substr(0, 4)), std::stoi(text.substr(5, 2)),
          std::stoi(text.substr(8, 2))};
}

// Days in a month, by each calendar's leap rule.
int Length(long long year, int month, bool gregorian) {
  const bool leap = year % 4 == 0 && (!gregorian || year % 100 != 0 || year % 400 == 0);
  const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return lengths[month - 1] + (month == 2 && leap ? 1 : 0);
}

// The date after `date`, in the Julian calendar or the Gregorian one.
Ymd Next(Ymd date, bool gregorian) {
  if (date.day < Length(date.year, date.month, gregorian)) {
    return {date.year, date.month, date.day + 1};
  }
  return date.month < 12 ? Ymd{date.year, date.month + 1, 1} : Ymd{date.year + 1, 1, 1};
}

// The Gregorian date before `date`.
Ymd Previous(Ymd date) {
  if (date.day > 1) {
    return {date.year, date.month, date.day - 1};
  }
  if (date.month > 1) {
    return {date.year, date.month - 1, Length(date.year, date.month - 1, true)};
  }
  return {date.year - 1, 12, 31};
}

// The Gregorian year that day `jdn` lies in, from a year near it.
long long YearOf(long long jdn, long long near) {
  while (jdn < Jdn({near, 1, 1}, true)) {
    --near;
  }
  while (jdn >= Jdn({near + 1, 1, 1}, true)) {
    ++near;
  }
  return near;
}

// Day `jdn` as an ISO ordinal date, YYYY-DDD.
std::string Ordinal(long long jdn, long long near) {
  const long long year = YearOf(jdn, near);
  return Padded(year, 4) + "-" + Padded(jdn - Jdn({year, 1, 1}, true) + 1, 3);
}

// Day `jdn` as an ISO week date, YYYY-Www-D: the week's Thursday names its
// year, and week 1 is the one with that year's first Thursday.
std::string Week(long long jdn, long long near) {
  const long long weekday = jdn % 7 + 1;  // 1 Monday .. 7 Sunday
  const long long thursday = jdn + (4 - weekday);
  const long long year = YearOf(thursday, near);
  const long long week = (thursday - Jdn({year, 1, 1}, true)) / 7 + 1;
  return Padded(year, 4) + "-W" + Padded(week, 2) + "-" + std::to_string(weekday);
}

std::string Error(const std::string& message) {
  return "weekday: " + message + "\nTry 'weekday --help' for more information.\n";
}

struct Case {
  Args args;
  std::string out;
  std::string err;
  int status;
};

void Expect(const std::vector<Case>& cases, const std::string& input = "") {
  for (const auto& c : cases) {
    const Outcome run = RunWith(c.args, input);
    EXPECT_TRUE(run.exited) << Describe(c.args);
    EXPECT_EQ(run.status, c.status) << Describe(c.args);
    EXPECT_EQ(run.out, OnStdout(c.out)) << Describe(c.args);
    EXPECT_EQ(run.err, OnStdout(c.err)) << Describe(c.args);
  }
}

struct Row {
  std::string code;
  std::string name;
  std::string last;
  std::string first;
};

// The rows of `weekday --list-reforms`, each split at its tabs as cut -f and
// awk -F'\t' split it; every line must have the four fields.
std::vector<Row> Listing(std::string& out) {
  const Outcome run = RunWith({"--list-reforms"});
  EXPECT_TRUE(run.exited);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  out = run.out;
  std::vector<Row> rows;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> fields;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, '\t');) {
      fields.push_back(cell);
    }
    EXPECT_EQ(fields.size(), 4U) << line;
    if (fields.size() == 4) {
      rows.push_back({fields[0], fields[1], fields[2], fields[3]});
    }
  }
  return rows;
}

// The listing: every row of the table in its order, each field exactly the
// table's (no blank pads a name), its two days consecutive by this file's
// day count, and the rows of the well-known switches exactly so.
TEST(Listing, EveryCountry) {
  std::string out;
  const std::vector<Row> rows = Listing(out);
  ASSERT_EQ(rows.size(), countries.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Country& country = countries[i];
    EXPECT_EQ(rows[i].code, country.code);
    EXPECT_EQ(rows[i].name, country.name);
    EXPECT_EQ(rows[i].first, Text({country.first.year, country.first.month, country.first.day}));
    EXPECT_EQ(Jdn(Parse(rows[i].last), false) + 1, Jdn(Parse(rows[i].first), true)) << rows[i].code;
  }
  const std::map<std::string, std::pair<std::string, std::string>> fixed = {
      {"ES", {"1582-10-04", "1582-10-15"}}, {"IT", {"1582-10-04", "1582-10-15"}},
      {"PL", {"1582-10-04", "1582-10-15"}}, {"PT", {"1582-10-04", "1582-10-15"}},
      {"FR", {"1582-12-09", "1582-12-20"}}, {"CZ", {"1584-01-06", "1584-01-17"}},
      {"HU", {"1587-10-21", "1587-11-01"}}, {"DK", {"1700-02-18", "1700-03-01"}},
      {"NO", {"1700-02-18", "1700-03-01"}}, {"IS", {"1700-11-16", "1700-11-28"}},
      {"GB", {"1752-09-02", "1752-09-14"}}, {"FI", {"1753-02-17", "1753-03-01"}},
      {"SE", {"1753-02-17", "1753-03-01"}}, {"BG", {"1916-03-31", "1916-04-14"}},
      {"RU", {"1918-01-31", "1918-02-14"}},
  };
  std::size_t found = 0;
  for (const Row& row : rows) {
    if (const auto it = fixed.find(row.code); it != fixed.end()) {
      EXPECT_EQ(row.last, it->second.first) << row.code;
      EXPECT_EQ(row.first, it->second.second) << row.code;
      ++found;
    }
  }
  EXPECT_EQ(found, fixed.size());
}

// The listing takes nothing that it would not use: a reform, a language or
// a date asked for with it is refused (a bad value as such), in any order.
TEST(Listing, RefusesWhatItWouldIgnore) {
  const std::string reform = Error("option '--reform' does not go with '--list-reforms'");
  const std::string lang = Error("option '--lang' does not go with '--list-reforms'");
  Expect({
      {{"--list-reforms", "--reform=GB"}, "", reform, 1},
      {{"--reform", "gregorian", "--list-reforms"}, "", reform, 1},
      {{"--list-reforms", "--lang=de"}, "", lang, 1},
      {{"--lang", "en", "--list-reforms"}, "", lang, 1},
      {{"--list-reforms", "2014-09-27"}, "", Error("extra operand '2014-09-27'"), 1},
      {{"2014", "9", "27", "--list-reforms"}, "", Error("extra operand '2014'"), 1},
      {{"--list-reforms", "--reform=XX"}, "", Error("invalid argument 'XX' for '--reform'"), 1},
      {{"--list-reforms", "--lang=xx"}, "", Error("invalid argument 'xx' for '--lang'"), 1},
  });
}

// docs/calendars.md's table is the listing, row for row, with the table's
// notes: the docs cannot drift from the program.
TEST(Listing, IsTheDocsTable) {
  std::ifstream docs(WEEKDAY_SOURCE_DIR "/docs/calendars.md");
  ASSERT_TRUE(docs) << "docs/calendars.md";
  std::vector<std::vector<std::string>> table;
  for (std::string line; std::getline(docs, line);) {
    // A row of the table: "| CC | name | last | first | note |".
    if (line.size() < 6 || line.compare(0, 2, "| ") != 0 || line[2] < 'A' || line[2] > 'Z' ||
        line[3] < 'A' || line[3] > 'Z' || line[4] != ' ' || line[5] != '|') {
      continue;
    }
    std::vector<std::string> cells;
    std::size_t at = 1;
    for (std::size_t bar = line.find('|', at); bar != std::string::npos;
         at = bar + 1, bar = line.find('|', at)) {
      std::string cell = line.substr(at, bar - at);
      cell.erase(0, cell.find_first_not_of(' '));
      cell.erase(cell.find_last_not_of(' ') + 1);
      cells.push_back(cell);
    }
    table.push_back(cells);
  }
  std::string out;
  const std::vector<Row> rows = Listing(out);
  ASSERT_EQ(table.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::vector<std::string> expected = {rows[i].code, rows[i].name, rows[i].last,
                                               rows[i].first, std::string(countries[i].note)};
    EXPECT_EQ(table[i], expected);
  }
}

// The latest Julian leap day before `last` that the Gregorian calendar does
// not have (a 29 February of a century year not divisible by 400).
Ymd JulianLeapDay(Ymd last) {
  long long year = last.year / 100 * 100;
  while (year % 400 == 0 || Jdn({year, 2, 29}, false) > Jdn(last, false)) {
    year -= 100;
  }
  return {year, 2, 29};
}

// Each distinct switch of the listing, by the first of its codes: the days
// on both sides in ISO form and their weekdays, the first and the last day
// of the gap as errors, the gap's first day as three numbers (Julian, by
// the three-number rule), a Julian leap day, and the date fields of those
// days reached as week and ordinal dates, shown in the calendar in force.
TEST(Reform, EachSwitch) {
  std::string out;
  std::map<std::string, Row> switches;
  for (const Row& row : Listing(out)) {
    switches.emplace(row.first, row);
  }
  ASSERT_GE(switches.size(), 10U);
  for (const auto& [key, row] : switches) {
    const Ymd last = Parse(row.last);
    const Ymd first = Parse(row.first);
    const long long day = Jdn(last, false);
    ASSERT_EQ(day + 1, Jdn(first, true)) << row.code;
    const std::string reform = "--reform=" + row.code;
    const std::string gap =
        ": no such day: the calendar went from " + row.last + " to " + row.first;
    const Ymd after = Next(last, false);
    const Ymd before = Previous(first);
    const Ymd leap = JulianLeapDay(last);
    std::vector<Case> cases = {
        {{reform, row.last}, NameOf(day), "", 0},
        {{reform, row.first}, NameOf(day + 1), "", 0},
        {{reform, Text(after)}, "", Error("invalid date '" + Text(after) + "'" + gap), 1},
        {{reform, Text(before)}, "", Error("invalid date '" + Text(before) + "'" + gap), 1},
        {{reform, std::to_string(after.year), std::to_string(after.month),
          std::to_string(after.day)},
         NameOf(day + 1),
         "",
         0},
        {{reform, Text(leap)}, NameOf(Jdn(leap, false)), "", 0},
        {{reform, "--format=%F", row.last}, row.last + "\n", "", 0},
        {{reform, "--format=%F", Week(day, last.year)}, row.last + "\n", "", 0},
        {{reform, "--format=%F", Ordinal(day, last.year)}, row.last + "\n", "", 0},
        {{reform, "--format=%F", Week(day + 1, first.year)}, row.first + "\n", "", 0},
        {{reform, "--format=%F", Ordinal(day + 1, first.year)}, row.first + "\n", "", 0},
    };
    Expect(cases);
  }
}

// A few by hand, to read: the days of the issue, a week date before
// Russia's switch (1918-W06-4 is Gregorian 1918-02-07, Julian 1918-01-25),
// a leap day that a country's gap swallowed.
TEST(Reform, ByHand) {
  Expect({
      {{"--reform=GB", "1752-09-02"}, "Wednesday\n", "", 0},
      {{"--reform=GB", "1752-09-14"}, "Thursday\n", "", 0},
      {{"--reform=GB", "1752", "9", "5"}, "Saturday\n", "", 0},
      {{"--reform=GB", "1752-09-05"},
       "",
       Error("invalid date '1752-09-05': no such day: the calendar went from 1752-09-02 to "
             "1752-09-14"),
       1},
      {{"--reform=GB", "1700-02-29"}, "Thursday\n", "", 0},
      {{"--reform=RU", "1900-02-29"}, "Tuesday\n", "", 0},
      {{"--reform=BG", "1900-02-29"}, "Tuesday\n", "", 0},
      {{"--reform=RU", "--format=%F", "1918-01-31"}, "1918-01-31\n", "", 0},
      {{"--reform=RU", "--format=%F", "1918-W06-4"}, "1918-01-25\n", "", 0},
      {{"--reform=RU", "--format=%F %A", "1918-W07-4"}, "1918-02-14 Thursday\n", "", 0},
      {{"--reform=DK", "1700-02-29"},
       "",
       Error("invalid date '1700-02-29': no such day: the calendar went from 1700-02-18 to "
             "1700-03-01"),
       1},
      {{"1700-02-29"}, "", Error("invalid date '1700-02-29': no day 29 in February 1700"), 1},
  });
}

// Every code in any case names its own switch (the gap's message shows
// which), as the value's own argument too; the last --reform counts.
TEST(Reform, CodesInAnyCase) {
  std::string out;
  for (const Row& row : Listing(out)) {
    const std::string before = Text(Previous(Parse(row.first)));
    const std::string error =
        Error("invalid date '" + before + "': no such day: the calendar went from " + row.last +
              " to " + row.first);
    std::string lower = row.code;
    std::ranges::transform(lower, lower.begin(),
                           [](char c) { return static_cast<char>(c - 'A' + 'a'); });
    const std::string mixed = {row.code[0], lower[1]};
    const std::string other = {lower[0], row.code[1]};
    Expect({
        {{"--reform=" + row.code, before}, "", error, 1},
        {{"--reform=" + lower, before}, "", error, 1},
        {{"--reform", mixed, before}, "", error, 1},
        {{"--reform=julian", "--reform=" + other, before}, "", error, 1},
    });
  }
}

// Where a reform may start: from 0200-03-01 on, where the Julian date of the
// day before is earlier than the reform's own date. Before it the Julian
// calendar is ahead of the Gregorian, a reform would go back in dates, and
// it is refused, the dialogue too. From it, the day before the reform (given
// as an ordinal date, proleptic Gregorian) shows as its Julian date, which
// reads back as that day, and the reform day is the next day: no date
// repeats. The gap is empty from 0200-03-01 to 0300-02-28, where the two
// calendars agree, and Julian 0300-02-29 alone at 0300-03-01.
TEST(Reform, SoundFrom) {
  const auto refused = [](const std::string& text) {
    return Error("no reform can start on '" + text +
                 "': before 0200-03-01 the Julian calendar is ahead of the Gregorian, so dates "
                 "would repeat");
  };
  Expect({
      {{"--reform=0200-02-28", "2014-09-27"}, "", refused("0200-02-28"), 1},
      {{"--reform=0200-2-29", "2014-09-27"},
       "",
       Error("no such date '0200-2-29' for '--reform'"),
       1},
      {{"--reform=0199-12-31", "2014-09-27"}, "", refused("0199-12-31"), 1},
      {{"--reform=0100-01-01", "2014-09-27"}, "", refused("0100-01-01"), 1},
      {{"--reform", "0001-01-01", "2014", "9", "27"}, "", refused("0001-01-01"), 1},
      {{"--reform=0000-03-01", "-f", "-"}, "", refused("0000-03-01"), 1},
      {{"--reform=-1-12-31"}, "", refused("-1-12-31"), 1},
      {{"--reform=-2147483648-01-01", "2014-09-27"}, "", refused("-2147483648-01-01"), 1},
  });
  struct Sound {
    Ymd first;
    std::string before;  // the Julian date of the day before
  };
  const Sound sounds[] = {
      {{200, 3, 1}, "0200-02-29"},
      {{250, 6, 15}, "0250-06-14"},
      {{300, 2, 28}, "0300-02-27"},
      {{300, 3, 1}, "0300-02-28"},
      {{2147483647, 12, 31}, "+2147439551-10-30"},
  };
  for (const Sound& sound : sounds) {
    const long long day = Jdn(sound.first, true);
    const std::string first = Text(sound.first);
    const std::string shown = sound.first.year > 9999 ? "+" + first : first;
    const std::string input = Ordinal(day - 1, sound.first.year) + "\n" + sound.before + "\n" +
                              first + "\n" + Ordinal(day, sound.first.year) + "\n";
    // Each day twice: the day before the reform, then the reform day.
    std::string out;
    for (const std::string& line :
         {sound.before + " " + NameOf(day - 1), shown + " " + NameOf(day)}) {
      out += line;
      out += line;
    }
    Expect({{{"--reform=" + first, "--format=%F %A", "-f", "-"}, out, "", 0}}, input);
  }
}

// A code that is no country's is a bad --reform like any other; the names
// and dates that --reform took before still work.
TEST(Reform, UnknownCodes) {
  const std::string gap =
      "invalid date '1752-09-05': no such day: the calendar went from 1752-09-02 to 1752-09-14";
  Expect({
      {{"--reform=XX", "1752-09-05"}, "", Error("invalid argument 'XX' for '--reform'"), 1},
      {{"--reform=G", "1752-09-05"}, "", Error("invalid argument 'G' for '--reform'"), 1},
      {{"--reform=GBR", "1752-09-05"}, "", Error("invalid argument 'GBR' for '--reform'"), 1},
      {{"--reform=", "1752-09-05"}, "", Error("invalid argument '' for '--reform'"), 1},
      {{"--reform", "", "1752-09-05"}, "", Error("invalid argument '' for '--reform'"), 1},
      {{"--reform=G1", "1752-09-05"}, "", Error("invalid argument 'G1' for '--reform'"), 1},
      {{"--reform=gb ", "1752-09-05"}, "", Error("invalid argument 'gb ' for '--reform'"), 1},
      {{"--reform=\xc3\x84"
        "B",
        "1752-09-05"},
       "",
       Error(R"(invalid argument '\xc3\x84B' for '--reform')"),
       1},
      {{"--reform=1752", "1752-09-05"}, "", Error(gap), 1},
      {{"--reform=1752-09-14", "1752", "9", "5"}, "Saturday\n", "", 0},
  });
}

// A country's reform in the batch (each line in its calendar, a gap day an
// error that names its line) and in the dialogue (three numbers, so a gap
// day is Julian).
TEST(Reform, BatchAndDialogue) {
  const Outcome batch = RunWith({"--reform=ru", "-f", "-"}, "1918-01-31\n1918-02-05\n1918 2 5\n");
  EXPECT_TRUE(batch.exited);
  EXPECT_EQ(batch.status, 1);
  EXPECT_EQ(batch.out, OnStdout("Wednesday\n\nMonday\n"));
  EXPECT_EQ(batch.err, OnStdout("weekday: -:2: invalid date '1918-02-05': no such day: the "
                                "calendar went from 1918-01-31 to 1918-02-14\n"));
  const Outcome dialogue = RunWith({"--reform=RU"}, "1918 1 31\ny\n1918 2 5\ny\n1918 2 14\nn\n");
  EXPECT_TRUE(dialogue.exited);
  EXPECT_EQ(dialogue.status, 1);
  EXPECT_EQ(dialogue.out, OnStdout(Cycle("1918-1-31: Wednesday") + Cycle("1918-2-5: Monday") +
                                   Cycle("1918-2-14: Thursday") + farewell));
  EXPECT_EQ(dialogue.err, "");
}

// --help names the codes and the listing.
TEST(Reform, Help) {
  const Outcome help = RunWith({"--help"});
  EXPECT_NE(help.out.find("CC              a country's reform (--list-reforms)"),
            std::string::npos);
  EXPECT_NE(help.out.find("--list-reforms   list the countries' reforms and exit"),
            std::string::npos);
}

}  // namespace
