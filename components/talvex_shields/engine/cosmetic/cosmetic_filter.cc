/*
 * Turns one cosmetic line into a CosmeticFilter, or into nothing as soon as a part is refused. The
 * line is cut at its first two "#" characters: the text before them becomes sorted hash lists, and
 * the text after them becomes either scriptlet arguments or a selector with an optional action.
 * The mask gathers bits along the way, and the later steps read them back, so the order matters:
 * the key is taken from the canonical selector and is skipped once the scriptlet bit is set.
 */
#include "components/talvex_shields/engine/cosmetic/cosmetic_filter.h"

#include <algorithm>

#include "components/talvex_shields/engine/cosmetic/cosmetic_action_arguments.h"
#include "components/talvex_shields/engine/cosmetic/cosmetic_selector_check.h"
#include "components/talvex_shields/engine/cosmetic/scriptlet_arguments.h"
#include "components/talvex_shields/engine/seahash.h"
#include "components/talvex_shields/engine/unicode_text.h"

namespace adblock {

namespace {

namespace mask = cosmetic_filter_mask;

// Keeps the rule that a present list is sorted and not empty. Duplicates stay, so "a.com,a.com"
// gives two equal hashes.
std::optional<std::vector<uint64_t>> SortedOrAbsent(
    std::vector<uint64_t> hashes) {
  if (hashes.empty()) return std::nullopt;
  std::sort(hashes.begin(), hashes.end());
  return hashes;
}

// Hashes in the order the line names them; SortedOrAbsent sorts them when they move into the
// filter.
struct Locations {
  std::vector<uint64_t> entities;
  std::vector<uint64_t> negated_entities;
  std::vector<uint64_t> hosts;
  std::vector<uint64_t> negated_hosts;
  bool non_ascii = false;
};

// Splits the text before the separator at every ","; returns nothing when a
// name has no ASCII form.
std::optional<Locations> ParseLocations(std::string_view text) {
  Locations locations;
  size_t start = 0;
  while (true) {
    size_t comma = text.find(',', start);
    std::string_view part = text.substr(
        start, comma == std::string_view::npos ? std::string_view::npos
                                               : comma - start);
    // 1. "name.*" is an entity: the name under any public suffix.
    const bool entity = part.size() >= 2 && part.ends_with(".*");
    // "~rozido.*" first loses ".*", leaving "~rozido", then "~", leaving "rozido" for the negated
    // entities.
    std::string_view name = entity ? part.substr(0, part.size() - 2) : part;
    // 2. "~" negates.
    const bool negated = name.starts_with("~");
    if (negated) name.remove_prefix(1);
    // 3. Names are hashed as written, in their ASCII form.
    uint64_t hash;
    // An ASCII name skips the IDNA conversion, so its letter case reaches the hash unchanged.
    if (is_ascii(name)) {
      hash = seahash(name);
    } else {
      std::optional<std::string> ascii = idna_to_ascii(name);
      if (!ascii) return std::nullopt;
      locations.non_ascii = true;
      hash = seahash(*ascii);
    }
    // 4. Into the list of its kind.
    (entity ? (negated ? locations.negated_entities : locations.entities)
            : (negated ? locations.negated_hosts : locations.hosts))
        .push_back(hash);
    // Testing for the end after the push means that even an empty part adds a hash: "a.com," gives
    // two hosts, the second being the empty name.
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return locations;
}

// The text includes the opening "(", so the argument starts right after it. The parser gets the
// argument without the closing ")" and returns nothing to refuse the whole line.
struct ActionOperator {
  std::string_view text;
  std::optional<CosmeticAction> (*parse)(std::string_view);
};

// Tried in this order, not in the order they appear in the line.
constexpr ActionOperator kActionOperators[] = {
    {":style(", &parse_style_argument},
    {":remove-attr(", &parse_remove_attr_argument},
    {":remove-class(", &parse_remove_class_argument},
};

// Matched as a suffix, apart from the table, because it has no argument to parse.
constexpr std::string_view kRemoveAction = ":remove()";
constexpr std::string_view kScriptletStart = "+js(";

}  // namespace

std::optional<CosmeticFilter> parse_cosmetic_filter(
    std::string_view line, bool debug, uint8_t scriptlet_permission) {
  CosmeticFilter filter;

  // 1. The separator between the first two "#".
  const size_t first = line.find('#');
  if (first == std::string_view::npos) return std::nullopt;
  // Only the first two "#" count, so in "###banner" the third stays in the body and begins the id
  // selector "#banner".
  const size_t second = line.find('#', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  const std::string_view between = line.substr(first + 1, second - first - 1);
  bool extended_syntax = false;
  if (between == "@") {
    filter.mask |= mask::kUnhide;
  } else if (between == "?") {
    extended_syntax = true;
  } else if (between == "@?") {
    filter.mask |= mask::kUnhide;
    extended_syntax = true;
  } else if (!between.empty()) {
    return std::nullopt;
  }
  // Any text before the first "#" counts. ParseLocations then yields at least one hash, so the
  // filter ends up with a list.
  const bool has_locations = first > 0;
  // Exceptions need a location.
  if (filter.is_unhide() && !has_locations) return std::nullopt;

  // 2. Locations.
  if (has_locations) {
    std::optional<Locations> locations =
        ParseLocations(line.substr(0, first));
    if (!locations) return std::nullopt;
    if (locations->non_ascii) filter.mask |= mask::kNonAscii;
    filter.entity_hashes = SortedOrAbsent(std::move(locations->entities));
    filter.negated_entity_hashes =
        SortedOrAbsent(std::move(locations->negated_entities));
    filter.host_hashes = SortedOrAbsent(std::move(locations->hosts));
    filter.negated_host_hashes =
        SortedOrAbsent(std::move(locations->negated_hosts));
  }

  // 3. The body.
  const std::string_view body = line.substr(second + 1);
  const std::string_view trimmed = trim_white_space(body);
  if (trimmed.empty()) return std::nullopt;

  // This tests the untrimmed body, so a space before "+js(" sends the line to the selector branch.
  if (body.size() > kScriptletStart.size() &&
      body.starts_with(kScriptletStart) && line.ends_with(")")) {
    // 4. Scriptlet injection; it needs a location.
    if (!has_locations) return std::nullopt;
    std::string_view arguments =
        body.substr(kScriptletStart.size(),
                    body.size() - kScriptletStart.size() - 1);
    // The split serves here only as a check; the filter stores the argument text unsplit.
    if (!split_scriptlet_arguments(arguments)) return std::nullopt;
    filter.selector = std::string(arguments);
    filter.mask |= mask::kScriptInject;
  } else {
    // 5. Actions.
    if (trimmed.starts_with("^")) return std::nullopt;  // HTML filtering
    std::string_view selector_text = trimmed;
    bool found_operator = false;
    for (const ActionOperator& op : kActionOperators) {
      size_t at = trimmed.find(op.text);
      if (at == std::string_view::npos) continue;
      found_operator = true;
      if (!trimmed.ends_with(")")) return std::nullopt;
      size_t argument_start = at + op.text.size();
      // The operator ends in "(" and the text in ")", so the length cannot go below zero. For
      // ".ad:style(color: red)", at is 3, the argument starts at 10 and its length is 21 - 1 - 10
      // = 10.
      filter.action = op.parse(
          trimmed.substr(argument_start, trimmed.size() - 1 - argument_start));
      if (!filter.action) return std::nullopt;
      // Whatever stands before the operator must pass as a selector. In
      // ".a:remove-class(b):style(x)" ":style(" is found first, leaving ".a:remove-class(b)" to
      // the selector check.
      selector_text = trimmed.substr(0, at);
      break;
    }
    if (!found_operator && trimmed.size() >= kRemoveAction.size() &&
        trimmed.ends_with(kRemoveAction)) {
      filter.action = CosmeticAction{CosmeticActionKind::kRemove, ""};
      selector_text = trimmed.substr(0, trimmed.size() - kRemoveAction.size());
    }

    // 6. The selector, in its canonical form. Actions need a location.
    std::optional<std::string> canonical =
        check_cosmetic_selector(selector_text, extended_syntax);
    if (!canonical) return std::nullopt;
    filter.selector = std::move(*canonical);
    if (filter.action && !has_locations) return std::nullopt;
  }

  // 7. Exceptions cannot be negated.
  if (filter.is_unhide() &&
      (filter.negated_host_hashes || filter.negated_entity_hashes)) {
    return std::nullopt;
  }

  // 8.
  if (!is_ascii(filter.selector)) filter.mask |= mask::kNonAscii;

  // 9. The class or id key.
  if (!filter.is_script_inject() && !filter.selector.empty() &&
      (filter.selector[0] == '#' || filter.selector[0] == '.')) {
    // A selector that starts like a class or id but gives no key refuses the line; it is not
    // stored without one.
    std::optional<std::string> key = key_from_selector(filter.selector);
    if (!key) return std::nullopt;
    filter.mask |= filter.selector[0] == '#' ? mask::kIdKey : mask::kClassKey;
    // The key has its escapes resolved and the selector does not, so ".\31 x" with the key ".1x"
    // does not get the simple bit, while ".ad" does.
    if (*key == filter.selector) filter.mask |= mask::kSimpleKey;
    // The leading "." or "#" is dropped; the mask bit set above tells a class from an id.
    filter.selector_key = key->substr(1);
  }

  // 10.
  if (debug) filter.source_line = std::string(line);
  filter.scriptlet_permission = scriptlet_permission;
  return filter;
}

}  // namespace adblock
