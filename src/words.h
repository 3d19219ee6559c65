#ifndef WEEKDAY_WORDS_H
#define WEEKDAY_WORDS_H

// The words of a date as people write it, and what each may mean: a
// weekday's or a month's name (in English, and in the language chosen), a
// particle that stands before or after a date's parts ("the", "of"), the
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

// One language's keys, sorted by their bytes, its particles (folded), and
// what its layouts write of a time: the names of the day's halves (folded,
// am first; none where it has no 12-hour clock), whether a time's fields
// may have dots between them (Finnish 10.15.00), and whether a dot may stand
// between a time and its half (Albanian 10:15:00.PD).
struct LanguageKeys {
  std::span<const NameKey> keys;
  std::span<const std::string_view> particles;
  std::array<std::string_view, 2> meridiems;
  bool timedot;
  bool halfdot;
};

// The keys and layouts of `language`.
const LanguageKeys& KeysOf(const Language& language);

// The longest word Fold takes, in bytes: longer words are no names.
inline constexpr std::size_t longestword = 48;

using Folded = std::array<char, longestword>;

// The letter that code point `c` folds to: lower case for the Latin letters
// of ASCII, Latin-1 and Latin Extended-A, for Romanian's comma letters and
// for the Greek and Cyrillic alphabets; a Greek vowel also loses its tonos
// (a word in capitals has none), and the final sigma is the other one. Any
// other code point stays itself.
constexpr char32_t FoldLetter(char32_t c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 0xc0 && c <= 0xde && c != 0xd7)) {
    return c + 0x20;
  }
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14a && c <= 0x177) || (c >= 0x218 && c <= 0x21b)) {
    return c | 1U;  // upper case even, lower case odd
  }
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17e)) {
    return (c & 1U) != 0 ? c + 1 : c;  // upper case odd
  }
  if (c == 0x178) {
    return 0xff;
  }
  // Cyrillic; then Greek: the letters with a tonos, upper and lower case,
  // then the others.
  if (c < 0x386 || c > 0x3ce) {
    return c >= 0x400 && c <= 0x40f ? c + 0x50 : c >= 0x410 && c <= 0x42f ? c + 0x20 : c;
  }
  constexpr std::array<std::array<char32_t, 2>, 19> greek{{{0x386, 0x3b1},
                                                           {0x388, 0x3b5},
                                                           {0x389, 0x3b7},
                                                           {0x38a, 0x3b9},
                                                           {0x38c, 0x3bf},
                                                           {0x38e, 0x3c5},
                                                           {0x38f, 0x3c9},
                                                           {0x390, 0x3ca},
                                                           {0x3aa, 0x3ca},
                                                           {0x3ab, 0x3cb},
                                                           {0x3ac, 0x3b1},
                                                           {0x3ad, 0x3b5},
                                                           {0x3ae, 0x3b7},
                                                           {0x3af, 0x3b9},
                                                           {0x3b0, 0x3cb},
                                                           {0x3c2, 0x3c3},
                                                           {0x3cc, 0x3bf},
                                                           {0x3cd, 0x3c5},
                                                           {0x3ce, 0x3c9}}};
  const auto* pair = std::ranges::find_if(greek, [c](const auto& row) { return row[0] == c; });
  if (pair != greek.end()) {
    return (*pair)[1];
  }
  return c >= 0x391 && c <= 0x3a9 ? c + 0x20 : c;
}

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
};

// What the folded word `folded` may mean in English or in `language`: the
// weekdays and months of both, joined.
Meaning Classify(std::string_view folded, const Language& language);

#endif
