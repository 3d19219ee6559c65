#include "input_format.h"

#include <algorithm>
#include <cstring>

#include "quote.h"
#include "text_reader.h"
#include "words.h"

namespace {

// What a field tells of a day. `none` for the time fields, read and passed
// over.
enum class Quantity : std::uint8_t {
  year,
  century,
  yy,  // the year in the century
  month,
  day,
  yday,
  weekday,  // 0 Sunday .. 6 Saturday
  isoyear,
  isoyy,
  isoweek,
  sundayweek,  // strftime's %U
  mondayweek,  // strftime's %W
  none,
};
constexpr std::size_t quantities = static_cast<std::size_t>(Quantity::none);

enum class Kind : std::uint8_t { number, monthname, weekdayname, ampm, offset, zone };

// A field's letter and how it is read: a number's default most digits, an
// optional sign, and the range checked as it is read (low > high: none, the
// day's checks come later).
struct Field {
  char letter;
  Kind kind;
  Quantity quantity;
  std::uint8_t most;
  bool sign;
  std::int16_t low;
  std::int16_t high;
};

constexpr std::array<Field, 26> table{{
    {'Y', Kind::number, Quantity::year, 4, true, 1, 0},
    {'G', Kind::number, Quantity::isoyear, 4, true, 1, 0},
    {'C', Kind::number, Quantity::century, 2, true, 1, 0},
    {'y', Kind::number, Quantity::yy, 2, false, 1, 0},
    {'g', Kind::number, Quantity::isoyy, 2, false, 1, 0},
    {'m', Kind::number, Quantity::month, 2, false, 1, 0},
    {'d', Kind::number, Quantity::day, 2, false, 1, 0},
    {'e', Kind::number, Quantity::day, 2, false, 1, 0},
    {'j', Kind::number, Quantity::yday, 3, false, 1, 0},
    {'u', Kind::number, Quantity::weekday, 1, false, 1, 7},
    {'w', Kind::number, Quantity::weekday, 1, false, 0, 6},
    {'V', Kind::number, Quantity::isoweek, 2, false, 1, 53},
    {'U', Kind::number, Quantity::sundayweek, 2, false, 0, 53},
    {'W', Kind::number, Quantity::mondayweek, 2, false, 0, 53},
    {'H', Kind::number, Quantity::none, 2, false, 0, 23},
    {'I', Kind::number, Quantity::none, 2, false, 1, 12},
    {'M', Kind::number, Quantity::none, 2, false, 0, 59},
    {'S', Kind::number, Quantity::none, 2, false, 0, 60},
    {'B', Kind::monthname, Quantity::month, 0, false, 1, 0},
    {'b', Kind::monthname, Quantity::month, 0, false, 1, 0},
    {'h', Kind::monthname, Quantity::month, 0, false, 1, 0},
    {'A', Kind::weekdayname, Quantity::weekday, 0, false, 1, 0},
    {'a', Kind::weekdayname, Quantity::weekday, 0, false, 1, 0},
    {'p', Kind::ampm, Quantity::none, 0, false, 1, 0},
    {'z', Kind::offset, Quantity::none, 0, false, 1, 0},
    {'Z', Kind::zone, Quantity::none, 0, false, 1, 0},
}};

// The row of field `letter`, or null.
constexpr const Field* FindField(char letter) {
  const auto* found = std::ranges::find(table, letter, &Field::letter);
  return found == table.end() ? nullptr : found;
}
static_assert(FindField('Y')->quantity == Quantity::year && FindField('Q') == nullptr);

// The fields that stand for others, and what they stand for: a field's
// letter, a literal byte, a letter, and so on.
struct Composite {
  char letter;
  std::string_view pieces;  // cppcheck-suppress unusedStructMember ; read through a found row
};
constexpr std::array<Composite, 4> composites{{
    {'F', "Y-m-d"},
    {'D', "m/d/y"},
    {'T', "H:M:S"},
    {'R', "H:M"},
}};

constexpr std::size_t Bit(Quantity quantity) {
  return std::size_t{1} << static_cast<std::size_t>(quantity);
}

// Whether fields that give the quantities of `mask` name a day: a year with
// a month and a day, with a day of the year, or with a week and a weekday;
// or an ISO year, week and weekday. A year is %Y, or %y (with %C or not).
constexpr bool NamesADay(std::size_t mask) {
  const auto has = [mask](Quantity quantity) { return (mask & Bit(quantity)) != 0; };
  const bool year = has(Quantity::year) || has(Quantity::yy);
  const bool isoyear = has(Quantity::isoyear) || has(Quantity::isoyy);
  const bool weekday = has(Quantity::weekday);
  return (year && has(Quantity::month) && has(Quantity::day)) || (year && has(Quantity::yday)) ||
         (year && weekday && (has(Quantity::sundayweek) || has(Quantity::mondayweek))) ||
         (isoyear && weekday && has(Quantity::isoweek));
}
static_assert(NamesADay(Bit(Quantity::yy) | Bit(Quantity::yday)));
static_assert(!NamesADay(Bit(Quantity::century) | Bit(Quantity::month) | Bit(Quantity::day)));
static_assert(!NamesADay(Bit(Quantity::isoyear) | Bit(Quantity::isoweek)));

// The longest name of any language, any form, in bytes.
constexpr std::size_t LongestOfAll() { return std::max(LongestMonth(), LongestName()); }
static_assert(LongestOfAll() <= longestname);

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsNumeric(const InputPiece& piece) {
  const Field* field = FindField(piece.field);
  return field != nullptr && field->kind == Kind::number;
}

// What a text gave of one quantity: its value, the field and where it was.
struct Taken {
  std::int64_t value = 0;
  char field = 0;  // 0: not given
  std::size_t at = 0;
  std::size_t size = 0;
};

// One reading of a text by a format: the quantities, and two fields that
// disagree, the first pair found.
struct Fields {
  std::array<Taken, quantities> taken{};
  Taken first{};  // of the pair that disagrees; field 0 when none does
  Taken second{};
};

void Take(Fields& fields, Quantity quantity, const Taken& taken) {
  Taken& held = fields.taken.at(static_cast<std::size_t>(quantity));
  if (held.field == 0) {
    held = taken;
  } else if (held.value != taken.value && fields.first.field == 0) {
    fields.first = held;
    fields.second = taken;
  }
}

std::string Number(std::int64_t value) { return std::to_string(value); }

// The field's letter as the format names it, in quotes.
std::string FieldName(char letter) { return std::string("%") + letter; }

// `text` from `at` on, as a message shows where it went wrong.
std::string Rest(std::string_view text, std::size_t at) {
  return at >= text.size() ? std::string("the end") : Quote(text.substr(at));
}

// Reads a number of `piece`'s field from `at` on: its value (capped at
// 2^32, beyond any 32-bit year), and `at` moved past it. False when there is none.
bool ReadNumber(std::string_view text, std::size_t& at, const InputPiece& piece, const Field& field,
                std::int64_t& value) {
  bool negative = false;
  std::size_t start = at;
  if (field.sign && at < text.size() && (text[at] == '+' || text[at] == '-')) {
    negative = text[at] == '-';
    start = ++at;
  }
  value = 0;
  while (at < text.size() && IsDigit(text[at]) && (piece.most == 0 || at - start < piece.most)) {
    value = std::min<std::int64_t>(value * 10 + (text[at] - '0'), std::int64_t{1} << 32);
    ++at;
  }
  value = negative ? -value : value;
  return at > start;
}

// Reads a name of `names` from `at` on, the longest that is there (with its
// dot only where `piece` allows): its value, and `at` moved past it.
bool ReadName(std::string_view text, std::size_t& at, const InputPiece& piece,
              const std::vector<Name>& names, std::size_t longest, std::int64_t& value) {
  std::array<char, longestname> folded{};
  const std::size_t size = std::min({text.size() - at, longest, folded.size()});
  FoldName(text.substr(at, size), folded.data());
  for (const Name& name : names) {
    if ((piece.nodot && name.dotted) || name.folded.size() > size ||
        std::memcmp(folded.data(), name.folded.data(), name.folded.size()) != 0) {
      continue;
    }
    value = name.value;
    at += name.folded.size();
    return true;
  }
  return false;
}

// Two digits from `at` on, at most `high`: their value, and `at` moved past.
bool ReadTwo(std::string_view text, std::size_t& at, std::int64_t high) {
  if (at + 2 > text.size() || !IsDigit(text[at]) || !IsDigit(text[at + 1]) ||
      (text[at] - '0') * 10 + (text[at + 1] - '0') > high) {
    return false;
  }
  at += 2;
  return true;
}

// A zone's offset from `at` on: Z, or a sign, hours (00..23) and optional
// minutes (00..59), with or without a colon (`colon` alone: none).
bool ReadOffset(std::string_view text, std::size_t& at, bool zulu, bool colon) {
  if (zulu && at < text.size() && text[at] == 'Z') {
    ++at;
    return true;
  }
  if (at >= text.size() || (text[at] != '+' && text[at] != '-')) {
    return false;
  }
  ++at;
  if (!ReadTwo(text, at, 23)) {
    return false;
  }
  if (colon && at < text.size() && text[at] == ':') {
    ++at;
    return ReadTwo(text, at, 59);
  }
  const std::size_t before = at;
  return ReadTwo(text, at, 59) || at == before;
}

// Reads the field of `piece` from `at` on into `read`. False, with why it
// failed in `why` where given, when it is not there.
bool ReadField(std::string_view text, std::size_t& at, const InputPiece& piece,
               const InputFormats& formats, Fields& read, std::string* why) {
  const Field& field = *FindField(piece.field);
  if (piece.padded) {
    while (at < text.size() && IsBlank(text[at])) {
      ++at;
    }
  }
  const std::size_t start = at;
  std::int64_t value = 0;
  bool found = false;
  std::string_view wanted;
  switch (field.kind) {
    case Kind::number:
      found = ReadNumber(text, at, piece, field, value);
      wanted = "a number";
      if (found && field.low <= field.high && (value < field.low || value > field.high)) {
        if (why != nullptr) {
          *why = FieldName(field.letter) + " is " + Quote(text.substr(start, at - start)) +
                 ", out of " + Number(field.low) + ".." + Number(field.high);
        }
        at = start;
        return false;
      }
      value = field.letter == 'u' && value == 7 ? 0 : value;
      break;
    case Kind::monthname:
      found = ReadName(text, at, piece, formats.months, formats.longest, value);
      wanted = "a month name";
      break;
    case Kind::weekdayname:
      found = ReadName(text, at, piece, formats.weekdays, formats.longest, value);
      wanted = "a weekday name";
      break;
    case Kind::ampm: {
      // English's halves of the day, and the language's as its locale names
      // them (Greek πμ and μμ, Albanian PD and MD), folded.
      const auto& own = KeysOf(*formats.language).meridiems;
      for (const std::string_view half :
           {std::string_view("am"), std::string_view("pm"), own[0], own[1]}) {
        std::array<char, longestname> folded{};
        if (found || half.empty() || half.size() > text.size() - at) {
          continue;
        }
        FoldName(text.substr(at, half.size()), folded.data());
        found = std::string_view(folded.data(), half.size()) == half;
        at += found ? half.size() : 0;
      }
      wanted = "AM or PM";
      break;
    }
    case Kind::offset:
      found = ReadOffset(text, at, true, true);
      wanted = "a zone's offset";
      break;
    case Kind::zone:
      while (at < text.size() &&
             ((text[at] >= 'A' && text[at] <= 'Z') || (text[at] >= 'a' && text[at] <= 'z'))) {
        ++at;
      }
      found = at > start || ReadOffset(text, at, false, false);
      wanted = "a zone";
      break;
  }
  if (!found) {
    if (why != nullptr) {
      *why = "wanted " + std::string(wanted) + " for " + FieldName(field.letter) + " at " +
             Rest(text, start);
    }
    at = start;
    return false;
  }
  if (field.quantity != Quantity::none) {
    Take(read, field.quantity, Taken{value, field.letter, start, at - start});
  }
  return true;
}

// The quantities of day count `days` as the fields give them.
std::array<std::int64_t, quantities> QuantitiesOf(std::int64_t days, const Reform& reform) {
  const DayInForce shown = InForce(days, reform);
  const IsoWeek iso = IsoWeekFromDays(days);
  const std::int64_t yday = days - shown.january;  // from 0
  const std::int32_t weekday = WeekdayOfDays(days);
  std::array<std::int64_t, quantities> values{};
  const auto set = [&values](Quantity quantity, std::int64_t value) {
    values.at(static_cast<std::size_t>(quantity)) = value;
  };
  set(Quantity::year, shown.date.year);
  set(Quantity::century, FloorDiv(shown.date.year, 100));
  set(Quantity::yy, FloorMod(shown.date.year, 100));
  set(Quantity::month, shown.date.month);
  set(Quantity::day, shown.date.day);
  set(Quantity::yday, yday + 1);
  set(Quantity::weekday, weekday);
  set(Quantity::isoyear, iso.year);
  set(Quantity::isoyy, FloorMod(iso.year, 100));
  set(Quantity::isoweek, iso.week);
  set(Quantity::sundayweek, (yday + 7 - weekday) / 7);
  set(Quantity::mondayweek, (yday + 7 - (weekday + 6) % 7) / 7);
  return values;
}

// What the day has where a field said otherwise, for a message.
std::string WhatItIs(Quantity quantity, const std::array<std::int64_t, quantities>& values) {
  const auto value = [&values](Quantity which) {
    return values.at(static_cast<std::size_t>(which));
  };
  switch (quantity) {
    case Quantity::year:
    case Quantity::century:
    case Quantity::yy:
      return "is in " + YearText(value(Quantity::year));
    case Quantity::month:
      return "is in " +
             std::string(English().month.at(static_cast<std::size_t>(value(Quantity::month) - 1)));
    case Quantity::day:
      return "is day " + Number(value(Quantity::day)) + " of its month";
    case Quantity::yday:
      return "is day " + Number(value(Quantity::yday)) + " of its year";
    case Quantity::weekday:
      return "is a " +
             std::string(English().full.at(static_cast<std::size_t>(value(Quantity::weekday))));
    case Quantity::isoyear:
    case Quantity::isoyy:
      return "is in ISO year " + YearText(value(Quantity::isoyear));
    case Quantity::isoweek:
      return "is in ISO week " + Number(value(Quantity::isoweek));
    case Quantity::sundayweek:
      return "is in week " + Number(value(Quantity::sundayweek)) + " from Sunday";
    case Quantity::mondayweek:
      return "is in week " + Number(value(Quantity::mondayweek)) + " from Monday";
    case Quantity::none:
      break;
  }
  return {};
}

// A year from two digits, as POSIX's strptime takes %y alone: 69..99 are
// 1969..1999, 00..68 are 2000..2068.
constexpr std::int64_t Pivot(std::int64_t yy) { return yy < 69 ? 2000 + yy : 1900 + yy; }
static_assert(Pivot(68) == 2068 && Pivot(69) == 1969 && Pivot(0) == 2000 && Pivot(99) == 1999);

// The day count of 1 January of `year` in the calendar in force, if the
// year has any day there: the Julian, the Gregorian, or the reform's first day.
bool JanuaryOf(std::int64_t year, const Reform& reform, std::int64_t& january) {
  for (const std::int64_t day :
       {DaysFromJulian(year, 1, 1), DaysFromGregorian(year, 1, 1), reform.first}) {
    const DayInForce shown = InForce(day, reform);
    if (shown.date.year == year && shown.january == day) {
      january = day;
      return true;
    }
  }
  return false;
}

Day Counted(std::int64_t days) { return Day{Problem::none, true, days, WeekdayOfDays(days)}; }

// The day the quantities read name, in the first of the ways NamesADay
// knows that they give, checked; `why` (where given) says what is wrong.
Day Settle(const Fields& read, std::string_view text, const Reform& reform, std::string* why) {
  const auto given = [&read](Quantity quantity) {
    return read.taken.at(static_cast<std::size_t>(quantity)).field != 0;
  };
  const auto value = [&read](Quantity quantity) {
    return read.taken.at(static_cast<std::size_t>(quantity)).value;
  };
  const auto fail = [why](Problem problem, const Reading& reading, const Reform& in) {
    if (why != nullptr) {
      *why = Explain(reading, problem, in);
    }
    return Day{problem};
  };
  std::int64_t year = value(Quantity::year);
  if (!given(Quantity::year)) {
    year = given(Quantity::century) ? 100 * value(Quantity::century) + value(Quantity::yy)
                                    : Pivot(value(Quantity::yy));
  }
  std::int64_t isoyear =
      given(Quantity::isoyear) ? value(Quantity::isoyear) : Pivot(value(Quantity::isoyy));
  constexpr std::int64_t low = -(std::int64_t{1} << 31);
  constexpr std::int64_t high = (std::int64_t{1} << 31) - 1;
  if (year < low || year > high || isoyear < low || isoyear > high) {
    return fail(Problem::year, Reading{}, reform);
  }
  const bool hasyear = given(Quantity::year) || given(Quantity::yy);
  const auto week = static_cast<std::int32_t>(value(Quantity::weekday));
  Reading reading{Problem::none, Form::calendar, static_cast<std::int32_t>(year), 0, 0, 0};
  Day day;
  if (hasyear && given(Quantity::month) && given(Quantity::day)) {
    reading.first = static_cast<std::int32_t>(value(Quantity::month));
    reading.second = static_cast<std::int32_t>(value(Quantity::day));
    day = Resolve(reading, reform);
  } else if (hasyear && given(Quantity::yday)) {
    reading.form = Form::ordinal;
    reading.first = static_cast<std::int32_t>(value(Quantity::yday));
    std::int64_t january = 0;
    day = Day{Problem::ordinal};
    if (JanuaryOf(year, reform, january)) {
      const std::int64_t days = january + value(Quantity::yday) - 1;
      if (value(Quantity::yday) >= 1 && InForce(days, reform).date.year == year &&
          InForce(days, reform).january == january) {
        day = Counted(days);
      }
    }
  } else if ((given(Quantity::isoyear) || given(Quantity::isoyy)) && given(Quantity::isoweek) &&
             given(Quantity::weekday)) {
    reading = Reading{Problem::none,
                      Form::week,
                      static_cast<std::int32_t>(isoyear),
                      static_cast<std::int32_t>(value(Quantity::isoweek)),
                      week == 0 ? 7 : week,
                      0};
    day = Resolve(reading, reform);
  } else {
    // A week from Sunday or from Monday, and a weekday: the day among the
    // fortnight around it whose quantities are those.
    const Quantity counted =
        given(Quantity::sundayweek) ? Quantity::sundayweek : Quantity::mondayweek;
    std::int64_t january = 0;
    if (JanuaryOf(year, reform, january)) {
      for (std::int64_t offset = 7 * (value(counted) - 1); offset < 7 * (value(counted) + 1);
           ++offset) {
        const auto values = QuantitiesOf(january + offset, reform);
        if (offset >= 0 && values.at(static_cast<std::size_t>(Quantity::year)) == year &&
            values.at(static_cast<std::size_t>(Quantity::weekday)) == week &&
            values.at(static_cast<std::size_t>(counted)) == value(counted)) {
          day = Counted(january + offset);
          break;
        }
      }
    }
    if (!day.real) {
      if (why != nullptr) {
        *why = "no " + std::string(English().full.at(static_cast<std::size_t>(week))) +
               " in week " + Number(value(counted)) + " from " +
               (counted == Quantity::sundayweek ? "Sunday" : "Monday") + " of " + YearText(year);
      }
      return Day{Problem::week};
    }
  }
  if (day.problem != Problem::none) {
    return fail(day.problem, reading, reform);
  }
  // Every field given, against the day.
  const auto values = QuantitiesOf(day.days, reform);
  for (std::size_t i = 0; i < quantities; ++i) {
    const Taken& taken = read.taken.at(i);
    if (taken.field != 0 && taken.value != values.at(i)) {
      if (why != nullptr) {
        const Date date = InForce(day.days, reform).date;
        *why = FieldName(taken.field) + " is " + Quote(text.substr(taken.at, taken.size)) +
               ", but " + DateText(date) + " " + WhatItIs(static_cast<Quantity>(i), values);
      }
      return Day{Problem::shape};
    }
  }
  return day;
}

// Reads `text` by `format`: the day, and how far it read (text.size() + 1
// when it read all of it, so that the date's own problems rank above those
// of the text's shape). `why`, where given, says what is wrong.
Day Attempt(std::string_view text, const InputFormat& format, const InputFormats& formats,
            const Reform& reform, std::size_t& reached, std::string* why) {
  Fields read;
  std::size_t at = 0;
  for (const InputPiece& piece : format.pieces) {
    if (piece.field == ' ') {
      while (at < text.size() && IsBlank(text[at])) {
        ++at;
      }
    } else if (piece.field == 0) {
      const std::string_view literal(format.literals.data() + piece.start, piece.size);
      if (text.substr(at, literal.size()) != literal) {
        if (why != nullptr) {
          *why = "wanted " + Quote(literal) + " at " + Rest(text, at);
        }
        reached = at;
        return Day{Problem::shape};
      }
      at += literal.size();
    } else if (!ReadField(text, at, piece, formats, read, why)) {
      reached = at;
      return Day{Problem::shape};
    }
  }
  if (at != text.size()) {
    if (why != nullptr) {
      *why = "text after the date: " + Quote(text.substr(at));
    }
    reached = at;
    return Day{Problem::trailing};
  }
  reached = text.size() + 1;
  if (read.first.field != 0) {
    if (why != nullptr) {
      *why = FieldName(read.first.field) + " is " +
             Quote(text.substr(read.first.at, read.first.size)) + ", but " +
             FieldName(read.second.field) + " is " +
             Quote(text.substr(read.second.at, read.second.size));
    }
    return Day{Problem::shape};
  }
  return Settle(read, text, reform, why);
}

void AddName(std::vector<Name>& names, std::string_view name, std::int32_t value) {
  std::string folded(name.size(), '\0');
  FoldName(name, folded.data());
  const auto put = [&names, value](std::string text, bool dotted) {
    const bool known = std::ranges::any_of(names, [&text, value](const Name& other) {
      return other.folded == text && other.value == value;
    });
    if (!known && !text.empty()) {
      names.push_back(Name{std::move(text), value, dotted});
    }
  };
  const bool dotted = folded.ends_with('.');
  put(folded, dotted);
  if (dotted) {
    folded.pop_back();
    put(folded, false);
  }
}

// The names longest first, so that the first that is there is the longest.
void Order(std::vector<Name>& names) {
  std::ranges::stable_sort(
      names, [](const Name& a, const Name& b) { return a.folded.size() > b.folded.size(); });
}

}  // namespace

void FoldName(std::string_view text, char* out) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 'A' && byte <= 'Z') {
      out[i] = static_cast<char>(byte - 'A' + 'a');
      continue;
    }
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0U;
    if (byte < 0xC2 || byte > 0xDF || (next & 0xC0U) != 0x80U) {
      out[i] = text[i];
      continue;
    }
    const char32_t lower = FoldLetter(static_cast<char32_t>((byte & 0x1FU) << 6U | (next & 0x3FU)));
    out[i] = static_cast<char>(0xC0U | (lower >> 6U));
    out[i + 1] = static_cast<char>(0x80U | (lower & 0x3FU));
    ++i;
  }
}

std::string CompileInputFormat(std::string_view text, InputFormat& format) {
  InputFormat compiled;
  compiled.text = text;
  const auto literal = [&compiled](std::string_view bytes) {
    if (compiled.pieces.empty() || compiled.pieces.back().field != 0) {
      compiled.pieces.push_back(InputPiece{0, false, false, 0, compiled.literals.size(), 0});
    }
    compiled.literals += bytes;
    compiled.pieces.back().size += bytes.size();
  };
  const auto blank = [&compiled] {
    if (compiled.pieces.empty() || compiled.pieces.back().field != ' ') {
      compiled.pieces.push_back(InputPiece{' ', false, false, 0, 0, 0});
    }
  };
  std::size_t mask = 0;
  const auto field = [&compiled, &mask](char letter, bool padded, std::size_t width) {
    const Field& row = *FindField(letter);
    compiled.pieces.push_back(InputPiece{letter, padded || letter == 'e', false,
                                         std::max<std::size_t>(row.most, width), 0, 0});
    if (row.quantity != Quantity::none) {
      mask |= Bit(row.quantity);
    }
  };
  const std::string quoted = "invalid input format " + Quote(text) + ": ";
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsBlank(text[i])) {
      blank();
      continue;
    }
    if (text[i] != '%') {
      literal(text.substr(i, 1));
      continue;
    }
    // '%', flags, a width, E or O, the letter.
    std::size_t at = i + 1;
    bool padded = false;
    while (at < text.size() && std::string_view("-_0^#").find(text[at]) != std::string_view::npos) {
      padded = padded || text[at] == '_';
      ++at;
    }
    std::size_t width = 0;
    while (at < text.size() && IsDigit(text[at])) {
      width = std::min<std::size_t>(width * 10 + static_cast<std::size_t>(text[at] - '0'), 999);
      padded = true;
      ++at;
    }
    if (at < text.size() && (text[at] == 'E' || text[at] == 'O')) {
      ++at;
    }
    if (at == text.size()) {
      return quoted + "a lone '%' at the end";
    }
    const char letter = text[at];
    switch (letter) {
      case 'n':
      case 't':
        blank();
        break;
      case '%':
        literal("%");
        break;
      default:
        if (const auto* composite = std::ranges::find(composites, letter, &Composite::letter);
            composite != composites.end()) {
          // Fields and single literal bytes in turn; the flags and width go to the first.
          for (std::size_t k = 0; k < composite->pieces.size(); ++k) {
            if (k % 2 == 0) {
              field(composite->pieces[k], k == 0 && padded, k == 0 ? width : 0);
            } else {
              literal(composite->pieces.substr(k, 1));
            }
          }
        } else if (FindField(letter) != nullptr) {
          field(letter, padded, width);
        } else {
          return quoted + "unknown field " + Quote(text.substr(i, at - i + 1));
        }
        break;
    }
    i = at;
  }
  // A year or a century takes all its digits unless a number follows it;
  // a name leaves a dot that follows it in the format to the format.
  for (std::size_t i = 0; i < compiled.pieces.size(); ++i) {
    InputPiece& piece = compiled.pieces[i];
    const InputPiece* next = i + 1 < compiled.pieces.size() ? &compiled.pieces[i + 1] : nullptr;
    if (std::string_view("YGC").find(piece.field) != std::string_view::npos &&
        (next == nullptr || !IsNumeric(*next))) {
      piece.most = 0;
    }
    piece.nodot = next != nullptr && next->field == 0 && compiled.literals[next->start] == '.';
  }
  // Plain: the three numbers once each, and no other field.
  const auto count = [&compiled](std::string_view letters) {
    return std::ranges::count_if(compiled.pieces, [letters](const InputPiece& piece) {
      return piece.field != 0 && letters.find(piece.field) != std::string_view::npos;
    });
  };
  compiled.plain = count("Y") == 1 && count("m") == 1 && count("de") == 1 &&
                   std::ranges::all_of(compiled.pieces, [](const InputPiece& piece) {
                     return std::string_view("Ymde ").find(piece.field) != std::string_view::npos ||
                            piece.field == 0;
                   });
  if (!NamesADay(mask)) {
    return quoted +
           "it names no day (a year with a month and a day, with a day of the year or with a "
           "week and a weekday; or an ISO year, week and weekday)";
  }
  format = std::move(compiled);
  return {};
}

void SetInputNames(InputFormats& formats, const Language& language) {
  formats.language = &language;
  formats.weekdays.clear();
  formats.months.clear();
  for (const Language* names : {&English(), &language}) {
    for (std::size_t i = 0; i < 7; ++i) {
      AddName(formats.weekdays, names->full.at(i), static_cast<std::int32_t>(i));
      AddName(formats.weekdays, names->abbreviated.at(i), static_cast<std::int32_t>(i));
    }
    for (std::size_t i = 0; i < 12; ++i) {
      for (const auto* forms :
           {&names->month, &names->shortmonth, &names->datemonth, &names->shortdatemonth}) {
        AddName(formats.months, forms->at(i), static_cast<std::int32_t>(i + 1));
      }
    }
  }
  AddName(formats.months, "Sept", 9);
  Order(formats.weekdays);
  Order(formats.months);
  formats.longest = 0;
  for (const auto* names : {&formats.weekdays, &formats.months}) {
    for (const Name& name : *names) {
      formats.longest = std::max(formats.longest, name.folded.size());
    }
  }
}

Day ReadDay(std::string_view text, const InputFormats& formats, const Reform& reform,
            std::string& why) {
  if (formats.formats.empty()) {
    const Reading reading = ReadDate(text, true);
    Day day = Resolve(reading, reform);
    if (reading.problem == Problem::none) {
      if (day.problem != Problem::none) {
        why.clear();  // its room stays, for the next line's reason
        AppendExplanation(why, reading, day.problem, reform);
      }
      return day;
    }
    Answer answer = ReadWords(text, reading, reform, *formats.language);
    if (!answer.why.empty()) {
      why = std::move(answer.why);
      // A day that a stated weekday contradicts is no answer either.
      answer.day.problem =
          answer.day.problem == Problem::none ? Problem::shape : answer.day.problem;
    }
    return answer.day;
  }
  std::size_t best = 0;
  std::size_t furthest = 0;
  for (std::size_t i = 0; i < formats.formats.size(); ++i) {
    std::size_t reached = 0;
    const Day day = Attempt(text, formats.formats[i], formats, reform, reached, nullptr);
    if (day.problem == Problem::none) {
      return day;
    }
    if (reached > furthest || i == 0) {
      best = i;
      furthest = reached;
    }
  }
  // Again, for the message, with the format that came furthest.
  std::size_t reached = 0;
  const InputFormat& format = formats.formats[best];
  const Day day = Attempt(text, format, formats, reform, reached, &why);
  if (reached <= text.size()) {
    why = "not as " + Quote(format.text) + ": " + why;
  } else if (formats.formats.size() > 1) {
    why = "by " + Quote(format.text) + ": " + why;
  }
  return day;
}
