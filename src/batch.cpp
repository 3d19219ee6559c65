#include "batch.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "date_reader.h"
#include "quote.h"
#include "written_date.h"

namespace {

// The answers are gathered in a block of this size and handed to the output
// a block at a time; so are the messages where they go with the answers.
constexpr std::size_t capacity = 65536;

// How many of the commonest lines are read in one go.
constexpr std::size_t gathered = 1024;
static_assert(gathered * slot <= capacity, "the answers to one go fit in the block");

// The most lines the shortcuts let go by unasked after they took none: they
// miss no more of the commonest lines than that, where those come after a
// run of others.
constexpr std::size_t waited = 256;

// What one run of the loop keeps: where it writes, and what it has found.
struct Run {
  const Reform& reform;
  const Format& format;
  std::streambuf& out;
  std::ostream& err;
  Places places;
  const InputFormats& input;  // with none, the ISO reader and its shortcut
  std::size_t prefix = 0;     // how much of `message` is "weekday: NAME:", its name escaped
  Slots slots;
  Stamps stamps;
  std::size_t bound;       // the most bytes one answer takes
  bool plain;              // the format is %A alone
  std::size_t number = 0;  // the line's number
  bool bad = false;
  bool named = false;             // `names` made
  std::array<char, 24> digits{};  // the number of the last line with a message, in decimal
  std::size_t count = 0;          // how many digits
  std::size_t numbered = 0;       // that number
  std::vector<char> block = std::vector<char>(capacity);  // the answers not yet handed on
  std::size_t size = 0;
  std::vector<char> line{};     // an answer longer than the block can take
  std::vector<char> message{};  // "weekday: NAME:", then the message being written
  bool inblock = false;         // the message is being written in the block
  std::string reason{};         // why the line is not a date
  std::size_t wait = 0;         // how many lines the shortcuts last let go by unasked
  std::size_t rest = 0;         // how many of them are still to come
  std::size_t writtenwait = 0;  // the same for the written dates' shortcut
  std::size_t writtenrest = 0;
  std::array<std::uint8_t, gathered> weeks{};  // the weekdays of the lines read in one go
  WrittenNames names{};  // with none, for the written dates' shortcut: made for the first line
};

// Hands what is gathered to the output, before anything else is written.
void Hand(Run& run) {
  run.out.sputn(run.block.data(), static_cast<std::streamsize>(run.size));
  run.size = 0;
}

// Makes room for `count` bytes in the block (count at most its capacity).
void Room(Run& run, std::size_t count) {
  if (capacity - run.size < count) {
    Hand(run);
  }
}

// An empty line: the answer to a blank line or a bad one.
void Empty(Run& run) {
  Room(run, 1);
  run.block[run.size++] = '\n';
}

// The answer to a good line: the day's fields by the format.
void Answer(Run& run, const Fields& fields) {
  if (run.bound <= capacity) {
    Room(run, run.bound);
    run.size = static_cast<std::size_t>(
        WriteFields(run.block.data() + run.size, run.format, run.slots, fields) - run.block.data());
    return;
  }
  Hand(run);
  const char* end = WriteFields(run.line.data(), run.format, run.slots, fields);
  run.out.sputn(run.line.data(), end - run.line.data());
}

// The texts of a message that are not a reading's reason.
constexpr std::string_view invalid = ": invalid date ";
constexpr std::string_view unreal = "not a real day, so it has no date fields";
constexpr std::string_view toolong = "line too long";

// The most bytes of a message after "weekday: NAME:": the line's number,
// the quoted text, the reason (when it is one of the fixed texts, or a
// reading's explanation) and the line feed.
constexpr std::size_t messagebound = 24 + invalid.size() + quotedbound + 2 +
                                     std::max({explanationbound, unreal.size(), toolong.size()}) +
                                     1;

// The current line's number in decimal, from `at` on; returns the end. The
// number of the last message is kept in decimal too: a run of bad lines
// adds one to it, digit by digit, and any other number is written anew.
char* LineNumber(Run& run, char* at) {
  auto& digits = run.digits;
  if (run.number == run.numbered + 1 && run.numbered != 0) {
    std::size_t i = run.count;
    while (i > 0 && digits[i - 1] == '9') {
      digits[--i] = '0';
    }
    if (i == 0) {  // all nines: one digit more
      digits[run.count++] = '0';
      digits[0] = '1';
    } else {
      ++digits[i - 1];
    }
  } else {
    run.count = static_cast<std::size_t>(
        std::to_chars(digits.data(), digits.data() + digits.size(), run.number).ptr -
        digits.data());
  }
  run.numbered = run.number;
  std::memcpy(at, digits.data(), digits.size());
  return at + run.count;
}

// Starts the message on the current line: all of it that comes before the
// reason. Where both outputs lead to one place it is written in the block,
// right after the answers, else in `message`, after "weekday: NAME:", which
// stays there from the start. `text` is the line, or its start when `cut`.
// A reason of `reason` bytes is to follow (one of the fixed texts, if none).
// Returns where the reason goes.
char* Begin(Run& run, std::string_view text, bool cut, std::size_t reason = 0) {
  run.bad = true;
  const std::size_t need = run.prefix + messagebound + reason;
  if (run.message.size() < need) {
    run.message.resize(need);  // "weekday: NAME:" stays at its start
  }
  char* at = run.message.data() + run.prefix;
  run.inblock = run.places == Places::one && need <= capacity;
  if (run.inblock) {
    Room(run, need);
    at = run.block.data() + run.size;
    std::memcpy(at, run.message.data(), run.prefix);
    at += run.prefix;
  }
  at = LineNumber(run, at);
  std::memcpy(at, invalid.data(), invalid.size());
  at = WriteQuoted(at + invalid.size(), text, cut);
  *at++ = ':';
  *at++ = ' ';
  return at;
}

// `text` from `at` on; returns the end.
char* Put(char* at, std::string_view text) {
  std::memcpy(at, text.data(), text.size());
  return at + text.size();
}

// Ends the message at `end` and sends it on, after the answers to the lines
// before it. Where both outputs lead to one place, it goes with the answers,
// in their order (Begin wrote it in the block, unless the name makes it too
// long); to two places, into standard error's own block; where the program
// cannot tell, the answers are written out and then the message.
void Send(Run& run, char* end) {
  *end++ = '\n';
  const char* message = run.message.data();
  const auto size = static_cast<std::size_t>(end - message);
  switch (run.places) {
    case Places::one:
      if (run.inblock) {
        run.size = static_cast<std::size_t>(end - run.block.data());
      } else {
        Hand(run);
        run.out.sputn(message, static_cast<std::streamsize>(size));
      }
      break;
    case Places::two:
      run.err.write(message, static_cast<std::streamsize>(size));
      break;
    case Places::unknown:
      // So that on a terminal the message stands after the lines before it.
      Hand(run);
      run.out.pubsync();
      run.err.write(message, static_cast<std::streamsize>(size));
      run.err.flush();
      break;
  }
}

// The written dates' names, made for the first line that needs them.
const WrittenNames& Names(Run& run) {
  if (!run.named) {
    run.names = MakeWrittenNames(*run.input.language);
    run.named = true;
  }
  return run.names;
}

// One line, its line feed gone.
void Line(Run& run, std::string_view line) {
  ++run.number;
  if (!line.empty() && line.back() == '\r') {
    line.remove_suffix(1);
  }
  line = Unblanked(line);
  if (line.empty()) {
    Empty(run);
    return;
  }
  WrittenDay read;
  Written written = Written::left;
  if (run.input.formats.empty()) {
    written = ReadWritten(line, run.named ? run.names : Names(run), run.reform, read, run.reason);
  } else if (ReadPlainDay(line, run.input, run.reform, read.date)) {
    written = Written::date;
  }
  const QuickDate& date = read.date;
  Day& day = read.day;
  switch (written) {
    case Written::date:
      // GregorianFields knows %j where the year began in the Gregorian calendar.
      if (!run.format.ordinal || std::int64_t{date.year} > run.reform.year) {
        Answer(run, GregorianFields(run.format, date.year, date.month, date.day, date.week));
        return;
      }
      day = Resolve(Reading{Problem::none, Form::calendar, date.year, date.month, date.day, 0},
                    run.reform);
      break;
    case Written::explained:
      Empty(run);
      Send(run, WriteExplanation(Begin(run, line, false, explanationbound), read.reading,
                                 day.problem, run.reform));
      return;
    case Written::left:
      day = ReadDay(line, run.input, run.reform, run.reason);
      break;
    case Written::day:
      break;
  }
  if (day.problem != Problem::none) {
    Empty(run);
    Send(run, Put(Begin(run, line, false, run.reason.size()), run.reason));
  } else if (run.format.dated && !day.real) {
    Empty(run);
    Send(run, Put(Begin(run, line, false), unreal));
  } else {
    Answer(run, DayFields(run.format, day, run.reform));
  }
}

// A line longer than `longest`: what a message shows of it.
void LongLine(Run& run, std::string_view start) {
  ++run.number;
  Empty(run);
  Send(run, Put(Begin(run, start, true), toolong));
}

// The length of the line from `begin` to `end` as the limit counts it: a
// carriage return at its end is part of the line's end, not of the line.
std::size_t Length(const char* begin, const char* end) {
  const auto size = static_cast<std::size_t>(end - begin);
  return size > 0 && end[-1] == '\r' ? size - 1 : size;
}

// A UTF-8 byte-order mark, which some editors write before a file's first
// line: it is no part of that line.
constexpr std::string_view mark = "\xef\xbb\xbf";

// What the first `size` bytes of the input, from `begin`, start with: 0 when
// they cannot be a byte-order mark, its size when they are one, and -1 when
// they are too few to tell (a start of the mark, or nothing).
int Marked(const char* begin, std::size_t size) {
  const std::string_view start(begin, std::min(size, mark.size()));
  if (start != mark.substr(0, start.size())) {
    return 0;
  }
  return start.size() == mark.size() ? static_cast<int>(mark.size()) : -1;
}

// With the format %A alone: answers the commonest lines (CommonWeekdays)
// from `next` on, while they come, their names copied slot by slot; returns
// where the first other line (or a partial one) starts.
const char* Quick(Run& run, const char* next, const char* end) {
  const auto& weeks = run.weeks;
  while (true) {
    // As many as the block has room for, so that it goes out full.
    const std::size_t most = std::min(weeks.size(), (capacity - run.size) / slot);
    if (most == 0) {
      Hand(run);
      continue;
    }
    const std::size_t count =
        CommonWeekdays(std::string_view(next, static_cast<std::size_t>(end - next)), run.reform,
                       std::span(run.weeks).first(most));
    std::size_t size = run.size;  // a local, so that it stays in a register
    char* block = run.block.data();
    for (std::size_t i = 0; i < count; ++i) {
      std::memcpy(block + size, run.slots.full[weeks[i]].data(), slot);
      size += run.slots.fullsizes[weeks[i]] + std::size_t{1};
    }
    run.size = size;
    run.number += count;
    next += 11 * count;
    if (count < most) {
      return next;
    }
  }
}

// Any format: answers the lines that CommonDates reads, from `next` on,
// while they come, read and written in one pass (WriteCommonLines), a block
// at a time; returns where the first other line (or a partial one) starts.
const char* QuickLines(Run& run, const char* next, const char* end) {
  if (run.bound > capacity) {
    return next;  // every answer is written on its own, the long way
  }
  while (true) {
    const Answered answered = WriteCommonLines(
        run.block.data() + run.size, run.block.data() + capacity, run.format, run.slots, run.stamps,
        std::string_view(next, static_cast<std::size_t>(end - next)), run.reform);
    run.size = static_cast<std::size_t>(answered.end - run.block.data());
    run.number += answered.lines;
    next += answered.bytes;
    if (!answered.full) {
      return next;
    }
    Hand(run);
  }
}

// Any format but one with %j: answers the lines that the written dates'
// shortcut (or, with input formats, the plain one's) reads as Gregorian
// days, from `next` on, while they come, each as Line answers it, with
// none of the work that Line does for the others; returns where the first
// other line (or a part line) starts, which Line then reads again.
const char* WrittenLines(Run& run, const char* next, const char* end) {
  if (run.bound > capacity || run.format.ordinal) {
    return next;
  }
  const bool formatted = !run.input.formats.empty();  // by a plain input format
  const bool stampable = DayStampable(run.stamps);
  const std::size_t room = stampable ? std::max(run.bound, stampsize) : run.bound;
  char* block = run.block.data();
  std::size_t size = run.size;
  WrittenDay read;
  while (true) {
    const void* found = std::memchr(next, '\n', static_cast<std::size_t>(end - next));
    if (found == nullptr) {
      break;
    }
    const char* feed = static_cast<const char*>(found);
    std::string_view line(next, static_cast<std::size_t>(feed - next));
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    if (line.size() > longest) {
      break;
    }
    line = Unblanked(line);
    if (line.empty() || !(formatted ? ReadPlainDay(line, run.input, run.reform, read.date)
                                    : ReadWritten(line, run.named ? run.names : Names(run),
                                                  run.reform, read, run.reason) == Written::date)) {
      break;
    }
    if (capacity - size < room) {
      run.size = size;
      Hand(run);
      size = 0;
    }
    const QuickDate& date = read.date;
    char* const at = block + size;
    size = static_cast<std::size_t>(
        (stampable ? WriteStampedDay(at, run.stamps, date.year, date.month, date.day, date.week)
                   : WriteFields(
                         at, run.format, run.slots,
                         GregorianFields(run.format, date.year, date.month, date.day, date.week))) -
        block);
    ++run.number;
    next = feed + 1;
  }
  run.size = size;
  return next;
}

// Hands on what is gathered and flushes both outputs: the next read may
// wait. False when standard output could not be written.
bool Flush(Run& run, std::ostream& out) {
  Hand(run);
  out.flush();
  run.err.flush();
  if (!out) {
    run.err << "weekday: write error\n";
    run.err.flush();
    return false;
  }
  return true;
}

}  // namespace

int Batch(const Source& read, std::string_view name, const Reform& reform, const Format& format,
          const Language& language, std::ostream& out, std::ostream& err, Places places,
          const InputFormats& input) {
  Run run{reform,
          format,
          *out.rdbuf(),
          err,
          places,
          input,
          0,
          MakeSlots(language),
          {},
          LineBound(format),
          format.pieces.size() == 1 && format.pieces[0].field == 'A' && format.pieces[0].size == 1};
  if (run.bound > capacity) {
    run.line.resize(run.bound);
  }
  run.stamps = MakeStamps(format, run.slots);
  const std::string prefix = "weekday: " + Escape(name) + ":";
  run.prefix = prefix.size();
  run.message.resize(prefix.size() + messagebound);
  std::copy(prefix.begin(), prefix.end(), run.message.begin());
  std::vector<char> buffer(2 * longest);
  std::size_t kept = 0;   // the start of a line, carried over from the last read
  bool skipping = false;  // in a line longer than `longest`, past its start
  std::string start;      // that line's start, for its message
  bool first = true;      // at the input's start: a byte-order mark may come
  while (true) {
    if (!Flush(run, out)) {  // the next read may wait: what is answered goes out first
      return 1;
    }
    const Got got = read(buffer.data() + kept, buffer.size() - kept);
    if (got.count == 0) {
      if (got.error != 0) {
        err << "weekday: " << Escape(name) << ": " << std::strerror(got.error) << "\n";
        err.flush();
        return 1;
      }
      break;
    }
    const char* next = buffer.data();
    const char* end = buffer.data() + kept + got.count;
    if (first) {
      const int skipped = Marked(next, kept + got.count);
      if (skipped < 0) {
        kept += got.count;  // a start of the mark: more bytes tell
        continue;
      }
      first = false;
      next += skipped;
    }
    while (true) {
      if (!skipping && run.input.formats.empty() && run.rest == 0) {  // the ISO reader's shortcuts
        const char* before = next;
        if (run.plain) {
          next = Quick(run, next, end);
        }
        // A line that Quick refused with a hyphen at byte 4 is refused by
        // CommonDates as well: it is no line of three numbers, and it reads
        // a date of the other form as CommonWeekdays does.
        if (!run.plain || end - next < 11 || next[4] != '-') {
          next = QuickLines(run, next, end);
        }
        // Where they take no line, the lines are of other forms: the next
        // few go the long way without asking them, twice as many each time
        // they take none, up to `waited`.
        run.wait = next != before ? 0 : std::min(std::max<std::size_t>(1, 2 * run.wait), waited);
        run.rest = end - next >= 11 ? run.wait : 0;  // a part line: no line of any form yet
      } else if (run.rest > 0) {
        --run.rest;
      }
      if (!skipping && run.writtenrest == 0) {  // the written dates' shortcut, as the others
        const char* before = next;
        next = WrittenLines(run, next, end);
        run.writtenwait =
            next != before ? 0 : std::min(std::max<std::size_t>(1, 2 * run.writtenwait), waited);
        run.writtenrest = run.writtenwait;
      } else if (run.writtenrest > 0) {
        --run.writtenrest;
      }
      const void* found = std::memchr(next, '\n', static_cast<std::size_t>(end - next));
      if (found == nullptr) {
        break;
      }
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
  if (skipping) {
    LongLine(run, start);
  } else if (kept > 0) {
    Line(run, std::string_view(buffer.data(), kept));
  }
  if (!Flush(run, out)) {
    return 1;
  }
  return run.bad ? 1 : 0;
}
