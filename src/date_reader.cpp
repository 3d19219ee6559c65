#include "date_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <limits>

#include "calc_week.h"
#include "common_date.h"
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

// What follows the year and its '-' in an extended form, from `at` on; a
// year of fewer than three digits and no sign (`brief`) in a calendar date
// is none.
Reading ReadExtended(std::string_view text, std::size_t at, std::int32_t year, bool brief) {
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
  if (second < 1 || second > 2 || brief) {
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
  return ReadExtended(text, start + count + 1, static_cast<std::int32_t>(year), !sign && count < 3);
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

// The day of the year, the ISO week and the weekday from the years' table
// (GregorianYearDay) against calendar.h's day counts on the first of each
// month and the days of the years' ends (1..4 January, 28..31 December) of
// the years `first`..`last`: weeks 1..52 are the year's own, week 0 the
// year's before, 53 its own or week 1 of the year after.
constexpr bool SameYearDays(std::uint32_t first, std::uint32_t last) {
  for (std::uint32_t year = first; year <= last; ++year) {
    const std::int64_t january = DaysFromGregorian(year, 1, 1);
    for (std::int32_t month = 1; month <= 12; ++month) {
      const std::int32_t length = MonthLength(month, IsGregorianLeap(year));
      // The first, then 2..4 January or 28..31 December.
      const auto after = [month, length](std::int32_t day) {
        if (month == 1 && day < 4) {
          return day + 1;
        }
        if (month == 12 && day < length) {
          return day == 1 ? 28 : day + 1;
        }
        return length + 1;
      };
      for (std::int32_t day = 1; day <= length; day = after(day)) {
        const std::int64_t days = DaysFromGregorian(year, month, day);
        const IsoWeek iso = IsoWeekFromDays(days);
        YearDay found{0, 0};
        std::uint32_t week = 0;
        if (!GregorianYearDay(year, static_cast<std::uint32_t>(month),
                              static_cast<std::uint32_t>(day), gregorian, found, week)) {
          return false;
        }
        const auto want = static_cast<std::uint32_t>(iso.week);
        const bool isoweek = found.week == 0    ? iso.year + 1 == year
                             : found.week == 53 ? (iso.year == year && want == 53) ||
                                                      (iso.year == year + 1 && want == 1)
                                                : iso.year == year && want == found.week;
        if (found.yday != days - january + 1 ||
            week != static_cast<std::uint32_t>(WeekdayOfDays(days)) || !isoweek) {
          return false;
        }
      }
    }
  }
  return true;
}
// A run of 400 years repeats every day of the week and of the ISO year; the
// compiler counts the steps of each check.
static_assert(SameYearDays(2000, 2099));
static_assert(SameYearDays(2100, 2199));
static_assert(SameYearDays(2200, 2299));
static_assert(SameYearDays(2300, 2399));
static_assert(SameYearDays(0, 3) && SameYearDays(9996, 9999));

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
static_assert(Fits(Pattern("14-09-27") ^ tenshape, tenlimits));
static_assert(!Fits(Pattern("14-09-2 ") ^ tenshape, tenlimits));
static_assert(!Fits(Pattern("14-0:-27") ^ tenshape, tenlimits));
static_assert(!Fits(Pattern("14+09-27") ^ tenshape, tenlimits));

// The weekday, 0 Sunday .. 6 Saturday, of the eleven bytes from `text` on when they
// are YYYY-MM-DD and a line feed, naming a real Gregorian day under `reform`; else -1.
int CommonWeekday(const char* text, const Reform& reform) {
  std::uint32_t year = 0;
  std::uint32_t month = 0;
  std::uint32_t day = 0;
  return CommonShape(text, year, month, day) ? GregorianDay(year, month, day, reform) : -1;
}

}  // namespace

namespace {

// Whether `text` has a blank, eight bytes at a time: a word of the text xor
// a word of spaces (or tabs) has a zero byte exactly where a space (a tab)
// stands, and a word has a zero byte exactly when the test below sets a high
// bit (a borrow out of one byte comes only from a zero byte).
bool HasBlank(std::string_view text) {
  constexpr std::uint64_t ones = 0x0101010101010101U;
  constexpr std::uint64_t high = 0x8080808080808080U;
  const auto zero = [](std::uint64_t word) { return ((word - ones) & ~word & high) != 0; };
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + i, sizeof word);
    if (zero(word ^ (ones * ' ')) || zero(word ^ (ones * '\t'))) {
      return true;
    }
  }
  return std::any_of(text.begin() + static_cast<std::ptrdiff_t>(i), text.end(), IsBlank);
}

}  // namespace

Reading ReadDate(std::string_view text, bool triple) {
  std::uint32_t year = 0;
  std::uint32_t month = 0;
  std::uint32_t day = 0;
  if (text.size() == 10 && TenShape(text.data(), year, month, day)) {
    // The commonest form, read in a few word operations as the rest would
    // read it (YYYY-MM-DD, no blank in it).
    return Read(Form::calendar, static_cast<std::int32_t>(year), static_cast<std::int32_t>(month),
                static_cast<std::int32_t>(day));
  }
  if (triple && HasBlank(text)) {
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

namespace {

// `text` from `at` on; returns the end.
char* Put(char* at, std::string_view text) {
  std::memcpy(at, text.data(), text.size());
  return at + text.size();
}

// `value` in decimal from `at` on; returns the end.
char* PutNumber(char* at, std::int64_t value) {
  if (value >= 0 && value < 100) {  // a month's or a day's, the commonest
    if (value >= 10) {
      *at++ = static_cast<char>('0' + value / 10);
    }
    *at++ = static_cast<char>('0' + value % 10);
    return at;
  }
  return std::to_chars(at, at + 24, value).ptr;
}

// The reasons with no number in them, by problem.
constexpr std::array<std::string_view, 4> plainreasons{"", "not a date", "text after the date",
                                                       "year out of range"};
static_assert(plainreasons.size() == static_cast<std::size_t>(Problem::year) + 1);

}  // namespace

char* WriteExplanation(char* at, const Reading& reading, Problem problem, const Reform& reform) {
  switch (problem) {
    case Problem::none:
    case Problem::shape:
    case Problem::trailing:
    case Problem::year:
      return Put(at, plainreasons[static_cast<std::size_t>(problem)]);
    case Problem::month:
      return PutNumber(Put(at, "no month "), reading.first);
    case Problem::day:
      at = PutNumber(Put(at, "no day "), reading.second);
      at = Put(Put(at, " in "), months[static_cast<std::size_t>(reading.first - 1)]);
      return PutNumber(Put(at, " "), reading.year);
    case Problem::gap: {
      const Date last = JulianFromDays(reform.first - 1);
      at = Put(Put(at, "no such day: the calendar went from "), DateText(last));
      return Put(Put(at, " to "), DateText(Date{reform.year, reform.month, reform.day}));
    }
    case Problem::week:
      at = PutNumber(Put(at, "no week "), reading.first);
      at = PutNumber(Put(at, " in "), reading.year);
      return Put(PutNumber(Put(at, " (it has "), IsoWeeksInYear(reading.year)), ")");
    case Problem::weekday:
      return Put(PutNumber(Put(at, "no weekday "), reading.second), " (1 is Monday, 7 Sunday)");
    case Problem::ordinal:
      at = PutNumber(Put(at, "no day "), reading.first);
      return PutNumber(Put(at, " in "), reading.year);
  }
  return at;
}

void AppendExplanation(std::string& text, const Reading& reading, Problem problem,
                       const Reform& reform) {
  std::array<char, explanationbound> reason{};
  const char* end = WriteExplanation(reason.data(), reading, problem, reform);
  text.append(reason.data(), static_cast<std::size_t>(end - reason.data()));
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
    if (!CommonDate(next, end, reform, dates[count])) {
      return count;
    }
    next += dates[count].size;
  }
  return dates.size();
}
