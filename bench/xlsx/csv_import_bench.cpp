// Import of a 200 MB delimited text (1,000,000 rows x 10 columns of numbers,
// texts, dates, percentages, quoted fields and booleans): wall time and the
// process's peak resident memory. The file is generated in a temporary folder,
// read once and removed at once (and at exit or on a signal, if reading fails).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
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

// The generated folder and file, as C strings so a signal handler can remove them.
char g_dir[512];
char g_file[512];

void remove_generated() noexcept {
  if (g_file[0]) ::unlink(g_file);
  if (g_dir[0]) ::rmdir(g_dir);
}

// An interrupted run (Ctrl-C, a time limit) must not leave 200 MB behind either.
extern "C" void remove_and_reraise(int sig) {
  remove_generated();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

// Writes the file once per process and returns its path.
const fs::path& csv_file() {
  static const fs::path path = [] {
    fs::path dir = fs::temp_directory_path() / ("vorlane-csv-bench-" + std::to_string(::getpid()));
    fs::path p = dir / "big.csv";
    if (dir.native().size() >= sizeof g_dir || p.native().size() >= sizeof g_file) std::abort();
    std::snprintf(g_dir, sizeof g_dir, "%s", dir.c_str());
    std::snprintf(g_file, sizeof g_file, "%s", p.c_str());
    std::atexit(remove_generated);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT}) std::signal(sig, remove_and_reraise);
    fs::create_directories(dir);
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

// The file's bytes, read once; the file and its folder are removed as soon as they
// are read, so a run killed during the import leaves nothing behind either.
const std::string& csv_bytes() {
  static const std::string bytes = [] {
    const fs::path& p = csv_file();
    std::ifstream in(p, std::ios::binary);
    std::string b(fs::file_size(p), '\0');
    in.read(b.data(), std::streamsize(b.size()));
    remove_generated();
    return b;
  }();
  return bytes;
}

void BM_ImportCsv200MB(benchmark::State& state) {
  const std::string& bytes = csv_bytes();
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
  const std::string& bytes = csv_bytes();
  xlsx::CsvImportOptions o;
  o.parse_values = 0;
  std::optional<xlsx::XlsxResult<xlsx::DelimitedImport>> kept;
  for (auto _ : state) kept = xlsx::import_delimited_text(bytes, o);
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}
BENCHMARK(BM_ImportCsv200MBAsText)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
