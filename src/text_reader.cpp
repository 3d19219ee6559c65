#include "text_reader.h"

#include <array>
#include <cstdint>
#include <limits>
#include <numeric>

#include "clock.h"
#include "month.h"
#include "quote.h"
#include "words.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A letter of a word: an ASCII letter, or any byte of a character beyond
// ASCII but the no-break space, which is a blank.
bool IsLetter(std::string_view text, std::size_t at) {
  const char c = text[at];
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
    return true;
  }
  return static_cast<unsigned char>(c) >= 0x80 && !text.substr(at).starts_with("\xc2\xa0") &&
         !(at > 0 && text.substr(at - 1).starts_with("\xc2\xa0"));
}

// How many bytes of blank stand at `at`: space, tab, no-break space.
std::size_t BlankAt(std::string_view text, std::size_t at) {
  if (IsBlank(text[at])) {
    return 1;
  }
  return text.substr(at).starts_with("\xc2\xa0") ? 2 : 0;
}

// How many ASCII digits stand from `at` on.
std::size_t DigitsAt(std::string_view text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && IsDigit(text[end])) {
    ++end;
  }
  return end - at;
}

// The value of the digits of `text`, at most 18 of them.
std::int64_t ValueOf(std::string_view text) {
  const std::string_view digits = text.substr(0, 18);
  return std::accumulate(digits.begin(), digits.end(), std::int64_t{0},
                         [](std::int64_t value, char c) { return value * 10 + (c - '0'); });
}

enum class Kind : std::uint8_t {
  number,
  name,
  time,
  offset,
  iso,
  comma,
  slash,
  colon,
  open,
  close
};

// One word of the text, as written and as classified.
struct Word {
  Kind kind = Kind::number;
  std::string_view text;   // as written
  std::int64_t value = 0;  // a number's
  std::size_t digits = 0;  // a number's digits
  bool dot = false;        // a number with a dot after it: "27."
  bool suffix = false;     // a number with an English ordinal's ending: "27th"
  bool sign = false;       // a number with a sign, a year: "-0001"
  bool glued = false;      // a word written on to the one before it: "2014-09-27Sat"
  Meaning meaning;         // a name's
  Reading reading;         // an ISO date's, and a number's of seven or eight digits
  std::int32_t hour = 0;   // a time's
  bool zoned = false;      // a time with its zone written on to it: "10:15Z"
  bool halfdot = false;    // a time with a dot written after it, before its half
};

// The words of a text, or why it has none that fit.
struct Words {
  std::array<Word, 32> list{};
  std::size_t count = 0;
  std::string why;
  bool plain = false;
};

Answer Fail(std::string why, bool plain = false) {
  Answer answer;
  answer.why = std::move(why);
  answer.plain = plain;
  return answer;
}

// The time at `at`: h:mm[:ss[(.|,)f...]], or with `basic` after an ISO
// date's 'T' hhmm[ss[(.|,)f...]] too, then a 'Z' (or RFC 3339's 'z') or an
// offset written on to it. Moves `at` past it; an empty reason when it is good.
std::string ReadClock(std::string_view text, std::size_t& at, bool basic, char mark, Word& word) {
  const std::size_t start = at;
  const auto bad = [&] {
    std::size_t end = at;
    while (end < text.size() && BlankAt(text, end) == 0) {
      ++end;
    }
    return "no time " + Quote(text.substr(start, end - start));
  };
  std::array<std::int64_t, 3> fields{-1, -1, -1};
  std::size_t count = 0;
  const std::size_t lead = DigitsAt(text, at);
  if (basic && (lead == 4 || lead == 6)) {
    for (std::size_t i = 0; i < lead / 2; ++i) {
      fields.at(i) = ValueOf(text.substr(at + 2 * i, 2));
    }
    count = lead / 2;
    at += lead;
  } else {
    if (lead < 1 || lead > 2 || (basic && lead != 2)) {
      return bad();
    }
    fields[0] = ValueOf(text.substr(at, lead));
    at += lead;
    count = 1;
    while (count < 3 && at < text.size() && text[at] == mark) {
      if (DigitsAt(text, at + 1) != 2) {
        at += 1;
        return bad();
      }
      fields.at(count++) = ValueOf(text.substr(at + 1, 2));
      at += 3;
    }
    if (count < 2) {
      return bad();
    }
  }
  if (count == 3 && at + 1 < text.size() && ((text[at] == '.' && mark != '.') || text[at] == ',') &&
      IsDigit(text[at + 1])) {
    at += 1 + DigitsAt(text, at + 1);
  }
  if (at < text.size() && (IsDigit(text[at]) || text[at] == mark)) {
    return bad();
  }
  if (fields[0] > 23) {
    return "no hour " + std::to_string(fields[0]);
  }
  if (fields[1] > 59) {
    return "no minute " + std::to_string(fields[1]);
  }
  if (fields[2] > 60) {
    return "no second " + std::to_string(fields[2]);
  }
  word.kind = Kind::time;
  word.hour = static_cast<std::int32_t>(fields[0]);
  if (at < text.size() && (text[at] == 'Z' || text[at] == 'z')) {
    ++at;
    word.zoned = true;
  }
  word.text = text.substr(start, at - start);
  return {};
}

// The offset from `at` on, a sign there: +hh, +hhmm, +hh:mm. Moves `at`
// past it; an empty reason when it is good.
std::string ReadOffset(std::string_view text, std::size_t& at) {
  const std::size_t start = at++;
  std::size_t count = DigitsAt(text, at);
  std::int64_t hours = 0;
  std::int64_t minutes = 0;
  if (count == 2 && at + 3 < text.size() && text[at + 2] == ':' && DigitsAt(text, at + 3) == 2) {
    hours = ValueOf(text.substr(at, 2));
    minutes = ValueOf(text.substr(at + 3, 2));
    count = 5;
  } else if (count == 2 || count == 4) {
    hours = ValueOf(text.substr(at, 2));
    minutes = count == 4 ? ValueOf(text.substr(at + 2, 2)) : 0;
  } else {
    count = std::max<std::size_t>(count, 1);
    at = std::min(text.size(), at + count);
    return "no zone " + Quote(text.substr(start, at - start));
  }
  at += count;
  if (hours > 23 || minutes > 59 || (at < text.size() && (IsDigit(text[at]) || text[at] == ':'))) {
    return "no zone " + Quote(text.substr(start, at - start));
  }
  return {};
}

// The input format of three numbers with `mark` between them, the fields
// `first`, `second` and `third` ("d", "m", "y"): "'-i %d.%m.%y'".
std::string Hint(std::string_view mark, std::string_view first, std::string_view second,
                 std::string_view third) {
  std::string hint = "'-i %";
  for (const std::string_view field : {first, second, third}) {
    hint.append(field).append(mark).append("%");
  }
  hint.resize(hint.size() - mark.size() - 1);
  return hint + "'";
}

// Why the calendar date `text` with a year of one or two digits (IsShortYear)
// is no date: its year, and where its first number may be a day, the input
// format that reads it so (date's %x in Dutch: 27-09-14).
std::string ShortYear(std::string_view text) {
  const std::int64_t first = ValueOf(text.substr(0, DigitsAt(text, 0)));
  return "a two-digit year: " +
         (first >= 1 && first <= 31 ? Hint("-", "d", "m", "y") : std::string("'-i'")) + " reads it";
}

// The words of `text`; `why` says what stopped them.
Words Split(std::string_view text, const Language& language) {
  Words words;
  std::size_t at = 0;
  const auto stop = [&words](std::string why, bool plain) {
    words.why = std::move(why);
    words.plain = plain;
    return words;
  };
  bool timed = false;   // a time has come: a sign from now on starts its zone
  bool yeared = false;  // a number of three digits or more has come
  bool apart = true;    // blanks, or the text's start, before this word
  const LanguageKeys& layout = KeysOf(language);
  while (at < text.size()) {
    if (const std::size_t blank = BlankAt(text, at); blank > 0) {
      at += blank;
      apart = true;
      continue;
    }
    timed = timed || (words.count > 0 && words.list.at(words.count - 1).kind == Kind::time);
    if (words.count == words.list.size()) {
      return stop("too many words", false);
    }
    Word& word = words.list.at(words.count);
    word.glued = !apart;
    apart = false;
    const std::size_t start = at;
    const char c = text[at];
    constexpr std::string_view marks = ",/:()";
    if (const std::size_t mark = marks.find(c); mark != std::string_view::npos) {
      constexpr std::array<Kind, 5> kinds{Kind::comma, Kind::slash, Kind::colon, Kind::open,
                                          Kind::close};
      word.kind = kinds.at(mark);
      word.text = text.substr(at++, 1);
      ++words.count;
      continue;
    }
    const bool sign = (c == '+' || c == '-') && at + 1 < text.size() && IsDigit(text[at + 1]);
    if (sign && timed) {
      if (std::string why = ReadOffset(text, at); !why.empty()) {
        return stop(std::move(why), false);
      }
      word.kind = Kind::offset;
      word.text = text.substr(start, at - start);
      ++words.count;
      continue;
    }
    if (IsDigit(c) || sign) {
      const std::size_t digits = DigitsAt(text, sign ? at + 1 : at);
      const std::size_t after = (sign ? at + 1 : at) + digits;
      const char next = after < text.size() ? text[after] : ' ';
      const bool basic = !sign && (digits == 7 || digits == 8) && (next == 'T' || next == 't');
      if (next == '-' || next == 'W' || basic) {
        // An ISO date, perhaps a time after its 'T'.
        std::size_t end = after;
        while (!basic && end < text.size() &&
               (IsDigit(text[end]) || text[end] == '-' || text[end] == 'W')) {
          ++end;
        }
        word.kind = Kind::iso;
        word.text = text.substr(at, end - at);
        word.reading = ReadDate(word.text, false);
        at = end;
        ++words.count;
        if (IsShortYear(word.text)) {
          return stop(ShortYear(word.text), false);
        }
        if (word.reading.problem == Problem::shape) {
          return stop("not a date", true);
        }
        if (at + 1 < text.size() && (text[at] == 'T' || text[at] == 't') && IsDigit(text[at + 1])) {
          if (words.count == words.list.size()) {
            return stop("too many words", false);
          }
          ++at;
          Word& time = words.list.at(words.count);
          if (std::string why = ReadClock(text, at, true, ':', time); !why.empty()) {
            return stop(std::move(why), false);
          }
          ++words.count;
        }
        continue;
      }
      // A sign before a year only, as JavaScript writes one: "Fri Jan 01 -0001".
      if (sign && (digits < 4 || (after < text.size() && (next == '.' || IsLetter(text, after))))) {
        return stop("not a date", true);
      }
      // A time, h:mm; or h.mm after the year where the language writes it so.
      const bool dotted = layout.timedot && yeared && next == '.' && DigitsAt(text, after + 1) == 2;
      if (digits <= 2 && (next == ':' || dotted)) {
        if (std::string why = ReadClock(text, at, false, next, word); !why.empty()) {
          return stop(std::move(why), false);
        }
        // Where the language writes it so, a dot between the time and its half.
        if (layout.halfdot && at + 1 < text.size() && text[at] == '.' && IsLetter(text, at + 1)) {
          ++at;
          word.halfdot = true;
        }
        ++words.count;
        continue;
      }
      yeared = yeared || digits >= 3;
      word.digits = digits;
      word.sign = sign;
      word.value = ValueOf(text.substr(after - digits, digits)) * (c == '-' ? -1 : 1);
      at = after;
      if (at < text.size() && text[at] == '.') {
        word.dot = true;
        ++at;
      } else if (at < text.size() && IsLetter(text, at)) {
        // An English ordinal: 1st 2nd 3rd 4th .. 11th 12th 13th .. 21st.
        const std::size_t begin = at;
        while (at < text.size() && IsLetter(text, at)) {
          ++at;
        }
        Folded folded{};
        const std::string_view ending(folded.data(), Fold(text.substr(begin, at - begin), folded));
        const std::int64_t unit = word.value % 100 / 10 == 1 ? 0 : word.value % 10;
        const std::string_view right = unit == 1   ? "st"
                                       : unit == 2 ? "nd"
                                       : unit == 3 ? "rd"
                                                   : "th";
        word.suffix = ending == right;
        word.kind = word.suffix ? Kind::number : Kind::name;  // a name of no meaning: unknown
      }
      word.text = text.substr(start, at - start);
      if (digits == 7 || digits == 8) {
        word.reading = ReadDate(word.text, false);  // an ISO date's basic form, or none
      }
      ++words.count;
      continue;
    }
    if (!IsLetter(text, at)) {
      return stop("not a date", true);
    }
    while (at < text.size() && IsLetter(text, at)) {
      ++at;
    }
    if (at < text.size() && text[at] == '.') {
      ++at;  // an abbreviation's dot
    }
    if (at < text.size() && IsDigit(text[at])) {
      return stop("not a date", true);  // a word runs into a number: "x2014-09-27"
    }
    word.kind = Kind::name;
    word.text = text.substr(start, at - start);
    Folded folded{};
    if (const std::size_t size = Fold(word.text, folded); size > 0) {
      word.meaning = Classify(std::string_view(folded.data(), size), language);
    }
    ++words.count;
  }
  return words;
}

// A date's words for a message: "27 September 2014".
std::string DateWords(const Date& date) {
  return std::to_string(date.day) + " " +
         std::string(English().month.at(static_cast<std::size_t>(date.month - 1))) + " " +
         std::to_string(date.year);
}

// The fields that the words name, put together; `weekday` the one stated.
struct Fields {
  Reading reading;
  std::int32_t weekday = -1;
  std::int32_t relative = 0;
  bool today = false;
};

// The calendar date of the numbers `year` (with its sign), `month` and `day`
// (these two of one or two digits) into `reading`: an empty reason, or that
// the year is beyond the 32-bit range.
std::string Dated(const Word& year, std::int64_t month, std::int64_t day, Reading& reading) {
  if (year.digits > 10 || year.value > std::numeric_limits<std::int32_t>::max() ||
      year.value < std::numeric_limits<std::int32_t>::min()) {
    return "year out of range";
  }
  reading = Reading{Problem::none,
                    Form::calendar,
                    static_cast<std::int32_t>(year.value),
                    static_cast<std::int32_t>(month),
                    static_cast<std::int32_t>(day),
                    0};
  return {};
}

// The words that name a date's parts, by DatePart: a particle's neighbours.
using Parts = std::array<const Word*, 6>;

// The word that names `place` in `parts`.
const Word*& Part(Parts& parts, DatePart place) {
  return parts.at(static_cast<std::size_t>(place));
}

// A day, month and year from numbers alone: D.M.Y, Y.M.D., Y/M/D; the
// words of the day and the year go to `parts`.
std::string Numeric(const std::array<const Word*, 3>& numbers, bool slashed, Reading& reading,
                    Parts& parts) {
  const Word& a = *numbers[0];
  const Word& b = *numbers[1];
  const Word& c = *numbers[2];
  const std::string_view mark = slashed ? "/" : ".";
  if ((!slashed && (!a.dot || !b.dot)) || a.suffix || b.suffix || c.suffix ||
      (slashed && (a.dot || b.dot)) || a.sign || b.sign || c.sign) {
    return "no month";
  }
  if (a.digits >= 3 && b.digits <= 2 && c.digits <= 2) {
    Part(parts, DatePart::year) = &a;
    Part(parts, DatePart::day) = &c;
    return Dated(a, b.value, c.value, reading);
  }
  if (a.digits > 2 || b.digits > 2) {
    return "no month";
  }
  if (c.digits <= 2) {
    return "a two-digit year: " + Hint(mark, "d", "m", "y") + " reads it";
  }
  if (slashed) {
    return "the day and the month could be either: " + Hint(mark, "d", "m", "Y") +
           " reads the day first, " + Hint(mark, "m", "d", "Y") + " the month";
  }
  Part(parts, DatePart::day) = &a;
  Part(parts, DatePart::year) = &c;
  return Dated(c, b.value, a.value, reading);
}

// The day and the year beside a month's name; their words go to `parts`.
std::string Named(const std::array<const Word*, 3>& numbers, std::size_t count, std::int32_t month,
                  Reading& reading, Parts& parts) {
  if (count > 2) {
    return "a number too many";
  }
  const Word*& day = Part(parts, DatePart::day);
  const Word*& year = Part(parts, DatePart::year);
  for (std::size_t i = 0; i < count; ++i) {
    const Word* number = numbers.at(i);
    const Word*& slot = number->digits <= 2 ? day : year;
    if (slot != nullptr) {
      return number->digits <= 2 ? "a two-digit year: '-i' reads it" : "no day";
    }
    slot = number;
  }
  if (year == nullptr) {
    return day == nullptr ? "no day and no year" : "no year";
  }
  if (day == nullptr) {
    return "no day";
  }
  if (year->suffix) {
    return "no ordinal " + Quote(year->text);
  }
  return Dated(*year, month, day->value, reading);
}

// The first particle of `words` out of its place: not just after the word
// that names the part it follows, or not just before the word that names
// the part it precedes (`parts`); null when each is in its place.
const Word* Misplaced(const Words& words, const Parts& parts) {
  for (std::size_t i = 0; i < words.count; ++i) {
    const Word& word = words.list.at(i);
    const auto beside = [&](DatePart place, bool after) {
      const std::size_t other = after ? i + 1 : i - 1;  // i - 1 wraps round below the first
      return place == DatePart::none ||
             (other < words.count &&
              parts.at(static_cast<std::size_t>(place)) == &words.list.at(other));
    };
    if (word.kind == Kind::name && word.meaning.kind == WordKind::particle &&
        (!beside(word.meaning.follows, false) || !beside(word.meaning.precedes, true))) {
      return &word;
    }
  }
  return nullptr;
}

// Why `word` is left over: after an ISO date at the start, the text after
// it (a message of no more than that: `plain`); else the word, unknown.
std::string Leftover(const Words& words, const Word& word, bool& plain) {
  if (words.list[0].kind == Kind::iso) {
    plain = true;
    return "text after the date";
  }
  const bool number = IsDigit(word.text[0]);
  return (number ? "no ordinal " : "unknown word ") + Quote(word.text);
}

// The one step: the fields that the words name, every word used once and
// every field named once, every particle in its place. An empty reason when
// they fit.
std::string Assemble(const Words& words, Fields& fields, bool& plain) {
  std::int32_t weekday = -1;
  std::int32_t month = 0;
  Parts parts{};
  std::array<const Word*, 2> both{};  // names of a weekday and a month at once
  std::size_t ambiguous = 0;
  std::array<const Word*, 3> numbers{};
  std::size_t count = 0;
  const Word* iso = nullptr;
  const Word*& time = Part(parts, DatePart::time);
  const Word* unknown = nullptr;
  bool zone = false;
  bool meridiem = false;
  std::size_t slashes = 0;
  const Word* relative = nullptr;
  const auto kind = [&words](std::size_t i) {
    return i < words.count ? words.list.at(i).kind : Kind::comma;
  };
  for (std::size_t i = 0; i < words.count; ++i) {
    const Word& word = words.list.at(i);
    const Kind before = i > 0 ? kind(i - 1) : Kind::comma;
    const Kind after = kind(i + 1);
    switch (word.kind) {
      case Kind::iso:
        if (iso != nullptr) {
          plain = words.list[0].kind == Kind::iso;
          return plain ? "text after the date" : "a date twice";
        }
        iso = &word;
        break;
      case Kind::time:
        if (time != nullptr) {
          return "a time twice";
        }
        time = &word;
        zone = word.zoned;
        if (word.halfdot &&
            (after != Kind::name || words.list.at(i + 1).meaning.kind != WordKind::meridiem)) {
          return "no time " + Quote(word.text);
        }
        break;
      case Kind::offset:
        if (zone) {
          return "a zone twice";
        }
        zone = true;
        break;
      case Kind::number:
        if (count == numbers.size()) {
          return "a number too many";
        }
        numbers.at(count++) = &word;
        break;
      case Kind::comma:
        if (i == 0 || before == Kind::comma || before == Kind::open) {
          return "a comma out of place";
        }
        break;
      case Kind::slash:
        if (i == 0 || (before != Kind::number && before != Kind::name) ||
            (after != Kind::number && after != Kind::name)) {
          return "a '/' out of place";
        }
        ++slashes;
        break;
      case Kind::colon:
        if (before != Kind::number || after != Kind::time) {
          return "a ':' out of place";
        }
        break;
      case Kind::open:
        if (after != Kind::name || kind(i + 2) != Kind::close) {
          return "a '(' out of place";
        }
        break;
      case Kind::close:
        if (i < 2 || kind(i - 2) != Kind::open) {
          return "a ')' out of place";
        }
        break;
      case Kind::name: {
        const Meaning& meaning = word.meaning;
        // Nothing is written on to an ISO date or an offset, and on to a
        // time only its half or its zone's name: "10:15pm", "10:15:00GMT".
        const bool ontime = meaning.kind == WordKind::meridiem || meaning.kind == WordKind::zone;
        if (word.glued &&
            (before == Kind::iso || before == Kind::offset || (before == Kind::time && !ontime))) {
          plain = words.list[0].kind == Kind::iso;
          return "text after the date";
        }
        switch (meaning.kind) {
          case WordKind::unknown:
            unknown = unknown != nullptr ? unknown : &word;
            break;
          case WordKind::particle:
            break;
          case WordKind::meridiem:
            // Not after a 'Z', which says the time is UTC's 24-hour clock.
            if (time == nullptr || before != Kind::time || meridiem || time->zoned) {
              return "no time before " + Quote(word.text);
            }
            meridiem = true;
            if (time->hour < 1 || time->hour > 12) {
              return "no hour " + std::to_string(time->hour) + " " + Quote(word.text);
            }
            break;
          case WordKind::zone:
            // In parentheses after an offset, a zone's name is a comment: "+0200 (CEST)".
            if (time == nullptr ||
                (zone && !(before == Kind::open && i >= 2 && kind(i - 2) == Kind::offset))) {
              return time == nullptr ? "no time before " + Quote(word.text) : "a zone twice";
            }
            zone = true;
            break;
          case WordKind::relative:
            relative = &word;
            fields.relative = meaning.value;
            break;
          case WordKind::name:
            if (meaning.weekday >= 0 && meaning.month > 0) {
              if (ambiguous == both.size()) {
                return "a name too many";
              }
              both.at(ambiguous++) = &word;
            } else if (meaning.weekday >= 0) {
              if (weekday >= 0) {
                return "a weekday twice";
              }
              weekday = meaning.weekday;
              Part(parts, DatePart::weekday) = &word;
            } else {
              if (month > 0) {
                return "a month twice";
              }
              month = meaning.month;
              Part(parts, DatePart::month) = &word;
            }
            break;
        }
        break;
      }
    }
  }
  if (unknown != nullptr) {
    return Leftover(words, *unknown, plain);
  }
  if (relative != nullptr) {
    if (words.count != 1) {
      return Quote(relative->text) + " stands alone";
    }
    fields.today = true;
    return {};
  }
  // Seven or eight digits where no month is named: an ISO date's basic form
  // ("20140927 Sat", "Sat 20140927"); beside a month's name, a year.
  if (month == 0 && iso == nullptr && count == 1 && numbers[0]->reading.problem == Problem::none) {
    iso = numbers[0];
    count = 0;
  }
  // A name that may be either: the weekday before the month, the month where
  // only a weekday was named.
  for (std::size_t i = 0; i < ambiguous; ++i) {
    const Meaning& meaning = both.at(i)->meaning;
    const bool asmonth =
        month == 0 && (weekday >= 0 || ambiguous == 1) && (iso == nullptr && count != 3);
    if (asmonth) {
      month = meaning.month;
      Part(parts, DatePart::month) = both.at(i);
    } else if (weekday < 0) {
      weekday = meaning.weekday;
      Part(parts, DatePart::weekday) = both.at(i);
    } else {
      return "a weekday twice";
    }
  }
  fields.weekday = weekday;
  std::string why;
  if (iso != nullptr) {
    if (month > 0 || count > 0) {
      plain = words.list[0].kind == Kind::iso;
      return plain ? "text after the date" : "a date twice";
    }
    fields.reading = iso->reading;
  } else if (month > 0) {
    why = Named(numbers, count, month, fields.reading, parts);
  } else if (count == 3 && (slashes == 0 || slashes == 2)) {
    why = Numeric(numbers, slashes == 2, fields.reading, parts);
  } else {
    return "no month";
  }
  if (!why.empty()) {
    return why;
  }
  if (const Word* particle = Misplaced(words, parts)) {
    return Leftover(words, *particle, plain);
  }
  return {};
}

// Whether `words` hold anything beyond plain numbers: a name, a time, a zone,
// an ISO date, a number with a dot or a '/'. Where they do not, nothing more
// can be said of them than that they are no date.
bool Known(const Words& words) {
  for (std::size_t i = 0; i < words.count; ++i) {
    const Word& word = words.list.at(i);
    if ((word.kind == Kind::name && word.meaning.kind != WordKind::unknown) ||
        (word.kind == Kind::number && (word.dot || word.suffix)) || word.kind == Kind::time ||
        word.kind == Kind::offset || word.kind == Kind::iso || word.kind == Kind::slash) {
      return true;
    }
  }
  return false;
}

}  // namespace

Answer ReadWords(std::string_view text, const Reading& first, const Reform& reform,
                 const Language& language) {
  const Words words = Split(text, language);
  Fields fields;
  bool plain = words.plain;
  std::string why = words.why.empty() ? Assemble(words, fields, plain) : words.why;
  if (!why.empty()) {
    plain = plain || !Known(words);
    // Where nothing more can be said, the ISO reader says it.
    return plain ? Fail(Explain(first, first.problem, reform), true) : Fail(std::move(why));
  }
  Answer answer;
  if (fields.today) {
    const std::int64_t days = Today() + fields.relative;
    answer.day = Day{Problem::none, true, days, WeekdayOfDays(days)};
    return answer;
  }
  answer.day = Resolve(fields.reading, reform);
  if (answer.day.problem != Problem::none) {
    answer.why = Explain(fields.reading, answer.day.problem, reform);
    return answer;
  }
  if (fields.weekday >= 0 && fields.weekday != answer.day.week) {
    const auto week = static_cast<std::size_t>(answer.day.week);
    answer.why = DateWords(DateInForce(answer.day.days, reform)) + " is a " +
                 std::string(English().full.at(week));
    if (&language != &English()) {
      answer.why += " (" + std::string(language.full.at(week)) + ")";
    }
  }
  return answer;
}
