#ifndef WEEKDAY_WRITTEN_DATE_H
#define WEEKDAY_WRITTEN_DATE_H

// The commonest written dates of a batch, read in one pass over the line:
// a shortcut through the reader of written dates (text_reader.h), not a
// second reader. It takes a line only where it is sure of what that reader
// makes of it, and leaves every other line to it:
//
//   names      a day, a month's name and a year, a weekday's name before
//              them, a time and a zone after them, blanks and commas between:
//              27 September 2014, 27. September 2014, Sat, 27 Sep 2014
//              10:15:00 +0200 (names looked up in a table made once)
//   date-times YYYY-MM-DD, 'T' or a blank, hh:mm[:ss[.f]], Z or an offset:
//              2014-09-27T10:15:00+02:00
//   dots       D.M.Y: 27.09.2014
//
// and, for the input formats (-i), a shortcut through ReadDay for those of
// numbers alone (ReadPlainDay).
//
// Where it takes a line, the day (or the problem) and the reason are the
// reader's.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "calendar.h"
#include "date_reader.h"
#include "input_format.h"
#include "names.h"

// A name the shortcut knows: its folded text, the hash of it, what it names.
struct WrittenName {
  std::string_view text;  // empty: a free slot
  std::uint32_t hash = 0;
  std::int16_t weekday = -1;  // 0 Sunday .. 6 Saturday, or -1
  std::int16_t month = 0;     // 1..12, or 0
};

// The names of English and of one language that the reader takes for a
// weekday's or a month's name alone (Classify), hashed into an open table.
struct WrittenNames {
  std::array<WrittenName, 512> slots{};
  bool timedot = false;  // the language's times may have dots: left to the reader
};

// The table of `language`'s names and English's.
WrittenNames MakeWrittenNames(const Language& language);

// What ReadWritten made of a line.
enum class Written : std::uint8_t {
  left,       // nothing: the line is the reader's
  date,       // a real Gregorian day of the years 0..9999, as CommonDates gives it
  day,        // any other day, or a problem and the reader's reason for it
  explained,  // a day with a problem that the reader explains by a reading (Explain)
};

// What it read of a line: one of these, as `Written` says.
struct WrittenDay {
  QuickDate date{};  // its `size` unset
  Day day;
  Reading reading;
};

// Reads `text` (no blanks around it, not empty) under `reform`, as the
// reader of written dates does with the names of `names` (and as ReadDay
// does with no input formats). Where the day is one that GregorianDay
// (common_date.h) takes, it goes to `read.date` (its fields and weekday);
// else to `read.day`, and where that has a problem either `why` says what
// the reader says of it, or `read.reading` is the reading that the reader
// explains.
Written ReadWritten(std::string_view text, const WrittenNames& names, const Reform& reform,
                    WrittenDay& read, std::string& why);

// A shortcut through ReadDay for the commonest formats: where the first of
// `formats` is plain and reads `text` whole as a real Gregorian day of the
// years 0..9999 that GregorianDay (common_date.h) takes, that day's date and
// weekday go to `date` (its size unset) and it returns true; false leaves the
// text to ReadDay, which gives the same day where this gives one.
bool ReadPlainDay(std::string_view text, const InputFormats& formats, const Reform& reform,
                  QuickDate& date);

#endif
