#include "month.h"

namespace {

// True when year-month-day, compared field by field, comes before the
// reform's first Gregorian date: the day is then Julian.
constexpr bool Before(const Reform& reform, std::int64_t year, std::int32_t month,
                      std::int32_t day) {
  if (year != reform.year) {
    return year < reform.year;
  }
  return month != reform.month ? month < reform.month : day < reform.day;
}

// The day count of the first cell of the week that holds day count `days`,
// for weeks that start on ISO weekday `start`.
constexpr std::int64_t WeekStart(std::int64_t days, std::int32_t start) {
  return days - FloorMod(IsoWeekday(days) - start, 7);
}

static_assert(WeekStart(DaysFromGregorian(2014, 9, 27), 1) == DaysFromGregorian(2014, 9, 22));
static_assert(WeekStart(DaysFromGregorian(2014, 9, 27), 7) == DaysFromGregorian(2014, 9, 21));
static_assert(WeekStart(DaysFromGregorian(2014, 9, 21), 7) == DaysFromGregorian(2014, 9, 21));

}  // namespace

Month MonthOf(std::int64_t year, std::int32_t month, const Reform& reform, std::int32_t start) {
  Month shown{year, month, {}};
  for (std::int32_t day = 1; day <= 31; ++day) {
    const bool julian = Before(reform, year, month, day);
    if (day > MonthLength(month, julian ? IsJulianLeap(year) : IsGregorianLeap(year))) {
      continue;  // a Gregorian February may be shorter than its Julian part
    }
    const std::int64_t days =
        julian ? DaysFromJulian(year, month, day) : DaysFromGregorian(year, month, day);
    if (julian && days >= reform.first) {
      continue;  // skipped by the reform
    }
    // The days come in the order of their day counts: Julian ones before the
    // reform's first day, Gregorian ones from it.
    const std::int64_t first = WeekStart(days, start);
    if (shown.weeks.empty() || shown.weeks.back().first != first) {
      const std::int64_t monday = first + FloorMod(1 - start, 7);
      shown.weeks.push_back(Week{first, IsoWeekFromDays(monday).week, {}});
    }
    shown.weeks.back().days.at(static_cast<std::size_t>(days - first)) = day;
  }
  return shown;
}
