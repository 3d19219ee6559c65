// weekday_completions: writes the shell completions for weekday, for bash,
// zsh and fish, into the folder it is given, from the program's own tables:
// the countries' reforms (reforms.h) and the languages (names.h). Run by the
// build, never installed; what it writes is.
//
//   weekday_completions FOLDER   writes, in FOLDER, bash/weekday,
//                                zsh/_weekday and fish/weekday.fish: a folder
//                                a shell, each file by the name it is
//                                installed by (where it goes, the install
//                                chooses by the prefix:
//                                cmake/install-completions.cmake)

#include <array>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "names.h"
#include "reforms.h"

namespace {

// An option as the completions offer it: its name, what its value is (empty
// for none) and what it does. The same as --help lists; a test checks that.
struct Option {
  std::string_view name;
  std::string_view value;
  std::string_view help;
};

constexpr std::array options{
    Option{"--reform", "WHEN", "the first day of the Gregorian calendar"},
    Option{"--file", "FILE", "read dates from FILE, one a line"},
    Option{"-f", "FILE", "read dates from FILE, one a line"},
    Option{"--format", "FORMAT", "write each day by FORMAT"},
    Option{"--input-format", "FORMAT", "read each date by FORMAT"},
    Option{"-i", "FORMAT", "read each date by FORMAT"},
    Option{"--lang", "CODE", "weekday names in that language"},
    Option{"--month", "", "show the month of DATE as a grid"},
    Option{"-m", "", "show the month of DATE as a grid"},
    Option{"--three", "", "show the months before and after it too"},
    Option{"-3", "", "show the months before and after it too"},
    Option{"--year", "", "show the year of DATE or YEAR as a grid"},
    Option{"-y", "", "show the year of DATE or YEAR as a grid"},
    Option{"--week-start", "DAY", "the grid's first weekday"},
    Option{"--week-numbers", "", "the ISO week number before each row"},
    Option{"-w", "", "the ISO week number before each row"},
    Option{"--color", "WHEN", "mark the day: auto, always or never"},
    Option{"--list-reforms", "", "list the countries' reforms and exit"},
    Option{"--help", "", "show this help and exit"},
    Option{"--version", "", "show the version and exit"},
};

// A --reform value and what it means: the names the program reads, then each
// country's code with its name.
struct Value {
  std::string_view word;
  std::string_view help;
};

constexpr std::array named{
    Value{"gregorian", "Gregorian for every date (the default)"},
    Value{"iso", "Gregorian for every date (the default)"},
    Value{"julian", "Julian for every date"},
    Value{"1582", "Gregorian from 1582-10-15 (Rome)"},
    Value{"1752", "Gregorian from 1752-09-14 (Britain)"},
};

// The grid's fixed values: --week-start's weekdays (also 1..7, not offered)
// and --color's.
constexpr std::array<std::string_view, 7> weekstarts{"monday", "tuesday",  "wednesday", "thursday",
                                                     "friday", "saturday", "sunday"};
constexpr std::array<std::string_view, 3> colors{"auto", "always", "never"};

constexpr std::size_t reformcount = named.size() + countries.size();

// Every --reform value, in that order.
constexpr std::array<Value, reformcount> Reforms() {
  std::array<Value, reformcount> values{};
  std::size_t at = 0;
  for (const Value& value : named) {
    values.at(at++) = value;
  }
  for (const Country& country : countries) {
    values.at(at++) = Value{country.code, country.name};
  }
  return values;
}

constexpr std::array reforms = Reforms();

// `text` in single quotes for bash and zsh: a quote inside as '\''.
std::string Quoted(std::string_view text) {
  std::string quoted = "'";
  for (const char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  quoted += '\'';
  return quoted;
}

// `text` in single quotes for fish, where a backslash escapes a quote or a
// backslash inside them.
std::string FishQuoted(std::string_view text) {
  std::string quoted = "'";
  for (const char c : text) {
    if (c == '\'' || c == '\\') {
      quoted += '\\';
    }
    quoted += c;
  }
  quoted += '\'';
  return quoted;
}

// `text` for the brackets of a zsh _arguments spec: ':', '[', ']' and '\'
// escaped.
std::string ZshHelp(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    if (c == ':' || c == '[' || c == ']' || c == '\\') {
      escaped += '\\';
    }
    escaped += c;
  }
  return escaped;
}

// The words, separated by spaces.
template <typename Words>
std::string Joined(const Words& words) {
  std::string text;
  for (const auto& word : words) {
    text += text.empty() ? "" : " ";
    text += word;
  }
  return text;
}

// The languages' codes, in the table's order.
std::array<std::string_view, languages.size()> Codes() {
  std::array<std::string_view, languages.size()> codes{};
  for (std::size_t i = 0; i < languages.size(); ++i) {
    codes.at(i) = languages.at(i).code;
  }
  return codes;
}

// The --reform values alone, without what they mean.
std::array<std::string_view, reforms.size()> ReformWords() {
  std::array<std::string_view, reforms.size()> words{};
  for (std::size_t i = 0; i < reforms.size(); ++i) {
    words.at(i) = reforms.at(i).word;
  }
  return words;
}

constexpr std::string_view generated =
    "# Generated by weekday_completions (src/completions.cpp) from its list of\n"
    "# options and weekday's tables of reforms (src/reforms.h) and languages\n"
    "# (src/names.h): do not edit.\n";

// The bash completion, for bash-completion's loader: options, with '=' and no
// space after those that take a value, then the values after them. (Written
// to a stream, piece by piece: g++ 12 takes "text" + a string for an
// overlapping copy, -Wrestrict, a false alarm.)
void Bash(std::ostream& out) {
  std::string words;
  for (const Option& option : options) {
    words += words.empty() ? "" : " ";
    words += option.name;
    if (!option.value.empty() && option.name.starts_with("--")) {
      words += '=';
    }
  }
  out << "# bash completion for weekday                              -*- shell-script -*-\n"
      << generated
      << "\n"
         "_weekday()\n"
         "{\n"
         "    # shellcheck disable=SC2034 # words and cword: set by _init_completion\n"
         "    local cur prev words cword split\n"
         "    _init_completion -s || return\n"
         "\n"
         "    case $prev in\n"
         "        --reform)\n"
         "            local reforms="
      << Quoted(Joined(ReformWords()))
      << "\n"
         "            # In the case typed: a country's code in lower case after a\n"
         "            # lower-case letter (the program reads it in any case).\n"
         "            [[ $cur == *[[:lower:]]* ]] && reforms=${reforms,,}\n"
         "            mapfile -t COMPREPLY < <(compgen -W \"$reforms\" -- \"$cur\")\n"
         "            return\n"
         "            ;;\n"
         "        --lang)\n"
         "            mapfile -t COMPREPLY < <(compgen -W "
      << Quoted(Joined(Codes()))
      << " -- \"$cur\")\n"
         "            return\n"
         "            ;;\n"
         "        --week-start)\n"
         "            mapfile -t COMPREPLY < <(compgen -W "
      << Quoted(Joined(weekstarts))
      << " -- \"$cur\")\n"
         "            return\n"
         "            ;;\n"
         "        --color)\n"
         "            mapfile -t COMPREPLY < <(compgen -W "
      << Quoted(Joined(colors))
      << " -- \"$cur\")\n"
         "            return\n"
         "            ;;\n"
         "        -f | --file)\n"
         "            _filedir\n"
         "            return\n"
         "            ;;\n"
         "        --format | -i | --input-format)\n"
         "            return\n"
         "            ;;\n"
         "    esac\n"
         "    $split && return\n"
         "\n"
         "    if [[ $cur == -* ]]; then\n"
         "        mapfile -t COMPREPLY < <(compgen -W "
      << Quoted(words)
      << " -- \"$cur\")\n"
         "        [[ ${COMPREPLY-} == *= ]] && compopt -o nospace\n"
         "    fi\n"
         "} &&\n"
         "    complete -F _weekday weekday\n";
}

// The zsh completion, for compinit's autoloading from the function path.
void Zsh(std::ostream& out) {
  out << "#compdef weekday\n"
      << generated
      << "\n"
         "local -a reforms languages\n"
         "reforms=(\n";
  for (const Value& value : reforms) {
    std::string entry(value.word);
    entry += ':';
    entry += value.help;
    out << "  " << Quoted(entry) << "\n";
  }
  out << ")\nlanguages=(" << Joined(Codes())
      << ")\n"
         "\n"
         "# The --reform values in the case typed: a country's code in lower case\n"
         "# after a lower-case letter (the program reads it in any case).\n"
         "(( $+functions[_weekday_reforms] )) || _weekday_reforms() {\n"
         "  local -a values\n"
         "  local value\n"
         "  for value in $reforms; do\n"
         "    [[ $PREFIX == *[[:lower:]]* ]] && value=${(L)value%%:*}:${value#*:}\n"
         "    values+=($value)\n"
         "  done\n"
         "  _describe -t reforms reform values\n"
         "}\n"
         "\n"
         "_arguments -S \\\n";
  for (const Option& option : options) {
    const bool lone = option.value.empty();
    // --help and the like exclude everything else; an option with a value
    // takes it in the same word (after '=' for a long one) or the next.
    std::string spec = lone ? "(- *)" : "*";
    spec += option.name;
    if (!lone) {
      spec += option.name.starts_with("--") ? "=" : "+";
    }
    spec += '[';
    spec += ZshHelp(option.help);
    spec += ']';
    if (option.name == "--reform") {
      spec += ":when:_weekday_reforms";
    } else if (option.name == "--lang") {
      spec += ":code:{_describe -t languages language languages}";
    } else if (option.name == "--week-start") {
      spec += ":day:(" + Joined(weekstarts) + ")";
    } else if (option.name == "--color") {
      spec += ":when:(" + Joined(colors) + ")";
    } else if (option.value == "FILE") {
      spec += ":file:_files";
    } else if (!lone) {
      spec += ':';
      spec += option.value;
      spec += ": ";
    }
    out << "  " << Quoted(spec) << " \\\n";
  }
  out << "  '*:date: '\n";
}

// The fish completion, for fish's vendor completions folder.
void Fish(std::ostream& out) {
  out << generated
      << "\n"
         "# No file names but after -f and --file.\n"
         "complete -c weekday -f\n"
         "# The --reform values in the case typed: a country's code in lower case\n"
         "# after a lower-case letter (the program reads it in any case). fish\n"
         "# would put a value that matches but for case in place of what was typed.\n"
         "function __weekday_reforms\n"
         "    set -l typed (commandline -ct | string replace -r -- '^--reform=' '')\n"
         "    set -l values";
  for (const Value& value : reforms) {
    out << " " << FishQuoted(value.word);
  }
  out << "\n    set -l helps";
  for (const Value& value : reforms) {
    out << " \\\n        " << FishQuoted(value.help);
  }
  out << "\n"
         "    if string match -qr -- '[[:lower:]]' $typed\n"
         "        set values (string lower -- $values)\n"
         "    end\n"
         "    for i in (seq (count $values))\n"
         "        printf '%s\\t%s\\n' $values[$i] $helps[$i]\n"
         "    end\n"
         "end\n";
  for (const Option& option : options) {
    if (!option.name.starts_with("--")) {
      continue;  // with its long name, which has the same help
    }
    out << "complete -c weekday ";
    for (const Option& other : options) {
      if (!other.name.starts_with("--") && other.help == option.help) {
        out << "-s " << other.name.substr(1) << " ";
      }
    }
    out << "-l " << option.name.substr(2);
    if (option.name == "--reform") {
      out << " -x -a '(__weekday_reforms)'";
    } else if (option.name == "--week-start") {
      out << " -x -a " << FishQuoted(Joined(weekstarts));
    } else if (option.name == "--color") {
      out << " -x -a " << FishQuoted(Joined(colors));
    } else if (option.name == "--lang") {
      out << " -x -a " << FishQuoted(Joined(Codes()));
    } else if (option.value == "FILE") {
      out << " -r -F";
    } else if (!option.value.empty()) {
      out << " -x";
    }
    out << " -d " << FishQuoted(option.help) << "\n";
  }
}

// Writes a file by `write` to `path`, making the folders above it; false,
// with a message, when it could not.
bool WriteFile(const std::filesystem::path& path, void (*write)(std::ostream&)) {
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  std::ofstream file(path, std::ios::binary);
  write(file);
  file.close();
  if (!file) {
    std::cerr << "weekday_completions: cannot write " << path.string() << "\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::span<char*> args(argv, static_cast<std::size_t>(argc));
  if (args.size() != 2) {
    std::cerr << "usage: weekday_completions FOLDER\n";
    return 2;
  }
  const std::filesystem::path folder = args[1];
  const bool written = WriteFile(folder / "bash/weekday", Bash) &&
                       WriteFile(folder / "zsh/_weekday", Zsh) &&
                       WriteFile(folder / "fish/weekday.fish", Fish);
  return written ? 0 : 1;
}
