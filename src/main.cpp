// weekday: tells the day of the week of any date typed at the console.

#include <cstdlib>
#include <ostream>

#include "console.h"
#include "dialogue.h"

// Runs the dialogue on the console until the user stops, waits for one key
// and ends the process. Every ending of the dialogue has exit status 1.
[[noreturn]] void Menu() {
  std::ostream& output = ConsoleOutput();
  Dialogue(ConsoleInput(output), output, ClearScreen);
  WaitKey(output);
  std::exit(1);
}

int main() { Menu(); }
