#pragma once
// Reads one input line at a time for the MCP server, judging its UTF-8 and
// trimming white space as the bytes arrive, so that an oversized line is
// refused without being held in memory whole.
#include <cstddef>
#include <expected>
#include <memory>
#include <string>
#include <string_view>

namespace vorlane::mcp {

struct LineRead {
  enum class Kind { Line, End, BadUtf8, TooLarge };
  Kind kind = Kind::End;
  std::string_view text;  // the trimmed line, valid until the next read (Line only)
};

class LineReader {
 public:
  LineReader(int fd, std::size_t max_bytes);
  // The next line, the end of input, or the system's description of a read failure.
  std::expected<LineRead, std::string> next();

 private:
  void byte(unsigned char b);
  void code_point(char32_t cp, const unsigned char* bytes, std::size_t n);

  int fd_;
  std::size_t max_;
  std::unique_ptr<unsigned char[]> buf_;
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
  bool eof_ = false;

  // State of the line being read.
  std::string content_;  // first to last non-white-space character
  std::string pending_;  // white space after the last non-white-space character
  bool started_ = false;
  bool pending_overflow_ = false;
  bool too_large_ = false;
  bool invalid_ = false;
  unsigned need_ = 0;  // continuation bytes still expected
  unsigned char lo_ = 0x80, hi_ = 0xBF;
  char32_t cp_ = 0;
  unsigned char seq_[4] = {};
  std::size_t seq_len_ = 0;
};

}  // namespace vorlane::mcp
