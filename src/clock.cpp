/*
 * Breaks the current time into local calendar fields, then counts days from those.
 */
#include "clock.h"

#include <ctime>

#include "calendar.h"

std::int64_t Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  const bool converted = now != static_cast<std::time_t>(-1) && localtime_s(&local, &now) == 0;
#else
  const bool converted =
      now != static_cast<std::time_t>(-1) && localtime_r(&now, &local) != nullptr;
#endif
  if (!converted) {
    return 0;
  }
  // tm_year counts from 1900 and tm_mon from 0: September 2014 arrives as 114 and 8.
  return DaysFromGregorian(std::int64_t{local.tm_year} + 1900, local.tm_mon + 1, local.tm_mday);
}
