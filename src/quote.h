#ifndef WEEKDAY_QUOTE_H
#define WEEKDAY_QUOTE_H

#include <string>
#include <string_view>

// Text from the user as an error message shows it, appended to `escaped`: every byte that is not
// printable ASCII is written as an escape \xNN, control characters and bytes
// beyond ASCII alike (U+0085 ends a line and U+009B starts a control sequence
// on a terminal, and an option letter may be a piece of a character). So the
// message stays on one line, leaves the terminal as it was, and is the same
// bytes on every platform.
inline void AppendEscaped(std::string& escaped, std::string_view text) {
  constexpr std::string_view hex = "0123456789abcdef";
  std::size_t start = 0;  // of the run of bytes that are shown as they are
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte >= 0x7f) {
      escaped.append(text.data() + start, i - start);
      escaped += "\\x";
      escaped += hex[byte >> 4U];
      escaped += hex[byte & 0xfU];
      start = i + 1;
    }
  }
  escaped.append(text.data() + start, text.size() - start);
}

inline std::string Escape(std::string_view text) {
  std::string escaped;
  AppendEscaped(escaped, text);
  return escaped;
}

// The same, in quotes.
inline std::string Quote(std::string_view text) {
  std::string quoted(1, '\'');
  AppendEscaped(quoted, text);
  quoted += '\'';
  return quoted;
}

#endif
