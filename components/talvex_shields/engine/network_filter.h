// NetworkFilter: the parsed form of one network filter line (a rule that
// blocks, excepts, redirects, adds CSP directives or removes query
// parameters), with its option mask and the hashes it is matched by.
//
// Immutable once built. Lists hold filters through shared pointers so that
// one filter can sit in several buckets and lists.
#ifndef COMPONENTS_TALVEX_SHIELDS_ENGINE_NETWORK_FILTER_H_
#define COMPONENTS_TALVEX_SHIELDS_ENGINE_NETWORK_FILTER_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "components/talvex_shields/engine/compact_fields.h"

namespace adblock {

// Bits of NetworkFilter::mask. The values are part of the serialized engine
// format and never change.
namespace mask {
inline constexpr uint32_t kTypeImage = 1u << 0;
inline constexpr uint32_t kTypeMedia = 1u << 1;
inline constexpr uint32_t kTypeObject = 1u << 2;
inline constexpr uint32_t kTypeOther = 1u << 3;
inline constexpr uint32_t kTypePing = 1u << 4;
inline constexpr uint32_t kTypeScript = 1u << 5;
inline constexpr uint32_t kTypeStylesheet = 1u << 6;
inline constexpr uint32_t kTypeSubdocument = 1u << 7;
inline constexpr uint32_t kTypeWebsocket = 1u << 8;
inline constexpr uint32_t kTypeXhr = 1u << 9;
inline constexpr uint32_t kTypeFont = 1u << 10;
inline constexpr uint32_t kSchemeHttp = 1u << 11;
inline constexpr uint32_t kSchemeHttps = 1u << 12;
inline constexpr uint32_t kImportant = 1u << 13;
inline constexpr uint32_t kMatchCase = 1u << 14;
inline constexpr uint32_t kRemoveParam = 1u << 15;
inline constexpr uint32_t kThirdParty = 1u << 16;
inline constexpr uint32_t kFirstParty = 1u << 17;
// The pattern holds "*" or "^" and is matched through its expression form.
inline constexpr uint32_t kPatternWildcard = 1u << 18;
inline constexpr uint32_t kLeftAnchor = 1u << 19;
inline constexpr uint32_t kRightAnchor = 1u << 20;
inline constexpr uint32_t kHostnameAnchor = 1u << 21;
inline constexpr uint32_t kException = 1u << 22;
inline constexpr uint32_t kCsp = 1u << 23;
// The pattern is a complete regular expression written between slashes.
inline constexpr uint32_t kFullRegex = 1u << 24;
inline constexpr uint32_t kTypeCspReport = 1u << 25;
inline constexpr uint32_t kRedirect = 1u << 26;
inline constexpr uint32_t kBadfilter = 1u << 27;
inline constexpr uint32_t kHostnameWildcard = 1u << 28;
inline constexpr uint32_t kTypeDocument = 1u << 29;
inline constexpr uint32_t kGenerichide = 1u << 30;
inline constexpr uint32_t kRedirectBlocks = 1u << 31;

// Bits 0 to 10: the eleven network request types.
inline constexpr uint32_t kAllNetworkTypes = (1u << 11) - 1;
}  // namespace mask

// The pattern of a filter: none (matches every URL), one text, or several
// alternative texts (made by list optimisation or read from a stored engine).
struct FilterPattern {
  enum class Kind : uint8_t { kEmpty, kSimple, kAnyOf };
  CompactTextList texts;  // one for kSimple, several for kAnyOf
  Kind kind = Kind::kEmpty;  // last: a record's next field fills the padding

  static FilterPattern Empty() { return {}; }
  static FilterPattern Simple(std::string text);
  static FilterPattern AnyOf(std::vector<std::string> texts);

  bool operator==(const FilterPattern&) const = default;
};

// The fields few filters set, kept together behind one pointer.
struct NetworkFilterOptions {
  BoxedOptional<std::vector<uint64_t>> opt_domains;  // ascending
  BoxedOptional<std::vector<uint64_t>> opt_not_domains;  // ascending
  BoxedOptional<uint64_t> opt_domains_union;
  BoxedOptional<uint64_t> opt_not_domains_union;
  // The value of the one redirect, redirect-rule, csp or removeparam option.
  BoxedOptional<std::string> modifier_value;
  BoxedOptional<std::string> tag;
  BoxedOptional<std::string> raw_line;  // kept only in debug parsing

  bool operator==(const NetworkFilterOptions&) const = default;
};

// Field order and types keep the record small (40 bytes): the engine holds
// one per list line, and most lines set only a host name. What a match
// reads (pattern, mask, host name, and whether there are rare options) lies
// in the first 24 bytes, the box only when there is one, the id only for
// expressions.
struct NetworkFilter {
  // The mask lies in the pattern's padding, after has_options_.
  [[no_unique_address]] FilterPattern filter;

 private:
  // Whether options_ was made: a filter without rare fields answers their
  // readers without loading the box pointer (it may be set while options_
  // is not, in a filter moved from).
  bool has_options_ = false;

 public:
  uint32_t mask = 0;
  CompactText hostname;

 private:
  BoxedOptional<NetworkFilterOptions> options_;

 public:
  uint64_t id = 0;  // SeaHash of the whole line

  // Whether any rare field may be set (false: every one is absent).
  bool has_options() const { return has_options_; }
  const BoxedOptional<std::vector<uint64_t>>& opt_domains() const { return read().opt_domains; }
  const BoxedOptional<std::vector<uint64_t>>& opt_not_domains() const {
    return read().opt_not_domains;
  }
  const BoxedOptional<uint64_t>& opt_domains_union() const { return read().opt_domains_union; }
  const BoxedOptional<uint64_t>& opt_not_domains_union() const {
    return read().opt_not_domains_union;
  }
  const BoxedOptional<std::string>& modifier_value() const { return read().modifier_value; }
  const BoxedOptional<std::string>& tag() const { return read().tag; }
  const BoxedOptional<std::string>& raw_line() const { return read().raw_line; }

  // The rarely set fields, for writing: made on first use. A reader that
  // may set none calls drop_unset_options() once it is done.
  NetworkFilterOptions& options() {
    has_options_ = true;
    return options_ ? *options_ : options_.emplace();
  }
  void drop_unset_options() {
    if (options_ && *options_ == kNoOptions) options_.reset();
    has_options_ = options_.has_value();
  }

  bool is_exception() const { return mask & mask::kException; }
  bool is_important() const { return mask & mask::kImportant; }
  bool is_redirect() const { return mask & mask::kRedirect; }
  bool is_csp() const { return mask & mask::kCsp; }
  bool is_removeparam() const { return mask & mask::kRemoveParam; }
  bool is_generichide() const { return mask & mask::kGenerichide; }
  bool is_badfilter() const { return mask & mask::kBadfilter; }
  bool has(uint32_t bits) const { return (mask & bits) == bits; }

  friend bool operator==(const NetworkFilter& a, const NetworkFilter& b) {
    return a.filter == b.filter && a.mask == b.mask && a.hostname == b.hostname &&
           a.id == b.id && a.read() == b.read();
  }

 private:
  static inline const NetworkFilterOptions kNoOptions{};

  const NetworkFilterOptions& read() const {
    return has_options_ && options_ ? *options_ : kNoOptions;
  }
};

// Identity of a filter's parsed fields, used to let a badfilter cancel the
// filter it names. Absent fields add nothing. Wrapping 64-bit arithmetic.
uint64_t filter_identity_hash(std::optional<std::string_view> modifier_value,
                              uint32_t mask,
                              std::optional<std::string_view> pattern,
                              std::optional<std::string_view> hostname,
                              const BoxedOptional<std::vector<uint64_t>>& domains,
                              const BoxedOptional<std::vector<uint64_t>>& not_domains);

// filter_identity_hash() of `filter` with the given mask; an AnyOf pattern is
// hashed as its texts joined by "|".
uint64_t network_filter_identity(const NetworkFilter& filter, uint32_t mask);

// The filters as one block that lists share: no spare slots, and the host
// names and pattern texts moved into one text pool held with the filters.
std::shared_ptr<std::vector<NetworkFilter>> make_filter_arena(std::vector<NetworkFilter> filters);

// A deep copy (every text and list copied).
NetworkFilter network_filter_copy(const NetworkFilter& filter);

// The text form used in match reports: raw_line, else "NetworkFilter".
std::string network_filter_debug_fmt(const NetworkFilter& filter);

// Sorts ascending (stable); nothing for an empty list.
std::optional<std::vector<uint64_t>> sorted_hash_list(std::vector<uint64_t> hashes);

// Hashes of `text[0..end]` and of its dot-suffixes that start at or before
// `start` (registrable part first, then longer ones), as the cosmetic rules'
// host and entity lists were hashed. Empty when `end` is 0.
std::vector<uint64_t> hostname_suffix_hashes(std::string_view text, size_t end,
                                             size_t start);

}  // namespace adblock

#endif  // COMPONENTS_TALVEX_SHIELDS_ENGINE_NETWORK_FILTER_H_
