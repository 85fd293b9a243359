#pragma once
// The command table's entry, the one error type of every command, and the
// listing form of a command.
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/engine/json.hpp"

namespace vorlane::engine {

struct Session;

enum class CommandErrorKind : std::uint8_t { Unknown, NotAvailable, InvalidParams, NoWorkbook, Failed, Internal };

// `subject` is the command id (Unknown, NotAvailable, Internal) or the parameter
// name (InvalidParams); `message` is the reason (NotAvailable) or the message.
struct CommandError {
  CommandErrorKind kind = CommandErrorKind::Failed;
  std::string subject;
  std::string message;

  static CommandError unknown(std::string_view id) { return {CommandErrorKind::Unknown, std::string(id), {}}; }
  static CommandError not_available(std::string_view id, std::string_view reason) {
    return {CommandErrorKind::NotAvailable, std::string(id), std::string(reason)};
  }
  static CommandError invalid_params(std::string_view name, std::string message) {
    return {CommandErrorKind::InvalidParams, std::string(name), std::move(message)};
  }
  static CommandError no_workbook() { return {CommandErrorKind::NoWorkbook, {}, {}}; }
  static CommandError failed(std::string message) { return {CommandErrorKind::Failed, {}, std::move(message)}; }
  static CommandError internal(std::string_view id, std::string message) {
    return {CommandErrorKind::Internal, std::string(id), std::move(message)};
  }
  friend bool operator==(const CommandError&, const CommandError&) = default;
};

// The text shown to users and agents, unchanged.
std::string command_error_text(const CommandError& e);

// InvalidParams with a name that is a static text and a message handed over.
CommandError invalid_params_error(std::string_view name, std::string message);
// InvalidParams with both texts copied.
CommandError invalid_params_error_str(std::string_view name, std::string_view message);

using CommandResult = std::expected<Json, CommandError>;
// Gives no reason when the command may run now; reasons are static texts.
using Availability = std::optional<std::string_view> (*)(const Session&);
// Params are an object for every well-formed call (the dispatcher turns null into {}).
using CommandHandler = CommandResult (*)(Session&, const Json&);

// One row of the command table. Every text and the menu array are static data,
// so a spec owns nothing and copies freely.
struct CommandSpec {
  std::optional<std::string_view> shortcut;
  std::string_view id;
  std::string_view label;
  std::span<const std::string_view> menu;
  std::string_view params;
  Availability available = nullptr;
  CommandHandler handler = nullptr;
  bool logged = false;
  bool undoable = false;
};

// The listing form of one command for one Session at the moment of listing.
struct CommandInfo {
  std::string id;
  std::string label;
  std::vector<std::string> menu;
  std::optional<std::string> shortcut;
  std::string params;
  bool enabled = true;
  std::optional<std::string> disabled_reason;
};

CommandInfo command_info_from_spec(const CommandSpec& spec, const Session& session);
Json serialize_command_info(const CommandInfo& info);

}  // namespace vorlane::engine
