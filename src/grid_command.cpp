#include "grid_command.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <set>
#include <vector>

#include "clock.h"
#include "console.h"
#include "date_reader.h"
#include "grid.h"
#include "month.h"
#include "number.h"
#include "options.h"
#include "quote.h"
#include "text_reader.h"

namespace {

// ASCII letters in lower case, every other byte as it is.
constexpr char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// True when `text` is the start of `name` (all of it with `whole`), ASCII
// letters compared in any case.
bool Starts(std::string_view text, std::string_view name, bool whole) {
  if (text.size() > name.size() || (whole && text.size() != name.size())) {
    return false;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (Lower(text[i]) != Lower(name[i])) {
      return false;
    }
  }
  return true;
}

// The ISO weekday (1..7) that a --week-start value names: a number 1..7, or
// in English or in `language` a weekday's abbreviation or the start of its
// name, two characters at least; 0 for none, -1 for more than one.
std::int32_t WeekStart(std::string_view text, const Language& language) {
  if (text.size() == 1 && text[0] >= '1' && text[0] <= '7') {
    return text[0] - '0';
  }
  std::set<std::int32_t> found;
  for (const Language* names : {&English(), &language}) {
    for (std::size_t i = 0; i < 7; ++i) {
      if (Starts(text, names->abbreviated.at(i), true) ||
          (Columns(text) >= 2 && Starts(text, names->full.at(i), false))) {
        found.insert(i == 0 ? 7 : static_cast<std::int32_t>(i));
      }
    }
  }
  return found.empty() ? 0 : found.size() > 1 ? -1 : *found.begin();
}

// Reads YYYY-MM: a year (a sign, any number of digits, in the 32-bit range),
// '-', and a month of one or two digits. False when the text has another
// shape; a month outside 1..12 or a year out of range is read, for the
// caller to report.
bool ReadYearMonth(std::string_view text, std::int64_t& year, std::int32_t& month, bool& range) {
  const std::size_t hyphen = text.rfind('-');
  if (hyphen == std::string_view::npos || hyphen == 0 || hyphen + 1 >= text.size() ||
      text.size() - hyphen - 1 > 2) {
    return false;
  }
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  const std::string_view months = text.substr(hyphen + 1);
  const std::string_view years = text.substr(0, hyphen);
  const std::size_t sign = years[0] == '+' || years[0] == '-' ? 1 : 0;
  if (sign == years.size() || !std::ranges::all_of(months, digit) ||
      !std::ranges::all_of(years.substr(sign), digit)) {
    return false;
  }
  std::size_t at = 0;
  std::int32_t value = 0;
  range = ScanNumber(years, at, value);
  year = value;
  month = (months[0] - '0') * (months.size() == 2 ? 10 : 1) +
          (months.size() == 2 ? months[1] - '0' : 0);
  return true;
}

// The whole of `text` as a number by the program's rule.
bool WholeNumber(std::string_view text, std::int32_t& value) {
  std::size_t at = 0;
  return ScanNumber(text, at, value) && at == text.size();
}

// The width the grid may take: COLUMNS when it is a positive number, else
// the terminal's, else 80.
std::size_t Width() {
  if (const char* columns = std::getenv("COLUMNS"); columns != nullptr) {
    std::int32_t value = 0;
    if (WholeNumber(columns, value) && value > 0) {
      return static_cast<std::size_t>(value);
    }
  }
  const std::size_t terminal = TerminalColumns();
  return terminal > 0 ? terminal : 80;
}

// True when the mark is to be shown: --color=always, or by default at a
// terminal unless NO_COLOR is set and not empty.
bool Marking(Color color) {
  if (color != Color::automatic) {
    return color == Color::always;
  }
  const char* no = std::getenv("NO_COLOR");
  return (no == nullptr || *no == '\0') && OutputIsTerminal();
}

}  // namespace

std::string ReadColor(std::string_view value, Grid& grid) {
  static_assert(colors.size() == static_cast<std::size_t>(Color::never) + 1);
  for (std::size_t i = 0; i < colors.size(); ++i) {
    if (value == colors.at(i)) {
      grid.color = static_cast<Color>(i);
      return {};
    }
  }
  return "invalid argument " + Quote(value) + " for '--color' (auto, always or never)";
}

std::string SettleGrid(Grid& grid, std::span<const std::string_view> operands, const Reform& reform,
                       const Language& language) {
  if (grid.startname) {
    grid.start = WeekStart(*grid.startname, language);
    if (grid.start <= 0) {
      return std::string(grid.start == 0 ? "invalid" : "ambiguous") + " argument " +
             Quote(*grid.startname) + " for '--week-start'";
    }
  }
  const std::int64_t today = Today();
  grid.marked = today;
  // Several operands are a date of several words, or one too many.
  std::string joined = operands.empty() ? "today" : std::string(operands[0]);
  for (std::size_t i = 1; i < operands.size(); ++i) {
    joined += ' ';
    joined += operands[i];
  }
  const std::string_view text = joined;
  const Answer answer = ReadText(text, false, reform, language);
  if (answer.why.empty()) {
    grid.marked = answer.day.days;
  } else if (operands.size() > 1) {
    return answer.plain ? "extra operand " + Quote(operands[1])
                        : "invalid date " + Quote(text) + ": " + answer.why;
  }
  if (answer.why.empty()) {
    const Date date = DateInForce(*grid.marked, reform);
    grid.year = date.year;
    grid.month = date.month;
    return {};
  }
  std::int64_t year = 0;
  std::int32_t month = 0;
  bool range = false;
  const Reading reading = ReadDate(text, false);
  if (reading.problem != Problem::none && ReadYearMonth(text, year, month, range)) {
    if (!range) {
      return "invalid month " + Quote(text) + ": year out of range";
    }
    if (month < 1 || month > 12) {
      return "invalid month " + Quote(text) + ": no month " + std::to_string(month);
    }
    if (grid.kind != GridKind::year && MonthOf(year, month, reform, 1).weeks.empty()) {
      return "invalid month " + Quote(text) + ": the calendar reform skipped all its days";
    }
    grid.year = year;
    grid.month = month;
    return {};
  }
  std::int32_t value = 0;
  if (grid.kind == GridKind::year && reading.problem == Problem::shape &&
      WholeNumber(text, value)) {
    grid.year = value;
    return {};
  }
  if (!answer.plain || reading.problem != Problem::shape) {
    return "invalid date " + Quote(text) + ": " + answer.why;
  }
  return std::string(grid.kind == GridKind::year ? "invalid year or date "
                                                 : "invalid month or date ") +
         Quote(text);
}

std::string WriteGrid(std::ostream& out, const Grid& grid, const Reform& reform,
                      const Language& language) {
  const bool mark = Marking(grid.color);
  const Look look{&language, grid.start, grid.numbers, mark ? grid.marked : std::nullopt};
  std::vector<Block> blocks;
  std::string title;
  if (grid.kind == GridKind::year) {
    for (std::int32_t month = 1; month <= 12; ++month) {
      blocks.push_back(RenderMonth(MonthOf(grid.year, month, reform, grid.start), false, look));
    }
    title = YearText(grid.year);
  } else {
    const std::int32_t count = grid.kind == GridKind::three ? 3 : 1;
    // The month before (December of the year before January), then on.
    std::int64_t year = grid.year;
    std::int32_t month = grid.month - (count == 3 ? 1 : 0);
    if (month == 0) {
      year -= 1;
      month = 12;
    }
    for (std::int32_t i = 0; i < count; ++i) {
      blocks.push_back(RenderMonth(MonthOf(year, month, reform, grid.start), true, look));
      year += month == 12 ? 1 : 0;
      month = month == 12 ? 1 : month + 1;
    }
  }
  std::size_t width = 0;
  for (const Block& block : blocks) {
    width = std::max(width, block.width);
  }
  std::size_t across = blocks.size();
  if (grid.kind != GridKind::month) {
    const std::size_t room = Width();
    while (across > 0 && AcrossWidth(across, width) > room) {
      --across;
    }
    if (across == 0) {
      return "no room for a month in " + std::to_string(room) + " columns (it takes " +
             std::to_string(width) + ")";
    }
    // Rows of one length: 12 months as 6, 4, 3, 2 or 1 across, never 9 and 3.
    while (blocks.size() % across != 0) {
      --across;
    }
  }
  const std::string text = Layout(std::move(blocks), across, title);
  if (mark) {
    BeginMarks();
  }
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.flush();
  if (mark) {
    EndMarks();
  }
  return {};
}
