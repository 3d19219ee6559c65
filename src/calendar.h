#ifndef WEEKDAY_CALENDAR_H
#define WEEKDAY_CALENDAR_H

// Days as numbers: every calendar is a pair of conversions between its dates
// and one count of days, day 0 being 1970-01-01 of the Gregorian calendar.
// Years are astronomical (year 0 is 1 BC, year -1 is 2 BC) and 64-bit, so
// that every date of every 32-bit year, and a little beyond (a week date of
// the last 32-bit year may end in the next), converts without overflow.

#include <cstdint>

// Floor of a / b for b > 0 (integer division rounds toward zero).
constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  return a / b - ((a % b != 0) && (a < 0) ? 1 : 0);
}

// a mod b in 0..b-1 for b > 0.
constexpr std::int64_t FloorMod(std::int64_t a, std::int64_t b) { return a - FloorDiv(a, b) * b; }

constexpr bool IsGregorianLeap(std::int64_t year) {
  return FloorMod(year, 4) == 0 && (FloorMod(year, 100) != 0 || FloorMod(year, 400) == 0);
}

constexpr bool IsJulianLeap(std::int64_t year) { return FloorMod(year, 4) == 0; }

// Days in `month` (1..12) of a year, leap or not.
constexpr std::int32_t MonthLength(std::int32_t month, bool leap) {
  constexpr std::int32_t lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return lengths[month - 1] + (month == 2 && leap ? 1 : 0);
}

// Days before the first of `month` (1..12) in a year that starts on 1 March,
// as the day counts below take it: March 0, April 31, ... February 337.
constexpr std::int64_t DaysBeforeMonthFromMarch(std::int32_t month) {
  const std::int64_t shifted = month > 2 ? month - 3 : month + 9;  // March 0 .. February 11
  return (153 * shifted + 2) / 5;
}

// The day count of a Gregorian date, for any 64-bit year whose day count
// fits (|year| below 2^54); month 1..12 and day 1..31 (not checked against
// the month's length: day 31 of a 30-day month is the first of the next).
// The year runs from 1 March, so that the leap day ends it; 400 years are
// 146097 days, and day 0 of year 0's March is day -719468.
constexpr std::int64_t DaysFromGregorian(std::int64_t year, std::int32_t month, std::int32_t day) {
  const std::int64_t y = year - (month <= 2 ? 1 : 0);
  const std::int64_t era = FloorDiv(y, 400);
  const std::int64_t yoe = y - era * 400;  // 0..399
  const std::int64_t doy = DaysBeforeMonthFromMarch(month) + day - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;  // 0..146096
  return era * 146097 + doe - 719468;
}

// The same in the Julian calendar: 4 years are 1461 days, and 1 March of
// year 0 (Julian) is two days before 1 March of year 0 (Gregorian).
constexpr std::int64_t DaysFromJulian(std::int64_t year, std::int32_t month, std::int32_t day) {
  const std::int64_t y = year - (month <= 2 ? 1 : 0);
  const std::int64_t era = FloorDiv(y, 4);
  const std::int64_t yoe = y - era * 4;  // 0..3
  const std::int64_t doy = DaysBeforeMonthFromMarch(month) + day - 1;
  return era * 1461 + yoe * 365 + doy - 719470;
}

struct Date {
  std::int64_t year;
  std::int32_t month;  // 1..12
  std::int32_t day;    // 1..31
};

// From a year's day in the March-based year (0..365) to its month and day.
constexpr Date FromMarchDay(std::int64_t year, std::int64_t doy) {
  const std::int64_t shifted = (5 * doy + 2) / 153;  // March 0 .. February 11
  const auto day = static_cast<std::int32_t>(doy - (153 * shifted + 2) / 5 + 1);
  const auto month = static_cast<std::int32_t>(shifted < 10 ? shifted + 3 : shifted - 9);
  return Date{year + (month <= 2 ? 1 : 0), month, day};
}

// The Gregorian date of day count `days`: the inverse of DaysFromGregorian
// for every day count of a 64-bit year it accepts.
constexpr Date GregorianFromDays(std::int64_t days) {
  const std::int64_t z = days + 719468;
  const std::int64_t era = FloorDiv(z, 146097);
  const std::int64_t doe = z - era * 146097;                                       // 0..146096
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;  // 0..399
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);                // 0..365
  return FromMarchDay(era * 400 + yoe, doy);
}

// The Julian date of day count `days`: the inverse of DaysFromJulian.
constexpr Date JulianFromDays(std::int64_t days) {
  const std::int64_t z = days + 719470;
  const std::int64_t era = FloorDiv(z, 1461);
  const std::int64_t doe = z - era * 1461;            // 0..1460
  const std::int64_t yoe = (doe - doe / 1460) / 365;  // 0..3
  const std::int64_t doy = doe - 365 * yoe;           // 0..365
  return FromMarchDay(era * 4 + yoe, doy);
}

// Day of the week of day count `days`: 0 Sunday .. 6 Saturday (day 0,
// 1970-01-01, was a Thursday).
constexpr std::int32_t WeekdayOfDays(std::int64_t days) {
  return static_cast<std::int32_t>(FloorMod(days + 4, 7));
}

static_assert(DaysFromGregorian(1970, 1, 1) == 0);
static_assert(DaysFromGregorian(2000, 3, 1) == 11017);
static_assert(DaysFromJulian(1582, 10, 4) + 1 == DaysFromGregorian(1582, 10, 15));
static_assert(DaysFromJulian(1752, 9, 2) + 1 == DaysFromGregorian(1752, 9, 14));
static_assert(WeekdayOfDays(DaysFromGregorian(2014, 9, 27)) == 6);
static_assert(WeekdayOfDays(DaysFromJulian(1582, 10, 4)) == 4);  // a Thursday in Rome
static_assert(GregorianFromDays(DaysFromGregorian(-4713, 11, 24)).day == 24);
static_assert(JulianFromDays(DaysFromJulian(-4712, 1, 1)).year == -4712);

// ISO 8601's weeks, in the proleptic Gregorian calendar: a week runs Monday
// (1) to Sunday (7), and week 1 of a year is the one with its 4 January in it.

// The ISO weekday of day count `days`: 1 Monday .. 7 Sunday.
constexpr std::int32_t IsoWeekday(std::int64_t days) {
  return static_cast<std::int32_t>(FloorMod(days + 3, 7) + 1);
}

// The day count of the Monday of week 1 of ISO year `year`.
constexpr std::int64_t FirstIsoMonday(std::int64_t year) {
  const std::int64_t fourth = DaysFromGregorian(year, 1, 4);
  return fourth - (IsoWeekday(fourth) - 1);
}

// 52 or 53: the number of weeks of ISO year `year`.
constexpr std::int32_t IsoWeeksInYear(std::int64_t year) {
  return static_cast<std::int32_t>((FirstIsoMonday(year + 1) - FirstIsoMonday(year)) / 7);
}

struct IsoWeek {
  std::int64_t year;  // the ISO week-numbering year
  std::int32_t week;  // 1..53
};

// The ISO week-numbering year and week of day count `days`.
constexpr IsoWeek IsoWeekFromDays(std::int64_t days) {
  // The Thursday of the same week lies in the week's ISO year.
  const std::int64_t thursday = days + (4 - IsoWeekday(days));
  const std::int64_t year = GregorianFromDays(thursday).year;
  const auto week = static_cast<std::int32_t>((thursday - FirstIsoMonday(year)) / 7 + 1);
  return IsoWeek{year, week};
}

static_assert(IsoWeeksInYear(2015) == 53 && IsoWeeksInYear(2014) == 52);
static_assert(IsoWeekFromDays(DaysFromGregorian(2014, 9, 27)).week == 39);
static_assert(IsoWeekFromDays(DaysFromGregorian(2016, 1, 3)).year == 2015);

// Where the Julian calendar gives way to the Gregorian one: `first` is the
// day count of the first Gregorian day, and the date of that day (its year
// wider than any entered one, so that a reform can lie before or after every
// 32-bit date). Days before `first` are Julian, the others Gregorian.
struct Reform {
  std::int64_t year;
  std::int32_t month;
  std::int32_t day;
  std::int64_t first;
};

// The reform whose first Gregorian day is the Gregorian date year-month-day.
constexpr Reform ReformFrom(std::int64_t year, std::int32_t month, std::int32_t day) {
  return Reform{year, month, day, DaysFromGregorian(year, month, day)};
}

// True when `a` comes before `b`, comparing the year, then the month, then
// the day.
constexpr bool IsBefore(const Date& a, const Date& b) {
  if (a.year != b.year) {
    return a.year < b.year;
  }
  return a.month != b.month ? a.month < b.month : a.day < b.day;
}

// True when a reform whose first Gregorian day is day count `first` (of any
// date of a 32-bit year) keeps the dates in order: the Julian date of the
// day before comes before the Gregorian date of `first`. Then every date
// before the Gregorian one names a single day before `first`, every other
// date a single day from `first` on, and the Julian dates from the day
// before to that Gregorian date, if any, name none (the gap; it is empty
// where the two calendars give the day before the same date). Before
// 0200-03-01 a day's Julian date is ahead of its Gregorian one (Julian
// 0100-01-01 is Gregorian 0099-12-30), so a reform there would go back in
// dates and one date would name two days; from 0200-03-01 to 0300-02-28
// the two agree, and later the Julian date is behind.
constexpr bool IsSoundReform(std::int64_t first) {
  return IsBefore(JulianFromDays(first - 1), GregorianFromDays(first));
}

// The first day a reform can start on: the first sound one, and every
// later one is sound too (the Julian date only falls further behind).
inline constexpr Date soundfrom{200, 3, 1};
static_assert(IsSoundReform(DaysFromGregorian(200, 3, 1)));
static_assert(!IsSoundReform(DaysFromGregorian(200, 2, 28)));
static_assert(!IsSoundReform(DaysFromGregorian(100, 1, 1)) &&
              !IsSoundReform(DaysFromGregorian(-2147483648, 1, 1)));
static_assert(IsSoundReform(DaysFromGregorian(300, 2, 28)) &&
              IsSoundReform(DaysFromGregorian(300, 3, 1)) &&
              IsSoundReform(DaysFromGregorian(2147483647, 12, 31)));

// A day as the calendar in force under a reform shows it: its date (Julian
// before the reform's first Gregorian day) and the day count of the first of
// January of its year there (the year of the switch is short), for the day
// counts of the 32-bit years and their neighbours.
struct DayInForce {
  Date date;
  std::int64_t january;
};

constexpr DayInForce InForce(std::int64_t days, const Reform& reform) {
  if (days < reform.first) {
    const Date date = JulianFromDays(days);
    return {date, DaysFromJulian(date.year, 1, 1)};
  }
  const Date date = GregorianFromDays(days);
  std::int64_t january = DaysFromGregorian(date.year, 1, 1);
  if (january < reform.first) {
    // The year began in the Julian calendar, or in the days it skipped.
    const std::int64_t old = DaysFromJulian(date.year, 1, 1);
    january = old < reform.first ? old : reform.first;
  }
  return {date, january};
}
static_assert(InForce(DaysFromGregorian(1752, 12, 31), ReformFrom(1752, 9, 14)).january ==
              DaysFromJulian(1752, 1, 1));

#endif
