#include "batch.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "date_reader.h"
#include "quote.h"

namespace {

// What one run of the loop keeps: where it writes, and what it has found.
struct Run {
  std::string_view name;
  const Reform& reform;
  const Format& format;
  const Language& language;
  std::streambuf& out;
  std::ostream& err;
  const InputFormats& input;
  std::size_t number = 0;  // the line's number
  bool bad = false;
};

void Complain(Run& run, std::string_view text, bool cut, const std::string& why) {
  run.bad = true;
  const std::string message = "weekday: " + Escape(run.name) + ":" + std::to_string(run.number) +
                              ": invalid date " + Quote(text, cut) + ": " + why + "\n";
  // The lines before it go first, so that on a terminal the message stands
  // after them.
  run.out.pubsync();
  run.err << message;
  run.err.flush();
}

// One line, its line feed gone.
void Line(Run& run, std::string_view line) {
  ++run.number;
  if (!line.empty() && line.back() == '\r') {
    line.remove_suffix(1);
  }
  line = Unblanked(line);
  if (line.empty()) {
    run.out.sputc('\n');
    return;
  }
  std::string why;
  const Day day = ReadDay(line, run.input, run.reform, why);
  if (day.problem != Problem::none) {
    run.out.sputc('\n');
    Complain(run, line, false, why);
  } else if (!WriteDay(run.out, run.format, day, run.reform, run.language)) {
    run.out.sputc('\n');
    Complain(run, line, false, "not a real day, so it has no date fields");
  }
}

// A line longer than `longest`: what a message shows of it.
void LongLine(Run& run, std::string_view start) {
  ++run.number;
  run.out.sputc('\n');
  Complain(run, start, true, "line too long");
}

// The length of the line from `begin` to `end` as the limit counts it: a
// carriage return at its end is part of the line's end, not of the line.
std::size_t Length(const char* begin, const char* end) {
  const auto size = static_cast<std::size_t>(end - begin);
  return size > 0 && end[-1] == '\r' ? size - 1 : size;
}

// How many of the commonest lines are read in one go.
constexpr std::size_t gathered = 1024;

// The answers to the commonest lines (CommonWeekday), gathered here and
// handed to the output a block at a time. Used when the format is the
// default, %A, and every name with its line feed fits in a slot.
struct Answers {
  std::array<std::array<char, 16>, 7> names{};  // each name and a line feed
  std::array<std::size_t, 7> sizes{};
  std::array<std::uint8_t, gathered> weeks{};  // the weekdays of the lines read in one go
  std::array<char, 16 * gathered> bytes{};
  std::size_t size = 0;
  bool quick = false;
};

Answers Prepare(const Format& format, const Language& language) {
  Answers answers;
  answers.quick = format.pieces.size() == 1 && format.pieces[0].field == 'A';
  for (std::size_t i = 0; i < 7; ++i) {
    const std::string_view name = language.full[i];
    answers.quick = answers.quick && name.size() < answers.names[i].size();
    if (answers.quick) {
      std::memcpy(answers.names[i].data(), name.data(), name.size());
      answers.names[i][name.size()] = '\n';
      answers.sizes[i] = name.size() + 1;
    }
  }
  return answers;
}

// Hands what is gathered to the output, before anything else is written.
void Hand(Answers& answers, std::streambuf& out) {
  out.sputn(answers.bytes.data(), static_cast<std::streamsize>(answers.size));
  answers.size = 0;
}

// Answers the commonest lines from `next` on, while they come; returns where
// the first other line (or a partial one) starts.
const char* Quick(Run& run, Answers& answers, const char* next, const char* end) {
  const auto& weeks = answers.weeks;
  while (true) {
    const std::size_t count = CommonWeekdays(
        std::string_view(next, static_cast<std::size_t>(end - next)), run.reform, answers.weeks);
    if (answers.bytes.size() - answers.size < 16 * count) {
      Hand(answers, run.out);
    }
    std::size_t size = answers.size;  // a local, so that it stays in a register
    for (std::size_t i = 0; i < count; ++i) {
      std::memcpy(answers.bytes.data() + size, answers.names[weeks[i]].data(), 16);
      size += answers.sizes[weeks[i]];
    }
    answers.size = size;
    run.number += count;
    next += 11 * count;
    if (count < weeks.size()) {
      return next;
    }
  }
}

}  // namespace

int Batch(const Source& read, std::string_view name, const Reform& reform, const Format& format,
          const Language& language, std::ostream& out, std::ostream& err,
          const InputFormats& input) {
  Run run{name, reform, format, language, *out.rdbuf(), err, input};
  Answers answers = Prepare(format, language);
  answers.quick = answers.quick && input.formats.empty();  // the ISO fast path
  std::vector<char> buffer(2 * longest);
  std::size_t kept = 0;   // the start of a line, carried over from the last read
  bool skipping = false;  // in a line longer than `longest`, past its start
  std::string start;      // that line's start, for its message
  while (true) {
    Hand(answers, *out.rdbuf());
    out.flush();  // the next read may wait: what is answered goes out first
    if (!out) {
      err << "weekday: write error\n";
      err.flush();
      return 1;
    }
    errno = 0;
    const std::size_t count = read(buffer.data() + kept, buffer.size() - kept);
    if (count == 0) {
      if (errno != 0) {
        err << "weekday: " << Escape(name) << ": " << std::strerror(errno) << "\n";
        err.flush();
        return 1;
      }
      break;
    }
    const char* next = buffer.data();
    const char* end = buffer.data() + kept + count;
    while (true) {
      if (answers.quick && !skipping) {
        next = Quick(run, answers, next, end);
      }
      const void* found = std::memchr(next, '\n', static_cast<std::size_t>(end - next));
      if (found == nullptr) {
        break;
      }
      Hand(answers, run.out);
      const char* feed = static_cast<const char*>(found);
      if (skipping) {
        skipping = false;
        LongLine(run, start);
      } else if (Length(next, feed) > longest) {
        LongLine(run, std::string_view(next, cutoff));  // too long, though it came whole
      } else {
        Line(run, std::string_view(next, static_cast<std::size_t>(feed - next)));
      }
      next = feed + 1;
    }
    kept = static_cast<std::size_t>(end - next);
    if (skipping) {
      kept = 0;  // the rest of a long line: dropped
    } else if (Length(next, end) > longest) {
      skipping = true;
      start.assign(next, cutoff);
      kept = 0;
    } else {
      std::memmove(buffer.data(), next, kept);
    }
  }
  Hand(answers, run.out);
  if (skipping) {
    LongLine(run, start);
  } else if (kept > 0) {
    Line(run, std::string_view(buffer.data(), kept));
  }
  out.flush();
  if (!out) {
    err << "weekday: write error\n";
    err.flush();
    return 1;
  }
  return run.bad ? 1 : 0;
}
