#include "format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <numeric>
#include <type_traits>

#include "common_date.h"
#include "quote.h"

namespace {

// The fields that need a real day: all but the weekday's and the literals.
bool IsDated(char field) {
  constexpr std::string_view fields = "Aauwnt%";
  return fields.find(field) == std::string_view::npos;
}

// The fields written the quick way when they have no flags and no width.
bool IsQuick(char field) {
  constexpr std::string_view fields = "AauwdmYFjGV";
  return fields.find(field) != std::string_view::npos;
}

bool IsField(char field) {
  constexpr std::string_view fields = "AaBbhuwdemYCyFDjUWGVgnt%";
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
// digits (the ISO year of a 32-bit year may be 2^31); a flagged field its
// width and as much again.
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
    case 'F':
      return 12 + 6;
    default:  // flagged
      return piece.spec.width + std::max(slot, std::size_t{12 + 6});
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
char* Two(char* at, std::uint32_t value) {
  std::memcpy(at, pairs.data() + 2 * static_cast<std::size_t>(value), 2);
  return at + 2;
}
char* Two(char* at, std::int32_t value) { return Two(at, static_cast<std::uint32_t>(value)); }

// "000" to "366", each in four bytes.
constexpr std::array<std::array<char, 4>, 367> Ordinals() {
  std::array<std::array<char, 4>, 367> table{};
  for (std::size_t i = 0; i < table.size(); ++i) {
    table.at(i) = {static_cast<char>('0' + i / 100), static_cast<char>('0' + i / 10 % 10),
                   static_cast<char>('0' + i % 10), 0};
  }
  return table;
}
constexpr auto ordinals = Ordinals();

// The three digits of `value`, a day of the year 0..366.
char* Three(char* at, std::uint32_t value) {
  std::memcpy(at, ordinals[value].data(), 3);
  return at + 3;
}
char* Three(char* at, std::int32_t value) { return Three(at, static_cast<std::uint32_t>(value)); }

// The four digits of `value`, a year 0..9999.
char* Four(char* at, std::uint32_t value) { return Two(Two(at, value / 100), value % 100); }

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
    return Four(at, static_cast<std::uint32_t>(year));
  }
  return WideYear(at, year);
}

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
  // From tables, with no branch to be guessed wrong on random years.
  const YearDay yearday = YearDayOf(year, month, day);
  fields.yday = static_cast<std::int32_t>(yearday.yday);
  if (format.iso) {
    fields.isoweek = static_cast<std::int32_t>(yearday.week);
    fields.isoyear = year;
    if (yearday.week - 1 >= 52) {  // week 0 or 53: it may be a year's around it
      const IsoWeek edge = IsoWeekFromDays(DaysFromGregorian(year, static_cast<std::int32_t>(month),
                                                             static_cast<std::int32_t>(day)));
      fields.isoyear = edge.year;
      fields.isoweek = edge.week;
    }
  }
  return fields;
}

// One field of a piece, from `at` on: a name copied whole (a slot, beyond its
// end too), a number's digits exactly; returns the field's end.
[[gnu::always_inline]] inline char* Field(char* at, char field, std::size_t week,
                                          const Slots& slots, const Fields& fields) {
  switch (field) {
    case 'A':
      std::memcpy(at, slots.full[week].data(), slot);
      at += slots.fullsizes[week];
      return at;
    case 'a':
      std::memcpy(at, slots.abbreviated[week].data(), slot);
      at += slots.abbreviatedsizes[week];
      return at;
    case 'u':
      *at = static_cast<char>('0' + (week == 0 ? 7 : week));
      return at + 1;
    case 'w':
      *at = static_cast<char>('0' + week);
      return at + 1;
    case 'd':
      return Two(at, fields.day);
    case 'm':
      return Two(at, fields.month);
    case 'Y':
      return Year(at, fields.year);
    case 'F':
      at = Year(at, fields.year);
      *at++ = '-';
      at = Two(at, fields.month);
      *at++ = '-';
      return Two(at, fields.day);
    case 'j':
      return Three(at, fields.yday);
    case 'G':
      return Year(at, fields.isoyear);
    case 'V':
      return Two(at, fields.isoweek);
    default:  // 0: the text alone
      return at;
  }
}

// `value` divided by 100 rounded down, and what is left (0..99).
std::int64_t Century(std::int64_t value) { return value / 100 - (value % 100 < 0 ? 1 : 0); }
std::int64_t InCentury(std::int64_t value) { return value - 100 * Century(value); }

// `count` bytes of `fill` before a field's text, from `at` on (none for a
// count below 1); returns their end.
char* Fill(char* at, std::int64_t count, char fill) {
  return count > 0 ? std::fill_n(at, count, fill) : at;
}

// A number of a flagged field, as the C library writes it: '-' before a
// negative one, then its digits, filled to `digits` places (the field's
// own) or to the width where that is more, with zeros after the sign or
// blanks before it by the field's padding (`own` when the spec has none;
// '-' fills to the width alone, with blanks).
char* Number(char* at, const Spec& spec, std::int64_t value, std::int64_t digits, char own) {
  const char pad = spec.pad != 0 ? spec.pad : own;
  const std::uint64_t magnitude =
      value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  std::array<char, 24> text{};
  char* const end = std::to_chars(text.data(), text.data() + text.size(), magnitude).ptr;
  const auto count = static_cast<std::int64_t>(end - text.data());
  const std::int64_t sign = value < 0 ? 1 : 0;
  const std::int64_t places = pad == '-' ? spec.width : std::max<std::int64_t>(digits, spec.width);
  if (pad == '0') {
    at = value < 0 ? std::fill_n(at, 1, '-') : at;
    at = Fill(at, places - sign - count, '0');
  } else {
    at = Fill(at, places - sign - count, ' ');
    at = value < 0 ? std::fill_n(at, 1, '-') : at;
  }
  return std::copy(text.data(), end, at);
}

// Text of a flagged field that is not a number (a name, %D, %F): filled to
// the width in characters, with zeros by the '0' flag, else with blanks.
char* Text(char* at, const Spec& spec, std::string_view text, std::size_t characters) {
  at = Fill(at, std::int64_t{spec.width} - static_cast<std::int64_t>(characters),
            spec.pad == '0' ? '0' : ' ');
  return std::copy(text.begin(), text.end(), at);
}

char* Named(char* at, const Spec& spec, const NameSlot& name) {
  return Text(at, spec, std::string_view(name.bytes.data(), name.size), name.characters);
}

// A flagged field, as the C library's strftime writes it (its wide form,
// wcsftime, for the names: their capitals by towupper, their width in
// characters); returns its end.
[[gnu::noinline]] char* Flagged(char* at, const Spec& spec, const Slots& slots,
                                const Fields& fields) {
  const auto& names = slots.names[spec.capitals ? 1 : 0];
  const auto name = [&names](NameForm form, std::size_t index) -> const NameSlot& {
    return names[static_cast<std::size_t>(form)][index];
  };
  const auto week = static_cast<std::size_t>(fields.week);
  const auto month = static_cast<std::size_t>(std::max(fields.month, 1) - 1);
  const std::int32_t monday = (fields.week + 6) % 7;  // days since Monday
  std::array<char, 32> text{};                        // %D's or %F's
  char* end = text.data();
  switch (spec.letter) {
    case 'A':
      return Named(at, spec, name(NameForm::weekday, week));
    case 'a':
      return Named(at, spec, name(NameForm::shortweekday, week));
    case 'B':
      return Named(at, spec, name(spec.alone ? NameForm::month : NameForm::datemonth, month));
    case 'b':
      return Named(at, spec,
                   name(spec.alone ? NameForm::shortmonth : NameForm::shortdatemonth, month));
    case 'u':
      return Number(at, spec, week == 0 ? 7 : fields.week, 1, '0');
    case 'w':
      return Number(at, spec, fields.week, 1, '0');
    case 'd':
      return Number(at, spec, fields.day, 2, '0');
    case 'e':
      return Number(at, spec, fields.day, 2, '_');
    case 'm':
      return Number(at, spec, fields.month, 2, '0');
    case 'Y':
      return Number(at, spec, fields.year, 1, '0');
    case 'C':
      return Number(at, spec, Century(fields.year), 1, '0');
    case 'y':
      return Number(at, spec, InCentury(fields.year), 2, '0');
    case 'G':
      return Number(at, spec, fields.isoyear, 1, '0');
    case 'g':
      return Number(at, spec, InCentury(fields.isoyear), 2, '0');
    case 'j':
      return Number(at, spec, fields.yday, 3, '0');
    case 'U':
      return Number(at, spec, (fields.yday - 1 - fields.week + 7) / 7, 2, '0');
    case 'W':
      return Number(at, spec, (fields.yday - 1 - monday + 7) / 7, 2, '0');
    case 'V':
      return Number(at, spec, fields.isoweek, 2, '0');
    case 'D':
      end = Two(end, fields.month);
      *end++ = '/';
      end = Two(end, fields.day);
      *end++ = '/';
      end = Two(end, static_cast<std::int32_t>(InCentury(fields.year)));
      break;
    default:  // 'F'
      end = Number(end, Spec{}, fields.year, 1, '0');
      *end++ = '-';
      end = Two(end, fields.month);
      *end++ = '-';
      end = Two(end, fields.day);
      break;
  }
  const auto size = static_cast<std::size_t>(end - text.data());
  return Text(at, spec, std::string_view(text.data(), size), size);
}

// WriteFields, inlined where it is called in a loop.
[[gnu::always_inline]] inline char* Write(char* at, std::span<const Piece> pieces,
                                          const Slots& slots, const Fields& fields) {
  const auto week = static_cast<std::size_t>(fields.week);
  for (const Piece& piece : pieces) {
    at = piece.field == flagged ? Flagged(at, piece.spec, slots, fields)
                                : Field(at, piece.field, week, slots, fields);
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
    // '%', flags, a width, O, then the letter.
    const std::size_t start = i;
    Spec spec;
    bool flags = false;  // a flag or a width
    constexpr std::string_view marks = "-_0^#";
    while (i + 1 < text.size() && marks.find(text[i + 1]) != std::string_view::npos) {
      const char flag = text[++i];
      spec.capitals = spec.capitals || flag == '^' || flag == '#';
      spec.pad = flag == '^' || flag == '#' ? spec.pad : flag;
      flags = true;
    }
    std::size_t width = 0;
    while (i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9') {
      width = std::min<std::size_t>(width * 10 + static_cast<std::size_t>(text[++i] - '0'),
                                    std::size_t{widest} + 1);
      flags = true;
    }
    if (i + 1 < text.size() && text[i + 1] == 'O') {
      spec.alone = true;
      ++i;
    }
    if (i + 1 == text.size()) {
      return "invalid format " + Quote(text) +
             (i == start ? std::string(": a lone '%' at the end")
                         : ": an unfinished field " + Quote(text.substr(start)) + " at the end");
    }
    const char field = text[++i];
    const std::string_view whole = text.substr(start, i + 1 - start);
    if (!IsField(field) || (spec.alone && field != 'B' && field != 'b' && field != 'h')) {
      return "invalid format " + Quote(text) + ": unknown field " + Quote(whole);
    }
    if (width > widest) {
      return "invalid format " + Quote(text) + ": a width above " + std::to_string(widest) +
             " in " + Quote(whole);
    }
    spec.letter = field == 'h' ? 'b' : field;
    spec.width = static_cast<std::uint16_t>(width);
    if (Literal(field) != 0) {  // as wide as the width says, as a name is
      literal.append(width > 1 ? width - 1 : 0, spec.pad == '0' ? '0' : ' ');
      literal += Literal(field);
      continue;
    }
    end();
    const bool quick = !flags && !spec.alone && IsQuick(field);
    compiled.pieces.push_back(quick ? Piece{field} : Piece{flagged, 0, {}, spec});
    compiled.dated = compiled.dated || IsDated(field);
    compiled.ordinal = compiled.ordinal || field == 'j' || field == 'U' || field == 'W';
    compiled.iso = compiled.iso || field == 'G' || field == 'V' || field == 'g';
  }
  literal += '\n';
  end();
  if (compiled.pieces.size() > 1 && compiled.pieces[0].size == 0) {
    compiled.pieces.erase(compiled.pieces.begin());  // no text before the first field
  }
  format = std::move(compiled);
  return {};
}

namespace {

// `text` as a name of the flagged fields, each letter in capitals or as it is.
NameSlot MakeName(std::string_view text, bool capitals) {
  NameSlot name;
  name.size = static_cast<std::uint8_t>(text.size());
  for (std::size_t at = 0; at < text.size();) {
    // One UTF-8 character: its lead byte tells its length.
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t point = length == 1 ? lead : lead & (0x3FU >> (length - 1));
    for (std::size_t k = 1; k < length && at + k < text.size(); ++k) {
      point = (point << 6) | (static_cast<unsigned char>(text[at + k]) & 0x3FU);
    }
    if (capitals && CapitalOf(point) != point) {  // as long as the letter (names.h)
      point = CapitalOf(point);
      for (std::size_t k = length; k-- > 1; point >>= 6) {
        name.bytes[at + k] = static_cast<char>(0x80U | (point & 0x3FU));
      }
      constexpr std::array<unsigned, 5> leads{0, 0, 0xC0, 0xE0, 0xF0};  // by length
      name.bytes[at] = static_cast<char>(leads.at(length) | point);
    } else {
      std::copy_n(text.data() + at, std::min(length, text.size() - at), name.bytes.data() + at);
    }
    ++name.characters;
    at += length;
  }
  return name;
}

}  // namespace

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
  const std::array<std::span<const std::string_view>, 6> forms{
      language.full,       language.abbreviated, language.month,
      language.shortmonth, language.datemonth,   language.shortdatemonth};
  for (std::size_t upper = 0; upper < 2; ++upper) {
    for (std::size_t form = 0; form < forms.size(); ++form) {
      for (std::size_t i = 0; i < forms[form].size(); ++i) {
        slots.names[upper][form][i] = MakeName(forms[form][i], upper == 1);
      }
    }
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

Stamps MakeStamps(const Format& format, const Slots& slots) {
  static_assert(stampsize <= 255 && stamped.size() <= 8, "offsets and fields fit in a byte");
  Stamps stamps;
  std::vector<char> line(LineBound(format));
  for (std::size_t week = 0; week < 7; ++week) {
    // The date's fields of 0000-00-00 take the widths of those of any date
    // in the years 0..9999.
    Fields fields;
    fields.week = static_cast<std::int32_t>(week);
    char* at = line.data();
    std::uint8_t seen = 0;
    for (const Piece& piece : format.pieces) {
      if (piece.field == flagged) {
        return Stamps{};  // its width may change with the date
      }
      const std::size_t kind =
          piece.field == 0 ? std::string_view::npos : stamped.find(piece.field);
      if (kind != std::string_view::npos) {
        const auto bit = static_cast<std::uint8_t>(1U << kind);
        if ((seen & bit) != 0) {
          return Stamps{};
        }
        seen = static_cast<std::uint8_t>(seen | bit);
        stamps.offsets.at(week).at(kind) = static_cast<std::uint8_t>(at - line.data());
      }
      at = Write(at, std::span(&piece, 1), slots, fields);
      if (at - line.data() > static_cast<std::ptrdiff_t>(stampsize)) {
        return Stamps{};
      }
    }
    stamps.fields = seen;
    stamps.sizes.at(week) = static_cast<std::uint8_t>(at - line.data());
    std::copy(line.data(), at, stamps.lines.at(week).begin());
  }
  const std::uint8_t size = *std::max_element(stamps.sizes.begin(), stamps.sizes.end());
  stamps.width = size <= 16 ? 16 : size <= 32 ? 32 : stampsize;
  return stamps;
}

Fields GregorianFields(const Format& format, std::uint32_t year, std::uint32_t month,
                       std::uint32_t day, std::uint32_t week) {
  return Gregorian(UsesOf(format), year, month, day, week);
}

char* WriteFields(char* at, const Format& format, const Slots& slots, const Fields& fields) {
  return Write(at, format.pieces, slots, fields);
}

namespace {

// WriteCommonLines for a format that uses the fields `dated`, `ordinal` and
// `iso` say, known to the compiler, so that a line tests none of them: each
// answer written by the format's pieces one by one.
template <bool dated, bool ordinal, bool iso>
Answered WriteEach(char* at, const char* limit, const Format& format, const Slots& slots,
                   std::string_view text, const Reform& given) {
  const Reform reform = given;  // a local, which the answers' stores cannot change
  constexpr Uses uses{dated, ordinal, iso};
  const std::span<const Piece> pieces(format.pieces);
  const std::size_t bound = LineBound(format);
  const char* next = text.data();
  const char* end = text.data() + text.size();
  std::size_t lines = 0;
  QuickDate date{};
  bool full = false;
  while (true) {
    if (limit - at < static_cast<std::ptrdiff_t>(bound)) {
      full = true;
      break;
    }
    if (!CommonDate(next, end, reform, date) ||
        (ordinal && std::int64_t{date.year} <= reform.year)) {
      break;
    }
    at = Write(at, pieces, slots, Gregorian(uses, date.year, date.month, date.day, date.week));
    next += date.size;
    ++lines;
  }
  return Answered{at, lines, static_cast<std::size_t>(next - text.data()), full};
}

// `count` bytes from `from` to `at`.
template <std::size_t count>
void Copy(char* at, const char* from) {
  std::memcpy(at, from, count);
}

// The same by `stamps`, `width` bytes of each weekday's line copied (at
// least its size): each answer its weekday's line, the date's fields written
// into it, their digits copied from the line where it is YYYY-MM-DD.
// `calendar` says whether the format has any of %d %m %Y %F, and with
// `ordinal` and `iso` which of the stamps' fields can be there, so that a
// line tests only those.
template <std::size_t width, bool calendar, bool ordinal, bool iso>
Answered Stamped(char* at, const char* limit, const Stamps& stamps, std::string_view text,
                 const Reform& given) {
  const Reform reform = given;  // a local, which the answers' stores cannot change
  // The bits of `stamped` (d m Y F j G V) that the format may have.
  constexpr unsigned possible = (calendar ? 15U : 0U) | (ordinal ? 16U : 0U) | (iso ? 96U : 0U);
  const unsigned fields = stamps.fields & possible;
  const char* next = text.data();
  const char* end = text.data() + text.size();
  std::size_t lines = 0;
  // The answer to the line at `next` of `size` bytes, year-month-day, which
  // is YYYY-MM-DD where `inplace`: false, with nothing written, where this
  // loop does not answer it.
  const auto answer = [&](auto inplace, std::uint32_t year, std::uint32_t month, std::uint32_t day,
                          std::size_t size) {
    constexpr bool digits = decltype(inplace)::value;
    std::uint32_t week = 0;
    YearDay yearday{0, 0};
    if constexpr (ordinal || iso) {
      if (!GregorianYearDay(year, month, day, reform, yearday, week)) {
        return false;  // %j goes the long way in the reform's year and before it
      }
    } else {
      const int found = GregorianDay(year, month, day, reform);
      if (found < 0) {
        return false;
      }
      week = static_cast<std::uint32_t>(found);
    }
    std::uint32_t isoyear = year;
    bool edge = false;  // in a week of the years around it, or else in week 53
    if constexpr (iso) {
      if (yearday.week - 1 >= 52) {
        const IsoWeek other = IsoWeekFromDays(DaysFromGregorian(
            year, static_cast<std::int32_t>(month), static_cast<std::int32_t>(day)));
        if (static_cast<std::uint64_t>(other.year) > 9999) {
          return false;  // an ISO year of another width than the stamp's
        }
        edge = true;
        isoyear = static_cast<std::uint32_t>(other.year);
        yearday.week = static_cast<std::uint32_t>(other.week);
      }
    }
    std::memcpy(at, stamps.lines[week].data(), width);
    const auto& offsets = stamps.offsets[week];
    // In the order of `stamped`: d m Y F j G V.
    if ((fields & 1U) != 0) {
      digits ? Copy<2>(at + offsets[0], next + 8) : void(Two(at + offsets[0], day));
    }
    if ((fields & 2U) != 0) {
      digits ? Copy<2>(at + offsets[1], next + 5) : void(Two(at + offsets[1], month));
    }
    if ((fields & 4U) != 0) {
      digits ? Copy<4>(at + offsets[2], next) : void(Four(at + offsets[2], year));
    }
    if ((fields & 8U) != 0) {
      char* const field = at + offsets[3];  // 0000-00-00 there
      if constexpr (digits) {
        Copy<10>(field, next);
      } else {
        Four(field, year);
        Two(field + 5, month);
        Two(field + 8, day);
      }
    }
    if ((fields & 16U) != 0) {
      Three(at + offsets[4], yearday.yday);
    }
    if ((fields & 32U) != 0) {
      digits && !edge ? Copy<4>(at + offsets[5], next) : void(Four(at + offsets[5], isoyear));
    }
    if ((fields & 64U) != 0) {
      Two(at + offsets[6], yearday.week);
    }
    at += stamps.sizes[week];
    next += size;
    ++lines;
    return true;
  };
  // As many lines as surely have room, their answers (`width` bytes at
  // most) in the block and their sixteen bytes (a line is 11 at most) in the
  // text, with no test of either; then those left, tested one by one.
  while (true) {
    const auto room = static_cast<std::size_t>(limit - at) / width;
    const auto left = end - next;
    const std::size_t sure =
        std::min(room, left < 16 ? 0 : static_cast<std::size_t>(left - 16) / 11 + 1);
    if (sure == 0) {
      break;
    }
    for (std::size_t i = 0; i < sure; ++i) {
      std::uint32_t year = 0;
      std::uint32_t month = 0;
      std::uint32_t day = 0;
      bool inplace = false;
      const std::size_t size = WideNumbers(next, year, month, day, inplace);
      if (size == 0 || !(inplace ? answer(std::true_type{}, year, month, day, size)
                                 : answer(std::false_type{}, year, month, day, size))) {
        return Answered{at, lines, static_cast<std::size_t>(next - text.data()), false};
      }
    }
  }
  while (limit - at >= static_cast<std::ptrdiff_t>(width)) {
    std::uint32_t year = 0;
    std::uint32_t month = 0;
    std::uint32_t day = 0;
    bool inplace = false;
    const std::size_t size = CommonNumbers(next, end, year, month, day, inplace);
    if (size == 0 || !(inplace ? answer(std::true_type{}, year, month, day, size)
                               : answer(std::false_type{}, year, month, day, size))) {
      return Answered{at, lines, static_cast<std::size_t>(next - text.data()), false};
    }
  }
  return Answered{at, lines, static_cast<std::size_t>(next - text.data()), true};
}

// Stamped, the format's fields chosen.
template <std::size_t width>
Answered StampedUsed(char* at, const char* limit, const Stamps& stamps, std::string_view text,
                     const Reform& reform) {
  const bool calendar = (stamps.fields & 15U) != 0;
  const bool ordinal = (stamps.fields & 16U) != 0;
  const bool iso = (stamps.fields & 96U) != 0;
  if (calendar) {
    if (ordinal) {
      return iso ? Stamped<width, true, true, true>(at, limit, stamps, text, reform)
                 : Stamped<width, true, true, false>(at, limit, stamps, text, reform);
    }
    return iso ? Stamped<width, true, false, true>(at, limit, stamps, text, reform)
               : Stamped<width, true, false, false>(at, limit, stamps, text, reform);
  }
  if (ordinal) {
    return iso ? Stamped<width, false, true, true>(at, limit, stamps, text, reform)
               : Stamped<width, false, true, false>(at, limit, stamps, text, reform);
  }
  return iso ? Stamped<width, false, false, true>(at, limit, stamps, text, reform)
             : Stamped<width, false, false, false>(at, limit, stamps, text, reform);
}

// WriteEach, the format's fields chosen.
Answered WriteUsed(char* at, const char* limit, const Format& format, const Slots& slots,
                   std::string_view text, const Reform& reform) {
  if (!format.dated) {
    return WriteEach<false, false, false>(at, limit, format, slots, text, reform);
  }
  if (format.iso) {
    return format.ordinal ? WriteEach<true, true, true>(at, limit, format, slots, text, reform)
                          : WriteEach<true, false, true>(at, limit, format, slots, text, reform);
  }
  return format.ordinal ? WriteEach<true, true, false>(at, limit, format, slots, text, reform)
                        : WriteEach<true, false, false>(at, limit, format, slots, text, reform);
}

}  // namespace

Answered WriteCommonLines(char* at, const char* limit, const Format& format, const Slots& slots,
                          const Stamps& stamps, std::string_view text, const Reform& reform) {
  if (stamps.width == 0) {
    return WriteUsed(at, limit, format, slots, text, reform);
  }
  switch (stamps.width) {
    case 16:
      return StampedUsed<16>(at, limit, stamps, text, reform);
    case 32:
      return StampedUsed<32>(at, limit, stamps, text, reform);
    default:
      return StampedUsed<stampsize>(at, limit, stamps, text, reform);
  }
}

char* WriteStampedDay(char* at, const Stamps& stamps, std::uint32_t year, std::uint32_t month,
                      std::uint32_t day, std::uint32_t week) {
  std::memcpy(at, stamps.lines[week].data(), stampsize);
  const auto& offsets = stamps.offsets[week];
  // In the order of `stamped`: d m Y F (j G V not here).
  const unsigned fields = stamps.fields;
  if ((fields & 1U) != 0) {
    Two(at + offsets[0], day);
  }
  if ((fields & 2U) != 0) {
    Two(at + offsets[1], month);
  }
  if ((fields & 4U) != 0) {
    Four(at + offsets[2], year);
  }
  if ((fields & 8U) != 0) {
    char* const field = at + offsets[3];  // 0000-00-00 there
    Four(field, year);
    Two(field + 5, month);
    Two(field + 8, day);
  }
  at += stamps.sizes[week];
  return at;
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
