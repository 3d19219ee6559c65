#ifndef WEEKDAY_TESTS_PROCESS_H
#define WEEKDAY_TESTS_PROCESS_H

// Runs the real weekday binary for the tests: through pipes, or on a
// pseudo-terminal of its own.

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The command that starts the program: WEEKDAY_COMMAND from the environment
// when set (words split on spaces, such as "wine64 weekday.exe"), otherwise
// the binary this build made.
std::vector<std::string> ProgramCommand();

// True when the program writes Windows text-mode line ends (WEEKDAY_CRLF=1).
bool CrlfOutput();

// The bytes a dialogue text turns into on standard output: "\n" becomes
// "\r\n" when the program writes text-mode line ends.
std::string OnStdout(std::string_view text);

struct Outcome {
  std::string out;   // all of standard output, or its last bytes when discarded
  std::string err;   // all of standard error
  std::size_t size;  // how many bytes standard output had in all
  bool exited;       // ended by exit (not by a signal or the time limit)
  int status;        // the exit status when exited
  bool timedout;     // killed after the time limit
  long peakkb;       // the child's peak resident memory, in KiB
};

// Starts the program in a session of its own (so it has no controlling
// terminal), writes `input` to its standard input and closes it, and collects
// both outputs until it ends. With `discard`, only the size and the last 4 KiB
// of standard output are kept. With `hold`, standard input stays open until
// that many bytes of output have come, while the program waits for more
// input; its peak memory so far is read then, and the input is closed.
Outcome RunPiped(std::string_view input, bool discard = false, std::size_t hold = 0,
                 std::chrono::seconds limit = std::chrono::seconds(60));

// The same, with `args` after the program's name on its command line.
Outcome RunWith(const std::vector<std::string>& args, std::string_view input = {},
                bool discard = false, std::size_t hold = 0,
                std::chrono::seconds limit = std::chrono::seconds(60));

// One exchange with a driven program: wait until its standard output ends in
// `prompt`, then write `reply`.
struct Step {
  std::string prompt;
  std::string reply;
};

// Drives the program through pipes the way another program would: each reply
// goes out only once the prompt that asks for it has arrived. Returns the
// number of prompts that arrived before the time ran out (all of them when
// the program flushes before it waits); the program's input is then closed,
// and `out` holds all it wrote.
std::size_t Converse(const std::vector<Step>& steps, std::string& out,
                     std::chrono::milliseconds limit = std::chrono::seconds(20));

struct Terminal {
  pid_t pid;
  int master;        // the test's side of the pseudo-terminal
  int slave;         // kept open here, to read the terminal's settings at any time
  std::string seen;  // everything read from the terminal so far
  termios original;  // its settings before the program started
};

// Starts the program with a new pseudo-terminal as its controlling terminal
// and as all three standard streams; with `input`, standard input is a pipe
// that holds those bytes instead. `args` follow the program's name.
Terminal StartInTerminal(std::optional<std::string_view> input = std::nullopt,
                         const std::vector<std::string>& args = {});

// Writes bytes as if typed on the terminal.
void Type(Terminal& term, std::string_view keys);

// Reads from the terminal until `seen` holds `needle`, or the time is up.
bool ReadUntil(Terminal& term, std::string_view needle,
               std::chrono::milliseconds limit = std::chrono::seconds(20));

// Reads the terminal's current settings.
termios Settings(const Terminal& term);

// Waits until `check` holds for the terminal's settings, or the time is up.
bool WaitForSettings(const Terminal& term, bool (*check)(const termios&),
                     std::chrono::milliseconds limit = std::chrono::seconds(20));

// Waits for the program to end. Returns the raw wait status, or -1 when it
// is still running after `limit` (it is then killed).
int WaitEnd(Terminal& term, std::chrono::milliseconds limit = std::chrono::seconds(20));

// Reads whatever reaches the terminal within `span`.
void Collect(Terminal& term, std::chrono::milliseconds span);

// True when the program is still running after `span`.
bool StillRunning(Terminal& term, std::chrono::milliseconds span);

// Closes the test's ends of the terminal; kills the program if it still runs.
void Close(Terminal& term);

#endif
