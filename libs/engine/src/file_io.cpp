#include "vorlane/engine/file_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "vorlane/core/base64.hpp"
#include "vorlane/core/digest.hpp"
#include "vorlane/core/utf8.hpp"

namespace vorlane::engine {
namespace {

CommandError os_error(std::string_view path, int err) {
  return CommandError::failed(fmt::format("{}: {}", path, std::system_category().message(err)));
}

CommandError too_large_error() { return CommandError::failed("files larger than 2 GB aren't supported"); }

// Closes on every path out, so an early return cannot leak the handle.
class Fd {
 public:
  explicit Fd(int fd) noexcept : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const noexcept { return fd_; }
  // Closes now and reports the result: a delayed write error can surface only here.
  int close() noexcept {
    const int r = ::close(fd_);
    fd_ = -1;
    return r;
  }

 private:
  int fd_;
};

bool has_nul(std::string_view s) noexcept { return s.find('\0') != std::string_view::npos; }

// A name no other writer can be using: the target's name, a random tag, ".vxtmp".
std::string temp_name_for(const std::string& target, unsigned attempt) {
  std::array<std::uint8_t, 8> tag{};
  if (!core::digest::os_random(tag)) {
    // Without randomness the process id and attempt still separate concurrent writers.
    const auto pid = static_cast<std::uint64_t>(::getpid());
    for (std::size_t i = 0; i < tag.size(); ++i) tag[i] = std::uint8_t((pid >> (8 * i)) ^ (attempt * 31u + i));
  }
  std::string out = target;
  out += '.';
  for (std::uint8_t b : tag) fmt::format_to(std::back_inserter(out), "{:02x}", b);
  out += ".vxtmp";
  return out;
}

void sync_parent_folder(const std::string& target) {
  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash == 0 ? 1 : slash);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // the rename is durable once the folder is; a failure here loses nothing already written
  ::close(fd);
}

}  // namespace

// ---------------------------------------------------------------- names and formats

std::string_view path_file_name(std::string_view path) noexcept {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::optional<std::string_view> file_name_extension(std::string_view name) noexcept {
  if (name.empty() || name == "..") return std::nullopt;
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  return name.substr(dot + 1);
}

std::string file_stem_or_book(std::string_view path) {
  std::string_view name = path_file_name(path);
  if (name == "..") name = {};
  if (file_name_extension(name)) name = name.substr(0, name.rfind('.'));
  if (name.empty() || !core::utf8::is_valid(name)) return "Book";
  return std::string(name);
}

std::optional<FileFormat> format_from_extension(std::string_view path) {
  const auto ext = file_name_extension(path_file_name(path));
  if (!ext || ext->empty() || !core::utf8::is_valid(*ext)) return std::nullopt;
  const std::string e = core::utf8::ascii_lowercase(*ext);
  if (e == "xlsx" || e == "xlsm" || e == "xltx" || e == "xltm") return FileFormat::Xlsx;
  if (e == "xls" || e == "xlt") return FileFormat::Xls;
  if (e == "xlsb") return FileFormat::Xlsb;
  if (e == "ods") return FileFormat::Ods;
  if (e == "csv") return FileFormat::Csv;
  if (e == "tsv" || e == "tab" || e == "txt") return FileFormat::Tsv;
  if (e == "json" || e == "vxjson") return FileFormat::Json;
  if (e == "htm" || e == "html") return FileFormat::Html;
  return std::nullopt;
}

std::optional<std::string> absolute_path(std::string_view path) {
  if (path.empty() || has_nul(path)) return std::nullopt;
  std::error_code ec;
  const std::filesystem::path abs = std::filesystem::absolute(std::filesystem::path(std::string(path)), ec);
  if (ec) return std::nullopt;
  std::string out = abs.string();
  if (!core::utf8::is_valid(out)) return std::nullopt;
  return out;
}

// ---------------------------------------------------------------- reading

std::expected<std::string, CommandError> read_file_limited(std::string_view path) {
  return read_file_limited(path, kFileSizeLimit);
}

std::expected<std::string, CommandError> read_file_limited(std::string_view path, std::uint64_t limit) {
  if (has_nul(path)) return std::unexpected(os_error(path, EINVAL));
  const std::string p(path);
  // Non-blocking, so that a named pipe cannot hold the open; the handle is checked below.
  Fd fd(::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (fd.get() < 0) return std::unexpected(os_error(path, errno));
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return std::unexpected(os_error(path, errno));
  if (S_ISDIR(st.st_mode)) return std::unexpected(os_error(path, EISDIR));
  if (!S_ISREG(st.st_mode)) return std::unexpected(CommandError::failed(fmt::format("{}: not a regular file", path)));
  if (st.st_size < 0 || std::uint64_t(st.st_size) > limit) return std::unexpected(too_large_error());

  // The size is only a hint: the file may grow while it is read.
  std::string out;
  out.resize(std::size_t(std::min<std::uint64_t>(std::uint64_t(st.st_size), limit)) + 1);
  std::size_t got = 0;
  for (;;) {
    if (got == out.size()) {
      if (got > limit) break;
      out.resize(std::size_t(std::min<std::uint64_t>(std::uint64_t(out.size()) * 2, limit + 1)));
    }
    const ssize_t n = ::read(fd.get(), out.data() + got, out.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(os_error(path, errno));
    }
    if (n == 0) break;
    got += std::size_t(n);
  }
  if (got > limit) return std::unexpected(too_large_error());
  out.resize(got);
  return out;
}

// ---------------------------------------------------------------- writing

std::expected<void, CommandError> write_file_via_temp(std::string_view path, std::string_view bytes) {
  if (path.empty()) return std::unexpected(os_error(path, ENOENT));
  if (has_nul(path)) return std::unexpected(os_error(path, EINVAL));
  const std::string target(path);

  std::string temp;
  int raw = -1;
  for (unsigned attempt = 0; attempt < 16 && raw < 0; ++attempt) {
    temp = temp_name_for(target, attempt);
    // Exclusive: never reuses, truncates or follows anything that is already there.
    raw = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (raw < 0 && errno != EEXIST) return std::unexpected(os_error(path, errno));
  }
  if (raw < 0) return std::unexpected(os_error(path, EEXIST));
  Fd fd(raw);

  // From here on only our own temporary file is ever removed.
  auto fail = [&](int err) -> std::expected<void, CommandError> {
    if (fd.get() >= 0) fd.close();
    ::unlink(temp.c_str());
    return std::unexpected(os_error(path, err));
  };

  // A replaced file keeps its permissions: a private workbook must not become readable to others.
  struct stat old {};
  if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd.get(), old.st_mode & 07777);

  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    done += std::size_t(n);
  }
  if (::fsync(fd.get()) != 0) return fail(errno);
  if (fd.close() != 0) return fail(errno);
  if (::rename(temp.c_str(), target.c_str()) != 0) return fail(errno);
  sync_parent_folder(target);
  return {};
}

// ---------------------------------------------------------------- Base64

std::string to_base64(std::string_view bytes) { return core::base64_encode(bytes); }

std::optional<std::string> decode_base64_payload(std::string_view text) {
  if (text.starts_with("data:")) {
    if (const std::size_t comma = text.find(','); comma != std::string_view::npos) text.remove_prefix(comma + 1);
  }
  auto decoded = core::base64_decode(text);
  if (!decoded) return std::nullopt;
  return std::string(decoded->begin(), decoded->end());
}

}  // namespace vorlane::engine
