#ifndef WEEKDAY_QUOTE_H
#define WEEKDAY_QUOTE_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// Text from the user as an error message shows it, written from `at` on
// (which has room for four bytes for each byte of `text`); returns the end.
// Every byte that is not printable ASCII is written as an escape \xNN,
// control characters and bytes beyond ASCII alike (U+0085 ends a line and
// U+009B starts a control sequence on a terminal, and an option letter may be
// a piece of a character), and a backslash as \\, so that an escape shown
// always stands for a byte and never for the same characters typed. So the
// message stays on one line, leaves the terminal as it was, is the same bytes
// on every platform, and tells apart any two texts it shows whole.
inline char* WriteEscaped(char* at, std::string_view text) {
  constexpr std::string_view hex = "0123456789abcdef";
  std::size_t i = 0;
  // Eight bytes at a time while they are all shown as they are: each byte
  // is 0x20..0x7e and no backslash. Each of the three tests below sets some
  // high bit exactly when some byte of the word is below 0x20, at or above
  // 0x7f, or a backslash (a carry out of one byte comes only from a byte
  // that the test finds already), whatever the machine's byte order.
  constexpr std::uint64_t ones = 0x0101010101010101U;
  constexpr std::uint64_t high = 0x8080808080808080U;
  const auto shown = [&text](std::size_t from) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + from, sizeof word);
    const std::uint64_t low = (word - 0x20 * ones) & ~word;  // a byte below 0x20
    const std::uint64_t top = word | (word + 0x01 * ones);   // 0x7f and above
    const std::uint64_t slash = ((word ^ (0x5c * ones)) - ones) & ~(word ^ (0x5c * ones));
    return ((low | top | slash) & high) == 0;
  };
  for (; i + 8 <= text.size() && shown(i); i += 8) {
    std::memcpy(at, text.data() + i, 8);
    at += 8;
  }
  // The last eight bytes, when they overlap those copied already.
  if (i < text.size() && text.size() >= 8 && text.size() - 8 < i && shown(text.size() - 8)) {
    std::memcpy(at - (i - (text.size() - 8)), text.data() + text.size() - 8, 8);
    at += text.size() - i;
    i = text.size();
  }
  for (; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte >= 0x7f) {
      *at++ = '\\';
      *at++ = 'x';
      *at++ = hex[byte >> 4U];
      *at++ = hex[byte & 0xfU];
    } else if (byte == '\\') {
      *at++ = '\\';
      *at++ = '\\';
    } else {
      *at++ = static_cast<char>(byte);
    }
  }
  return at;
}

// The same, appended to `escaped`.
inline void AppendEscaped(std::string& escaped, std::string_view text) {
  const std::size_t size = escaped.size();
  escaped.resize(size + 4 * text.size());
  char* start = escaped.data();
  escaped.resize(static_cast<std::size_t>(WriteEscaped(start + size, text) - start));
}

inline std::string Escape(std::string_view text) {
  std::string escaped;
  AppendEscaped(escaped, text);
  return escaped;
}

// How much of a text a message quotes: this many bytes (before escaping).
inline constexpr std::size_t cutoff = 80;

// The most bytes that WriteQuoted writes.
inline constexpr std::size_t quotedbound = 4 * cutoff + 5;

// `text` escaped and in quotes, written from `at` on (which has room for
// `quotedbound` bytes), cut after its first `cutoff` bytes with "..." inside
// the quotes where it is longer, or where `cut` says that it went on beyond
// `text`: so a message stays short whatever the text's length. Returns the end.
inline char* WriteQuoted(char* at, std::string_view text, bool cut = false) {
  *at++ = '\'';
  at = WriteEscaped(at, text.substr(0, cutoff));
  if (cut || text.size() > cutoff) {
    constexpr std::string_view more = "...";
    at = std::copy(more.begin(), more.end(), at);
  }
  *at++ = '\'';
  return at;
}

// The same, appended to `quoted`.
inline void AppendQuoted(std::string& quoted, std::string_view text, bool cut = false) {
  const std::size_t size = quoted.size();
  quoted.resize(size + quotedbound);
  char* start = quoted.data();
  quoted.resize(static_cast<std::size_t>(WriteQuoted(start + size, text, cut) - start));
}

inline std::string Quote(std::string_view text, bool cut = false) {
  std::string quoted;
  AppendQuoted(quoted, text, cut);
  return quoted;
}

#endif
