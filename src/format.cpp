#include "format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <numeric>

#include "quote.h"

namespace {

// The fields that show a day's date in the calendar in force.
bool IsCalendarField(char field) {
  constexpr std::string_view fields = "dmYF";
  return fields.find(field) != std::string_view::npos;
}

bool IsField(char field) {
  constexpr std::string_view fields = "AauwdmYFjGVnt%";
  return fields.find(field) != std::string_view::npos;
}

// What a literal field stands for: %n %t %%, or 0 for the others.
char Literal(char field) {
  switch (field) {
    case 'n':
      return '\n';
    case 't':
      return '\t';
    case '%':
      return '%';
    default:
      return 0;
  }
}

// The most bytes that writing a piece's field stores: a name is copied
// whole (a slot), a number takes its digits, a year its sign and up to ten
// digits (the ISO year of a 32-bit year may be 2^31).
std::size_t Width(const Piece& piece) {
  switch (piece.field) {
    case 0:
      return 0;
    case 'A':
    case 'a':
      return slot;
    case 'u':
    case 'w':
      return 1;
    case 'd':
    case 'm':
    case 'V':
      return 2;
    case 'j':
      return 3;
    case 'Y':
    case 'G':
      return 12;
    default:  // 'F'
      return 12 + 6;
  }
}

// "00" to "99", two bytes each.
constexpr std::array<char, 200> Pairs() {
  std::array<char, 200> table{};
  for (std::size_t i = 0; i < 100; ++i) {
    table.at(2 * i) = static_cast<char>('0' + i / 10);
    table.at(2 * i + 1) = static_cast<char>('0' + i % 10);
  }
  return table;
}
constexpr auto pairs = Pairs();

// The two digits of `value`, 0..99.
char* Two(char* at, std::int32_t value) {
  std::memcpy(at, pairs.data() + 2 * static_cast<std::size_t>(value), 2);
  return at + 2;
}

// The three digits of `value`, 0..999.
char* Three(char* at, std::int32_t value) {
  *at = static_cast<char>('0' + value / 100);
  return Two(at + 1, value % 100);
}

// A year beyond 0..9999, as Year below writes it: its sign, then its digits,
// four at least. Any year whose magnitude fits in 64 bits.
[[gnu::noinline]] char* WideYear(char* at, std::int64_t year) {
  *at++ = year < 0 ? '-' : '+';
  const std::uint64_t magnitude =
      year < 0 ? 0 - static_cast<std::uint64_t>(year) : static_cast<std::uint64_t>(year);
  std::array<char, 24> digits{};
  const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), magnitude);
  const auto count = static_cast<std::size_t>(result.ptr - digits.data());
  if (count < 4) {  // a negative year above -1000
    at = std::fill_n(at, 4 - count, '0');
  }
  return std::copy_n(digits.data(), count, at);
}

// A year as ISO 8601 writes it: four digits at least, and a sign for the
// years that four digits do not cover (below 0, above 9999).
char* Year(char* at, std::int64_t year) {
  if (static_cast<std::uint64_t>(year) <= 9999) {
    const auto value = static_cast<std::uint32_t>(year);
    return Two(Two(at, static_cast<std::int32_t>(value / 100)),
               static_cast<std::int32_t>(value % 100));
  }
  return WideYear(at, year);
}

// The days of a Gregorian year before each month (1..12), a common year's
// and a leap year's.
constexpr std::array<std::array<std::int32_t, 13>, 2> Befores() {
  std::array<std::array<std::int32_t, 13>, 2> table{};
  for (std::size_t leap = 0; leap < 2; ++leap) {
    const std::int64_t year = leap == 1 ? 2000 : 2001;
    for (std::int32_t month = 1; month <= 12; ++month) {
      table.at(leap).at(static_cast<std::size_t>(month)) = static_cast<std::int32_t>(
          DaysFromGregorian(year, month, 1) - DaysFromGregorian(year, 1, 1));
    }
  }
  return table;
}
constexpr auto befores = Befores();
static_assert(befores[0][3] == 59 && befores[1][3] == 60 && befores[1][12] == 335);

// Which fields a format uses, as values: a loop keeps them in registers,
// where the format itself could change (for the compiler) with every byte
// written.
struct Uses {
  bool dated;
  bool ordinal;
  bool iso;
};

Uses UsesOf(const Format& format) { return Uses{format.dated, format.ordinal, format.iso}; }

// GregorianFields, inlined where it is called in a loop.
[[gnu::always_inline]] inline Fields Gregorian(Uses format, std::uint32_t year, std::uint32_t month,
                                               std::uint32_t day, std::uint32_t week) {
  Fields fields;
  fields.week = static_cast<std::int32_t>(week);
  if (!format.dated) {
    return fields;
  }
  fields.year = year;
  fields.month = static_cast<std::int32_t>(month);
  fields.day = static_cast<std::int32_t>(day);
  if (!format.ordinal && !format.iso) {
    return fields;
  }
  const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  fields.yday = befores[leap ? 1 : 0][month] + static_cast<std::int32_t>(day);
  if (format.iso) {
    // The week that holds the day's Thursday, counted from the year's first:
    // weeks 1..52 are this year's; the others may be the years' around it.
    const std::int32_t iso = week == 0 ? 7 : static_cast<std::int32_t>(week);
    fields.isoweek = (fields.yday - iso + 10) / 7;
    fields.isoyear = year;
    if (fields.isoweek < 1 || fields.isoweek > 52) {
      const IsoWeek edge = IsoWeekFromDays(DaysFromGregorian(year, static_cast<std::int32_t>(month),
                                                             static_cast<std::int32_t>(day)));
      fields.isoyear = edge.year;
      fields.isoweek = edge.week;
    }
  }
  return fields;
}

// WriteFields, inlined where it is called in a loop.
[[gnu::always_inline]] inline char* Write(char* at, std::span<const Piece> pieces,
                                          const Slots& slots, const Fields& fields) {
  const auto week = static_cast<std::size_t>(fields.week);
  for (const Piece& piece : pieces) {
    switch (piece.field) {
      case 'A':
        std::memcpy(at, slots.full[week].data(), slot);
        at += slots.fullsizes[week];
        break;
      case 'a':
        std::memcpy(at, slots.abbreviated[week].data(), slot);
        at += slots.abbreviatedsizes[week];
        break;
      case 'u':
        *at++ = static_cast<char>('0' + (week == 0 ? 7 : week));
        break;
      case 'w':
        *at++ = static_cast<char>('0' + week);
        break;
      case 'd':
        at = Two(at, fields.day);
        break;
      case 'm':
        at = Two(at, fields.month);
        break;
      case 'Y':
        at = Year(at, fields.year);
        break;
      case 'F':
        at = Year(at, fields.year);
        *at++ = '-';
        at = Two(at, fields.month);
        *at++ = '-';
        at = Two(at, fields.day);
        break;
      case 'j':
        at = Three(at, fields.yday);
        break;
      case 'G':
        at = Year(at, fields.isoyear);
        break;
      case 'V':
        at = Two(at, fields.isoweek);
        break;
      default:  // 0: the text alone
        break;
    }
    std::memcpy(at, piece.text.data(), sizeof piece.text);
    at += piece.size;
  }
  return at;
}

}  // namespace

std::string CompileFormat(std::string_view text, Format& format) {
  Format compiled;
  compiled.text = text;
  compiled.pieces.assign(1, Piece{});  // the text before the first field
  std::string literal;                 // the literal run after the last piece's field
  // The run goes after the last piece's field, and what does not fit into
  // pieces of its own.
  const auto end = [&compiled, &literal] {
    for (std::size_t at = 0; at < literal.size();) {
      Piece& last = compiled.pieces.back();
      if (last.size == sizeof last.text) {
        compiled.pieces.push_back(Piece{});
        continue;
      }
      const std::size_t count = std::min(literal.size() - at, sizeof last.text - last.size);
      std::copy_n(literal.data() + at, count, last.text.data() + last.size);
      last.size = static_cast<std::uint8_t>(last.size + count);
      at += count;
    }
    literal.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      literal += text[i];
      continue;
    }
    if (i + 1 == text.size()) {
      return "invalid format " + Quote(text) + ": a lone '%' at the end";
    }
    const char field = text[++i];
    if (!IsField(field)) {
      return "invalid format " + Quote(text) + ": unknown field " + Quote(text.substr(i - 1, 2));
    }
    if (Literal(field) != 0) {
      literal += Literal(field);
      continue;
    }
    end();
    compiled.pieces.push_back(Piece{field});
    compiled.dated = compiled.dated || IsCalendarField(field);
    compiled.ordinal = compiled.ordinal || field == 'j';
    compiled.iso = compiled.iso || field == 'G' || field == 'V';
  }
  literal += '\n';
  end();
  if (compiled.pieces.size() > 1 && compiled.pieces[0].size == 0) {
    compiled.pieces.erase(compiled.pieces.begin());  // no text before the first field
  }
  compiled.dated = compiled.dated || compiled.ordinal || compiled.iso;
  format = std::move(compiled);
  return {};
}

Slots MakeSlots(const Language& language) {
  Slots slots;
  for (std::size_t i = 0; i < 7; ++i) {
    const std::string_view full = language.full[i];
    const std::string_view abbreviated = language.abbreviated[i];
    std::copy(full.begin(), full.end(), slots.full[i].begin());
    slots.full[i][full.size()] = '\n';
    slots.fullsizes[i] = static_cast<std::uint8_t>(full.size());
    std::copy(abbreviated.begin(), abbreviated.end(), slots.abbreviated[i].begin());
    slots.abbreviated[i][abbreviated.size()] = '\n';
    slots.abbreviatedsizes[i] = static_cast<std::uint8_t>(abbreviated.size());
  }
  return slots;
}

Fields DayFields(const Format& format, const Day& day, const Reform& reform) {
  Fields fields;
  fields.week = day.week;
  if (!day.real) {
    return fields;
  }
  if (format.dated) {
    const DayInForce shown = InForce(day.days, reform);
    fields.year = shown.date.year;
    fields.month = shown.date.month;
    fields.day = shown.date.day;
    fields.yday = static_cast<std::int32_t>(day.days - shown.january + 1);
  }
  if (format.iso) {
    const IsoWeek iso = IsoWeekFromDays(day.days);
    fields.isoyear = iso.year;
    fields.isoweek = iso.week;
  }
  return fields;
}

std::size_t LineBound(const Format& format) {
  // Each piece's field, then its text copied whole.
  return std::accumulate(format.pieces.begin(), format.pieces.end(), std::size_t{0},
                         [](std::size_t bound, const Piece& piece) {
                           return bound + Width(piece) + sizeof piece.text;
                         });
}

Fields GregorianFields(const Format& format, std::uint32_t year, std::uint32_t month,
                       std::uint32_t day, std::uint32_t week) {
  return Gregorian(UsesOf(format), year, month, day, week);
}

char* WriteFields(char* at, const Format& format, const Slots& slots, const Fields& fields) {
  return Write(at, format.pieces, slots, fields);
}

char* WriteDates(char* at, const Format& format, const Slots& slots,
                 std::span<const QuickDate> dates) {
  const std::span<const Piece> pieces(format.pieces);
  const Uses uses = UsesOf(format);
  return std::accumulate(dates.begin(), dates.end(), at, [&](char* end, const QuickDate& date) {
    return Write(end, pieces, slots, Gregorian(uses, date.year, date.month, date.day, date.week));
  });
}

bool WriteDay(std::streambuf& out, const Format& format, const Day& day, const Reform& reform,
              const Language& language) {
  if (format.dated && !day.real) {
    return false;
  }
  const Slots slots = MakeSlots(language);
  std::vector<char> line(LineBound(format));
  const char* end = WriteFields(line.data(), format, slots, DayFields(format, day, reform));
  out.sputn(line.data(), end - line.data());
  return true;
}
