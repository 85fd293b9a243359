#include "vorlane/xlsx/package.hpp"

#include <fmt/format.h>
#include <zip.h>

#include <algorithm>

#include "vorlane/core/utf8.hpp"
#include "vorlane/xlsx/part_names.hpp"

namespace vorlane::xlsx {

namespace {

constexpr std::size_t kInitialBufferCap = std::size_t{16} << 20;
constexpr std::size_t kReadChunk = std::size_t{1} << 20;
constexpr std::size_t kCountChunk = std::size_t{256} << 10;

// The archive reader's failures in the five forms callers see.
std::string describe(zip_error_t* err) {
  const char* text = zip_error_strerror(err);
  switch (zip_error_code_zip(err)) {
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_OPEN:
    case ZIP_ER_MEMORY:
    case ZIP_ER_TELL:
      return "i/o error";
    case ZIP_ER_MULTIDISK:
    case ZIP_ER_COMPNOTSUPP:
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_OPNOTSUPP:
      return fmt::format("unsupported Zip archive: {}", text);
    case ZIP_ER_NOENT:
      return "specified file not found in archive";
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
      return "provided password is incorrect";
    default:
      return fmt::format("invalid Zip archive: {}", text);
  }
}

std::string describe_code(int code) {
  zip_error_t err;
  zip_error_init_with_code(&err, code);
  std::string s = describe(&err);
  zip_error_fini(&err);
  return s;
}

struct FileCloser {
  void operator()(zip_file_t* f) const noexcept { zip_fclose(f); }
};
using FilePtr = std::unique_ptr<zip_file_t, FileCloser>;

}  // namespace

void Package::Closer::operator()(zip* z) const noexcept { zip_discard(z); }

Package::Package(Package&&) noexcept = default;
Package& Package::operator=(Package&&) noexcept = default;
Package::~Package() = default;

XlsxResult<Package> open_package(std::string_view bytes) {
  // libzip takes empty input for an empty archive; a file of no bytes is no package.
  if (bytes.empty()) return xlsx_fail(XlsxError::zip(describe_code(ZIP_ER_NOZIP)));
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &err);
  if (!src) {
    auto d = describe(&err);
    zip_error_fini(&err);
    return xlsx_fail(XlsxError::zip(std::move(d)));
  }
  zip_t* za = zip_open_from_source(src, ZIP_RDONLY, &err);
  if (!za) {
    zip_source_free(src);
    auto d = describe(&err);
    zip_error_fini(&err);
    return xlsx_fail(XlsxError::zip(std::move(d)));
  }
  zip_error_fini(&err);

  Package pkg;
  pkg.archive_.reset(za);
  zip_int64_t n = zip_get_num_entries(za, 0);
  pkg.entry_count_ = n < 0 ? 0 : static_cast<std::uint64_t>(n);
  if (pkg.entry_count_ > kMaxPackageEntries)
    return xlsx_fail(XlsxError::too_large(fmt::format("{} zip entries", pkg.entry_count_)));
  pkg.part_index_.reserve(pkg.entry_count_);
  for (std::uint64_t i = 0; i < pkg.entry_count_; ++i) {
    const char* name = zip_get_name(za, i, 0);
    if (name) pkg.part_index_.try_emplace(part_name_key(name), i);
  }
  return pkg;
}

bool package_has_part(const Package& pkg, std::string_view name) {
  return pkg.part_index_.contains(part_name_key(name));
}

XlsxResult<std::optional<std::string>> read_package_part(Package& pkg, std::string_view name, std::uint64_t limit) {
  const std::uint64_t part_limit = std::min(limit, kMaxPartBytes);
  auto found = pkg.part_index_.find(part_name_key(name));
  if (found == pkg.part_index_.end()) return std::optional<std::string>{};
  const std::uint64_t index = found->second;
  zip_t* za = pkg.archive_.get();

  auto entry_failure = [&](std::string description) {
    return xlsx_fail(XlsxError::zip(fmt::format("{}: {}", name, description)));
  };
  auto open_entry = [&]() -> XlsxResult<FilePtr> {
    FilePtr f(zip_fopen_index(za, index, 0));
    if (!f) return entry_failure(describe(zip_get_error(za)));
    return f;
  };

  zip_stat_t st;
  zip_stat_init(&st);
  std::uint64_t declared = 0;
  if (zip_stat_index(za, index, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) declared = st.size;

  auto file = open_entry();
  if (!file) return std::unexpected(std::move(file.error()));
  if (declared > part_limit)
    return xlsx_fail(XlsxError::too_large(fmt::format("{} expands to {} bytes", name, declared)));

  const std::uint64_t remaining =
      pkg.expanded_total_ >= kMaxPackageBytes ? 0 : kMaxPackageBytes - pkg.expanded_total_;
  const std::uint64_t allowance = std::min(remaining, part_limit);
  auto over_allowance = [&] {
    return xlsx_fail(XlsxError::too_large(remaining < part_limit
                                              ? std::string("package expands to more than 1 GB")
                                              : fmt::format("{} expands to more than {} bytes", name, part_limit)));
  };
  auto read_failure = [&](zip_file_t* f) { return entry_failure(describe(zip_file_get_error(f))); };

  // Reads at most `expect` + 1 bytes into a buffer that grows with the data
  // actually expanded. Returns fewer than expect + 1 bytes only at the end of the entry.
  auto read_stored = [&](zip_file_t* f, std::uint64_t expect) -> XlsxResult<std::string> {
    std::string out;
    out.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(expect + 1, kInitialBufferCap)));
    while (out.size() <= expect) {
      std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(expect + 1 - out.size(), kReadChunk));
      std::size_t old = out.size();
      out.resize(old + want);
      zip_int64_t got = zip_fread(f, out.data() + old, want);
      if (got < 0) return read_failure(f);
      out.resize(old + static_cast<std::size_t>(got));
      if (got == 0) break;
    }
    return out;
  };
  // Expands without keeping the bytes, stopping one byte past the allowance.
  auto count_rest = [&](zip_file_t* f, std::uint64_t count) -> XlsxResult<std::uint64_t> {
    std::unique_ptr<char[]> scratch(new char[kCountChunk]);
    while (count <= allowance) {
      std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(allowance + 1 - count, kCountChunk));
      zip_int64_t got = zip_fread(f, scratch.get(), want);
      if (got < 0) return read_failure(f);
      if (got == 0) break;
      count += static_cast<std::uint64_t>(got);
    }
    return count;
  };
  auto accept = [&](std::string bytes) -> XlsxResult<std::optional<std::string>> {
    pkg.expanded_total_ += bytes.size();
    return std::optional<std::string>(std::move(bytes));
  };

  std::uint64_t counted = 0;
  if (declared <= allowance) {
    auto bytes = read_stored(file->get(), declared);
    if (!bytes) return std::unexpected(std::move(bytes.error()));
    if (bytes->size() <= declared) return accept(std::move(*bytes));
    // The header declared less than the entry holds: find the real size without
    // keeping the bytes, so a lying header cannot make us hold a bomb in memory.
    counted = bytes->size();
  }
  auto total = count_rest(file->get(), counted);
  if (!total) return std::unexpected(std::move(total.error()));
  if (*total > allowance) return over_allowance();

  // The real size fits: read the entry again, now knowing how much to expect.
  file->reset();
  auto again = open_entry();
  if (!again) return std::unexpected(std::move(again.error()));
  auto bytes = read_stored(again->get(), *total);
  if (!bytes) return std::unexpected(std::move(bytes.error()));
  if (bytes->size() != *total) return entry_failure(describe_code(ZIP_ER_INCONS));
  return accept(std::move(*bytes));
}

XlsxResult<std::optional<XmlElement>> read_part_xml(Package& pkg, std::string_view name) {
  auto bytes = read_package_part(pkg, name, kMaxPartBytes);
  if (!bytes) return std::unexpected(std::move(bytes.error()));
  if (!*bytes) return std::optional<XmlElement>{};
  auto tree = parse_xml_tree(**bytes);
  if (!tree) {
    XlsxError e = std::move(tree.error());
    if (e.kind == XlsxErrorKind::Xml) e.detail = fmt::format("{}: {}", name, e.detail);
    return xlsx_fail(std::move(e));
  }
  return std::optional<XmlElement>(std::move(*tree));
}

std::string relationships_part_name(std::string_view source_part) {
  auto [dir, file] = split_part_path(source_part);
  if (dir.empty()) return fmt::format("_rels/{}.rels", file);
  return fmt::format("{}/_rels/{}.rels", dir, file);
}

XlsxResult<std::vector<Relationship>> read_part_relationships(Package& pkg, std::string_view source_part) {
  const std::string_view dir = split_part_path(source_part).first;
  auto bytes = read_package_part(pkg, relationships_part_name(source_part), kMaxPartBytes);
  if (!bytes) return std::unexpected(std::move(bytes.error()));
  std::vector<Relationship> rels;
  if (!*bytes) return rels;
  auto tree = parse_xml_tree(**bytes);
  if (!tree) return rels;
  for (const auto& e : tree->children) {
    if (e.name != "Relationship") continue;
    auto id = xml_attr(e, "Id");
    auto target = xml_attr(e, "Target");
    if (!id || !target) continue;
    Relationship r;
    r.id = *id;
    std::string_view type = xml_attr(e, "Type").value_or("");
    if (auto slash = type.rfind('/'); slash != std::string_view::npos) type.remove_prefix(slash + 1);
    r.type = type;
    auto mode = xml_attr(e, "TargetMode");
    r.external = mode && core::utf8::eq_ignore_ascii_case(*mode, "External");
    r.target = r.external ? std::string(*target) : resolve_part_target(dir, *target);
    rels.push_back(std::move(r));
  }
  return rels;
}

}  // namespace vorlane::xlsx
