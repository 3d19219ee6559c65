// Output formats, through the real binary: each field against the C
// library's strftime for the same day, in the C locale and with flags and
// widths in every language's, the ISO 8601 forms of the year, the calendars
// under a reform, and the errors.

#include <gtest/gtest.h>
// NOLINTNEXTLINE(modernize-deprecated-headers): newlocale and uselocale are POSIX's
#include <locale.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <cwchar>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "names.h"
#include "process.h"

namespace {

using Args = std::vector<std::string>;

// Every field, in years 1000..9999, is what strftime gives for the same
// proleptic Gregorian day in the C locale: random days, and the days around
// each new year, where the ISO week's year differs from the calendar's. The
// days come as YYYY-MM-DD and as three numbers (without the zeros before a
// month or a day where they have one digit), in formats of every field and
// of some: their answers are built in lines of 16, 32 and 64 bytes, with the
// date's fields of the calendar, the day of the year and the ISO week apart.
TEST(Format, EveryFieldIsStrftimes) {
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
  std::string iso;
  std::string numbers;
  for (std::tm& day : days) {
    day.tm_hour = 12;
    const std::time_t time = timegm(&day);  // fills in the weekday and the day of the year
    ASSERT_NE(time, static_cast<std::time_t>(-1));
    char text[128];
    static_cast<void>(std::strftime(text, sizeof text, "%Y-%m-%d", &day));
    iso += std::string(text) + "\n";
    numbers += std::to_string(day.tm_year + 1900) + " " + std::to_string(day.tm_mon + 1) + " " +
               std::to_string(day.tm_mday) + "\n";
  }
  for (const std::string fields : {"%A|%a|%u|%w|%d|%m|%Y|%F|%j|%G|%V|%%|%n%t.", "%G-W%V-%u %j",
                                   "%F %A", "%d.%m.%Y %a", "%j", "%V", "%Y %G", "%A, %d.%m.%Y"}) {
    std::string expected;
    for (const std::tm& day : days) {
      char text[128];
      static_cast<void>(std::strftime(text, sizeof text, fields.c_str(), &day));
      expected += std::string(text) + "\n";
    }
    for (const std::string& input : {iso, numbers}) {
      const Outcome run = RunWith({"--format=" + fields, "-f", "-"}, input);
      const std::string shown = fields + " of " + input.substr(0, 10);
      EXPECT_EQ(run.status, 0) << shown << ": " << run.err.substr(0, 300);
      EXPECT_EQ(run.err, "") << shown;
      const std::string want = OnStdout(expected);
      const auto differ = std::mismatch(run.out.begin(), run.out.end(), want.begin(), want.end());
      EXPECT_TRUE(run.out == want)
          << shown << ", first difference: "
          << run.out.substr(static_cast<std::size_t>(
                                std::max<std::ptrdiff_t>(differ.first - run.out.begin() - 80, 0)),
                            160)
          << "\n---\n"
          << want.substr(static_cast<std::size_t>(
                             std::max<std::ptrdiff_t>(differ.second - want.begin() - 80, 0)),
                         160);
    }
  }
}

// The formats that the C library's strftime is asked for in every language,
// with whether its narrow form writes the same bytes as its wide one: it
// does except where a name is in capitals or padded (the narrow one changes
// ASCII letters alone, and counts a width in bytes).
struct Asked {
  std::string format;
  bool narrow;
};
const Asked asked[] = {
    {"%B|%b|%h|%OB|%Ob|%Oh|%e|%y|%C|%g|%U|%W|%D|%A|%a|%d|%m|%j|%V|%u|%w", true},
    {"%^A|%^a|%^B|%^b|%^h|%^OB|%^Ob|%#A|%#a|%#B|%#b|%#OB|%#Ob|%^#B", false},
    {"%20A|%-20a|%_20B|%020b|%16OB|%^15A|%-3b|%1Ob|%_#12a", false},
    {"%-d|%_d|%0e|%-e|%5d|%_5d|%-5d|%05e|%-m|%_3m|%-j|%_j|%5j|%-U|%_W|%4V|%-V|%-u|%3w|%_0d|%0_d",
     true},
    {"%-Y|%_Y|%0Y|%6Y|%_6Y|%-6Y|%^Y|%-C|%_4C|%05C|%C|%-y|%_y|%3y|%-G|%7G|%_g|%-g|%g", true},
    {"%12F|%-F|%_14F|%014F|%^F|%10D|%010D|%-D|%_11D|%#D", true},
    {"%3%|%05%|%-4n|%_3t|%1%|%0n", true},
    {"%U|%W|%-U|%_3W", true},  // with no other field of the day of the year
};

// The days asked for: the days around new years (%U %W %g), single-digit
// days (%e), every month, and the years strftime writes in other ways (0,
// 1, 99, 100, 999, 9999, 10000, negative ones, and the ends of the years a
// struct tm holds).
std::vector<std::tm> AskedDays() {
  std::vector<std::tm> days;
  const auto add = [&days](int year, int month, int day) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = 12;
    days.push_back(tm);
  };
  for (const int year : {2010, 2012, 2014, 2016, 2017, 2018, 2020, 2021}) {
    for (int day = 25; day <= 31; ++day) {
      add(year - 1, 12, day);
    }
    for (int day = 1; day <= 8; ++day) {
      add(year, 1, day);
    }
  }
  for (int month = 1; month <= 12; ++month) {
    add(2014, month, month + 7);
  }
  for (const int year :
       {0,   1,   5,    99,   100,  999,   1000,  9999,   10000,      123456,     -1,
        -12, -99, -100, -101, -999, -1000, -1234, -10000, 2147483647, -2147481748}) {
    add(year, 1, 1);
    if (year != 2147483647) {
      add(year, 12, 31);
    }
  }
  // The last year's last days are in the ISO year 2^31, past an int's range
  // and the C library's: they are left out here.
  add(2147483647, 12, 28);
  for (std::tm& tm : days) {
    EXPECT_NE(timegm(&tm), static_cast<std::time_t>(-1));  // fills in the weekday and the yday
  }
  return days;
}

// What the C library writes for `format` and `day` in `locale`: by its wide
// strftime, the text back to UTF-8; and whether the narrow one writes the same.
std::string Strftime(locale_t locale, const std::string& format, const std::tm& day, bool& same) {
  const locale_t before = uselocale(locale);
  std::wstring wide(format.begin(), format.end());  // ASCII
  std::vector<wchar_t> written(4096);
  std::vector<char> text(4 * written.size());
  std::vector<char> narrow(text.size());
  const bool good =
      std::wcsftime(written.data(), written.size(), wide.c_str(), &day) != 0 &&
      std::wcstombs(text.data(), written.data(), text.size()) != static_cast<std::size_t>(-1) &&
      std::strftime(narrow.data(), narrow.size(), format.c_str(), &day) != 0;
  uselocale(before);
  EXPECT_TRUE(good) << format;
  same = std::string(text.data()) == narrow.data();
  return text.data();
}

// The date as the program reads it: year-month-day, the year of four digits
// at least.
std::string IsoDate(const std::tm& day) {
  return YearDigits(std::int64_t{day.tm_year} + 1900) + "-" + std::to_string(day.tm_mon + 1) + "-" +
         std::to_string(day.tm_mday);
}

// The first line where `got` and `want` differ, both as shown, for a message.
std::string FirstDifference(const std::string& got, const std::string& want) {
  std::size_t at = 0;
  while (at < got.size() && at < want.size()) {
    const std::size_t end = got.find('\n', at);
    if (got.compare(at, end - at + 1, want, at, end - at + 1) != 0) {
      break;
    }
    at = end + 1;
  }
  const auto line = [at](const std::string& text) {
    return AsShown(text.substr(std::min(at, text.size()), text.find('\n', at) - at));
  };
  return "first difference:\n  got  " + line(got) + "\n  want " + line(want);
}

}  // namespace

// A language shown by its code in a test's name and messages.
void PrintTo(const Language& language, std::ostream* out) { *out << language.code; }

namespace {

class Flagged : public testing::TestWithParam<Language> {};

// Every new field, flag and width, in every language, is what the C
// library writes: a batch of every day asked for by each format, and the
// one-shot for a few of them by all the formats at once.
TEST_P(Flagged, AsTheCLibraryWritesThem) {
  const Language& language = GetParam();
  ASSERT_NE(MainLocale(language.code), nullptr) << language.code;
  locale_t locale = OpenMainLocale(language.code);
  if (locale == nullptr) {
    GTEST_SKIP() << MainLocale(language.code) << " is not installed here (Debian: locales-all)";
  }
  const std::string lang = "--lang=" + std::string(language.code);
  const std::vector<std::tm> days = AskedDays();
  std::string input;
  for (const std::tm& day : days) {
    input += IsoDate(day) + "\n";
  }
  std::string all;  // every format, one after another
  for (const Asked& row : asked) {
    std::string expected;
    for (const std::tm& day : days) {
      bool same = false;
      expected += Strftime(locale, row.format, day, same) + "\n";
      EXPECT_TRUE(same || !row.narrow) << row.format << " " << IsoDate(day);
    }
    const Outcome run = RunWith({lang, "--format=" + row.format, "-f", "-"}, input);
    EXPECT_EQ(run.status, 0) << run.err.substr(0, 300);
    EXPECT_TRUE(run.out == OnStdout(expected)) << row.format << "\n"
                                               << FirstDifference(run.out, OnStdout(expected));
    all += row.format + "^";
  }
  for (const std::size_t i : {std::size_t{0}, std::size_t{20}, days.size() - 3, days.size() - 1}) {
    bool same = false;
    const Outcome run = RunWith({lang, "--format=" + all, IsoDate(days[i])});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string want = OnStdout(Strftime(locale, all, days[i], same) + "\n");
    EXPECT_TRUE(run.out == want) << IsoDate(days[i]) << "\n" << FirstDifference(run.out, want);
  }
  freelocale(locale);
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, Flagged, testing::ValuesIn(languages),
                         [](const testing::TestParamInfo<Language>& param) {
                           return std::string(param.param.code);
                         });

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
      // The new fields of the date too: the Julian 2 September 1752 was a
      // Wednesday, the 246th day of its year; the weeks count from there.
      {{"--reform=1752", "--format=%e %B %Y|%D|%U %W|%C %y|%j %a", "1752-09-02"},
       " 2 September 1752|09/02/52|35 35|17 52|246 Wed\n",
       0},
      {{"--reform=1752", "--format=%e %b|%U %W|%-j %a", "1752-09-14"}, "14 Sep|35 35|247 Thu\n", 0},
      {{"--reform=julian", "--format=%e %B %D|%U %W|%g %G-W%V", "2014-09-27"},
       "27 September 09/27/14|38 38|14 2014-W41\n",
       0},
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

// The widest widths, in a line longer than the batch's block of answers
// and in a shorter one: every byte that the line bound allows is written
// exactly (the sanitizers watch the bound).
TEST(Format, WidestWidths) {
  std::string format;
  std::string line;
  for (int i = 0; i < 70; ++i) {
    format += "%1024A|%_1024e|";
    line += std::string(1024 - 8, ' ') + "Saturday|" + std::string(1022, ' ') + "27|";
  }
  const Outcome wide = RunWith({"--format=" + format, "-f", "-"}, "2014-09-27\n2014 9 27\n");
  EXPECT_EQ(wide.status, 0) << wide.err;
  EXPECT_TRUE(wide.out == OnStdout(line + "\n" + line + "\n"));
  const Outcome narrow = RunWith({"--format=%01024B%-1024d", "-f", "-"}, "2014-09-27\n2014-9-7\n");
  EXPECT_TRUE(narrow.out ==
              OnStdout(std::string(1015, '0') + "September" + std::string(1022, ' ') + "27\n" +
                       std::string(1015, '0') + "September" + std::string(1023, ' ') + "7\n"));
}

// The weeks from Sunday and from Monday count from the 1st of January in
// force, in the batch as in the one-shot: the reform's year is short.
TEST(Format, WeeksOfAShortYear) {
  const Outcome run = RunWith({"--reform=1752", "--format=%U %W", "-f", "-"},
                              "1752-12-31\n1753-01-01\n1753-12-31\n");
  EXPECT_EQ(run.out, OnStdout("51 50\n00 01\n52 53\n")) << run.err;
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
      {{"--format=%-", "2014-09-27"},
       error("invalid format '%-': an unfinished field '%-' at the end")},
      {{"--format=%_10O", "2014-09-27"},
       error("invalid format '%_10O': an unfinished field '%_10O' at the end")},
      {{"--format=%Od", "2014-09-27"}, error("invalid format '%Od': unknown field '%Od'")},
      {{"--format=%+5Y", "2014-09-27"}, error("invalid format '%+5Y': unknown field '%+'")},
      {{"--format=%-5q", "2014-09-27"}, error("invalid format '%-5q': unknown field '%-5q'")},
      {{"--format=%1025A", "2014-09-27"},
       error("invalid format '%1025A': a width above 1024 in '%1025A'")},
      {{"--format=%99999999999999999999999d", "2014-09-27"},
       error("invalid format '%99999999999999999999999d': a width above 1024 in "
             "'%99999999999999999999999d'")},
      {{"--format=%F", "2014", "9", "40"},
       error("invalid date '2014 9 40': not a real day, so it has no date fields")},
      {{"--format=%_5e", "2014", "9", "40"},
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
  Expect({{{"--format=%a %u %w %% %A", "2014", "9", "40"}, "Fri 5 5 % Friday\n", 0},
          {{"--format=%^a %-3u|%_3w|%#A", "2014", "9", "40"}, "FRI   5|  5|FRIDAY\n", 0}});
  const Outcome batch = RunWith({"--format=%F", "-f", "-"}, "2014 9 27\n2014 9 40\n2014-9-27\n");
  EXPECT_EQ(batch.status, 1);
  EXPECT_EQ(batch.out, OnStdout("2014-09-27\n\n2014-09-27\n"));
  EXPECT_EQ(batch.err, OnStdout("weekday: -:2: invalid date '2014 9 40': not a real day, so it "
                                "has no date fields\n"));
}

}  // namespace
