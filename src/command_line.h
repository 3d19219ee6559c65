#ifndef WEEKDAY_COMMAND_LINE_H
#define WEEKDAY_COMMAND_LINE_H

#include <cstdint>
#include <span>
#include <string>

#include "calc_week.h"

// What the command line asks for.
enum class Mode {
  dialogue,  // no date: the dialogue on the console
  oneshot,   // YEAR MONTH DAY: print that date's weekday
  help,      // --help
  version,   // --version
  error,     // anything else: a message and a hint on standard error
};

struct Command {
  Mode mode = Mode::dialogue;
  Reform reform = gregorian;
  std::int32_t year = 0;
  std::int32_t month = 0;
  std::int32_t day = 0;
  std::string message;  // for Mode::error: what was wrong, in one line
};

// Reads the arguments that follow the program's name. Options and numbers
// may come in any order; "--" ends the options, and an argument that starts
// with '-' and a digit is a number. Each number is read by the dialogue's
// rule (number.h) and must be the whole argument; nothing is checked beyond
// that. --help and --version win over anything that follows them.
Command ParseCommandLine(std::span<const char* const> args);

// Does what a command other than the dialogue asks: writes the weekday's
// name, the help or the version on standard output, or the error on standard
// error. Returns the exit status: 0, or 1 for an error (a failed write to
// standard output included).
int Respond(const Command& command);

#endif
