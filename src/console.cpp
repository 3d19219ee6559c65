// The platform-neutral part of the console layer: the standard streams as the
// dialogue uses them, both in blocks, with the output flushed just before the
// program waits for input.

#include "console.h"

#include <array>
#include <cstring>

namespace {

constexpr std::size_t block = 65536;

// An output descriptor's stream buffer. A write that fits is one copy; a
// full buffer, a flush and the end of the program write it out with
// WriteSome. What cannot be written (the descriptor closed, say) is dropped.
class BlockOutput final : public std::streambuf {
 public:
  explicit BlockOutput(int fd) : fd_(fd) { Reset(); }
  BlockOutput(const BlockOutput&) = delete;
  BlockOutput& operator=(const BlockOutput&) = delete;
  BlockOutput(BlockOutput&&) = delete;
  BlockOutput& operator=(BlockOutput&&) = delete;
  ~BlockOutput() override { Drain(); }

 protected:
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    if (count <= 0) {
      return 0;
    }
    if (count <= epptr() - pptr()) {
      std::memcpy(pptr(), text, static_cast<std::size_t>(count));
      pbump(static_cast<int>(count));
      return count;
    }
    return std::streambuf::xsputn(text, count);
  }

  int_type overflow(int_type c) override {
    if (!Drain()) {
      return traits_type::eof();
    }
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }

  int sync() override { return Drain() ? 0 : -1; }

 private:
  void Reset() { setp(buffer_.data(), buffer_.data() + buffer_.size()); }

  bool Drain() {
    const char* text = pbase();
    auto size = static_cast<std::size_t>(pptr() - pbase());
    while (size > 0) {
      const std::size_t count = WriteSome(fd_, text, size);
      if (count == 0) {
        break;
      }
      text += count;
      size -= count;
    }
    Reset();
    return size == 0;
  }

  int fd_;
  std::array<char, block> buffer_{};
};

// Standard input's stream buffer, refilled by ReadInput. Refilling is the only moment the program
// can block on input, so it is the moment to flush the output that a reader may be waiting for.
// The end of the input, once met, is kept: a terminal gives an end (Ctrl-D) and then more input,
// but a stream that has ended does not start again.
class FlushingInput final : public std::streambuf {
 public:
  explicit FlushingInput(std::ostream& out) : out_(out) {}

 protected:
  int_type underflow() override {
    if (gptr() == egptr()) {
      if (ended_) {
        return traits_type::eof();
      }
      out_.flush();
      // An error ends the input as its end does: the dialogue has the same
      // ending, without a message, for both.
      const Got got = ReadInput(stdinfd, buffer_.data(), buffer_.size());
      if (got.count == 0) {
        ended_ = true;
        return traits_type::eof();
      }
      setg(buffer_.data(), buffer_.data(), buffer_.data() + got.count);
    }
    return traits_type::to_int_type(*gptr());
  }

 private:
  std::ostream& out_;
  bool ended_ = false;
  std::array<char, block> buffer_{};
};

}  // namespace

std::ostream& ConsoleOutput() {
  static BlockOutput buffer(stdoutfd);
  static std::ostream output(&buffer);
  return output;
}

std::ostream& ConsoleError() {
  static BlockOutput buffer(stderrfd);
  static std::ostream error(&buffer);
  return error;
}

std::istream& ConsoleInput(std::ostream& out) {
  static FlushingInput buffer(out);
  static std::istream input(&buffer);
  return input;
}
