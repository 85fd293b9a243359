#pragma once
// A backend that records every call and answers from a script, so tools and
// methods can be checked for the exact calls they make.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "vorlane/mcp/backend.hpp"
#include "vorlane/mcp/json_text.hpp"

namespace mcptest {

using vorlane::mcp::CallResult;
using vorlane::mcp::Json;

struct Call {
  std::string method;
  Json params;
};

class FakeBackend final : public vorlane::mcp::McpBackend {
 public:
  std::vector<Call> calls;
  bool window = false;
  // Answers a call; by default every call succeeds with {}.
  std::function<CallResult(const std::string&, const Json&)> answer = [](const std::string&, const Json&) {
    return CallResult(Json::object());
  };

  CallResult call(std::string_view method, const Json& params) override {
    calls.push_back({std::string(method), params});
    return answer(calls.back().method, params);
  }
  bool has_window() const override { return window; }
  std::string describe() const override { return "fake"; }

  // The commands run through "engine.execute", as {command, params} pairs.
  std::vector<std::pair<std::string, Json>> commands() const {
    std::vector<std::pair<std::string, Json>> out;
    for (const Call& c : calls) {
      if (c.method == "engine.execute") out.emplace_back(c.params["command"].get<std::string>(), c.params["params"]);
    }
    return out;
  }
};

inline Json J(std::string_view text) { return Json::parse(text); }

}  // namespace mcptest
