#include "format.h"

#include <array>
#include <charconv>

#include "quote.h"

namespace {

// The fields that show nothing but the weekday (and the literal ones).
bool IsWeekdayField(char field) {
  constexpr std::string_view fields = "Aauwnt%";
  return fields.find(field) != std::string_view::npos;
}

bool IsField(char field) {
  constexpr std::string_view fields = "AauwdmYFjGVnt%";
  return fields.find(field) != std::string_view::npos;
}

// Up to 24 bytes of output for one field, filled by the writers below.
struct Text {
  std::array<char, 24> bytes{};
  std::size_t size = 0;
};

// The digits of `value`'s magnitude, at least `width` of them: the sign, if
// any, is the caller's to write.
void Decimal(Text& text, std::int64_t value, std::size_t width) {
  std::array<char, 24> digits{};
  const std::uint64_t magnitude =
      value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), magnitude);
  const auto count = static_cast<std::size_t>(result.ptr - digits.data());
  for (std::size_t i = count; i < width; ++i) {
    text.bytes[text.size++] = '0';
  }
  for (std::size_t i = 0; i < count; ++i) {
    text.bytes[text.size++] = digits[i];
  }
}

// A year as ISO 8601 writes it: four digits at least, and a sign for the
// years that four digits do not cover (below 0, above 9999).
void Year(Text& text, std::int64_t year) {
  if (year < 0) {
    text.bytes[text.size++] = '-';
  } else if (year > 9999) {
    text.bytes[text.size++] = '+';
  }
  Decimal(text, year < 0 ? -year : year, 4);
}

void Put(Text& text, char c) { text.bytes[text.size++] = c; }

}  // namespace

std::string CompileFormat(std::string_view text, Format& format) {
  Format compiled;
  compiled.text = text;
  compiled.pieces.clear();
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      continue;
    }
    if (i + 1 == text.size()) {
      return "invalid format " + Quote(text) + ": a lone '%' at the end";
    }
    const char field = text[i + 1];
    if (!IsField(field)) {
      return "invalid format " + Quote(text) + ": unknown field " + Quote(text.substr(i, 2));
    }
    if (start < i) {
      compiled.pieces.push_back({0, start, i - start});
    }
    compiled.pieces.push_back({field, 0, 0});
    compiled.dated = compiled.dated || !IsWeekdayField(field);
    start = i + 2;
    ++i;
  }
  if (start < text.size()) {
    compiled.pieces.push_back({0, start, text.size() - start});
  }
  format = std::move(compiled);
  return {};
}

bool WriteDay(std::streambuf& out, const Format& format, const Day& day, const Reform& reform,
              const Language& language) {
  if (format.dated && !day.real) {
    return false;
  }
  const auto week = static_cast<std::size_t>(day.week);
  DayInForce shown{};
  IsoWeek iso{};
  if (format.dated) {
    shown = InForce(day.days, reform);
    iso = IsoWeekFromDays(day.days);
  }
  for (const Piece& piece : format.pieces) {
    Text text;
    switch (piece.field) {
      case 0:
        out.sputn(format.text.data() + piece.start, static_cast<std::streamsize>(piece.size));
        continue;
      case 'n':
        Put(text, '\n');
        break;
      case 't':
        Put(text, '\t');
        break;
      case '%':
        Put(text, '%');
        break;
      case 'A':
        out.sputn(language.full[week].data(),
                  static_cast<std::streamsize>(language.full[week].size()));
        continue;
      case 'a':
        out.sputn(language.abbreviated[week].data(),
                  static_cast<std::streamsize>(language.abbreviated[week].size()));
        continue;
      case 'u':
        Put(text, static_cast<char>('0' + (week == 0 ? 7 : week)));
        break;
      case 'w':
        Put(text, static_cast<char>('0' + week));
        break;
      case 'd':
        Decimal(text, shown.date.day, 2);
        break;
      case 'm':
        Decimal(text, shown.date.month, 2);
        break;
      case 'Y':
        Year(text, shown.date.year);
        break;
      case 'F':
        Year(text, shown.date.year);
        Put(text, '-');
        Decimal(text, shown.date.month, 2);
        Put(text, '-');
        Decimal(text, shown.date.day, 2);
        break;
      case 'j':
        Decimal(text, day.days - shown.january + 1, 3);
        break;
      case 'G':
        Year(text, iso.year);
        break;
      case 'V':
        Decimal(text, iso.week, 2);
        break;
      default:
        break;
    }
    out.sputn(text.bytes.data(), static_cast<std::streamsize>(text.size));
  }
  out.sputc('\n');
  return true;
}
