#pragma once
// The one dispatcher every command runs through: lookup, availability, the
// handler, then the journal and the active document's undo history.
#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include "vorlane/engine/command.hpp"
#include "vorlane/engine/session.hpp"

namespace vorlane::engine {

// The journal is trimmed by one block when it passes its limit.
inline constexpr std::size_t kJournalLimit = 10'000;
inline constexpr std::size_t kJournalTrim = 5'000;

// Runs one command. Params null count as {}. Never throws: a failure inside a
// handler comes back as Internal, with the document as it was before the call.
CommandResult execute(Session& session, std::string_view id, const Json& params);
// The same, with a failure turned into its display text.
std::variant<Json, std::string> execute_with_message(Session& session, std::string_view id, const Json& params);

// The copy of a command's params that the journal keeps: every key that is
// exactly "password" or ends in "Password" is left out, in nested objects too.
Json redact_password_keys(const Json& params);

// The label an undo entry gets: the command label without trailing "…".
std::string undo_label(std::string_view command_label);

}  // namespace vorlane::engine
