/*
 * Sorts parsed filters into separate lists and searches those lists to answer request checks. A
 * request's source host hashes and URL tokens serve as keys; a table of key slots first tells
 * which of the smaller lists can hold one of them, so the others are skipped. That table is
 * derived from the lists and must be rebuilt whenever one of them is replaced. Checks share the
 * regex store and one scratch vector, so they run one at a time under a scope guard. The filters
 * they return are pointers into the lists, which enabling other tags can invalidate.
 */
#include "components/talvex_shields/engine/network_blocker.h"

#include <algorithm>
#include <charconv>
#include <unordered_set>

#include "base/logging.h"
#include "components/talvex_shields/engine/resources.h"

namespace adblock {
namespace {

// Accepts a decimal int32 that fills the whole text, with at most one sign: "5" and "+5" give 5,
// "-5" gives -5, while "5x", "" and out-of-range numbers give nothing.
std::optional<int32_t> ParsePriority(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  // std::from_chars takes a "-" but no "+", so a single "+" is stepped over here.
  if (*begin == '+') ++begin;  // a leading "+" is a sign too
  // Rejects a lone "+", "++5" and "+-5"; without the last test from_chars would read "+-5" as -5.
  // The end is tested first, before the character is read.
  if (begin == end || *begin == '+' || (*begin == '-' && text.front() == '+')) {
    return std::nullopt;
  }
  int32_t value = 0;
  const auto [stop, error] = std::from_chars(begin, end, value);
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::string> MatchOutcome::exception_text() const {
  if (!exception) return std::nullopt;
  return network_filter_debug_fmt(*exception);
}

std::optional<std::string> MatchOutcome::filter_text() const {
  if (!filter) return std::nullopt;
  return network_filter_debug_fmt(*filter);
}

// Guard object for one check. The destructor clears the flag on every return path, so early
// returns in the checks need no release of their own.
class NetworkBlocker::CheckScope {
 public:
  explicit CheckScope(NetworkBlocker* blocker) : blocker_(blocker) {
    // The regex store is held exclusively by one check at a time.
    CHECK(!blocker_->in_check_) << "NetworkBlocker re-entered";
    blocker_->in_check_ = true;
    blocker_->regexes_.Cleanup();
  }
  ~CheckScope() { blocker_->in_check_ = false; }

 private:
  NetworkBlocker* blocker_;
};

// Works in two passes, because a badfilter may stand before or after the filter it cancels: all
// cancelled identities must be known before any filter is placed.
NetworkBlocker::NetworkBlocker(std::vector<NetworkFilter> filters,
                               ListOptimization optimization)
    : optimization_(optimization) {
  // 1. The identities that badfilters cancel.
  std::unordered_set<uint64_t> cancelled;
  // Only a filter with the mask of some badfilter can have its identity.
  std::unordered_set<uint32_t> cancelled_masks;
  for (const NetworkFilter& filter : filters) {
    if (filter.is_badfilter()) {
      // Without its badfilter bit the mask equals that of the filter it names.
      // "||imp.example^$important,badfilter" therefore leaves a plain "||imp.example^" alone: the
      // important bit makes the masks differ.
      const uint32_t named_mask = filter.mask & ~mask::kBadfilter;
      cancelled.insert(network_filter_identity(filter, named_mask));
      cancelled_masks.insert(named_mask);
    }
  }
  std::vector<NetworkFilter> csp, exceptions, importants, redirects, param_removals,
      plain, generic_hide;
  plain.reserve(filters.size());
  exceptions.reserve(filters.size() / 8);
  for (NetworkFilter& filter : filters) {
    // 2. Badfilters and the filters they name are dropped.
    if (filter.is_badfilter()) continue;
    // The mask lookup goes first so that the identity is computed only for filters that could be
    // cancelled.
    if (!cancelled.empty() && cancelled_masks.count(filter.mask) &&
        cancelled.count(network_filter_identity(filter, filter.mask))) {
      continue;
    }
    // 3. Every redirect filter is also kept in the redirect list.
    if (filter.is_redirect()) redirects.push_back(network_filter_copy(filter));
    // 4. The first list whose condition the filter meets.
    if (filter.is_csp()) {
      // The order of these tests decides the list. CSP, parameter and generic-hide filters are
      // taken before the exception test, so their "@@" forms stay in the same list as the rules
      // they modify.
      csp.push_back(std::move(filter));
    } else if (filter.is_removeparam()) {
      param_removals.push_back(std::move(filter));
    } else if (filter.is_generichide()) {
      generic_hide.push_back(std::move(filter));
    } else if (filter.is_exception()) {
      // Tested before importance, so an exception marked important is still an exception and never
      // lands among the importants.
      exceptions.push_back(std::move(filter));
    } else if (filter.is_important()) {
      importants.push_back(std::move(filter));
    } else if (filter.is_redirect() || !filter.tag()) {
      // A redirect-only filter does not block by itself.
      if (!filter.is_redirect() || (filter.mask & mask::kRedirectBlocks)) {
        // Reached by untagged filters and by redirect filters, tagged or not. A redirect filter
        // enters only with the blocking bit: "$redirect=x" blocks, "$redirect-rule=x" lives in the
        // redirect list alone.
        plain.push_back(std::move(filter));
      }
    } else {
      // Kept aside, not searched: SetEnabledTags copies from here into the list that checks use.
      tagged_filters_all_.push_back(std::move(filter));
    }
  }
  filters.clear();
  // 5. The lists.
  csp_ = NetworkFilterList(std::move(csp), optimization);
  exceptions_ = NetworkFilterList(std::move(exceptions), optimization);
  importants_ = NetworkFilterList(std::move(importants), optimization);
  redirects_ = NetworkFilterList(std::move(redirects), optimization);
  param_removals_ = NetworkFilterList(std::move(param_removals), ListOptimization::kOff);
  filters_ = NetworkFilterList(std::move(plain), optimization);
  generic_hide_ = NetworkFilterList(std::move(generic_hide), optimization);
  tagged_filters_all_.shrink_to_fit();
  // Must follow the list assignments, since it reads their keys. The tagged list is still empty
  // here and gets its bits in SetEnabledTags.
  UpdateSmallListKeys();
}

// Takes ready lists without sorting or cancelling anything. The tagged list starts empty even if
// tagged filters were stored, until SetEnabledTags is called.
NetworkBlocker::NetworkBlocker(Lists lists, ListOptimization optimization)
    : tagged_filters_all_(std::move(lists.tagged_filters_all)),
      csp_(std::move(lists.csp)),
      exceptions_(std::move(lists.exceptions)),
      importants_(std::move(lists.importants)),
      redirects_(std::move(lists.redirects)),
      param_removals_(std::move(lists.param_removals)),
      filters_(std::move(lists.filters)),
      generic_hide_(std::move(lists.generic_hide)),
      optimization_(optimization) {
  // The key table is not part of the stored lists, and a check indexes it without testing its
  // size, so it has to be built here too.
  UpdateSmallListKeys();
}

NetworkBlocker::~NetworkBlocker() = default;

namespace {

constexpr size_t kSmallListSlots = 1 << 14;

// Keys are hashes whose top bits depend on every byte of their text: those
// bits name the slot as they are.
inline uint64_t SmallListSlot(uint64_t key) {
  // Ties the shift below to the table size: a 64-bit key shifted right by 50 leaves 14 bits, so
  // slots run from 0 to 16383 and always fit.
  static_assert(kSmallListSlots == 1 << 14);
  return key >> (64 - 14);
}

}  // namespace

// Rebuilds the table from nothing. Different keys can share a slot, so a set bit means only that a
// list may hold the key, while a clear bit proves that it does not.
void NetworkBlocker::UpdateSmallListKeys() {
  small_list_masks_.assign(kSmallListSlots, 0);
  small_lists_with_fallback_ = 0;
  const std::pair<const NetworkFilterList*, uint8_t> lists[] = {
      {&importants_, kImportantsList},
      {&filters_tagged_, kTaggedList},
      {&redirects_, kRedirectsList},
      {&param_removals_, kParamRemovalsList},
      {&exceptions_, kExceptionsList}};
  for (const auto& [list, bit] : lists) {
    for (uint64_t key : list->Keys()) {
      // Key 0 is the bucket of filters without a usable key. It is recorded apart because no
      // request key leads to it, yet every request must search it.
      if (key == 0) {
        small_lists_with_fallback_ |= bit;
        continue;
      }
      small_list_masks_[SmallListSlot(key)] |= bit;
    }
  }
}

// Walks the source host hashes before the URL tokens; that order is kept in `found` and decides
// which filter a search meets first.
inline __attribute__((always_inline)) uint8_t NetworkBlocker::SmallListsFor(
    const Request& request, std::span<const uint64_t> tokens, uint64_t (&token_set)[4],
    SmallListKeys* found) const {
  uint8_t lists = small_lists_with_fallback_;
  const uint8_t* const masks = small_list_masks_.data();
  // Most keys are in no small list: the walk tests only the slot, and
  // noting a key is off its path.
  auto note = [&](uint64_t key, uint8_t key_lists) __attribute__((always_inline)) {
    // Another key may share slot 0, so the 0 among the tokens can get this far. Its lists are
    // already in the result, and SmallListKeysFor adds the 0 itself.
    if (key == 0) return;  // the fallback is searched apart
    lists |= key_lists;
    // The list bits were added above, so the result stays complete even when the 17th key no
    // longer fits; only the noted keys are then partial.
    if (found->count == SmallListKeys::kMax) {
      found->overflow = true;
      return;
    }
    found->keys[found->count] = key;
    found->lists[found->count] = key_lists;
    ++found->count;
  };
  if (request.has_source_host_hashes) {
    for (const uint64_t hash : request.source_host_hashes) {
      const uint8_t key_lists = masks[SmallListSlot(hash)];
      if (key_lists) [[unlikely]] note(hash, key_lists);
    }
  }
  uint64_t set[4] = {};
  for (const uint64_t token : tokens) {
    const uint8_t key_lists = masks[SmallListSlot(token)];
    if (key_lists) [[unlikely]] note(token, key_lists);
    RequestTokens::AddToSet(token, set);
  }
  // Filled even when no small list is hit, because the search of the plain list uses this set as
  // well.
  std::copy(std::begin(set), std::end(set), std::begin(token_set));
  return lists;
}

inline __attribute__((always_inline)) RequestTokens NetworkBlocker::SmallListKeysFor(
    SmallList list, const SmallListKeys& found, const RequestTokens& url,
    uint64_t (&buffer)[SmallListKeys::kMax + 1]) const {
  // With an overflow the noted keys are incomplete, and searching by them could miss a filter.
  if (found.overflow) return url;
  size_t count = 0;
  for (size_t i = 0; i < found.count; ++i) {
    // Slots are shared, so a key passed on here may not be in the list after all; that costs a
    // lookup, not a wrong match.
    if (found.lists[i] & list) buffer[count++] = found.keys[i];
  }
  // The fallback bucket last, as the URL's tokens end with it.
  buffer[count++] = 0;
  return RequestTokens::WithKeysInsteadOfSources(std::span<const uint64_t>(buffer, count), url);
}

// Blocking, redirecting and rewriting are separate answers: a redirect-rule can set `redirect_url`
// while `hit` stays false, and an exception to the block clears neither URL.
MatchOutcome NetworkBlocker::CheckNetworkRequest(
    const Request& request, const ResourceStorage& resources,
    MatchedRule matched_rule, ForceCheckExceptions force_check_exceptions) {
  // 1. The regex store's periodic cleanup runs for every call.
  CheckScope scope(this);
  // An unsupported request returns this fresh outcome, so `hit` is false even when an earlier
  // engine matched.
  MatchOutcome outcome;
  // 2. Unsupported schemes are never matched.
  if (!request.supported) return outcome;
  // 3. The request's tokens.
  const std::span<const uint64_t> tokens = request.UrlTokens();

  // The small lists that may hold one of the request's keys.
  uint64_t token_set[4];
  SmallListKeys small_keys;
  // Also fills `token_set`, which the next line needs, so this call has to come first.
  const uint8_t small_lists = SmallListsFor(request, tokens, token_set, &small_keys);
  const RequestTokens keys = RequestTokens::FromUrlTokensAndSet(tokens, token_set);
  uint64_t small_key_buffer[SmallListKeys::kMax + 1];
  // 4. Important filters first.
  const NetworkFilter* blocking =
      (small_lists & kImportantsList)
          ? importants_.Check(request,
                              SmallListKeysFor(kImportantsList, small_keys, keys,
                                               small_key_buffer),
                              no_tags_, &regexes_)
          : nullptr;
  // An earlier match makes the ordinary search needless, but the importants were still searched
  // above: a match there overrides exceptions, an earlier engine's match does not.
  const bool previously_matched = matched_rule == MatchedRule::kYes;
  // 5. Tagged, then plain filters.
  if (!blocking && !previously_matched) {
    if (small_lists & kTaggedList) {
      blocking = filters_tagged_.Check(
          request, SmallListKeysFor(kTaggedList, small_keys, keys, small_key_buffer),
          enabled_tags_, &regexes_);
    }
    // The plain list has no bits in the key table and is searched with all keys.
    if (!blocking) blocking = filters_.Check(request, keys, no_tags_, &regexes_);
  }
  // 6. Exceptions, when they can change the answer.
  const bool important = blocking && blocking->is_important();
  const NetworkFilter* exception = nullptr;
  if (!important &&
      (blocking || previously_matched ||
       force_check_exceptions == ForceCheckExceptions::kYes)) {
    if (small_lists & kExceptionsList) {
      // Searched with the enabled tags, so a tagged exception counts only while its tag is on. The
      // importants are searched with no tags, so a tagged important filter never matches.
      exception = exceptions_.Check(
          request, SmallListKeysFor(kExceptionsList, small_keys, keys, small_key_buffer),
          enabled_tags_, &regexes_);
    }
  }

  // 7. Redirects: the highest priority among those no exception cancels.
  collected_.clear();
  if (small_lists & kRedirectsList) {
    redirects_.CheckAll(request,
                        SmallListKeysFor(kRedirectsList, small_keys, keys, small_key_buffer),
                        no_tags_, &regexes_, &collected_);
  }
  if (!collected_.empty()) {
    std::vector<std::string_view> cancelled;
    for (const NetworkFilter* filter : collected_) {
      // An exception cancels by its whole value, priority included: "res:5" leaves a plain "res"
      // standing. An exception without a value cancels nothing here.
      if (filter->is_exception() && filter->modifier_value()) {
        cancelled.push_back(*filter->modifier_value());
      }
    }
    std::optional<std::string_view> chosen;
    int32_t chosen_priority = 0;
    for (const NetworkFilter* filter : collected_) {
      if (filter->is_exception() || !filter->modifier_value()) continue;
      const std::string_view value = *filter->modifier_value();
      bool is_cancelled = false;
      for (std::string_view text : cancelled) is_cancelled |= text == value;
      if (is_cancelled) continue;
      std::string_view name = value;
      int32_t priority = 0;
      // Only a valid number after the last colon is a priority: "other:10" is "other" at 10, while
      // "x:y" stays the full name "x:y" at 0.
      const size_t colon = value.rfind(':');
      if (colon != std::string_view::npos) {
        if (auto parsed = ParsePriority(value.substr(colon + 1))) {
          name = value.substr(0, colon);
          priority = *parsed;
        }
      }
      // The strict comparison keeps the first found among equals. Testing `chosen` first lets a
      // lone negative priority win against the initial 0.
      if (!chosen || priority > chosen_priority) {
        chosen = name;
        chosen_priority = priority;
      }
    }
    if (chosen) {
      // Only the winner is looked up. If it is absent, needs a permission, or is a template or
      // function resource, there is no redirect; no lower priority is tried, and the block stands.
      const Resource* resource = resources.Get(*chosen);
      if (resource && resource->permission == 0 && !resource->kind.is_template() &&
          resource->kind.mime != MimeType::kFnJavascript) {
        std::string url = "data:";
        url.append(mime_type_text(resource->kind.mime));
        url.append(";base64,");
        // The content is already base64 and is appended as it is.
        url.append(resource->content);
        outcome.redirect_url = std::move(url);
      }
    }
  }

  // 8. Query-parameter removal, unless an important filter blocks.
  if (!important) {
    const std::string_view url = request.url;
    // Only a list that may hold one of the request's keys makes the query
    // worth finding.
    const size_t question =
        (small_lists & kParamRemovalsList) ? url.find('?') : std::string::npos;
    if (question != std::string::npos) {
      // The scratch vector can be reused: the redirect was already copied into the outcome as its
      // own string.
      collected_.clear();
      param_removals_.CheckAll(
          request, SmallListKeysFor(kParamRemovalsList, small_keys, keys, small_key_buffer),
          no_tags_, &regexes_, &collected_);
      if (!collected_.empty()) {
        const size_t hash = url.find('#', question + 1);
        const std::string_view query(
            url.data() + question + 1,
            (hash == std::string::npos ? url.size() : hash) - question - 1);
        // Pieces of the query, each with its key and whether it is removed.
        struct Piece {
          std::string_view text;
          std::string_view key;
          // True only with text after the "=", so "a" and "a=" are never removed.
          bool keyed_with_value = false;
          bool removed = false;
        };
        std::vector<Piece> pieces;
        size_t start = 0;
        // Yields at least one piece, and empty pieces as well ("a=1&&b=2" gives three), so the
        // parts that stay are written back unchanged.
        while (true) {
          const size_t amp = query.find('&', start);
          Piece piece;
          piece.text = query.substr(start, amp == std::string_view::npos
                                               ? std::string_view::npos
                                               : amp - start);
          const size_t eq = piece.text.find('=');
          if (eq != std::string_view::npos) {
            piece.key = piece.text.substr(0, eq);
            piece.keyed_with_value = eq + 1 < piece.text.size();
          }
          pieces.push_back(piece);
          if (amp == std::string_view::npos) break;
          start = amp + 1;
        }
        bool any_removed = false;
        for (const NetworkFilter* filter : collected_) {
          if (!filter->modifier_value()) continue;
          for (Piece& piece : pieces) {
            // Keys are compared exactly, with case: removing "a" from "?A=1&a=2" leaves "?A=1".
            // Each repeated key is marked.
            if (piece.keyed_with_value && piece.key == *filter->modifier_value()) {
              piece.removed = true;
              any_removed = true;
            }
          }
        }
        // Without a removal `rewrite_url` stays unset, so callers never get a rewrite equal to the
        // request's URL.
        if (any_removed) {
          std::string rewritten(url.substr(0, question));
          bool first = true;
          for (const Piece& piece : pieces) {
            if (piece.removed) continue;
            // The first kept piece brings the "?". When all are removed none is written: "p?a=1#f"
            // becomes "p#f".
            rewritten.push_back(first ? '?' : '&');
            rewritten.append(piece.text);
            first = false;
          }
          if (hash != std::string::npos) rewritten.append(url, hash, std::string::npos);
          outcome.rewrite_url = std::move(rewritten);
        }
      }
    }
  }

  // 9. The outcome.
  outcome.hit = !exception && (blocking || previously_matched);
  outcome.important_hit = important;
  outcome.exception = exception;
  outcome.filter = blocking;
  // 10. The scope releases the regex store.
  return outcome;
}

std::optional<std::string> NetworkBlocker::CollectCspDirectives(const Request& request) {
  // 1. Documents and frames only.
  if (request.type != RequestType::kDocument &&
      request.type != RequestType::kSubdocument) {
    return std::nullopt;
  }
  // 2. Cleanup and tokens.
  CheckScope scope(this);
  const RequestTokens keys = RequestTokens::FromUrlTokens(request.UrlTokens());
  // 3. Every matching CSP filter.
  collected_.clear();
  // Collects rules and their exceptions together, as both live in the CSP list. That list is
  // outside the key table, so all keys are used.
  csp_.CheckAll(request, keys, enabled_tags_, &regexes_, &collected_);
  if (collected_.empty()) return std::nullopt;
  // 4. Enabled and disabled directives; an exception without one cancels all.
  std::vector<std::string_view> enabled;
  std::vector<std::string_view> disabled;
  for (const NetworkFilter* filter : collected_) {
    if (!filter->is_csp()) continue;
    if (filter->is_exception()) {
      // Returns at once, dropping directives gathered before it as well as those still to come.
      if (!filter->modifier_value()) return std::nullopt;
      disabled.push_back(*filter->modifier_value());
    } else if (filter->modifier_value()) {
      enabled.push_back(*filter->modifier_value());
    }
  }
  // 5. Enabled minus disabled, each once, joined by commas.
  std::string joined;
  std::vector<std::string_view> written;
  // Keeps match order. With "script-src 'none'" and "img-src 'self'" enabled and the first
  // disabled, the result is "img-src 'self'".
  for (std::string_view directive : enabled) {
    bool skip = false;
    for (std::string_view off : disabled) skip |= off == directive;
    for (std::string_view done : written) skip |= done == directive;
    if (skip) continue;
    if (!joined.empty()) joined.push_back(',');
    joined.append(directive);
    written.push_back(directive);
  }
  // All directives can be cancelled; the caller then gets nothing rather than an empty string.
  if (joined.empty()) return std::nullopt;
  return joined;
}

// Returns null without a match. The pointer leads into the blocker's own list, so the caller does
// not own it.
const NetworkFilter* NetworkBlocker::CheckGenericHide(const Request& request) {
  CheckScope scope(this);
  return generic_hide_.Check(request, RequestTokens::FromUrlTokens(request.UrlTokens()),
                             no_tags_, &regexes_);
}

// Replaces the former set rather than adding to it. Filters that earlier outcomes took from the
// tagged list are no longer valid afterwards.
void NetworkBlocker::SetEnabledTags(TagSet tags) {
  // 1. The new set.
  enabled_tags_ = std::move(tags);
  // 2. Copies of the tagged filters it enables, in list order.
  std::vector<NetworkFilter> enabled;
  for (const NetworkFilter& filter : tagged_filters_all_) {
    if (filter.tag() && enabled_tags_.count(*filter.tag())) {
      // Copied, not moved, so the full set remains for later calls with other tags.
      enabled.push_back(network_filter_copy(filter));
    }
  }
  // 3. The old list's filters are released: their regex entries go too, so
  // a new filter at a reused address never meets a stale expression.
  filters_tagged_.ForEachFilter(
      [](const NetworkFilter& filter, void* regexes) {
        // The callback captures nothing; the regex store reaches it through the untyped context
        // argument.
        static_cast<RegexManager*>(regexes)->Forget(filter);
      },
      &regexes_);
  // Must come after the loop above, which still reads the old filters that this assignment
  // releases.
  filters_tagged_ = NetworkFilterList(std::move(enabled), optimization_);
  // Without this the table would still describe the old tagged list, and checks could skip newly
  // enabled filters.
  UpdateSmallListKeys();
}

size_t NetworkBlocker::EstimateMemoryUsage() const {
  size_t bytes = 0;
  // The lists of a loaded engine image share its tables: each image once.
  const NetworkFilterImage* images[8] = {};
  size_t image_count = 0;
  for (const NetworkFilterList* list : {&csp_, &exceptions_, &importants_, &redirects_,
                                        &param_removals_, &filters_tagged_, &filters_,
                                        &generic_hide_}) {
    bytes += list->EstimateMemoryUsage();
    const NetworkFilterImage* image = list->image();
    // Counts an image on first sight only. Eight lists name at most eight images, so the array
    // cannot overflow.
    if (image && std::find(images, images + image_count, image) == images + image_count) {
      images[image_count++] = image;
      bytes += image->EstimateMemoryUsage();
    }
  }
  return bytes;
}

}  // namespace adblock
