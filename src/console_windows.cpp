// Console services on the Windows console.
//
// Clearing hands "cls" to the command processor; waiting reads one key with
// _getch, which neither echoes nor waits for Enter and changes no console
// mode that outlives the call. Both apply only where there is a console:
// piped output is never cleared, and a process without a console does not
// wait.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <conio.h>
#include <io.h>
#include <windows.h>

#include <cstdlib>

#include "console.h"

namespace {

bool IsConsole(DWORD which) {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

bool HasConsoleInput() {
  HANDLE input =
      CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (input == INVALID_HANDLE_VALUE) {
    return false;
  }
  DWORD mode = 0;
  const bool console = GetConsoleMode(input, &mode) != 0;
  CloseHandle(input);
  return console;
}

// What _read and _write take and give: at most 64 KiB in, a count (or -1
// on an error) out.
unsigned Chunk(std::size_t size) { return size < 65536 ? static_cast<unsigned>(size) : 65536U; }

std::size_t Count(int count) { return count > 0 ? static_cast<std::size_t>(count) : 0; }

}  // namespace

std::size_t ReadInput(char* buffer, std::size_t size) {
  // Standard input is in text mode: _read turns "\r\n" into "\n".
  return Count(_read(0, buffer, Chunk(size)));
}

std::size_t WriteSome(const char* text, std::size_t size) {
  // Standard output is in text mode: _write turns "\n" into "\r\n", and
  // counts the bytes it was given.
  return Count(_write(1, text, Chunk(size)));
}

void ClearScreen(std::ostream& out) {
  static const bool console = IsConsole(STD_OUTPUT_HANDLE);
  if (console) {
    out.flush();  // what was written before the clearing goes first
    // A fixed command text, no input of the user's in it.
    static_cast<void>(std::system("cls"));  // NOLINT(cert-env33-c)
  }
}

void WaitKey(std::ostream& out) {
  out.flush();
  if (HasConsoleInput()) {
    static_cast<void>(_getch());
  }
}
