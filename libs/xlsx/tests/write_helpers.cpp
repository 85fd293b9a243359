#include "write_helpers.hpp"

#include <zip.h>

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

}  // namespace vorlane::xlsx::xtest
