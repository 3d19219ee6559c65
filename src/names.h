#ifndef WEEKDAY_NAMES_H
#define WEEKDAY_NAMES_H

// Weekday and month names, full and abbreviated, in the languages the program
// knows: data generated from the C library's locale data (names_table.h, made by
// names.py), the same on every platform.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

struct Language {
  std::string_view code;                        // ISO 639-1, lower case
  std::array<std::string_view, 7> full;         // Sunday first, UTF-8
  std::array<std::string_view, 7> abbreviated;  // the same
  // The months, January first: the names that stand alone (a calendar's
  // title, "Сентябрь") and those of a date ("27 сентября"), each full and
  // abbreviated. Most languages have the same for both.
  std::array<std::string_view, 12> month;
  std::array<std::string_view, 12> shortmonth;
  std::array<std::string_view, 12> datemonth;
  std::array<std::string_view, 12> shortdatemonth;
};

// A letter of the names and its capital (strftime's ^), as code points.
struct Capital {
  char32_t small;
  char32_t capital;
};

#include "names_table.h"

// The bytes of code point `point` in UTF-8.
constexpr std::size_t Utf8Size(char32_t point) {
  return point < 0x80 ? 1 : point < 0x800 ? 2 : point < 0x10000 ? 3 : 4;
}

// The capitals are sorted by their small letters, each as long in UTF-8 as
// its small letter: a name in capitals is as long as the name.
static_assert(std::is_sorted(capitals.begin(), capitals.end(),
                             [](const Capital& a, const Capital& b) { return a.small < b.small; }));
static_assert(std::all_of(capitals.begin(), capitals.end(), [](const Capital& c) {
  return Utf8Size(c.small) == Utf8Size(c.capital);
}));

// The capital of code point `point` by the table, or `point` itself.
constexpr char32_t CapitalOf(char32_t point) {
  const auto* found =
      std::lower_bound(capitals.begin(), capitals.end(), point,
                       [](const Capital& c, char32_t value) { return c.small < value; });
  return found != capitals.end() && found->small == point ? found->capital : point;
}

// The language whose code is `code` in any case, or null.
constexpr const Language* FindLanguage(std::string_view code) {
  for (const Language& language : languages) {
    if (code.size() != language.code.size()) {
      continue;
    }
    bool same = true;
    for (std::size_t i = 0; i < code.size(); ++i) {
      const char c =
          code[i] >= 'A' && code[i] <= 'Z' ? static_cast<char>(code[i] - 'A' + 'a') : code[i];
      same = same && c == language.code[i];
    }
    if (same) {
      return &language;
    }
  }
  return nullptr;
}

// The longest name of any language, in bytes.
constexpr std::size_t LongestName() {
  std::size_t most = 0;
  for (const Language& language : languages) {
    for (std::size_t i = 0; i < language.full.size(); ++i) {
      most = std::max({most, language.full[i].size(), language.abbreviated[i].size()});
    }
  }
  return most;
}

// The longest month name of any language, any form, in bytes.
constexpr std::size_t LongestMonth() {
  std::size_t most = 0;
  for (const Language& language : languages) {
    for (const auto* names :
         {&language.month, &language.shortmonth, &language.datemonth, &language.shortdatemonth}) {
      for (const std::string_view name : *names) {
        most = std::max(most, name.size());
      }
    }
  }
  return most;
}

// English, the default.
constexpr const Language& English() { return languages[0]; }
static_assert(FindLanguage("EN") == languages.data());

#endif
