// Feeds arbitrary bytes to the dialogue as its standard input, in process,
// and checks what it writes: whole cycles, each result's weekday that of the
// date shown, the farewell once, last; and all of it byte for byte what the
// same dialogue gives when it reads with the standard formatted extraction.
// Each input goes through the dialogue twice: in the Gregorian calendar, and
// with Rome's reform (Julian dates before 1582-10-15).

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "calc_week.h"
#include "dialogue.h"

namespace {

constexpr std::string_view clear = "<clear>";
constexpr std::string_view opening =
    "\n\n       =========== Calculate any day of the week =========== "
    "\n\n\t\t Enter year month day: ";
constexpr std::string_view lead = "\n\n\t\t ";
constexpr std::string_view question = "\n\n\t\t Do you want to continue( Y/N ): ";
constexpr std::string_view farewell = "\n\n\t\t Thank U.";
constexpr std::string_view names[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};

void MarkClear(std::ostream& out) { out << clear; }

void Check(bool holds) {
  if (!holds) {
    std::abort();
  }
}

bool Take(std::string_view& text, std::string_view part) {
  if (text.substr(0, part.size()) != part) {
    return false;
  }
  text.remove_prefix(part.size());
  return true;
}

// Reads one number of a shown date: an optional '-' and decimal digits.
std::int32_t TakeNumber(std::string_view& text) {
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  Check(error == std::errc{} && end != text.data());
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return value;
}

// The dialogue as formatted stream extraction reads it: the reference for
// the program's own reading of numbers and answers.
std::string Reference(const std::string& input, const Reform& reform) {
  std::istringstream in(input);
  std::ostringstream out;
  char letter = 'N';
  do {
    out << clear << opening;
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t day = 0;
    if (!(in >> year >> month >> day)) {
      break;
    }
    out << lead << year << '-' << month << '-' << day << ": "
        << names[CalcWeekReformed(reform, year, month, day)] << question;
    if (!(in >> letter)) {
      break;
    }
  } while (letter == 'y' || letter == 'Y');
  out << farewell;
  return out.str();
}

// Runs the dialogue on `input` under `reform` and checks what it wrote.
void CheckDialogue(const std::string& input, const Reform& reform) {
  std::istringstream in(input);
  std::ostringstream out;
  Dialogue(in, out, MarkClear, reform);
  const std::string written = out.str();
  std::string_view text = written;

  // Every cycle: clearing, banner and prompt; then either the farewell, or a
  // result and the question, and then the farewell or the next cycle.
  while (true) {
    Check(Take(text, clear));
    Check(Take(text, opening));
    if (Take(text, farewell)) {
      break;
    }
    Check(Take(text, lead));
    const std::int32_t year = TakeNumber(text);
    Check(Take(text, "-"));
    const std::int32_t month = TakeNumber(text);
    Check(Take(text, "-"));
    const std::int32_t day = TakeNumber(text);
    Check(Take(text, ": "));
    Check(Take(text, names[CalcWeekReformed(reform, year, month, day)]));
    Check(Take(text, question));
    if (Take(text, farewell)) {
      break;
    }
  }
  Check(text.empty());  // the farewell is written once, and nothing after it
  Check(written == Reference(input, reform));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  CheckDialogue(input, gregorian);
  CheckDialogue(input, rome);
  return 0;
}
