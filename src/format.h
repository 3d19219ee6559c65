#ifndef WEEKDAY_FORMAT_H
#define WEEKDAY_FORMAT_H

// Output formats: a day written by a strftime-style format. The format is
// checked once, before any date is read, into a list of pieces (runs of
// literal text and fields); each day is then one pass over that list, its
// digits and names copied from tables.
//
//   %A %a  the weekday's name, abbreviated name
//   %B %b %h  the month's name, abbreviated name, as a date has it
//   %OB %Ob %Oh  the same standing alone (a calendar's title: Russian
//          Сентябрь, where a date has сентября)
//   %u %w  the weekday's number: 1..7 from Monday; 0..6 from Sunday
//   %d %m  the day, the month: two digits
//   %e     the day: two places, a blank before a single digit
//   %Y     the year: at least four digits, '-' before a negative year and
//          '+' before one above 9999 (ISO 8601's expanded years)
//   %C %y  the century (the year divided by 100, rounded down: -1 for the
//          years -100..-1) and the year in it, 00..99, two digits
//   %F %D  %Y-%m-%d, %m/%d/%y
//   %j     the day of the year: three digits
//   %U %W  the week of the year, two digits, the weeks from Sunday (%U)
//          or Monday (%W): 00 before the year's first such day, which
//          begins week 01
//   %G %V  the ISO week-numbering year (as %Y) and week: two digits
//   %g     the ISO year in its century, as %y
//   %n %t %%  a line feed, a tab, a '%'
//
// Between '%' and the letter may come GNU strftime's flags and a width:
// '-' no padding, '_' blanks, '0' zeros, '^' and '#' the name in capitals
// (by the C library's towupper), then a width of up to `widest` places,
// counted in characters, that a number fills with zeros after its sign
// (blanks with '_' or '-', and for %e), anything else with blanks (zeros
// with '0'). With a flag or a width, %Y %G and %F are the C library's: the
// year's digits as they are, '-' before a negative one ("%-Y" writes 5 for
// the year 5, "%_F" writes 5-01-01).
//
// %d %m %Y %F %j %e %C %y %D %U %W %B %b show the day in the calendar in
// force under the reform (Julian before its first Gregorian day); %G %V %g
// %u are ISO's weeks, in the proleptic Gregorian calendar.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "calendar.h"
#include "date_reader.h"
#include "names.h"

// How a field with flags or a width is written: its letter, the padding
// ('-', '_', '0' or 0 for the field's own), in capitals or not, a month's
// name standing alone (%OB) or not, and the width (0 for none).
struct Spec {
  char letter = 0;
  char pad = 0;
  bool capitals = false;
  bool alone = false;
  std::uint16_t width = 0;
};

// The widest width a format may give.
inline constexpr std::uint16_t widest = 1024;

// A piece's field: a letter for those written the quick way (%A %a %u %w
// %d %m %Y %F %j %G %V, without flags or a width), `flagged` for any other
// (its spec tells it), 0 for none.
inline constexpr char flagged = '*';

// A field and the literal text that follows it (%n %t %% included, and the
// line's feed at the end), up to 16 bytes, held here so that it is copied
// in one piece. A longer text takes pieces of its own.
struct Piece {
  char field = 0;
  std::uint8_t size = 0;  // the text's bytes
  std::array<char, 16> text{};
  Spec spec{};  // a flagged field's
};

// The default format's one piece: the weekday's name and a line feed.
inline constexpr Piece plain{'A', 1, {'\n'}};

struct Format {
  std::string text = "%A";
  std::vector<Piece> pieces = std::vector<Piece>(1, plain);
  bool dated = false;    // a field beyond the weekday's: it needs a real day
  bool ordinal = false;  // %j: the day of the year in force
  bool iso = false;      // %G or %V: the ISO week
};

// Checks `text` and makes it a format. An empty message when it is good;
// else what is wrong, for an error line.
std::string CompileFormat(std::string_view text, Format& format);

// A language's names, each in a slot of its own of fixed size and followed
// by a line feed, so that one copy of the whole slot writes it. For the
// flagged fields, every name of every form, as it is and in capitals, with
// its size in bytes and in characters.
inline constexpr std::size_t slot = 32;
static_assert(std::max(LongestName(), LongestMonth()) < slot,
              "every name and a line feed fit in a slot");
struct NameSlot {
  std::array<char, slot> bytes{};
  std::uint8_t size = 0;
  std::uint8_t characters = 0;
};
// The forms of the names, in the order of `Slots::names`.
enum class NameForm : std::uint8_t {
  weekday,
  shortweekday,
  month,
  shortmonth,
  datemonth,
  shortdatemonth
};
struct Slots {
  std::array<std::array<char, slot>, 7> full{};
  std::array<std::array<char, slot>, 7> abbreviated{};
  std::array<std::uint8_t, 7> fullsizes{};
  std::array<std::uint8_t, 7> abbreviatedsizes{};
  std::array<std::array<std::array<NameSlot, 12>, 6>, 2> names{};  // [in capitals][form][index]
};
Slots MakeSlots(const Language& language);

// What a format shows of a day; only the fields that the format uses are
// filled in, the others are 0.
struct Fields {
  std::int32_t week = 0;   // 0 Sunday .. 6 Saturday
  std::int64_t year = 0;   // the date in the calendar in force
  std::int32_t month = 0;  // 1..12
  std::int32_t day = 0;    // 1..31
  std::int32_t yday = 0;   // the day of the year in force, 1..366
  std::int64_t isoyear = 0;
  std::int32_t isoweek = 0;  // 1..53
};

// The fields of `day` under `reform`: a real day's, or the weekday alone of
// an unchecked triple (the format must then not be dated).
Fields DayFields(const Format& format, const Day& day, const Reform& reform);

// The same for the real Gregorian date year-month-day of the years 0..9999,
// whose weekday is `week`, when its year is Gregorian from its first of
// January on under the reform (or the format has no %j): the same fields as
// DayFields of that day, computed from tables.
Fields GregorianFields(const Format& format, std::uint32_t year, std::uint32_t month,
                       std::uint32_t day, std::uint32_t week);

// The most bytes that WriteFields may store for one day, line feed included.
std::size_t LineBound(const Format& format);

// Writes `fields` by `format`, its line feed included, from `at` on, in the names of
// `slots`; returns the end of the line. Up to LineBound(format) bytes from `at`
// on may be stored, beyond the line's end too.
char* WriteFields(char* at, const Format& format, const Slots& slots, const Fields& fields);

// A format's answers to the commonest lines, made once: for each weekday its
// whole line as the format writes it, names, weekday numbers, literal text
// and line feed in place, and where each field of the date goes in it (the
// widths of a date of the years 0..9999, the ISO year's too), so that an
// answer is one copy of its weekday's line and a few numbers written into
// it. Usable where every such line fits in `stampsize` bytes, no field of
// the date comes twice and none is flagged.
inline constexpr std::size_t stampsize = 64;
inline constexpr std::string_view stamped = "dmYFjGV";  // the fields of the date
struct Stamps {
  std::array<std::array<char, stampsize>, 7> lines{};
  std::array<std::uint8_t, 7> sizes{};
  // How much of each line is copied: 16, 32 or 64, its size at least; 0
  // where the stamps are not usable.
  std::uint8_t width = 0;
  std::uint8_t fields = 0;  // which fields of `stamped` the format has, a bit each
  std::array<std::array<std::uint8_t, stamped.size()>, 7> offsets{};  // where, by weekday
};
Stamps MakeStamps(const Format& format, const Slots& slots);

// Answers the lines that CommonDates reads (date_reader.h), from the start
// of `text` on, in the same pass as it reads them, while they come and while
// an answer has room before `limit` (the most bytes one takes): each as
// WriteFields writes GregorianFields of it, one after another from `at` on,
// by `stamps` where they are usable. With %j a day of the reform's year or
// before it stops too, as one whose year may have begun in the Julian
// calendar. Returns where the answers end, how many lines were answered, how
// many bytes of `text` they took, and whether it stopped for want of room.
struct Answered {
  char* end;
  std::size_t lines;
  std::size_t bytes;
  bool full;
};
Answered WriteCommonLines(char* at, const char* limit, const Format& format, const Slots& slots,
                          const Stamps& stamps, std::string_view text, const Reform& reform);

// Whether WriteStampedDay can answer by `stamps`: they are usable and the
// format has none of %j, %G and %V.
constexpr bool DayStampable(const Stamps& stamps) {
  return stamps.width != 0 && (stamps.fields & 0x70U) == 0;
}

// Writes the answer to the real Gregorian date year-month-day of the years
// 0..9999, whose weekday is `week`, by `stamps` (DayStampable): the same
// line as WriteFields writes of GregorianFields of it, from `at` on; returns
// its end. Up to stampsize bytes from `at` on are stored.
char* WriteStampedDay(char* at, const Stamps& stamps, std::uint32_t year, std::uint32_t month,
                      std::uint32_t day, std::uint32_t week);

// Writes `day` by `format` and a line feed to `out`, in `language`'s names.
// False, with nothing written, when the format needs a real day and `day`
// is an unchecked triple that names none. `out` may have failed: its own
// state tells that.
bool WriteDay(std::streambuf& out, const Format& format, const Day& day, const Reform& reform,
              const Language& language);

#endif
