// The console layer, seen from a pseudo-terminal: the real binary clears the
// screen before each banner, waits for one key after the farewell, and
// leaves the terminal as it found it.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <cstring>
#include <string>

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

void ExpectSameSettings(const termios& before, const termios& after) {
  EXPECT_EQ(before.c_iflag, after.c_iflag);
  EXPECT_EQ(before.c_oflag, after.c_oflag);
  EXPECT_EQ(before.c_cflag, after.c_cflag);
  EXPECT_EQ(before.c_lflag, after.c_lflag);
  for (std::size_t i = 0; i < NCCS; ++i) {
    EXPECT_EQ(before.c_cc[i], after.c_cc[i]) << "c_cc[" << i << "]";
  }
  EXPECT_NE(after.c_lflag & ECHO, 0U);
  EXPECT_NE(after.c_lflag & ICANON, 0U);
}

// Runs two cycles to the farewell and on into the key wait.
void ReachKeyWait(Terminal& term) {
  EXPECT_TRUE(ReadUntil(term, "day: "));
  Type(term, "2014 9 27\n");
  EXPECT_TRUE(ReadUntil(term, "( Y/N ): "));
  Type(term, "y\n");
  EXPECT_TRUE(ReadUntil(term, "2014-9-27: Saturday"));
  EXPECT_TRUE(ReadUntil(term, clear + banner));
  EXPECT_TRUE(ReadUntil(term, "day: ", milliseconds(20000)));
  Type(term, "2000 1 1\n");
  EXPECT_TRUE(ReadUntil(term, "( Y/N ): "));
  Type(term, "n\n");
  EXPECT_TRUE(ReadUntil(term, farewell));
  // The wait has begun once the terminal is switched to single keys.
  EXPECT_TRUE(WaitForSettings(term, Raw));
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
  Collect(term, milliseconds(100));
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
  termios settings = Settings(term);
  settings.c_lflag &= ~static_cast<tcflag_t>(ICANON);
  settings.c_cc[VMIN] = 0;
  settings.c_cc[VTIME] = 0;
  tcsetattr(term.slave, TCSANOW, &settings);
  char rest[8];
  EXPECT_EQ(read(term.slave, rest, sizeof rest), 0);
  Close(term);
}

// A signal that ends the program during the key wait leaves the terminal in
// the modes it had before; the program ends by that signal.
TEST(Terminal, SignalDuringKeyWaitRestoresTheTerminal) {
  for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    Terminal term = StartInTerminal();
    ReachKeyWait(term);
    kill(term.pid, sig);
    const int status = WaitEnd(term);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << strsignal(sig);
    ExpectSameSettings(term.original, Settings(term));
    Close(term);
  }
}

}  // namespace
