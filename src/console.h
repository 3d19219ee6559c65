#ifndef WEEKDAY_CONSOLE_H
#define WEEKDAY_CONSOLE_H

#include <ostream>

// The two console services of the dialogue, one implementation per platform.

// Clears the screen before a banner. Does nothing unless standard output is
// a terminal (a console on Windows), so that piped output holds only the
// dialogue's own texts. `out` is the stream the dialogue writes to: the
// clearing takes its place in that stream's order.
void ClearScreen(std::ostream& out);

// Flushes `out`, then waits for one key press on the console, without echo
// and without waiting for Enter; the key is discarded. Returns at once when
// the process has no console to wait on. The terminal is left as it was found.
void WaitKey(std::ostream& out);

#endif
