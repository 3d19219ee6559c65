// Input formats (-i), through the real binary: texts read by each field and
// checked against the day, alone and as batch lines; the errors and their
// messages; the formats tried in turn; %y's pivot against the C library's
// strptime; the names of every language in the case the C library writes
// them; and every output format read back in every language.

#include <gtest/gtest.h>
#include <sys/wait.h>
// NOLINTNEXTLINE(modernize-deprecated-headers): newlocale and uselocale are POSIX's
#include <locale.h>
// NOLINTNEXTLINE(modernize-deprecated-headers)
#include <time.h>

#include <cstdlib>
#include <cwchar>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "names.h"
#include "process.h"

namespace {

using Args = std::vector<std::string>;

Args With(Args args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

std::string Error(const std::string& message) {
  return "weekday: " + message + "\nTry 'weekday --help' for more information.\n";
}

struct Good {
  Args args;
  std::string text;
  std::string date;  // as %F writes it
};

// Each text reads as its day, as the one operand and as a line of the batch.
TEST(InputFormat, ReadsTheTextsAsTheirDays) {
  const std::vector<Good> cases = {
      {{"-i", "%Y-%m-%d"}, "2014-09-27", "2014-09-27"},
      {{"-i", "%d/%m/%Y"}, "27/9/2014", "2014-09-27"},
      {{"-i", "%D"}, "09/27/14", "2014-09-27"},
      {{"-i", "%Y%m%d"}, "20140927", "2014-09-27"},
      {{"-i", "%Y%j"}, "2014270", "2014-09-27"},
      {{"-i", "%C%y-%m-%d"}, "1999-12-31", "1999-12-31"},
      {{"-i", "%d %B %Y"}, "27 SEPTEMBER 2014", "2014-09-27"},
      {{"-i", "%B %e, %Y"}, "September  7, 2014", "2014-09-07"},
      {{"-i", "%b %d %Y"}, "Sept 27 2014", "2014-09-27"},
      {{"-i", "%h %d %Y"}, "sep 27 2014", "2014-09-27"},
      {{"-i", "%d %m %Y"}, "27\t 09   2014", "2014-09-27"},
      {{"-i", "%_d.%_m.%Y"}, " 7. 9.2014", "2014-09-07"},
      // What programs write: mail, date's C locale, git, a web server's log,
      // 12-hour times, RFC 3339.
      {{"-i", "%a, %d %b %Y %T %z"}, "Sat, 27 Sep 2014 10:15:00 +0200", "2014-09-27"},
      {{"-i", "%a %b %e %T %Z %Y"}, "Sat Sep 27 10:15:00 CEST 2014", "2014-09-27"},
      {{"-i", "%a %b %e %T %Z %Y"}, "Sun Sep  7 10:15:00 -03 2014", "2014-09-07"},
      {{"-i", "%a %b %e %T %Y %z"}, "Sun Sep 28 23:59:60 2014 -0530", "2014-09-28"},
      {{"-i", "%d/%b/%Y:%T %z"}, "27/Sep/2014:10:15:00 +0200", "2014-09-27"},
      {{"-i", "%I:%M %p %d.%m.%Y"}, "10:15 pm 27.09.2014", "2014-09-27"},
      // The language's halves of the day, as its locale names them, and English's.
      {{"--lang=el", "-i", "%I:%M %p %d.%m.%Y"},
       "10:15 \xce\x9c\xce\x9c 27.09.2014",  // ΜΜ
       "2014-09-27"},
      {{"--lang=sq", "-i", "%I:%M:%S.%p %d.%m.%Y"}, "10:15:00.PD 27.09.2014", "2014-09-27"},
      {{"--lang=sq", "-i", "%I:%M %p %d.%m.%Y"}, "10:15 PM 27.09.2014", "2014-09-27"},
      {{"-i", "%FT%T%z"}, "2014-09-27T10:15:00Z", "2014-09-27"},
      {{"-i", "%FT%R%z"}, "2014-09-27T10:15+05:30", "2014-09-27"},
      {{"-i", "%F%%"}, "2014-09-27%", "2014-09-27"},
      // Weeks: ISO's, and strftime's from Sunday and from Monday.
      {{"-i", "%G-W%V-%u"}, "2014-W39-6", "2014-09-27"},
      {{"-i", "%G-W%V-%u"}, "2015-W53-7", "2016-01-03"},
      {{"-i", "%g %V %a"}, "20 53 Fri", "2021-01-01"},
      {{"-i", "%Y %U %A"}, "2014 38 Saturday", "2014-09-27"},
      {{"-i", "%Y %W %a"}, "2014 38 sat", "2014-09-27"},
      {{"-i", "%Y %U %w"}, "2014 0 6", "2014-01-04"},
      // The language's names, every form, in any case.
      {{"--lang=ru", "-i", "%d %B %Y"}, "27 сентября 2014", "2014-09-27"},
      {{"--lang=ru", "-i", "%B %Y %d"}, "СЕНТЯБРЬ 2014 27", "2014-09-27"},
      {{"--lang=pl", "-i", "%A %d %B %Y"}, "SOBOTA 27 WRZEŚNIA 2014", "2014-09-27"},
      {{"--lang=el", "-i", "%A %d %B %Y"}, "ΣΆΒΒΑΤΟ 27 ΣΕΠΤΕΜΒΡΊΟΥ 2014", "2014-09-27"},
      {{"--lang=fr", "-i", "%a %d %b %Y"}, "sam. 27 SEPT. 2014", "2014-09-27"},
      {{"--lang=fr", "-i", "%a %d %b. %Y"}, "sam 27 sept. 2014", "2014-09-27"},
      {{"--lang=fr", "-i", "%A %d %B %Y"}, "Wednesday 27 août 2014", "2014-08-27"},
      {{"--lang=sq", "-i", "%a %d %b %Y"}, "Sht 27 Sht 2014", "2014-09-27"},
      {{"--lang=de", "-i", "%d. %B %Y"}, "27. MÄRZ 2014", "2014-03-27"},
      // Years as %Y writes them, and in the calendar in force.
      {{"-i", "%Y-%m-%d"}, "-0001-12-31", "-0001-12-31"},
      {{"-i", "%d.%m.%Y"}, "01.01.+10000", "+10000-01-01"},
      {{"--reform=GB", "-i", "%d %B %Y"}, "2 September 1752", "1752-09-02"},
      {{"--reform=GB", "-i", "%Y %j"}, "1752 355", "1752-12-31"},
      {{"--reform=julian", "-i", "%F %a"}, "1066-10-14 Sat", "1066-10-14"},
  };
  for (const Good& c : cases) {
    const Args args = With(c.args, {"--format=%F"});
    const Outcome alone = RunWith(With(args, {c.text}));
    EXPECT_EQ(alone.status, 0) << Describe(args) << " " << c.text << ": " << alone.err;
    EXPECT_EQ(alone.out, OnStdout(c.date + "\n")) << Describe(args) << " " << c.text;
    const Outcome line = RunWith(With(args, {"-f", "-"}), c.text + "\n");
    EXPECT_EQ(line.status, 0) << Describe(args) << " " << c.text << ": " << line.err;
    EXPECT_EQ(line.out, OnStdout(c.date + "\n")) << Describe(args) << " " << c.text;
  }
}

struct Bad {
  Args args;
  std::string text;
  std::string why;      // after "invalid date 'TEXT': "
  std::string shown{};  // the text as a message shows it, where not as it is
};

// A text that is no day, or whose fields disagree, is an error that says
// why: alone, nothing on standard output; in the batch, an empty line.
TEST(InputFormat, BadTextsSayWhy) {
  const std::vector<Bad> cases = {
      // Fields that disagree with the day, or with each other.
      {{"-i", "%a, %d %b %Y"}, "Fri, 27 Sep 2014", "%a is 'Fri', but 2014-09-27 is a Saturday"},
      {{"--lang=de", "-i", "%A, %d. %B %Y"},
       "Freitag, 27. September 2014",
       "%A is 'Freitag', but 2014-09-27 is a Saturday"},
      {{"-i", "%F %j"}, "2014-09-27 271", "%j is '271', but 2014-09-27 is day 270 of its year"},
      {{"-i", "%G-W%V-%u %F"},
       "2014-W40-6 2014-09-27",
       "%V is '40', but 2014-09-27 is in ISO week 39"},
      {{"-i", "%G-W%V-%u %F"}, "2014-W39-5 2014-09-27", "%u is '5', but 2014-09-27 is a Saturday"},
      {{"-i", "%Y %W %a %m"}, "2014 38 Sat 10", "%m is '10', but 2014-09-27 is in September"},
      {{"-i", "%F %U"}, "2014-09-27 39", "%U is '39', but 2014-09-27 is in week 38 from Sunday"},
      {{"-i", "%Y %y %m %d"}, "2014 15 9 27", "%y is '15', but 2014-09-27 is in 2014"},
      {{"-i", "%d %B %Y %m"}, "27 September 2014 10", "%B is 'September', but %m is '10'"},
      {{"-i", "%d %e %m %Y"}, "27 28 09 2014", "%d is '27', but %e is '28'"},
      // No such day, in the calendar in force.
      {{"-i", "%d/%m/%Y"}, "31/09/2014", "no day 31 in September 2014"},
      {{"-i", "%d/%m/%Y"}, "27/13/2014", "no month 13"},
      {{"-i", "%Y %j"}, "2014 366", "no day 366 in 2014"},
      {{"--reform=GB", "-i", "%Y %j"}, "1752 356", "no day 356 in 1752"},
      {{"--reform=GB", "-i", "%d %B %Y"},
       "3 September 1752",
       "no such day: the calendar went from 1752-09-02 to 1752-09-14"},
      {{"-i", "%G-W%V-%u"}, "2014-W53-1", "no week 53 in 2014 (it has 52)"},
      {{"-i", "%Y %U %a"}, "2014 0 Sun", "no Sunday in week 0 from Sunday of 2014"},
      {{"-i", "%Y-%m-%d"}, "2147483648-01-01", "year out of range"},
      // Text that the format does not read.
      {{"-i", "%d/%m/%Y"}, "2014-09-27", "not as '%d/%m/%Y': wanted '/' at '14-09-27'"},
      {{"-i", "%d %b %Y"},
       "27 Foo 2014",
       "not as '%d %b %Y': wanted a month name for %b at 'Foo 2014'"},
      {{"-i", "%d %b %Y"}, "27 Sepx 2014", "not as '%d %b %Y': wanted a number for %Y at 'x 2014'"},
      {{"-i", "%a %F"},
       "Sa 2014-09-27",
       "not as '%a %F': wanted a weekday name for %a at 'Sa 2014-09-27'"},
      {{"-i", "%F"}, "2014-09-27x", "not as '%F': text after the date: 'x'"},
      {{"-i", "%F"}, "2014-09", "not as '%F': wanted '-' at the end"},
      {{"-i", "%F %T"}, "2014-09-27 24:00:00", "not as '%F %T': %H is '24', out of 0..23"},
      {{"-i", "%F %I %p"}, "2014-09-27 10 xm", "not as '%F %I %p': wanted AM or PM for %p at 'xm'"},
      {{"-i", "%F %I %p"}, "2014-09-27 10 PD", "not as '%F %I %p': wanted AM or PM for %p at 'PD'"},
      {{"-i", "%F%z"},
       "2014-09-27+2400",
       "not as '%F%z': wanted a zone's offset for %z at '+2400'"},
      {{"-i", "%G-W%V-%u"}, "2014-W39-8", "not as '%G-W%V-%u': %u is '8', out of 1..7"},
      {{"-i", "%d %b %Y"},
       "27 \xd0\xa1\xd0\xb5\xd0\xbd 2014",
       R"(not as '%d %b %Y': wanted a month name for %b at '\xd0\xa1\xd0\xb5\xd0\xbd 2014')",
       R"(27 \xd0\xa1\xd0\xb5\xd0\xbd 2014)"},
      // Several formats: the message of the one that came furthest.
      {{"-i", "%d.%m.%Y", "-i", "%m/%d/%Y"}, "13/13/2014", "by '%m/%d/%Y': no month 13"},
      {{"-i", "%d.%m.%Y", "-i", "%m/%d/%Y"},
       "13-13-2014",
       "not as '%d.%m.%Y': wanted '.' at '-13-2014'"},
  };
  for (const Bad& c : cases) {
    const std::string shown = Describe(c.args) + " " + c.text;
    const Outcome alone = RunWith(With(c.args, {c.text}));
    EXPECT_EQ(alone.status, 1) << shown;
    EXPECT_EQ(alone.out, "") << shown;
    const std::string quoted = "'" + (c.shown.empty() ? c.text : c.shown) + "'";
    EXPECT_EQ(alone.err, OnStdout(Error("invalid date " + quoted + ": " + c.why))) << shown;
    const Outcome line = RunWith(With(c.args, {"-f", "-"}), c.text + "\n");
    EXPECT_EQ(line.status, 1) << shown;
    EXPECT_EQ(line.out, OnStdout("\n")) << shown;
    EXPECT_NE(line.err.find("weekday: -:1: invalid date "), std::string::npos) << shown;
    EXPECT_NE(line.err.find(OnStdout(": " + c.why + "\n")), std::string::npos) << shown << "\n"
                                                                               << line.err;
  }
}

// A format that cannot be read, or names no day, is an error before any
// input: the file named is never opened, standard input never read.
TEST(InputFormat, BadFormatsAreErrorsBeforeAnyInput) {
  const std::vector<std::pair<Args, std::string>> cases = {
      {{"-i", "%Q", "-f", "/nonexistent"}, "invalid input format '%Q': unknown field '%Q'"},
      {{"--input-format=%Y-%m-%Ex", "-f", "/nonexistent"},
       "invalid input format '%Y-%m-%Ex': unknown field '%Ex'"},
      {{"-i", "%F", "-i", "%Y-%m-%", "-f", "-"},
       "invalid input format '%Y-%m-%': a lone '%' at the end"},
      {{"-i%Y-%m", "-f", "-"},
       "invalid input format '%Y-%m': it names no day (a year with a month and a day, with a day "
       "of the year or with a week and a weekday; or an ISO year, week and weekday)"},
      {{"-i", "%C %m %d %a", "-f", "-"},
       "invalid input format '%C %m %d %a': it names no day (a year with a month and a day, with "
       "a day of the year or with a week and a weekday; or an ISO year, week and weekday)"},
      {{"-i"}, "option requires an argument -- 'i'"},
      {{"--input-format"}, "option '--input-format' requires an argument"},
      {{"-i", "%F"}, "option '--input-format' needs a date or '--file'"},
      {{"-i", "%F", "--list-reforms"}, "option '--input-format' does not go with '--list-reforms'"},
      {{"-i", "%F", "--month", "2014-09-27"}, "option '--input-format' does not go with '--month'"},
  };
  for (const auto& [args, message] : cases) {
    const Outcome run = RunWith(args, "2014-09-27\n");
    EXPECT_EQ(run.status, 1) << Describe(args);
    EXPECT_EQ(run.out, "") << Describe(args);
    EXPECT_EQ(run.err, OnStdout(Error(message))) << Describe(args);
  }
}

// The formats are tried in turn, for each line: the first that reads it as a
// day counts (a day and month that could be either read by the first), an
// ISO date is no date unless a format reads it, and every line has its line.
TEST(InputFormat, FormatsAreTriedInTurnOnEachLine) {
  const std::string input =
      "27.09.2014\n"
      "09/28/2014\n"
      "05/06/2014\n"
      "2014-09-29\n"
      "\n"
      "31/12/2014\n"
      "Sat 27 Sep 2014\n";
  const Outcome run = RunWith(
      {"-i", "%d.%m.%Y", "-i", "%m/%d/%Y", "-i", "%d/%m/%Y", "--format=%F %a", "-f", "-"}, input);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, OnStdout("2014-09-27 Sat\n"
                              "2014-09-28 Sun\n"
                              "2014-05-06 Tue\n"
                              "\n"
                              "\n"
                              "2014-12-31 Wed\n"
                              "\n"));
  EXPECT_EQ(run.err,
            "weekday: -:4: invalid date '2014-09-29': not as '%d.%m.%Y': wanted '.' at "
            "'14-09-29'\n"
            "weekday: -:7: invalid date 'Sat 27 Sep 2014': not as '%d.%m.%Y': wanted a number "
            "for %d at 'Sat 27 Sep 2014'\n");
}

// With the default output, too (the batch's shortcut for ISO lines is the
// ISO reader's): an ISO line is read by the formats, and is no date to them.
TEST(InputFormat, IsoLinesAreReadByTheFormatsToo) {
  const Outcome run =
      RunWith({"-i", "%d.%m.%Y", "-f", "-"}, "2014-09-27\n2014-09-28\n27.09.2014\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, OnStdout("\n\nSaturday\n"));
  EXPECT_NE(run.err.find("-:2: invalid date '2014-09-28': not as '%d.%m.%Y'"), std::string::npos)
      << run.err;
}

// %y alone, and %g, take the years as the C library's strptime does
// (POSIX: 69..99 the 1900s, 00..68 the 2000s); with %C, the century's.
TEST(InputFormat, TwoDigitYearsPivotAsStrptime) {
  std::string input;
  std::string expected;
  for (int yy = 0; yy < 100; ++yy) {
    char text[16];
    static_cast<void>(std::snprintf(text, sizeof text, "%02d-09-27", yy));
    std::tm day{};
    ASSERT_NE(strptime(text, "%y-%m-%d", &day), nullptr) << text;
    input += std::string(text) + "\n";
    expected += std::to_string(day.tm_year + 1900) + "-09-27\n";
  }
  const Outcome run = RunWith({"-i", "%y-%m-%d", "--format=%F", "-f", "-"}, input);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, OnStdout(expected));
  // The ISO year's two digits: 2068-W01-1 and 1969-W01-1.
  const Outcome iso =
      RunWith({"-i", "%g-W%V-%u", "--format=%G", "-f", "-"}, "68-W01-1\n69-W01-1\n");
  EXPECT_EQ(iso.out, OnStdout("2068\n1969\n")) << iso.err;
  const Outcome century =
      RunWith({"-i", "%C %y %m %d", "--format=%F", "-f", "-"}, "-1 99 12 31\n1 0 1 1\n20 68 1 1\n");
  EXPECT_EQ(century.out, OnStdout("-0001-12-31\n0100-01-01\n2068-01-01\n")) << century.err;
}

// The names of every language as the C library writes them in capitals
// (strftime's ^) and as they are: each month's names of both forms and each
// weekday's, full and abbreviated, read by the language's -i.
class Names : public testing::TestWithParam<Language> {};

TEST_P(Names, EveryNameInCapitalsAsTheLocaleWritesThem) {
  const Language& language = GetParam();
  ASSERT_NE(MainLocale(language.code), nullptr) << language.code;
  locale_t locale = OpenMainLocale(language.code);
  if (locale == nullptr) {
    GTEST_SKIP() << MainLocale(language.code) << " is not installed here (Debian: locales-all)";
  }
  std::string input;
  std::string expected;
  for (int month = 0; month < 12; ++month) {
    std::tm day{};
    day.tm_year = 2014 - 1900;
    day.tm_mon = month;
    day.tm_mday = month + 10;  // each weekday, and more
    day.tm_hour = 12;
    ASSERT_NE(timegm(&day), static_cast<std::time_t>(-1));
    // The wide strftime, whose ^ is towupper's (the narrow one's is per byte),
    // and the wide text back to UTF-8, both in the locale.
    const locale_t before = uselocale(locale);
    for (const wchar_t* format : {L"%^A %d %^B %Y", L"%^a %d %^b %Y", L"%^A %d %^OB %Y",
                                  L"%^a %d %^Ob %Y", L"%A %d %B %Y", L"%a %d %Ob %Y"}) {
      wchar_t wide[256];
      char text[1024];
      const bool written = std::wcsftime(wide, std::size(wide), format, &day) != 0 &&
                           std::wcstombs(text, wide, sizeof text) != static_cast<std::size_t>(-1);
      EXPECT_TRUE(written);
      input += std::string(written ? text : "") + "\n";
      char date[16];
      static_cast<void>(std::strftime(date, sizeof date, "%F", &day));
      expected += std::string(date) + "\n";
    }
    uselocale(before);
  }
  freelocale(locale);
  const Outcome run = RunWith(
      {"--lang=" + std::string(language.code), "-i", "%A %d %B %Y", "--format=%F", "-f", "-"},
      input);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, expected) << input;
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, Names, testing::ValuesIn(languages),
                         [](const testing::TestParamInfo<Language>& param) {
                           return std::string(param.param.code);
                         });

// Every output format that names a day reads back with the same -i, in
// every language: random days of years 1..9999, the days around new years
// (where the ISO year is another), years below 0 and above 9999 where the
// year is not followed by a number directly, and a reform's year.
TEST(InputFormat, OutputFormatsReadBack) {
  std::mt19937 random(20140927);  // NOLINT(cert-msc32-c,cert-msc51-cpp): the same days every run
  std::uniform_int_distribution<int> years(1, 9999);
  std::uniform_int_distribution<int> offsets(0, 364);
  std::string plain;  // years 0..9999
  std::string signs;  // and beyond
  for (int i = 0; i < 300; ++i) {
    char day[32];
    static_cast<void>(
        std::snprintf(day, sizeof day, "%04d-%03d\n", years(random), 1 + offsets(random)));
    plain += day;
  }
  for (const char* day : {"2014-12-29", "2015-01-01", "2016-01-03", "2020-12-31", "2021-01-03",
                          "2016-366", "0000-01-01", "0001-12-31", "9999-12-31"}) {
    plain += std::string(day) + "\n";
  }
  for (const char* day : {"-0001-12-31", "-4713-11-24", "-99999-03-01", "10000-01-01",
                          "123456-12-31", "-2147483648-01-01"}) {
    signs += std::string(day) + "\n";
  }
  const std::vector<std::pair<std::string, bool>> formats = {
      {"%F", true},
      {"%A, %d.%m.%Y", true},
      {"%a %Y %j", true},
      {"%j/%Y %u", true},
      {"%G-W%V-%u", false},
      {"%A %V %G", false},
      {"%w %G %V", false},
      {"%Y%m%d", false},
      {"%Y%j%a", false},
      {"%d%m%Y %A %G %V", false},
      // The month's names, the flags and widths, the century and its year,
      // the weeks from Sunday and from Monday.
      {"%e %B %Y", true},
      {"%-d %OB %Y, %A", true},
      {"%^a %_d %^b %Y", true},
      {"%#A %-j %Y", true},
      {"%12A|%-e|%Ob|%Y", true},
      {"%C %y %m %d", false},
      {"%Y %U %a", false},
      {"%Y-%W-%u", false},
      {"%D %C", false},
      {"%_5Y %-m %-d", false},
      {"%d %h %C %y", false},
  };
  for (const Language& language : languages) {
    const std::string lang = "--lang=" + std::string(language.code);
    for (const auto& [format, signed_years] : formats) {
      const std::string input = signed_years ? plain + signs : plain;
      const Outcome want = RunWith({"--format=%F", "-f", "-"}, input);
      ASSERT_EQ(want.status, 0) << want.err;
      const Outcome written = RunWith({lang, "--format=" + format, "-f", "-"}, input);
      ASSERT_EQ(written.status, 0) << written.err;
      const Outcome read = RunWith({lang, "-i", format, "--format=%F", "-f", "-"}, written.out);
      EXPECT_EQ(read.status, 0) << lang << " " << format << ": " << read.err.substr(0, 300);
      EXPECT_EQ(read.out, want.out) << lang << " " << format;
    }
  }
  // Under a reform: the calendar in force, its short year and the days around it.
  std::string reformed;
  for (int day = 1; day <= 30; ++day) {
    reformed += "1752-09-" + std::to_string(day) + "\n1752-" + std::to_string(230 + day) + "\n";
  }
  reformed += "1752-355\n1753-001\n1700-02-29\n";
  for (const std::string format :
       {"%F", "%a %Y %j", "%G-W%V-%u", "%d.%m.%Y %A", "%e %B %Y", "%Y %U %a", "%Y %W %w"}) {
    const Outcome want = RunWith({"--reform=GB", "--format=%F", "-f", "-"}, reformed);
    const Outcome written = RunWith({"--reform=GB", "--format=" + format, "-f", "-"}, reformed);
    const Outcome read =
        RunWith({"--reform=GB", "-i", format, "--format=%F", "-f", "-"}, written.out);
    EXPECT_EQ(want.status, 1);  // the days that Britain skipped
    EXPECT_EQ(read.out, want.out) << format << ": " << read.err.substr(0, 300);
  }
}

// On a terminal: the answer, and an error as one escaped line.
TEST(InputFormat, OnATerminal) {
  for (const Args& args : {Args{"-i", "%d %B %Y", "27", "September", "2014"},
                           Args{"-i", "%d %B %Y", "27 \x1b[2J 2014"}}) {
    Terminal term = StartInTerminal(std::nullopt, args);
    const int status = WaitEnd(term);
    Collect(term, std::chrono::milliseconds(100));
    ASSERT_TRUE(WIFEXITED(status)) << Describe(args);
    if (args.size() == 5) {
      EXPECT_EQ(WEXITSTATUS(status), 0);
      EXPECT_EQ(term.seen, "Saturday\r\n");
    } else {
      EXPECT_EQ(WEXITSTATUS(status), 1);
      EXPECT_EQ(term.seen, Crlf(Error(R"(invalid date '27 \x1b[2J 2014': not as '%d %B %Y': )"
                                      R"(wanted a month name for %B at '\x1b[2J 2014')")));
    }
    Close(term);
  }
}

}  // namespace
