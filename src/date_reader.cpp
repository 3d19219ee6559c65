#include "date_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <limits>

#include "calc_week.h"
#include "number.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The digits from `at` on: how many there are.
std::size_t Digits(std::string_view text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && IsDigit(text[end])) {
    ++end;
  }
  return end - at;
}

// The value of `count` digits at `at`, count at most 9 (below 2^31).
std::int32_t Value(std::string_view text, std::size_t at, std::size_t count) {
  std::int32_t value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

Reading Read(Form form, std::int32_t year, std::int32_t first, std::int32_t second) {
  return Reading{Problem::none, form, year, first, second, 0};
}

Reading Fail(Problem problem) {
  Reading reading;
  reading.problem = problem;
  return reading;
}

// Three numbers by the dialogue's rule, blanks before, between and after.
Reading ReadTriple(std::string_view text) {
  std::size_t at = 0;
  std::array<std::int32_t, 3> values{};
  for (std::int32_t& value : values) {
    const std::size_t start = at;
    while (at < text.size() && IsBlank(text[at])) {
      ++at;
    }
    if (at == start && start != 0) {
      return Fail(Problem::shape);  // numbers run together: "2014 9-27"
    }
    if (!ScanNumber(text, at, value)) {
      return Fail(Problem::shape);
    }
  }
  while (at < text.size() && IsBlank(text[at])) {
    ++at;
  }
  if (at != text.size()) {
    return Fail(Problem::shape);
  }
  Reading reading = Read(Form::triple, values[0], values[1], values[2]);
  reading.third = values[2];
  return reading;
}

// The basic forms: YYYYMMDD, YYYYDDD, YYYYWwwD, with no sign.
Reading ReadBasic(std::string_view text) {
  const std::size_t count = Digits(text, 0);
  if (count == text.size() && count == 8) {
    return Read(Form::calendar, Value(text, 0, 4), Value(text, 4, 2), Value(text, 6, 2));
  }
  if (count == text.size() && count == 7) {
    return Read(Form::ordinal, Value(text, 0, 4), Value(text, 4, 3), 0);
  }
  if (count == 4 && text.size() >= 5 && text[4] == 'W') {
    const std::size_t rest = Digits(text, 5);
    if (rest == 3) {
      Reading reading = Read(Form::week, Value(text, 0, 4), Value(text, 5, 2), Value(text, 7, 1));
      reading.problem = text.size() == 8 ? Problem::none : Problem::trailing;
      return reading;
    }
    return Fail(rest > 3 ? Problem::trailing : Problem::shape);
  }
  return Fail(Problem::shape);
}

// What follows the year and its '-' in an extended form, from `at` on.
Reading ReadExtended(std::string_view text, std::size_t at, std::int32_t year) {
  const auto done = [&text](std::size_t end, Reading reading) {
    if (end != text.size()) {
      reading.problem = Problem::trailing;
    }
    return reading;
  };
  if (at < text.size() && text[at] == 'W') {
    // Www-D
    if (Digits(text, at + 1) != 2 || at + 3 >= text.size() || text[at + 3] != '-' ||
        Digits(text, at + 4) != 1) {
      return Fail(Problem::shape);
    }
    return done(at + 5, Read(Form::week, year, Value(text, at + 1, 2), Value(text, at + 4, 1)));
  }
  const std::size_t first = Digits(text, at);
  if (first == 3 && at + 3 == text.size()) {
    return Read(Form::ordinal, year, Value(text, at, 3), 0);
  }
  // M-D, each one or two digits
  if (first < 1 || first > 2 || at + first >= text.size() || text[at + first] != '-') {
    return Fail(Problem::shape);
  }
  const std::size_t second = Digits(text, at + first + 1);
  if (second < 1 || second > 2) {
    return Fail(Problem::shape);
  }
  return done(at + first + 1 + second, Read(Form::calendar, year, Value(text, at, first),
                                            Value(text, at + first + 1, second)));
}

// The year of an extended form: an optional sign, digits, the 32-bit range.
Reading ReadIso(std::string_view text) {
  const bool sign = !text.empty() && (text[0] == '+' || text[0] == '-');
  const std::size_t start = sign ? 1 : 0;
  const std::size_t count = Digits(text, start);
  if (count == 0) {
    return Fail(Problem::shape);
  }
  if (start + count == text.size() || text[start + count] != '-') {
    return sign ? Fail(Problem::shape) : ReadBasic(text);
  }
  std::int64_t magnitude = 0;
  for (std::size_t i = start; i < start + count; ++i) {
    magnitude = magnitude * 10 + (text[i] - '0');
    if (magnitude > (std::int64_t{1} << 31)) {
      return Fail(Problem::year);
    }
  }
  const std::int64_t year = text[0] == '-' ? -magnitude : magnitude;
  if (year > std::numeric_limits<std::int32_t>::max()) {
    return Fail(Problem::year);
  }
  return ReadExtended(text, start + count + 1, static_cast<std::int32_t>(year));
}

// The calendar date year-month-day under `reform`, checked: its day count.
Day CalendarDay(const Reform& reform, std::int32_t year, std::int32_t month, std::int32_t day) {
  Day result;
  if (month < 1 || month > 12) {
    result.problem = Problem::month;
    return result;
  }
  const bool old = IsJulian(reform, year, month, day);
  const bool leap = old ? IsJulianLeap(year) : IsGregorianLeap(year);
  if (day < 1 || day > MonthLength(month, leap)) {
    result.problem = Problem::day;
    return result;
  }
  result.days = old ? DaysFromJulian(year, month, day) : DaysFromGregorian(year, month, day);
  if (old && result.days >= reform.first) {
    result.problem = Problem::gap;
    return result;
  }
  result.real = true;
  result.week = WeekdayOfDays(result.days);
  return result;
}

Day Fails(Problem problem) {
  Day day;
  day.problem = problem;
  return day;
}

Day Counted(std::int64_t days) { return Day{Problem::none, true, days, WeekdayOfDays(days)}; }

constexpr std::array<std::string_view, 12> months{"January",   "February", "March",    "April",
                                                  "May",       "June",     "July",     "August",
                                                  "September", "October",  "November", "December"};

// `value` in decimal, appended to `text`.
void AppendNumber(std::string& text, std::int64_t value) {
  std::array<char, 24> digits{};
  const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  text.append(digits.data(), result.ptr);
}

std::string Number(std::int64_t value) {
  std::string text;
  AppendNumber(text, value);
  return text;
}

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
constexpr auto marches = Marches();

// The days before each month (1..12) in a year from 1 March, modulo 7.
constexpr std::array<std::uint8_t, 13> Before() {
  std::array<std::uint8_t, 13> table{};
  for (std::int32_t month = 1; month <= 12; ++month) {
    table.at(static_cast<std::size_t>(month)) =
        static_cast<std::uint8_t>(DaysBeforeMonthFromMarch(month) % 7);
  }
  return table;
}
constexpr auto before = Before();

// n modulo 7 for n below 64 (a weekday, a residue and a day add up to 43 at most).
constexpr std::array<std::uint8_t, 64> Sevens() {
  std::array<std::uint8_t, 64> table{};
  for (std::uint32_t n = 0; n < 64; ++n) {
    table.at(n) = static_cast<std::uint8_t>(n % 7);
  }
  return table;
}
constexpr auto sevens = Sevens();

// The weekday, 0 Sunday .. 6 Saturday, of the Gregorian date year-month-day
// for year 0..9999, month 1..12 and day 1..31.
constexpr int GregorianWeekday(std::uint32_t year, std::uint32_t month, std::uint32_t day) {
  const std::uint32_t march = year + 1 - (month <= 2 ? 1 : 0);  // the index of its year from March
  return sevens[marches[march] + before[month] + day];
}

// The tables against the day count of calendar.h: the first and the last
// day of every month of the years `first`..`last` (a run of 400 years
// repeats every weekday; the compiler counts the steps of each check).
constexpr bool SameWeekdays(std::uint32_t first, std::uint32_t last) {
  for (std::uint32_t year = first; year <= last; ++year) {
    for (std::int32_t month = 1; month <= 12; ++month) {
      const std::int32_t length = MonthLength(month, IsGregorianLeap(year));
      for (const std::int32_t day : {1, length}) {
        const auto days = DaysFromGregorian(year, month, day);
        if (GregorianWeekday(year, static_cast<std::uint32_t>(month),
                             static_cast<std::uint32_t>(day)) != WeekdayOfDays(days)) {
          return false;
        }
      }
    }
  }
  return true;
}
static_assert(SameWeekdays(0, 199) && SameWeekdays(200, 399));
static_assert(SameWeekdays(9800, 9999));
static_assert(GregorianWeekday(2014, 9, 27) == 6 && GregorianWeekday(0, 2, 29) == 2);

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
constexpr auto lengths = Lengths();

// Eight bytes from `text` on, the first the lowest, whatever the machine's
// byte order.
std::uint64_t Eight(const char* text) {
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
static_assert(Fits(Pattern("2014-09-") ^ headshape, headlimits));
static_assert(Fits(Pattern("9999-99-") ^ headshape, headlimits));
static_assert(!Fits(Pattern("2014/09-") ^ headshape, headlimits));
static_assert(!Fits(Pattern("201:-09-") ^ headshape, headlimits));
static_assert(!Fits(Pattern("2014-0/-") ^ headshape, headlimits));
static_assert(!Fits(Pattern("2014-09,") ^ headshape, headlimits));
static_assert(Fits(Pattern("4-09-27\n") ^ tailshape, taillimits));
static_assert(!Fits(Pattern("4-09-2\xb7\n") ^ tailshape, taillimits));
static_assert(!Fits(Pattern("4-09-27\r") ^ tailshape, taillimits));
static_assert(!Fits(Pattern("4-09-2 \n") ^ tailshape, taillimits));

// The eleven bytes from `text` on when they are YYYY-MM-DD and a line feed:
// the year, the month (0..99) and the day (0..99); else false.
bool CommonShape(const char* text, std::uint32_t& year, std::uint32_t& month, std::uint32_t& day) {
  const std::uint64_t head = Eight(text) ^ headshape;
  const std::uint64_t tail = Eight(text + 3) ^ tailshape;
  if (!Fits(head, headlimits) || !Fits(tail, taillimits)) {
    return false;
  }
  // Every byte is now a digit's value (or 0): each byte of the pairs is ten times its own
  // plus the next, the value of two digits. Bytes 0 and 2 of the head's pairs are the
  // year's two halves, byte 5 the month; byte 5 of the tail's pairs is the day.
  const std::uint64_t headpairs = head * 10 + (head >> 8U);
  const std::uint64_t tailpairs = tail * 10 + (tail >> 8U);
  year = static_cast<std::uint32_t>((headpairs & 0xffU) * 100 + (headpairs >> 16U & 0xffU));
  month = static_cast<std::uint32_t>(headpairs >> 40U & 0xffU);
  day = static_cast<std::uint32_t>(tailpairs >> 40U & 0xffU);
  return true;
}

// The weekday, 0 Sunday .. 6 Saturday, of year-month-day (year 0..9999, month
// and day 0..99) when it is a real Gregorian day under `reform`; else -1.
int GregorianDay(std::uint32_t year, std::uint32_t month, std::uint32_t day, const Reform& reform) {
  if (day - 1 >= lengths[month] && !(month == 2 && day == 29 && IsGregorianLeap(year))) {
    return -1;  // no such month, or no such day in it (day 0 too: day - 1 wraps round)
  }
  if (std::int64_t{year} <= reform.year &&
      IsJulian(reform, static_cast<std::int32_t>(year), static_cast<std::int32_t>(month),
               static_cast<std::int32_t>(day))) {
    return -1;
  }
  return GregorianWeekday(year, month, day);
}

// The weekday, 0 Sunday .. 6 Saturday, of the eleven bytes from `text` on when they
// are YYYY-MM-DD and a line feed, naming a real Gregorian day under `reform`; else -1.
int CommonWeekday(const char* text, const Reform& reform) {
  std::uint32_t year = 0;
  std::uint32_t month = 0;
  std::uint32_t day = 0;
  return CommonShape(text, year, month, day) ? GregorianDay(year, month, day, reform) : -1;
}

// Up to `most` digits from `at` on, at least one, before `end`: their value.
bool SomeDigits(std::string_view text, std::size_t& at, std::size_t most, std::uint32_t& value) {
  const std::size_t start = at;
  value = 0;
  while (at < text.size() && at - start < most && IsDigit(text[at])) {
    value = value * 10 + static_cast<std::uint32_t>(text[at] - '0');
    ++at;
  }
  return at > start;
}

// Three numbers from the start of `text`: one to four digits, one to two and
// one to two, a space between them and a line feed after: the line's length
// with its line feed, or 0.
std::size_t CommonTriple(std::string_view text, std::uint32_t& year, std::uint32_t& month,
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
// at most); the numbers are taken from the digits before each end, the first
// shifted so that it stands as four digits, the others as two (a space
// before a single digit counting as none).
std::size_t WordTriple(const char* text, std::uint32_t& year, std::uint32_t& month,
                       std::uint32_t& day) {
  constexpr std::uint64_t zeros = Pattern("00000000");
  constexpr std::uint64_t high = 0x8080808080808080U;
  const std::uint64_t low = Eight(text) ^ zeros;  // every digit is now its value
  const std::uint64_t next = Eight(text + 8) ^ zeros;
  const std::uint64_t lowends = ((low + Limits("00000000")) | low) & high;
  const std::uint64_t nextends = ((next + Limits("00000000")) | next) & high;
  const auto first = static_cast<unsigned>(std::countr_zero(lowends)) / 8;
  const std::uint64_t rest = lowends & (lowends - 1);
  const auto second = static_cast<unsigned>(std::countr_zero(rest)) / 8;
  const std::uint64_t last = rest & (rest - 1);
  const unsigned third = last != 0 ? static_cast<unsigned>(std::countr_zero(last)) / 8
                                   : 8 + static_cast<unsigned>(std::countr_zero(nextends)) / 8;
  const bool fits = first - 1 < 4 && second - first - 2 < 2 && third - second - 2 < 2;
  if (!fits || text[first] != ' ' || text[second] != ' ' || text[third] != '\n') {
    return 0;
  }
  const std::uint64_t digits = (low << (8 * (4 - first))) & 0xffffffffU;
  const std::uint64_t pairs = digits * 10 + (digits >> 8U);
  year = static_cast<std::uint32_t>((pairs & 0xffU) * 100 + (pairs >> 16U & 0xffU));
  const std::uint64_t monthdigits = low >> (8 * (second - 2));
  month = static_cast<std::uint32_t>((second - first == 3 ? (monthdigits & 0xffU) * 10 : 0) +
                                     (monthdigits >> 8U & 0xffU));
  const std::uint64_t daydigits = Eight(text + third - 2) ^ zeros;
  day = static_cast<std::uint32_t>((third - second == 3 ? (daydigits & 0xffU) * 10 : 0) +
                                   (daydigits >> 8U & 0xffU));
  return third + 1;
}

}  // namespace

Reading ReadDate(std::string_view text, bool triple) {
  if (triple && std::ranges::any_of(text, IsBlank)) {
    return ReadTriple(text);
  }
  return ReadIso(text);
}

Day Resolve(const Reading& reading, const Reform& reform) {
  if (reading.problem != Problem::none) {
    return Fails(reading.problem);
  }
  switch (reading.form) {
    case Form::calendar:
      return CalendarDay(reform, reading.year, reading.first, reading.second);
    case Form::week:
      if (reading.first < 1 || reading.first > IsoWeeksInYear(reading.year)) {
        return Fails(Problem::week);
      }
      if (reading.second < 1 || reading.second > 7) {
        return Fails(Problem::weekday);
      }
      return Counted(FirstIsoMonday(reading.year) + 7 * std::int64_t{reading.first - 1} +
                     (reading.second - 1));
    case Form::ordinal:
      if (reading.first < 1 || reading.first > (IsGregorianLeap(reading.year) ? 366 : 365)) {
        return Fails(Problem::ordinal);
      }
      return Counted(DaysFromGregorian(reading.year, 1, 1) + (reading.first - 1));
    case Form::triple: {
      Day day = CalendarDay(reform, reading.year, reading.first, reading.third);
      day.problem = Problem::none;  // a triple is never checked
      day.week = CalcWeekReformed(reform, reading.year, reading.first, reading.third);
      return day;
    }
  }
  return Fails(Problem::shape);
}

std::string YearText(std::int64_t year) {
  std::string text = year < 0 ? "-" : year > 9999 ? "+" : "";
  const std::string digits = Number(year < 0 ? -year : year);
  return text + std::string(digits.size() < 4 ? 4 - digits.size() : 0, '0') + digits;
}

std::string DateText(const Date& date) {
  std::string text = YearText(date.year);
  text += date.month < 10 ? "-0" : "-";
  text += Number(date.month);
  text += date.day < 10 ? "-0" : "-";
  text += Number(date.day);
  return text;
}

void AppendExplanation(std::string& text, const Reading& reading, Problem problem,
                       const Reform& reform) {
  switch (problem) {
    case Problem::none:
      return;
    case Problem::shape:
      text += "not a date";
      return;
    case Problem::trailing:
      text += "text after the date";
      return;
    case Problem::year:
      text += "year out of range";
      return;
    case Problem::month:
      text += "no month ";
      AppendNumber(text, reading.first);
      return;
    case Problem::day:
      text += "no day ";
      AppendNumber(text, reading.second);
      text += " in ";
      text += months[static_cast<std::size_t>(reading.first - 1)];
      text += ' ';
      AppendNumber(text, reading.year);
      return;
    case Problem::gap: {
      const Date last = JulianFromDays(reform.first - 1);
      text += "no such day: the calendar went from " + DateText(last) + " to " +
              DateText(Date{reform.year, reform.month, reform.day});
      return;
    }
    case Problem::week:
      text += "no week ";
      AppendNumber(text, reading.first);
      text += " in ";
      AppendNumber(text, reading.year);
      text += " (it has ";
      AppendNumber(text, IsoWeeksInYear(reading.year));
      text += ")";
      return;
    case Problem::weekday:
      text += "no weekday ";
      AppendNumber(text, reading.second);
      text += " (1 is Monday, 7 Sunday)";
      return;
    case Problem::ordinal:
      text += "no day ";
      AppendNumber(text, reading.first);
      text += " in ";
      AppendNumber(text, reading.year);
      return;
  }
}

std::string Explain(const Reading& reading, Problem problem, const Reform& reform) {
  std::string text;
  AppendExplanation(text, reading, problem, reform);
  return text;
}

std::size_t CommonWeekdays(std::string_view text, const Reform& reform,
                           std::span<std::uint8_t> weeks) {
  const std::size_t most = std::min(weeks.size(), text.size() / 11);
  for (std::size_t count = 0; count < most; ++count) {
    const int week = CommonWeekday(text.data() + 11 * count, reform);
    if (week < 0) {
      return count;
    }
    weeks[count] = static_cast<std::uint8_t>(week);
  }
  return most;
}

std::size_t CommonDates(std::string_view text, const Reform& reform, std::span<QuickDate> dates) {
  const char* next = text.data();
  const char* end = text.data() + text.size();
  for (std::size_t count = 0; count < dates.size(); ++count) {
    std::uint32_t year = 0;
    std::uint32_t month = 0;
    std::uint32_t day = 0;
    std::size_t size = 11;
    if (end - next >= 16) {
      // Byte 4 tells the forms apart: the hyphen after an ISO date's year is
      // never in three numbers.
      if (next[4] == '-') {
        size = CommonShape(next, year, month, day) ? 11 : 0;
      } else {
        size = WordTriple(next, year, month, day);
      }
    } else if (end - next < 11 || !CommonShape(next, year, month, day)) {
      size = CommonTriple(std::string_view(next, static_cast<std::size_t>(end - next)), year, month,
                          day);
    }
    const int week = size > 0 ? GregorianDay(year, month, day, reform) : -1;
    if (week < 0) {
      return count;
    }
    dates[count] = QuickDate{static_cast<std::uint16_t>(year), static_cast<std::uint8_t>(month),
                             static_cast<std::uint8_t>(day), static_cast<std::uint8_t>(week),
                             static_cast<std::uint8_t>(size)};
    next += size;
  }
  return dates.size();
}
