#ifndef WEEKDAY_CALC_WEEK_H
#define WEEKDAY_CALC_WEEK_H

#include <cstdint>

// Day of the week of year-month-day in the proleptic Gregorian calendar,
// with astronomical year numbering (year 0 is 1 BC, year -1 is 2 BC):
// 0 Sunday, 1 Monday, ... 6 Saturday.
//
// Defined for every triple of 32-bit integers, real date or not: nothing is
// validated. Months 1 and 2 count as months 13 and 14 of the year before;
// every other month, day 0, day 40 or a negative value goes into the same
// congruence unchanged. The result is always in 0..6.
std::int32_t CalcWeek(std::int32_t year, std::int32_t month, std::int32_t day);

#endif
