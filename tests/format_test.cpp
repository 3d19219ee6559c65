// Output formats, through the real binary: each field against the C
// library's strftime for the same day, the ISO 8601 forms of the year, the
// calendars under a reform, and the errors.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "process.h"

namespace {

using Args = std::vector<std::string>;

// Every field, in years 1000..9999, is what strftime gives for the same
// proleptic Gregorian day in the C locale: random days, and the days around
// each new year, where the ISO week's year differs from the calendar's.
TEST(Format, EveryFieldIsStrftimes) {
  const std::string fields = "%A|%a|%u|%w|%d|%m|%Y|%F|%j|%G|%V|%%|%n%t.";
  std::vector<std::tm> days;
  std::mt19937 random(20140927);  // NOLINT(cert-msc32-c,cert-msc51-cpp): the same days every run
  std::uniform_int_distribution<int> years(1000, 9999);
  std::uniform_int_distribution<int> offsets(0, 365);
  for (int i = 0; i < 3000; ++i) {
    std::tm day{};
    day.tm_year = years(random) - 1900;
    day.tm_mday = 1 + offsets(random);  // normalised below
    days.push_back(day);
  }
  for (int year = 1001; year <= 9999; year += 37) {
    for (int offset = -4; offset <= 4; ++offset) {
      std::tm day{};
      day.tm_year = year - 1900;
      day.tm_mday = 1 + offset;
      days.push_back(day);
    }
  }
  std::string input;
  std::string expected;
  for (std::tm& day : days) {
    day.tm_hour = 12;
    const std::time_t time = timegm(&day);  // fills in the weekday and the day of the year
    ASSERT_NE(time, static_cast<std::time_t>(-1));
    char text[128];
    static_cast<void>(std::strftime(text, sizeof text, "%Y-%m-%d", &day));
    input += std::string(text) + "\n";
    static_cast<void>(std::strftime(text, sizeof text, fields.c_str(), &day));
    expected += std::string(text) + "\n";
  }
  const Outcome run = RunWith({"--format=" + fields, "-f", "-"}, input);
  EXPECT_EQ(run.status, 0) << run.err.substr(0, 300);
  EXPECT_EQ(run.err, "");
  const std::string want = OnStdout(expected);
  const auto differ = std::mismatch(run.out.begin(), run.out.end(), want.begin(), want.end());
  EXPECT_TRUE(run.out == want) << "first difference: "
                               << run.out.substr(static_cast<std::size_t>(std::max<std::ptrdiff_t>(
                                                     differ.first - run.out.begin() - 80, 0)),
                                                 160)
                               << "\n---\n"
                               << want.substr(static_cast<std::size_t>(std::max<std::ptrdiff_t>(
                                                  differ.second - want.begin() - 80, 0)),
                                              160);
}

struct Case {
  Args args;
  std::string out;
  int status;
};

void Expect(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    const Outcome run = RunWith(c.args);
    std::string shown;
    for (const auto& arg : c.args) {
      shown += " [" + arg + "]";
    }
    EXPECT_EQ(run.status, c.status) << shown << ": " << run.err;
    EXPECT_EQ(run.out, OnStdout(c.out)) << shown;
    if (c.status == 0) {
      EXPECT_EQ(run.err, "") << shown;
    }
  }
}

TEST(Format, ConversionsBetweenForms) {
  Expect({
      {{"--format=%F", "2014-W39-6"}, "2014-09-27\n", 0},
      {{"--format=%G-W%V-%u", "2014-09-27"}, "2014-W39-6\n", 0},
      {{"--format=%j %G-W%V-%u", "2016-12-31"}, "366 2016-W52-6\n", 0},
      {{"--format", "%Y%j", "2014-09-27"}, "2014270\n", 0},
      {{"--format=%A, %d.%m.%Y", "2014", "9", "27"}, "Saturday, 27.09.2014\n", 0},
      {{"--format=%a %w %u", "2014", "9", "28"}, "Sun 0 7\n", 0},
      {{"--format=100%% %t|%n|", "2014-09-27"}, "100% \t|\n|\n", 0},
      {{"--format=", "2014-09-27"}, "\n", 0},
      {{"--format=no fields", "2014-09-27"}, "no fields\n", 0},
      // ISO 8601's years: four digits at least, a sign below 0 and above 9999.
      {{"--format=%Y %F", "0001-01-01"}, "0001 0001-01-01\n", 0},
      {{"--format=%Y %F", "0000-03-01"}, "0000 0000-03-01\n", 0},
      {{"--format=%Y %F", "-1-12-31"}, "-0001 -0001-12-31\n", 0},
      {{"--format=%Y %F", "-12345-01-01"}, "-12345 -12345-01-01\n", 0},
      {{"--format=%Y %F", "9999-12-31"}, "9999 9999-12-31\n", 0},
      {{"--format=%Y %F", "10000-01-01"}, "+10000 +10000-01-01\n", 0},
      {{"--format=%G-W%V-%u", "9999-12-31"}, "9999-W52-5\n", 0},
      {{"--format=%G-W%V-%u", "2147483647-12-31"}, "+2147483648-W01-2\n", 0},
      {{"--format=%F", "-2147483648-W01-1"}, "-2147483649-12-31\n", 0},
  });
}

// %F read back gives the same day, for every 32-bit year: the days near
// the limits and around year 0.
TEST(Format, CalendarDatesReadBackAsTheSameDay) {
  std::string input;
  for (const char* day : {"-2147483648-01-01", "-2147483648-W01-7", "-2147483648-366",
                          "2147483647-12-31", "2147483647-W52-7", "-1-1-1", "0000-02-29",
                          "0001-01-01", "-10000-12-31", "9999-12-31", "10000-1-1", "2014-W39-6"}) {
    input += std::string(day) + "\n";
  }
  const Outcome first = RunWith({"--format=%F %A", "-f", "-"}, input);
  ASSERT_EQ(first.status, 0) << first.err;
  std::string dates;
  for (std::size_t at = 0; at < first.out.size();) {
    const std::size_t space = first.out.find(' ', at);
    const std::size_t end = first.out.find('\n', at);
    dates += first.out.substr(at, space - at) + "\n";
    at = end + 1;
  }
  const Outcome again = RunWith({"--format=%F %A", "-f", "-"}, dates);
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out, first.out);
}

// Under a reform the day shows in the calendar in force; the ISO week stays
// proleptic Gregorian; %j counts from the 1st of January in force, so the
// year of the switch is short.
TEST(Format, CalendarsUnderAReform) {
  Expect({
      {{"--reform=1582", "--format=%F %j %G-W%V-%u", "1582-10-04"},
       "1582-10-04 277 1582-W41-4\n",
       0},
      {{"--reform=1582", "--format=%F %j %G-W%V-%u", "1582-10-15"},
       "1582-10-15 278 1582-W41-5\n",
       0},
      {{"--reform=1582", "--format=%F %j", "1582-12-31"}, "1582-12-31 355\n", 0},
      {{"--reform=1582", "--format=%F %j", "1583-12-31"}, "1583-12-31 365\n", 0},
      // A week date is the same day whatever shows it: 1582-W41-3 is the
      // Gregorian 1582-10-13, Julian 10-03 where that calendar held.
      {{"--reform=1582", "--format=%F %A", "1582-W41-3"}, "1582-10-03 Wednesday\n", 0},
      {{"--format=%F %A", "1582-W41-3"}, "1582-10-13 Wednesday\n", 0},
      {{"--reform=1582", "--format=%F", "1582-286"}, "1582-10-03\n", 0},
      {{"--reform=julian", "--format=%F %A", "2014-09-27"}, "2014-09-27 Friday\n", 0},
      {{"--reform=julian", "--format=%G-W%V-%u", "2014-09-27"}, "2014-W41-5\n", 0},
      {{"--reform=1752", "--format=%F %j", "1752-9-14"}, "1752-09-14 247\n", 0},
      {{"--reform=1752", "--format=%j", "1752-12-31"}, "355\n", 0},
      // A reform on 1 January: the Julian 1 January of that year (Gregorian
      // 0500-01-02) comes after it, so the year counts from the reform day,
      // and the Julian year before ends on 30 December (the 31st is the gap).
      {{"--reform=0500-01-01", "--format=%F %j", "0499-365"}, "0499-12-30 364\n", 0},
      {{"--reform=0500-01-01", "--format=%F %j", "0500-01-01"}, "0500-01-01 001\n", 0},
      // A reform on 2 January, whose gap holds the Julian 1 January: the
      // Gregorian 1 January was still Julian 0599-12-30, so the year 0600
      // begins on the reform day and is a day short.
      {{"--reform=0600-01-02", "--format=%F %j", "0600-001"}, "0599-12-30 364\n", 0},
      {{"--reform=0600-01-02", "--format=%F %j", "0600-01-02"}, "0600-01-02 001\n", 0},
      {{"--reform=0600-01-02", "--format=%F %j", "0600-12-31"}, "0600-12-31 364\n", 0},
      // The first reform day there can be: the Julian 0200-02-29 is the day
      // before it, and the year of Julian January and February is a leap year.
      {{"--reform=0200-03-01", "--format=%F %j", "0200-02-29"}, "0200-02-29 060\n", 0},
      {{"--reform=0200-03-01", "--format=%F %j", "0200-03-01"}, "0200-03-01 061\n", 0},
      {{"--reform=0200-03-01", "--format=%F %j", "0200-12-31"}, "0200-12-31 366\n", 0},
  });
}

TEST(Format, Errors) {
  const auto error = [](const std::string& message) {
    return "weekday: " + message + "\nTry 'weekday --help' for more information.\n";
  };
  struct Bad {
    Args args;
    std::string err;
  };
  const Bad bads[] = {
      {{"--format=%q", "2014-09-27"}, error("invalid format '%q': unknown field '%q'")},
      {{"--format=%Ex", "2014-09-27"}, error("invalid format '%Ex': unknown field '%E'")},
      {{"--format=%A%", "2014-09-27"}, error("invalid format '%A%': a lone '%' at the end")},
      {{"--format=%\x1b", "-f", "/nonexistent"},
       error("invalid format '%\\x1b': unknown field '%\\x1b'")},  // before any date is read
      {{"--format=%A"}, error("option '--format' needs a date or '--file'")},
      {{"--format=%F", "--list-reforms"},
       error("option '--format' does not go with '--list-reforms'")},
      {{"--format"}, error("option '--format' requires an argument")},
      {{"--format=%F", "2014", "9", "40"},
       error("invalid date '2014 9 40': not a real day, so it has no date fields")},
      {{"--reform=1582", "--format=%d", "1582", "10", "10"},
       error("invalid date '1582 10 10': not a real day, so it has no date fields")},
  };
  for (const Bad& b : bads) {
    const Outcome run = RunWith(b.args);
    EXPECT_EQ(run.status, 1) << b.err;
    EXPECT_EQ(run.out, "") << b.err;
    EXPECT_EQ(run.err, OnStdout(b.err));
  }
  // Only the weekday's fields for an unchecked triple; in the batch, a line
  // that asks for more gets an empty line and a message, and the loop goes on.
  Expect({{{"--format=%a %u %w %% %A", "2014", "9", "40"}, "Fri 5 5 % Friday\n", 0}});
  const Outcome batch = RunWith({"--format=%F", "-f", "-"}, "2014 9 27\n2014 9 40\n2014-9-27\n");
  EXPECT_EQ(batch.status, 1);
  EXPECT_EQ(batch.out, OnStdout("2014-09-27\n\n2014-09-27\n"));
  EXPECT_EQ(batch.err, OnStdout("weekday: -:2: invalid date '2014 9 40': not a real day, so it "
                                "has no date fields\n"));
}

}  // namespace
