// Import of a 200 MB delimited text (1,000,000 rows x 10 columns of numbers,
// texts, dates, percentages, quoted fields and booleans): wall time and the
// process's peak resident memory. The file is generated in a temporary folder.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "vorlane/model/cell_store.hpp"
#include "vorlane/xlsx/csv_import.hpp"

namespace {

namespace fs = std::filesystem;
using namespace vorlane;

constexpr std::uint64_t kRows = 1'000'000;

unsigned long long ull(std::uint64_t v) { return v; }

double peak_rss_mib() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Writes the file once per process and returns its path.
const fs::path& csv_file() {
  static const fs::path path = [] {
    fs::path dir = fs::temp_directory_path() / ("vorlane-csv-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path p = dir / "big.csv";
    std::ofstream out(p, std::ios::binary);
    char buf[320];
    out << "id,amount,rate,ratio,customer,city,date,share,note,active\n";
    for (std::uint64_t r = 0; r < kRows; ++r) {
      const int n = std::snprintf(
          buf, sizeof buf,
          "%llu,%llu.%06llu,%llu.%04llu,-%llu.%03llu,customer-%08llu-%s,City of %c%c%c%c%c%c,"
          "2024-%02llu-%02llu,%llu.%llu%%,\"note %llu, with a comma and \"\"quotes\"\" inside, "
          "written long enough to fill the whole row out: 200 bytes\",%s\n",
          ull(r), ull(r % 100000), ull(r * 7919 % 1000000), ull(r % 97), ull(r * 31 % 10000), ull(r % 1000),
          ull(r * 13 % 1000), ull(r), (r % 2) ? "north" : "south", char('A' + r % 26), char('a' + r % 23),
          char('a' + r % 19), char('a' + r % 17), char('a' + r % 13), char('a' + r % 11), ull(1 + r % 12),
          ull(1 + r % 28), ull(r % 100), ull(r % 10), ull(r), (r % 3) ? "TRUE" : "FALSE");
      if (n <= 0 || n >= int(sizeof buf)) std::abort();
      out.write(buf, n);
    }
    return p;
  }();
  return path;
}

std::string read_all(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::string bytes(fs::file_size(p), '\0');
  in.read(bytes.data(), std::streamsize(bytes.size()));
  return bytes;
}

void BM_ImportCsv200MB(benchmark::State& state) {
  const std::string bytes = read_all(csv_file());
  const double before = peak_rss_mib();
  std::uint64_t cells = 0;
  // The result is kept past the timed loop: freeing ten million cells is not import time.
  std::optional<xlsx::XlsxResult<xlsx::DelimitedImport>> kept;
  for (auto _ : state) {
    kept = xlsx::import_delimited_text(bytes, {});
    if (!*kept) {
      state.SkipWithError((*kept).error().text().c_str());
      return;
    }
    cells = (**kept).workbook.sheets[0]->cells.len();
  }
  state.counters["file_MB"] = double(bytes.size()) / 1e6;
  state.counters["cells"] = double(cells);
  state.counters["peak_rss_MiB"] = peak_rss_mib();
  state.counters["rss_growth_MiB"] = peak_rss_mib() - before;
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}
BENCHMARK(BM_ImportCsv200MB)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ImportCsv200MBAsText(benchmark::State& state) {
  const std::string bytes = read_all(csv_file());
  xlsx::CsvImportOptions o;
  o.parse_values = 0;
  std::optional<xlsx::XlsxResult<xlsx::DelimitedImport>> kept;
  for (auto _ : state) kept = xlsx::import_delimited_text(bytes, o);
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}
BENCHMARK(BM_ImportCsv200MBAsText)->Unit(benchmark::kMillisecond)->Iterations(1);

struct Cleanup {
  ~Cleanup() {
    std::error_code ec;
    fs::remove_all(fs::temp_directory_path() / ("vorlane-csv-bench-" + std::to_string(::getpid())), ec);
  }
} cleanup;

}  // namespace

BENCHMARK_MAIN();
