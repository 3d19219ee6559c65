#ifndef WEEKDAY_CALC_WEEK_H
#define WEEKDAY_CALC_WEEK_H

#include <cstdint>
#include <limits>

#include "calendar.h"

// Day of the week of year-month-day in the proleptic Gregorian calendar,
// with astronomical year numbering (year 0 is 1 BC, year -1 is 2 BC):
// 0 Sunday, 1 Monday, ... 6 Saturday.
//
// Defined for every triple of 32-bit integers, real date or not: nothing is
// validated. Months 1 and 2 count as months 13 and 14 of the year before;
// every other month, day 0, day 40 or a negative value goes into the same
// congruence unchanged. The result is always in 0..6.
std::int32_t CalcWeek(std::int32_t year, std::int32_t month, std::int32_t day);

// The same in the proleptic Julian calendar (a leap day every fourth year,
// year 0 included), by the same rules: every 32-bit triple, nothing
// validated, the result in 0..6.
std::int32_t CalcWeekJulian(std::int32_t year, std::int32_t month, std::int32_t day);

// Gregorian for every triple (nothing comes before it), and Julian for every
// triple (everything does).
inline constexpr Reform gregorian{std::numeric_limits<std::int64_t>::min(), 1, 1,
                                  std::numeric_limits<std::int64_t>::min()};
inline constexpr Reform julian{std::numeric_limits<std::int64_t>::max(), 1, 1,
                               std::numeric_limits<std::int64_t>::max()};
// Rome's reform, after 1582-10-4 (Julian), and Britain's, after 1752-9-2.
inline constexpr Reform rome = ReformFrom(1582, 10, 15);
inline constexpr Reform britain = ReformFrom(1752, 9, 14);
static_assert(IsSoundReform(rome.first) && IsSoundReform(britain.first));

// A triple before `reform`'s first Gregorian day, comparing year, then month,
// then day as entered, is a Julian date; every other triple is Gregorian.
// True when the triple comes before `reform`, and so takes the Julian
// calendar. Inline, like the choice below: the Gregorian path costs one
// comparison more than CalcWeek alone.
constexpr bool IsJulian(const Reform& reform, std::int32_t year, std::int32_t month,
                        std::int32_t day) {
  return IsBefore(Date{year, month, day}, Date{reform.year, reform.month, reform.day});
}

// Day of the week of any 32-bit triple, 0 Sunday .. 6 Saturday, in the
// calendar that `reform` gives it.
inline std::int32_t CalcWeekReformed(const Reform& reform, std::int32_t year, std::int32_t month,
                                     std::int32_t day) {
  return IsJulian(reform, year, month, day) ? CalcWeekJulian(year, month, day)
                                            : CalcWeek(year, month, day);
}

#endif
