#ifndef WEEKDAY_OPTIONS_H
#define WEEKDAY_OPTIONS_H

// The command line's options, a row each: what the parser reads
// (command_line.cpp), what --help lists, what the shells' completions offer
// (completions.cpp) and what the manual page's OPTIONS section names (a test
// checks that). All in this header, the rows checked by the compiler: the
// completions' generator, a program of its own, reads them too.

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <numeric>
#include <span>
#include <string>
#include <string_view>

// What the command line asks for.
enum class Mode : std::uint8_t {
  dialogue,  // no date: the dialogue on the console
  oneshot,   // DATE or YEAR MONTH DAY: print that date's weekday
  batch,     // -f FILE: one line out for each line in
  help,      // --help
  version,   // --version
  list,      // --list-reforms
  grid,      // --month, --three, --year: a month grid
  error,     // anything else: a message and a hint on standard error
};

// Of the modes options ask for, the greatest is the command's: a grid over
// the listing, the listing over the batch.
static_assert(Mode::grid > Mode::list && Mode::list > Mode::batch && Mode::batch > Mode::oneshot);

// The set of `modes`, as bits.
constexpr std::uint8_t In(std::initializer_list<Mode> modes) {
  return std::accumulate(
      modes.begin(), modes.end(), std::uint8_t{0}, [](std::uint8_t bits, Mode mode) {
        return static_cast<std::uint8_t>(bits | (1U << static_cast<unsigned>(mode)));
      });
}

// What an option sets: the parser's switch over the rows.
enum class Key : std::uint8_t {
  reform,
  file,
  format,
  month,
  three,
  year,
  weekstart,
  weeknumbers,
  color,
  input,
  lang,
  list,
  help,
  version,
};

// How the shells complete an option's value.
enum class Complete : std::uint8_t {
  none,      // it takes no value
  text,      // a value, nothing offered (a format)
  file,      // a file's name
  reform,    // a --reform value: a name, or a country's code
  language,  // a language's code
  word,      // one of the row's fixed words
};

// The values of --color, in the order of Color (grid_command.h).
constexpr std::array<std::string_view, 3> colors{"auto", "always", "never"};

// The --week-start values offered: the English weekdays from Monday (it
// reads more: abbreviations, starts of names, the language's, 1..7).
constexpr std::array<std::string_view, 7> weekstarts{"monday", "tuesday",  "wednesday", "thursday",
                                                     "friday", "saturday", "sunday"};

struct Option {
  Key key;
  std::string_view name{};                    // the long name, after "--"
  char letter = 0;                            // the short name, after "-"; 0 for none
  std::string_view value{};                   // the value's name; empty when it takes none
  Complete complete = Complete::none;         // how its value is completed
  std::span<const std::string_view> words{};  // the values offered, for Complete::word
  Mode asks = Mode::dialogue;                 // the mode it asks for (dialogue: none)
  std::uint8_t modes = 0;                     // the modes it goes with (In)
  std::string_view summary{};                 // what it does, in a few words, for the shells
  // Its text in --help, beside its names; each line after the first is
  // indented to the text's column there. A line with a mark, @countries or
  // @languages, stands for the lines of the codes of that table.
  std::string_view help{};
};

// The modes options that shape or fill a weekday go with.
constexpr std::uint8_t anyday = In({Mode::dialogue, Mode::oneshot, Mode::batch, Mode::grid});

// In the order --help lists them.
constexpr std::array options{
    Option{.key = Key::reform,
           .name = "reform",
           .value = "WHEN",
           .complete = Complete::reform,
           .modes = anyday,
           .summary = "the first day of the Gregorian calendar",
           .help = "the first day of the Gregorian calendar; dates before it\n"
                   "are Julian (in the three-number form and the dialogue,\n"
                   "comparing year, month and day as given):\n"
                   "  gregorian, iso  Gregorian for every date (the default)\n"
                   "  julian          Julian for every date\n"
                   "  1582            Gregorian from 1582-10-15 (Rome)\n"
                   "  1752            Gregorian from 1752-09-14 (Britain)\n"
                   "  CC              a country's reform (--list-reforms):\n"
                   "@countries\n"
                   "  Y-M-D           Gregorian from that real date, 0200-03-01\n"
                   "                  or later (before it the Julian dates\n"
                   "                  are ahead of the Gregorian ones)"},
    Option{.key = Key::file,
           .name = "file",
           .letter = 'f',
           .value = "FILE",
           .complete = Complete::file,
           .asks = Mode::batch,
           .modes = In({Mode::batch}),
           .summary = "read dates from FILE, one a line",
           .help = "read dates from FILE, one a line; '-' is standard input"},
    Option{.key = Key::format,
           .name = "format",
           .value = "FORMAT",
           .complete = Complete::text,
           .modes = In({Mode::oneshot, Mode::batch}),
           .summary = "write each day by FORMAT",
           .help = "write each day by FORMAT instead of its name; fields:\n"
                   "  %A %a     the weekday's name, abbreviated\n"
                   "  %B %b %h  the month's name, abbreviated (%OB %Ob\n"
                   "            standing alone, as a calendar's title)\n"
                   "  %u %w     its number: 1..7 from Monday, 0..6 from Sunday\n"
                   "  %d %m %e  the day, the month (two digits); the day\n"
                   "            with a blank before a single digit\n"
                   "  %Y        the year (four digits at least; a sign below 0\n"
                   "            and above 9999)\n"
                   "  %C %y     the century, the year in it (two digits)\n"
                   "  %F %D     %Y-%m-%d, %m/%d/%y\n"
                   "  %j        the day of the year (three digits)\n"
                   "  %U %W     the week of the year from Sunday, from Monday\n"
                   "  %G %V %g  the ISO week-numbering year, the week, the\n"
                   "            year's last two digits\n"
                   "  %n %t %%  a newline, a tab, a '%'\n"
                   "and strftime's flags and width between '%' and the letter:\n"
                   "- no padding, _ blanks, 0 zeros, ^ or # capitals (%-d, %^B)"},
    Option{.key = Key::month,
           .name = "month",
           .letter = 'm',
           .asks = Mode::grid,
           .modes = In({Mode::grid}),
           .summary = "show the month of DATE as a grid",
           .help = "show the month of DATE as a grid"},
    Option{.key = Key::three,
           .name = "three",
           .letter = '3',
           .asks = Mode::grid,
           .modes = In({Mode::grid}),
           .summary = "show the months before and after it too",
           .help = "show the months before and after it too ('-3' is always\n"
                   "this option: write a year -3 as -03, or after '--')"},
    Option{.key = Key::year,
           .name = "year",
           .letter = 'y',
           .asks = Mode::grid,
           .modes = In({Mode::grid}),
           .summary = "show the year of DATE or YEAR as a grid",
           .help = "show the year of DATE or YEAR as a grid"},
    Option{.key = Key::weekstart,
           .name = "week-start",
           .value = "DAY",
           .complete = Complete::word,
           .words = weekstarts,
           .modes = In({Mode::grid}),
           .summary = "the grid's first weekday",
           .help = "the grid's first weekday: a name, an abbreviation or the\n"
                   "start of a name (two letters at least) in English or the\n"
                   "language, or 1..7 from Monday (the default: 1, Monday)"},
    Option{.key = Key::weeknumbers,
           .name = "week-numbers",
           .letter = 'w',
           .modes = In({Mode::grid}),
           .summary = "the ISO week number before each row",
           .help = "the ISO week number of each row's Monday before it"},
    Option{.key = Key::color,
           .name = "color",
           .value = "WHEN",
           .complete = Complete::word,
           .words = colors,
           .modes = In({Mode::dialogue, Mode::oneshot, Mode::batch, Mode::grid, Mode::list}),
           .summary = "mark the day: auto, always or never",
           .help = "mark the day: auto (at a terminal, unless NO_COLOR is set\n"
                   "and not empty; the default), always or never"},
    Option{.key = Key::input,
           .name = "input-format",
           .letter = 'i',
           .value = "FORMAT",
           .complete = Complete::text,
           .modes = In({Mode::oneshot, Mode::batch}),
           .summary = "read each date by FORMAT",
           .help = "read each date by FORMAT"},
    Option{.key = Key::lang,
           .name = "lang",
           .value = "CODE",
           .complete = Complete::language,
           .modes = anyday,
           .summary = "weekday names in that language",
           .help = "weekday names in that language (the default is en):\n"
                   "@languages"},
    Option{.key = Key::list,
           .name = "list-reforms",
           .asks = Mode::list,
           .modes = In({Mode::list}),
           .summary = "list the countries' reforms and exit",
           .help = "list the countries' reforms and exit"},
    Option{.key = Key::help,
           .name = "help",
           .asks = Mode::help,
           .summary = "show this help and exit",
           .help = "show this help and exit"},
    Option{.key = Key::version,
           .name = "version",
           .asks = Mode::version,
           .summary = "show the version and exit",
           .help = "show the version and exit"},
};

// The column where --help's texts of the options start, and the width no
// line of the help passes.
constexpr std::size_t helpcolumn = 19;
constexpr std::size_t helpwidth = 79;

// The row of the long name `name`, or nullptr.
constexpr const Option* FindLong(std::string_view name) {
  const auto* const row = std::ranges::find(options, name, &Option::name);
  return row == options.end() ? nullptr : row;
}

// The row of the short name `letter`, or nullptr (never for 0).
constexpr const Option* FindShort(char letter) {
  const auto* const row = std::ranges::find(options, letter, &Option::letter);
  return letter == 0 || row == options.end() ? nullptr : row;
}

// An option's names: "-x", `between` and "--name", or "--name" alone.
inline std::string Names(const Option& option, std::string_view between) {
  std::string names;
  if (option.letter != 0) {
    names += '-';
    names += option.letter;
    names += between;
  }
  names += "--";
  names += option.name;
  return names;
}

// True when the rows hold together: the long names unique and none empty,
// the letters unique, each row's key its place (so that a key names its
// row), a value's name exactly where there is one to complete, fixed words
// exactly for Complete::word, and a text for the help and the shells.
constexpr bool SoundOptions() {
  for (std::size_t i = 0; i < options.size(); ++i) {
    const Option& row = options.at(i);
    if (row.name.empty() || row.name.starts_with('-') || FindLong(row.name) != &row ||
        (row.letter != 0 && FindShort(row.letter) != &row) ||
        static_cast<std::size_t>(row.key) != i ||
        row.value.empty() != (row.complete == Complete::none) ||
        row.words.empty() == (row.complete == Complete::word) || row.summary.empty() ||
        row.help.empty()) {
      return false;
    }
  }
  return true;
}
static_assert(SoundOptions(), "options: a name twice, or a row out of shape");

// The help's column for an option's names: "  -x, --name=VALUE", then at
// least one space (two when the names pass the column).
constexpr std::size_t NamesWidth(const Option& row) {
  return 2 + (row.letter != 0 ? 4 : 0) + 2 + row.name.size() +
         (row.value.empty() ? 0 : 1 + row.value.size());
}

// True when every line of each row's help, in its place, is ASCII and fits
// the help's width (the marks' lines are the tables' own, Codes).
constexpr bool HelpFits() {
  for (const Option& row : options) {
    std::size_t start = 0;
    bool first = true;
    while (start <= row.help.size()) {
      const std::size_t end = std::min(row.help.find('\n', start), row.help.size());
      const std::string_view line = row.help.substr(start, end - start);
      const std::size_t column =
          first ? std::max(helpcolumn, NamesWidth(row) + (NamesWidth(row) < helpcolumn ? 1 : 2))
                : helpcolumn;
      if (column + line.size() > helpwidth ||
          std::ranges::any_of(line, [](char c) { return c < ' ' || c > '~'; })) {
        return false;
      }
      first = false;
      start = end + 1;
    }
  }
  return true;
}
static_assert(HelpFits(), "options: a help line too wide, or not ASCII");

#endif
