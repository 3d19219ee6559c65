#ifndef WEEKDAY_CONSOLE_H
#define WEEKDAY_CONSOLE_H

#include <cstddef>
#include <istream>
#include <ostream>
#include <span>

// The console layer: the program's arguments, the standard streams as the
// dialogue uses them, and the two console services it needs (clearing the
// screen, waiting for a key). Arguments, ReadInput, WriteSome, ClearScreen and
// WaitKey have one implementation per platform; the streams built on them are
// shared.

// The arguments that follow the program's name, as main's `argc` and `argv`
// or the platform have them, each one UTF-8 where the platform's command line
// is text: the same text typed is the same bytes on every platform. POSIX:
// argv itself, bytes as they came. Windows: the UTF-16 command line, each
// argument converted to UTF-8, never through the ANSI code page (which would
// turn look-alike characters such as full-width digits into ASCII ones); a
// lone surrogate becomes U+FFFD. The view stays valid until the program ends.
std::span<const char* const> Arguments(int argc, char* argv[]);

// Standard output, written in blocks of 64 KiB: a flush, or a full block,
// writes it out. Where the platform has text-mode line ends, "\n" goes out as
// "\r\n".
std::ostream& ConsoleOutput();

// Writes up to `size` bytes to standard output, at least one unless it
// cannot. Returns the count, 0 on an error.
std::size_t WriteSome(const char* text, std::size_t size);

// Standard input, read in blocks. It flushes `out` whenever it is about to
// wait for more input, and at no other time: a prompt is on the screen (or in
// the pipe of a program that drives this one) before the program waits for
// the answer, and input that has already arrived is served without a flush.
std::istream& ConsoleInput(std::ostream& out);

// Reads what standard input holds, up to `size` bytes, waiting until there is
// at least one. Returns the count, or 0 at the end of input or on an error.
// Text-mode line ends ("\r\n" on Windows) arrive as "\n".
std::size_t ReadInput(char* buffer, std::size_t size);

// Clears the screen before a banner. Does nothing unless standard output is
// a terminal (a console on Windows), so that piped output holds only the
// dialogue's own texts. `out` is the stream the dialogue writes to: the
// clearing takes its place in that stream's order.
void ClearScreen(std::ostream& out);

// Flushes `out`, then waits for one key press on the console, without echo
// and without waiting for Enter; the key is discarded. Returns at once when
// the process has no console to wait on, or (POSIX) is a background job of
// its terminal. The terminal is left as it was found, also when a signal ends
// or stops the process during the wait.
void WaitKey(std::ostream& out);

#endif
