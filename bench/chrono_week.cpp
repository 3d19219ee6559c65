#include "chrono_week.h"

std::int32_t ChronoWeek(std::int32_t year, std::int32_t month, std::int32_t day) {
  return InlineChronoWeek(year, month, day);
}
