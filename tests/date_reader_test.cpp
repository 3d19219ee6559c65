// Reading a date from text, through the real binary: the one-shot argument,
// the lines of the batch mode and the --reform day, which all go through the
// same reader. The expected days come from counts of this file's own
// (std::chrono's civil calendar, a Julian day number), not the program's.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "process.h"

namespace {

using namespace std::chrono;

using Args = std::vector<std::string>;

// Floor division, for the day numbers below.
std::int64_t Floor(std::int64_t a, std::int64_t b) { return a / b - (a % b != 0 && a < 0 ? 1 : 0); }

// The Julian day number of a Gregorian or a Julian date (the textbook
// formula: months from March, years from -4800).
std::int64_t JulianDayNumber(std::int64_t year, int month, int day, bool julian) {
  const std::int64_t a = (14 - month) / 12;
  const std::int64_t y = year + 4800 - a;
  const std::int64_t m = month + 12 * a - 3;
  const std::int64_t base = day + (153 * m + 2) / 5 + 365 * y + Floor(y, 4);
  return julian ? base - 32083 : base - Floor(y, 100) + Floor(y, 400) - 32045;
}

// The weekday's English name of a Julian day number (day 0 was a Monday).
std::string NameOf(std::int64_t jdn) {
  static const char* const names[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                      "Friday", "Saturday", "Sunday"};
  return names[static_cast<std::size_t>(((jdn % 7) + 7) % 7)];
}

std::string Iso(int year, unsigned month, unsigned day) {
  char text[32];
  static_cast<void>(std::snprintf(text, sizeof text, "%s%04d-%02u-%02u", year < 0 ? "-" : "",
                                  year < 0 ? -year : year, month, day));
  return text;
}

// Good texts and the day they name, as a proleptic Gregorian date (or a
// Julian one under a reform), written out by hand.
struct Good {
  std::string text;
  std::string reform;  // empty: none
  std::int64_t year;
  int month;
  int day;
  bool julian;  // the date above is Julian
};

const std::vector<Good> goods = {
    {"2014-09-27", "", 2014, 9, 27, false},
    {"2014-9-27", "", 2014, 9, 27, false},
    {"2014-9-7", "", 2014, 9, 7, false},
    {"20140927", "", 2014, 9, 27, false},
    {"2014-W39-6", "", 2014, 9, 27, false},
    {"2014W396", "", 2014, 9, 27, false},
    {"2014-270", "", 2014, 9, 27, false},
    {"2014270", "", 2014, 9, 27, false},
    {"2015-W53-7", "", 2016, 1, 3, false},    // a year of 53 weeks
    {"2020W535", "", 2021, 1, 1, false},      // and another
    {"2009-W01-1", "", 2008, 12, 29, false},  // week 1 begins in the year before
    {"2016-366", "", 2016, 12, 31, false},    // day 366 of a leap year
    {"2000-366", "", 2000, 12, 31, false},
    {"2000-02-29", "", 2000, 2, 29, false},
    {"0000-02-29", "", 0, 2, 29, false},  // 1 BC, a Gregorian leap year
    {"-0043-03-15", "", -43, 3, 15, false},
    {"-1-12-31", "", -1, 12, 31, false},
    {"+27-01-01", "", 27, 1, 1, false},   // a short year with a sign is one
    {"014-09-27", "", 14, 9, 27, false},  // and one of three digits
    {"+12345-06-07", "", 12345, 6, 7, false},
    {"0002014-09-27", "", 2014, 9, 27, false},  // leading zeros in an expanded year
    {" 2014-09-27\t", "", 2014, 9, 27, false},  // blanks around it, as around a line
    {"2147483647-12-31", "", 2147483647, 12, 31, false},
    {"-2147483648-01-01", "", -2147483648LL, 1, 1, false},
    {"2147483647-365", "", 2147483647, 12, 31, false},
    {"-2147483648-W01-1", "", -2147483649LL, 12, 31, false},  // Monday of week 1, the year before
    {"1500-02-29", "1582", 1500, 2, 29, true},                // a Julian leap day
    {"1582-10-04", "1582", 1582, 10, 4, true},
    {"1582-10-15", "1582", 1582, 10, 15, false},
    {"1752-9-2", "1752", 1752, 9, 2, true},
    {"1752-9-14", "1752", 1752, 9, 14, false},
    {"1700-02-29", "1752", 1700, 2, 29, true},
    {"1582-W41-4", "1582", 1582, 10, 14, false},  // week dates stay Gregorian
    {"1066-10-14", "julian", 1066, 10, 14, true},
    {"2014-09-27", "julian", 2014, 9, 27, true},
    {"1918-01-31", "1918-02-14", 1918, 1, 31, true},
    {"1918-02-14", "1918-2-14", 1918, 2, 14, false},
};

std::string Describe(const Good& g) {
  return g.text + (g.reform.empty() ? "" : " --reform=" + g.reform);
}

Args WithReform(const std::string& reform, Args args) {
  if (!reform.empty()) {
    args.insert(args.begin(), "--reform=" + reform);
  }
  return args;
}

TEST(DateReader, GoodTextsNameTheirDayAloneAndInTheBatch) {
  for (const Good& g : goods) {
    const std::string name = NameOf(JulianDayNumber(g.year, g.month, g.day, g.julian));
    const Outcome one = RunWith(WithReform(g.reform, {"--", g.text}));
    EXPECT_EQ(one.status, 0) << Describe(g) << ": " << one.err;
    EXPECT_EQ(one.out, OnStdout(name + "\n")) << Describe(g);
    EXPECT_EQ(one.err, "") << Describe(g);
    // The batch reads the same text the same way, blanks and CR around it.
    const Outcome batch = RunWith(WithReform(g.reform, {"-f", "-"}), " \t" + g.text + " \r\n");
    EXPECT_EQ(batch.status, 0) << Describe(g);
    EXPECT_EQ(batch.out, OnStdout(name + "\n")) << Describe(g);
  }
}

// Bad texts: the reason the message gives after the quoted text.
struct Bad {
  std::string text;
  std::string reform;
  std::string why;
};

const std::vector<Bad> bads = {
    {"2014-00-10", "", "no month 0"},
    {"2014-13-01", "", "no month 13"},
    {"2014-09-00", "", "no day 0 in September 2014"},
    {"2014-09-31", "", "no day 31 in September 2014"},
    {"2014-02-29", "", "no day 29 in February 2014"},
    {"1900-02-29", "", "no day 29 in February 1900"},  // a Gregorian century
    {"1500-02-29", "", "no day 29 in February 1500"},  // Julian only under a reform
    {"2014-W53-1", "", "no week 53 in 2014 (it has 52)"},
    {"2014-W00-1", "", "no week 0 in 2014 (it has 52)"},
    {"2014-W01-0", "", "no weekday 0 (1 is Monday, 7 Sunday)"},
    {"2014-W01-8", "", "no weekday 8 (1 is Monday, 7 Sunday)"},
    {"2014-366", "", "no day 366 in 2014"},
    {"2014-000", "", "no day 0 in 2014"},
    {"1582-10-10", "1582", "no such day: the calendar went from 1582-10-04 to 1582-10-15"},
    {"1582-10-05", "1582", "no such day: the calendar went from 1582-10-04 to 1582-10-15"},
    {"1752-09-13", "1752", "no such day: the calendar went from 1752-09-02 to 1752-09-14"},
    {"2147483647-12-20", "2147483647-12-31",
     "no such day: the calendar went from +2147439551-10-30 to +2147483647-12-31"},
    // The gap's years as ISO writes them: four digits at least, a '+' above 9999.
    {"0998-12-27", "0999-01-01", "no such day: the calendar went from 0998-12-26 to 0999-01-01"},
    {"0300-02-29", "300-3-1", "no such day: the calendar went from 0300-02-28 to 0300-03-01"},
    {"9999-12-31", "+10000-01-01",
     "no such day: the calendar went from 9999-10-19 to +10000-01-01"},
    {"+12344-12-31", "12345-01-01",
     "no such day: the calendar went from +12344-10-01 to +12345-01-01"},
    {"2147483648-01-01", "", "year out of range"},
    {"-2147483649-01-01", "", "year out of range"},
    {"2014-09-27T10:00x", "", "text after the date"},
    {"2014-W39-6x", "", "text after the date"},
    {"2014W3961", "", "text after the date"},
    {"2015W537x", "", "text after the date"},  // a basic week date, then more
    {"2015-W0:-1", "", "not a date"},          // a week of one digit and a colon
    {"+123456", "", "not a date"},             // signed, so no basic form: a year alone
    {"2014-09", "", "not a date"},
    {"2014-009-27", "", "not a date"},
    {"2014-09-027", "", "not a date"},
    {"2014-0927", "", "not a date"},
    {"+20140927", "", "not a date"},  // the basic forms take no sign
    {"201409270", "", "not a date"},  // nine digits
    {"14-W39-6x", "", "text after the date"},
    // A calendar date's year of one or two digits is not guessed (date's %x in Dutch).
    {"27-09-14", "", "a two-digit year: '-i %d-%m-%y' reads it"},
    {"1-1-1", "", "a two-digit year: '-i %d-%m-%y' reads it"},
    {"0-2-29", "", "a two-digit year: '-i' reads it"},  // no day 0: no D-M-Y
    {"45-09-14T10:15", "", "a two-digit year: '-i' reads it"},
    {"2014--09-27", "", "not a date"},
    {"+-09-27", "", "not a date"},  // a sign needs a year
    {"2014-+9-27", "", "not a date"},
    {"2014/09-27", "", "not a date"},
    {"2014\\09\\27", "", "not a date"},  // shown with its backslashes doubled
    {"2014-09/27", "", "not a date"},
    {"2014-W9-6", "", "not a date"},
    {"2014-w39-6", "", "not a date"},
    {"\xef\xbc\x92\xef\xbc\x90\xef\xbc\x91\xef\xbc\x94-09-27", "", "not a date"},  // full width
    {"2014-\xd9\xa9-27", "", "not a date"},                                        // Arabic nine
};

// A lone argument that is a number but no basic form: the start of three.
bool LoneNumber(const std::string& text) {
  const std::size_t digits = text.find_first_not_of("0123456789", 1);
  return (text[0] == '+' || (text[0] >= '0' && text[0] <= '9')) && digits == std::string::npos &&
         !(text[0] != '+' && (text.size() == 7 || text.size() == 8));
}

TEST(DateReader, BadTextsAreErrorsAloneAndLinesInTheBatch) {
  for (const Bad& b : bads) {
    const Outcome one = RunWith(WithReform(b.reform, {"--", b.text}));
    EXPECT_EQ(one.status, 1) << b.text;
    EXPECT_EQ(one.out, "") << b.text;
    const std::string message =
        LoneNumber(b.text) ? "weekday: missing month after '" + b.text + "'\n"
                           : "weekday: invalid date '" + AsShown(b.text) + "': " + b.why + "\n";
    EXPECT_EQ(one.err.substr(0, message.size()), message) << b.text;
    if (b.text.find_first_of(" \t") != std::string::npos) {
      continue;  // around a line, blanks are allowed
    }
    // Between two good lines (week dates: Saturdays under any reform), an
    // empty line in its place, and a message.
    const Outcome batch =
        RunWith(WithReform(b.reform, {"--file", "-"}), "2014-W39-6\n" + b.text + "\n1999-W52-6\n");
    EXPECT_EQ(batch.status, 1) << b.text;
    EXPECT_EQ(batch.out, OnStdout("Saturday\n\nSaturday\n")) << b.text;
    EXPECT_NE(batch.err.find("weekday: -:2: invalid date '"), std::string::npos) << batch.err;
    EXPECT_NE(batch.err.find(": " + b.why + "\n"), std::string::npos)
        << b.text << ": " << batch.err;
  }
}

// A day beyond its month names the month: each of the twelve, by its name.
TEST(DateReader, EachMonthByName) {
  const std::vector<std::pair<std::string, std::string>> days = {
      {"2014-01-32", "no day 32 in January 2014"},  {"2014-02-29", "no day 29 in February 2014"},
      {"2000-02-30", "no day 30 in February 2000"}, {"2014-03-32", "no day 32 in March 2014"},
      {"2014-04-31", "no day 31 in April 2014"},    {"2014-05-32", "no day 32 in May 2014"},
      {"2014-06-31", "no day 31 in June 2014"},     {"2014-07-32", "no day 32 in July 2014"},
      {"2014-08-32", "no day 32 in August 2014"},   {"2014-09-31", "no day 31 in September 2014"},
      {"2014-10-32", "no day 32 in October 2014"},  {"2014-11-31", "no day 31 in November 2014"},
      {"-0001-12-32", "no day 32 in December -1"},
  };
  for (const auto& [text, why] : days) {
    const Outcome run = RunWith({"--", text});
    EXPECT_EQ(run.status, 1) << text;
    EXPECT_EQ(run.out, "") << text;
    std::string message = "weekday: invalid date '";
    message += text;
    message += "': ";
    message += why;
    message += "\nTry 'weekday --help' for more information.\n";
    EXPECT_EQ(run.err, OnStdout(message));
  }
}

// Every day of three decades in all three forms, in one batch: the names
// and the days agree with std::chrono's calendar.
TEST(DateReader, EveryFormOfEveryDayAgreesWithTheCivilCalendar) {
  std::string input;
  std::string expected;
  const sys_days start = sys_days{2000y / January / 1} - days{400};
  const auto count = (sys_days{2030y / December / 31} - start).count();
  for (int n = 0; n <= count; ++n) {
    const sys_days today = start + days{n};
    const year_month_day ymd{today};
    const int y = static_cast<int>(ymd.year());
    const unsigned m = static_cast<unsigned>(ymd.month());
    const unsigned dd = static_cast<unsigned>(ymd.day());
    const std::string iso = Iso(y, m, dd);
    // The ISO week: the Thursday of the same week lies in the week's year.
    const unsigned monday = weekday{today}.iso_encoding();  // 1 Monday .. 7 Sunday
    const sys_days thursday = today + days{4 - static_cast<int>(monday)};
    const year wyear = year_month_day{thursday}.year();
    const auto week = (thursday - sys_days{wyear / January / 1}).count() / 7 + 1;
    const auto ordinal = (today - sys_days{ymd.year() / January / 1}).count() + 1;
    char text[64];
    static_cast<void>(std::snprintf(text, sizeof text, "%04d-W%02ld-%u\n%04d%03ld\n%d %u %u\n",
                                    static_cast<int>(wyear), static_cast<long>(week), monday, y,
                                    static_cast<long>(ordinal), y, m, dd));
    input += iso;
    input += '\n';
    input += text;
    const std::string line = iso + " " + std::to_string(monday) + "\n";
    for (int i = 0; i < 4; ++i) {
      expected += line;
    }
  }
  const Outcome run = RunWith({"--format=%F %u", "-f", "-"}, input, false, 0, seconds(120));
  EXPECT_EQ(run.status, 0) << run.err.substr(0, 500);
  EXPECT_TRUE(run.out == OnStdout(expected))
      << "the first difference is at byte "
      << std::mismatch(run.out.begin(), run.out.end(), OnStdout(expected).begin()).first -
             run.out.begin();
}

// One table of calendar dates, through one check, for the one-shot ISO date
// and the --reform day alike: each month's last day and the day after it,
// February in years divisible by 4, 100 and 400, negative years, months 0
// and 13, and the separators. A real date before 0200-03-01, where the Julian
// calendar is ahead of the Gregorian, is no reform day all the same.
TEST(DateReader, TheReformDayIsCheckedAsTheOneShotDateIs) {
  struct Dated {
    std::string text;
    bool real;           // a real calendar date
    bool shaped;         // a calendar date's form at all
    bool other = false;  // a date of another form: good alone, not a reform day
  };
  std::vector<Dated> dates;
  const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int m = 1; m <= 12; ++m) {
    const std::string month = "2014-" + std::to_string(m) + "-";
    dates.push_back({month + std::to_string(lengths[m - 1]), true, true});
    dates.push_back({month + std::to_string(lengths[m - 1] + 1), false, true});
    dates.push_back({month + "1", true, true});
    dates.push_back({month + "0", false, true});
  }
  for (const char* year : {"2016", "1900", "2000", "2100", "2400", "-4", "-100", "-400", "0000"}) {
    const std::int64_t y = std::stoll(year);
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    dates.push_back({std::string(year) + "-2-29", leap, true});
    dates.push_back({std::string(year) + "-2-28", true, true});
  }
  dates.insert(dates.end(), {
                                {"2014-0-1", false, true},
                                {"2014-13-1", false, true},
                                {"-2014-00-10", false, true},
                                {"1918+2-14", false, false},
                                {"1918/2-14", false, false},
                                {"1918-2/14", false, false},
                                {"1918-2-14-", false, false},
                                {"1918-2", false, false},
                                {"1918", false, false},
                                {"1918--2-14", false, false},
                                {"1918-2-+14", false, false},
                                {"1918-2-014", false, false},
                                {"19180214", true, true},  // the basic form is one too
                                {"1918-W07-4", false, false, true},
                                {"1918-045", false, false, true},
                            });
  for (const Dated& d : dates) {
    const Outcome one = RunWith({"--", d.text});
    EXPECT_EQ(one.status, d.real || d.other ? 0 : 1) << d.text << ": " << one.err;
    const Outcome reform = RunWith({"--reform=" + d.text, "2014", "9", "27"});
    const bool early = d.text[0] == '-' || d.text.starts_with("0000-");
    EXPECT_EQ(reform.status, d.real && !early ? 0 : 1) << "--reform=" << d.text;
    if (d.real && early) {
      EXPECT_EQ(reform.err.rfind("weekday: no reform can start on '" + d.text + "': before", 0), 0U)
          << reform.err;
    } else if (!d.real) {
      const std::string message = d.shaped ? "no such date '" + d.text + "' for '--reform'"
                                           : "invalid argument '" + d.text + "' for '--reform'";
      EXPECT_EQ(reform.err.rfind("weekday: " + message + "\n", 0), 0U) << reform.err;
    }
  }
}

// With three numbers the one-shot and the batch keep the dialogue's rule:
// nothing is checked, and a triple before the reform day is Julian.
TEST(DateReader, ThreeNumbersStayUnchecked) {
  const Outcome batch = RunWith({"--reform=1752", "-f", "-"},
                                "2014 9 40\n  -150\t6 10 \n1752 9 13\n1752 9 14\n2014 13 40\n");
  EXPECT_EQ(batch.status, 0) << batch.err;
  EXPECT_EQ(batch.out,
            OnStdout("Friday\n" + NameOf(JulianDayNumber(-150, 6, 10, true)) + "\n" +
                     NameOf(JulianDayNumber(1752, 9, 13, true)) + "\nThursday\nMonday\n"));
  // Not three numbers: too few, too many, or run together.
  const Outcome bad = RunWith({"-f", "-"}, "2014 9\n2014 9 27 1\n2014 9-27\n2014 9 x\n");
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.out, OnStdout("\n\n\n\n"));
  for (const char* line : {"-:1: invalid date '2014 9'", "-:2: invalid date '2014 9 27 1'",
                           "-:3: invalid date '2014 9-27'", "-:4: invalid date '2014 9 x'"}) {
    EXPECT_NE(bad.err.find(line), std::string::npos) << line << "\n" << bad.err;
  }
}

}  // namespace

namespace {

// The days on both sides of each built-in reform, in the three-number form:
// every date before the first Gregorian day (the gap's dates included,
// 1752-9-13 among them) has its Julian weekday, that day and the next their
// Gregorian ones.
TEST(DateReader, ThreeNumbersAroundEachBuiltInReform) {
  struct Switch {
    const char* reform;
    int year, month, last, first;  // the last Julian and the first Gregorian day of the month
  };
  for (const Switch& s : {Switch{"1582", 1582, 10, 4, 15}, Switch{"1752", 1752, 9, 2, 14}}) {
    std::string input;
    std::string expected;
    for (int day = s.last - 1; day <= s.first + 1; ++day) {
      input +=
          std::to_string(s.year) + " " + std::to_string(s.month) + " " + std::to_string(day) + "\n";
      expected += NameOf(JulianDayNumber(s.year, s.month, day, day < s.first)) + "\n";
    }
    const Outcome run = RunWith({"--reform", s.reform, "-f", "-"}, input);
    EXPECT_EQ(run.status, 0) << s.reform;
    EXPECT_EQ(run.out, OnStdout(expected)) << s.reform;
  }
}

}  // namespace
