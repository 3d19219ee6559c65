#ifndef WEEKDAY_COMMAND_LINE_H
#define WEEKDAY_COMMAND_LINE_H

#include <span>
#include <string>

#include "calc_week.h"
#include "calendar.h"
#include "date_reader.h"
#include "format.h"
#include "grid_command.h"
#include "input_format.h"
#include "names.h"
#include "options.h"

struct Command {
  Mode mode = Mode::dialogue;
  Reform reform = gregorian;
  Format format;
  bool formatted = false;  // --format was given
  InputFormats input;      // -i: the formats that read the dates, in turn
  const Language* language = &English();
  std::string file;     // for Mode::batch
  Day day;              // for Mode::oneshot: the day read
  std::string message;  // for Mode::error: what was wrong, in one line
  Grid grid;            // for Mode::grid
};

// Reads the arguments that follow the program's name, by the table of
// options (options.h): --NAME, --NAME=VALUE, --NAME VALUE, -X, -XVALUE and
// -X VALUE, no abbreviations and no bundled letters. Options and operands
// may come in any order; "--" ends the options, and an argument that starts
// with '-' and a digit is an operand (a negative number or date) unless it
// is a short option ("-3"). The options given settle the mode; the first
// argument given that does not go with it is refused. One
// operand is read as a line of the batch is, blanks around it ignored: a
// date as the reader reads it (text_reader.h), or three numbers separated by
// blanks; several operands that are all numbers are the dialogue's (number.h),
// each the whole argument, and others are one date, joined by blanks. Three
// numbers are never checked (date_reader.h). With -i the operands, joined,
// are read by the input formats instead.
// A bad option or value is refused where it stands; --help and --version
// win over anything that follows them.
Command ParseCommandLine(std::span<const char* const> args);

// Does what a command other than the dialogue asks: writes the weekday, the
// batch's lines, the help, the version or the listing on standard output,
// or the error on standard error. Returns the exit status: 0, or 1 for an
// error (a failed write to standard output included).
int Respond(const Command& command);

#endif
