#ifndef WEEKDAY_TESTS_PROCESS_H
#define WEEKDAY_TESTS_PROCESS_H

// Runs the real weekday binary for the tests: through pipes, or on a
// pseudo-terminal of its own.

#include <sys/types.h>
#include <termios.h>
// NOLINTNEXTLINE(modernize-deprecated-headers): locale_t is POSIX's
#include <locale.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The command that starts the program: WEEKDAY_COMMAND from the environment
// when set (words split on spaces, such as "wine64 weekday.exe"), otherwise
// the binary this build made.
std::vector<std::string> ProgramCommand();

// A command line as a test's messages show it: weekday [ARG] [ARG]...
std::string Describe(const std::vector<std::string>& args);

// True when the program writes Windows text-mode line ends (WEEKDAY_CRLF=1).
bool CrlfOutput();

// `text` with every "\n" as "\r\n": Windows text-mode line ends, and what
// a terminal shows of a line feed written to it.
std::string Crlf(std::string_view text);

// The bytes a dialogue text turns into on standard output: "\n" becomes
// "\r\n" when the program writes text-mode line ends.
std::string OnStdout(std::string_view text);

// The locale whose names and layouts a language code's are, the main
// country's (the one src/names.py read: en_GB.UTF-8 for en), or null for a
// code the program does not know.
const char* MainLocale(std::string_view code);

// That locale's data, for the C library's functions that take a locale_t
// (to be freed with freelocale), or null where it is not installed here.
locale_t OpenMainLocale(std::string_view code);

// `text` as the program's messages show it: printable ASCII as itself (a
// backslash doubled), \xNN for every other byte.
std::string AsShown(std::string_view text);

// `year` as a calendar date's year that the program reads: four digits at
// least, '-' before a negative one (a year of one or two digits is no year).
std::string YearDigits(std::int64_t year);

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
// that holds those bytes instead. `args` follow the program's name. With
// `columns`, the terminal is that wide (and 24 rows high); else it has no size.
Terminal StartInTerminal(std::optional<std::string_view> input = std::nullopt,
                         const std::vector<std::string>& args = {}, unsigned short columns = 0);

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
// is still running after `limit` (it is then killed) or has already been
// waited for (by StillRunning, say).
int WaitEnd(Terminal& term, std::chrono::milliseconds limit = std::chrono::seconds(20));

// Reads whatever reaches the terminal within `span`.
void Collect(Terminal& term, std::chrono::milliseconds span);

// True when the program is still running after `span`.
bool StillRunning(Terminal& term, std::chrono::milliseconds span);

// Closes the test's ends of the terminal; kills the program if it still runs.
void Close(Terminal& term);

// Input in pieces, and standard streams that cannot be used.

// Like RunPiped, but writes the input in pieces, each one whole and then a
// pause before the next (so that the program has read it and waits again),
// and closes the input after the last pause. The pieces must each fit in a
// pipe's buffer. `args` follow the program's name.
Outcome RunInPieces(const std::vector<std::string>& pieces, std::chrono::milliseconds pause,
                    std::chrono::seconds limit = std::chrono::seconds(60),
                    const std::vector<std::string>& args = {});

// What one of the program's standard streams is, for RunWith.
enum class Stream {
  Pipe,     // standard input: a pipe that holds the input; output: a pipe read by the test
  Closed,   // no descriptor at all
  DevFull,  // /dev/full, where every write fails
  Endless,  // standard input: a pipe filled with the input again and again, for as long as
            // the program reads it
  Trickle,  // the same, with a pause of a millisecond after each time
};

// Starts the program in a session of its own, with `args` after its name,
// standard input and output as given and standard error a pipe, and collects
// what it writes until it ends, or kills it after `limit`. Input for a pipe
// must fit in its buffer: it is all there before the program starts, so that
// the program's first read takes all of it.
Outcome RunWith(Stream in, std::string_view input, Stream out,
                std::chrono::seconds limit = std::chrono::seconds(60),
                const std::vector<std::string>& args = {});

// ---- The program as a job, non-blocking pipes ----

// Where one of the program's standard streams goes, for StartJob: the
// pseudo-terminal, nowhere (closed), or else a descriptor of the test's.
constexpr int pty = -1;
constexpr int shut = -2;

struct Launch {
  int in = pty;  // a descriptor given here is the job's: StartJob closes it
  int out = pty;
  int err = pty;
  std::vector<int> ignored{};         // signals the program starts with ignored
  bool foreground = true;             // its group is the terminal's foreground group
  std::optional<termios> settings{};  // the terminal's settings before it starts
};

struct Job {
  Terminal term;      // the program's: signal its pid with Send
  pid_t leader = -1;  // the session leader: the program's parent, in the role of a shell
  int control = -1;   // commands to the leader
  int reports = -1;   // from the leader: the program's pid, then its stops and its end
};

// Starts the program as a shell with job control would: a session leader of
// the test's, with a new pseudo-terminal as its controlling terminal, forks it
// into a process group of its own and, with `foreground`, makes that the
// terminal's foreground group before the program starts. All other signals
// start with their default actions. Core dumps are off.
Job StartJob(const Launch& launch);

// The next stop or the end of the program, as a raw wait status, or -1 when
// neither comes within `limit`.
int NextState(Job& job, std::chrono::milliseconds limit = std::chrono::seconds(20));

// Has the leader send `sig` to the program (only while it has not ended).
bool Send(Job& job, int sig);

// Makes the program's group the terminal's foreground group, or the leader's
// (as a shell takes the terminal back from a stopped job). False when that is
// not done within a few seconds.
bool MoveJob(Job& job, bool foreground);

// Closes the test's ends; kills the program and the leader if they still run.
void Close(Job& job);

// Runs the program with `args` and with standard input, output and error
// pipes set non-blocking (O_NONBLOCK, as some parents leave them), writes
// `input` in pieces of `piece` bytes with `pause` between them, and reads the
// outputs only from the first pause on: the program finds its input empty and
// its outputs full. With `full`, both output pipes are filled to the last
// byte before the program starts, so that its first write finds no room at
// all; that filler is not in the outcome.
Outcome RunNonBlocking(std::string_view input, std::size_t piece, std::chrono::milliseconds pause,
                       std::chrono::seconds limit = std::chrono::seconds(60),
                       const std::vector<std::string>& args = {}, bool full = false);

// ---- Watching a program that waits ----

// The processor time a running process has used so far, in user and system
// mode together (/proc/PID/stat), or -1 ms when that cannot be read.
std::chrono::milliseconds CpuTime(pid_t pid);

// A program whose standard streams are pipes the test holds.
struct Piped {
  pid_t pid = -1;
  int in = -1;   // the test's end of standard input (blocking); -1 once closed
  int out = -1;  // the test's end of standard output (non-blocking); -1 once closed
  int err = -1;  // the same for standard error
};

// Starts the program in a session of its own with pipes as its standard
// streams, its own ends of standard input and output left non-blocking
// (O_NONBLOCK, as some parents leave them) where asked; `args` follow its name.
Piped StartPiped(bool nonblockingin, bool nonblockingout,
                 const std::vector<std::string>& args = {});

// Closes the program's standard input, collects all it writes until it ends,
// or kills it after `limit`; then closes the test's ends.
Outcome EndPiped(Piped& run, std::chrono::seconds limit = std::chrono::seconds(60));

#endif
