#pragma once
// The backend that runs an engine Session inside this process and answers the
// control methods itself, in the same form as the desktop program does.
#include <string_view>

#include "vorlane/engine/command.hpp"
#include "vorlane/engine/session.hpp"
#include "vorlane/mcp/backend.hpp"

namespace vorlane::mcp {

class HeadlessBackend final : public McpBackend {
 public:
  explicit HeadlessBackend(engine::Session session) : session_(std::move(session)) {}
  CallResult call(std::string_view method, const Json& params) override;
  bool has_window() const override { return false; }
  std::string describe() const override;
  engine::Session& session() noexcept { return session_; }

 private:
  engine::Session session_;
};

CallResult headless_call(engine::Session& session, std::string_view method, const Json& params);
// Runs one command without dialogs; a failure becomes its display text.
CallResult headless_execute(engine::Session& session, std::string_view command, const Json& params);

Json commands_to_json(const engine::CommandInfo& info);
Json journal_to_json(const engine::Session& session);

}  // namespace vorlane::mcp
