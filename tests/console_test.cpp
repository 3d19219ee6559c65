// The console layer, seen from a pseudo-terminal: the real binary clears the
// screen before each banner, waits for one key after the farewell, and
// leaves the terminal as it found it, whatever signal comes and wherever its
// job goes meanwhile. Also: its standard streams when they are non-blocking.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "process.h"

namespace {

using std::chrono::milliseconds;

const std::string clear = "\033[H\033[2J\033[3J";
// The banner as it reaches the terminal: output line feeds become "\r\n".
const std::string banner = "\r\n\r\n       =========== Calculate any day of the week =========== ";
const std::string farewell = "\r\n\r\n\t\t Thank U.";

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

bool Raw(const termios& t) { return (t.c_lflag & (ICANON | ECHO | ISIG)) == 0; }

void ExpectSettings(const termios& expected, const termios& now) {
  EXPECT_EQ(expected.c_iflag, now.c_iflag);
  EXPECT_EQ(expected.c_oflag, now.c_oflag);
  EXPECT_EQ(expected.c_cflag, now.c_cflag);
  EXPECT_EQ(expected.c_lflag, now.c_lflag);
  for (std::size_t i = 0; i < NCCS; ++i) {
    EXPECT_EQ(expected.c_cc[i], now.c_cc[i]) << "c_cc[" << i << "]";
  }
}

void ExpectSameSettings(const termios& before, const termios& after) {
  ExpectSettings(before, after);
  EXPECT_NE(after.c_lflag & ECHO, 0U);
  EXPECT_NE(after.c_lflag & ICANON, 0U);
}

// Key mode, made from the settings the program found: no canonical input,
// echo, signal or extended characters, no output flow control, one byte at a
// time; nothing else changed.
termios KeyModeOf(const termios& original) {
  termios raw = original;
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON);
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

void ExpectKeyMode(const termios& original, const termios& now) {
  ExpectSettings(KeyModeOf(original), now);
}

// A new pseudo-terminal's settings.
termios DefaultSettings() {
  int master = -1;
  int slave = -1;
  termios settings{};
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) == 0) {
    tcgetattr(slave, &settings);
    close(master);
    close(slave);
  }
  return settings;
}

// Nothing reaches the terminal after the farewell: no echo of the key, and
// no report on standard error (a sanitizer's, say) passing for a normal end.
void ExpectNothingAfterFarewell(Terminal& term) {
  Collect(term, milliseconds(100));
  EXPECT_TRUE(term.seen.size() >= farewell.size() &&
              term.seen.compare(term.seen.size() - farewell.size(), farewell.size(), farewell) == 0)
      << "after the farewell: "
      << term.seen.substr(std::min(term.seen.rfind(farewell), term.seen.size()));
}

bool ExitedWith1(int status) {
  return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

bool EndedBy(int status, int sig) {
  return status != -1 && WIFSIGNALED(status) && WTERMSIG(status) == sig;
}

bool StoppedBy(int status, int sig) {
  return status != -1 && WIFSTOPPED(status) && WSTOPSIG(status) == sig;
}

// A program that ends by itself with status 1, nothing after the farewell,
// and the terminal's settings as they were before it started.
void ExpectCleanEnd(Terminal& term) {
  EXPECT_TRUE(ExitedWith1(WaitEnd(term, std::chrono::milliseconds(5000))));
  ExpectNothingAfterFarewell(term);
  ExpectSameSettings(term.original, Settings(term));
}

// The same for a job of the test's session leader.
void ExpectCleanEnd(Job& job) {
  EXPECT_TRUE(ExitedWith1(NextState(job, std::chrono::milliseconds(5000))));
  ExpectNothingAfterFarewell(job.term);
  ExpectSameSettings(job.term.original, Settings(job.term));
}

// Answers the first prompt with a date; returns once the question is there.
void ReachQuestion(Terminal& term) {
  EXPECT_TRUE(ReadUntil(term, "day: "));
  Type(term, "2014 9 27\n");
  EXPECT_TRUE(ReadUntil(term, "( Y/N ): "));
}

// Runs two cycles to the farewell, after which the key wait begins.
void ReachFarewell(Terminal& term) {
  ReachQuestion(term);
  Type(term, "y\n");
  EXPECT_TRUE(ReadUntil(term, "2014-9-27: Saturday"));
  EXPECT_TRUE(ReadUntil(term, clear + banner));
  EXPECT_TRUE(ReadUntil(term, "day: ", milliseconds(20000)));
  Type(term, "2000 1 1\n");
  EXPECT_TRUE(ReadUntil(term, "( Y/N ): "));
  Type(term, "n\n");
  EXPECT_TRUE(ReadUntil(term, farewell));
}

// The same, on into the key wait.
void ReachKeyWait(Terminal& term) {
  ReachFarewell(term);
  // The wait has begun once the terminal is switched to single keys.
  EXPECT_TRUE(WaitForSettings(term, Raw));
}

// What the terminal holds for whoever reads it next, read without waiting.
std::string Pending(const Terminal& term) {
  termios settings = Settings(term);
  settings.c_lflag &= ~static_cast<tcflag_t>(ICANON);
  settings.c_cc[VMIN] = 0;
  settings.c_cc[VTIME] = 0;
  tcsetattr(term.slave, TCSANOW, &settings);
  std::string held;
  char buffer[64];
  for (ssize_t n = 0; (n = read(term.slave, buffer, sizeof buffer)) > 0;) {
    held.append(buffer, static_cast<std::size_t>(n));
  }
  return held;
}

TEST(Terminal, ClearsBeforeEveryBannerAndWaitsForOneKey) {
  Terminal term = StartInTerminal();
  ReachKeyWait(term);
  EXPECT_EQ(Count(term.seen, banner), 2U);
  EXPECT_EQ(Count(term.seen, clear + banner), 2U);
  EXPECT_EQ(term.seen.rfind(farewell), term.seen.size() - farewell.size())
      << "nothing follows the farewell";

  EXPECT_TRUE(StillRunning(term, milliseconds(300))) << "it must wait for a key";
  Type(term, "x");
  const int status = WaitEnd(term);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  ExpectNothingAfterFarewell(term);
  EXPECT_EQ(term.seen.find('x'), std::string::npos) << "the key is not echoed";
  ExpectSameSettings(term.original, Settings(term));
  Close(term);
}

// Dates from a file at a terminal (weekday < dates.txt): the program still
// clears the screen and waits for the key on the terminal itself.
TEST(Terminal, KeyWaitUsesTheTerminalWhenInputIsRedirected) {
  Terminal term = StartInTerminal("2014 9 27\nn\n");
  EXPECT_TRUE(ReadUntil(term, farewell));
  EXPECT_TRUE(term.seen.rfind(clear + banner, 0) == 0) << "cleared before the banner";
  EXPECT_TRUE(WaitForSettings(term, Raw));
  EXPECT_TRUE(StillRunning(term, milliseconds(300))) << "it must wait for a key";
  Type(term, " ");
  const int status = WaitEnd(term);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  ExpectNothingAfterFarewell(term);
  ExpectSameSettings(term.original, Settings(term));
  Close(term);
}

TEST(Terminal, ControlCEndsTheKeyWaitLikeAnyKey) {
  Terminal term = StartInTerminal();
  ReachKeyWait(term);
  Type(term, "\x03");
  const int status = WaitEnd(term);
  ASSERT_TRUE(WIFEXITED(status)) << "Ctrl-C is read as a key, not sent as a signal";
  EXPECT_EQ(WEXITSTATUS(status), 1);
  ExpectNothingAfterFarewell(term);
  ExpectSameSettings(term.original, Settings(term));
  Close(term);
}

TEST(Terminal, ArrowKeyIsTakenWhole) {
  Terminal term = StartInTerminal();
  ReachKeyWait(term);
  Type(term, "\033[A");
  const int status = WaitEnd(term);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  // Nothing of the key is left over for whoever reads the terminal next.
  EXPECT_EQ(Pending(term), "");
  Close(term);
}

// A signal that ends the program during the key wait leaves the terminal in
// the modes it had before; the program ends by that signal.
TEST(Terminal, SignalDuringKeyWaitRestoresTheTerminal) {
  for (const int sig : {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGUSR1,  SIGUSR2, SIGALRM, SIGVTALRM,
                        SIGPROF, SIGXCPU, SIGXFSZ, SIGPIPE, SIGPOLL,  SIGSEGV, SIGBUS,  SIGILL,
                        SIGFPE,  SIGABRT, SIGSYS,  SIGTRAP, SIGRTMIN, SIGRTMAX}) {
    Job job = StartJob({});
    ReachKeyWait(job.term);
    EXPECT_TRUE(Send(job, sig));
    EXPECT_TRUE(EndedBy(NextState(job), sig)) << strsignal(sig);
    ExpectNothingAfterFarewell(job.term);
    ExpectSameSettings(job.term.original, Settings(job.term));
    Close(job);
  }
}

// Key mode changes those flags and nothing else, so that the keys the
// terminal would keep for itself (Ctrl-S and Ctrl-Q stop and start output,
// Ctrl-V quotes the next key, Ctrl-O discards output) end the wait too.
TEST(Terminal, EveryKeyEndsTheWaitFlowControlIncluded) {
  for (const std::string key : {"\x13", "\x11", "\x16", "\x0f"}) {
    SCOPED_TRACE(static_cast<int>(key[0]));
    Terminal term = StartInTerminal();
    ReachKeyWait(term);
    ExpectKeyMode(term.original, Settings(term));
    Type(term, key);
    ExpectCleanEnd(term);
    Close(term);
  }
}

// Bursts of SIGCONT during the key wait (a shell's fg and bg in quick
// succession, a job controller) neither end the wait nor leave it reading in
// the settings of before: one that lands while key mode is being switched on
// must still find the wait in key mode afterwards, and one key ends it. Each
// burst lands at many points of the switch, the gaps between its signals
// varying.
// True once the program has no signal left to handle and sleeps, in key mode,
// twice in a row 50 ms apart: a SIGCONT that kill() has sent may still be on
// its way, and its handler puts the settings of before back for a moment.
bool SettledInKeyMode(const Terminal& term) {
  const auto quiet = [&term] {
    std::ifstream status("/proc/" + std::to_string(term.pid) + "/status");
    bool sleeping = false;
    bool pending = false;
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("State:", 0) == 0) {
        sleeping = line.find("(sleeping)") != std::string::npos;
      } else if (line.rfind("SigPnd:", 0) == 0 || line.rfind("ShdPnd:", 0) == 0) {
        pending = pending || line.find_first_not_of("0\t ", 7) != std::string::npos;
      }
    }
    return sleeping && !pending && Raw(Settings(term));
  };
  for (int tries = 0; tries < 100; ++tries) {
    if (quiet()) {
      std::this_thread::sleep_for(milliseconds(50));
      if (quiet()) {
        return true;
      }
    }
    std::this_thread::sleep_for(milliseconds(20));
  }
  return false;
}

TEST(Terminal, BurstsOfContinueKeepTheKeyWait) {
  Terminal term = StartInTerminal();
  ReachKeyWait(term);
  ASSERT_GT(term.pid, 1);
  std::atomic<int> spin{0};
  for (int round = 0; round < 40; ++round) {
    for (int sent = 0; sent < 2000; ++sent) {
      ASSERT_EQ(kill(term.pid, SIGCONT), 0);
      for (int gap = 0; gap < sent % 1000; ++gap) {
        spin.fetch_add(1, std::memory_order_relaxed);
      }
    }
    ASSERT_TRUE(WaitForSettings(term, Raw, milliseconds(2000))) << "after burst " << round;
  }
  ASSERT_TRUE(SettledInKeyMode(term));
  ExpectKeyMode(term.original, Settings(term));
  Type(term, "x");
  ExpectCleanEnd(term);
  Close(term);
}

// A stop signal sent just after a SIGCONT (here SIGTTOU from outside, the gap
// between them varying, so that it lands at every point of the switch to key
// mode that the SIGCONT sets off) stops the program, with the terminal as it
// was; continued, the wait goes on in key mode.
TEST(Job, StopWhileKeyModeGoesOnGivesTheTerminalBack) {
  Job job = StartJob({});
  ReachKeyWait(job.term);
  ASSERT_GT(job.term.pid, 1);
  std::atomic<int> spin{0};
  for (int round = 0; round < 400; ++round) {
    ASSERT_EQ(kill(job.term.pid, SIGCONT), 0);
    for (int gap = 0; gap < round * 20; ++gap) {
      spin.fetch_add(1, std::memory_order_relaxed);
    }
    ASSERT_EQ(kill(job.term.pid, SIGTTOU), 0);
    ASSERT_TRUE(StoppedBy(NextState(job, milliseconds(5000)), SIGTTOU)) << "round " << round;
    ASSERT_NE(Settings(job.term).c_lflag & ICANON, 0U) << "stopped in key mode, round " << round;
  }
  EXPECT_TRUE(Send(job, SIGCONT));
  EXPECT_TRUE(WaitForSettings(job.term, Raw));
  Type(job.term, "x");
  EXPECT_TRUE(ExitedWith1(NextState(job, milliseconds(5000))));
  ExpectSameSettings(job.term.original, Settings(job.term));
  Close(job);
}

// weekday < dates.txt &: a background job has nobody at the terminal to press
// a key. It ends with status 1 once the dialogue is done, without touching
// the terminal (which would stop it).
TEST(Job, InTheBackgroundEndsWithoutWaiting) {
  int feed[2];
  ASSERT_EQ(pipe2(feed, O_CLOEXEC), 0);
  const std::string dates = "2014 9 27\nn\n";
  ASSERT_EQ(write(feed[1], dates.data(), dates.size()), static_cast<ssize_t>(dates.size()));
  close(feed[1]);
  Job job = StartJob({.in = feed[0], .foreground = false});
  EXPECT_TRUE(ReadUntil(job.term, farewell));
  ExpectCleanEnd(job);
  Close(job);
}

// Stopped at the key wait, the program gives the terminal back as it found
// it (a stop it can catch) and the shell takes it; brought back to the
// foreground (fg), it switches key mode on again and ends on one key;
// continued in the background (bg), it has nobody to wait for and ends.
TEST(Job, StoppedAtTheKeyWaitAndContinued) {
  for (const int sig : {SIGTSTP, SIGTTIN, SIGTTOU, SIGSTOP}) {
    for (const bool foreground : {true, false}) {
      SCOPED_TRACE(std::string(strsignal(sig)) + (foreground ? ", then fg" : ", then bg"));
      Job job = StartJob({});
      ReachKeyWait(job.term);
      EXPECT_TRUE(Send(job, sig));
      ASSERT_TRUE(StoppedBy(NextState(job), sig));
      if (sig != SIGSTOP) {
        ExpectSameSettings(job.term.original, Settings(job.term));
      }
      // The shell takes the terminal and its own settings back.
      ASSERT_TRUE(MoveJob(job, false));
      tcsetattr(job.term.slave, TCSANOW, &job.term.original);
      if (foreground) {
        ASSERT_TRUE(MoveJob(job, true));
      }
      EXPECT_TRUE(Send(job, SIGCONT));
      if (foreground) {
        EXPECT_TRUE(WaitForSettings(job.term, Raw));
        ExpectKeyMode(job.term.original, Settings(job.term));
        EXPECT_EQ(NextState(job, milliseconds(300)), -1) << "it waits for the key";
        Type(job.term, "x");
      }
      ExpectCleanEnd(job);
      Close(job);
    }
  }
}

// A job stopped at the key wait where the program could not put the terminal
// back (SIGSTOP), then sent a terminating signal from the shell (kill %1,
// which also continues it) after the shell took the terminal: the program
// puts the settings back from the background and ends by that signal.
TEST(Job, SignalEndsAStoppedJobThatLostTheTerminal) {
  for (const int sig : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(strsignal(sig));
    Job job = StartJob({});
    ReachKeyWait(job.term);
    EXPECT_TRUE(Send(job, SIGSTOP));
    ASSERT_TRUE(StoppedBy(NextState(job), SIGSTOP));
    ASSERT_TRUE(MoveJob(job, false));
    EXPECT_TRUE(Send(job, sig));
    EXPECT_TRUE(Send(job, SIGCONT));
    EXPECT_TRUE(EndedBy(NextState(job, milliseconds(5000)), sig));
    ExpectSameSettings(job.term.original, Settings(job.term));
    Close(job);
  }
}

// The terminal's foreground moved to another group while the program waits,
// without stopping it: the key already asked for still comes, and the program
// puts the settings back from the background without being stopped for it.
TEST(Job, LosesTheForegroundDuringTheKeyWait) {
  Job job = StartJob({});
  ReachKeyWait(job.term);
  ASSERT_TRUE(MoveJob(job, false));
  Type(job.term, "x");
  ExpectCleanEnd(job);
  Close(job);
}

// Started with a signal ignored (nohup ignores SIGHUP, a shell without job
// control SIGINT for a background command), the program leaves it ignored:
// it does not end the wait.
TEST(Job, IgnoredSignalsStayIgnoredAtTheKeyWait) {
  for (const int sig : {SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    Job job = StartJob({.ignored = {sig}});
    ReachKeyWait(job.term);
    EXPECT_TRUE(Send(job, sig));
    EXPECT_EQ(NextState(job, milliseconds(300)), -1) << "still waiting";
    ExpectKeyMode(job.term.original, Settings(job.term));
    Type(job.term, "x");
    ExpectCleanEnd(job);
    Close(job);
  }
}

// Standard input closed at a terminal: the dialogue ends at once, and the
// terminal, opened for the key wait, becomes descriptor 0. The wait happens
// there, and a signal during it still puts the terminal back.
TEST(Job, KeyWaitOnTheTerminalAsDescriptorZero) {
  Job job = StartJob({.in = shut});
  EXPECT_TRUE(ReadUntil(job.term, farewell));
  EXPECT_TRUE(WaitForSettings(job.term, Raw));
  EXPECT_EQ(NextState(job, milliseconds(300)), -1) << "it waits for the key";
  EXPECT_TRUE(Send(job, SIGTERM));
  EXPECT_TRUE(EndedBy(NextState(job), SIGTERM));
  ExpectNothingAfterFarewell(job.term);
  ExpectSameSettings(job.term.original, Settings(job.term));
  Close(job);
}

// A terminal whose reads were set to return at once (VMIN 0, VTIME 0), to
// wait for five bytes (stty min 5 time 0) or for half a second (min 0 time
// 5): during the wait the terminal is in key mode made from those settings,
// exactly; the wait waits for a key, one key ends it, and those settings come
// back.
TEST(Job, KeyWaitWaitsWhateverTheReadTiming) {
  const struct {
    cc_t min;
    cc_t time;
  } presets[] = {{0, 0}, {5, 0}, {0, 5}};
  for (const auto& [min, time] : presets) {
    SCOPED_TRACE("min " + std::to_string(min) + " time " + std::to_string(time));
    termios preset = DefaultSettings();
    preset.c_cc[VMIN] = min;
    preset.c_cc[VTIME] = time;
    Job job = StartJob({.settings = preset});
    ReachKeyWait(job.term);
    ExpectKeyMode(preset, Settings(job.term));
    EXPECT_EQ(NextState(job, milliseconds(300)), -1) << "it waits for the key";
    Type(job.term, "x");
    ExpectCleanEnd(job);
    EXPECT_EQ(Settings(job.term).c_cc[VMIN], min);
    EXPECT_EQ(Settings(job.term).c_cc[VTIME], time);
    Close(job);
  }
}

// The answer and the key typed in one go: the key is already there when key
// mode goes on, and ends the wait at once.
TEST(Terminal, KeyTypedAheadEndsTheWait) {
  Terminal term = StartInTerminal();
  ReachQuestion(term);
  Type(term, "n\nx");
  ExpectCleanEnd(term);
  Close(term);
}

// Ctrl-D at a terminal, typed after part of a line: the first one hands over
// what the line holds so far, the second is the end of the input. The end,
// once seen, stays seen: the program reads no further, and neither the
// number nor the question waits for a third Ctrl-D.
TEST(Terminal, ControlDTwiceAfterANumberEndsTheDialogue) {
  const struct {
    std::string typed;
    std::string shown;  // from the prompt on: the echo, then what comes before the farewell
  } cases[] = {
      {"2014 9\x04\x04", "day: 2014 9"},
      {"2014 9 27\x04\x04",
       "day: 2014 9 27\r\n\r\n\t\t 2014-9-27: Saturday\r\n\r\n\t\t Do you want to continue( Y/N "
       "): "},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.typed);
    Terminal term = StartInTerminal();
    EXPECT_TRUE(ReadUntil(term, "day: "));
    Type(term, row.typed);
    const bool farewelled = ReadUntil(term, row.shown + farewell, milliseconds(5000));
    EXPECT_TRUE(farewelled) << "seen: " << term.seen;
    if (farewelled) {
      EXPECT_TRUE(WaitForSettings(term, Raw));
      Type(term, "x");
      ExpectCleanEnd(term);
    }
    Close(term);
  }
}

// Enter alone at the question is no answer: the program goes on waiting for one.
TEST(Terminal, EnterAloneAtTheQuestionWaitsForTheAnswer) {
  Terminal term = StartInTerminal();
  ReachQuestion(term);
  Type(term, "\n");
  Collect(term, milliseconds(300));
  EXPECT_EQ(term.seen.find(farewell), std::string::npos);
  EXPECT_EQ(Count(term.seen, banner), 1U);
  term.seen.clear();
  Type(term, "y\n");
  EXPECT_TRUE(ReadUntil(term, clear + banner + "\r\n\r\n\t\t Enter year month day: "));
  Close(term);
}

// Only standard output being a terminal makes the program clear the screen:
// with it redirected to a file at a terminal, the file holds the dialogue's
// text alone (and the terminal only the echo of what was typed); with
// standard error redirected away, the screen is still cleared.
TEST(Job, StandardOutputAloneDecidesTheClearing) {
  {
    char name[] = "/tmp/weekday-out-XXXXXX";
    const int file = mkstemp(name);
    // cppcheck-suppress resourceLeak ; StartJob takes it
    ASSERT_GE(file, 0);
    unlink(name);
    const int keep = dup(file);
    Job job = StartJob({.out = file});
    Type(job.term, "2014 9 27\nn\n");
    EXPECT_TRUE(WaitForSettings(job.term, Raw));
    Type(job.term, "x");
    EXPECT_TRUE(ExitedWith1(NextState(job, milliseconds(5000))));
    Collect(job.term, milliseconds(100));
    EXPECT_EQ(job.term.seen, "2014 9 27\r\nn\r\n");
    std::string text(4096, '\0');
    const ssize_t n = pread(keep, text.data(), text.size(), 0);
    text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    EXPECT_EQ(text,
              "\n\n       =========== Calculate any day of the week =========== "
              "\n\n\t\t Enter year month day: \n\n\t\t 2014-9-27: Saturday"
              "\n\n\t\t Do you want to continue( Y/N ): \n\n\t\t Thank U.");
    close(keep);
    Close(job);
  }
  {
    int err[2];
    ASSERT_EQ(pipe2(err, O_CLOEXEC), 0);
    Job job = StartJob({.err = err[1]});
    ReachKeyWait(job.term);
    EXPECT_EQ(job.term.seen.rfind(clear + banner, 0), 0U) << "cleared before the banner";
    Type(job.term, "x");
    EXPECT_TRUE(ExitedWith1(NextState(job, milliseconds(5000))));
    std::string stderrtext;
    char buffer[256];
    for (ssize_t n = 0; (n = read(err[0], buffer, sizeof buffer)) > 0;) {
      stderrtext.append(buffer, static_cast<std::size_t>(n));
    }
    EXPECT_EQ(stderrtext, "");
    close(err[0]);
    Close(job);
  }
}

// Standard input and output left non-blocking by the parent, with a slow
// peer on both: the program waits for input that has not come yet and for
// room in its output, and the dialogue is exactly the one of blocking pipes.
TEST(NonBlocking, SlowPeersGetTheWholeDialogue) {
  std::string input;
  for (int i = 0; i < 20000; ++i) {
    input += "2014 9 27\ny\n";
  }
  input += "2000 1 1\nn\n";
  const Outcome expected = RunPiped(input);
  ASSERT_TRUE(expected.exited);
  ASSERT_GT(expected.out.size(), 1000000U);
  const Outcome outcome = RunNonBlocking(input, 60000, milliseconds(100));
  EXPECT_TRUE(outcome.exited);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.out.size(), expected.out.size());
  EXPECT_TRUE(outcome.out == expected.out) << "the dialogue differs";
}

// ---- No busy waiting ----

// The share of one processor's time that process `pid` uses over the next
// `span`: near 0 for a process that sleeps while it waits, near 1 (or all it
// can get of a busy machine) for one that spins.
double CpuShare(pid_t pid, milliseconds span) {
  const auto start = std::chrono::steady_clock::now();
  const milliseconds before = CpuTime(pid);
  std::this_thread::sleep_for(span);
  const milliseconds after = CpuTime(pid);
  const auto elapsed =
      std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - start);
  EXPECT_GE(before.count(), 0) << "no processor time for " << pid;
  return static_cast<double>((after - before).count()) / static_cast<double>(elapsed.count());
}

// The bytes a pipe holds, at either end.
int Held(int fd) {
  int count = 0;
  return ioctl(fd, FIONREAD, &count) == 0 ? count : -1;
}

// Reads what a non-blocking pipe `fd` brings until `sink` ends in `tail`, or
// the time is up.
bool ReadPipeUntil(int fd, std::string& sink, const std::string& tail) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (sink.size() < tail.size() ||
         sink.compare(sink.size() - tail.size(), tail.size(), tail) != 0) {
    pollfd ready{fd, POLLIN, 0};
    if (std::chrono::steady_clock::now() >= end || poll(&ready, 1, 20) < 0) {
      return false;
    }
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n == 0) {
      return false;
    }
    if (n > 0) {
      sink.append(buffer, static_cast<std::size_t>(n));
    }
  }
  return true;
}

constexpr double asleep = 0.1;  // the most of a processor a waiting program may use
const milliseconds watched(2000);

// Standard input left non-blocking and empty: the program has written the
// prompt and waits for the answer (its reads find nothing, EAGAIN) asleep;
// the end of that input, when it comes, ends the dialogue.
TEST(NonBlocking, WaitsAsleepForInputThatHasNotCome) {
  Piped run = StartPiped(true, false);
  std::string out;
  ASSERT_TRUE(ReadPipeUntil(run.out, out, "day: "));
  EXPECT_LT(CpuShare(run.pid, watched), asleep);
  const Outcome outcome = EndPiped(run);
  EXPECT_TRUE(outcome.exited);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(out + outcome.out,
            std::string(OnStdout("\n\n       =========== Calculate any day of the week =========== "
                                 "\n\n\t\t Enter year month day: \n\n\t\t Thank U.")));
}

// True once process `pid` sleeps (/proc/PID/status), or false after 20 s.
// A program whose answers have all arrived and whose standard output has room
// sleeps only in its wait for input.
bool Asleep(pid_t pid) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < end) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("State:", 0) == 0 && line.find("(sleeping)") != std::string::npos) {
        return true;
      }
    }
    std::this_thread::sleep_for(milliseconds(1));
  }
  return false;
}

// Standard input left non-blocking, its writer pausing: after each piece the
// program answers it, finds nothing more (EAGAIN) and waits, and the test
// writes the next piece or closes only then. The end that comes after a wait
// is the end of the input, no error: the batch answers every line and ends
// with status 0, the dialogue ends as at any end of its input; neither writes
// to standard error, and the output is that of a blocking pipe.
TEST(NonBlocking, EndAfterAWaitForInputIsNoError) {
  const struct {
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> pieces;  // each, and how its answer ends
    int status;
  } cases[] = {
      {{"-f", "-"}, {{"2014-09-27\n", "Saturday\n"}}, 0},
      {{"-f", "-"},
       {{"2014-09-27\n", "Saturday\n"}, {"2000 1 1\n\n1970-01-01\n", "Saturday\n\nThursday\n"}},
       0},
      {{}, {{"2014 9 27\n", "( Y/N ): "}, {"y\n", "day: "}}, 1},
  };
  for (const auto& row : cases) {
    std::string input;
    for (const auto& piece : row.pieces) {
      input += piece.first;
    }
    SCOPED_TRACE(input);
    const Outcome expected = RunWith(row.args, input);
    ASSERT_TRUE(expected.exited);
    ASSERT_EQ(expected.err, "");
    Piped run = StartPiped(true, false, row.args);
    std::string out;
    for (const auto& [piece, answer] : row.pieces) {
      ASSERT_TRUE(Asleep(run.pid));
      ASSERT_EQ(write(run.in, piece.data(), piece.size()), static_cast<ssize_t>(piece.size()));
      ASSERT_TRUE(ReadPipeUntil(run.out, out, answer));
    }
    ASSERT_TRUE(Asleep(run.pid));
    const Outcome outcome = EndPiped(run);
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.status, row.status);
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(out + outcome.out, expected.out);
  }
}

// Standard output left non-blocking, and full (nobody reads it for a while):
// the program waits for room asleep, and once the reader comes, every byte
// arrives and the dialogue ends at the end of its input.
TEST(NonBlocking, WaitsAsleepForRoomInAFullOutput) {
  std::string input;
  for (int i = 0; i < 5000; ++i) {
    input += "2014 9 27\ny\n";
  }
  input += "n\n";
  const Outcome expected = RunPiped(input);
  ASSERT_TRUE(expected.exited);
  Piped run = StartPiped(false, true);
  const int room = fcntl(run.out, F_GETPIPE_SZ);
  ASSERT_GT(expected.out.size(), 2U * static_cast<std::size_t>(room));
  ASSERT_EQ(write(run.in, input.data(), input.size()), static_cast<ssize_t>(input.size()));
  // Full: the pipe has no page left for another write (the one holding the
  // prompt, which came first, may be part empty), and stays so while the
  // program waits.
  const int full = room - static_cast<int>(sysconf(_SC_PAGESIZE));
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (Held(run.out) < full && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(milliseconds(5));
  }
  const int held = Held(run.out);
  ASSERT_GE(held, full);
  EXPECT_LT(CpuShare(run.pid, watched), asleep);
  EXPECT_EQ(Held(run.out), held);
  const Outcome outcome = EndPiped(run);
  EXPECT_TRUE(outcome.exited);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out.size(), expected.out.size());
  EXPECT_TRUE(outcome.out == expected.out) << "the dialogue differs";
}

// At a terminal that a program before left non-blocking: the question waits
// asleep for its answer (each read finding nothing); Ctrl-D there ends the
// dialogue; and the key wait sleeps too until the key comes.
TEST(Job, WaitsAsleepAtANonBlockingTerminalAndAtTheKeyWait) {
  Job job = StartJob({});
  EXPECT_TRUE(ReadUntil(job.term, "day: "));
  // The flag belongs to the terminal's open file, which the program shares.
  ASSERT_EQ(fcntl(job.term.slave, F_SETFL, O_NONBLOCK), 0);
  Type(job.term, "2014 9 27\n");
  EXPECT_TRUE(ReadUntil(job.term, "( Y/N ): "));
  EXPECT_LT(CpuShare(job.term.pid, watched), asleep) << "at the question";
  Type(job.term, "\x04");
  EXPECT_TRUE(ReadUntil(job.term, "( Y/N ): " + farewell));
  EXPECT_TRUE(WaitForSettings(job.term, Raw));
  EXPECT_LT(CpuShare(job.term.pid, watched), asleep) << "at the key wait";
  Type(job.term, "x");
  ExpectCleanEnd(job);
  Close(job);
}

// ---- The key wait's terminal ----

// One key press is what one read of the terminal brings, up to 32 bytes (an
// arrow or a function key, a short paste): all of it is taken and nothing is
// left for the shell. Of a longer burst the bytes after the 32nd stay in the
// terminal, unechoed, for whoever reads it next.
TEST(Terminal, OneKeyPressTakesUpTo32Bytes) {
  for (const std::size_t size : {31U, 32U, 33U}) {
    SCOPED_TRACE(size);
    std::string burst;
    for (std::size_t i = 0; i < size; ++i) {
      burst += static_cast<char>('a' + i % 26);
    }
    Terminal term = StartInTerminal();
    ReachKeyWait(term);
    // Asleep in the wait, so that the whole burst is there when it wakes.
    ASSERT_TRUE(SettledInKeyMode(term));
    Type(term, burst);
    ExpectCleanEnd(term);
    EXPECT_EQ(Pending(term), size > 32 ? burst.substr(32) : "");
    Close(term);
  }
}

// Settings changed from outside during the wait (another program's stty, say)
// do not stay: the wait ends with the terminal's settings from before it.
TEST(Terminal, TheSettingsFromBeforeTheWaitComeBack) {
  Terminal term = StartInTerminal();
  ReachKeyWait(term);
  termios changed = Settings(term);
  changed.c_cc[VERASE] = 0x08;
  changed.c_iflag &= ~static_cast<tcflag_t>(ICRNL);
  changed.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
  ASSERT_EQ(tcsetattr(term.slave, TCSANOW, &changed), 0);
  Type(term, "x");
  ExpectCleanEnd(term);
  Close(term);
}

// ---- The key wait's races, made to happen (tests/interpose.cpp) ----

// The program built with interposed terminal calls, for the life of this
// object: its children run it with WEEKDAY_INTERPOSE set to `plan`.
class Interposed {
 public:
  explicit Interposed(const std::string& plan) {
    setenv("WEEKDAY_COMMAND", WEEKDAY_INTERPOSED, 1);
    setenv("WEEKDAY_INTERPOSE", plan.c_str(), 1);
  }
  Interposed(const Interposed&) = delete;
  Interposed& operator=(const Interposed&) = delete;
  Interposed(Interposed&&) = delete;
  Interposed& operator=(Interposed&&) = delete;
  ~Interposed() {
    unsetenv("WEEKDAY_COMMAND");
    unsetenv("WEEKDAY_INTERPOSE");
  }
};

// Settings of a shell's own, unlike the program's before the wait.
termios ShellSettings(const termios& original) {
  termios shell = original;
  shell.c_cc[VERASE] = 0x08;
  shell.c_lflag &= ~static_cast<tcflag_t>(ECHOCTL);
  return shell;
}

// How a job stopped at a switch of key mode ends once continued: resumed in
// the foreground, it waits in key mode and one key ends it with the settings
// of before; else it ends with status 1, leaving `others` (the shell's) in
// the terminal.
void ExpectEndAfterTheSwitch(Job& job, bool resumed, const termios& others) {
  if (resumed) {
    EXPECT_TRUE(WaitForSettings(job.term, Raw, milliseconds(5000)));
    EXPECT_TRUE(SettledInKeyMode(job.term));
    ExpectKeyMode(job.term.original, Settings(job.term));
    Type(job.term, "x");
    ExpectCleanEnd(job);
  } else {
    EXPECT_TRUE(ExitedWith1(NextState(job, milliseconds(5000))));
    ExpectNothingAfterFarewell(job.term);
    ExpectSettings(others, Settings(job.term));
  }
}

// A stop that lands as key mode is switched on or off: a SIGTTOU from
// elsewhere just before or after the change, a SIGTSTP (held until the
// wait), the shell taking the terminal between the program's look at the
// foreground and the change (the change then raises SIGTTOU itself). The
// program stops with the terminal as it was before the wait, and the shell
// puts in settings of its own. Brought back with fg, a wait that had not
// ended goes on in key mode (made from the settings of before, which come
// back at its end); continued with bg, or once the wait has ended, the
// program ends with status 1 and leaves the shell's settings alone. A stop
// that came just before the change, with the change under way, is continued
// into it: in the background that stops the program again (SIGTTOU, as for
// any background job that sets the terminal), and fg resumes the wait. With
// SIGCONT ignored the program has no handler to see it continue, and must
// still switch key mode on again.
TEST(Job, StopAsKeyModeIsSwitched) {
  const struct {
    std::string plan;
    int stop;
    bool waiting;  // the wait has not ended
    bool again;    // the switch is still to come: after bg, it stops the program again
    std::vector<int> ignored;
  } cases[] = {
      {"after-on TTOU", SIGTTOU, true, false, {}},
      {"before-on TTOU", SIGTTOU, true, true, {}},
      {"after-on TSTP", SIGTSTP, true, false, {}},
      {"before-on background", SIGTTOU, true, false, {}},
      {"after-on TTOU", SIGTTOU, true, false, {SIGCONT}},
      {"after-off TTOU", SIGTTOU, false, false, {}},
      {"after-off TSTP", SIGTSTP, false, false, {}},
      {"before-off TSTP", SIGTSTP, false, false, {}},
  };
  for (const auto& row : cases) {
    for (const bool foreground : {true, false}) {
      SCOPED_TRACE(row.plan + (row.ignored.empty() ? "" : ", SIGCONT ignored") +
                   (foreground ? ", then fg" : ", then bg"));
      const Interposed interposed(row.plan);
      Job job = StartJob({.ignored = row.ignored});
      // A row that fails ends here, and the next one runs.
      [&] {
        ReachFarewell(job.term);
        if (!row.waiting) {
          EXPECT_TRUE(WaitForSettings(job.term, Raw));
          Type(job.term, "x");
        }
        ASSERT_TRUE(StoppedBy(NextState(job), row.stop));
        ExpectSameSettings(job.term.original, Settings(job.term));
        ASSERT_TRUE(MoveJob(job, false));
        const termios shell = ShellSettings(job.term.original);
        ASSERT_EQ(tcsetattr(job.term.slave, TCSANOW, &shell), 0);
        if (foreground) {
          ASSERT_TRUE(MoveJob(job, true));
        }
        EXPECT_TRUE(Send(job, SIGCONT));
        bool resumed = foreground && row.waiting;
        if (!foreground && row.again) {
          // A background job changing the terminal: stopped, the shell's
          // settings untouched, until fg.
          ASSERT_TRUE(StoppedBy(NextState(job), SIGTTOU));
          ExpectSettings(shell, Settings(job.term));
          ASSERT_TRUE(MoveJob(job, true));
          EXPECT_TRUE(Send(job, SIGCONT));
          resumed = true;
        }
        ExpectEndAfterTheSwitch(job, resumed, shell);
      }();
      Close(job);
    }
  }
}

// The last control character that a pseudo-terminal keeps: the highest
// c_cc index whose change reads back (Linux keeps fewer than NCCS).
std::size_t LastKeptCharacter() {
  int master = -1;
  int slave = -1;
  std::size_t last = 0;
  termios settings{};
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) == 0 &&
      tcgetattr(slave, &settings) == 0) {
    for (std::size_t i = 0; i < NCCS; ++i) {
      termios changed = settings;
      changed.c_cc[i] ^= 1;
      termios back{};
      if (tcsetattr(slave, TCSANOW, &changed) == 0 && tcgetattr(slave, &back) == 0 &&
          back.c_cc[i] == changed.c_cc[i]) {
        last = i;
      }
      tcsetattr(slave, TCSANOW, &settings);
    }
    close(master);
    close(slave);
  }
  return last;
}

// The shell takes the terminal just as key mode is switched on, and a program
// of its puts in settings of its own that differ from the key mode in one
// field alone: one flag word, or one control character (the first, VMIN, the
// last the terminal keeps). The switch stops the program (SIGTTOU) before it
// changed anything; its handler must see that the terminal is not in its key
// mode, however near, and leave those settings alone, as they are another
// group's. Brought back with fg, the program waits in key mode and ends with
// the settings of before; continued with bg, it ends and leaves the others.
TEST(Job, SettingsOneFieldFromKeyModeAreNotTakenForIt) {
  const std::size_t last = LastKeptCharacter();
  ASSERT_GT(last, static_cast<std::size_t>(VMIN));
  const struct {
    std::string field;
    tcflag_t termios::*word;  // a flag word, or none for a control character
    std::size_t index;        // of the control character
    tcflag_t mask;
  } cases[] = {
      {"iflag", &termios::c_iflag, 0, ICRNL},
      {"oflag", &termios::c_oflag, 0, ONLCR},
      {"cflag", &termios::c_cflag, 0, HUPCL},
      {"lflag", &termios::c_lflag, 0, ECHOCTL},
      {"cc0", nullptr, 0, 1},
      {"cc" + std::to_string(VMIN), nullptr, VMIN, 1},
      {"cc" + std::to_string(last), nullptr, last, 1},
  };
  for (const auto& row : cases) {
    for (const bool foreground : {true, false}) {
      SCOPED_TRACE(row.field + (foreground ? ", then fg" : ", then bg"));
      const Interposed interposed("before-on takeover " + row.field + " " +
                                  std::to_string(row.mask));
      Job job = StartJob({});
      termios other = KeyModeOf(job.term.original);
      if (row.word != nullptr) {
        other.*row.word ^= row.mask;
      } else {
        other.c_cc[row.index] = static_cast<cc_t>(other.c_cc[row.index] ^ row.mask);
      }
      [&] {
        ReachFarewell(job.term);
        ASSERT_TRUE(StoppedBy(NextState(job), SIGTTOU));
        ExpectSettings(other, Settings(job.term));
        if (foreground) {
          ASSERT_TRUE(MoveJob(job, true));
        }
        EXPECT_TRUE(Send(job, SIGCONT));
        ExpectEndAfterTheSwitch(job, foreground, other);
      }();
      Close(job);
    }
  }
}

// A switch to key mode that a handler came into is undone (the terminal put
// back) and key mode is then off: nothing of the program may put its settings
// back any more. Here the switch is stopped before it is made (SIGTTOU), and
// continued in the foreground it makes the change, then undoes it; just then
// the shell takes the terminal, and a program of its switches the same key
// mode on. The program, no longer in the foreground, ends with status 1: the
// SIGCONT held till then, whose handler comes in as the wait ends, and the
// wait's end itself must leave the other program's settings alone, though
// they are the program's own key mode to the byte.
TEST(Job, KeyModeIsOffOnceAnInterruptedSwitchIsUndone) {
  const Interposed interposed("before-on TTOU; after-off takeover");
  Job job = StartJob({});
  [&] {
    ReachFarewell(job.term);
    ASSERT_TRUE(StoppedBy(NextState(job), SIGTTOU));
    ExpectSameSettings(job.term.original, Settings(job.term));
    EXPECT_TRUE(Send(job, SIGCONT));
    EXPECT_TRUE(ExitedWith1(NextState(job, milliseconds(5000))));
    ExpectNothingAfterFarewell(job.term);
    ExpectKeyMode(job.term.original, Settings(job.term));
  }();
  Close(job);
}

// A stray SIGTTOU as key mode goes on, where a stop signal cannot stop the
// program (its process group is orphaned: it leads a session of its own, as
// under `ssh -t` or a terminal emulator's `-e`): the handler puts the
// terminal back and the program goes on at once. The wait must still be in
// key mode, and end on one key.
TEST(Terminal, StraySignalAsKeyModeGoesOnInAnOrphanedGroup) {
  const Interposed interposed("after-on TTOU");
  Terminal term = StartInTerminal();
  ReachFarewell(term);
  EXPECT_TRUE(WaitForSettings(term, Raw, milliseconds(5000)));
  EXPECT_TRUE(SettledInKeyMode(term));
  ExpectKeyMode(term.original, Settings(term));
  Type(term, "x");
  ExpectCleanEnd(term);
  Close(term);
}

// The key taken by another reader of the terminal between the program's poll
// and its read: the read finds nothing, and the program goes back to waiting
// (not to a read that blocks with the signals held): a stop still stops it
// with the terminal put back, and after fg the next key ends the wait.
TEST(Job, KeyTakenBetweenPollAndRead) {
  const Interposed interposed("after-poll steal");
  Job job = StartJob({});
  ReachKeyWait(job.term);
  ASSERT_TRUE(SettledInKeyMode(job.term));
  Type(job.term, "x");
  EXPECT_TRUE(SettledInKeyMode(job.term));
  EXPECT_TRUE(Send(job, SIGTSTP));
  ASSERT_TRUE(StoppedBy(NextState(job, milliseconds(5000)), SIGTSTP));
  ExpectSameSettings(job.term.original, Settings(job.term));
  EXPECT_TRUE(Send(job, SIGCONT));
  EXPECT_TRUE(WaitForSettings(job.term, Raw));
  EXPECT_TRUE(SettledInKeyMode(job.term));
  Type(job.term, "y");
  ExpectCleanEnd(job);
  Close(job);
}

// A SIGTERM that arrives as the wait ends (just after the key is read, just
// before or after the terminal is switched back): the program ends by it,
// with the terminal put back.
TEST(Job, TerminatedAsTheWaitEnds) {
  for (const std::string plan : {"after-key TERM", "before-off TERM", "after-off TERM"}) {
    SCOPED_TRACE(plan);
    const Interposed interposed(plan);
    Job job = StartJob({});
    ReachKeyWait(job.term);
    Type(job.term, "x");
    EXPECT_TRUE(EndedBy(NextState(job, milliseconds(5000)), SIGTERM));
    ExpectNothingAfterFarewell(job.term);
    ExpectSameSettings(job.term.original, Settings(job.term));
    Close(job);
  }
}

}  // namespace
