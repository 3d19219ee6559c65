#include "calc_week.h"

namespace {

// Floor of a / b for b > 0: rounds toward negative infinity, so that
// FloorDiv(-1, 4) is -1 where the built-in division gives 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t quotient = a / b;
  return (a % b < 0) ? quotient - 1 : quotient;
}

}  // namespace

// Zeller's congruence, Gregorian form, counting Sunday as 0:
//
//   w = y + floor(y/4) + floor(c/4) - 2c + floor(26(M+1)/10) + D - 1
//
// where M and Y are the month and year after moving January and February to
// the end of the year before, c = floor(Y/100) and y = Y - 100c, so that y
// lies in 0..99 for every year, negative ones included. The terms are kept in
// 64 bits: from 32-bit inputs no term or sum comes near that range
// (26(M+1) is below 2^36), so the arithmetic is exact for every input.
std::int32_t CalcWeek(std::int32_t year, std::int32_t month, std::int32_t day) {
  std::int64_t shifted = year;
  std::int64_t m = month;
  if (month == 1 || month == 2) {
    shifted -= 1;
    m += 12;
  }
  const std::int64_t century = FloorDiv(shifted, 100);
  const std::int64_t y = shifted - 100 * century;
  const std::int64_t w = y + FloorDiv(y, 4) + FloorDiv(century, 4) - 2 * century +
                         FloorDiv(26 * (m + 1), 10) + day - 1;
  return static_cast<std::int32_t>(((w % 7) + 7) % 7);
}
