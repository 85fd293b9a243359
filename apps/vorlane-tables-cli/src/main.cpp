// Until the full command-line program lands, this shows the core at work:
// typed input -> value -> General text, a date serial, and a reference.
#include <cstdio>
#include <string>

#include <fmt/format.h>

#include "vorlane/core/refs.hpp"
#include "vorlane/core/typed_input.hpp"
#include "vorlane/core/value.hpp"

using namespace vorlane::core;

int main(int argc, char** argv) {
  if (argc > 1 && (std::string(argv[1]) == "-V" || std::string(argv[1]) == "--version")) {
    fmt::print("vorlane-tables-cli 0.1.0\n");
    return 0;
  }
  const char* inputs[] = {"42", "1/3", "0.1", "TRUE", "#N/A", "hello", "1e15"};
  for (const char* in : inputs) {
    TypedInput t = parse_typed_input(in, false);
    fmt::print("{:<8} -> {}\n", in, value_display_text(t.value));
  }
  fmt::print("1/3 as General: {}\n", number_to_text(1.0 / 3));
  if (auto r = parse_range_a1("b5:a1")) fmt::print("b5:a1 reads as {}\n", write_range_a1(*r));
  return 0;
}
