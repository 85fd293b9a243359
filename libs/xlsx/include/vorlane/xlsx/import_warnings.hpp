#pragma once
// The warnings that every workbook reader returns with its workbook: distinct
// texts in order of arrival, at most 1,000.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace vorlane::xlsx {

class ImportWarnings {
 public:
  static constexpr std::size_t kMaxWarnings = 1000;

  const std::vector<std::string>& list() const noexcept { return list_; }
  std::size_t size() const noexcept { return list_.size(); }
  bool empty() const noexcept { return list_.empty(); }
  auto begin() const noexcept { return list_.begin(); }
  auto end() const noexcept { return list_.end(); }
  const std::string& operator[](std::size_t i) const { return list_[i]; }

 private:
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  friend void push_warning(ImportWarnings& w, std::string_view message);
  friend void push_warning_string(ImportWarnings& w, std::string message);
  std::vector<std::string> list_;
  std::unordered_set<std::string, TextHash, std::equal_to<>> seen_;
};

// Adds a message unless the list is full or already holds an equal text.
void push_warning(ImportWarnings& w, std::string_view message);
void push_warning_string(ImportWarnings& w, std::string message);

}  // namespace vorlane::xlsx
