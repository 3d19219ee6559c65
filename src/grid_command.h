#ifndef WEEKDAY_GRID_COMMAND_H
#define WEEKDAY_GRID_COMMAND_H

// The month grids on the command line: --month, --three, --year and the
// options that shape them, what their operand means, and the grid written to
// standard output at the width and with the marks the surroundings call for.

#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "calendar.h"
#include "names.h"

enum class GridKind : std::uint8_t { none, month, three, year };
enum class Color : std::uint8_t { automatic, always, never };

struct Grid {
  GridKind kind = GridKind::none;
  std::string_view option;                    // the long name of the option that asked for it
  std::optional<std::string_view> startname;  // --week-start's value, read with the language
  std::int32_t start = 1;                     // the first column's ISO weekday (Monday)
  bool numbers = false;                       // --week-numbers
  Color color = Color::automatic;
  std::int64_t year = 0;  // the month shown, or the middle one, or the year
  std::int32_t month = 1;
  std::optional<std::int64_t> marked;  // the day count to mark: the given day, or today
};

// Records --color's value: auto, always or never. An empty message when it
// is one of them; else what is wrong, for an error line.
std::string ReadColor(std::string_view value, Grid& grid);

// Settles the grid's first weekday in `language` (--week-start: a number
// 1..7, 1 Monday; or in English or the language a weekday's abbreviation, or
// the start of its name of two characters at least, ASCII letters in any
// case), then its month, year and mark from its operands under `reform`:
// none for this month (or year), or one: a date the reader reads, `today`,
// YYYY-MM (the year with a sign and any digits, the month one or two), or
// for --year a year alone. Without a day, today is marked when it is shown.
// An empty message when they are good.
std::string SettleGrid(Grid& grid, std::span<const std::string_view> operands, const Reform& reform,
                       const Language& language);

// Writes the grid to `out` (standard output) in `language`, as wide as the
// environment's COLUMNS when that is a positive number, else the terminal's
// width, else 80 columns, and with the mark where --color and NO_COLOR allow
// it (SGR sequences, made to show at the Windows console). An empty message
// when it was written; else why not (nothing written).
std::string WriteGrid(std::ostream& out, const Grid& grid, const Reform& reform,
                      const Language& language);

#endif
