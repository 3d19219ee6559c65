// Console services on the Windows console, and the program's arguments.
//
// The arguments are read from the UTF-16 command line and converted to UTF-8,
// each on its own: the argv that main gets has been through the ANSI code
// page, whose "best fit" turns characters it lacks into look-alikes (a
// full-width digit into an ASCII one, a full-width minus into '-'), so that
// the program would take text for a number or an option that it is not.
//
// Output to a console goes through its wide-character interface: the UTF-8
// bytes are converted to UTF-16 and written with WriteConsoleW, so that the
// console shows the text whatever its code page (through _write it would show
// each byte as a character of that code page). The console's modes and code
// pages are not changed, so there is nothing to put back at any ending. A
// character whose bytes arrive in two writes (a 64 KiB block ends inside it)
// is held back until the rest of it comes. Output to a pipe or a file is
// written by _write, bytes unchanged but for the line ends.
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
#include <array>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "console.h"

namespace {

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

// The length of the part at the end of `text` that may be the start of a
// UTF-8 character whose other bytes are yet to come: 1 to 3 bytes from a lead
// byte on that announce more than follow it, or 0. For any bytes.
std::size_t OpenTail(const char* text, std::size_t size) {
  for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
    const auto byte = static_cast<unsigned char>(text[size - back]);
    if ((byte & 0xc0U) != 0x80U) {  // not a continuation byte: where a character starts
      const std::size_t length = byte >= 0xc2 && byte <= 0xdf   ? 2
                                 : byte >= 0xe0 && byte <= 0xef ? 3
                                 : byte >= 0xf0 && byte <= 0xf4 ? 4
                                                                : 1;
      return length > back ? back : 0;
    }
  }
  return 0;
}

// Standard output or error, where it is a console: its handle, and the bytes
// of a character that the last write ended inside.
struct ConsoleText {
  HANDLE handle = INVALID_HANDLE_VALUE;
  bool console = false;
  std::array<char, 3> open{};
  std::size_t opened = 0;
};

// The state of descriptor `fd` (standard output or error), looked at once:
// whether it is a console does not change while the program runs.
ConsoleText& Output(int fd) {
  static std::array<ConsoleText, 2> outputs = [] {
    std::array<ConsoleText, 2> found{};
    for (const int which : {stdoutfd, stderrfd}) {
      ConsoleText& text = found[static_cast<std::size_t>(which - stdoutfd)];
      // NOLINTNEXTLINE(performance-no-int-to-ptr): how the C library hands out the handle
      text.handle = reinterpret_cast<HANDLE>(_get_osfhandle(which));
      DWORD mode = 0;
      text.console = GetConsoleMode(text.handle, &mode) != 0;
    }
    return found;
  }();
  return outputs[static_cast<std::size_t>(fd - stdoutfd)];
}

// How many bytes of the program's output one WriteConsoleW call takes at most:
// far below the size some consoles refuse.
constexpr std::size_t piece = 4096;

// Room for an open character and a piece with a "\r" before each "\n", in
// bytes and, no more of them than bytes, in UTF-16 units: counts that
// MultiByteToWideChar takes as an int.
constexpr std::size_t room = 3 + 2 * piece;
static_assert(room <= INT_MAX);

// Writes up to `piece` bytes of `text` to the console of `out` as UTF-16,
// "\n" as "\r\n" as _write would have it. A character left open at the end is
// kept in `out` for the next write; bytes that are not UTF-8 show as U+FFFD.
// Returns the count of bytes taken from `text`, 0 if the console refused them.
// (A character still open when the program ends is never written; the
// program ends what it writes with a line end.)
std::size_t WriteConsoleText(ConsoleText& out, const char* text, std::size_t size) {
  // The open character, then the text with a "\r" before each "\n".
  std::array<char, room> bytes{};
  std::size_t count = out.opened;
  std::copy_n(out.open.begin(), out.opened, bytes.begin());
  const std::size_t taken = std::min(size, piece);
  for (std::size_t i = 0; i < taken; ++i) {
    if (text[i] == '\n') {
      bytes[count++] = '\r';
    }
    bytes[count++] = text[i];
  }
  // A character's bytes are never '\r' or '\n': the tail is as it came.
  const std::size_t tail = OpenTail(bytes.data(), count);
  count -= tail;
  std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(count), tail, out.open.begin());
  out.opened = tail;
  if (count == 0) {
    return taken;
  }
  std::array<wchar_t, room> wide{};
  const int units = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(count),
                                        wide.data(), static_cast<int>(wide.size()));
  const wchar_t* next = wide.data();
  auto left = static_cast<DWORD>(units > 0 ? units : 0);
  while (left > 0) {
    DWORD written = 0;
    if (WriteConsoleW(out.handle, next, left, &written, nullptr) == 0 || written == 0) {
      return 0;
    }
    next += written;
    left -= written;
  }
  return units > 0 ? taken : 0;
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

Got ReadInput(int fd, char* buffer, std::size_t size) {
  // Standard input is in text mode unless OpenInput switched it: _read then
  // turns "\r\n" into "\n". It gives -1 with errno set on an error, and 0
  // at the end (a pipe whose writer has closed included).
  const int count = _read(fd, buffer, Chunk(size));
  if (count < 0) {
    return {0, errno};
  }
  return {Count(count), 0};
}

std::size_t WriteSome(int fd, const char* text, std::size_t size) {
  if (fd == stdoutfd || fd == stderrfd) {
    ConsoleText& out = Output(fd);
    if (out.console) {
      return WriteConsoleText(out, text, size);
    }
  }
  // Standard output and error are in text mode: _write turns "\n" into
  // "\r\n", and counts the bytes it was given.
  return Count(_write(fd, text, Chunk(size)));
}

// Not told apart here: the batch keeps the order of its answers and its
// messages by writing each message as it comes.
Places OutputPlaces() { return Places::unknown; }

void ClearScreen(std::ostream& out) {
  if (Output(stdoutfd).console) {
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

bool OutputIsTerminal() { return Output(stdoutfd).console; }

std::size_t TerminalColumns() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(Output(stdoutfd).handle, &info) == 0) {
    return 0;
  }
  const int columns = info.srWindow.Right - info.srWindow.Left + 1;
  return columns > 0 ? static_cast<std::size_t>(columns) : 0;
}

namespace {

// The output console's mode before BeginMarks changed it, when it did.
DWORD marksmode = 0;
bool marksset = false;

}  // namespace

void BeginMarks() {
  HANDLE out = Output(stdoutfd).handle;
  DWORD mode = 0;
  if (GetConsoleMode(out, &mode) != 0 && (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) == 0 &&
      SetConsoleMode(out, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0) {
    marksmode = mode;
    marksset = true;
  }
}

void EndMarks() {
  if (marksset) {
    SetConsoleMode(Output(stdoutfd).handle, marksmode);
    marksset = false;
  }
}
