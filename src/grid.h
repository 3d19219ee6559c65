#ifndef WEEKDAY_GRID_H
#define WEEKDAY_GRID_H

// Month grids as text: a month (month.h) rendered into lines in a language,
// and the months of a grid placed side by side within a width. Widths are
// display columns, never bytes: a code point is one column, a combining mark
// none, which is right for the scripts of every language the program knows.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "month.h"
#include "names.h"

// The display columns of UTF-8 text: its code points, less the combining
// marks. Any bytes: a byte that starts no character (a stray continuation
// byte) counts for nothing.
std::size_t Columns(std::string_view text);

// The weekday headings of `language`, the first on ISO weekday `start` (1
// Monday .. 7 Sunday): of the abbreviated names, the shortest prefix that
// tells all seven apart, of two columns at least, each padded on the left
// to the width of the widest.
std::array<std::string, 7> Headings(const Language& language, std::int32_t start);

// What a grid looks like, whatever its months.
struct Look {
  const Language* language = &English();
  std::int32_t start = 1;              // the first column's ISO weekday
  bool numbers = false;                // each row led by its ISO week number
  std::optional<std::int64_t> marked;  // the day count shown in reverse video, if any
};

// A month as lines of one width in columns (every line padded to it): its
// title (the month's standalone name, and with `withyear` its year),
// centred; the headings; a row a week, each day right-aligned under its
// heading. A marked day's digits are between SGR 7 and SGR 27 (reverse
// video on, off), which take no columns.
struct Block {
  std::size_t width = 0;
  std::vector<std::string> lines;
};
Block RenderMonth(const Month& month, bool withyear, const Look& look);

// The width in columns of `count` blocks `width` wide, side by side.
std::size_t AcrossWidth(std::size_t count, std::size_t width);

// `blocks` side by side, `across` in a row (at least one), rows of blocks a
// blank line apart; with a `title`, it comes first, centred over them, and a
// blank line. Every block is made as wide as the widest; no line ends in a
// blank.
std::string Layout(std::vector<Block> blocks, std::size_t across, std::string_view title);

#endif
