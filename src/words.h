#ifndef WEEKDAY_WORDS_H
#define WEEKDAY_WORDS_H

// The words of a date as people write it, and what each may mean: a
// weekday's or a month's name (in English, and in the language chosen), a
// particle that stands in its place beside a date's part ("the" before the
// day, "of" between the day and the month), the
// half of a 12-hour day, a time zone's name, or a day told from today.
// Every look-up is a binary search over bytes in tables folded once, when
// they were made (name_keys.h, by names.py); no locale, no allocation.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "names.h"

// A name as the reader looks it up: folded (Fold), with the weekday
// (0 Sunday .. 6 Saturday, or -1) and the month (1..12, or 0) it may name.
// A few names are both (Albanian "Sht", Spanish "mar"): their place decides.
struct NameKey {
  std::string_view text;
  std::int32_t weekday;
  std::int32_t month;
};

// The parts of a date that a particle may stand beside.
enum class DatePart : std::uint8_t { none, weekday, day, month, year, time };

// A particle as the reader looks it up: folded, with its place, the part of
// the date that it follows and the part that it precedes, the word just
// before it and the word just after it (none: any word, or none).
struct ParticleKey {
  std::string_view text;
  DatePart follows;
  DatePart precedes;
};

// One language's keys, sorted by their bytes, its particles (sorted), and
// what its layouts write of a time: the names of the day's halves (folded,
// am first; none where it has no 12-hour clock), whether a time's fields
// may have dots between them (Finnish 10.15.00), and whether a dot may stand
// between a time and its half (Albanian 10:15:00.PD).
struct LanguageKeys {
  std::span<const NameKey> keys;
  std::span<const ParticleKey> particles;
  std::array<std::string_view, 2> meridiems;
  bool timedot;
  bool halfdot;
};

// The keys and layouts of `language`.
const LanguageKeys& KeysOf(const Language& language);

// The longest word Fold takes, in bytes: longer words are no names.
inline constexpr std::size_t longestword = 48;

using Folded = std::array<char, longestword>;

// The small letter of code point `c` (U+0080..U+07FF) in the scripts of the
// program's languages, or `c` itself: the capitals of Latin-1, Latin
// Extended-A, Extended-B's Romanian letters (and their neighbours in pairs),
// Greek (with its accented capitals, and final sigma as sigma) and Cyrillic.
constexpr char32_t SmallLetter(char32_t c) {
  const auto pair = [c](char32_t first, char32_t last, bool even) {
    return c >= first && c <= last && (c % 2 == 0) == even;
  };
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) {
    return c + 0x20;
  }
  if (pair(0x100, 0x12F, true) || pair(0x132, 0x137, true) || pair(0x14A, 0x177, true) ||
      pair(0x200, 0x21F, true) || pair(0x222, 0x233, true) || pair(0x460, 0x481, true) ||
      pair(0x48A, 0x4BF, true) || pair(0x4D0, 0x52F, true)) {
    return c + 1;
  }
  if (pair(0x139, 0x148, false) || pair(0x179, 0x17E, false) || pair(0x4C1, 0x4CE, false)) {
    return c + 1;
  }
  if (c == 0x178) {
    return 0xFF;
  }
  if (c == 0x386) {
    return 0x3AC;
  }
  if (c >= 0x388 && c <= 0x38A) {
    return c + 37;
  }
  if (c == 0x38C) {
    return 0x3CC;
  }
  if (c == 0x38E || c == 0x38F) {
    return c + 63;
  }
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) {
    return c + 32;
  }
  if (c == 0x3C2) {
    return 0x3C3;
  }
  if (c >= 0x400 && c <= 0x40F) {
    return c + 0x50;
  }
  if (c >= 0x410 && c <= 0x42F) {
    return c + 0x20;
  }
  if (c == 0x4C0) {
    return 0x4CF;
  }
  return c;
}
static_assert(SmallLetter(U'Ä') == U'ä' && SmallLetter(U'Ł') == U'ł' && SmallLetter(U'Ž') == U'ž' &&
              SmallLetter(U'Ț') == U'ț' && SmallLetter(U'Ÿ') == U'ÿ' && SmallLetter(U'ł') == U'ł');
static_assert(SmallLetter(U'Ί') == U'ί' && SmallLetter(U'Ό') == U'ό' && SmallLetter(U'Ώ') == U'ώ' &&
              SmallLetter(U'Σ') == U'σ' && SmallLetter(U'ς') == U'σ' && SmallLetter(U'Ϊ') == U'ϊ');
static_assert(SmallLetter(U'Я') == U'я' && SmallLetter(U'Ё') == U'ё' && SmallLetter(U'Ґ') == U'ґ');

// The letter that code point `c` folds to: its small letter (ASCII's too,
// and SmallLetter's),
// and a Greek vowel without its tonos (a word in capitals has none): the
// fold that makes a name case-blind in every alphabet the languages use.
constexpr char32_t FoldLetter(char32_t c) {
  constexpr std::array<std::array<char32_t, 2>, 9> toned{{{0x390, 0x3ca},
                                                          {0x3ac, 0x3b1},
                                                          {0x3ad, 0x3b5},
                                                          {0x3ae, 0x3b7},
                                                          {0x3af, 0x3b9},
                                                          {0x3b0, 0x3cb},
                                                          {0x3cc, 0x3bf},
                                                          {0x3cd, 0x3c5},
                                                          {0x3ce, 0x3c9}}};
  if (c >= 'A' && c <= 'Z') {
    return c + 0x20;
  }
  c = SmallLetter(c);
  if (c < 0x390 || c > 0x3ce) {
    return c;
  }
  const auto* row = std::ranges::find_if(toned, [c](const auto& pair) { return pair[0] == c; });
  return row != toned.end() ? (*row)[1] : c;
}
static_assert(FoldLetter(U'\u038a') == U'\u03b9' && FoldLetter(U'\u03c2') == U'\u03c3');  // Ί ς
static_assert(FoldLetter(U'A') == U'a' && FoldLetter(U'\u00c4') == U'\u00e4');            // Ä

// Every small letter is written in two bytes, as its capital: folding keeps
// a text's length and the places of its letters.
constexpr bool KeepsLengths() {
  for (char32_t c = 0x80; c < 0x800; ++c) {
    if (FoldLetter(c) < 0x80 || FoldLetter(c) >= 0x800) {
      return false;
    }
  }
  return true;
}
static_assert(KeepsLengths());

// `word` folded into `out`, letter by letter (FoldLetter) in its UTF-8, a
// trailing '.' dropped: its size, or 0 when it is empty or does not fit.
// Bytes that are no two-byte sequence are copied as they are.
constexpr std::size_t Fold(std::string_view word, Folded& out) {
  if (!word.empty() && word.back() == '.') {
    word.remove_suffix(1);
  }
  std::size_t size = 0;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const auto lead = static_cast<unsigned char>(word[i]);
    const auto next = i + 1 < word.size() ? static_cast<unsigned char>(word[i + 1]) : 0U;
    char32_t c = lead;
    std::size_t length = 1;
    if (lead >= 0xc2 && lead <= 0xdf && (next & 0xc0U) == 0x80) {
      c = (char32_t{lead} & 0x1fU) << 6U | (next & 0x3fU);
      length = 2;
    }
    c = FoldLetter(c);
    if (size + 2 > out.size()) {
      return 0;
    }
    if (c < 0x80) {
      out.at(size++) = static_cast<char>(c);
    } else if (length == 1) {
      out.at(size++) = word[i];
    } else {
      out.at(size++) = static_cast<char>(0xc0U | c >> 6U);
      out.at(size++) = static_cast<char>(0x80U | (c & 0x3fU));
    }
    i += length - 1;
  }
  return size;
}

// What a word may be.
enum class WordKind : std::uint8_t {
  unknown,
  name,      // a weekday's or a month's name (or both)
  particle,  // a word that a date's parts may have around them
  meridiem,  // am or pm: value 0 or 12
  zone,      // a time zone's name
  relative,  // today, yesterday, tomorrow: value 0, -1, 1
};

struct Meaning {
  WordKind kind = WordKind::unknown;
  std::int32_t weekday = -1;  // for a name: 0 Sunday .. 6 Saturday, or -1
  std::int32_t month = 0;     // for a name: 1..12, or 0
  std::int32_t value = 0;
  DatePart follows = DatePart::none;   // for a particle: the part just before it
  DatePart precedes = DatePart::none;  // and the part just after it
};

// What the folded word `folded` may mean in English or in `language`: the
// weekdays and months of both, joined.
Meaning Classify(std::string_view folded, const Language& language);

#endif
