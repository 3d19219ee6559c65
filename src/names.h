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

#include "names_table.h"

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

// English, the default.
constexpr const Language& English() { return languages[0]; }
static_assert(FindLanguage("EN") == languages.data());

#endif
