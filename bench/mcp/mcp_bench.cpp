// The MCP server's stdio loop: many tool calls that write cells, an oversized
// line refused while it streams, and the tool list.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>

#include "vorlane/engine/programmatic.hpp"
#include "vorlane/mcp/headless.hpp"
#include "vorlane/mcp/server.hpp"

namespace {

using vorlane::mcp::Json;

int memfd_with(const std::string& text) {
  const int fd = ::memfd_create("bench", 0);
  if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::abort();
  return fd;
}

vorlane::mcp::HeadlessBackend book() {
  auto s = vorlane::engine::new_headless_session();
  vorlane::engine::new_book_document(s);
  return vorlane::mcp::HeadlessBackend(std::move(s));
}

// 100 write_range calls of 100 rows x 10 columns each, one message per line.
void BM_WriteRangeCalls(benchmark::State& state) {
  std::string input;
  for (int call = 0; call < 100; ++call) {
    Json rows = Json::array();
    for (int r = 0; r < 100; ++r) {
      Json row = Json::array();
      for (int c = 0; c < 10; ++c) row.push_back(c % 3 == 0 ? Json("text " + std::to_string(r)) : Json(r * 10.5 + c));
      rows.push_back(std::move(row));
    }
    const Json msg{{"jsonrpc", "2.0"},
                   {"id", call},
                   {"method", "tools/call"},
                   {"params", {{"name", "write_range"}, {"arguments", {{"range", "A" + std::to_string(call * 100 + 1)}, {"values", rows}}}}}};
    input += msg.dump() + "\n";
  }
  const int in = memfd_with(input);
  const int out = ::open("/dev/null", O_WRONLY);
  for (auto _ : state) {
    state.PauseTiming();
    auto backend = book();
    ::lseek(in, 0, SEEK_SET);
    state.ResumeTiming();
    if (!vorlane::mcp::serve_fds(backend, in, out)) state.SkipWithError("serve failed");
  }
  state.SetItemsProcessed(state.iterations() * 100 * 1000);
  ::close(in);
  ::close(out);
}
BENCHMARK(BM_WriteRangeCalls)->Unit(benchmark::kMillisecond);

// A 32 MiB line is judged and refused as it streams past.
void BM_OversizedLine(benchmark::State& state) {
  const std::string input = "{\"id\":1,\"method\":\"ping\",\"x\":\"" + std::string(32u << 20, 'a') + "\"}\n";
  const int in = memfd_with(input);
  const int out = ::open("/dev/null", O_WRONLY);
  auto backend = book();
  for (auto _ : state) {
    ::lseek(in, 0, SEEK_SET);
    if (!vorlane::mcp::serve_fds(backend, in, out)) state.SkipWithError("serve failed");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(input.size()));
  ::close(in);
  ::close(out);
}
BENCHMARK(BM_OversizedLine)->Unit(benchmark::kMillisecond);

void BM_ToolsList(benchmark::State& state) {
  auto backend = book();
  for (auto _ : state) {
    auto reply = vorlane::mcp::handle_line(backend, R"({"jsonrpc":"2.0","id":1,"method":"tools/list"})");
    benchmark::DoNotOptimize(reply);
  }
}
BENCHMARK(BM_ToolsList)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
