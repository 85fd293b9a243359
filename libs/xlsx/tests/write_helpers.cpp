#include "write_helpers.hpp"

#include <unistd.h>
#include <zip.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace vorlane::xlsx::xtest {

std::vector<std::string> zip_entry_names(std::string_view archive) {
  std::vector<std::string> out;
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* src = zip_source_buffer_create(archive.data(), archive.size(), 0, &err);
  zip_t* z = src ? zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &err) : nullptr;
  if (!z) {
    if (src) zip_source_free(src);
    ADD_FAILURE() << "not a readable archive: " << zip_error_strerror(&err);
    zip_error_fini(&err);
    return out;
  }
  const zip_int64_t n = zip_get_num_entries(z, 0);
  for (zip_int64_t i = 0; i < n; ++i) out.emplace_back(zip_get_name(z, zip_uint64_t(i), ZIP_FL_ENC_RAW));
  zip_close(z);
  zip_error_fini(&err);
  return out;
}

std::string part_text(std::string_view archive, std::string_view name) {
  auto pkg = open_package(archive);
  if (!pkg) {
    ADD_FAILURE() << pkg.error().text();
    return "<none>";
  }
  auto bytes = read_package_part(*pkg, name);
  if (!bytes) {
    ADD_FAILURE() << bytes.error().text();
    return "<none>";
  }
  return *bytes ? std::move(**bytes) : std::string("<none>");
}

bool have_libreoffice() { return std::system("command -v libreoffice >/dev/null 2>&1") == 0; }

std::filesystem::path libreoffice_work_dir() {
  namespace fs = std::filesystem;
  if (const char* keep = std::getenv("VORLANE_KEEP_LIBREOFFICE_FILES")) {
    fs::create_directories(keep);
    return keep;
  }
  fs::path dir = fs::temp_directory_path() / ("vorlane-xlsx-write-lo-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  return dir;
}

std::optional<std::string> libreoffice_resave(const std::filesystem::path& dir, const std::string& name,
                                              const std::string& bytes) {
  namespace fs = std::filesystem;
  const fs::path in_dir = dir / "in";
  const fs::path out_dir = dir / "out";
  fs::create_directories(in_dir);
  fs::create_directories(out_dir);
  const fs::path in = in_dir / (name + ".xlsx");
  std::ofstream(in, std::ios::binary) << bytes;
  const std::string cmd = "timeout 180 libreoffice -env:UserInstallation=file://" + (dir / "profile").string() +
                          " --headless --convert-to xlsx --outdir " + out_dir.string() + " " + in.string() +
                          " >/dev/null 2>&1";
  if (std::system(cmd.c_str()) != 0) return std::nullopt;
  std::ifstream f(out_dir / (name + ".xlsx"), std::ios::binary);
  if (!f) return std::nullopt;
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

}  // namespace vorlane::xlsx::xtest

namespace vorlane::xlsx::xtest {

namespace {
std::uint32_t le(std::string_view b, std::size_t at, int n) {
  std::uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + std::size_t(i)]);
  return v;
}
}  // namespace

std::vector<ZipRecord> zip_central_directory(std::string_view a) {
  std::vector<ZipRecord> out;
  const auto end = a.rfind(std::string_view("PK\x05\x06", 4));
  if (end == std::string_view::npos) return out;
  std::size_t at = le(a, end + 16, 4);
  const std::size_t count = le(a, end + 10, 2);
  for (std::size_t i = 0; i < count && at + 46 <= a.size(); ++i) {
    ZipRecord r;
    r.made_by = std::uint16_t(le(a, at + 4, 2));
    r.method = std::uint16_t(le(a, at + 10, 2));
    r.time = std::uint16_t(le(a, at + 12, 2));
    r.date = std::uint16_t(le(a, at + 14, 2));
    const std::size_t name_len = le(a, at + 28, 2), extra_len = le(a, at + 30, 2), comment_len = le(a, at + 32, 2);
    r.external_attributes = le(a, at + 38, 4);
    r.name = std::string(a.substr(at + 46, name_len));
    r.zip64_extra = extra_len >= 4 && le(a, at + 46 + name_len, 2) == 1;
    out.push_back(std::move(r));
    at += 46 + name_len + extra_len + comment_len;
  }
  return out;
}

std::string fake_png(std::uint32_t width, std::uint32_t height) {
  std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  for (std::uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(char((v >> shift) & 0xFF));
  b.append("\x08\x06\0\0\0\0\0\0\0\0\0\0", 12);
  return b;
}

}  // namespace vorlane::xlsx::xtest
