// Standard output and error, and the plain text of command results.
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <fmt/format.h>

#include "cli.hpp"
#include "vorlane/engine/json_text.hpp"

namespace vorlane::cli {
namespace {

// Writes everything or gives the errno of the failure.
int write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    text.remove_prefix(std::size_t(n));
  }
  return 0;
}

// The shortest round-trip digits of |x| and the power of ten of the first one.
void append_positional(std::string& out, double x) {
  char sci[64];
  const auto r = std::to_chars(sci, sci + sizeof sci, std::fabs(x), std::chars_format::scientific);
  std::string digits;
  const char* p = sci;
  for (; p < r.ptr && *p != 'e'; ++p)
    if (*p != '.') digits.push_back(*p);
  int exp10 = 0;
  if (p < r.ptr) {
    ++p;
    std::from_chars(*p == '+' ? p + 1 : p, r.ptr, exp10);
  }
  if (std::signbit(x)) out.push_back('-');
  const int point = exp10 + 1;  // digits before the decimal point
  const int len = int(digits.size());
  if (point <= 0) {
    out.append("0.");
    out.append(std::size_t(-point), '0');
    out.append(digits);
  } else if (point >= len) {
    out.append(digits);
    out.append(std::size_t(point - len), '0');
  } else {
    out.append(digits, 0, std::size_t(point));
    out.push_back('.');
    out.append(digits, std::size_t(point));
  }
}

void append_number_text(std::string& out, const Json& v) {
  if (v.is_number_unsigned()) {
    out.append(fmt::format("{}", v.get<std::uint64_t>()));
    return;
  }
  if (v.is_number_integer()) {
    out.append(fmt::format("{}", v.get<std::int64_t>()));
    return;
  }
  const double x = v.get<double>();
  if (!std::isfinite(x)) {
    out.append(std::isnan(x) ? "NaN" : (x > 0 ? "inf" : "-inf"));
    return;
  }
  if (std::fabs(x) < 1e15 && x == std::trunc(x)) {
    out.append(fmt::format("{}", x == 0 ? std::int64_t(0) : std::int64_t(x)));
    return;
  }
  append_positional(out, x);
}

}  // namespace

void write_stdout(std::string_view text) {
  const int err = write_all(STDOUT_FILENO, text);
  if (err == 0) return;
  if (err == EPIPE) std::_Exit(0);  // the reader has gone: end quietly
  write_stderr(fmt::format("vorlane-tables-cli: can't write to stdout: {}\n", std::strerror(err)));
  std::_Exit(1);
}

void write_stderr(std::string_view text) { (void)write_all(STDERR_FILENO, text); }

void append_result_value_text(std::string& out, const Json& v) {
  switch (v.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded:
    case Json::value_t::binary: return;
    case Json::value_t::boolean: out.append(v.get<bool>() ? "TRUE" : "FALSE"); return;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: append_number_text(out, v); return;
    case Json::value_t::string: out.append(v.get_ref<const std::string&>()); return;
    case Json::value_t::array: {
      bool first_line = true;
      for (const Json& row : v) {
        if (!first_line) out.push_back('\n');
        first_line = false;
        if (!row.is_array()) {
          append_result_value_text(out, row);
          continue;
        }
        bool first_cell = true;
        for (const Json& cell : row) {
          if (!first_cell) out.push_back('\t');
          first_cell = false;
          append_result_value_text(out, cell);
        }
      }
      return;
    }
    case Json::value_t::object: {
      if (auto it = v.find("error"); it != v.end() && it->is_string()) {
        out.append(it->get_ref<const std::string&>());
        return;
      }
      out.append(engine::json_compact_text(v));
      return;
    }
  }
}

std::string result_value_text(const Json& v) {
  std::string out;
  append_result_value_text(out, v);
  return out;
}

}  // namespace vorlane::cli
