#ifndef WEEKDAY_BATCH_H
#define WEEKDAY_BATCH_H

// The batch mode: one date a line in, one line out for each line in.

#include <cstddef>
#include <functional>
#include <ostream>
#include <string_view>

#include "calendar.h"
#include "console.h"
#include "format.h"
#include "input_format.h"
#include "names.h"

// Where the lines come from: it fills up to `size` bytes of `buffer`, at
// least one, waiting if it must, and returns the count (console.h); none at
// the end of the input, with error 0, or on an error, with the errno value
// that tells it. Only an error makes a message.
using Source = std::function<Got(char* buffer, std::size_t size)>;

// Reads `read` to the end of its input, a line at a time, and writes one line to `out` for each:
// the day as `format` writes it, or an empty line for a line that is blank or not a date. A line is
// read by the formats of `input` where there are any (input_format.h); else it is an ISO 8601 date,
// checked, or three numbers separated by blanks, unchecked (date_reader.h);
// blanks around it and a carriage return before its line feed are ignored, as is a UTF-8
// byte-order mark before the first line, and a last line without a line feed counts. A bad line,
// and one longer than `longest` bytes, gets a message on `err` naming `name`, the line's number and
// its text (escaped, and cut when long), and the loop goes on. The answers, and the messages, are
// written in blocks, and both outputs are flushed whenever the next read could wait (and at the
// end), so that a program that writes a date and waits gets its answer. `places` says where `out`
// and `err` lead: to one place, the messages go with the answers in their order, so that each
// message stands between the answers to the lines before and after it; to two, they gather in
// `err`'s own block; when it is not known, `out` is flushed before each message and `err` after it.
//
// Returns the exit status: 0 when every line was blank or a date; 1 when one
// was not, when the input could not be read, or when `out` could not be
// written (the loop then stops: nobody is reading any more).
int Batch(const Source& read, std::string_view name, const Reform& reform, const Format& format,
          const Language& language, std::ostream& out, std::ostream& err, Places places,
          const InputFormats& input);

// Lines longer than this are not dates: no date of any form needs that many
// bytes, blanks included, and memory stays flat. A carriage return before
// the line feed is not counted, so that a file with CR LF line ends reads as
// the same file with LF.
inline constexpr std::size_t longest = 65536;

#endif
