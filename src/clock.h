#ifndef WEEKDAY_CLOCK_H
#define WEEKDAY_CLOCK_H

#include <cstdint>

// The program's one reading of the clock: the day count (calendar.h) of
// today's date in the local time zone (TZ, or the system's zone), from
// time(). A clock that cannot be read, or a time the C library cannot
// convert, gives day 0, 1970-01-01.
std::int64_t Today();

#endif
