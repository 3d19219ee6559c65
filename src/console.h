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
// "\r\n". A write that cannot be made (standard output closed, a full disk)
// makes the stream bad; what it held is dropped.
std::ostream& ConsoleOutput();

// Standard error, the same way: messages are flushed as each one ends, or,
// in the batch mode, as the answers are.
std::ostream& ConsoleError();

// Where standard output and standard error lead. `one`: to the same place,
// a pipe, a terminal, a device or an open file that both share (`2>&1`),
// where bytes written through either come out in the order written. `two`:
// to places known to be apart, whose order between them nobody sees. And
// `unknown`: two terminals (perhaps one under two names), two openings of
// one file, or whatever the platform cannot tell.
enum class Places : unsigned char { one, two, unknown };
Places OutputPlaces();

// The descriptors the console layer reads and writes.
constexpr int stdinfd = 0;
constexpr int stdoutfd = 1;
constexpr int stderrfd = 2;

// Writes up to `size` bytes to descriptor `fd`, at least one unless it
// cannot: a descriptor that a parent left non-blocking is waited on, never
// taken for a failure. Returns the count, 0 on an error.
std::size_t WriteSome(int fd, const char* text, std::size_t size);

// Standard input, read in blocks. It flushes `out` whenever it is about to
// wait for more input, and at no other time: a prompt is on the screen (or in
// the pipe of a program that drives this one) before the program waits for
// the answer, and input that has already arrived is served without a flush.
// Once the end of the input has been seen it stays seen, as for any stream:
// every later read finds the end at once, even where a terminal would have
// more to give (Ctrl-D typed again).
std::istream& ConsoleInput(std::ostream& out);

// Opens a file by its UTF-8 name for reading its bytes as they are (no
// text-mode conversion), or standard input for "-", switched to bytes as
// they are too. Returns a descriptor for ReadInput, or -1 (errno set).
int OpenInput(const char* name);

// Closes what OpenInput opened (standard input stays open).
void CloseInput(int fd);

// What one read of input gave: `count` bytes; or none, at the end of the
// input (`error` 0) or on an error (`error` the errno value of the read that
// failed). The end is told by the read that met it, never by an errno that
// something before it (a wait, an earlier read) left behind.
struct Got {
  std::size_t count = 0;
  int error = 0;
};

// Reads what descriptor `fd` holds, up to `size` bytes, waiting until there
// is at least one (a non-blocking descriptor is waited on). Returns the
// count, none at the end of the input or on an error, and which of the two.
// Standard input, unless OpenInput switched it, has text-mode line ends
// ("\r\n" on Windows) turned into "\n".
Got ReadInput(int fd, char* buffer, std::size_t size);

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

// True when standard output is a terminal (a console on Windows).
bool OutputIsTerminal();

// The width in columns of the terminal that standard output is, or 0 when it
// is none or does not say.
std::size_t TerminalColumns();

// Makes reverse video written to standard output (ECMA-48's SGR 7, SGR 27)
// show as such until EndMarks, which puts the console back as it was. On a
// POSIX terminal, which reads those sequences itself, both do nothing. On
// the Windows console BeginMarks turns on its processing of such sequences
// where it was off (nothing when standard output is no console), and EndMarks,
// called once what was written is flushed, turns it off again.
void BeginMarks();
void EndMarks();

#endif
