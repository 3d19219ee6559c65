#ifndef WEEKDAY_TESTS_DIALOGUE_TEXTS_H
#define WEEKDAY_TESTS_DIALOGUE_TEXTS_H

// The dialogue's texts as the pipe tests expect them, byte for byte. They are
// written out here, not taken from the program, so that a typo in the
// program's own copy fails the tests.

#include <string>

inline const std::string banner =
    "\n\n       =========== Calculate any day of the week =========== ";
inline const std::string prompt = "\n\n\t\t Enter year month day: ";
inline const std::string question = "\n\n\t\t Do you want to continue( Y/N ): ";
inline const std::string farewell = "\n\n\t\t Thank U.";

// One cycle that shows `result` (the date as entered, ": " and its weekday)
// and asks whether to go on.
inline std::string Cycle(const std::string& result) {
  return banner + prompt + "\n\n\t\t " + result + question;
}

#endif
