#ifndef WEEKDAY_BENCH_CHRONO_WEEK_H
#define WEEKDAY_BENCH_CHRONO_WEEK_H

#include <chrono>
#include <cstdint>

// The weekday (0 Sunday .. 6 Saturday) of a real date by the standard
// library's calendar, from the header, free to be inlined where it is used.
inline std::int32_t InlineChronoWeek(std::int32_t year, std::int32_t month, std::int32_t day) {
  const std::chrono::year_month_day date{std::chrono::year{year},
                                         std::chrono::month{static_cast<unsigned>(month)},
                                         std::chrono::day{static_cast<unsigned>(day)}};
  return static_cast<std::int32_t>(std::chrono::weekday{std::chrono::sys_days{date}}.c_encoding());
}

// The same, compiled in a unit of its own, so that it is called the way the
// program calls CalcWeek.
std::int32_t ChronoWeek(std::int32_t year, std::int32_t month, std::int32_t day);

#endif
