#ifndef WEEKDAY_BENCH_CHRONO_WEEK_H
#define WEEKDAY_BENCH_CHRONO_WEEK_H

#include <cstdint>

// The weekday (0 Sunday .. 6 Saturday) of a real date by the standard
// library's calendar, compiled in a unit of its own, so that it is called the
// way the program calls CalcWeek.
std::int32_t ChronoWeek(std::int32_t year, std::int32_t month, std::int32_t day);

#endif
