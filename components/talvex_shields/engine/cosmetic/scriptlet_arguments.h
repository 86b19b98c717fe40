// The argument list of a scriptlet rule: the text between "+js(" and the
// final ")", a comma-separated list whose items may be quoted with '"', "'"
// or "`". A backslash escapes a comma (or the closing quote of a quoted
// item).
//
// Pure functions: safe on any thread.
#ifndef COMPONENTS_TALVEX_SHIELDS_ENGINE_COSMETIC_SCRIPTLET_ARGUMENTS_H_
#define COMPONENTS_TALVEX_SHIELDS_ENGINE_COSMETIC_SCRIPTLET_ARGUMENTS_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace adblock {

struct UnescapedSearch {
  bool found = false;
  size_t offset = 0;  // of the terminator, when found
  // An escaped terminator (odd run of backslashes before it) was passed.
  bool skipped_escaped = false;
};

// Finds the first `terminator` in `text` that is not escaped by an odd run
// of backslashes. `terminator` is never a backslash.
[[nodiscard]] UnescapedSearch find_unescaped(std::string_view text,
                                             char terminator);

// Splits the argument text into its items (the first is the scriptlet's
// name). Returns nothing for a malformed list: an unterminated quote, or
// text other than a comma after a closing quote. Empty or white-space-only
// text gives the empty list.
[[nodiscard]] std::optional<std::vector<std::string>>
split_scriptlet_arguments(std::string_view text);

}  // namespace adblock

#endif  // COMPONENTS_TALVEX_SHIELDS_ENGINE_COSMETIC_SCRIPTLET_ARGUMENTS_H_
