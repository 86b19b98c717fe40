// NetworkBlocker: the network half of an engine. Sorts filters into its
// lists (CSP, exceptions, importants, redirects, parameter removals, tagged,
// plain, generic-hide) and answers, for one request, whether it is blocked,
// excepted, redirected or rewritten, and which CSP directives apply.
//
// Not thread-safe: used from one sequence at a time. Each check holds the
// compiled-regex store exclusively; re-entering is a programming error.
#ifndef COMPONENTS_TALVEX_SHIELDS_ENGINE_NETWORK_BLOCKER_H_
#define COMPONENTS_TALVEX_SHIELDS_ENGINE_NETWORK_BLOCKER_H_

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "components/talvex_shields/engine/network_filter.h"
#include "components/talvex_shields/engine/network_filter_list.h"
#include "components/talvex_shields/engine/regex_manager.h"
#include "components/talvex_shields/engine/request.h"

namespace adblock {

class ResourceStorage;

// The answer of a request check.
struct MatchOutcome {
  // Only the texts' flags are set: a defaulted constructor would clear the
  // texts' whole storage on every check.
  MatchOutcome() : redirect_url(std::nullopt), rewrite_url(std::nullopt) {}

  bool hit = false;            // block: a filter matched (or an earlier
                               // engine did) and no exception applies
  bool important_hit = false;  // the blocking filter is important
  std::optional<std::string> redirect_url;  // "data:" URL of a resource
  std::optional<std::string> rewrite_url;   // URL without removed parameters
  // The deciding filters, valid while the blocker's lists stay as they are:
  // most callers need only the answer, so their texts are made on request.
  const NetworkFilter* exception = nullptr;
  const NetworkFilter* filter = nullptr;  // the blocking filter

  std::optional<std::string> exception_text() const;
  std::optional<std::string> filter_text() const;
};

enum class MatchedRule : bool { kNo = false, kYes = true };
enum class ForceCheckExceptions : bool { kNo = false, kYes = true };

class NetworkBlocker {
 public:
  // The lists as a stored engine holds them (taken over unchanged).
  struct Lists {
    NetworkFilterList csp;
    NetworkFilterList exceptions;
    NetworkFilterList importants;
    NetworkFilterList redirects;
    NetworkFilterList param_removals;
    NetworkFilterList filters;
    NetworkFilterList generic_hide;
    std::vector<NetworkFilter> tagged_filters_all;
  };

  // Sorts `filters` (badfilters cancel the filters they name) into the
  // lists; the lists are merged when `optimization` is on, except the
  // parameter removals.
  NetworkBlocker(std::vector<NetworkFilter> filters, ListOptimization optimization);
  NetworkBlocker(Lists lists, ListOptimization optimization);
  NetworkBlocker(const NetworkBlocker&) = delete;
  NetworkBlocker& operator=(const NetworkBlocker&) = delete;
  ~NetworkBlocker();

  MatchOutcome CheckNetworkRequest(const Request& request,
                                   const ResourceStorage& resources,
                                   MatchedRule matched_rule,
                                   ForceCheckExceptions force_check_exceptions);

  // The CSP directives for a document or frame request, joined by commas;
  // nothing when none apply.
  std::optional<std::string> CollectCspDirectives(const Request& request);

  // The first generic-hide exception that matches `request`.
  const NetworkFilter* CheckGenericHide(const Request& request);

  // Installs `tags` and rebuilds the tagged list from them.
  void SetEnabledTags(TagSet tags);
  const TagSet& enabled_tags() const { return enabled_tags_; }

  RegexManager& regex_manager() { return regexes_; }
  const RegexManager& regex_manager() const { return regexes_; }

  const NetworkFilterList& csp() const { return csp_; }
  const NetworkFilterList& exceptions() const { return exceptions_; }
  const NetworkFilterList& importants() const { return importants_; }
  const NetworkFilterList& redirects() const { return redirects_; }
  const NetworkFilterList& param_removals() const { return param_removals_; }
  const NetworkFilterList& filters_tagged() const { return filters_tagged_; }
  const NetworkFilterList& filters() const { return filters_; }
  const NetworkFilterList& generic_hide() const { return generic_hide_; }
  const std::vector<NetworkFilter>& tagged_filters_all() const {
    return tagged_filters_all_;
  }
  bool optimizations_enabled() const { return optimization_ == ListOptimization::kOn; }

  size_t EstimateMemoryUsage() const;

 private:
  // Holds the regex store and one token buffer for the length of a check.
  class CheckScope;

  std::vector<NetworkFilter> tagged_filters_all_;
  NetworkFilterList csp_;
  NetworkFilterList exceptions_;
  NetworkFilterList importants_;
  NetworkFilterList redirects_;
  NetworkFilterList param_removals_;
  NetworkFilterList filters_tagged_;
  NetworkFilterList filters_;
  NetworkFilterList generic_hide_;
  TagSet enabled_tags_;
  // The tags of the lists whose filters carry none.
  const TagSet no_tags_;
  RegexManager regexes_;
  ListOptimization optimization_;
  bool in_check_ = false;
  // The keys of the lists that checks search besides `filters_`
  // (importants, tagged, redirects, parameter removals, exceptions): a list
  // none of a request's keys can be in is not searched, and one that may
  // hold some is searched by those only.
  enum SmallList : uint8_t {
    kImportantsList = 1 << 0,
    kTaggedList = 1 << 1,
    kRedirectsList = 1 << 2,
    kParamRemovalsList = 1 << 3,
    kExceptionsList = 1 << 4,
  };
  void UpdateSmallListKeys();
  // The request's keys (source host hashes, then URL tokens) that may be
  // in a small list, in order, each with the SmallList bits of the lists
  // that may hold it; `overflow` when there were more than it holds.
  struct SmallListKeys {
    static constexpr size_t kMax = 16;
    uint64_t keys[kMax];
    uint8_t lists[kMax];
    size_t count = 0;
    bool overflow = false;
  };
  // The SmallList bits of the lists that may hold one of the request's keys,
  // and those keys into `found`; on the way, the set of `tokens` into
  // `token_set` (see RequestTokens).
  uint8_t SmallListsFor(const Request& request, std::span<const uint64_t> tokens,
                        uint64_t (&token_set)[4], SmallListKeys* found) const;
  // The keys the small list `list` is searched by: those of `found` it may
  // hold (in `buffer`), or every key of `url` when `found` overflowed.
  RequestTokens SmallListKeysFor(SmallList list, const SmallListKeys& found,
                                 const RequestTokens& url,
                                 uint64_t (&buffer)[SmallListKeys::kMax + 1]) const;
  // For each hash position of a key, the lists that hold a key there.
  std::vector<uint8_t> small_list_masks_;
  // The lists with a fallback bucket: searched for every request.
  uint8_t small_lists_with_fallback_ = 0;
  // Scratch lists for the collecting searches, reused between checks.
  std::vector<const NetworkFilter*> collected_;
};

}  // namespace adblock

#endif  // COMPONENTS_TALVEX_SHIELDS_ENGINE_NETWORK_BLOCKER_H_
