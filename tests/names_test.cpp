// Weekday names in other languages through the real binary: every language's
// fourteen names against the C library's locale data where that locale is
// installed (one spot check of the built-in table where it is not), the
// codes in any case, the wrong ones, and the dialogue's result line.

#include "names.h"

#include <gtest/gtest.h>
#include <langinfo.h>
#include <locale.h>  // NOLINT(modernize-deprecated-headers): newlocale is POSIX's

#include <ostream>
#include <string>
#include <vector>

#include "dialogue_texts.h"
#include "process.h"

namespace {

struct Language {
  const char* code;
  const char* locale;    // the main country's, whose names the program has
  const char* saturday;  // its full name for Saturday, for the spot check
};

// Written out here, not taken from the program's table, so that a language
// missing from it, or a name changed in it, fails.
const Language languages[] = {
    {"en", "en_GB.UTF-8", "Saturday"},    {"de", "de_DE.UTF-8", "Samstag"},
    {"fr", "fr_FR.UTF-8", "samedi"},      {"es", "es_ES.UTF-8", "sábado"},
    {"it", "it_IT.UTF-8", "sabato"},      {"pt", "pt_PT.UTF-8", "sábado"},
    {"nl", "nl_NL.UTF-8", "zaterdag"},    {"pl", "pl_PL.UTF-8", "sobota"},
    {"cs", "cs_CZ.UTF-8", "Sobota"},      {"hu", "hu_HU.UTF-8", "szombat"},
    {"da", "da_DK.UTF-8", "lørdag"},      {"nb", "nb_NO.UTF-8", "lørdag"},
    {"is", "is_IS.UTF-8", "laugardagur"}, {"fi", "fi_FI.UTF-8", "lauantai"},
    {"sv", "sv_SE.UTF-8", "lördag"},      {"sq", "sq_AL.UTF-8", "e shtunë"},
    {"bg", "bg_BG.UTF-8", "събота"},      {"ru", "ru_RU.UTF-8", "Суббота"},
    {"lv", "lv_LV.UTF-8", "sestdiena"},   {"lt", "lt_LT.UTF-8", "Šeštadienis"},
    {"el", "el_GR.UTF-8", "Σάββατο"},     {"ro", "ro_RO.UTF-8", "sâmbătă"},
};

// Shown by its code in a test's name and its messages.
void PrintTo(const Language& language, std::ostream* out) { *out << language.code; }

// A week, Sunday first, in the three forms a date may take: the batch reads
// each line as the one-shot reads its argument.
const std::string week =
    "2014-09-21\n2014-W39-1\n2014-266\n2014 9 24\n2014-9-25\n20140926\n2014-W39-6\n";

class Names : public testing::TestWithParam<Language> {};

TEST_P(Names, AsTheLocaleHasThem) {
  const Language& language = GetParam();
  const Outcome run =
      RunWith({std::string("--lang=") + language.code, "--format=%A|%a|", "-f", "-"}, week);
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  const std::string saturday = std::string(language.saturday) + "|";
  EXPECT_NE(run.out.find("\n" + saturday), std::string::npos) << run.out;

  locale_t data = newlocale(LC_ALL_MASK, language.locale, nullptr);
  if (data == nullptr) {
    GTEST_SKIP() << language.locale << " is not installed here (Debian: locales-all): "
                 << "only its Saturday checked";
  }
  std::string expected;
  for (int i = 0; i < 7; ++i) {
    expected += nl_langinfo_l(DAY_1 + i, data);
    expected += '|';
    expected += nl_langinfo_l(ABDAY_1 + i, data);
    expected += "|\n";
  }
  freelocale(data);
  EXPECT_EQ(run.out, expected);
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, Names, testing::ValuesIn(languages),
                         [](const testing::TestParamInfo<Language>& param) {
                           return std::string(param.param.code);
                         });

// The month names of the built-in table, every form, against the locale's
// (ALTMON the standalone, ABALTMON its abbreviation, MON and ABMON those of
// a date); and the standalone ones as the titles of a year's calendar, in
// order.
TEST_P(Names, MonthsAsTheLocaleHasThem) {
  const Language& language = GetParam();
  const ::Language* table = FindLanguage(language.code);
  ASSERT_NE(table, nullptr);
  const Outcome run =
      RunWith({std::string("--lang=") + language.code, "--year", "2014", "--color=never"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::size_t at = 0;
  for (const std::string_view title : table->month) {
    at = run.out.find(std::string(title), at);
    EXPECT_NE(at, std::string::npos) << title;
  }
  locale_t data = newlocale(LC_ALL_MASK, language.locale, nullptr);
  if (data == nullptr) {
    GTEST_SKIP() << language.locale << " is not installed here (Debian: locales-all)";
  }
  for (int i = 0; i < 12; ++i) {
    const auto month = static_cast<std::size_t>(i);
    EXPECT_EQ(table->month.at(month), nl_langinfo_l(ALTMON_1 + i, data)) << i + 1;
    EXPECT_EQ(table->shortmonth.at(month), nl_langinfo_l(_NL_ABALTMON_1 + i, data)) << i + 1;
    EXPECT_EQ(table->datemonth.at(month), nl_langinfo_l(MON_1 + i, data)) << i + 1;
    EXPECT_EQ(table->shortdatemonth.at(month), nl_langinfo_l(ABMON_1 + i, data)) << i + 1;
  }
  freelocale(data);
}

struct Case {
  std::vector<std::string> args;
  std::string out;
  std::string err;
  int status;
};

std::string Error(const std::string& message) {
  return "weekday: " + message + "\nTry 'weekday --help' for more information.\n";
}

TEST(Lang, CodesAndErrors) {
  const Case cases[] = {
      // Any case, either form, the last one given; the default is English.
      {{"--lang=DE", "2014-09-27"}, "Samstag\n", "", 0},
      {{"--lang", "De", "2014", "9", "27"}, "Samstag\n", "", 0},
      {{"--lang=dE", "--format=%a %A", "2014-09-27"}, "Sa Samstag\n", "", 0},
      {{"--lang=EL", "--format=%a", "2014-09-27"}, "Σαβ\n", "", 0},
      {{"--lang=ru", "--lang=En", "2014-09-27"}, "Saturday\n", "", 0},
      {{"2014-09-27"}, "Saturday\n", "", 0},
      // A triple that is no day still has a weekday, and so a name.
      {{"--lang=fr", "2014", "9", "40"}, "vendredi\n", "", 0},
      {{"--lang=lv", "--format=[%a]", "2014-09-22"}, "[P\xc2\xa0]\n", "", 0},  // a no-break space
      {{"--lang=xx", "2014-09-27"}, "", Error("invalid argument 'xx' for '--lang'"), 1},
      {{"--lang=", "2014-09-27"}, "", Error("invalid argument '' for '--lang'"), 1},
      {{"--lang=deu", "2014-09-27"}, "", Error("invalid argument 'deu' for '--lang'"), 1},
      {{"--lang=de_DE", "2014-09-27"}, "", Error("invalid argument 'de_DE' for '--lang'"), 1},
      {{"--lang= de"}, "", Error("invalid argument ' de' for '--lang'"), 1},
      // A capital I with a dot (U+0130) is no I: no Icelandic.
      {{"--lang=\xc4\xb0S"}, "", Error(R"(invalid argument '\xc4\xb0S' for '--lang')"), 1},
      {{"--lang"}, "", Error("option '--lang' requires an argument"), 1},
  };
  for (const Case& c : cases) {
    const Outcome run = RunWith(c.args, "2014 9 27\nn\n");
    std::string described = "weekday";
    for (const auto& arg : c.args) {
      described += " [" + arg + "]";
    }
    EXPECT_TRUE(run.exited) << described;
    EXPECT_EQ(run.status, c.status) << described;
    EXPECT_EQ(run.out, c.out) << described;
    EXPECT_EQ(run.err, c.err) << described;
  }
}

// The dialogue under --lang, through a pipe, byte for byte: the result line
// in the language, every other text as without it.
TEST(Lang, Dialogue) {
  struct Run {
    std::vector<std::string> args;
    std::string input;
    std::vector<std::string> results;
  };
  const Run runs[] = {
      {{"--lang=de"}, "2014 9 27\ny\n2014 9 21\nn\n", {"2014-9-27: Samstag", "2014-9-21: Sonntag"}},
      {{"--lang", "RU", "--reform=julian"},
       "1066 10 14\ny\n2014 9 40\nn\n",
       {"1066-10-14: Суббота", "2014-9-40: Четверг"}},
      {{"--lang=cs"}, "2014 9 23\nn\n", {"2014-9-23: Úterý"}},
  };
  for (const Run& r : runs) {
    const Outcome run = RunWith(r.args, r.input);
    std::string expected;
    for (const auto& result : r.results) {
      expected += Cycle(result);
    }
    expected += farewell;
    EXPECT_TRUE(run.exited) << r.args[0];
    EXPECT_EQ(run.status, 1) << r.args[0];
    EXPECT_EQ(run.out, expected) << r.args[0];
    EXPECT_EQ(run.err, "") << r.args[0];
  }
}

}  // namespace
