// Dates as people and programs write them, through the real binary: the
// one-shot date (one argument, or several read as one text), the batch's
// lines and the grids' date, which all go through the same reader. Each good
// text is checked for the date it names (--format=%F), not only its weekday.

#include <gtest/gtest.h>
#include <locale.h>  // NOLINT(modernize-deprecated-headers): newlocale is POSIX's
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "process.h"

namespace {

using Args = std::vector<std::string>;

// Splits `text` at its spaces: the operands a shell would make of it unquoted.
Args Split(const std::string& text) {
  Args words;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t space = std::min(text.find(' ', at), text.size());
    if (space > at) {
      words.push_back(text.substr(at, space - at));
    }
    at = space + 1;
  }
  return words;
}

Args With(const std::string& options, Args args) {
  Args all = Split(options);
  all.insert(all.end(), args.begin(), args.end());
  return all;
}

struct Good {
  std::string text;
  std::string options;  // before it, split at spaces
  std::string date;     // the date it names, as %F writes it
};

// clang-format off
const std::vector<Good> goods = {
    // ISO 8601 and RFC 3339 date-times: the date as written, whatever the zone.
    {"2014-09-27T10:15:00Z", "", "2014-09-27"},
    {"2014-09-27T23:59:60+23:59", "", "2014-09-27"},
    {"2014-09-27T00:00-23:59", "", "2014-09-27"},
    {"2014-09-27 10:15:00.123456", "", "2014-09-27"},  // Python's str()
    {"2014-09-27T10:15:00+02:00", "", "2014-09-27"},   // Python's isoformat()
    {"2014-09-27T08:15:00.000Z", "", "2014-09-27"},    // JavaScript's toISOString()
    {"2014-09-27T10:15:00,123456789+02:00", "", "2014-09-27"},  // date -Ins
    {"2014-09-27T10:15+0200", "", "2014-09-27"},
    {"2014-09-27T10:15:00-03", "", "2014-09-27"},
    {"20140927T101500Z", "", "2014-09-27"},
    {"20140927T1015", "", "2014-09-27"},
    {"2014-W39-6T10:15Z", "", "2014-09-27"},
    {"2014-270T10:15", "", "2014-09-27"},
    {"2014-09-27t10:15:00z", "", "2014-09-27"},  // RFC 3339's small t and z
    {"20140927t1015", "", "2014-09-27"},
    // A date in any ISO form, then a blank and a time with its colons.
    {"20140927 10:15", "", "2014-09-27"},
    {"20140927 10:15:00Z", "", "2014-09-27"},
    {"2014270 10:15", "", "2014-09-27"},
    {"20140927 Sat", "", "2014-09-27"},
    {"Sat 20140927", "", "2014-09-27"},
    {"27 Sep 1000000", "", "+1000000-09-27"},  // beside a month's name, seven digits are a year
    {"-0043-03-15T12:00", "", "-0043-03-15"},
    {"Sat 2014-09-27", "", "2014-09-27"},
    // Month names in English, in the orders people write.
    {"27 September 2014", "", "2014-09-27"},
    {"September 27, 2014", "", "2014-09-27"},
    {"27 Sep 2014", "", "2014-09-27"},
    {"Sep 27 2014", "", "2014-09-27"},
    {"2014 September 27", "", "2014-09-27"},
    {"27th of September 2014", "", "2014-09-27"},
    {"the 27th of September, 2014", "", "2014-09-27"},
    {"1st Sept. 2014", "", "2014-09-01"},
    {"2nd Feb 2014", "", "2014-02-02"},
    {"23rd MAY 2014", "", "2014-05-23"},
    {"11th sePtemBer 2014", "", "2014-09-11"},
    {"29 February 2000", "", "2000-02-29"},
    {"1 January 0001", "", "0001-01-01"},
    {"31 Dec 2147483647", "", "+2147483647-12-31"},
    {"Saturday, 27 September 2014", "", "2014-09-27"},
    {"27 Sep 2014 (Sat)", "", "2014-09-27"},
    // The month names of the language, any form, any case, with their dots.
    {"27. September 2014", "--lang=de", "2014-09-27"},
    {"Samstag, 27. Sep. 2014", "--lang=de", "2014-09-27"},
    {"1. M\xc3\xa4rz 2014", "--lang=de", "2014-03-01"},
    {"1. M\xc3\x84RZ 2014", "--lang=de", "2014-03-01"},                 // MÄRZ
    {"27 \xd1\x81\xd0\xb5\xd0\xbd\xd1\x82\xd1\x8f\xd0\xb1\xd1\x80\xd1\x8f 2014", "--lang=ru", "2014-09-27"},  // сентября
    {"\xd0\xa1\xd0\xb5\xd0\xbd\xd1\x82\xd1\x8f\xd0\xb1\xd1\x80\xd1\x8c 27 2014", "--lang=ru", "2014-09-27"},  // Сентябрь
    {"27 \xd0\xa1\xd0\x95\xd0\x9d\xd0\xa2\xd0\xaf\xd0\x91\xd0\xa0\xd0\xaf 2014", "--lang=ru", "2014-09-27"},  // СЕНТЯБРЯ
    {"27 wrze\xc5\x9bnia 2014", "--lang=pl", "2014-09-27"},              // września
    {"27 WRZE\xc5\x9aNIA 2014", "--lang=pl", "2014-09-27"},
    {"wrzesie\xc5\x84 27 2014", "--lang=pl", "2014-09-27"},              // wrzesień
    {"27 \xce\xa3\xce\xb5\xcf\x80\xcf\x84\xce\xb5\xce\xbc\xce\xb2\xcf\x81\xce\xaf\xce\xbf\xcf\x85 2014", "--lang=el", "2014-09-27"},  // Σεπτεμβρίου
    {"27 \xce\xa3\xce\x95\xce\xa0\xce\xa4\xce\x95\xce\x9c\xce\x92\xce\xa1\xce\x99\xce\x9f\xce\xa5 2014", "--lang=el", "2014-09-27"},  // ΣΕΠΤΕΜΒΡΙΟΥ
    {"\xce\xa3\xce\xb5\xcf\x80\xcf\x84\xce\xad\xce\xbc\xce\xb2\xcf\x81\xce\xb9\xce\xbf\xcf\x82 27 2014", "--lang=el", "2014-09-27"},  // Σεπτέμβριος
    {"2014. szept. 27.", "--lang=hu", "2014-09-27"},
    {"27 sept. 2014", "--lang=fr", "2014-09-27"},
    {"27 sept 2014", "--lang=fr", "2014-09-27"},
    {"mar 30 sep 2014", "--lang=es", "2014-09-30"},  // "mar": Tuesday, and March
    {"sht 27 sht 2014", "--lang=sq", "2014-09-27"},  // "Sht": Saturday, and September
    // Particles in their places: before a weekday's full name, after the year and the day.
    {"e shtun\xc3\xab, 27 shtator 2014", "--lang=sq", "2014-09-27"},  // e shtunë
    {"2014 m. rugs\xc4\x97jo 27 d.", "--lang=lt", "2014-09-27"},    // rugsėjo
    {"27. sep. 2014 kl. 10.15", "--lang=nb", "2014-09-27"},
    {"Sat 27 Sep 2014", "--lang=ru", "2014-09-27"},  // English whatever the language
    // Numbers with dots or slashes.
    {"27.09.2014", "", "2014-09-27"},
    {"7.9.2014", "", "2014-09-07"},
    {"2014.09.27.", "", "2014-09-27"},
    {"2014. 09. 27.", "", "2014-09-27"},
    {"2014/09/27", "", "2014-09-27"},
    {"2014/9/7", "", "2014-09-07"},
    // What programs write.
    {"Sat, 27 Sep 2014 10:15:00 +0200", "", "2014-09-27"},         // mail
    {"27 Sep 2014 10:15:00 +0200", "", "2014-09-27"},              // mail, no weekday
    {"Sat, 27 Sep 2014 10:15 EST", "", "2014-09-27"},              // mail, a named zone
    {"Sat, 27 Sep 2014 10:15:00 +0200 (CEST)", "", "2014-09-27"},  // mail, a comment
    {"Sat, 27 Sep 2014 10:15:00 GMT", "", "2014-09-27"},           // HTTP
    {"Sat Sep 27 10:15:00 2014", "", "2014-09-27"},                // asctime
    {"Sun Sep  7 10:15:00 2014", "", "2014-09-07"},
    {"Sat Sep 27 10:15:00 UTC 2014", "", "2014-09-27"},            // date, C locale
    {"Sat Sep 27 10:15:00 -03 2014", "", "2014-09-27"},
    {"Sat Sep 27 10:15:00 2014 +0200", "", "2014-09-27"},          // git
    {"27/Sep/2014:10:15:00 +0200", "", "2014-09-27"},              // web-server logs
    {"Sat Sep 27 2014", "", "2014-09-27"},                         // JavaScript's toDateString()
    {"Fri Jan 01 -0001", "", "-0001-01-01"},                       // and a year before 1 BC
    {"Fri, 01 Apr -96761 00:53:51 GMT", "", "-96761-04-01"},       // toUTCString()
    {"01 Jan -2147483648", "", "-2147483648-01-01"},
    {"Sat 27 Sep +2014", "", "2014-09-27"},
    {"Sep 27, 2014 10:15 PM", "", "2014-09-27"},
    {"Sep 27, 2014, 12:00:00 am", "", "2014-09-27"},
    // In the calendar in force.
    {"2 September 1752", "--reform=GB", "1752-09-02"},
    {"Wed, 2 Sep 1752 10:00:00 +0000", "--reform=GB", "1752-09-02"},
    {"4 October 1582", "--reform=1582", "1582-10-04"},
    {"29 February 1700", "--reform=1752", "1700-02-29"},
};
// clang-format on

std::string Show(const Good& g) { return g.options + " '" + g.text + "'"; }

TEST(TextReader, GoodTextsNameTheirDateAloneAsWordsAndInTheBatch) {
  for (const Good& g : goods) {
    const Outcome one = RunWith(With(g.options + " --format=%F", {g.text}));
    EXPECT_EQ(one.err, "") << Show(g);
    EXPECT_EQ(one.out, OnStdout(g.date + "\n")) << Show(g);
    // Unquoted, the words are operands of their own: the same text.
    if (g.text.find("  ") == std::string::npos) {
      const Outcome words = RunWith(With(g.options + " --format=%F --", Split(g.text)));
      EXPECT_EQ(words.out, OnStdout(g.date + "\n")) << Show(g) << " as words: " << words.err;
    }
  }
  // The batch, line-aligned: every good text, each with a bad line after it.
  std::string input;
  std::string expected;
  for (const Good& g : goods) {
    if (g.options.empty()) {
      input += g.text + "\r\nSep 27\n";
      expected += g.date + "\n\n";
    }
  }
  const Outcome batch = RunWith({"--format=%F", "-f", "-"}, input);
  EXPECT_EQ(batch.status, 1);
  EXPECT_EQ(batch.out, OnStdout(expected));
  std::size_t messages = 0;
  for (std::size_t at = 0; (at = batch.err.find(OnStdout(": invalid date 'Sep 27': no year\n"),
                                                at)) != std::string::npos;
       ++at) {
    ++messages;
  }
  EXPECT_EQ(messages * 2, static_cast<std::size_t>(std::count(input.begin(), input.end(), '\n')))
      << batch.err;
}

// `text` `count` times over.
std::string Repeat(const std::string& text, int count) {
  std::string all;
  for (int i = 0; i < count; ++i) {
    all += text;
  }
  return all;
}

struct Bad {
  std::string text;
  std::string options;
  std::string why;  // after "invalid date 'TEXT': "
};

// clang-format off
const std::vector<Bad> bads = {
    // A stated weekday is checked, in English and in the language.
    {"Fri, 27 Sep 2014", "", "27 September 2014 is a Saturday"},
    {"Friday 2014-09-27", "", "27 September 2014 is a Saturday"},
    {"Sun, 2 Sep 1752 10:00:00 +0000", "--reform=GB", "2 September 1752 is a Wednesday"},
    {"Fr, 27. Sep 2014", "--lang=de", "27 September 2014 is a Saturday (Samstag)"},
    {"Sat Sun 27 Sep 2014", "", "a weekday twice"},
    // Times and zones, every field.
    {"2014-09-27T24:00", "", "no hour 24"},
    {"2014-09-27T10:60", "", "no minute 60"},
    {"2014-09-27T10:15:61", "", "no second 61"},
    {"2014-09-27T10:15:00+24:00", "", "no zone '+24:00'"},
    {"2014-09-27T10:15:00+0260", "", "no zone '+0260'"},
    {"2014-09-27T10:15:00+020", "", "no zone '+020'"},
    {"2014-09-27T1:15", "", "no time '1:15'"},
    {"2014-09-27T10:5", "", "no time '10:5'"},
    {"2014-09-27T10", "", "no time '10'"},
    {"27 Sep 2014 10:15:00 10:16", "", "a time twice"},
    {"27 Sep 2014 10:15 +0200 +0300", "", "a zone twice"},
    {"27 Sep 2014 UTC", "", "no time before 'UTC'"},
    {"27 Sep 2014 13:00 PM", "", "no hour 13 'PM'"},
    {"27 Sep 2014 0:00 am", "", "no hour 0 'am'"},
    {"27 Sep 2014 10:15Z PM", "", "no time before 'PM'"},  // Z is UTC's 24 hours
    {"2014-09-27T10:15ZPM", "", "no time before 'PM'"},
    {"Sep 27 1000000 1015", "", "a number too many"},
    // After a blank, digits alone are no time: 2014 could as well be a year.
    {"2014-09-27 1015", "", "not a date"},
    {"2014-09-27 2014", "", "not a date"},
    {"20140927 101500+0200", "", "not a date"},
    {"27 \xce\xa3\xce\xb5\xcf\x80 2014 13:15:00 \xce\xbc\xce\xbc", "--lang=el", R"(no hour 13 '\xce\xbc\xce\xbc')"},  // μμ, escaped
    {"Sht 27 Sht 2014 10:15:00.CEST", "--lang=sq", "no time '10:15:00'"},  // a dot before a half only
    // Missing, doubled and left-over fields.
    {"Sep 27", "", "no year"},
    {"Sep 2014", "", "no day"},
    {"27 Sep 2147483648", "", "year out of range"},
    {"27.09.2147483648", "", "year out of range"},
    {"27 Sep 14", "", "a two-digit year: '-i' reads it"},
    {"27 Sep 2014 2015", "", "a number too many"},
    {"27 Sep Oct 2014", "", "a month twice"},
    {"27 Sep 2014 27 Sep 2014", "", "a month twice"},
    {"Sep 31 2014", "", "no day 31 in September 2014"},
    {"29 Feb 1900", "", "no day 29 in February 1900"},
    {"3 September 1752", "--reform=GB", "no such day: the calendar went from 1752-09-02 to 1752-09-14"},
    {"Sep 27 foo 2014", "", "unknown word 'foo'"},
    {"01 Jan -2147483649", "", "year out of range"},
    // Nothing written on to an ISO date, or to its time but its half or zone.
    {"2014-09-27the", "", "text after the date"},
    {"2014-09-27Sat", "", "text after the date"},
    {"2014-09-27T10:15Zsat", "", "text after the date"},
    {"2014-09-27T10:15+02:00of", "", "text after the date"},
    {"Sat 2014-09-27Sat", "", "text after the date"},
    // A particle only in its place, once.
    {"of of of 27 the the Sep of 2014 the", "", "unknown word 'of'"},
    {"27 Sep 2014 of", "", "unknown word 'of'"},
    {"27 Sep the 2014", "", "unknown word 'the'"},
    {"d. d. d. 2014 rugs\xc4\x97jo 27", "--lang=lt", "unknown word 'd.'"},
    {"2014 d. rugs\xc4\x97jo 27 m.", "--lang=lt", "unknown word 'd.'"},
    {"sestdiena, 2014. gada gada 27. septembris", "--lang=lv", "unknown word 'gada'"},
    {"e 27 e Sht e 2014 e", "--lang=sq", "unknown word 'e'"},
    {"Sht 27 e Sht 2014", "--lang=sq", "unknown word 'e'"},  // this Sht is the month
    {"27. sep. kl. 2014", "--lang=nb", "unknown word 'kl.'"},
    {"1th Sep 2014", "", "no ordinal '1th'"},
    {"11st Sep 2014", "", "no ordinal '11st'"},
    {"27 Sep 2014, today", "", "'today' stands alone"},
    {", 27 Sep 2014", "", "a comma out of place"},
    {Repeat(", ", 31) + "2014-09-27T10:00", "", "too many words"},  // the time the 33rd word
    {"Saturday", "", "no month"},
    {"27 septembre 2014 10:15", "", "unknown word 'septembre'"},  // French with --lang=fr only
    {"27 septembre 2014", "", "not a date"},  // nothing but numbers known
    // Numbers: nothing guessed.
    {"27/09/2014", "", "the day and the month could be either: '-i %d/%m/%Y' reads the day first, '-i %m/%d/%Y' the month"},
    {"09/27/2014", "", "the day and the month could be either: '-i %d/%m/%Y' reads the day first, '-i %m/%d/%Y' the month"},
    {"27.09.14", "", "a two-digit year: '-i %d.%m.%y' reads it"},
    {"27-09-14", "--lang=nl", "a two-digit year: '-i %d-%m-%y' reads it"},  // date +%x
    {"27.13.2014", "", "no month 13"},
    {"31.9.2014", "", "no day 31 in September 2014"},
    {"2014/09", "", "no month"},
};
// clang-format on

TEST(TextReader, BadTextsAreErrorsThatSayWhy) {
  for (const Bad& b : bads) {
    const std::string message = OnStdout("invalid date '" + AsShown(b.text) + "': " + b.why + "\n");
    const Outcome one = RunWith(With(b.options, {b.text}));
    EXPECT_EQ(one.status, 1) << b.text;
    EXPECT_EQ(one.out, "") << b.text;
    EXPECT_EQ(one.err.substr(0, message.size() + 9), "weekday: " + message) << b.text;
    // The same text as a batch line, between two good ones.
    const Outcome batch = RunWith(With(b.options + " --format=%F", {"-f", "-"}),
                                  "2014-09-27\n" + b.text + "\n27 Sep 2014\n");
    EXPECT_EQ(batch.status, 1) << b.text;
    EXPECT_EQ(batch.out, OnStdout("2014-09-27\n\n2014-09-27\n")) << b.text;
    EXPECT_NE(batch.err.find("weekday: -:2: " + message), std::string::npos) << batch.err;
  }
}

// Three plain numbers stay the dialogue's unchecked YEAR MONTH DAY, and an
// ISO date before more operands keeps its messages.
TEST(TextReader, ThreeNumbersAndAnIsoDateAmongOperands) {
  const struct {
    Args args;
    std::string out;
    std::string err;
  } cases[] = {
      {{"2014", "13", "40"}, "Monday\n", ""},
      {{"2014", "9", "27", "1"}, "", "weekday: extra operand '1'\n"},
      {{"2014-09-27", "2014-09-28"}, "", "weekday: extra operand '2014-09-28'\n"},
      {{"2014-09-27", "10:15"}, "Saturday\n", ""},
      {{"2014-02-30", "10:15"},
       "",
       "weekday: invalid date '2014-02-30 10:15': no day 30 in February 2014\n"},
      {{"2014", "Sep", "27"}, "Saturday\n", ""},
      {{"2014", "9x", "27"}, "", "weekday: invalid month '9x'\n"},
  };
  for (const auto& c : cases) {
    const Outcome run = RunWith(c.args);
    EXPECT_EQ(run.out, OnStdout(c.out)) << Describe(c.args);
    EXPECT_EQ(run.err.substr(0, OnStdout(c.err).size()), OnStdout(c.err)) << Describe(c.args);
  }
}

// Sets an environment variable for the life of the object.
class Scoped {
 public:
  Scoped(const char* name, const char* value) : name_(name) { setenv(name, value, 1); }
  Scoped(const Scoped&) = delete;
  Scoped& operator=(const Scoped&) = delete;
  Scoped(Scoped&&) = delete;
  Scoped& operator=(Scoped&&) = delete;
  ~Scoped() { unsetenv(name_); }

 private:
  const char* name_;
};

// Today from the interposed build's clock: 1412119800 is 2014-09-30 23:30
// UTC, and already 2014-10-01 two hours east.
TEST(TextReader, TodayYesterdayTomorrowInTheLocalZone) {
  const Scoped command("WEEKDAY_COMMAND", WEEKDAY_INTERPOSED);
  const Scoped now("WEEKDAY_NOW", "1412119800");
  const struct {
    const char* tz;
    std::string days;  // yesterday, today, tomorrow
  } zones[] = {{"UTC0", "2014-09-29\n2014-09-30\n2014-10-01\n"},
               {"EAST-2", "2014-09-30\n2014-10-01\n2014-10-02\n"}};
  for (const auto& zone : zones) {
    const Scoped tz("TZ", zone.tz);
    const Outcome run =
        RunWith({"--format=%F", "-f", "-"}, "yesterday\ntoday\nTOMORROW\ntoday 2014\n");
    EXPECT_EQ(run.out, zone.days + "\n") << zone.tz;
    EXPECT_NE(run.err.find("-:4: invalid date 'today 2014': 'today' stands alone"),
              std::string::npos)
        << run.err;
    const Outcome grid = RunWith({"-m", "tomorrow"});
    EXPECT_NE(grid.out.find("October 2014"), std::string::npos) << zone.tz << grid.out;
  }
}

// ---- date's own output in every language, read back ----

// A language, by its code, and its main country's locale.
struct Locale {
  std::string code;
  const char* name = nullptr;
};

void PrintTo(const Locale& locale, std::ostream* out) { *out << locale.code; }

std::vector<Locale> Locales() {
  constexpr std::array<const char*, 22> codes{"en", "de", "fr", "es", "it", "pt", "nl", "pl",
                                              "cs", "hu", "da", "nb", "is", "fi", "sv", "sq",
                                              "bg", "ru", "lv", "lt", "el", "ro"};
  std::vector<Locale> all(codes.size());
  std::ranges::transform(codes, all.begin(), [](const char* code) {
    return Locale{code, MainLocale(code)};
  });
  return all;
}

class ReadBack : public testing::TestWithParam<Locale> {};

// What GNU date prints, in the locale and with `format`, for each line of `file`.
std::string DatePrints(const Locale& locale, const char* tz, const std::string& format,
                       const std::string& file) {
  const std::string command = std::string("LC_ALL=") + locale.name + " TZ=" + tz + " date -f " +
                              file + (format.empty() ? "" : " '" + format + "'");
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");  // NOLINT(cert-env33-c): the oracle, by its name
  if (pipe == nullptr) {
    return out;
  }
  char buffer[4096];
  for (std::size_t count = 0; (count = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    out.append(buffer, count);
  }
  pclose(pipe);
  return out;
}

// date's default output and its %c, for a day of each month over three
// centuries at every hour of the day (both halves of a 12-hour clock), in
// two time zones (one that names itself, one that date writes as "-03"),
// read back with --lang, line by line: each names the day date was given.
TEST_P(ReadBack, DateOutputInTheLanguage) {
  const Locale& locale = GetParam();
  locale_t data = newlocale(LC_ALL_MASK, locale.name, nullptr);
  if (data == nullptr) {
    GTEST_SKIP() << locale.name << " is not installed here (Debian: locales-all)";
  }
  freelocale(data);
  std::string dates;
  std::string expected;
  int step = 0;
  for (int year = 1900; year <= 2199; year += 7) {
    for (int month = 1; month <= 12; ++month, ++step) {
      char line[64];
      const int day = 1 + step * 5 % 28;
      static_cast<void>(std::snprintf(line, sizeof line, "%04d-%02d-%02d", year, month, day));
      expected += std::string(line) + "\n";
      static_cast<void>(std::snprintf(line + 10, sizeof line - 10, " %02d:%02d:%02d\n", step % 24,
                                      step * 7 % 60, step * 13 % 60));
      dates += line;
    }
  }
  const std::string file = testing::TempDir() + "readback-" + locale.code;
  std::ofstream(file) << dates;
  for (const char* tz : {"Europe/Berlin", "America/Sao_Paulo"}) {
    for (const std::string format : {"", "+%c"}) {
      const std::string printed = DatePrints(locale, tz, format, file);
      ASSERT_EQ(std::count(printed.begin(), printed.end(), '\n'),
                std::count(dates.begin(), dates.end(), '\n'))
          << "date " << format;
      const Outcome run =
          RunWith({std::string("--lang=") + locale.code, "--format=%F", "-f", "-"}, printed);
      EXPECT_EQ(run.err.substr(0, 500), "") << tz << " " << format;
      EXPECT_EQ(run.out, expected) << tz << " " << format;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, ReadBack, testing::ValuesIn(Locales()),
                         [](const testing::TestParamInfo<Locale>& param) {
                           return param.param.code;
                         });

}  // namespace
