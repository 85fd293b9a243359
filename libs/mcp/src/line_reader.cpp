#include "line_reader.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "vorlane/core/utf8.hpp"

namespace vorlane::mcp {
namespace {

constexpr std::size_t kChunk = 64 * 1024;

bool ascii_white(unsigned char b) { return b == ' ' || (b >= 0x09 && b <= 0x0D); }

}  // namespace

LineReader::LineReader(int fd, std::size_t max_bytes)
    : fd_(fd), max_(max_bytes), buf_(std::make_unique<unsigned char[]>(kChunk)) {}

void LineReader::code_point(char32_t cp, const unsigned char* bytes, std::size_t n) {
  const bool white = cp < 0x80 ? ascii_white(static_cast<unsigned char>(cp)) : core::utf8::is_white_space(cp);
  if (white) {
    if (!started_ || too_large_ || pending_overflow_) return;
    if (content_.size() + pending_.size() + n <= max_) {
      pending_.append(reinterpret_cast<const char*>(bytes), n);
    } else {
      pending_overflow_ = true;  // any further character makes the line too large
    }
    return;
  }
  started_ = true;
  if (too_large_) return;
  if (pending_overflow_ || content_.size() + pending_.size() + n > max_) {
    too_large_ = true;
    std::string().swap(content_);
    std::string().swap(pending_);
    return;
  }
  content_ += pending_;
  pending_.clear();
  content_.append(reinterpret_cast<const char*>(bytes), n);
}

void LineReader::byte(unsigned char b) {
  if (invalid_) return;
  if (need_ == 0) {
    seq_[0] = b;
    seq_len_ = 1;
    if (b < 0x80) {
      code_point(b, seq_, 1);
      return;
    }
    lo_ = 0x80;
    hi_ = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
      need_ = 1;
      cp_ = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      need_ = 2;
      cp_ = b & 0x0F;
      if (b == 0xE0) lo_ = 0xA0;  // overlong
      if (b == 0xED) hi_ = 0x9F;  // surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
      need_ = 3;
      cp_ = b & 0x07;
      if (b == 0xF0) lo_ = 0x90;  // overlong
      if (b == 0xF4) hi_ = 0x8F;  // past U+10FFFF
    } else {
      invalid_ = true;
    }
    return;
  }
  if (b < lo_ || b > hi_) {
    invalid_ = true;
    return;
  }
  lo_ = 0x80;
  hi_ = 0xBF;
  cp_ = (cp_ << 6) | (b & 0x3F);
  seq_[seq_len_++] = b;
  if (--need_ == 0) code_point(cp_, seq_, seq_len_);
}

std::expected<LineRead, std::string> LineReader::next() {
  content_.clear();
  pending_.clear();
  started_ = pending_overflow_ = too_large_ = invalid_ = false;
  need_ = 0;
  bool any = false;
  for (;;) {
    if (pos_ == len_) {
      if (eof_) break;
      ssize_t n;
      do {
        n = ::read(fd_, buf_.get(), kChunk);
      } while (n < 0 && errno == EINTR);
      if (n < 0) return std::unexpected(std::system_category().message(errno));
      if (n == 0) {
        eof_ = true;
        break;
      }
      pos_ = 0;
      len_ = static_cast<std::size_t>(n);
    }
    any = true;
    const unsigned char* p = buf_.get() + pos_;
    const std::size_t avail = len_ - pos_;
    const void* nl = std::memchr(p, '\n', avail);
    const std::size_t take = nl ? static_cast<std::size_t>(static_cast<const unsigned char*>(nl) - p) + 1 : avail;
    std::size_t i = 0;
    if (invalid_) i = take;  // only the end of the line matters now
    while (i < take) {
      // Past the limit only the encoding is judged: ASCII needs no look.
      if (too_large_ && need_ == 0) {
        while (i < take && p[i] < 0x80) ++i;
        if (i == take) break;
      }
      // Runs of printable ASCII go in whole while nothing else is in progress.
      if (need_ == 0 && started_ && !too_large_ && !invalid_ && pending_.empty() && !pending_overflow_) {
        std::size_t j = i;
        while (j < take && p[j] > 0x20 && p[j] < 0x80) ++j;
        if (j > i) {
          if (content_.size() + (j - i) > max_) {
            too_large_ = true;
            std::string().swap(content_);
          } else {
            content_.append(reinterpret_cast<const char*>(p + i), j - i);
          }
          i = j;
          continue;
        }
      }
      byte(p[i++]);
    }
    pos_ += take;
    if (nl) break;
  }
  // A zero-byte read before anything of a line: the end of input.
  if (!any) return LineRead{LineRead::Kind::End, {}};
  if (need_ != 0) invalid_ = true;  // the input ended inside a character
  if (invalid_) return LineRead{LineRead::Kind::BadUtf8, {}};
  if (too_large_) return LineRead{LineRead::Kind::TooLarge, {}};
  return LineRead{LineRead::Kind::Line, content_};
}

}  // namespace vorlane::mcp
