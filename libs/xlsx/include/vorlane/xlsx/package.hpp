#pragma once
// Reading of ZIP packages (XLSX, XLSM, XLSB, ODS) held in memory: part lookup
// by normalised name, size-limited expansion, XML parts and relationships.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "vorlane/xlsx/error.hpp"
#include "vorlane/xlsx/xml_tree.hpp"

struct zip;  // libzip's archive handle

namespace vorlane::xlsx {

inline constexpr std::uint64_t kMaxPackageEntries = 200'000;
inline constexpr std::uint64_t kMaxPartBytes = std::uint64_t{512} << 20;     // 512 MiB
inline constexpr std::uint64_t kMaxPackageBytes = std::uint64_t{1} << 30;    // 1 GiB in all

// One relationship. As read, `type` is the short type (the text after the last
// "/" of the type URI) and an internal `target` is resolved to a part name; as
// written, `type` is the full URI and `target` is written as it stands.
struct Relationship {
  std::string id;
  std::string type;
  std::string target;
  bool external = false;
  friend bool operator==(const Relationship&, const Relationship&) = default;
};

// An opened package. It reads from the caller's bytes, which must outlive it.
class Package {
 public:
  Package(Package&&) noexcept;
  Package& operator=(Package&&) noexcept;
  ~Package();

  std::uint64_t entry_count() const noexcept { return entry_count_; }
  // Bytes returned by read_package_part so far; counted against the 1 GiB budget.
  std::uint64_t expanded_total() const noexcept { return expanded_total_; }

 private:
  Package() = default;
  friend XlsxResult<Package> open_package(std::string_view bytes);
  friend XlsxResult<std::optional<std::string>> read_package_part(Package& pkg, std::string_view name,
                                                                  std::uint64_t limit);
  friend bool package_has_part(const Package& pkg, std::string_view name);

  struct Closer {
    void operator()(zip* z) const noexcept;
  };
  std::unique_ptr<zip, Closer> archive_;
  std::unordered_map<std::string, std::uint64_t> part_index_;  // part_name_key -> entry (first wins)
  std::uint64_t entry_count_ = 0;
  std::uint64_t expanded_total_ = 0;
};

XlsxResult<Package> open_package(std::string_view bytes);

// The part's bytes, none when there is no such part. `limit` is capped at
// 512 MiB; at most limit + 1 bytes are ever expanded, whatever the entry's
// header declares, and no buffer is sized from a header beyond 16 MiB.
XlsxResult<std::optional<std::string>> read_package_part(Package& pkg, std::string_view name,
                                                         std::uint64_t limit = kMaxPartBytes);

bool package_has_part(const Package& pkg, std::string_view name);

// The part parsed as XML (nothing streamed); XML faults name the part.
XlsxResult<std::optional<XmlElement>> read_part_xml(Package& pkg, std::string_view name);

// The relationships of a part ("" for the package's own). A relationships part
// that is not XML counts as none.
XlsxResult<std::vector<Relationship>> read_part_relationships(Package& pkg, std::string_view source_part);

// The name of the relationships part of a source part ("_rels/.rels" for "").
std::string relationships_part_name(std::string_view source_part);

}  // namespace vorlane::xlsx
