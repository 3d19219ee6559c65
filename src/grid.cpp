#include "grid.h"

#include <algorithm>
#include <set>

#include "date_reader.h"

namespace {

// The code point that starts at `text[at]`, and its length in bytes: a lead
// byte and the continuation bytes that follow it (as many as are there).
struct CodePoint {
  std::uint32_t value;
  std::size_t size;
};

CodePoint Decode(std::string_view text, std::size_t at) {
  const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  const std::size_t size = lead < 0xc0 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
  std::uint32_t value = size == 1 ? lead : lead & (0x7fU >> size);
  std::size_t count = 1;
  for (; count < size && at + count < text.size() && (byte(at + count) & 0xc0U) == 0x80U; ++count) {
    value = (value << 6U) | (byte(at + count) & 0x3fU);
  }
  return {value, count};
}

// True for a code point that takes no column of its own: a continuation
// byte read alone, or a combining mark (the blocks of combining diacritics,
// for Latin, Greek and Cyrillic letters alike).
constexpr bool Zero(CodePoint point, unsigned char lead) {
  const std::uint32_t c = point.value;
  return (lead & 0xc0U) == 0x80U || (c >= 0x300 && c <= 0x36f) || (c >= 0x483 && c <= 0x489) ||
         (c >= 0x1ab0 && c <= 0x1aff) || (c >= 0x1dc0 && c <= 0x1dff) ||
         (c >= 0x20d0 && c <= 0x20ff) || (c >= 0xfe20 && c <= 0xfe2f);
}

// The start of `text` that fills `columns` columns, with the combining marks
// that follow the last character; all of it when it is no wider.
std::string_view Prefix(std::string_view text, std::size_t columns) {
  std::size_t at = 0;
  std::size_t taken = 0;
  while (at < text.size()) {
    const CodePoint point = Decode(text, at);
    const bool zero = Zero(point, static_cast<unsigned char>(text[at]));
    if (!zero && taken == columns) {
      break;
    }
    taken += zero ? 0U : 1U;
    at += point.size;
  }
  return text.substr(0, at);
}

// `text` padded with spaces on the left (`right` false) or on the right to
// `width` columns.
std::string Pad(std::string_view text, std::size_t width, bool right = false) {
  const std::size_t columns = Columns(text);
  const std::string fill(width > columns ? width - columns : 0, ' ');
  return right ? std::string(text) + fill : fill + std::string(text);
}

// Seven names, all different when cut to `columns` columns.
bool Distinct(const std::array<std::string_view, 7>& names, std::size_t columns) {
  std::set<std::string_view> cut;
  for (const std::string_view name : names) {
    cut.insert(Prefix(name, columns));
  }
  return cut.size() == names.size();
}

// A day of the month or a week's number: one or two digits.
std::string Digits(std::int32_t number) { return std::to_string(number); }

constexpr std::string_view reverse = "\033[7m";
constexpr std::string_view unreverse = "\033[27m";
constexpr std::size_t gutter = 2;  // blanks between blocks side by side

}  // namespace

std::size_t Columns(std::string_view text) {
  std::size_t columns = 0;
  for (std::size_t at = 0; at < text.size();) {
    const CodePoint point = Decode(text, at);
    columns += Zero(point, static_cast<unsigned char>(text[at])) ? 0U : 1U;
    at += point.size;
  }
  return columns;
}

std::array<std::string, 7> Headings(const Language& language, std::int32_t start) {
  // The names cut to the fewest columns that keep them apart; should the
  // abbreviations be alike whole, the full names instead.
  std::size_t longest = 0;
  for (const std::string_view name : language.abbreviated) {
    longest = std::max(longest, Columns(name));
  }
  const bool whole = !Distinct(language.abbreviated, longest);
  const auto& names = whole ? language.full : language.abbreviated;
  std::size_t columns = 2;
  while (!Distinct(names, columns) && columns < 64) {
    ++columns;
  }
  std::array<std::string, 7> headings;
  std::size_t width = 2;
  for (std::size_t i = 0; i < headings.size(); ++i) {
    // Sunday first in the table, ISO weekday `start` first here.
    headings.at(i) = Prefix(names.at((i + static_cast<std::size_t>(start)) % 7), columns);
    width = std::max(width, Columns(headings.at(i)));
  }
  for (std::string& heading : headings) {
    heading = Pad(heading, width);
  }
  return headings;
}

Block RenderMonth(const Month& month, bool withyear, const Look& look) {
  const std::array<std::string, 7> headings = Headings(*look.language, look.start);
  const std::size_t cell = Columns(headings[0]);
  const std::string lead = look.numbers ? "   " : "";  // the week number's column and a blank
  Block block;
  block.width = lead.size() + 7 * cell + 6;
  std::string title(look.language->month.at(static_cast<std::size_t>(month.month - 1)));
  if (withyear) {
    title += ' ' + YearText(month.year);
  }
  block.width = std::max(block.width, Columns(title));
  const std::size_t indent = (block.width - Columns(title)) / 2;
  block.lines.push_back(Pad(std::string(indent, ' ') + title, block.width, true));
  std::string line = lead;
  for (std::size_t i = 0; i < headings.size(); ++i) {
    line += (i == 0 ? "" : " ") + headings.at(i);
  }
  block.lines.push_back(Pad(line, block.width, true));
  for (const Week& week : month.weeks) {
    line = look.numbers ? Pad(Digits(week.number), 2) + " " : "";
    std::size_t columns = lead.size();
    for (std::size_t i = 0; i < week.days.size(); ++i) {
      const std::int32_t day = week.days.at(i);
      const std::string digits = day == 0 ? "" : Digits(day);
      line += std::string((i == 0 ? 0 : 1) + cell - digits.size(), ' ');
      if (day != 0 && look.marked == week.first + static_cast<std::int64_t>(i)) {
        line += std::string(reverse) + digits + std::string(unreverse);
      } else {
        line += digits;
      }
      columns += (i == 0 ? 0 : 1) + cell;
    }
    line += std::string(block.width - columns, ' ');
    block.lines.push_back(line);
  }
  return block;
}

std::size_t AcrossWidth(std::size_t count, std::size_t width) {
  return count == 0 ? 0 : count * width + (count - 1) * gutter;
}

std::string Layout(std::vector<Block> blocks, std::size_t across, std::string_view title) {
  std::size_t width = 0;
  for (const Block& block : blocks) {
    width = std::max(width, block.width);
  }
  for (Block& block : blocks) {
    for (std::string& line : block.lines) {
      line += std::string(width - block.width, ' ');
    }
    block.width = width;
  }
  across = std::clamp<std::size_t>(across, 1, std::max<std::size_t>(blocks.size(), 1));
  std::string text;
  if (!title.empty()) {
    const std::size_t wide = AcrossWidth(across, width);
    const std::size_t columns = Columns(title);
    text += std::string(wide > columns ? (wide - columns) / 2 : 0, ' ') + std::string(title);
    text += "\n\n";
  }
  // Drops the blanks at the end of a line.
  const auto end = [&text] {
    text.erase(text.find_last_not_of(' ') + 1);
    text += '\n';
  };
  for (std::size_t first = 0; first < blocks.size(); first += across) {
    const std::size_t last = std::min(blocks.size(), first + across);
    std::size_t height = 0;
    for (std::size_t i = first; i < last; ++i) {
      height = std::max(height, blocks[i].lines.size());
    }
    if (first > 0) {
      text += '\n';
    }
    for (std::size_t row = 0; row < height; ++row) {
      for (std::size_t i = first; i < last; ++i) {
        const std::vector<std::string>& lines = blocks[i].lines;
        text += i == first ? "" : std::string(gutter, ' ');
        text += row < lines.size() ? lines[row] : std::string(width, ' ');
      }
      end();
    }
  }
  return text;
}
