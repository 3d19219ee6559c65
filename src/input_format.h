#ifndef WEEKDAY_INPUT_FORMAT_H
#define WEEKDAY_INPUT_FORMAT_H

// Input formats (-i): a date read by a strptime-style format. Each format is
// checked once, before any text is read, into a list of literal runs, runs
// of blanks and fields; each text is then one pass over that list.
//
//   %Y %G      a year, an ISO week-numbering year: digits with an optional
//              sign; four digits at most when a number follows directly
//   %C %y %g   the century, the year in it, the ISO year's last two digits;
//              %y without %C (and %g) is 1969..2068 (69..99 the 1900s)
//   %m %B %b %h  the month: a number; a month name of any form, full or
//              abbreviated, in English or the language
//   %d %e      the day of the month (%e may have a blank before it)
//   %j         the day of the year in the calendar in force
//   %A %a %u %w  the weekday: a name, full or abbreviated; 1..7 from Monday;
//              0..6 from Sunday
//   %V %U %W   the ISO week, the week from Sunday, from Monday (as strftime)
//   %F %D      %Y-%m-%d, %m/%d/%y
//   %H %I %M %S %p %z %Z %T %R  a time and a zone, checked and passed over;
//              %p English's AM or PM, or the language's (its locale's am_pm)
//   %n %t ' '  a run of blanks, none or more; %% a '%'
//
// Flags (- _ 0 ^ #), a width and E or O may come between '%' and the letter,
// as strftime's: a width or '_' lets blanks come before the field, and a
// width lets a number have that many digits. Names are read whatever their
// case (Latin with diacritics, Greek, Cyrillic), an abbreviation with or
// without its dot. Every field of a text must agree with the day it names.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calendar.h"
#include "date_reader.h"
#include "names.h"

struct InputPiece {
  char field = 0;         // the letter; 0 for a literal run, ' ' for a run of blanks
  bool padded = false;    // blanks may come before the field
  bool nodot = false;     // a name without an abbreviation's dot: a dot follows in the format
  std::size_t most = 0;   // a number's most digits, 0 for any number of them
  std::size_t start = 0;  // a literal run: where it is in the format's literals
  std::size_t size = 0;
};

struct InputFormat {
  std::string text;      // as given, for messages
  std::string literals;  // the literal runs' bytes
  std::vector<InputPiece> pieces;
  bool plain = false;  // literal runs, blanks, and %Y, %m and %d (or %e) once each: nothing else
};

// A name as it is looked for: folded (FoldName), and what it names (a
// weekday 0 Sunday .. 6 Saturday, a month 1..12).
struct Name {
  std::string folded;
  std::int32_t value = 0;
  bool dotted = false;  // an abbreviation's dot ends it
};

struct InputFormats {
  std::vector<InputFormat> formats;  // tried in turn: none means the ISO reader
  std::vector<Name> weekdays;        // English and the language's, the longest first
  std::vector<Name> months;
  std::size_t longest = 0;                // the longest name, in bytes
  const Language* language = &English();  // with no formats, the reader of words reads its names
};

// The most bytes of any name of any language.
inline constexpr std::size_t longestname = 64;

// `text` folded into `out` (as many bytes), letter by letter as the reader
// of words folds a name (words.h's FoldLetter): A..Z, and the capitals of
// Latin-1, Latin Extended-A and the Romanian letters of Extended-B, of Greek
// (final sigma as sigma, a vowel without its tonos) and of Cyrillic, each to
// its small letter of the same UTF-8 length. Any other byte is copied.
void FoldName(std::string_view text, char* out);

// Checks `text` and makes it a format. An empty message when it is good;
// else what is wrong, for an error line.
std::string CompileInputFormat(std::string_view text, InputFormat& format);

// The names the formats read: English and `language`'s.
void SetInputNames(InputFormats& formats, const Language& language);

// The day that `text` names under `reform`: read by the first of `formats`
// that reads it whole as a real day whose fields agree, or with no formats
// by the reader of dates as people write them (text_reader.h: the ISO
// reader's forms and three numbers first). When none
// does, the day has a problem and `why` says what is wrong (for the format
// that came furthest).
Day ReadDay(std::string_view text, const InputFormats& formats, const Reform& reform,
            std::string& why);

#endif
