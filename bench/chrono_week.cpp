#include "chrono_week.h"

#include <chrono>

std::int32_t ChronoWeek(std::int32_t year, std::int32_t month, std::int32_t day) {
  using namespace std::chrono;
  const year_month_day date{std::chrono::year{year},
                            std::chrono::month{static_cast<unsigned>(month)},
                            std::chrono::day{static_cast<unsigned>(day)}};
  return static_cast<std::int32_t>(weekday{sys_days{date}}.c_encoding());
}
