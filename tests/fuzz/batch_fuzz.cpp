// Feeds arbitrary bytes to the date reader and to the batch loop, in process.
//
// The reader: each line, as it is and with the blanks the batch trims taken
// off, goes through ReadDate and Resolve under three calendars (Gregorian,
// Rome's reform, Julian), and the verdict must be that of a second reading
// written here by other means: a hand parser of the accepted forms, the
// checks written out anew, and day counts from std::chrono (or, beyond its
// years, by counting years and months from a known day). The batch's quick path (CommonWeekdays)
// must agree with the reader wherever it answers, and answer wherever it claims to. No text of the
// table of bad texts below is ever accepted.
//
// The batch's quick reading of the lines of its commonest forms (CommonDates)
// must read exactly those that the reader reads as a real Gregorian day, and
// the fields it gives (GregorianFields, from tables) must be those of the
// reader's day (DayFields, from day counts).
//
// A message's escaping of each line must be the byte-by-byte one written
// here, and every message of the batch loop, word for word, the one built
// here from the reader's reason.
//
// The batch loop: the whole input, handed over in pieces of many sizes,
// gives (after a byte-order mark at its start, skipped) exactly one output line for each input
// line, each the name the reader of words gives (text_reader.h, through which ReadDate's answers
// go unchanged) or an empty line; one message for each bad line; and the exit status 1 exactly
// when a line that is not blank was bad. With every field in a format, in a language the input
// picks, each answer is the one-shot's for the reader's day; with both outputs as one place, each
// message comes right after the answer to its line; when that is not known, both outputs are as
// when they are apart. So does a format of fewer fields, each answer the
// one-shot's.

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <numeric>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "batch.h"
#include "calc_week.h"
#include "date_reader.h"
#include "format.h"
#include "input_format.h"
#include "names.h"
#include "quote.h"
#include "text_reader.h"
#include "written_date.h"

namespace {

void Check(bool holds) {
  if (!holds) {
    std::abort();
  }
}

// ---- A second reading of dates, by other means ----

bool Digit(char c) { return c >= '0' && c <= '9'; }
bool Blank(char c) { return c == ' ' || c == '\t'; }

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), Digit);
}

std::int64_t Floor(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Leap years, and the months' lengths as the rhyme has them.
bool GregorianLeap(std::int64_t year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}
bool JulianLeap(std::int64_t year) { return year % 4 == 0; }

std::int64_t Length(std::int64_t month, bool leap) {
  if (month == 2) {
    return leap ? 29 : 28;
  }
  return month == 4 || month == 6 || month == 9 || month == 11 ? 30 : 31;
}

// Day counts from 1970-01-01 (a Thursday): for the Gregorian years that
// std::chrono takes, its count; else by counting whole cycles of the calendar
// from the first of January 2000 (day 10957 Gregorian, 10970 Julian), then
// the years and the months one by one.
std::int64_t Counted(std::int64_t year, std::int64_t month, std::int64_t day, bool julian) {
  if (!julian && year >= -32767 && year <= 32767) {
    const std::chrono::year_month_day date{std::chrono::year{static_cast<int>(year)},
                                           std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    Check(date.ok());
    return std::chrono::sys_days{date}.time_since_epoch().count();
  }
  const std::int64_t cycle = julian ? 4 : 400;
  const std::int64_t cycles = Floor(year - 2000, cycle);
  std::int64_t days = (julian ? 10970 : 10957) + cycles * (julian ? 1461 : 146097);
  for (std::int64_t y = 2000 + cycles * cycle; y < year; ++y) {
    days += (julian ? JulianLeap(y) : GregorianLeap(y)) ? 366 : 365;
  }
  for (std::int64_t m = 1; m < month; ++m) {
    days += Length(m, julian ? JulianLeap(year) : GregorianLeap(year));
  }
  return days + day - 1;
}

std::int32_t Weekday(std::int64_t days) {  // 0 Sunday .. 6 Saturday
  return static_cast<std::int32_t>(((days % 7) + 7 + 4) % 7);
}

// ISO weeks: week 1 holds 4 January; a year has 53 when it begins on a
// Thursday, or on a Wednesday in a leap year.
std::int64_t WeekOneMonday(std::int64_t year) {
  const std::int64_t fourth = Counted(year, 1, 4, false);
  return fourth - (Weekday(fourth) + 6) % 7;
}
std::int64_t Weeks(std::int64_t year) {
  const std::int32_t first = Weekday(Counted(year, 1, 1, false));
  return first == 4 || (first == 3 && GregorianLeap(year)) ? 53 : 52;
}

// A text's day, or none when it is not a date under `reform`.
struct Second {
  bool triple = false;
  std::optional<std::int64_t> days;  // a real day
  std::int32_t week = -1;            // a triple's weekday, when it names a real date
};

// The value of decimal digits, or 2^40 for any beyond it.
std::int64_t Number(std::string_view digits) {
  return std::accumulate(
      digits.begin(), digits.end(), std::int64_t{0}, [](std::int64_t value, char c) {
        return std::min<std::int64_t>(value * 10 + (c - '0'), std::int64_t{1} << 40);
      });
}

// Three blank-separated numbers, each an optional sign and digits in the
// 32-bit range.
std::optional<std::array<std::int64_t, 3>> Triple(std::string_view text) {
  std::array<std::int64_t, 3> values{};
  std::size_t count = 0;
  std::size_t at = 0;
  while (true) {
    while (at < text.size() && Blank(text[at])) {
      ++at;
    }
    if (at == text.size()) {
      break;
    }
    std::size_t end = at;
    while (end < text.size() && !Blank(text[end])) {
      ++end;
    }
    std::string_view word = text.substr(at, end - at);
    const bool negative = word[0] == '-';
    if (word[0] == '+' || word[0] == '-') {
      word.remove_prefix(1);
    }
    if (!AllDigits(word) || count == 3) {
      return std::nullopt;
    }
    const std::int64_t value = negative ? -Number(word) : Number(word);
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
      return std::nullopt;
    }
    values[count++] = value;
    at = end;
  }
  if (count != 3) {
    return std::nullopt;
  }
  return values;
}

// Where a calendar date falls under `reform`: Julian when it comes before
// the reform's first Gregorian date, compared as (year, month, day).
bool BeforeReform(const Reform& reform, std::int64_t year, std::int64_t month, std::int64_t day) {
  return std::array<std::int64_t, 3>{year, month, day} <
         std::array<std::int64_t, 3>{reform.year, reform.month, reform.day};
}

// The calendar date's day under `reform`, checked: none for a day that is
// not in its calendar, or that the reform skipped.
std::optional<std::int64_t> CalendarDate(const Reform& reform, std::int64_t year,
                                         std::int64_t month, std::int64_t day) {
  if (month < 1 || month > 12) {
    return std::nullopt;
  }
  const bool old = BeforeReform(reform, year, month, day);  // a Julian date
  if (day < 1 || day > Length(month, old ? JulianLeap(year) : GregorianLeap(year))) {
    return std::nullopt;
  }
  const std::int64_t days = Counted(year, month, day, old);
  if (old && days >= reform.first) {
    return std::nullopt;  // in the gap
  }
  return days;
}

std::optional<std::int64_t> WeekDate(std::int64_t year, std::int64_t week, std::int64_t weekday) {
  if (week < 1 || weekday < 1 || weekday > 7 || week > Weeks(year)) {
    return std::nullopt;
  }
  return WeekOneMonday(year) + 7 * (week - 1) + weekday - 1;
}

std::optional<std::int64_t> OrdinalDate(std::int64_t year, std::int64_t ordinal) {
  if (ordinal < 1 || ordinal > (GregorianLeap(year) ? 366 : 365)) {
    return std::nullopt;
  }
  return Counted(year, 1, 1, false) + ordinal - 1;
}

Second Read(std::string_view text, const Reform& reform) {
  Second second;
  if (std::any_of(text.begin(), text.end(), Blank)) {
    second.triple = true;
    if (const auto values = Triple(text)) {
      const auto [year, month, day] = *values;
      if (month >= 1 && month <= 12 && day >= 1) {
        const bool old = BeforeReform(reform, year, month, day);  // a Julian date
        if (day <= Length(month, old ? JulianLeap(year) : GregorianLeap(year))) {
          const std::int64_t days = Counted(year, month, day, old);
          second.week = Weekday(days);
          if (!old || days < reform.first) {
            second.days = days;
          }
        }
      }
      if (second.week < 0) {
        second.week = 7;  // unchecked: a weekday, but none this reading can tell
      }
    }
    return second;
  }
  // The extended forms: [+-]Y-..., Y one or more digits, in the 32-bit range
  // (three or more, with no sign, in a calendar date).
  const std::size_t dash = text.find('-', 1);
  const bool sign = !text.empty() && (text[0] == '+' || text[0] == '-');
  if (dash != std::string_view::npos &&
      AllDigits(text.substr(sign ? 1 : 0, dash - (sign ? 1 : 0)))) {
    const std::string_view digits = text.substr(sign ? 1 : 0, dash - (sign ? 1 : 0));
    const std::int64_t magnitude = Number(digits);
    const std::int64_t year = text[0] == '-' ? -magnitude : magnitude;
    if (year < std::numeric_limits<std::int32_t>::min() ||
        year > std::numeric_limits<std::int32_t>::max()) {
      return second;
    }
    const std::string_view rest = text.substr(dash + 1);
    if (rest.size() == 5 && rest[0] == 'W' && AllDigits(rest.substr(1, 2)) && rest[3] == '-' &&
        Digit(rest[4])) {
      second.days = WeekDate(year, Number(rest.substr(1, 2)), Number(rest.substr(4, 1)));
    } else if (rest.size() == 3 && AllDigits(rest)) {
      second.days = OrdinalDate(year, Number(rest));
    } else if (const std::size_t next = rest.find('-'); next != std::string_view::npos) {
      const std::string_view month = rest.substr(0, next);
      const std::string_view day = rest.substr(next + 1);
      // A year of one or two digits and no sign is not guessed in a calendar date.
      if (AllDigits(month) && month.size() <= 2 && AllDigits(day) && day.size() <= 2 &&
          (sign || digits.size() >= 3)) {
        second.days = CalendarDate(reform, year, Number(month), Number(day));
      }
    }
    return second;
  }
  // The basic forms: exactly four year digits, no sign.
  if (text.size() == 8 && AllDigits(text)) {
    second.days = CalendarDate(reform, Number(text.substr(0, 4)), Number(text.substr(4, 2)),
                               Number(text.substr(6, 2)));
  } else if (text.size() == 7 && AllDigits(text)) {
    second.days = OrdinalDate(Number(text.substr(0, 4)), Number(text.substr(4, 3)));
  } else if (text.size() == 8 && AllDigits(text.substr(0, 4)) && text[4] == 'W' &&
             AllDigits(text.substr(5, 3))) {
    second.days =
        WeekDate(Number(text.substr(0, 4)), Number(text.substr(5, 2)), Number(text.substr(7, 1)));
  }
  return second;
}

// Texts that are never dates, whatever the calendar: each field out of
// range, wrong lengths and shapes, signs where none may stand, trailing
// text, a calendar date's year of two digits, and digits that are not ASCII
// ones.
constexpr std::array<std::string_view, 37> bad{
    "2014-13-01",
    "2014-00-10",
    "2014-09-31",
    "2014-09-00",
    "2014-02-29",
    "2014-W53-1",
    "2014-W00-1",
    "2014-W01-0",
    "2014-W01-8",
    "2014-366",
    "2014-000",
    "20141301",
    "2014W531",
    "2014000",
    "2014-9-27T12",
    "2014-09-27Z",
    "2014-09-2x",
    "27-09-14",
    "1-1-1",
    "14-09-27T10:15",
    "2014-009-27",
    "2014-09-027",
    "2014--09-27",
    "+20140927",
    "-2014W396",
    "+2014270",
    "201409",
    "2014",
    "2014-",
    "2014-W39",
    "2014-W396",
    "2147483648-01-01",
    "-2147483649-01-01",
    "\xef\xbc\x92\xef\xbc\x90\xef\xbc\x91\xef\xbc\x94-09-27",
    "2014 9",
    "2014 9 27 1",
    "2014 9 27x"};

// ---- The checks ----

// Every field that a format can show.
Format AllFields() {
  Format format;
  Check(CompileFormat("%A|%a|%u|%w|%d|%m|%Y|%F|%j|%G|%V|%%|%t.", format).empty());
  return format;
}

// Every field again, with flags and widths, and the fields that have them
// alone (the month names, %e %y %C %g %U %W %D).
Format Flags() {
  Format format;
  Check(CompileFormat("%B|%b|%OB|%Ob|%e|%y|%C|%g|%U|%W|%D|%^A|%#a|%-d|%_5j|%010F|%-Y|%12G|%_3V|"
                      "%-u|%3w|%^Ob|%5%",
                      format)
            .empty());
  return format;
}

// The batch's quick reading of any line (CommonDates) against the reader's:
// the line alone, and the line with more after it (so that both ways of
// reading it, the bytes one by one and the words, are taken). It reads
// exactly the lines of its two forms that the reader reads as a real
// Gregorian day, and gives their fields as the reader's day gives them.
void CheckDates(std::string_view text, const Day& day, const Reform& reform) {
  static const Format all = AllFields();
  std::uint32_t values[3] = {};
  bool form = false;
  if (text.size() == 10 && AllDigits(text.substr(0, 4)) && text[4] == '-' &&
      AllDigits(text.substr(5, 2)) && text[7] == '-' && AllDigits(text.substr(8, 2))) {
    form = true;
    values[0] = static_cast<std::uint32_t>(Number(text.substr(0, 4)));
    values[1] = static_cast<std::uint32_t>(Number(text.substr(5, 2)));
    values[2] = static_cast<std::uint32_t>(Number(text.substr(8, 2)));
  } else {
    // One to four digits, a space, one or two, a space, one or two.
    form = true;
    std::size_t at = 0;
    for (std::size_t i = 0; i < 3 && form; ++i) {
      std::size_t end = at;
      while (end < text.size() && Digit(text[end])) {
        ++end;
      }
      form = end > at && end - at <= (i == 0 ? 4U : 2U) &&
             (i == 2 ? end == text.size() : end < text.size() && text[end] == ' ');
      values[i] = static_cast<std::uint32_t>(Number(text.substr(at, end - at)));
      at = end + 1;
    }
  }
  const bool real = form && day.problem == Problem::none && day.real &&
                    !BeforeReform(reform, values[0], values[1], values[2]);
  for (const std::string_view after : {std::string_view(""), std::string_view("2014-09-27\n")}) {
    std::string line(text);
    line += '\n';
    line += after;
    std::array<QuickDate, 2> dates{};
    const std::size_t count = CommonDates(line, reform, std::span(dates).first(1));
    Check(count == (real ? 1 : 0));
    if (count == 0) {
      continue;
    }
    const QuickDate& date = dates[0];
    Check(date.size == text.size() + 1 && date.week == day.week && date.year == values[0] &&
          date.month == values[1] && date.day == values[2]);
    const Fields quick = GregorianFields(all, date.year, date.month, date.day, date.week);
    const Fields full = DayFields(all, day, reform);
    Check(quick.week == full.week && quick.year == full.year && quick.month == full.month &&
          quick.day == full.day && quick.isoyear == full.isoyear && quick.isoweek == full.isoweek);
    // %j: the batch takes the long way in the reform's year and before it.
    Check(std::int64_t{date.year} <= reform.year || quick.yday == full.yday);
  }
}

constexpr std::array<const Reform*, 3> reforms{&gregorian, &rome, &julian};

// The day of the Gregorian date of a shortcut, as the reader gives it.
bool SameDate(const QuickDate& date, const Day& day) {
  return day.problem == Problem::none && day.real && day.week == date.week &&
         day.days == DaysFromGregorian(date.year, date.month, date.day);
}

// The batch's shortcuts through the readers, against them, on `text` (no
// blanks around it, not empty): the written dates' (ReadWritten) in English
// and in a language the text picks, and that of the plain input formats
// (ReadPlainDay). Where they take a line, the day, its problem and the
// reason are the reader's.
void CheckShortcuts(std::string_view text) {
  static const std::vector<WrittenNames> names = [] {
    std::vector<WrittenNames> all(languages.size());
    std::ranges::transform(languages, all.begin(), MakeWrittenNames);
    return all;
  }();
  static const std::vector<InputFormats> numeric = [] {
    std::vector<InputFormats> all;
    all.reserve(5);
    for (const std::string_view given :
         {"%d/%m/%Y", "%Y-%m-%d", "%e.%m.%Y", "%m %d %Y", "%d%m%Y"}) {
      InputFormats formats;
      formats.formats.emplace_back();
      Check(CompileInputFormat(given, formats.formats.back()).empty() &&
            formats.formats.back().plain);
      SetInputNames(formats, English());
      all.push_back(std::move(formats));
    }
    return all;
  }();
  const std::size_t picked = (text.size() + static_cast<unsigned char>(text[0])) % languages.size();
  for (const Reform* reform : reforms) {
    for (const std::size_t l : {std::size_t{0}, picked}) {
      InputFormats words;
      SetInputNames(words, languages.at(l));
      std::string why;
      const Day expected = ReadDay(text, words, *reform, why);
      WrittenDay read;
      read.day = Day{Problem::year, true, 1, 1};  // none of ReadWritten's: it must set every field
      std::string reason = "left over";
      const Written written = ReadWritten(text, names.at(l), *reform, read, reason);
      const Day& day = read.day;
      switch (written) {
        case Written::left:
          break;
        case Written::date:
          Check(SameDate(read.date, expected));
          break;
        case Written::day:
        case Written::explained:
          Check(day.problem == expected.problem && day.real == expected.real &&
                day.days == expected.days && day.week == expected.week);
          if (written == Written::explained) {
            Check(day.problem != Problem::none &&
                  Explain(read.reading, day.problem, *reform) == why);
          } else {
            Check(day.problem == Problem::none || reason == why);
          }
          break;
      }
    }
    for (const InputFormats& formats : numeric) {
      QuickDate date{};
      if (ReadPlainDay(text, formats, *reform, date)) {
        std::string why;
        Check(SameDate(date, ReadDay(text, formats, *reform, why)));
      }
    }
  }
}

// The input's first line as a format: when it is one, every day it writes
// ends with a line feed within LineBound, and the bytes after that bound
// are untouched: the days at the ends of the years read and
// around year 0, under each calendar.
void CheckFormat(std::string_view input) {
  const std::string_view text = input.substr(0, std::min(input.find('\n'), std::size_t{512}));
  Format format;
  if (!CompileFormat(text, format).empty()) {
    return;
  }
  const Slots slots = MakeSlots(languages[text.size() % languages.size()]);
  for (const std::string_view date :
       {"2014-09-27", "-2147483648-01-01", "2147483647-12-31", "0-1-1", "-1-12-31", "2014 9 40"}) {
    for (const Reform* reform : reforms) {
      const Day day = Resolve(ReadDate(date, true), *reform);
      if (format.dated && !day.real) {
        continue;
      }
      // Bytes past the bound that must stay as they are.
      const std::size_t bound = LineBound(format);
      std::vector<char> line(bound + 64, '\x5a');
      const char* end = WriteFields(line.data(), format, slots, DayFields(format, day, *reform));
      Check(end > line.data() && end <= line.data() + bound && end[-1] == '\n');
      Check(std::all_of(line.begin() + static_cast<std::ptrdiff_t>(bound), line.end(),
                        [](char c) { return c == '\x5a'; }));
    }
  }
  // The stamped answer to a Gregorian date, where the format has one, is
  // the line that the format's pieces write.
  const Stamps stamps = MakeStamps(format, slots);
  if (!DayStampable(stamps)) {
    return;
  }
  for (const std::array<std::uint32_t, 3> date :
       {std::array<std::uint32_t, 3>{2014, 9, 27}, {0, 1, 1}, {9999, 12, 31}, {1600, 2, 29}}) {
    const auto [year, month, day] = date;
    const auto week = static_cast<std::uint32_t>(Weekday(
        DaysFromGregorian(year, static_cast<std::int32_t>(month), static_cast<std::int32_t>(day))));
    std::vector<char> pieces(LineBound(format));
    std::vector<char> copied(std::max(LineBound(format), stampsize));
    const char* end =
        WriteFields(pieces.data(), format, slots, GregorianFields(format, year, month, day, week));
    const char* stampend = WriteStampedDay(copied.data(), stamps, year, month, day, week);
    Check(std::string_view(pieces.data(), static_cast<std::size_t>(end - pieces.data())) ==
          std::string_view(copied.data(), static_cast<std::size_t>(stampend - copied.data())));
  }
}

// The reader against the second reading, and the quick path against both.
void CheckText(std::string_view text) {
  for (const Reform* reform : reforms) {
    const Reading reading = ReadDate(text, true);
    const Day day = Resolve(reading, *reform);
    const Second second = Read(text, *reform);
    if (second.triple) {
      Check((day.problem == Problem::none) == (second.week >= 0));
      if (second.week >= 0 && second.week < 7) {
        Check(day.week == second.week);
        Check(day.real == second.days.has_value());
        Check(!day.real || day.days == *second.days);
      }
    } else {
      Check((day.problem == Problem::none) == second.days.has_value());
      if (second.days) {
        Check(day.real && day.days == *second.days && day.week == Weekday(day.days));
      }
    }
    if (day.problem == Problem::none) {
      Check(std::find(bad.begin(), bad.end(), text) == bad.end());
    }
    // The reader of words, in front of it, gives the same answer wherever it
    // does; it is total over any bytes, here and in the batch below.
    const Answer answer = ReadText(text, true, *reform, English());
    if (day.problem == Problem::none) {
      Check(answer.why.empty() && answer.day.week == day.week && answer.day.real == day.real &&
            (!day.real || answer.day.days == day.days));
    }
    // The quick path: the text and a line feed, as a batch line.
    std::string line(text);
    line += '\n';
    std::array<std::uint8_t, 1> week{};
    const std::size_t quick = CommonWeekdays(line, *reform, week);
    const bool common = text.size() == 10 && AllDigits(text.substr(0, 4)) && text[4] == '-' &&
                        AllDigits(text.substr(5, 2)) && text[7] == '-' &&
                        AllDigits(text.substr(8, 2));
    const bool gregorianday = common && day.problem == Problem::none &&
                              !BeforeReform(*reform, Number(text.substr(0, 4)),
                                            Number(text.substr(5, 2)), Number(text.substr(8, 2)));
    Check(quick == (gregorianday ? 1 : 0));
    Check(quick == 0 || week[0] == day.week);
    CheckDates(text, day, *reform);
  }
}

// Blanks around a line, and a carriage return before its line feed, as the
// batch takes them off.
std::string_view Trimmed(std::string_view line) {
  if (!line.empty() && line.back() == '\r') {
    line.remove_suffix(1);
  }
  while (!line.empty() && Blank(line.back())) {
    line.remove_suffix(1);
  }
  while (!line.empty() && Blank(line.front())) {
    line.remove_prefix(1);
  }
  return line;
}

// A text as a message shows it, escaped byte by byte: printable ASCII as it
// is, a backslash doubled, every other byte \xNN.
std::string Escaped(std::string_view text) {
  std::string shown;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f) {
      shown += byte == '\\' ? std::string("\\\\") : std::string(1, c);
    } else {
      constexpr std::string_view hex = "0123456789abcdef";
      shown += "\\x";
      shown += hex[byte / 16];
      shown += hex[byte % 16];
    }
  }
  return shown;
}

// The batch loop on `input` under `reform`, the input handed over in pieces
// whose sizes turn through a list from `turn` on.
void CheckBatch(std::string_view input, const Reform& reform, std::size_t turn) {
  // The lines and what each must give: the reader's name, or nothing. A
  // byte-order mark at the very start is no part of the first line.
  std::string_view body = input;
  if (body.starts_with("\xef\xbb\xbf")) {
    body.remove_prefix(3);
  }
  std::vector<std::string_view> lines;
  for (std::size_t at = 0; at < body.size();) {
    const std::size_t feed = std::min(body.find('\n', at), body.size());
    lines.push_back(body.substr(at, feed - at));
    at = feed + 1;
  }
  std::string expected;
  std::size_t bads = 0;
  for (const std::string_view line : lines) {
    const std::string_view text = Trimmed(line);
    if (line.size() > longest) {
      ++bads;
    } else if (!text.empty()) {
      const Answer answer = ReadText(text, true, reform, English());
      if (answer.why.empty()) {
        expected += English().full[static_cast<std::size_t>(answer.day.week)];
      } else {
        ++bads;
      }
    }
    expected += '\n';
  }

  constexpr std::array<std::size_t, 8> pieces{1, 2, 7, 11, 12, 64, 4096, 1 << 20};
  const auto run = [&](const Format& format, const Language& language, Places places,
                       std::string& out, std::string& err) {
    std::size_t at = 0;
    const Source read = [&](char* buffer, std::size_t size) {
      const std::size_t count = std::min({size, input.size() - at, pieces[turn++ % pieces.size()]});
      std::memcpy(buffer, input.data() + at, count);
      at += count;
      return Got{count, 0};
    };
    std::ostringstream outs;
    std::ostringstream errs;
    // No input formats: the reader of dates as written, in the language's names, as the
    // command line sets it up.
    InputFormats words;
    SetInputNames(words, language);
    const int status = Batch(read, "fuzz", reform, format, language, outs, errs, places, words);
    Check(at == input.size());
    out = outs.str();
    err = errs.str();
    return status;
  };
  std::string out;
  std::string err;
  const int status = run(Format{}, English(), Places::two, out, err);
  Check(out == expected);
  Check(static_cast<std::size_t>(std::count(err.begin(), err.end(), '\n')) == bads);
  Check(status == (bads > 0 ? 1 : 0));

  // Every field, in a language chosen by the input, with flags and widths or
  // without: each answer the one that the one-shot writes from the reader's
  // day, or an empty line and a message.
  static const Format plainfields = AllFields();
  static const Format withflags = Flags();
  const Format& all = input.size() % 2 == 0 ? plainfields : withflags;
  const Language& language = languages[input.size() % languages.size()];
  std::string answers;
  std::size_t refused = 0;
  for (const std::string_view line : lines) {
    const std::string_view text = Trimmed(line);
    const Answer answer = ReadText(text, true, reform, language);
    const Day& day = answer.day;
    if (line.size() <= longest && !text.empty() && answer.why.empty() && day.real) {
      std::stringbuf one;
      Check(WriteDay(one, all, day, reform, language));
      answers += one.str();
    } else {
      answers += '\n';
      refused += line.size() > longest || !text.empty() ? 1U : 0U;
    }
  }
  std::string apart;
  std::string messages;
  Check(run(all, language, Places::two, apart, messages) == (refused > 0 ? 1 : 0));
  Check(apart == answers);
  Check(static_cast<std::size_t>(std::count(messages.begin(), messages.end(), '\n')) == refused);
  // Each message word for word: the line's text escaped byte by byte here,
  // quoted and cut, and the reason the reader gives.
  std::string worded;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    const std::string_view text = Trimmed(line);
    if (line.size() <= longest && text.empty()) {
      continue;
    }
    const Answer answer = ReadText(text, true, reform, language);
    std::string reason = "line too long";
    const std::string_view shown = line.size() > longest ? line.substr(0, cutoff) : text;
    if (line.size() <= longest) {
      if (!answer.why.empty()) {
        reason = answer.why;
      } else if (!answer.day.real) {
        reason = "not a real day, so it has no date fields";
      } else {
        continue;
      }
    }
    const bool cut = line.size() > longest || shown.size() > cutoff;
    worded += "weekday: fuzz:" + std::to_string(i + 1) + ": invalid date '" +
              Escaped(shown.substr(0, cutoff)) + (cut ? "...'" : "'") + ": " + reason + "\n";
  }
  Check(worded == messages);
  // Where both outputs are one place, each message comes right after the
  // answer to its line (the empty one); where that is not known, the two
  // outputs are as when they are apart.
  std::string together;
  std::size_t next = 0;  // in `messages`
  for (std::size_t at = 0, number = 1; at < apart.size(); ++number) {
    const std::size_t feed = apart.find('\n', at);
    together.append(apart, at, feed + 1 - at);
    at = feed + 1;
    const std::string head = "weekday: fuzz:" + std::to_string(number) + ":";
    if (messages.compare(next, head.size(), head) == 0) {
      const std::size_t end = messages.find('\n', next);
      together.append(messages, next, end + 1 - next);
      next = end + 1;
    }
  }
  Check(next == messages.size());
  std::string one;
  std::string none;
  run(all, language, Places::one, one, none);
  Check(one == together && none.empty());
  std::string unknown;
  std::string unknownerr;
  run(all, language, Places::unknown, unknown, unknownerr);
  Check(unknown == apart && unknownerr == messages);

  // Formats of fewer fields, one picked by the input: the answers stamped
  // 16, 32 or 64 bytes a line, with each set of the date's fields (the
  // calendar's, the day of the year, the ISO week), each the one-shot's.
  static const std::array<Format, 7> some = [] {
    std::array<Format, 7> formats{};
    const std::array<std::string_view, 7> texts{
        "%G-W%V-%u %j", "%F %A", "%j", "%V %a", "%d.%m.%Y", "%Y %G", "%A, %d %m %Y (%j) %G-W%V %A"};
    for (std::size_t i = 0; i < texts.size(); ++i) {
      Check(CompileFormat(texts[i], formats.at(i)).empty());
    }
    return formats;
  }();
  const Format& format = some[(input.size() + turn) % some.size()];
  std::string shown;
  for (const std::string_view line : lines) {
    const std::string_view text = Trimmed(line);
    const Answer answer = ReadText(text, true, reform, language);
    std::stringbuf written;
    if (line.size() <= longest && !text.empty() && answer.why.empty() &&
        WriteDay(written, format, answer.day, reform, language)) {
      shown += written.str();
    } else {
      shown += '\n';
    }
  }
  std::string few;
  std::string ignored;
  run(format, language, Places::two, few, ignored);
  Check(few == shown);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  static const bool table = [] {
    for (const std::string_view text : bad) {
      for (const Reform* reform : reforms) {
        Check(Resolve(ReadDate(text, true), *reform).problem != Problem::none);
        Check(!ReadText(text, true, *reform, English()).why.empty());
      }
    }
    return true;
  }();
  Check(table);
  for (std::size_t at = 0; at < input.size();) {
    const std::size_t feed = std::min(input.find('\n', at), input.size());
    const std::string_view line = input.substr(at, feed - at);
    Check(Escape(line) == Escaped(line));
    if (line.size() <= 256) {  // longer ones are no date of any form
      CheckText(line);
      if (!Unblanked(line).empty()) {
        CheckShortcuts(Unblanked(line));
      }
      if (Trimmed(line) != line) {
        CheckText(Trimmed(line));
      }
    }
    at = feed + 1;
  }
  CheckFormat(input);
  CheckBatch(input, gregorian, size);
  CheckBatch(input, rome, size + 3);
  return 0;
}
