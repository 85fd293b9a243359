#pragma once
// Starts the built program with a given standard input (a transcript of
// JSON-RPC lines) and collects what it writes.
#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "cli_process.hpp"

namespace clitest {

inline Proc run_cli_input(const std::vector<std::string>& args, const std::string& input) {
  const int in = ::memfd_create("stdin", MFD_CLOEXEC);
  if (in < 0 || ::write(in, input.data(), input.size()) != static_cast<ssize_t>(input.size())) return {};
  ::lseek(in, 0, SEEK_SET);
  RunOptions opt;
  opt.stdin_fd = in;
  Proc r = run_cli(args, opt);
  ::close(in);
  return r;
}

}  // namespace clitest
