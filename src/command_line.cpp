#include "command_line.h"

#include <array>
#include <cstdio>
#include <string_view>
#include <vector>

#include "number.h"

namespace {

constexpr std::string_view usage =
    "Usage: weekday [--reform=WHEN]\n"
    "       weekday [--reform=WHEN] YEAR MONTH DAY\n"
    "       weekday --help\n"
    "       weekday --version\n"
    "\n"
    "Tells the day of the week of a date.\n"
    "\n"
    "With no date, asks for one: type the year, the month and the day, and it\n"
    "answers with the date and its weekday, then asks whether to go on. At the\n"
    "end it says goodbye and waits for a key.\n"
    "\n"
    "With YEAR MONTH DAY, prints the English name of that date's weekday and a\n"
    "newline. Each is a decimal integer with an optional sign, in the 32-bit\n"
    "range; nothing else is checked (month 13 or day 40 are computed like any\n"
    "other). Years are astronomical: year 0 is 1 BC, year -1 is 2 BC. A negative\n"
    "number is a number, not an option; '--' ends the options.\n"
    "\n"
    "Options:\n"
    "  --reform=WHEN  the first day of the Gregorian calendar; dates before it,\n"
    "                 comparing year, month and day as given, are Julian:\n"
    "                   gregorian, iso  Gregorian for every date (the default)\n"
    "                   julian          Julian for every date\n"
    "                   1582            Gregorian from 1582-10-15 (Rome)\n"
    "                   1752            Gregorian from 1752-9-14 (Britain)\n"
    "                   Y-M-D           Gregorian from that real date\n"
    "                 (also --reform WHEN; the last one given counts)\n"
    "  --help         show this help and exit\n"
    "  --version      show the version and exit\n"
    "\n"
    "Exit status:\n"
    "  0  the weekday, the help or the version was printed\n"
    "  1  the dialogue ended (it always ends so), the command line was wrong,\n"
    "     or standard output could not be written\n";

constexpr std::string_view version = "weekday " WEEKDAY_VERSION
                                     "\n"
                                     "Copyright (C) 2026 the weekday developers\n"
                                     "License: MIT\n";

constexpr std::string_view hint = "Try 'weekday --help' for more information.\n";

// The argument in quotes, as an error message shows it: every byte that is
// not printable ASCII is written as an escape, control characters and bytes
// beyond ASCII alike (U+0085 ends a line and U+009B starts a control sequence
// on a terminal, and an option letter may be a piece of a character). So the
// message stays on one line, leaves the terminal as it was, and is the same
// bytes on every platform.
std::string Quote(std::string_view text) {
  constexpr std::string_view hex = "0123456789abcdef";
  std::string quoted = "'";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7f) {
      quoted += "\\x";
      quoted += hex[byte >> 4U];
      quoted += hex[byte & 0xfU];
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

// Reads the number that starts at `at` in `text` by the program's rule
// (number.h); `at` moves past it. False when there is none.
bool TakeNumber(std::string_view text, std::size_t& at, std::int32_t& value) {
  const auto byte = [&text](std::size_t i) {
    return i < text.size() ? static_cast<int>(static_cast<unsigned char>(text[i])) : -1;
  };
  int c = byte(at);
  return ScanNumber(
      c, [&] { return byte(++at); }, value);
}

// The whole of `text` as one number.
bool ParseNumber(std::string_view text, std::int32_t& value) {
  std::size_t at = 0;
  return TakeNumber(text, at, value) && at == text.size();
}

// True for a real date of the Gregorian calendar (any 32-bit year).
bool IsRealDate(std::int32_t year, std::int32_t month, std::int32_t day) {
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  constexpr std::array<std::int32_t, 12> lengths{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1) {
    return false;
  }
  const std::int32_t length =
      lengths[static_cast<std::size_t>(month - 1)] + (month == 2 && leap ? 1 : 0);
  return day <= length;
}

// Reads a --reform value: a name, or Y-M-D (each number by the program's
// rule, the month and the day without a sign). An empty message when it is
// good.
std::string ParseReform(std::string_view text, Reform& reform) {
  if (text == "gregorian" || text == "iso") {
    reform = gregorian;
    return {};
  }
  if (text == "julian") {
    reform = julian;
    return {};
  }
  if (text == "1582") {
    reform = rome;
    return {};
  }
  if (text == "1752") {
    reform = britain;
    return {};
  }
  const auto digit = [&text](std::size_t i) {
    return i < text.size() && text[i] >= '0' && text[i] <= '9';
  };
  std::size_t at = 0;
  std::int32_t year = 0;
  std::int32_t month = 0;
  std::int32_t day = 0;
  const bool shaped = TakeNumber(text, at, year) && at < text.size() && text[at] == '-' &&
                      digit(++at) && TakeNumber(text, at, month) && at < text.size() &&
                      text[at] == '-' && digit(++at) && TakeNumber(text, at, day) &&
                      at == text.size();
  if (!shaped) {
    return "invalid argument " + Quote(text) + " for '--reform'";
  }
  if (!IsRealDate(year, month, day)) {
    return "no such date " + Quote(text) + " for '--reform'";
  }
  reform = Reform{year, month, day};
  return {};
}

Command Error(std::string message) {
  Command command;
  command.mode = Mode::error;
  command.message = std::move(message);
  return command;
}

bool Write(std::FILE* stream, std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
         std::fflush(stream) == 0;
}

}  // namespace

Command ParseCommandLine(std::span<const char* const> args) {
  Command command;
  std::vector<std::string_view> numbers;
  bool options = true;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    const bool number = arg.size() >= 2 && arg[0] == '-' && arg[1] >= '0' && arg[1] <= '9';
    if (!options || arg.size() < 2 || arg[0] != '-' || number) {
      numbers.push_back(arg);
    } else if (arg == "--") {
      options = false;
    } else if (arg == "--help") {
      command.mode = Mode::help;
      return command;
    } else if (arg == "--version") {
      command.mode = Mode::version;
      return command;
    } else if (arg.starts_with("--reform=") || arg == "--reform") {
      std::string_view value;
      if (arg != "--reform") {
        value = arg.substr(arg.find('=') + 1);
      } else if (i + 1 < args.size()) {
        value = args[++i];
      } else {
        return Error("option '--reform' requires an argument");
      }
      if (std::string message = ParseReform(value, command.reform); !message.empty()) {
        return Error(std::move(message));
      }
    } else if (arg.starts_with("--help=") || arg.starts_with("--version=")) {
      return Error("option '" + std::string(arg.substr(0, arg.find('='))) +
                   "' doesn't allow an argument");
    } else if (arg.starts_with("--")) {
      return Error("unrecognized option " + Quote(arg));
    } else {
      return Error("invalid option -- " + Quote(arg.substr(1, 1)));
    }
  }
  constexpr std::array<std::string_view, 3> what{"year", "month", "day"};
  if (numbers.size() > what.size()) {
    return Error("extra operand " + Quote(numbers[what.size()]));
  }
  const std::size_t count = numbers.size();
  std::array<std::int32_t, 3> values{};
  for (std::size_t i = 0; i < count; ++i) {
    if (!ParseNumber(numbers[i], values[i])) {
      return Error("invalid " + std::string(what[i]) + " " + Quote(numbers[i]));
    }
  }
  if (count == 0) {
    return command;
  }
  if (count < what.size()) {
    return Error("missing " + std::string(what[count]) + " after " + Quote(numbers[count - 1]));
  }
  command.mode = Mode::oneshot;
  command.year = values[0];
  command.month = values[1];
  command.day = values[2];
  return command;
}

int Respond(const Command& command) {
  std::string text;
  switch (command.mode) {
    case Mode::oneshot: {
      const std::int32_t week =
          CalcWeekReformed(command.reform, command.year, command.month, command.day);
      text = WeekdayName(week);
      text += '\n';
      break;
    }
    case Mode::help:
      text = usage;
      break;
    case Mode::version:
      text = version;
      break;
    case Mode::dialogue:  // not answered here: main runs it
      return 1;
    case Mode::error:
      Write(stderr, "weekday: " + command.message + "\n" + std::string(hint));
      return 1;
  }
  if (!Write(stdout, text)) {
    Write(stderr, "weekday: write error\n");
    return 1;
  }
  return 0;
}
