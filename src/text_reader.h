#ifndef WEEKDAY_TEXT_READER_H
#define WEEKDAY_TEXT_READER_H

// Reading a date as people and programs write it: the reader behind the
// one-shot date, each line of the batch and the grids' date. What the ISO
// reader (date_reader.h) reads goes through it first, unchanged; anything
// else is split into words (words.h) and put together in one step:
//
//   ISO dates     a date of any form ReadDate reads, then optionally 'T'
//                 ('t') or blanks and a time, basic after 'T' only:
//                 2014-09-27T10:15Z, 20140927T101500Z, 20140927 10:15; seven
//                 or eight digits where no month is named are a basic date
//                 (20140927 Sat); nothing is written on to one
//   names         a month's name, English or the language's, any form of
//                 it, with a day and a year in any order the language
//                 writes them: 27 September 2014, Sep 27, 2014, 2014. szept.
//                 27., the 27th of September, 2014; a particle only in its
//                 place ("the" before the day, Lithuanian "m." after the
//                 year), once; a year with a sign: Fri Jan 01 -0001
//   numbers       D.M.Y or Y.M.D with dots (27.09.2014, 2014.09.27.), and
//                 Y/M/D with a year of four digits first
//   a weekday     its name anywhere, checked against the date's
//   a time        h:mm, h:mm:ss, a fraction after '.' or ',', am or pm after
//                 it (not after Z), then a zone: Z, +hh:mm, +hhmm, +hh, or a
//                 zone's name; every field checked, and the date is the one
//                 written (the zone never moves it)
//   today, yesterday, tomorrow   alone: the days in the local time zone
//
// A year has three digits at least, a day one or two: a two-digit year,
// and a day and a month that could each be the other (27/09/2014), are
// errors that say which input format (-i) would read them. Nothing is
// guessed and no word is dropped: an unknown word, a field twice, a missing
// year, day or month are errors.

#include <string>
#include <string_view>

#include "calendar.h"
#include "date_reader.h"
#include "names.h"

struct Answer {
  Day day;             // the day, when `why` is empty
  std::string why;     // else what is wrong, in a few words for a message
  bool plain = false;  // nothing more said than that it is no date, or that text follows one
};

// What ReadText reads where the ISO reader found no date in `text`, as
// `first` tells.
Answer ReadWords(std::string_view text, const Reading& first, const Reform& reform,
                 const Language& language);

// Reads the whole of `text` (no blanks around it) under `reform`, the names
// in English and `language`; with `triple`, three blank-separated numbers as
// ReadDate reads them. The ISO reader's dates take no more than it takes.
inline Answer ReadText(std::string_view text, bool triple, const Reform& reform,
                       const Language& language) {
  const Reading first = ReadDate(text, triple);
  if (first.problem != Problem::none) {
    return ReadWords(text, first, reform, language);
  }
  Answer answer;
  answer.day = Resolve(first, reform);
  if (answer.day.problem != Problem::none) {
    answer.why = Explain(first, answer.day.problem, reform);
  }
  return answer;
}

#endif
