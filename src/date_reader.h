#ifndef WEEKDAY_DATE_READER_H
#define WEEKDAY_DATE_READER_H

// Reading a date from text: the one strict reader behind the one-shot date,
// each line of the batch mode and the --reform day. It works on bytes (ASCII
// digits only, no locale), allocates nothing and accepts exactly these forms:
//
//   calendar date  [+-]Y-M-D (Y one or more digits, three at least with
//                  no sign; M and D one or two)
//                  YYYYMMDD (basic: exactly eight digits)
//   week date      [+-]Y-Www-D, YYYYWwwD
//   ordinal date   [+-]Y-DDD, YYYYDDD
//   three numbers  YEAR MONTH DAY, separated by blanks (where allowed): each
//                  a decimal integer with an optional sign, as the dialogue
//                  reads them, and never checked
//
// Years are astronomical, in the 32-bit range. Reading decides the form and
// takes the fields; Resolve then checks them and finds the day in the
// calendar in force.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "calendar.h"

// The blanks that separate three numbers, and that a batch line may have
// around its date: space and tab.
constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// `text` without the blanks at its start and at its end.
constexpr std::string_view Unblanked(std::string_view text) {
  while (!text.empty() && IsBlank(text.back())) {
    text.remove_suffix(1);
  }
  while (!text.empty() && IsBlank(text.front())) {
    text.remove_prefix(1);
  }
  return text;
}
static_assert(Unblanked(" \t2014 9 27\t ") == "2014 9 27" && Unblanked(" \t").empty());

enum class Form : std::uint8_t { calendar, week, ordinal, triple };

// What is wrong with a text or a date; `none` when nothing is.
enum class Problem : std::uint8_t {
  none,
  shape,     // no form fits the text
  trailing,  // a date, then more text
  year,      // a year beyond the 32-bit range
  month,     // a month outside 1..12
  day,       // a day outside the month
  gap,       // a day skipped by the calendar reform
  week,      // a week outside 1..52 or 1..53
  weekday,   // a weekday outside 1..7
  ordinal,   // a day of the year outside 1..365 or 1..366
};

struct Reading {
  Problem problem = Problem::shape;
  Form form = Form::calendar;
  std::int32_t year = 0;
  std::int32_t first = 0;   // month, week or day of the year
  std::int32_t second = 0;  // day of the month or weekday (1 Monday .. 7 Sunday)
  std::int32_t third = 0;   // a triple's day
};

// Reads `text` whole; with `triple`, three blank-separated numbers too.
Reading ReadDate(std::string_view text, bool triple);

// Whether `text` is a calendar date in the extended form with a year of one
// or two digits and no sign, its month and day of one or two (27-09-14,
// date's %x in Dutch). ReadDate reads no such date (nor one with more text
// after it): a two-digit year is not guessed. A sign (-1-1-1, +27-01-01) or a third
// digit (014-09-27) makes it a year as written.
constexpr bool IsShortYear(std::string_view text) {
  std::size_t at = 0;
  for (std::size_t field = 0; field < 3; ++field) {
    const std::size_t start = at;
    while (at < text.size() && at - start < 3 && text[at] >= '0' && text[at] <= '9') {
      ++at;
    }
    if (at == start || at - start > 2 || (field < 2 && (at == text.size() || text[at++] != '-'))) {
      return false;
    }
  }
  return at == text.size();
}
static_assert(IsShortYear("1-1-1") && IsShortYear("27-09-14") && !IsShortYear("-1-1-1") &&
              !IsShortYear("+27-01-01") && !IsShortYear("200-2-29") && !IsShortYear("27-09-2014") &&
              !IsShortYear("14-W39-6") && !IsShortYear("14-270") && !IsShortYear("27-09-14x"));

// A day found: its day count, unless it is a triple that names no real day
// (a triple is never checked), and its weekday, 0 Sunday .. 6 Saturday.
struct Day {
  Problem problem = Problem::none;
  bool real = false;  // `days` holds the day count
  std::int64_t days = 0;
  std::int32_t week = 0;
};

// The day that a reading names under `reform`: a calendar date is Julian
// before the reform's first Gregorian day and checked as such; a week or
// ordinal date is ISO's, proleptic Gregorian. A triple takes the dialogue's
// rule (calc_week.h): its weekday only, real when it is a real date.
Day Resolve(const Reading& reading, const Reform& reform);

// The commonest lines of a batch, read quickly: from the start of `text` on,
// while line after line is exactly YYYY-MM-DD and a line feed, naming a real
// Gregorian day under `reform`, each one's weekday (0 Sunday .. 6 Saturday)
// goes to `weeks`, as many as it holds. Returns how many lines were read, 11
// bytes each; what follows them is for ReadDate to decide. Where it gives a
// weekday, ReadDate and Resolve give the same day: a shortcut through the
// same reader, not a second one.
std::size_t CommonWeekdays(std::string_view text, const Reform& reform,
                           std::span<std::uint8_t> weeks);

// A year as ISO 8601 writes it, for messages and titles: four digits at
// least, '-' before a negative year and '+' before one above 9999.
std::string YearText(std::int64_t year);

// The lines of a batch read by a shortcut through the same reader: from the
// start of `text` on, while line after line is YYYY-MM-DD, or three numbers
// of one to four, one to two and one to two digits with a space between
// them, then a line feed, naming a real Gregorian day under `reform`, each
// one's date goes to `dates`, as many as it holds: its fields, its weekday
// (0 Sunday .. 6 Saturday) and the line's length with its line feed. Returns
// how many lines were read; what follows them is for ReadDate to decide.
// Where it reads a date, ReadDate and Resolve give the same day.
struct QuickDate {
  std::uint16_t year;  // 0..9999
  std::uint8_t month;
  std::uint8_t day;
  std::uint8_t week;
  std::uint8_t size;
};
std::size_t CommonDates(std::string_view text, const Reform& reform, std::span<QuickDate> dates);

// A day as ISO writes it, for messages: YYYY-MM-DD, the year as YearText
// writes it.
std::string DateText(const Date& date);

// Why a reading or a day failed, in a few words for an error message
// ("no day 31 in September 2014").
std::string Explain(const Reading& reading, Problem problem, const Reform& reform);

// The same, written from `at` on, which has room for `explanationbound`
// bytes; returns the end.
inline constexpr std::size_t explanationbound = 128;
char* WriteExplanation(char* at, const Reading& reading, Problem problem, const Reform& reform);

// The same, appended to `text`.
void AppendExplanation(std::string& text, const Reading& reading, Problem problem,
                       const Reform& reform);

#endif
