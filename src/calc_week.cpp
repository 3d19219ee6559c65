#include "calc_week.h"

#include <array>

// Zeller's congruence, Gregorian form, counting Sunday as 0:
//
//   w = y + floor(y/4) + floor(c/4) - 2c + floor(26(M+1)/10) + D - 1 (mod 7)
//
// where M and Y are the month and year after moving January and February to
// the end of the year before, c = floor(Y/100) and y = Y - 100c, so that y
// lies in 0..99 for every year, negative ones included.
//
// Every step below is exact, for every 32-bit input, in unsigned arithmetic:
// each input is first raised by an amount that leaves w unchanged modulo 7,
// so that nothing is negative and every floor is a plain division.
//  - Raising Y by 400n raises c by 4n and leaves y as it is; floor(c/4) - 2c
//    drops by 7n. So the year's part of w depends on Y mod 400 alone.
//  - Raising M + 1 by 10k, with k a multiple of 7, raises the month term by
//    26k; raising D by a multiple of 7 changes nothing.
//  - -2c is taken as +5c, and -1 as +6.

namespace {

// The year's part, y + floor(y/4) + floor(c/4) + 5c mod 7, by Y mod 400.
constexpr std::array<std::uint8_t, 400> yearterms = [] {
  std::array<std::uint8_t, 400> terms{};
  for (unsigned r = 0; r < 400; ++r) {
    const unsigned c = r / 100;
    const unsigned y = r % 100;
    terms[r] = static_cast<std::uint8_t>((y + y / 4 + c / 4 + 5 * c) % 7);
  }
  return terms;
}();

// The month's part plus the constant, floor(26(M+1)/10) + 6, by the month as
// entered, 1..12: January and February are months 13 and 14.
constexpr std::array<std::uint8_t, 13> monthterms{0,  42, 45, 16, 19, 21, 24,
                                                  26, 29, 32, 34, 37, 39};

// What the month and the day are raised by in 64 bits, for both calendars:
// M + 1 by 10k with k a multiple of 7, D by a multiple of 7, each enough to
// make any 32-bit value positive.
constexpr std::int64_t months = std::int64_t{70} * 30'678'338;  // 2147483660
constexpr std::int64_t days = std::int64_t{7} * 306'783'379;    // 2147483653
static_assert(months >= std::int64_t{1} << 31 && days >= std::int64_t{1} << 31);

// Any 32-bit triple, in 64 bits: no value comes near 2^64 (the largest,
// 26(M + 1 + 10k), is below 2^37).
std::int32_t AnyTriple(std::int32_t year, std::int32_t month, std::int32_t day) {
  constexpr std::int64_t years = std::int64_t{400} * 5'368'710;  // 2147484000
  static_assert(years >= (std::int64_t{1} << 31) + 1);
  const std::int64_t early = (month == 1 || month == 2) ? 1 : 0;
  const auto raised = static_cast<std::uint64_t>(year - early + years);
  const std::uint64_t century = raised / 100;  // c + 4n
  const std::uint64_t y = raised % 100;
  const auto next = static_cast<std::uint64_t>(month + 12 * early + 1 + months);
  const auto d = static_cast<std::uint64_t>(day + days);
  const std::uint64_t w = y + y / 4 + century / 4 + 5 * century + 26 * next / 10 + d + 6;
  return static_cast<std::int32_t>(w % 7);
}

}  // namespace

// Real dates and everything near them (a year within +-2^30, a month 1..12,
// a day 0..31) take the tables, in 32 bits; every other triple is computed
// in full.
std::int32_t CalcWeek(std::int32_t year, std::int32_t month, std::int32_t day) {
  const auto umonth = static_cast<std::uint32_t>(month);
  const auto uday = static_cast<std::uint32_t>(day);
  const auto uyear = static_cast<std::uint32_t>(year);
  constexpr std::uint32_t span = std::uint32_t{1} << 30;
  if (umonth - 1 < 12 && uday < 32 && uyear + span <= 2 * span) {
    constexpr std::uint32_t years = 400 * 2'684'355;  // 1073742000 >= 2^30 + 1
    const std::uint32_t early = umonth < 3 ? 1 : 0;
    const std::uint32_t cycle = (uyear + years - early) % 400;  // Y mod 400
    return static_cast<std::int32_t>((yearterms[cycle] + monthterms[umonth] + uday) % 7);
  }
  return AnyTriple(year, month, day);
}

// The Julian form of the same congruence, counting Sunday as 0:
//
//   w = D + floor(26(M+1)/10) + Y + floor(Y/4) + 4 (mod 7)
//
// with M and Y as above. It is exact for every 32-bit input in the same way:
// raising Y by 28n raises Y + floor(Y/4) by 35n, and M + 1 and D are raised
// as in AnyTriple, so that nothing is negative and every floor is a plain
// division.
std::int32_t CalcWeekJulian(std::int32_t year, std::int32_t month, std::int32_t day) {
  constexpr std::int64_t years = std::int64_t{28} * 76'695'845;  // 2147483660
  static_assert(years >= (std::int64_t{1} << 31) + 1);
  const std::int64_t early = (month == 1 || month == 2) ? 1 : 0;
  const auto y = static_cast<std::uint64_t>(year - early + years);  // below 2^33
  const auto next = static_cast<std::uint64_t>(month + 12 * early + 1 + months);
  const auto d = static_cast<std::uint64_t>(day + days);
  const std::uint64_t w = d + 26 * next / 10 + y + y / 4 + 4;  // below 2^38
  return static_cast<std::int32_t>(w % 7);
}
