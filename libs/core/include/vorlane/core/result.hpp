#pragma once
// Fallible operations return Result<T, E>: a value or an error value with a display text.
// No exception crosses a library boundary.
#include <expected>
#include <string>
#include <string_view>
#include <utility>

namespace vorlane::core {

template <class T, class E>
using Result = std::expected<T, E>;

using std::unexpected;

// Generic error for operations whose callers only need a category and a text.
enum class Errc : unsigned char {
  InvalidInput,
  NotFound,
  OutOfRange,
  LimitExceeded,
  Io,
  Unsupported,
  Internal,
};

struct Error {
  Errc kind = Errc::Internal;
  std::string message;

  const std::string& text() const noexcept { return message; }
  friend bool operator==(const Error&, const Error&) = default;
};

inline unexpected<Error> fail(Errc kind, std::string message) {
  return unexpected<Error>(Error{kind, std::move(message)});
}

}  // namespace vorlane::core
