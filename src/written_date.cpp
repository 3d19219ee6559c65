#include "written_date.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <span>

#include "common_date.h"
#include "input_format.h"
#include "words.h"

namespace {

// FoldLetter of every code point below U+0800, the ones a name's bytes hold
// in one or two bytes.
constexpr std::array<std::uint16_t, 0x800> Folds() {
  std::array<std::uint16_t, 0x800> table{};
  for (std::size_t c = 0; c < table.size(); ++c) {
    table.at(c) = static_cast<std::uint16_t>(FoldLetter(static_cast<char32_t>(c)));
  }
  return table;
}
constexpr auto folds = Folds();
static_assert(folds['S'] == 's' && folds[0x421] == 0x441 && folds[0x3ac] == 0x3b1);  // С, ά

// The hash of a folded name of `size` bytes held in `folded`, zeros after
// it: of its first sixteen bytes and its size, in a few multiplications
// (the names differ by then, or share a slot and are told apart by their
// bytes), and where a hash goes in a table of `slots` slots.
std::uint32_t Hash(const std::array<char, longestword>& folded, std::size_t size) {
  std::uint64_t first = 0;
  std::uint64_t second = 0;
  std::memcpy(&first, folded.data(), sizeof first);
  std::memcpy(&second, folded.data() + sizeof first, sizeof second);
  const std::uint64_t mixed = (first * 0x9e3779b97f4a7c15U) ^ (second * 0xc2b2ae3d27d4eb4fU) ^ size;
  return static_cast<std::uint32_t>((mixed * 0x165667b19e3779f9U) >> 32U);
}
constexpr std::size_t Place(std::uint32_t hash, std::size_t slots) { return hash & (slots - 1); }
static_assert(std::tuple_size_v<decltype(WrittenNames::slots)> % 2 == 0 &&
              (std::tuple_size_v<decltype(WrittenNames::slots)> &
               (std::tuple_size_v<decltype(WrittenNames::slots)> - 1)) == 0);

constexpr bool Digit(char c) { return c >= '0' && c <= '9'; }
constexpr bool Blank(char c) { return c == ' ' || c == '\t'; }
constexpr bool AsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The longest word the shortcut folds: longer ones are left to the reader.
constexpr std::size_t longest = 40;
static_assert(longest + 2 <= longestword, "a word it folds, Fold folds whole");

// How many ASCII digits stand from `at` on, and their value (modulo 2^32:
// right for nine digits and fewer).
std::size_t Scan(std::string_view text, std::size_t at, std::uint32_t& value) {
  const char* start = text.data() + at;
  const char* next = start;
  const char* end = text.data() + text.size();
  value = 0;
  while (next < end && static_cast<unsigned char>(*next - '0') < 10) {
    value = value * 10 + static_cast<unsigned char>(*next - '0');
    ++next;
  }
  return static_cast<std::size_t>(next - start);
}

// The end of the line, a blank, or (with `comma`) a comma at `at`: what may
// follow a word that the shortcut reads.
bool Ends(std::string_view text, std::size_t at, bool comma) {
  return at == text.size() || Blank(text[at]) || (comma && text[at] == ',');
}

// What a time gave: nothing the reader would refuse (`good`), its hour's,
// minute's or second's value where one is out of range (the reader's reason
// then), or a shape that only the reader can tell of (`left`).
enum class Clock : std::uint8_t { good, left, hour, minute, second };

// The time at `at` as the reader's ReadClock reads it with ':' between its
// fields (`basic`: after an ISO date's 'T', two digits for the hour): moves
// `at` past it and its 'Z' (`zoned`); `value` is the field out of range.
Clock ReadTime(std::string_view text, std::size_t& at, bool basic, bool& zoned,
               std::int32_t& value) {
  const std::size_t size = text.size();
  const auto digit = [&text, size](std::size_t i) { return i < size && Digit(text[i]); };
  const auto two = [&text](std::size_t i) { return (text[i] - '0') * 10 + (text[i + 1] - '0'); };
  const std::size_t lead = !digit(at) ? 0 : !digit(at + 1) ? 1 : !digit(at + 2) ? 2 : 3;
  if (lead == 0 || lead == 3 || (basic && lead != 2)) {
    return Clock::left;  // hhmm after a 'T', or no time
  }
  std::array<std::int32_t, 3> fields{lead == 2 ? two(at) : text[at] - '0', -1, -1};
  at += lead;
  std::size_t count = 1;
  while (count < 3 && at < size && text[at] == ':') {
    if (!digit(at + 1) || !digit(at + 2) || digit(at + 3)) {
      return Clock::left;  // not two digits
    }
    fields.at(count++) = two(at + 1);
    at += 3;
  }
  if (count < 2) {
    return Clock::left;
  }
  if (count == 3 && at < size && (text[at] == '.' || text[at] == ',') && digit(at + 1)) {
    at += 2;
    while (digit(at)) {
      ++at;
    }
  }
  if (at < size && (Digit(text[at]) || text[at] == ':')) {
    return Clock::left;
  }
  constexpr std::array<std::int32_t, 3> highs{23, 59, 60};
  constexpr std::array<Clock, 3> names{Clock::hour, Clock::minute, Clock::second};
  for (std::size_t i = 0; i < 3; ++i) {
    if (fields.at(i) > highs.at(i)) {
      value = fields.at(i);
      return names.at(i);
    }
  }
  zoned = at < size && text[at] == 'Z';
  at += zoned ? 1U : 0U;
  return Clock::good;
}

// The offset at `at`, a sign there and a digit after it, as the reader's
// ReadOffset reads it (+hh, +hhmm, +hh:mm, in range, no digit or ':' after
// it): moves `at` past it; false when the reader would refuse it.
bool ReadZone(std::string_view text, std::size_t& at) {
  const std::size_t size = text.size();
  const auto digit = [&text, size](std::size_t i) { return i < size && Digit(text[i]); };
  const auto two = [&text](std::size_t i) { return (text[i] - '0') * 10 + (text[i + 1] - '0'); };
  ++at;
  if (!digit(at) || !digit(at + 1)) {
    return false;  // a digit alone
  }
  const std::int32_t hours = two(at);
  std::int32_t minutes = 0;
  if (at + 3 < size && text[at + 2] == ':' && digit(at + 3) && digit(at + 4) && !digit(at + 5)) {
    minutes = two(at + 3);
    at += 5;
  } else if (!digit(at + 2)) {
    at += 2;
  } else if (digit(at + 3) && !digit(at + 4)) {
    minutes = two(at + 2);
    at += 4;
  } else {
    return false;  // three digits, or five and more
  }
  return hours <= 23 && minutes <= 59 && !(at < size && (Digit(text[at]) || text[at] == ':'));
}

// A time out of range, as the reader says it.
void OutOfRange(Clock clock, std::int32_t value, Day& day, std::string& why) {
  constexpr std::array<std::string_view, 3> reasons{"no hour ", "no minute ", "no second "};
  why.assign(reasons.at(static_cast<std::size_t>(clock) - static_cast<std::size_t>(Clock::hour)));
  why += std::to_string(value);
  day = Day{Problem::shape};
}

// The day of `reading`, which explains its problem where it has one.
Written Settled(const Reading& reading, const Reform& reform, WrittenDay& read) {
  read.day = Resolve(reading, reform);
  read.reading = reading;
  return read.day.problem != Problem::none ? Written::explained : Written::day;
}

// The Gregorian date year-month-day (month 1..12, day 0..99) into `date`
// where GregorianDay takes it and its weekday is `weekday` (-1: any).
// Written::date then, else Written::left.
Written Gregorian(std::uint32_t year, std::uint32_t month, std::uint32_t day, std::int32_t weekday,
                  const Reform& reform, QuickDate& date) {
  const int week = year <= 9999 ? GregorianDay(year, month, day, reform) : -1;
  if (week < 0 || (weekday >= 0 && weekday != week)) {
    return Written::left;
  }
  date = QuickDate{static_cast<std::uint16_t>(year), static_cast<std::uint8_t>(month),
                   static_cast<std::uint8_t>(day), static_cast<std::uint8_t>(week), 0};
  return Written::date;
}

constexpr std::uint64_t clockshape = Pattern("00:00:00");
constexpr std::uint64_t clocklimits = Limits("00:00:00");
constexpr std::uint64_t zoneshape = Pattern("..+00:00");
constexpr std::uint64_t zonelimits = Limits("..+00:00");

// The commonest of the date-times below, in bytes at fixed places:
// YYYY-MM-DDThh:mm:ss, a fraction or none, then nothing, 'Z' or +hh:mm
// (-hh:mm), each field in range, of a day that GregorianDay takes into
// `date`. False leaves the text to DateTime, which takes every text that
// this takes as the same day.
bool CommonDateTime(std::string_view text, const Reform& reform, QuickDate& date) {
  std::uint32_t year = 0;
  std::uint32_t month = 0;
  std::uint32_t day = 0;
  const std::size_t size = text.size();
  if (size < 19 || text[10] != 'T' || !TenShape(text.data(), year, month, day)) {
    return false;
  }
  const std::uint64_t clock = Eight(text.data() + 11) ^ clockshape;
  if (!Fits(clock, clocklimits)) {
    return false;
  }
  // Bytes 0, 3 and 6 of the pairs: the hour, the minute and the second.
  const std::uint64_t pairs = clock * 10 + (clock >> 8U);
  if ((pairs & 0xffU) > 23 || (pairs >> 24U & 0xffU) > 59 || (pairs >> 48U & 0xffU) > 60) {
    return false;
  }
  std::size_t at = 19;
  if (at + 1 < size && (text[at] == '.' || text[at] == ',') && Digit(text[at + 1])) {
    at += 2;
    while (at < size && Digit(text[at])) {
      ++at;
    }
  }
  if (at + 1 == size) {
    if (text[at] != 'Z') {
      return false;
    }
  } else if (at != size) {
    // +hh:mm: the last six of the eight bytes at the end (the sign's byte
    // and the two before it masked out of the pattern).
    const std::uint64_t offset =
        (Eight(text.data() + size - 8) ^ zoneshape) & ~std::uint64_t{0xffffff};
    if (at + 6 != size || (text[at] != '+' && text[at] != '-') || !Fits(offset, zonelimits)) {
      return false;
    }
    // Bytes 3 and 6 of the pairs: the hours and the minutes.
    const std::uint64_t zonepairs = offset * 10 + (offset >> 8U);
    if ((zonepairs >> 24U & 0xffU) > 23 || (zonepairs >> 48U & 0xffU) > 59) {
      return false;
    }
  }
  return month >= 1 && month <= 12 &&
         Gregorian(year, month, day, -1, reform, date) == Written::date;
}

// YYYY-MM-DD, then 'T' or blanks, a time and a zone.
Written DateTime(std::string_view text, const Reform& reform, WrittenDay& read, std::string& why) {
  if (CommonDateTime(text, reform, read.date)) {
    return Written::date;
  }
  // The reader's ISO word: the run of digits, '-' and 'W' at the start.
  for (std::size_t i = 0; i < 10; ++i) {
    if (!Digit(text[i]) && text[i] != '-' && text[i] != 'W') {
      return Written::left;
    }
  }
  std::uint32_t year = 0;
  std::uint32_t month = 0;
  std::uint32_t dayofmonth = 0;
  const bool ten = TenShape(text.data(), year, month, dayofmonth);
  if (!ten && ReadDate(text.substr(0, 10), false).problem == Problem::shape) {
    return Written::left;
  }
  std::size_t at = 10;
  const bool basic = text[at] == 'T';
  while (!basic && at < text.size() && Blank(text[at])) {
    ++at;
  }
  at += basic ? 1U : 0U;
  bool zoned = false;
  std::int32_t value = 0;
  const Clock clock = ReadTime(text, at, basic, zoned, value);
  if (clock == Clock::left) {
    return Written::left;
  }
  if (clock != Clock::good) {
    OutOfRange(clock, value, read.day, why);  // the reader stops at the time
    return Written::day;
  }
  while (at < text.size() && Blank(text[at])) {
    ++at;
  }
  if (at < text.size()) {
    if (zoned || (text[at] != '+' && text[at] != '-') || at + 1 == text.size() ||
        !Digit(text[at + 1]) || !ReadZone(text, at) || at != text.size()) {
      return Written::left;
    }
  }
  if (ten && month >= 1 && month <= 12 &&
      Gregorian(year, month, dayofmonth, -1, reform, read.date) == Written::date) {
    return Written::date;
  }
  return Settled(ReadDate(text.substr(0, 10), false), reform, read);
}

// D.M.Y, the year of three to nine digits, perhaps a dot after it.
Written Dotted(std::string_view text, const Reform& reform, WrittenDay& read) {
  std::size_t at = 0;
  std::array<std::int32_t, 3> values{};
  for (std::size_t i = 0; i < 3; ++i) {
    std::uint32_t value = 0;
    const std::size_t count = Scan(text, at, value);
    if (i < 2 ? count < 1 || count > 2 || at + count == text.size() || text[at + count] != '.'
              : count < 3 || count > 9) {
      return Written::left;
    }
    values.at(i) = static_cast<std::int32_t>(value);
    at += count + (i < 2 ? 1 : 0);
  }
  if (at < text.size() && text[at] == '.') {
    ++at;
  }
  if (at != text.size()) {
    return Written::left;
  }
  const auto [dayofmonth, month, year] = values;
  if (month >= 1 && month <= 12 &&
      Gregorian(static_cast<std::uint32_t>(year), static_cast<std::uint32_t>(month),
                static_cast<std::uint32_t>(dayofmonth), -1, reform, read.date) == Written::date) {
    return Written::date;
  }
  return Settled(Reading{Problem::none, Form::calendar, year, month, dayofmonth, 0}, reform, read);
}

// A word of letters from `at` on (not a no-break space), folded as Fold
// folds it, looked up: moves `at` past it and its dot; null when it is no
// name of the table.
const WrittenName* Name(std::string_view text, std::size_t& at, const WrittenNames& names) {
  std::array<char, longestword> folded{};
  std::size_t size = 0;
  const char* next = text.data() + at;
  const char* end = text.data() + text.size();
  // ASCII letters eight bytes at a time, while eight are there.
  while (end - next >= 8 && size + 8 <= longest) {
    const std::uint64_t bytes = Eight(next);
    const std::uint64_t small = bytes | Pattern("        ");  // each letter small
    const std::uint64_t low = small & ~Pattern("\x80\x80\x80\x80\x80\x80\x80\x80");
    const std::uint64_t high = Pattern("\x80\x80\x80\x80\x80\x80\x80\x80");
    // A byte of 'a'..'z' (no carry: every byte of `low` is below 0x80).
    const std::uint64_t letters = ~bytes & (low + Pattern("\x1f\x1f\x1f\x1f\x1f\x1f\x1f\x1f")) &
                                  ~(low + Pattern("\x05\x05\x05\x05\x05\x05\x05\x05")) & high;
    const auto count = static_cast<std::size_t>(std::countr_zero(~letters & high)) / 8;
    const std::uint64_t kept = count == 8 ? small : small & ((std::uint64_t{1} << (8 * count)) - 1);
    for (std::size_t i = 0; i < 8; ++i) {
      folded[size + i] = static_cast<char>(kept >> (8 * i) & 0xffU);
    }
    size += count;
    next += count;
    if (count < 8) {
      break;
    }
  }
  while (next < end && size <= longest) {
    const auto lead = static_cast<unsigned char>(*next);
    if (static_cast<unsigned char>((lead | 0x20U) - 'a') < 26) {
      folded[size++] = static_cast<char>(lead | 0x20U);  // a small ASCII letter
      ++next;
      continue;
    }
    if (lead < 0x80) {
      break;
    }
    const auto second = next + 1 < end ? static_cast<unsigned char>(next[1]) : 0U;
    if (lead >= 0xc2 && lead <= 0xdf && (second & 0xc0U) == 0x80) {
      if (lead == 0xc2 && second == 0xa0) {
        return nullptr;  // a no-break space: a blank to the reader
      }
      const std::uint16_t small = folds[(lead & 0x1fU) << 6U | (second & 0x3fU)];
      folded[size++] = static_cast<char>(0xc0U | (small >> 6U));
      folded[size++] = static_cast<char>(0x80U | (small & 0x3fU));
      next += 2;
    } else {
      folded[size++] = static_cast<char>(lead);
      ++next;
    }
  }
  if (size > longest) {
    return nullptr;
  }
  if (next < end && *next == '.') {
    ++next;  // an abbreviation's dot, which Fold drops
  }
  at = static_cast<std::size_t>(next - text.data());
  const std::string_view word(folded.data(), size);
  const std::uint32_t hash = Hash(folded, size);
  for (std::size_t i = Place(hash, names.slots.size());; i = (i + 1) % names.slots.size()) {
    const WrittenName& slot = names.slots[i];
    if (slot.text.empty()) {
      return nullptr;
    }
    if (slot.hash == hash && slot.text == word) {
      return &slot;
    }
  }
}

// Words: numbers, names, a time, a zone, blanks and commas.
Written Named(std::string_view text, const WrittenNames& names, const Reform& reform,
              WrittenDay& read) {
  std::int32_t weekday = -1;
  std::int32_t month = 0;
  std::int32_t date = -1;
  std::int32_t year = -1;
  bool timed = false;
  bool zoned = false;
  bool word = false;  // the last thing was a word, not a comma (nor nothing)
  std::size_t at = 0;
  while (at < text.size()) {
    const char c = text[at];
    if (Blank(c)) {
      ++at;
      continue;
    }
    if (c == ',') {
      if (!word) {
        return Written::left;  // first, or after a comma
      }
      word = false;
      ++at;
      continue;
    }
    word = true;
    if (Digit(c)) {
      std::uint32_t value = 0;
      const std::size_t count = Scan(text, at, value);
      const char next = at + count < text.size() ? text[at + count] : ' ';
      if (next == ':' && count <= 2) {
        std::int32_t out = 0;
        if (timed || ReadTime(text, at, false, zoned, out) != Clock::good ||
            !(Ends(text, at, false) || text[at] == '+' || text[at] == '-')) {
          return Written::left;
        }
        timed = true;
        continue;
      }
      if (count > 9) {
        return Written::left;
      }
      at += count;
      at += at < text.size() && text[at] == '.' ? 1U : 0U;
      std::int32_t& slot = count <= 2 ? date : year;
      if (!Ends(text, at, true) || slot >= 0) {
        return Written::left;  // a date's or a time's shape, an ordinal, a number twice
      }
      slot = static_cast<std::int32_t>(value);
      continue;
    }
    if (c == '+' || c == '-') {
      if (!timed || zoned || at + 1 == text.size() || !Digit(text[at + 1]) || !ReadZone(text, at) ||
          !Ends(text, at, false)) {
        return Written::left;
      }
      zoned = true;
      continue;
    }
    if (!AsciiLetter(c) && static_cast<unsigned char>(c) < 0x80) {
      return Written::left;
    }
    const WrittenName* name = Name(text, at, names);
    if (name == nullptr || !Ends(text, at, true) || (name->weekday >= 0 && name->month > 0)) {
      return Written::left;
    }
    if (name->weekday >= 0) {
      if (weekday >= 0) {
        return Written::left;
      }
      weekday = name->weekday;
    } else {
      if (month > 0) {
        return Written::left;
      }
      month = name->month;
    }
  }
  if (month == 0 || date < 0 || year < 0) {
    return Written::left;
  }
  if (Gregorian(static_cast<std::uint32_t>(year), static_cast<std::uint32_t>(month),
                static_cast<std::uint32_t>(date), weekday, reform, read.date) == Written::date) {
    return Written::date;
  }
  read.day = Resolve(Reading{Problem::none, Form::calendar, year, month, date, 0}, reform);
  return read.day.problem == Problem::none && (weekday < 0 || weekday == read.day.week)
             ? Written::day
             : Written::left;
}

}  // namespace

WrittenNames MakeWrittenNames(const Language& language) {
  WrittenNames names;
  names.timedot = KeysOf(language).timedot;
  const auto add = [&names, &language](std::string_view text) {
    const Meaning meaning = Classify(text, language);
    if (meaning.kind != WordKind::name || text.size() > longest) {
      return;
    }
    std::array<char, longestword> folded{};
    std::copy(text.begin(), text.end(), folded.begin());
    const std::uint32_t hash = Hash(folded, text.size());
    for (std::size_t i = Place(hash, names.slots.size());; i = (i + 1) % names.slots.size()) {
      WrittenName& slot = names.slots.at(i);
      if (slot.text == text) {
        return;
      }
      if (slot.text.empty()) {
        slot = WrittenName{text, hash, static_cast<std::int16_t>(meaning.weekday),
                           static_cast<std::int16_t>(meaning.month)};
        return;
      }
    }
  };
  for (const Language* keys : {&English(), &language}) {
    for (const NameKey& key : KeysOf(*keys).keys) {
      add(key.text);
    }
  }
  add("sept");
  return names;
}

Written ReadWritten(std::string_view text, const WrittenNames& names, const Reform& reform,
                    WrittenDay& read, std::string& why) {
  std::uint32_t year = 0;
  std::uint32_t month = 0;
  std::uint32_t day = 0;
  if (text.size() == 10 && TenShape(text.data(), year, month, day)) {
    // YYYY-MM-DD as ReadDay reads it: a good one, or one it explains.
    if (month >= 1 && month <= 12 &&
        Gregorian(year, month, day, -1, reform, read.date) == Written::date) {
      return Written::date;
    }
    const auto value = [](std::uint32_t field) { return static_cast<std::int32_t>(field); };
    return Settled(Reading{Problem::none, Form::calendar, value(year), value(month), value(day), 0},
                   reform, read);
  }
  if (text.size() > 10 && Digit(text[0]) && text[4] == '-' &&
      (text[10] == 'T' || Blank(text[10]))) {
    return DateTime(text, reform, read, why);
  }
  if (text.size() > 2 && Digit(text[0]) && (text[1] == '.' || text[2] == '.') && !names.timedot) {
    if (const Written written = Dotted(text, reform, read); written != Written::left) {
      return written;
    }
  }
  return Named(text, names, reform, read);
}

namespace {

// Where a number of `field` goes among the year, the month and the day.
constexpr std::size_t ValueOf(char field) { return field == 'Y' ? 0 : field == 'm' ? 1 : 2; }

// A plain format's commonest layout, the day and the month (in either
// order) of two digits each, a byte between them and after them, then the
// year of any number of digits (%d/%m/%Y, %m/%d/%Y, %d.%m.%Y), on a text of
// ten bytes: read at fixed places into `values` (year, month, day). False
// leaves the text to ReadPlainDay's pass, which reads every text that this
// reads as the same numbers.
bool TenLayout(std::string_view text, const InputFormat& format,
               std::array<std::int64_t, 3>& values) {
  const auto& pieces = format.pieces;
  const auto twodigits = [](const InputPiece& piece) {
    return (piece.field == 'd' || piece.field == 'e' || piece.field == 'm') && piece.most == 2;
  };
  const auto onebyte = [&format](const InputPiece& piece) {
    return piece.field == 0 && piece.size == 1 && !Digit(format.literals[piece.start]);
  };
  if (text.size() != 10 || pieces.size() != 5 || !twodigits(pieces[0]) || !onebyte(pieces[1]) ||
      !twodigits(pieces[2]) || !onebyte(pieces[3]) || pieces[4].field != 'Y' ||
      pieces[4].most != 0 || !Digit(text[0]) || !Digit(text[1])) {
    return false;
  }
  // Bytes 2..9: the two literal bytes in place of the pattern's dots.
  const auto literal = [&format](const InputPiece& piece) {
    return std::uint64_t{static_cast<unsigned char>(format.literals[piece.start])};
  };
  const std::uint64_t shape = (Pattern(".00.0000") & ~std::uint64_t{0xff0000ffU}) |
                              literal(pieces[1]) | literal(pieces[3]) << 24U;
  const std::uint64_t x = Eight(text.data() + 2) ^ shape;
  if (!Fits(x, Limits(".00.0000"))) {
    return false;
  }
  // Byte 1 of the pairs: the second number; bytes 4 and 6: the year's halves.
  const std::uint64_t pairs = x * 10 + (x >> 8U);
  values.at(ValueOf(pieces[0].field)) = (text[0] - '0') * 10 + (text[1] - '0');
  values.at(ValueOf(pieces[2].field)) = static_cast<std::int64_t>(pairs >> 8U & 0xffU);
  values[0] = static_cast<std::int64_t>((pairs >> 32U & 0xffU) * 100 + (pairs >> 48U & 0xffU));
  return true;
}

}  // namespace

bool ReadPlainDay(std::string_view text, const InputFormats& formats, const Reform& reform,
                  QuickDate& date) {
  if (formats.formats.empty() || !formats.formats[0].plain) {
    return false;
  }
  const InputFormat& format = formats.formats[0];
  std::array<std::int64_t, 3> values{};  // year, month, day
  const char* next = text.data();
  const char* end = text.data() + text.size();
  const bool ten = TenLayout(text, format, values);
  if (ten) {
    next = end;
  }
  for (const InputPiece& piece : ten ? std::span<const InputPiece>() : std::span(format.pieces)) {
    if (piece.field == ' ' || piece.padded) {
      while (next < end && IsBlank(*next)) {
        ++next;
      }
    }
    if (piece.field == 0) {
      if (static_cast<std::size_t>(end - next) < piece.size ||
          std::memcmp(next, format.literals.data() + piece.start, piece.size) != 0) {
        return false;
      }
      next += piece.size;
    } else if (piece.field != ' ') {
      // As ReadNumber reads it, but no sign (ReadDay reads one) and at most
      // nine digits (ReadDay reads more).
      const char* start = next;
      const char* last = piece.most == 0 || piece.most > 9
                             ? start + std::min<std::ptrdiff_t>(end - start, 10)
                             : start + std::min<std::ptrdiff_t>(
                                           end - start, static_cast<std::ptrdiff_t>(piece.most));
      std::int64_t value = 0;
      while (next < last && Digit(*next)) {
        value = value * 10 + (*next++ - '0');
      }
      if (next == start || next - start > 9) {
        return false;
      }
      values.at(ValueOf(piece.field)) = value;
    }
  }
  const auto at = static_cast<std::size_t>(next - text.data());
  const auto [year, month, day] = values;
  if (at != text.size() || year < 0 || year > 9999 || month < 1 || month > 12 || day < 0 ||
      day > 99) {
    return false;
  }
  const int week = GregorianDay(static_cast<std::uint32_t>(year), static_cast<std::uint32_t>(month),
                                static_cast<std::uint32_t>(day), reform);
  if (week < 0) {
    return false;
  }
  date = QuickDate{static_cast<std::uint16_t>(year), static_cast<std::uint8_t>(month),
                   static_cast<std::uint8_t>(day), static_cast<std::uint8_t>(week), 0};
  return true;
}
