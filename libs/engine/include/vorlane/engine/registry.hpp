#pragma once
// The process-wide command registry: one static table joined once from the
// family builders, then a lock-guarded list of commands registered at run time.
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "vorlane/engine/command.hpp"

namespace vorlane::engine {

// The static registry in listing order; built on first use, never changed.
std::span<const CommandSpec> command_registry();
// The command with exactly this id (byte for byte): the static registry first,
// then the run-time list; null when neither has it.
const CommandSpec* lookup_command(std::string_view id);

enum class RuntimeRegistration : std::uint8_t { Added, DuplicateId, Incomplete };
// Adds a command after the static registry (tests, embedders). The spec is copied
// into storage that lives as long as the process; its texts must be static.
// Refused when the id is already known or the entry lacks a handler or availability.
RuntimeRegistration register_runtime_command(const CommandSpec& spec);

// One CommandInfo per static entry, in registry order; the run-time list is not listed.
std::vector<CommandInfo> list_commands(const Session& session);

// Availability functions.
std::optional<std::string_view> available_with_workbook(const Session& s);
std::optional<std::string_view> available_always(const Session& s);
std::optional<std::string_view> available_with_clipboard(const Session& s);
std::optional<std::string_view> available_with_undo(const Session& s);
std::optional<std::string_view> available_with_redo(const Session& s);
std::optional<std::string_view> available_with_comments(const Session& s);

}  // namespace vorlane::engine
