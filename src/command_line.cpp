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
    "  --reform=WHEN    the first day of the Gregorian calendar; dates before it\n"
    "                   are Julian (in the three-number form and the dialogue,\n"
    "                   comparing year, month and day as given):\n"
    "                     gregorian, iso  Gregorian for every date (the default)\n"
    "                     julian          Julian for every date\n"
    "                     1582            Gregorian from 1582-10-15 (Rome)\n"
    "                     1752            Gregorian from 1752-09-14 (Britain)\n"
    "                     CC              a country's reform (--list-reforms):\n"
    "@countries"
    "                     Y-M-D           Gregorian from that real date, 0200-03-01\n"
    "                                     or later (before it the Julian dates\n"
    "                                     are ahead of the Gregorian ones)\n"
    "  -f, --file=FILE  read dates from FILE, one a line; '-' is standard input\n"
    "  --format=FORMAT  write each day by FORMAT instead of its name; fields:\n"
    "                     %A %a     the weekday's name, abbreviated\n"
    "                     %B %b %h  the month's name, abbreviated (%OB %Ob\n"
    "                               standing alone, as a calendar's title)\n"
    "                     %u %w     its number: 1..7 from Monday, 0..6 from Sunday\n"
    "                     %d %m %e  the day, the month (two digits); the day\n"
    "                               with a blank before a single digit\n"
    "                     %Y        the year (four digits at least; a sign below 0\n"
    "                               and above 9999)\n"
    "                     %C %y     the century, the year in it (two digits)\n"
    "                     %F %D     %Y-%m-%d, %m/%d/%y\n"
    "                     %j        the day of the year (three digits)\n"
    "                     %U %W     the week of the year from Sunday, from Monday\n"
    "                     %G %V %g  the ISO week-numbering year, the week, the\n"
    "                               year's last two digits\n"
    "                     %n %t %%  a newline, a tab, a '%'\n"
    "                   and strftime's flags and width between '%' and the letter:\n"
    "                   - no padding, _ blanks, 0 zeros, ^ or # capitals (%-d, %^B)\n"
    "  -m, --month      show the month of DATE as a grid\n"
    "  -3, --three      show the months before and after it too ('-3' is always\n"
    "                   this option: write a year -3 as -03, or after '--')\n"
    "  -y, --year       show the year of DATE or YEAR as a grid\n"
    "  --week-start=DAY the grid's first weekday: a name, an abbreviation or the\n"
    "                   start of a name (two letters at least) in English or the\n"
    "                   language, or 1..7 from Monday (the default: 1, Monday)\n"
    "  -w, --week-numbers  the ISO week number of each row's Monday before it\n"
    "  --color=WHEN     mark the day: auto (at a terminal, unless NO_COLOR is set\n"
    "                   and not empty; the default), always or never\n"
    "  -i, --input-format=FORMAT  read each date by FORMAT\n"
    "  --lang=CODE      weekday names in that language (the default is en):\n"
    "@languages"
    "  --list-reforms   list the countries' reforms and exit\n"
    "  --help           show this help and exit\n"
    "  --version        show the version and exit\n"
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

// The options that take a value, as --NAME=VALUE or --NAME VALUE (and the
// grid's, IsGridValued).
constexpr std::array<std::string_view, 5> valued{"reform", "file", "format", "input-format",
                                                 "lang"};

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

// The help, with the codes of the countries and the languages the program
// knows in their places, from their tables.
std::string Help() {
  std::string text(usage);
  const auto put = [&text](std::string_view mark, const std::string& lines) {
    text.replace(text.find(mark), mark.size(), lines);
  };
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

// What does not go with a grid, or needs one. An empty message when all is
// well.
std::string CheckGrid(const Command& command, bool list, bool batch) {
  const Grid& grid = command.grid;
  if (grid.kind == GridKind::none) {
    return grid.shaped.empty()
               ? std::string()
               : "option '" + std::string(grid.shaped) + "' needs '--month', '--three' or '--year'";
  }
  const std::string with = " does not go with '" + std::string(grid.option) + "'";
  if (list) {
    return "option '--list-reforms'" + with;
  }
  if (batch) {
    return "option '--file'" + with;
  }
  if (!command.input.formats.empty()) {
    return "option '--input-format'" + with;
  }
  return command.formatted ? "option '--format'" + with : std::string();
}

// The one-shot date with -i: the operands, joined by blanks, read by the
// formats.
Command ReadByFormats(Command& command, const std::vector<std::string_view>& operands) {
  if (operands.empty()) {
    return Error("option '--input-format' needs a date or '--file'");
  }
  std::string given(operands[0]);
  for (std::size_t i = 1; i < operands.size(); ++i) {
    given += ' ';
    given += operands[i];
  }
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

}  // namespace

Command ParseCommandLine(std::span<const char* const> args) {
  Command command;
  std::vector<std::string_view> operands;
  bool options = true;
  bool batch = false;
  bool list = false;
  bool reformed = false;   // --reform was given
  bool languaged = false;  // --lang was given
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // "-3" alone is the option --three (a year -3 is "-03", or after "--").
    const bool number =
        arg.size() >= 2 && arg[0] == '-' && arg[1] >= '0' && arg[1] <= '9' && arg != "-3";
    if (!options || arg.size() < 2 || arg[0] != '-' || number) {
      operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      options = false;
      continue;
    }
    if (arg == "--help") {
      command.mode = Mode::help;
      return command;
    }
    if (arg == "--version") {
      command.mode = Mode::version;
      return command;
    }
    if (arg == "--list-reforms") {
      list = true;
      continue;
    }
    if (std::string message; ReadGridFlag(arg, command.grid, message)) {
      if (!message.empty()) {
        return Error(std::move(message));
      }
      continue;
    }
    // An option with a value: its name and the value.
    std::string_view name;
    std::string_view value;
    if (arg.starts_with("-f") || arg.starts_with("-i")) {
      name = arg[1] == 'f' ? "file" : "input-format";
      if (arg.size() > 2) {
        value = arg.substr(2);
      } else if (i + 1 < args.size()) {
        value = args[++i];
      } else {
        return Error("option requires an argument -- '" + std::string(arg.substr(1, 1)) + "'");
      }
    } else if (arg.starts_with("--")) {
      const std::size_t equals = arg.find('=');
      name = arg.substr(2, equals == std::string_view::npos ? std::string_view::npos : equals - 2);
      if (std::ranges::find(valued, name) == valued.end() && !IsGridValued(name)) {
        std::string flag;
        if (name == "help" || name == "version" || name == "list-reforms" ||
            ReadGridFlag("--" + std::string(name), command.grid, flag)) {
          return Error("option '--" + std::string(name) + "' doesn't allow an argument");
        }
        return Error("unrecognized option " + Quote(arg));
      }
      if (equals != std::string_view::npos) {
        value = arg.substr(equals + 1);
      } else if (i + 1 < args.size()) {
        value = args[++i];
      } else {
        return Error("option '--" + std::string(name) + "' requires an argument");
      }
    } else {
      return Error("invalid option -- " + Quote(arg.substr(1, 1)));
    }
    if (IsGridValued(name)) {
      if (std::string message = ReadGridValue(name, value, command.grid); !message.empty()) {
        return Error(std::move(message));
      }
    } else if (name == "reform") {
      if (std::string message = ParseReform(value, command.reform); !message.empty()) {
        return Error(std::move(message));
      }
      reformed = true;
    } else if (name == "file") {
      command.file = value;
      batch = true;
    } else if (name == "format") {
      if (std::string message = CompileFormat(value, command.format); !message.empty()) {
        return Error(std::move(message));
      }
      command.formatted = true;
    } else if (name == "input-format") {
      InputFormat format;
      if (std::string message = CompileInputFormat(value, format); !message.empty()) {
        return Error(std::move(message));
      }
      command.input.formats.push_back(std::move(format));
    } else {
      command.language = FindLanguage(value);
      if (command.language == nullptr) {
        return Error("invalid argument " + Quote(value) + " for '--lang'");
      }
      languaged = true;
    }
  }
  SetInputNames(command.input, *command.language);
  if (std::string message = CheckGrid(command, list, batch); !message.empty()) {
    return Error(std::move(message));
  }
  if (command.grid.kind != GridKind::none) {
    if (std::string message = SettleGrid(command.grid, operands, command.reform, *command.language);
        !message.empty()) {
      return Error(std::move(message));
    }
    command.mode = Mode::grid;
    return command;
  }
  if (list) {
    if (!operands.empty()) {
      return Error("extra operand " + Quote(operands[0]));
    }
    // The listing has its own fixed text: a file, a format, a reform or a
    // language asked for with it would be dropped unread.
    if (batch) {
      return Error("option '--file' does not go with '--list-reforms'");
    }
    if (command.formatted) {
      return Error("option '--format' does not go with '--list-reforms'");
    }
    if (!command.input.formats.empty()) {
      return Error("option '--input-format' does not go with '--list-reforms'");
    }
    if (reformed) {
      return Error("option '--reform' does not go with '--list-reforms'");
    }
    if (languaged) {
      return Error("option '--lang' does not go with '--list-reforms'");
    }
    command.mode = Mode::list;
    return command;
  }
  if (batch) {
    if (!operands.empty()) {
      return Error("extra operand " + Quote(operands[0]));
    }
    command.mode = Mode::batch;
    return command;
  }
  if (!command.input.formats.empty()) {
    return ReadByFormats(command, operands);
  }
  const std::size_t count = operands.size();
  if (count == 0) {
    if (command.formatted) {
      return Error("option '--format' needs a date or '--file'");
    }
    return command;
  }
  std::string given(operands[0]);
  for (std::size_t i = 1; i < count; ++i) {
    given += ' ';
    given += operands[i];
  }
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
