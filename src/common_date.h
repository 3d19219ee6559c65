#ifndef WEEKDAY_COMMON_DATE_H
#define WEEKDAY_COMMON_DATE_H

// The quick reading of a batch's commonest lines (CommonDates, date_reader.h),
// one line at a time and inline, so that a loop that writes their answers
// reads them in the same pass. A shortcut through the date reader, not a
// second one: where it reads a date, ReadDate and Resolve give the same day
// (date_reader.cpp checks its tables against calendar.h, and the fuzzer the
// whole against the reader).

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "calc_week.h"
#include "calendar.h"
#include "date_reader.h"

// The commonest line's weekday in three table look-ups. A year counted from
// 1 March has its leap day last, so the weekday of a day is that of the day
// before its year's 1 March, plus the days of the months before, plus its day.

// The weekday of the day before 1 March of each year -1..9999 (at index year
// + 1), 0 Sunday .. 6 Saturday.
constexpr std::array<std::uint8_t, 10001> Marches() {
  std::array<std::uint8_t, 10001> table{};
  for (std::int64_t year = -1; year < 10000; ++year) {
    table.at(static_cast<std::size_t>(year + 1)) =
        static_cast<std::uint8_t>(WeekdayOfDays(DaysFromGregorian(year, 3, 1) - 1));
  }
  return table;
}
inline constexpr auto marches = Marches();

// The days before each month (1..12) in a year from 1 March, modulo 7.
constexpr std::array<std::uint8_t, 13> Before() {
  std::array<std::uint8_t, 13> table{};
  for (std::int32_t month = 1; month <= 12; ++month) {
    table.at(static_cast<std::size_t>(month)) =
        static_cast<std::uint8_t>(DaysBeforeMonthFromMarch(month) % 7);
  }
  return table;
}
inline constexpr auto before = Before();

// n modulo 7 for n below 384 (a weekday, a residue and a day add up to 43 at
// most; a weekday and a day of the year to 372).
constexpr std::array<std::uint8_t, 384> Sevens() {
  std::array<std::uint8_t, 384> table{};
  for (std::uint32_t n = 0; n < table.size(); ++n) {
    table.at(n) = static_cast<std::uint8_t>(n % 7);
  }
  return table;
}
inline constexpr auto sevens = Sevens();

// The day of the year and the ISO week from tables, for the years 0..9999.
// A year's first ISO Monday is 29 December to 4 January, so that the week
// counted from it of the day of the year n (1..366) is (n + shift) / 7 with a
// shift of 3..9 for each year: weeks 1..52 are the year's own; 0 and 53 may
// be those of the years around it.

// For each year 0..9999: bit 0 its leap year, bits 1..4 its shift, bits
// 5..7 the weekday (0 Sunday .. 6 Saturday) of the day before its 1 January.
constexpr std::array<std::uint8_t, 10000> YearStarts() {
  std::array<std::uint8_t, 10000> table{};
  for (std::int64_t year = 0; year < 10000; ++year) {
    const std::int64_t first = DaysFromGregorian(year, 1, 1);
    const std::int64_t shift = first - FirstIsoMonday(year) + 6;
    table.at(static_cast<std::size_t>(year)) = static_cast<std::uint8_t>(
        WeekdayOfDays(first - 1) << 5 | shift << 1 | (IsGregorianLeap(year) ? 1 : 0));
  }
  return table;
}
inline constexpr auto yearstarts = YearStarts();

// The days of a common year [0] and a leap year [1] before each month 1..12
// (rows of 16, so that a row is found by a shift).
constexpr std::array<std::array<std::uint16_t, 16>, 2> Cumulative() {
  std::array<std::array<std::uint16_t, 16>, 2> table{};
  for (std::size_t leap = 0; leap < 2; ++leap) {
    for (std::int32_t month = 2; month <= 12; ++month) {
      table.at(leap).at(static_cast<std::size_t>(month)) =
          static_cast<std::uint16_t>(table.at(leap).at(static_cast<std::size_t>(month - 1)) +
                                     MonthLength(month - 1, leap == 1));
    }
  }
  return table;
}
inline constexpr auto cumulative = Cumulative();
static_assert(cumulative[0][3] == 59 && cumulative[1][3] == 60 && cumulative[1][12] == 335);

// n / 7 for n below 376 (a day of the year and a shift add up to 375 at most).
constexpr std::array<std::uint8_t, 376> Sevenths() {
  std::array<std::uint8_t, 376> table{};
  for (std::uint32_t n = 0; n < table.size(); ++n) {
    table.at(n) = static_cast<std::uint8_t>(n / 7);
  }
  return table;
}
inline constexpr auto sevenths = Sevenths();

struct YearDay {
  std::uint32_t yday;  // 1..366
  std::uint32_t week;  // the ISO week if 1..52; 0 and 53 are for IsoWeekFromDays
};

// The day of the year and (as YearDay says) the ISO week of the real
// Gregorian date year-month-day, year 0..9999.
[[gnu::always_inline]] constexpr YearDay YearDayOf(std::uint32_t year, std::uint32_t month,
                                                   std::uint32_t day) {
  const std::uint32_t start = yearstarts[year];
  const std::uint32_t yday = cumulative[start & 1U][month] + day;
  return YearDay{yday, sevenths[yday + (start >> 1U & 15U)]};
}

// The weekday, 0 Sunday .. 6 Saturday, of the Gregorian date year-month-day
// for year 0..9999, month 1..12 and day 1..31.
constexpr int GregorianWeekday(std::uint32_t year, std::uint32_t month, std::uint32_t day) {
  const std::uint32_t march = year + 1 - (month <= 2 ? 1 : 0);  // the index of its year from March
  return sevens[marches[march] + before[month] + day];
}

// The days of each month of a common year, for every two-digit month: 0 for
// those that are none (00, 13..99), so that one comparison checks both.
constexpr std::array<std::uint32_t, 100> Lengths() {
  std::array<std::uint32_t, 100> table{};
  for (std::int32_t month = 1; month <= 12; ++month) {
    table.at(static_cast<std::size_t>(month)) =
        static_cast<std::uint32_t>(MonthLength(month, false));
  }
  return table;
}
inline constexpr auto monthdays = Lengths();

// The same for a common year [0] and a leap year [1].
constexpr std::array<std::array<std::uint8_t, 100>, 2> YearLengths() {
  std::array<std::array<std::uint8_t, 100>, 2> table{};
  for (std::size_t leap = 0; leap < 2; ++leap) {
    for (std::int32_t month = 1; month <= 12; ++month) {
      table.at(leap).at(static_cast<std::size_t>(month)) =
          static_cast<std::uint8_t>(MonthLength(month, leap == 1));
    }
  }
  return table;
}
inline constexpr auto yearmonthdays = YearLengths();

// Eight bytes from `text` on, the first the lowest, whatever the machine's
// byte order.
inline std::uint64_t Eight(const char* text) {
  std::uint64_t value = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&value, text, sizeof value);
  } else {
    for (std::size_t i = 8; i-- > 0;) {
      value = value << 8U | static_cast<unsigned char>(text[i]);
    }
  }
  return value;
}

// The same for a constant text of eight bytes.
constexpr std::uint64_t Pattern(std::string_view text) {
  std::uint64_t value = 0;
  for (std::size_t i = 8; i-- > 0;) {
    value = value << 8U | static_cast<unsigned char>(text[i]);
  }
  return value;
}

// Eight bytes against a pattern of '0' (a digit) and other bytes (that byte):
// `x` is the bytes xor the pattern, so a digit became 0..9 and a matching
// byte 0; adding `limits` (0x76 where a digit, 0x7f where a byte) sets a
// byte's high bit exactly when it is out of bounds, with no carry between
// bytes of x below 0x80 (x's own high bits are taken as well).
constexpr bool Fits(std::uint64_t x, std::uint64_t limits) {
  return (((x + limits) | x) & 0x8080808080808080U) == 0;
}

// Fits of two words at once, in one test: one branch where the two tests
// would take two, each guessed wrong where the lines' forms change.
constexpr bool FitBoth(std::uint64_t x, std::uint64_t xlimits, std::uint64_t y,
                       std::uint64_t ylimits) {
  return (((x + xlimits) | x | (y + ylimits) | y) & 0x8080808080808080U) == 0;
}

// The limits that go with a pattern: 0x76 for each '0', 0x7f for each other byte.
constexpr std::uint64_t Limits(std::string_view text) {
  std::uint64_t value = 0;
  for (std::size_t i = 8; i-- > 0;) {
    value = value << 8U | (text[i] == '0' ? 0x76U : 0x7fU);
  }
  return value;
}

constexpr std::uint64_t headshape = Pattern("0000-00-");  // bytes 0..7
constexpr std::uint64_t headlimits = Limits("0000-00-");
constexpr std::uint64_t tailshape = Pattern("0-00-00\n");  // bytes 3..10
constexpr std::uint64_t taillimits = Limits("0-00-00\n");

// YYYY-MM-DD from `text` on, its last eight bytes from `text + from` on
// matching `shape` and `limits` (a pattern of Pattern and Limits): the year,
// the month (0..99) and the day (0..99); else false.
[[gnu::always_inline]] inline bool IsoShape(const char* text, std::size_t from, std::uint64_t shape,
                                            std::uint64_t limits, std::uint32_t& year,
                                            std::uint32_t& month, std::uint32_t& day) {
  const std::uint64_t head = Eight(text) ^ headshape;
  const std::uint64_t tail = Eight(text + from) ^ shape;
  if (!FitBoth(head, headlimits, tail, limits)) {
    return false;
  }
  // Every byte is now a digit's value (or 0): each byte of the pairs is ten times its own
  // plus the next, the value of two digits. Bytes 0 and 2 of the head's pairs are the
  // year's two halves, byte 5 the month; byte 8 - from of the tail's pairs is the day.
  const std::uint64_t headpairs = head * 10 + (head >> 8U);
  const std::uint64_t tailpairs = tail * 10 + (tail >> 8U);
  year = static_cast<std::uint32_t>((headpairs & 0xffU) * 100 + (headpairs >> 16U & 0xffU));
  month = static_cast<std::uint32_t>(headpairs >> 40U & 0xffU);
  day = static_cast<std::uint32_t>(tailpairs >> (8 * (8 - from)) & 0xffU);
  return true;
}

// The eleven bytes from `text` on when they are YYYY-MM-DD and a line feed.
[[gnu::always_inline]] inline bool CommonShape(const char* text, std::uint32_t& year,
                                               std::uint32_t& month, std::uint32_t& day) {
  return IsoShape(text, 3, tailshape, taillimits, year, month, day);
}

constexpr std::uint64_t tenshape = Pattern("00-00-00");  // bytes 2..9
constexpr std::uint64_t tenlimits = Limits("00-00-00");

// The ten bytes from `text` on when they are YYYY-MM-DD, nothing after them
// looked at.
inline bool TenShape(const char* text, std::uint32_t& year, std::uint32_t& month,
                     std::uint32_t& day) {
  return IsoShape(text, 2, tenshape, tenlimits, year, month, day);
}

// The weekday, 0 Sunday .. 6 Saturday, of year-month-day (year 0..9999, month
// and day 0..99) when it is a real Gregorian day under `reform`; else -1.
[[gnu::always_inline]] inline int GregorianDay(std::uint32_t year, std::uint32_t month,
                                               std::uint32_t day, const Reform& reform) {
  if (day - 1 >= monthdays[month] && !(month == 2 && day == 29 && IsGregorianLeap(year))) {
    return -1;  // no such month, or no such day in it (day 0 too: day - 1 wraps round)
  }
  if (std::int64_t{year} <= reform.year &&
      IsJulian(reform, static_cast<std::int32_t>(year), static_cast<std::int32_t>(month),
               static_cast<std::int32_t>(day))) {
    return -1;
  }
  return GregorianWeekday(year, month, day);
}

// The day of the year, the ISO week (as YearDay says) and in `week` the
// weekday, 0 Sunday .. 6 Saturday, of year-month-day (year 0..9999, month and
// day 0..99) when it is a real Gregorian day and its year is Gregorian from
// its 1 January on under `reform`; else false.
[[gnu::always_inline]] constexpr bool GregorianYearDay(std::uint32_t year, std::uint32_t month,
                                                       std::uint32_t day, const Reform& reform,
                                                       YearDay& yearday, std::uint32_t& week) {
  const std::uint32_t start = yearstarts[year];
  if (day - 1 >= yearmonthdays[start & 1U][month] || std::int64_t{year} <= reform.year) {
    return false;  // day 0 too: day - 1 wraps round
  }
  yearday = YearDayOf(year, month, day);
  week = sevens[(start >> 5U) + yearday.yday];
  return true;
}

// Up to `most` digits from `at` on, at least one, before `end`: their value.
inline bool SomeDigits(std::string_view text, std::size_t& at, std::size_t most,
                       std::uint32_t& value) {
  const std::size_t start = at;
  value = 0;
  while (at < text.size() && at - start < most && text[at] >= '0' && text[at] <= '9') {
    value = value * 10 + static_cast<std::uint32_t>(text[at] - '0');
    ++at;
  }
  return at > start;
}

// Three numbers from the start of `text`: one to four digits, one to two and
// one to two, a space between them and a line feed after: the line's length
// with its line feed, or 0.
inline std::size_t CommonTriple(std::string_view text, std::uint32_t& year, std::uint32_t& month,
                                std::uint32_t& day) {
  std::size_t at = 0;
  const auto then = [&text, &at](char c) { return at < text.size() && text[at++] == c; };
  if (SomeDigits(text, at, 4, year) && then(' ') && SomeDigits(text, at, 2, month) && then(' ') &&
      SomeDigits(text, at, 2, day) && then('\n')) {
    return at;
  }
  return 0;
}

// The same in a few word operations, for the sixteen bytes from `text` on.
// The bytes that are no digit mark the three ends (the line's is at byte 10
// at most): their places among the first eleven bytes, a bit each, pick the
// line's layout from a table, which says which bytes must be the spaces and
// the line feed, and where the numbers' digits are.

// Where a line of three numbers has its spaces, its line feed and its
// numbers' digits.
struct TripleLayout {
  // The bytes of the first two words (each byte xor '0') that must be the
  // spaces and the line feed (0xff in `lowmask`, `nextmask`) and what they
  // are then; `lowsep` is 1 where no line of three numbers has these ends.
  std::uint64_t lowmask = 0;
  std::uint64_t lowsep = 1;
  std::uint64_t nextmask = 0;
  std::uint64_t nextsep = 0;
  std::uint8_t yearshift = 0;   // bits to shift the first word by: the year as four digits
  std::uint8_t monthshift = 0;  // bits to shift it back by: the month's two bytes lowest
  std::uint16_t monthmask = 0;  // of those, its digits (the tens byte is a space if only one)
  std::uint16_t daymask = 0;    // the same for the day's two bytes, before the line feed
  std::uint8_t size = 0;        // the line's length, line feed included
};

// The sixteen layouts of a line of three numbers (one to four digits, one
// or two, one or two) at 1..16, and at 0 the layout that fits no line.
constexpr std::array<TripleLayout, 17> TripleLayouts() {
  std::array<TripleLayout, 17> table{};
  for (std::uint32_t code = 0; code < 16; ++code) {
    const std::uint32_t year = code % 4 + 1;  // digits
    const std::uint32_t month = code / 4 % 2 + 1;
    const std::uint32_t day = code / 8 + 1;
    const std::array<std::uint32_t, 3> at{year, year + 1 + month, year + month + day + 2};
    TripleLayout& layout = table.at(code + 1);
    layout.lowsep = 0;
    const std::array<std::uint64_t, 3> bytes{' ' ^ '0', ' ' ^ '0', '\n' ^ '0'};
    for (std::size_t k = 0; k < 3; ++k) {
      if (at.at(k) < 8) {
        layout.lowmask |= std::uint64_t{0xff} << (8 * at.at(k));
        layout.lowsep |= bytes.at(k) << (8 * at.at(k));
      } else {
        layout.nextmask |= std::uint64_t{0xff} << (8 * (at.at(k) - 8));
        layout.nextsep |= bytes.at(k) << (8 * (at.at(k) - 8));
      }
    }
    layout.yearshift = static_cast<std::uint8_t>(8 * (4 - year));
    layout.monthshift = static_cast<std::uint8_t>(8 * (at[1] - 2));
    layout.monthmask = month == 2 ? 0xffff : 0xff00;
    layout.daymask = day == 2 ? 0xffff : 0xff00;
    layout.size = static_cast<std::uint8_t>(at[2] + 1);
  }
  return table;
}
inline constexpr auto triplelayouts = TripleLayouts();

// The layout (in triplelayouts) of each set of ends among a line's first
// eleven bytes: the lowest three set bits of the index are the ends, at 1..4,
// then 2 or 3 bytes on, then 2 or 3 bytes on again (the bits after the third
// are the next line's); any other index has 0.
constexpr std::array<std::uint8_t, 2048> TripleCodes() {
  std::array<std::uint8_t, 2048> table{};
  for (std::uint32_t ends = 0; ends < table.size(); ++ends) {
    std::array<std::uint32_t, 3> at{};
    std::uint32_t found = 0;
    for (std::uint32_t i = 0; i < 11 && found < 3; ++i) {
      if ((ends >> i & 1U) != 0) {
        at.at(found++) = i;
      }
    }
    const std::uint32_t month = at[1] - at[0] - 1;
    const std::uint32_t day = at[2] - at[1] - 1;
    if (found == 3 && at[0] >= 1 && at[0] <= 4 && month >= 1 && month <= 2 && day >= 1 &&
        day <= 2) {
      table.at(ends) = static_cast<std::uint8_t>(1 + (at[0] - 1) + 4 * (month - 1) + 8 * (day - 1));
    }
  }
  return table;
}
inline constexpr auto triplecodes = TripleCodes();
// 2014 09 27, 2014 9 27, 1 1 1 (a next line's end after it), no digit first,
// five digits first.
static_assert(triplecodes[1U << 4 | 1U << 7 | 1U << 10] == 16 && triplelayouts[16].size == 11);
static_assert(triplecodes[1U << 4 | 1U << 6 | 1U << 9] == 12 && triplelayouts[12].size == 10);
static_assert(triplecodes[1U << 1 | 1U << 3 | 1U << 5 | 1U << 9] == 1 &&
              triplelayouts[1].size == 6);
static_assert(triplecodes[1U | 1U << 4 | 1U << 7] == 0 && triplecodes[1U << 5 | 1U << 8] == 0);

// The flags of a word (a high bit in each byte) gathered into a byte, bit i
// for byte i: each flag lands on its own bit of the top byte, none carrying.
constexpr std::uint64_t Gathered(std::uint64_t flags) {
  return (flags >> 7U) * 0x0102040810204080U >> 56U;
}

[[gnu::always_inline]] inline std::size_t WordTriple(const char* text, std::uint32_t& year,
                                                     std::uint32_t& month, std::uint32_t& day) {
  constexpr std::uint64_t zeros = Pattern("00000000");
  constexpr std::uint64_t high = 0x8080808080808080U;
  constexpr std::uint64_t limits = Limits("00000000");
  const std::uint64_t low = Eight(text) ^ zeros;  // every digit is now its value
  const std::uint64_t next = Eight(text + 8) ^ zeros;
  // A byte of 0x80 or more may flag the byte after it as well: it is itself
  // no digit, and where it is one of the three ends the check below refuses
  // it, the bytes after an end do not count.
  const std::uint64_t ends = Gathered(((low + limits) | low) & high) |
                             (Gathered(((next + limits) | next) & high) & 7U) << 8U;
  const TripleLayout& layout = triplelayouts[triplecodes[ends]];
  if ((((low & layout.lowmask) ^ layout.lowsep) | ((next & layout.nextmask) ^ layout.nextsep)) !=
      0) {
    return 0;
  }
  // The line's length from its line feed alone (the first at bytes 5..10
  // of a line of three numbers), not from the layout: the next line's start
  // then waits on a few steps.
  const std::uint64_t feeds = Eight(text + 3) ^ Pattern("\n\n\n\n\n\n\n\n");
  const std::uint64_t found = (feeds - 0x0101010101010101U) & ~feeds & high;  // lowest: the first
  const std::size_t size =
      4 + static_cast<std::size_t>(std::countr_zero(found | std::uint64_t{1} << 63U)) / 8;
  // Each byte of the pairs is ten times its own plus the next: bytes 0 and
  // 2 are the year's two halves.
  const std::uint64_t digits = (low << layout.yearshift) & 0xffffffffU;
  const std::uint64_t pairs = digits * 10 + (digits >> 8U);
  year = static_cast<std::uint32_t>((pairs & 0xffU) * 100 + (pairs >> 16U & 0xffU));
  const std::uint64_t months = low >> layout.monthshift & layout.monthmask;
  month = static_cast<std::uint32_t>((months & 0xffU) * 10 + (months >> 8U));
  const std::uint64_t days = (Eight(text + size - 3) ^ zeros) & layout.daymask;
  day = static_cast<std::uint32_t>((days & 0xffU) * 10 + (days >> 8U));
  return size;
}

// The numbers of one line of the forms that CommonDates reads, from `next`
// on, before `end`: the line's length (line feed included), or 0 when it is
// none of them; `iso` true where the line is YYYY-MM-DD (in the eleven bytes
// from `next` on, as CommonShape reads them).
[[gnu::always_inline]] inline std::size_t CommonNumbers(const char* next, const char* end,
                                                        std::uint32_t& year, std::uint32_t& month,
                                                        std::uint32_t& day, bool& iso);

// The same for a line with sixteen bytes or more from `next` on, read in
// words, none of them beyond those sixteen: the line's length, at most 11.
static_assert(std::ranges::all_of(triplelayouts,
                                  [](const TripleLayout& layout) { return layout.size <= 11; }),
              "a line of three numbers that WideNumbers reads is 11 bytes at most");
[[gnu::always_inline]] inline std::size_t WideNumbers(const char* next, std::uint32_t& year,
                                                      std::uint32_t& month, std::uint32_t& day,
                                                      bool& iso) {
  // Byte 4 tells the forms apart: the hyphen after an ISO date's year is
  // never in three numbers.
  if (next[4] == '-') {
    iso = CommonShape(next, year, month, day);
    return iso ? 11 : 0;
  }
  iso = false;
  return WordTriple(next, year, month, day);
}

[[gnu::always_inline]] inline std::size_t CommonNumbers(const char* next, const char* end,
                                                        std::uint32_t& year, std::uint32_t& month,
                                                        std::uint32_t& day, bool& iso) {
  if (end - next >= 16) {
    return WideNumbers(next, year, month, day, iso);
  }
  iso = false;
  if (end - next >= 11 && CommonShape(next, year, month, day)) {
    iso = true;
    return 11;
  }
  return CommonTriple(std::string_view(next, static_cast<std::size_t>(end - next)), year, month,
                      day);
}

// One line of the forms that CommonDates reads, from `next` on, before
// `end`: its date in `date`, the line's length (line feed included) in
// date.size; false, with `date` unset, when the line is none of them.
[[gnu::always_inline]] inline bool CommonDate(const char* next, const char* end,
                                              const Reform& reform, QuickDate& date) {
  std::uint32_t year = 0;
  std::uint32_t month = 0;
  std::uint32_t day = 0;
  bool iso = false;
  const std::size_t size = CommonNumbers(next, end, year, month, day, iso);
  const int week = size > 0 ? GregorianDay(year, month, day, reform) : -1;
  if (week < 0) {
    return false;
  }
  date = QuickDate{static_cast<std::uint16_t>(year), static_cast<std::uint8_t>(month),
                   static_cast<std::uint8_t>(day), static_cast<std::uint8_t>(week),
                   static_cast<std::uint8_t>(size)};
  return true;
}

#endif
