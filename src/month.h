#ifndef WEEKDAY_MONTH_H
#define WEEKDAY_MONTH_H

// A month as a calendar shows it: weeks of seven cells, each a day of the
// month or nothing, under a reform and a first weekday. The days the reform
// skipped are not there, and every other day sits in the column of its
// weekday (from its day count). Only the weeks that hold a day of the month
// are rows: where a reform moves the calendar by more than a week, the weeks
// between are left out.

#include <array>
#include <cstdint>
#include <vector>

#include "calendar.h"

struct Week {
  std::int64_t first = 0;              // the day count of the first cell
  std::int32_t number = 0;             // the ISO week (1..53) of the week's Monday
  std::array<std::int32_t, 7> days{};  // each cell's day of the month, 0 for none
};

struct Month {
  std::int64_t year = 0;
  std::int32_t month = 1;  // 1..12
  std::vector<Week> weeks;
};

// The month `month` (1..12) of `year` (any year whose day counts fit, which
// the 32-bit years and their neighbours do) under `reform`, in weeks that
// start on `start` (1 Monday .. 7 Sunday, ISO). A day of the month is Julian
// when it comes before the reform's first Gregorian date, comparing year,
// month and day, as everywhere in the program; a Julian day on or after the
// reform's first day was skipped. A month the reform skipped whole has no
// weeks.
Month MonthOf(std::int64_t year, std::int32_t month, const Reform& reform, std::int32_t start);

// The date of day count `days` in the calendar in force under `reform`:
// Julian before its first Gregorian day, Gregorian from it.
constexpr Date DateInForce(std::int64_t days, const Reform& reform) {
  return days < reform.first ? JulianFromDays(days) : GregorianFromDays(days);
}

#endif
