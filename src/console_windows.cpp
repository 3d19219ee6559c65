// Console services on the Windows console, and the program's arguments.
//
// The arguments are read from the UTF-16 command line and converted to UTF-8,
// each on its own: the argv that main gets has been through the ANSI code
// page, whose "best fit" turns characters it lacks into look-alikes (a
// full-width digit into an ASCII one, a full-width minus into '-'), so that
// the program would take text for a number or an option that it is not.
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
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <iterator>
#include <new>
#include <string>
#include <vector>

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

// One argument in UTF-8. A lone surrogate, which has no UTF-8 form, fails the
// strict conversion; the lenient one then puts U+FFFD in its place. Both
// conversions read up to and including the terminating null.
std::string Utf8(const wchar_t* text) {
  for (const DWORD flags : {static_cast<DWORD>(WC_ERR_INVALID_CHARS), DWORD{0}}) {
    const int size = WideCharToMultiByte(CP_UTF8, flags, text, -1, nullptr, 0, nullptr, nullptr);
    if (size > 0) {
      std::string bytes(static_cast<std::size_t>(size), '\0');
      if (WideCharToMultiByte(CP_UTF8, flags, text, -1, bytes.data(), size, nullptr, nullptr) ==
          size) {
        bytes.pop_back();  // the terminating null, which std::string keeps of its own
        return bytes;
      }
    }
  }
  // The lenient conversion has a form for every text: only a system out of
  // memory gets here.
  throw std::bad_alloc();
}

}  // namespace

// main's argv has been through the ANSI code page already: it is not used.
std::span<const char* const> Arguments(int /*argc*/, char* /*argv*/[]) {
  static std::vector<std::string> texts;
  static std::vector<const char*> pointers;
  texts.clear();
  pointers.clear();
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) {
    throw std::bad_alloc();  // it fails only for want of memory
  }
  // The first is the program's name.
  for (int i = 1; i < count; ++i) {
    texts.push_back(Utf8(wide[i]));
  }
  LocalFree(static_cast<HLOCAL>(wide));
  std::ranges::transform(texts, std::back_inserter(pointers),
                         [](const std::string& text) { return text.c_str(); });
  return pointers;
}

int OpenInput(const char* name) {
  if (name[0] == '-' && name[1] == '\0') {
    // Bytes as they are: in text mode _read would also take a Ctrl-Z for
    // the end of the input.
    static_cast<void>(_setmode(0, _O_BINARY));
    return 0;
  }
  const int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name, -1, nullptr, 0);
  if (size <= 0) {
    errno = ENOENT;
    return -1;
  }
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name, -1, wide.data(), size);
  return _wopen(wide.c_str(), _O_RDONLY | _O_BINARY);
}

void CloseInput(int fd) {
  if (fd != 0) {
    _close(fd);
  }
}

std::size_t ReadInput(int fd, char* buffer, std::size_t size) {
  // Standard input is in text mode unless OpenInput switched it: _read then
  // turns "\r\n" into "\n".
  return Count(_read(fd, buffer, Chunk(size)));
}

std::size_t WriteSome(int fd, const char* text, std::size_t size) {
  // Standard output and error are in text mode: _write turns "\n" into
  // "\r\n", and counts the bytes it was given.
  return Count(_write(fd, text, Chunk(size)));
}

// Not told apart here: the batch keeps the order of its answers and its
// messages by writing each message as it comes.
Places OutputPlaces() { return Places::unknown; }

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
