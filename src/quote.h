#ifndef WEEKDAY_QUOTE_H
#define WEEKDAY_QUOTE_H

#include <cstddef>
#include <string>
#include <string_view>

// Text from the user as an error message shows it, appended to `escaped`:
// every byte that is not printable ASCII is written as an escape \xNN,
// control characters and bytes beyond ASCII alike (U+0085 ends a line and
// U+009B starts a control sequence on a terminal, and an option letter may be
// a piece of a character), and a backslash as \\, so that an escape shown
// always stands for a byte and never for the same characters typed. So the
// message stays on one line, leaves the terminal as it was, is the same bytes
// on every platform, and tells apart any two texts it shows whole.
inline void AppendEscaped(std::string& escaped, std::string_view text) {
  constexpr std::string_view hex = "0123456789abcdef";
  std::size_t start = 0;  // of the run of bytes shown as they are, appended in one piece
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte >= 0x7f) {
      escaped.append(text.data() + start, i - start);
      escaped += "\\x";
      escaped += hex[byte >> 4U];
      escaped += hex[byte & 0xfU];
      start = i + 1;
    } else if (text[i] == '\\') {
      escaped.append(text.data() + start, i - start);
      escaped += "\\\\";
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

// How much of a text a message quotes: this many bytes (before escaping).
inline constexpr std::size_t cutoff = 80;

// `text` escaped and in quotes, appended to `quoted`, cut after its first `cutoff` bytes with "..."
// inside the quotes where it is longer, or where `cut` says that it went on
// beyond `text`: so a message stays short whatever the text's length.
inline void AppendQuoted(std::string& quoted, std::string_view text, bool cut = false) {
  quoted += '\'';
  AppendEscaped(quoted, text.substr(0, cutoff));
  quoted += cut || text.size() > cutoff ? "...'" : "'";
}

inline std::string Quote(std::string_view text, bool cut = false) {
  std::string quoted;
  AppendQuoted(quoted, text, cut);
  return quoted;
}

#endif
