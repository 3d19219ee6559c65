#include "dialogue.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "calc_week.h"

namespace {

constexpr std::string_view banner =
    "\n\n       =========== Calculate any day of the week =========== ";
constexpr std::string_view prompt = "\n\n\t\t Enter year month day: ";
constexpr std::string_view lead = "\n\n\t\t ";
constexpr std::string_view question = "\n\n\t\t Do you want to continue( Y/N ): ";
constexpr std::string_view farewell = "\n\n\t\t Thank U.";

constexpr std::array<std::string_view, 7> names{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                "Thursday", "Friday", "Saturday"};

// Upper case by the plain ASCII rule: a..z become A..Z, every other byte,
// those outside ASCII included, stays as it is.
char UpperAscii(char letter) {
  return (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 'a' + 'A') : letter;
}

}  // namespace

void Dialogue(std::istream& in, std::ostream& out, void (*clear)(std::ostream&)) {
  char letter = 'N';
  do {
    clear(out);
    out << banner << prompt;

    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t day = 0;
    if (!(in >> year >> month >> day)) {
      break;  // no whole date to show: straight to the farewell
    }
    const std::int32_t week = CalcWeek(year, month, day);
    out << lead << year << '-' << month << '-' << day << ": "
        << names[static_cast<std::size_t>(week)];

    out << question;
    if (!(in >> letter)) {
      break;  // an answer that cannot be read is not a yes
    }
    letter = UpperAscii(letter);
  } while (letter == 'Y');

  out << farewell;
  out.flush();
}
