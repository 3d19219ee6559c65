// weekday: tells the day of the week of any date, typed at the console or
// given on the command line.

#include <cstdlib>
#include <ostream>

#include "command_line.h"
#include "console.h"
#include "dialogue.h"

// Runs the dialogue on the console until the user stops, waits for one key
// and ends the process. Every ending of the dialogue has exit status 1.
[[noreturn]] void Menu(const Command& command) {
  std::ostream& output = ConsoleOutput();
  Dialogue(ConsoleInput(output), output, ClearScreen, command.reform, *command.language);
  WaitKey(output);
  std::exit(1);
}

int main(int argc, char* argv[]) {
  const Command command = ParseCommandLine(Arguments(argc, argv));
  if (command.mode == Mode::dialogue) {
    Menu(command);
  }
  return Respond(command);
}
