/*
 * Turns one filter line into a NetworkFilter or into the error that refuses it.
 * parse_network_filter() narrows the line from outside in: exception prefix, options after the
 * last "$", anchors, and then the rest is split into host and pattern. Options pass through two
 * stages: ReadOptions() checks each one alone and keeps views into the line, then ApplyOptions()
 * checks them together and writes mask bits and values into the filter. The types named in the
 * options are also kept in an OptionState, because the last steps need to know what was written
 * and not only what the mask holds. The order of steps matters, since later ones read and clear
 * bits that earlier ones set.
 */
#include "components/talvex_shields/engine/network_filter_parser.h"

#include <algorithm>
#include <utility>

#include "base/strings/string_util.h"
#include "components/talvex_shields/engine/fixed_expressions.h"
#include "components/talvex_shields/engine/seahash.h"
#include "components/talvex_shields/engine/unicode_text.h"

namespace adblock {
namespace {

// What an option does, apart from its spelling. ReadOptions() and ApplyOptions() each switch over
// all kinds without a default, so a new kind needs a case in both.
enum class OptionKind : uint8_t {
  kDomain,
  kBadfilter,
  kImportant,
  kMatchCase,
  kThirdParty,
  kFirstParty,
  kTag,
  kRedirect,
  kRedirectRule,
  kCsp,
  kRemoveparam,
  kGenerichide,
  kType,  // document and the eleven network types; `type_bit` says which
};

// One spelling of an option. `type_bit` is zero for every kind but kType.
struct OptionName {
  std::string_view keyword;
  OptionKind kind;
  uint32_t type_bit;
};

// Aliases are separate rows with equal kind and bit, such as "xhr" and "xmlhttprequest", so later
// code never sees which spelling was used.
constexpr OptionName kOptionNames[] = {
    {"domain", OptionKind::kDomain, 0},
    {"from", OptionKind::kDomain, 0},
    {"badfilter", OptionKind::kBadfilter, 0},
    {"important", OptionKind::kImportant, 0},
    {"match-case", OptionKind::kMatchCase, 0},
    {"third-party", OptionKind::kThirdParty, 0},
    {"3p", OptionKind::kThirdParty, 0},
    {"first-party", OptionKind::kFirstParty, 0},
    {"1p", OptionKind::kFirstParty, 0},
    {"tag", OptionKind::kTag, 0},
    {"redirect", OptionKind::kRedirect, 0},
    {"redirect-rule", OptionKind::kRedirectRule, 0},
    {"csp", OptionKind::kCsp, 0},
    {"removeparam", OptionKind::kRemoveparam, 0},
    {"generichide", OptionKind::kGenerichide, 0},
    {"ghide", OptionKind::kGenerichide, 0},
    {"document", OptionKind::kType, mask::kTypeDocument},
    {"doc", OptionKind::kType, mask::kTypeDocument},
    {"image", OptionKind::kType, mask::kTypeImage},
    {"media", OptionKind::kType, mask::kTypeMedia},
    {"object", OptionKind::kType, mask::kTypeObject},
    {"object-subrequest", OptionKind::kType, mask::kTypeObject},
    {"other", OptionKind::kType, mask::kTypeOther},
    {"ping", OptionKind::kType, mask::kTypePing},
    {"beacon", OptionKind::kType, mask::kTypePing},
    {"script", OptionKind::kType, mask::kTypeScript},
    {"stylesheet", OptionKind::kType, mask::kTypeStylesheet},
    {"css", OptionKind::kType, mask::kTypeStylesheet},
    {"subdocument", OptionKind::kType, mask::kTypeSubdocument},
    {"frame", OptionKind::kType, mask::kTypeSubdocument},
    {"xmlhttprequest", OptionKind::kType, mask::kTypeXhr},
    {"xhr", OptionKind::kType, mask::kTypeXhr},
    {"websocket", OptionKind::kType, mask::kTypeWebsocket},
    {"font", OptionKind::kType, mask::kTypeFont},
};

// Names must match exactly, including case. Returns null for an unknown name, and also for the
// empty one that "ads$" or a trailing comma produces. The pointer leads into the constant table
// and stays valid.
const OptionName* FindOption(std::string_view name) {
  for (const OptionName& option : kOptionNames) {
    if (option.keyword == name) return &option;
  }
  return nullptr;
}

// An option as read from the line. It must not outlive the line's text; ApplyOptions() copies or
// hashes the values it keeps.
struct NetworkOption {
  OptionKind kind;
  // False for an option written with "~", except for domain and csp, where it is always true.
  bool enabled;
  uint32_t type_bit;
  std::string_view value;  // a view into the line
};

// What the options leave for the later steps of the line parse.
struct OptionState {
  // Only types named by a type option are collected here. The document bit that $csp sets goes
  // straight to the mask, so such a line still counts as naming no type.
  uint32_t positive_types = 0;
  uint32_t negative_types = 0;
  // True when no type was named without "~", which includes lines without options. Steps 15 and
  // later use it to decide on documents.
  bool no_positive_type = false;
};

// Lowercases the ASCII letters of a complete expression except those that
// are escape names or property names ("\D", "\W", "\P{Lu}"): lowercasing
// them would turn a class into its complement or into an unknown name.
std::string LowercaseExpression(std::string_view text) {
  std::string out(text);
  for (size_t i = 0; i < out.size(); ++i) {
    // The escape is skipped as a pair, so in an escaped backslash followed by "D" the second
    // backslash starts no new escape and the "D" is lowercased.
    if (out[i] == '\\' && i + 1 < out.size()) {
      const char e = out[i + 1];
      i += 1;  // the escape's letter stays as written
      if ((e == 'p' || e == 'P') && i + 1 < out.size() && out[i + 1] == '{') {
        const size_t close = out.find('}', i + 1);
        // Without a closing brace the rest of the expression stays as written.
        if (close == std::string::npos) break;
        // Continues after the brace, so "/AD\P{Lu}X/" becomes "/ad\P{Lu}x/".
        i = close;
      }
      continue;
    }
    out[i] = ascii_lower(out[i]);
  }
  return out;
}

// Only these two characters count: "/ad[0-9]+/" is an expression but holds no wildcard.
bool HoldsWildcardChars(std::string_view text) {
  return text.find_first_of("*^") != std::string_view::npos;
}

// Splits the text at commas and checks each option on its own. The return type has no value for
// success, so `*failed` tells the outcome and the returned error counts only when it is true. The
// first bad option ends the read, and `options` may then hold those before it.
NetworkLineError ReadOptions(std::string_view text,
                             std::vector<NetworkOption>* options,
                             bool* failed) {
  *failed = true;
  size_t start = 0;
  while (true) {
    // A comma cannot be part of a value: "csp=a,b" is read as the option "csp=a" and an option
    // named "b", which is refused.
    const size_t comma = text.find(',', start);
    std::string_view piece = text.substr(
        start, comma == std::string_view::npos ? std::string_view::npos
                                               : comma - start);
    // 2. A leading "~" negates; all of them are dropped from the name.
    const bool enabled = piece.empty() || piece.front() != '~';
    while (!piece.empty() && piece.front() == '~') piece.remove_prefix(1);
    // 3. Name and value at the first "=".
    const size_t eq = piece.find('=');
    // Without "=" the count is npos and the name is the whole piece. Later "=" signs stay in the
    // value: "csp=a=b" has the value "a=b".
    const std::string_view name = piece.substr(0, eq);
    const std::string_view value =
        eq == std::string_view::npos ? std::string_view() : piece.substr(eq + 1);
    const OptionName* option = FindOption(name);
    if (!option) return NetworkLineError::kUnsupportedOption;
    // Combinations of options are left to ApplyOptions(), which sees the full list.
    switch (option->kind) {
      case OptionKind::kBadfilter:
        if (!enabled) return NetworkLineError::kBadfilterNegated;
        break;
      case OptionKind::kImportant:
        if (!enabled) return NetworkLineError::kImportantNegated;
        break;
      case OptionKind::kMatchCase:
        if (!enabled) return NetworkLineError::kMatchCaseNegated;
        break;
      case OptionKind::kTag:
        if (!enabled) return NetworkLineError::kTagNegated;
        break;
      case OptionKind::kRedirect:
      case OptionKind::kRedirectRule:
        if (!enabled) return NetworkLineError::kRedirectNegated;
        if (value.empty()) return NetworkLineError::kRedirectValueEmpty;
        break;
      case OptionKind::kRemoveparam:
        if (!enabled) return NetworkLineError::kRemoveparamNegated;
        if (value.empty()) return NetworkLineError::kRemoveparamValueEmpty;
        // Only a plain parameter name is accepted: "utm_source" passes, "a|b" does not.
        if (!is_valid_option_value(value)) {
          return NetworkLineError::kRemoveparamValueInvalid;
        }
        break;
      case OptionKind::kGenerichide:
        if (!enabled) return NetworkLineError::kGenerichideNegated;
        break;
      case OptionKind::kType:
        // Document is the one type that cannot be negated; "~doc" is refused like "~document",
        // while "~image" passes.
        if (!enabled && option->type_bit == mask::kTypeDocument) {
          return NetworkLineError::kDocumentNegated;
        }
        break;
      case OptionKind::kDomain:
      case OptionKind::kCsp:
        break;  // "~" is ignored
      case OptionKind::kThirdParty:
      case OptionKind::kFirstParty:
        break;
    }
    // Exclusion is written inside the domain value, so "~domain=a.com" means the same as
    // "domain=a.com".
    const bool negation_ignored =
        option->kind == OptionKind::kDomain || option->kind == OptionKind::kCsp;
    options->push_back(NetworkOption{option->kind, enabled || negation_ignored,
                                     option->type_bit, value});
    if (comma == std::string_view::npos) break;
    // After a trailing comma this equals the text's length, which find() and substr() accept; the
    // empty piece that follows is refused as an unknown option.
    start = comma + 1;
  }
  *failed = false;
  // A filler value, since `*failed` is false.
  return NetworkLineError::kUnsupportedOption;
}

// Applies one domain option: sorted, de-duplicated, hashed; each list is
// replaced only when this option brings entries for it.
void ApplyDomainOption(std::string_view value, NetworkFilter* filter) {
  // The flag is true for an included domain: "a.com|~b.a.com" gives (true, "a.com") and (false,
  // "b.a.com").
  std::vector<std::pair<bool, std::string_view>> entries;
  size_t start = 0;
  while (true) {
    const size_t bar = value.find('|', start);
    std::string_view entry = value.substr(
        start, bar == std::string_view::npos ? std::string_view::npos
                                             : bar - start);
    const bool excluded = !entry.empty() && entry.front() == '~';
    if (excluded) entry.remove_prefix(1);
    entries.emplace_back(!excluded, entry);
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  // unique() removes only neighbours, so equal entries must be brought together first.
  std::sort(entries.begin(), entries.end());
  entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
  std::vector<uint64_t> included;
  std::vector<uint64_t> excluded;
  for (const auto& [is_included, text] : entries) {
    (is_included ? included : excluded).push_back(seahash(text));
  }
  // Only for a list with entries: the options box is made for none other.
  auto install = [](std::vector<uint64_t> hashes,
                    BoxedOptional<std::vector<uint64_t>>* list,
                    BoxedOptional<uint64_t>* list_union) {
    // The entries were sorted by text, which says nothing about the order of their hashes.
    std::sort(hashes.begin(), hashes.end());
    uint64_t bits = 0;
    // The union holds every bit set in some hash, so a hash with a bit outside it cannot be in the
    // list: 0101 and 0011 give 0111, which rules out 1000 without a search.
    for (uint64_t h : hashes) bits |= h;
    *list = std::move(hashes);
    *list_union = bits;
  };
  // Lists are replaced, not merged: after "domain=a|~b,domain=c" the included list holds only "c",
  // and the excluded one still holds "b".
  if (!included.empty()) {
    install(std::move(included), &filter->options().opt_domains,
            &filter->options().opt_domains_union);
  }
  if (!excluded.empty()) {
    install(std::move(excluded), &filter->options().opt_not_domains,
            &filter->options().opt_not_domains_union);
  }
}

// Steps 1 to 3 of applying the options.
std::optional<NetworkLineError> ApplyOptions(
    const std::vector<NetworkOption>& options, NetworkFilter* filter,
    OptionState* state) {
  // 1. Collection checks.
  bool has_type = false;
  bool has_csp = false;
  // Counts options, not kinds, so "redirect=a,redirect=b" gives 2 and is refused as well.
  int modifiers = 0;
  for (const NetworkOption& option : options) {
    has_type |= option.kind == OptionKind::kType;
    has_csp |= option.kind == OptionKind::kCsp;
    modifiers += option.kind == OptionKind::kRedirect ||
                 option.kind == OptionKind::kRedirectRule ||
                 option.kind == OptionKind::kCsp ||
                 option.kind == OptionKind::kRemoveparam;
  }
  if (has_type && has_csp) return NetworkLineError::kCspWithResourceType;
  // These options write the same `modifier_value`, so a second one would overwrite the first.
  if (modifiers > 1) return NetworkLineError::kSeveralModifierOptions;

  // 2. Effects, in order.
  for (const NetworkOption& option : options) {
    switch (option.kind) {
      case OptionKind::kDomain:
        ApplyDomainOption(option.value, filter);
        break;
      case OptionKind::kBadfilter:
        filter->mask |= mask::kBadfilter;
        break;
      case OptionKind::kImportant:
        filter->mask |= mask::kImportant;
        break;
      case OptionKind::kMatchCase:
        filter->mask |= mask::kMatchCase;
        break;
      case OptionKind::kThirdParty:
        // The mask starts with both party bits set, and a party option takes one away:
        // "third-party" clears kFirstParty, "~third-party" clears kThirdParty.
        filter->mask &= option.enabled ? ~mask::kFirstParty : ~mask::kThirdParty;
        break;
      case OptionKind::kFirstParty:
        filter->mask &= option.enabled ? ~mask::kThirdParty : ~mask::kFirstParty;
        break;
      case OptionKind::kTag:
        filter->options().tag = std::string(option.value);
        break;
      case OptionKind::kRedirect:
        // "redirect" also sets the blocking bit, which "redirect-rule" leaves out; otherwise the
        // two are stored alike.
        filter->mask |= mask::kRedirect | mask::kRedirectBlocks;
        filter->options().modifier_value = std::string(option.value);
        break;
      case OptionKind::kRedirectRule:
        filter->mask |= mask::kRedirect;
        filter->options().modifier_value = std::string(option.value);
        break;
      case OptionKind::kCsp:
        filter->mask |= mask::kCsp | mask::kTypeDocument;
        // With no value, `modifier_value` stays unset, which keeps a bare "$csp" apart from one
        // that names a policy.
        if (!option.value.empty()) {
          filter->options().modifier_value = std::string(option.value);
        }
        break;
      case OptionKind::kRemoveparam:
        filter->mask |= mask::kRemoveParam;
        filter->options().modifier_value = std::string(option.value);
        break;
      case OptionKind::kGenerichide:
        filter->mask |= mask::kGenerichide;
        break;
      case OptionKind::kType:
        // Types are only collected here, because the defaults below depend on all of them whatever
        // their order.
        if (option.enabled) {
          state->positive_types |= option.type_bit;
        } else {
          state->negative_types |= option.type_bit;
        }
        break;
    }
  }

  // 3. Type defaults.
  filter->mask |= state->positive_types;
  // A negated type starts from the full set, and step 15 takes it out again. "~image" thus means
  // all but images, and "image,~script" means all but scripts.
  if (state->negative_types & mask::kAllNetworkTypes) {
    filter->mask |= mask::kAllNetworkTypes;
  }
  // With no type named, the filter gets the network types but not documents. "$document" alone
  // counts as a named type and stays limited to documents.
  if ((state->positive_types &
       (mask::kAllNetworkTypes | mask::kTypeDocument)) == 0) {
    filter->mask |= mask::kAllNetworkTypes;
    state->no_positive_type = true;
  }
  return std::nullopt;
}

}  // namespace

// Accepts one or more ASCII letters, digits, "_" or "-". Any byte of a non-ASCII character fails,
// and so does the empty value.
bool is_valid_option_value(std::string_view value) {
  if (value.empty()) return false;
  for (char c : value) {
    const bool ok = base::IsAsciiAlphaNumeric(c) || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

// The switch has no default, so each new error needs its own line here; "unknown" is left for a
// value outside the enumeration.
std::string_view network_line_error_name(NetworkLineError error) {
  switch (error) {
    case NetworkLineError::kUnsupportedOption: return "unsupported-option";
    case NetworkLineError::kBadfilterNegated: return "badfilter-negated";
    case NetworkLineError::kImportantNegated: return "important-negated";
    case NetworkLineError::kMatchCaseNegated: return "match-case-negated";
    case NetworkLineError::kTagNegated: return "tag-negated";
    case NetworkLineError::kRedirectNegated: return "redirect-negated";
    case NetworkLineError::kRedirectValueEmpty: return "redirect-value-empty";
    case NetworkLineError::kRemoveparamNegated: return "removeparam-negated";
    case NetworkLineError::kRemoveparamValueEmpty: return "removeparam-value-empty";
    case NetworkLineError::kRemoveparamValueInvalid: return "removeparam-value-invalid";
    case NetworkLineError::kGenerichideNegated: return "generichide-negated";
    case NetworkLineError::kDocumentNegated: return "document-negated";
    case NetworkLineError::kCspWithResourceType: return "csp-with-resource-type";
    case NetworkLineError::kSeveralModifierOptions: return "several-modifier-options";
    case NetworkLineError::kMatchCaseWithoutRegex: return "match-case-without-regex";
    case NetworkLineError::kHostnameNotConvertible: return "hostname-not-convertible";
    case NetworkLineError::kGenerichideWithoutException: return "generichide-without-exception";
    case NetworkLineError::kRemoveparamInException: return "removeparam-in-exception";
  }
  return "unknown";
}

// Works on views and copies text only into the returned filter, so `line` need only live for the
// call. "||Ads.Example.com/x$script" becomes the host "ads.example.com" and the pattern "/x",
// anchored to the host's end, for scripts only.
NetworkFilterResult parse_network_filter(std::string_view line,
                                         LineRetention retention) {
  NetworkFilter filter;

  // 1. Exception prefix.
  const bool exception = line.size() >= 2 && line[0] == '@' && line[1] == '@';
  size_t start = exception ? 2 : 0;
  size_t end = line.size();

  // 2. Options after the last "$".
  std::vector<NetworkOption> options;
  bool has_options = false;
  // The last "$" counts, so an earlier one stays in the pattern: "a$b$image" has the pattern
  // "a$b".
  const size_t dollar = line.rfind('$');
  if (dollar != std::string_view::npos) {
    // "@@" holds no "$", so the options never start inside the prefix.
    end = dollar;
    has_options = true;
    bool failed = false;
    const NetworkLineError error =
        ReadOptions(line.substr(dollar + 1), &options, &failed);
    if (failed) return error;
  }

  // 3. Anchor kind.
  enum class Anchor { kNone, kLeft, kHostname } anchor = Anchor::kNone;
  // The double bar is tested first, or its first bar would be taken for a left anchor.
  if (end - start >= 2 && line[start] == '|' && line[start + 1] == '|') {
    anchor = Anchor::kHostname;
    start += 2;
  } else if (end > start && line[start] == '|') {
    anchor = Anchor::kLeft;
    start += 1;
  }

  // 4. Trailing "|".
  bool right_bar = false;
  // A lone "|" was used up as the left anchor, so `end > start` keeps it from being counted twice.
  if (end > start && line[end - 1] == '|') {
    --end;
    right_bar = true;
  }

  // 5. Start value of the mask.
  filter.mask = mask::kSchemeHttp | mask::kSchemeHttps | mask::kThirdParty |
                mask::kFirstParty;
  if (exception) filter.mask |= mask::kException;

  // 6. Options: collection checks, effects and type defaults.
  OptionState state;
  if (has_options) {
    if (auto error = ApplyOptions(options, &filter, &state)) return *error;
  } else {
    // The same defaults ApplyOptions() gives to options that name no type.
    filter.mask |= mask::kAllNetworkTypes;
    state.no_positive_type = true;
  }

  // 7. Anchor bits.
  if (anchor == Anchor::kHostname) filter.mask |= mask::kHostnameAnchor;
  if (anchor == Anchor::kLeft) filter.mask |= mask::kLeftAnchor;
  // `right_bar` is still needed after this: step 10 sets the same bit for a closing "^", and step
  // 15 must tell the two apart.
  if (right_bar) filter.mask |= mask::kRightAnchor;

  std::string_view pattern = line.substr(start, end - start);

  // 8. Wildcard characters.
  if (HoldsWildcardChars(pattern)) {
    filter.mask |= mask::kPatternWildcard;
  } else {
    filter.mask &= ~mask::kPatternWildcard;
  }

  // 9. Complete regular expression between slashes.
  if (pattern.size() > 1 && pattern.front() == '/' && pattern.back() == '/') {
    filter.mask |= mask::kFullRegex;
  } else if (filter.mask & mask::kMatchCase) {
    return NetworkLineError::kMatchCaseWithoutRegex;
  }

  // 10. Host name of a "||" pattern.
  std::string_view hostname;
  if (anchor == Anchor::kHostname) {
    if (HoldsWildcardChars(pattern)) {
      MatchSpan span;
      const bool found = find_first(host_anchor_end_expression(), pattern, &span);
      // The host text ends where the expression matches, or takes up the whole pattern. In
      // "example.com^ads" the cut is at 11, which leaves "^ads" as the rest.
      const size_t cut = found ? span.begin : pattern.size();
      // A host that stops at "*" may go on inside its label, as "cdn" does in "cdn12".
      if (cut < pattern.size() && pattern[cut] == '*') {
        filter.mask |= mask::kHostnameWildcard;
      }
      hostname = pattern.substr(0, cut);
      const std::string_view rest = pattern.substr(cut);
      // A lone "^" says only that the host ends here. The right anchor expresses that without a
      // pattern, so "||example.com^" needs no expression.
      if (rest == "^") {
        filter.mask &= ~mask::kPatternWildcard;
        filter.mask |= mask::kRightAnchor;
        pattern = std::string_view();
      } else {
        // Any other rest has to follow the host directly, hence the left anchor.
        pattern = rest;
        filter.mask |= mask::kLeftAnchor;
        if (!HoldsWildcardChars(rest)) filter.mask &= ~mask::kPatternWildcard;
      }
    } else {
      // The slash stays with the pattern: "example.com/ads" splits into "example.com" and "/ads".
      const size_t slash = pattern.find('/');
      if (slash == std::string_view::npos) {
        hostname = pattern;
        pattern = std::string_view();
      } else {
        hostname = pattern.substr(0, slash);
        pattern = pattern.substr(slash);
        filter.mask |= mask::kLeftAnchor;
      }
    }
  }

  // 11. One trailing and one leading "*".
  if (!pattern.empty() && pattern.back() == '*') pattern.remove_suffix(1);
  // After a leading star the text may start anywhere, so the left anchor goes: "||example.com*ads"
  // looks for "ads" without tying it to the host's end. One star is removed at each end, so
  // "**ads" keeps "*ads".
  if (!pattern.empty() && pattern.front() == '*') {
    pattern.remove_prefix(1);
    filter.mask &= ~mask::kLeftAnchor;
  }

  // 12. Scheme-only patterns.
  if (filter.mask & mask::kLeftAnchor) {
    bool scheme_only = true;
    if (pattern == "ws://") {
      filter.mask &= ~(mask::kSchemeHttp | mask::kSchemeHttps);
      filter.mask |= mask::kTypeWebsocket;
    } else if (pattern == "http://") {
      filter.mask &= ~mask::kSchemeHttps;
    } else if (pattern == "https://") {
      filter.mask &= ~mask::kSchemeHttp;
    } else if (pattern != "http*://") {
      scheme_only = false;
    }
    if (scheme_only) {
      pattern = std::string_view();
      filter.mask &= ~mask::kLeftAnchor;
    }
  }

  // 13. Pattern text.
  if (!pattern.empty()) {
    // Text is kept as written under match-case, which step 9 allows only for expressions. Other
    // expressions are lowercased around their escapes, plain text throughout.
    std::string text = (filter.mask & mask::kMatchCase) ? std::string(pattern)
                       : (filter.mask & mask::kFullRegex) ? LowercaseExpression(pattern)
                                                          : ascii_lowercase(pattern);
    // Asked again because step 11 may have removed the last wildcard: "ads*" is now the plain text
    // "ads".
    if (HoldsWildcardChars(text)) {
      filter.mask |= mask::kPatternWildcard;
    } else {
      filter.mask &= ~mask::kPatternWildcard;
    }
    filter.filter = FilterPattern::Simple(std::move(text));
  }

  // 14. Host name text.
  if (filter.mask & mask::kHostnameAnchor) {
    while (hostname.size() >= 4 && hostname.substr(0, 4) == "www.") {
      hostname.remove_prefix(4);
    }
    std::string host = unicode_lowercase(hostname);
    // A host outside ASCII is stored in its IDNA form; one that cannot be converted refuses the
    // whole line.
    if (!is_ascii(host)) {
      std::optional<std::string> ascii = idna_to_ascii(host);
      if (!ascii) return NetworkLineError::kHostnameNotConvertible;
      host = std::move(*ascii);
    }
    filter.hostname = std::move(host);
  }

  // 15. Generic-hide and removeparam checks, document default, negated types.
  if (filter.mask & mask::kGenerichide) {
    // Checked here because ReadOptions() does not see the "@@" prefix.
    if (!exception) return NetworkLineError::kGenerichideWithoutException;
  }
  if (filter.mask & mask::kRemoveParam) {
    if (exception) return NetworkLineError::kRemoveparamInException;
    // Without a named type, parameters are removed from documents as well: "removeparam=x" covers
    // them, "removeparam=x,image" covers images only.
    if (state.no_positive_type) {
      filter.mask |= mask::kAllNetworkTypes | mask::kTypeDocument;
    }
  }
  // A filter for a whole host also covers documents, as "||example.com^" does. Naming or negating
  // a type prevents this, and so does a written "|" at the end.
  if (state.no_positive_type &&
      (state.negative_types & (mask::kAllNetworkTypes | mask::kTypeDocument)) == 0 &&
      filter.has(mask::kHostnameAnchor | mask::kRightAnchor) && !right_bar) {
    filter.mask |= mask::kAllNetworkTypes | mask::kTypeDocument;
  }
  // Must follow every default above, or "removeparam=x,~image" would get images back.
  filter.mask &= ~state.negative_types;

  // 16. Identity of the line.
  filter.id = seahash(line);
  // The raw line is kept in the options box, so kKeep makes one even for a filter without options.
  if (retention == LineRetention::kKeep) filter.options().raw_line = std::string(line);
  return filter;
}

}  // namespace adblock
