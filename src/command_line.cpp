#include "command_line.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "batch.h"
#include "console.h"
#include "number.h"
#include "quote.h"
#include "reforms.h"
#include "text_reader.h"

namespace {

constexpr std::string_view usage =
    "Usage: weekday [--reform=WHEN] [--lang=CODE]\n"
    "       weekday [OPTION]... DATE\n"
    "       weekday [OPTION]... YEAR MONTH DAY\n"
    "       weekday [OPTION]... -f FILE\n"
    "       weekday [OPTION]... -i FORMAT... TEXT...\n"
    "       weekday [OPTION]... --month|--three|--year [DATE]\n"
    "       weekday --list-reforms\n"
    "       weekday --help\n"
    "       weekday --version\n"
    "\n"
    "Tells the day of the week of a date.\n"
    "\n"
    "With no date, asks for one: type the year, the month and the day, and it\n"
    "answers with the date and its weekday, then asks whether to go on. At the\n"
    "end it says goodbye and waits for a key.\n"
    "\n"
    "With a DATE, prints the name of its weekday and a newline. DATE is an\n"
    "ISO 8601 date, every field checked:\n"
    "  YYYY-MM-DD, YYYYMMDD     calendar date (month and day may have one digit)\n"
    "  YYYY-Www-D, YYYYWwwD     week date (week 01..53, day 1 Monday..7 Sunday)\n"
    "  YYYY-DDD, YYYYDDD        ordinal date (day of the year 001..366)\n"
    "In the forms with '-' the year may have a sign and any number of digits,\n"
    "in the 32-bit range; the others take four digits. Years are astronomical:\n"
    "year 0 is 1 BC, year -1 is 2 BC.\n"
    "\n"
    "DATE may also be written as people and programs write it, every field\n"
    "checked, a weekday stated too, nothing guessed (the manual page has all):\n"
    "  2014-09-27T10:15:00Z     an ISO date, then a time and a zone\n"
    "  27 September 2014        a month's name in English or the language, any\n"
    "  Sep 27, 2014             form, any case, in the orders people write\n"
    "  27.09.2014, 2014/09/27   numbers with dots, or with '/' and the year first\n"
    "  Sat, 27 Sep 2014 10:15:00 +0200  as mail, HTTP, date, git and logs write\n"
    "  today, yesterday, tomorrow       in the local time zone\n"
    "Several operands that are not all numbers are one date, joined by blanks.\n"
    "\n"
    "With YEAR MONTH DAY, each a decimal integer with an optional sign in the\n"
    "32-bit range, nothing else is checked (month 13 or day 40 are computed like\n"
    "any other), as in the dialogue. A negative number or date is not an option;\n"
    "'--' ends the options.\n"
    "The three numbers may also be one argument, separated by blanks, as a line\n"
    "of a FILE holds them; a lone argument may have blanks around it.\n"
    "\n"
    "With --month, --three or --year, shows a calendar: the month of DATE, that\n"
    "month between the one before and the one after, or the twelve months of its\n"
    "year, in weeks from Monday (--week-start) under the reform, in the language.\n"
    "DATE is an ISO date as above, YYYY-MM (a month: '2014-9'), 'today', or for\n"
    "--year a year alone; with none, this month or year, in the local time zone.\n"
    "The year's months stand side by side as far as COLUMNS, or else the\n"
    "terminal's width, or else 80 columns allow. The day given, or else today,\n"
    "is marked in reverse video at a terminal.\n"
    "\n"
    "With -f FILE, reads one date a line (a DATE, or three numbers separated\n"
    "by blanks) and writes one line for each: the weekday, or an empty line for a\n"
    "blank line or one that is not a date (with a message on standard error).\n"
    "\n"
    "With -i FORMAT, the date (the operands joined by blanks) and each line of a\n"
    "FILE are read by FORMAT instead, strptime's fields as weekday(1) lists them:\n"
    "names in English and the language, times and zones passed over, every field\n"
    "checked against the day (a weekday that is not the date's is an error).\n"
    "Each -i adds a format: the first that reads the whole text as a day counts.\n"
    "\n"
    "Options:\n"
    "@options\n"
    "Each option with a value also takes it as the next argument (--reform WHEN);\n"
    "the last one given counts (each -i adds one).\n"
    "\n"
    "Exit status:\n"
    "  0  the weekday, every line of the file, the calendar, the help, the\n"
    "     version or the listing was printed\n"
    "  1  the dialogue ended (it always ends so), the command line was wrong, a\n"
    "     date or a line of the file was not a date, the file could not be read,\n"
    "     a calendar did not fit the width,\n"
    "     or standard output could not be written\n";

constexpr std::string_view version = "weekday " WEEKDAY_VERSION
                                     "\n"
                                     "Copyright (C) 2026 the weekday developers\n"
                                     "License: MIT\n";

constexpr std::string_view hint = "Try 'weekday --help' for more information.\n";

// The whole of `text` as one number by the program's rule (number.h).
bool ParseNumber(std::string_view text, std::int32_t& value) {
  std::size_t at = 0;
  return ScanNumber(text, at, value) && at == text.size();
}

// True when `text` is `word`, which is in lower case, in any case: ASCII
// letters alone are folded.
bool IsWord(std::string_view text, std::string_view word) {
  return std::ranges::equal(text, word, [](char c, char lower) {
    return (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) == lower;
  });
}

// Reads a --reform value: a name in any case, a country's code, or a real
// Gregorian date Y-M-D from which the dates keep their order (calendar.h).
// An empty message when it is good.
std::string ParseReform(std::string_view text, Reform& reform) {
  if (IsWord(text, "gregorian") || IsWord(text, "iso")) {
    reform = gregorian;
  } else if (IsWord(text, "julian")) {
    reform = julian;
  } else if (text == "1582") {
    reform = rome;
  } else if (text == "1752") {
    reform = britain;
  } else if (const Country* country = FindCountry(text)) {
    reform = ReformOf(*country);
  } else {
    const Reading reading = ReadDate(text, false);
    if (reading.problem != Problem::none || reading.form != Form::calendar) {
      return "invalid argument " + Quote(text) + " for '--reform'";
    }
    if (Resolve(reading, gregorian).problem != Problem::none) {
      return "no such date " + Quote(text) + " for '--reform'";
    }
    reform = ReformFrom(reading.year, reading.first, reading.second);
    if (!IsSoundReform(reform.first)) {
      return "no reform can start on " + Quote(text) + ": before " + DateText(soundfrom) +
             " the Julian calendar is ahead of the Gregorian, so dates would repeat";
    }
  }
  return {};
}

Command Error(std::string message) {
  Command command;
  command.mode = Mode::error;
  command.message = std::move(message);
  return command;
}

// Writes `text` to `stream` and flushes it: false when it could not.
bool Write(std::ostream& stream, std::string_view text) {
  stream.write(text.data(), static_cast<std::streamsize>(text.size()));
  stream.flush();
  return static_cast<bool>(stream);
}

// `codes` as lines of the help, each indented by `indent` and at most 79
// columns wide.
template <typename Rows, typename Code>
std::string Codes(const Rows& rows, Code code, std::size_t indent) {
  std::string text;
  std::string line;
  for (const auto& row : rows) {
    const std::string_view word = code(row);
    if (!line.empty() && indent + line.size() + 1 + word.size() > 79) {
      text += std::string(indent, ' ') + line + "\n";
      line.clear();
    }
    line += line.empty() ? "" : " ";
    line += word;
  }
  return text + std::string(indent, ' ') + line + "\n";
}

// The options' part of the help: a row's names, "  -x, --name=VALUE", then
// its text from the help's column (two spaces after names that pass it),
// each further line of the text indented to that column.
std::string OptionLines() {
  std::string text;
  for (const Option& option : options) {
    std::string names = "  " + Names(option, ", ");
    if (!option.value.empty()) {
      names += '=';
      names += option.value;
    }
    static_assert(helpcolumn > 2);
    names += names.size() < helpcolumn ? std::string(helpcolumn - names.size(), ' ') : "  ";
    std::string_view help = option.help;
    text += names;
    for (std::size_t end = help.find('\n'); end != std::string_view::npos; end = help.find('\n')) {
      text += help.substr(0, end + 1);
      help.remove_prefix(end + 1);
      text += std::string(helpcolumn, ' ');
    }
    text += help;
    text += '\n';
  }
  return text;
}

// The help, with the options from their table and the codes of the
// countries and the languages the program knows in their places, from
// theirs: each mark's line is replaced by the lines for it.
std::string Help() {
  std::string text(usage);
  const auto put = [&text](std::string_view mark, const std::string& lines) {
    const std::size_t at = text.find(mark);
    const std::size_t start = text.rfind('\n', at) + 1;
    const std::size_t end = text.find('\n', at);
    text.replace(start, end == std::string::npos ? std::string::npos : end + 1 - start, lines);
  };
  put("@options", OptionLines());
  put("@countries", Codes(
                        countries, [](const Country& c) { return c.code; }, 37));
  put("@languages", Codes(
                        languages, [](const Language& l) { return l.code; }, 21));
  return text;
}

// The table of reforms, a row a country: code, name, last Julian day, first
// Gregorian day, separated by single tabs and nothing else, for cut and awk.
std::string Listing() {
  std::string text;
  for (const Country& country : countries) {
    text += country.code;
    text += '\t';
    text += country.name;
    text += '\t' + DateText(country.last) + '\t' + DateText(country.first) + '\n';
  }
  return text;
}

// The operands joined by single blanks: the text of a date of several words.
std::string Joined(std::span<const std::string_view> operands) {
  std::string text;
  for (std::size_t i = 0; i < operands.size(); ++i) {
    text += i == 0 ? "" : " ";
    text += operands[i];
  }
  return text;
}

// The one-shot date with -i: the operands, joined by blanks, read by the
// formats.
Command ReadByFormats(Command& command, std::span<const std::string_view> operands) {
  const std::string given = Joined(operands);
  std::string why;
  command.day = ReadDay(Unblanked(given), command.input, command.reform, why);
  if (command.day.problem != Problem::none) {
    return Error("invalid date " + Quote(given) + ": " + why);
  }
  command.mode = Mode::oneshot;
  return command;
}

// Several operands by the dialogue's rule, YEAR MONTH DAY, each a number
// and the whole argument: their day, unchecked, into `day`. An empty message
// when they are three such numbers; else what is wrong with them.
std::string Triple(std::span<const std::string_view> operands, const Reform& reform, Day& day) {
  constexpr std::array<std::string_view, 3> what{"year", "month", "day"};
  const std::size_t count = operands.size();
  std::array<std::int32_t, 3> values{};
  // An ISO date and more (not a number, which is a year): a good date is
  // followed by an extra operand, a bad one is reported for its own fault.
  if (const Reading reading = ReadDate(operands[0], false);
      !ParseNumber(operands[0], values[0]) && reading.problem != Problem::shape) {
    const Problem problem = Resolve(reading, reform).problem;
    if (problem == Problem::none) {
      return "extra operand " + Quote(operands[1]);
    }
    return "invalid date " + Quote(operands[0]) + ": " + Explain(reading, problem, reform);
  }
  // Anything else is the three numbers: a fourth operand is one too many.
  if (count > what.size()) {
    return "extra operand " + Quote(operands[what.size()]);
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (!ParseNumber(operands[i], values.at(i))) {
      return "invalid " + std::string(what.at(i)) + " " + Quote(operands[i]);
    }
  }
  if (count < what.size()) {
    return "missing " + std::string(what.at(count)) + " after " + Quote(operands[count - 1]);
  }
  day = Resolve(Reading{Problem::none, Form::triple, values[0], values[1], values[2], values[2]},
                reform);
  return {};
}

// An argument as the loop met it: an option's row and its value, or an
// operand (no row) and its text.
struct Given {
  const Option* option;
  std::string_view text;
};

// Records what `option` asks for, with its value, in `command`. An empty
// message when it is good; else what is wrong, for an error line.
std::string Take(const Option& option, std::string_view value, Command& command) {
  Grid& grid = command.grid;
  switch (option.key) {
    case Key::reform:
      return ParseReform(value, command.reform);
    case Key::file:
      command.file = value;
      return {};
    case Key::format:
      command.formatted = true;
      return CompileFormat(value, command.format);
    case Key::month:
    case Key::three:
    case Key::year: {
      const GridKind kind = option.key == Key::month   ? GridKind::month
                            : option.key == Key::three ? GridKind::three
                                                       : GridKind::year;
      if (grid.kind != GridKind::none && grid.kind != kind) {
        return "option '--" + std::string(option.name) + "' does not go with '--" +
               std::string(grid.option) + "'";
      }
      grid.kind = kind;
      grid.option = option.name;
      return {};
    }
    case Key::weekstart:  // read in the language once all options are in
      grid.startname = value;
      return {};
    case Key::weeknumbers:
      grid.numbers = true;
      return {};
    case Key::color:
      return ReadColor(value, grid);
    case Key::input: {
      InputFormat format;
      std::string message = CompileInputFormat(value, format);
      command.input.formats.push_back(std::move(format));
      return message;
    }
    case Key::lang:
      command.language = FindLanguage(value);
      return command.language == nullptr ? "invalid argument " + Quote(value) + " for '--lang'"
                                         : std::string();
    case Key::list:
    case Key::help:
    case Key::version:
      return {};
  }
  return {};
}

// How to ask for the modes `option` goes with, for a message: "a date" for
// the one-shot, then the options that ask for them ("a date or '--file'").
std::string Needs(const Option& option) {
  std::vector<std::string> ways;
  if ((option.modes & In({Mode::oneshot})) != 0) {
    ways.emplace_back("a date");
  }
  for (const Option& row : options) {
    if (row.asks != Mode::dialogue && (option.modes & In({row.asks})) != 0) {
      ways.push_back("'--" + std::string(row.name) + "'");
    }
  }
  std::string text;
  for (std::size_t i = 0; i < ways.size(); ++i) {
    text += i == 0 ? "" : i + 1 == ways.size() ? " or " : ", ";
    text += ways[i];
  }
  return text;
}

// Settles the command's mode from the arguments given: the greatest that an
// option asks for, else the one-shot for an operand, else the dialogue. The
// first argument given that does not go with it is refused: an operand as
// one too many; an option as not going with the option that asked for the
// mode, when it goes with a mode of its own or one that no option need ask
// for, else as needing what it goes with. An empty message when all go
// together.
std::string Settle(std::span<const Given> given, Command& command) {
  const Option* asker = nullptr;  // the first option given that asks for the mode
  command.mode = Mode::dialogue;
  for (const Given& arg : given) {
    const Mode asks = arg.option == nullptr ? Mode::oneshot : arg.option->asks;
    if (asks > command.mode) {
      command.mode = asks;
      asker = arg.option;
    }
  }
  const std::uint8_t operand = In({Mode::oneshot, Mode::grid});  // the modes an operand goes with
  for (const Given& arg : given) {
    const Option* option = arg.option;
    if (((option == nullptr ? operand : option->modes) & In({command.mode})) != 0) {
      continue;
    }
    if (option == nullptr) {
      return "extra operand " + Quote(arg.text);
    }
    const std::string name = "option '--" + std::string(option->name) + "'";
    const bool own = option->asks != Mode::dialogue ||
                     (option->modes & In({Mode::dialogue, Mode::oneshot})) != 0;
    if (asker != nullptr && own) {
      return name + " does not go with '--" + std::string(asker->name) + "'";
    }
    return name + " needs " + Needs(*option);
  }
  return {};
}

}  // namespace

Command ParseCommandLine(std::span<const char* const> args) {
  Command command;
  std::vector<Given> taken;  // every argument, in order
  std::vector<std::string_view> operands;
  bool ended = false;  // by "--": every argument after it is an operand
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // A '-' and a digit is a number (a negative one, or a date), unless it
    // is a short option ("-3"; a year -3 is "-03", or after "--").
    const bool number = arg.size() >= 2 && arg[0] == '-' && arg[1] >= '0' && arg[1] <= '9' &&
                        (arg.size() > 2 || FindShort(arg[1]) == nullptr);
    if (ended || arg.size() < 2 || arg[0] != '-' || number) {
      taken.push_back(Given{nullptr, arg});
      operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      ended = true;
      continue;
    }
    // The option's row, and its value: held in the argument (after '=' in
    // --NAME=VALUE, after the letter in -XVALUE), or else the next one.
    const bool named = arg[1] == '-';  // --NAME, not -X
    const std::size_t equals = named ? arg.find('=') : std::string_view::npos;
    const std::string_view name =
        named ? arg.substr(2, equals == std::string_view::npos ? equals : equals - 2)
              : arg.substr(1, 1);
    const Option* option = named ? FindLong(name) : FindShort(arg[1]);
    const bool held = named ? equals != std::string_view::npos : arg.size() > 2;
    const std::string what = "option '--" + std::string(name) + "'";
    if (option == nullptr || (!named && held && option->value.empty())) {
      return Error(named ? "unrecognized option " + Quote(arg)
                         : "invalid option -- " + Quote(name));
    }
    std::string_view value;
    if (option->value.empty()) {
      if (held) {
        return Error(what + " doesn't allow an argument");
      }
    } else if (held) {
      value = arg.substr(named ? equals + 1 : 2);
    } else if (i + 1 < args.size()) {
      value = args[++i];
    } else {
      return Error(named ? what + " requires an argument"
                         : "option requires an argument -- '" + std::string(name) + "'");
    }
    if (option->asks == Mode::help || option->asks == Mode::version) {
      command.mode = option->asks;
      return command;
    }
    if (std::string message = Take(*option, value, command); !message.empty()) {
      return Error(std::move(message));
    }
    taken.push_back(Given{option, value});
  }
  SetInputNames(command.input, *command.language);
  if (std::string message = Settle(taken, command); !message.empty()) {
    return Error(std::move(message));
  }
  switch (command.mode) {
    case Mode::grid:
      if (std::string message =
              SettleGrid(command.grid, operands, command.reform, *command.language);
          !message.empty()) {
        return Error(std::move(message));
      }
      return command;
    case Mode::oneshot:
      break;
    default:  // the dialogue, the listing and the batch have all they need
      return command;
  }
  if (!command.input.formats.empty()) {
    return ReadByFormats(command, operands);
  }
  const std::size_t count = operands.size();
  const std::string given = Joined(operands);
  Answer answer;
  if (count == 1) {
    // One operand is read as a line of the batch is: blanks around it
    // ignored, and three numbers separated by blanks (a quoted "2014 9 27")
    // taken as the three operands would be.
    const std::string_view text = Unblanked(operands[0]);
    answer = ReadText(text, true, command.reform, *command.language);
    // A lone number that no basic form fits is the start of three numbers.
    const bool basic = (text.size() == 7 || text.size() == 8) && text[0] >= '0' && text[0] <= '9';
    if (std::int32_t value = 0; answer.plain && !basic && ParseNumber(text, value)) {
      return Error("missing month after " + Quote(operands[0]));
    }
  } else {
    // Several operands are one text, joined by blanks, unless they are
    // numbers: three of them are the dialogue's.
    std::int32_t value = 0;
    const bool numbers = std::ranges::all_of(
        operands, [&value](std::string_view o) { return ParseNumber(o, value); });
    if (!numbers) {
      answer = ReadText(given, false, command.reform, *command.language);
    }
    if (numbers || answer.plain) {
      if (std::string message = Triple(operands, command.reform, answer.day); !message.empty()) {
        return Error(std::move(message));
      }
      answer.why.clear();
    }
  }
  if (!answer.why.empty()) {
    return Error("invalid date " + Quote(given) + ": " + answer.why);
  }
  command.day = answer.day;
  if (command.format.dated && !command.day.real) {
    return Error("invalid date " + Quote(given) + ": not a real day, so it has no date fields");
  }
  command.mode = Mode::oneshot;
  return command;
}

int Respond(const Command& command) {
  std::ostream& out = ConsoleOutput();
  std::ostream& err = ConsoleError();
  switch (command.mode) {
    case Mode::oneshot: {
      WriteDay(*out.rdbuf(), command.format, command.day, command.reform, *command.language);
      break;
    }
    case Mode::batch: {
      const int fd = OpenInput(command.file.c_str());
      if (fd < 0) {
        Write(err, "weekday: " + Escape(command.file) + ": " + std::strerror(errno) + "\n");
        return 1;
      }
      const auto read = [fd](char* buffer, std::size_t size) {
        return ReadInput(fd, buffer, size);
      };
      const int status = Batch(read, command.file, command.reform, command.format,
                               *command.language, out, err, OutputPlaces(), command.input);
      CloseInput(fd);
      return status;
    }
    case Mode::help:
      out << Help();
      break;
    case Mode::version:
      out << version;
      break;
    case Mode::list:
      out << Listing();
      break;
    case Mode::grid:
      if (std::string message = WriteGrid(out, command.grid, command.reform, *command.language);
          !message.empty()) {
        Write(err, "weekday: " + message + "\n");
        return 1;
      }
      break;
    case Mode::dialogue:  // not answered here: main runs it
      return 1;
    case Mode::error:
      Write(err, "weekday: " + command.message + "\n" + std::string(hint));
      return 1;
  }
  out.flush();
  if (!out) {
    Write(err, "weekday: write error\n");
    return 1;
  }
  return 0;
}
