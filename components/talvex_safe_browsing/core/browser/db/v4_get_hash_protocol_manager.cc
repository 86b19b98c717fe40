/*
 * Confirms local prefix matches by asking a server for the full hashes behind them. A lookup first
 * reads the cache of its slot; if prefixes stay unanswered, it is sent at once or held until the
 * current back-off or minimum wait ends, when held lookups are read again and merged into one
 * request per slot. A well-formed reply is cached and handed to the lookups waiting on it, with a
 * status that tells a complete answer from one that leaves prefixes unconfirmed. Callbacks may
 * destroy the manager, so the methods run them after their own state is settled.
 */
#include "components/talvex_safe_browsing/core/browser/db/v4_get_hash_protocol_manager.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "base/debug/dump_without_crashing.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/metrics/histogram_functions.h"
#include "base/time/default_clock.h"
#include "net/base/load_flags.h"
#include "net/base/net_errors.h"
#include "net/http/http_response_headers.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "services/network/public/cpp/simple_url_loader.h"
#include "services/network/public/cpp/url_response_head.h"
#include "components/talvex_safe_browsing/core/browser/db/v4_update_protocol_manager.h"

namespace talvex_safe_browsing {

namespace {

// The values are histogram buckets, so a number must keep its meaning once used; 5 is not
// assigned. PARSE_RESULT_TYPE_MAX is the exclusive bound and has to stay above the others.
enum ParseResultType {
  PARSE_FROM_STRING_ERROR = 0,
  UNEXPECTED_THREAT_ENTRY_TYPE_ERROR = 1,
  UNEXPECTED_THREAT_TYPE_ERROR = 2,
  UNEXPECTED_PLATFORM_TYPE_ERROR = 3,
  NO_METADATA_ERROR = 4,
  INCONSISTENT_METADATA_ERROR = 6,
  NO_THREAT_ERROR = 7,
  PARSE_RESULT_TYPE_MAX = 8,
};

void RecordGetHashResult(V4OperationResult result) {
  base::UmaHistogramExactLinear("SafeBrowsing.V4GetHash.Result", result, OPERATION_RESULT_MAX);
}

void RecordParseGetHashResult(ParseResultType result) {
  base::UmaHistogramExactLinear("SafeBrowsing.V4GetHash.Parse.Result", result,
                                PARSE_RESULT_TYPE_MAX);
}

// A duration the server sent, held within [0, 24 h].
base::TimeDelta BoundedServerDuration(const Duration& duration) {
  // Only whole seconds are read. A duration of -5 s becomes 0 and one of 100000 s becomes 86400 s,
  // so a server value can neither put an expiry before now nor stretch a wait past a day.
  return std::clamp(base::Seconds(duration.seconds()), base::TimeDelta(),
                    V4GetHashProtocolManager::kMaxServerDuration);
}

template <typename T>
bool Contains(const std::vector<T>& values, T value) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

constexpr net::NetworkTrafficAnnotationTag kGetHashAnnotation =
    net::DefineNetworkTrafficAnnotation("safe_browsing_v4_get_hash", R"(
        semantics {
          sender: "Safe Browsing"
          description: "Confirms a match of the local hash-prefix database."
          trigger: "A URL matched the local hash-prefix database and its full-hash result is not cached."
          data: "The 32-bit hash prefixes, never the URLs."
          destination: GOOGLE_OWNED_SERVICE
        }
        policy {
          cookies_allowed: YES
          cookies_store: "Safe Browsing cookie store"
          setting: "Safe browsing can be turned off in settings."
          policy_exception_justification: "Controlled by the SafeBrowsingEnabled policy."
        })");

}  // namespace

CachedHashPrefixInfo::CachedHashPrefixInfo() = default;
CachedHashPrefixInfo::CachedHashPrefixInfo(const CachedHashPrefixInfo&) = default;
CachedHashPrefixInfo::~CachedHashPrefixInfo() = default;

// State of one request in flight, keyed by its loader in pending_hash_requests_. It owns the
// loader, so destroying it also ends the download.
struct V4GetHashProtocolManager::FullHashRequestInfo {
  std::unique_ptr<network::SimpleURLLoader> loader;
  base::Time network_start_time;
  std::vector<HashPrefixStr> prefixes_requested;
  ExperimentCacheSlot cache_slot = ExperimentCacheSlot::kOrdinarySlot;
  // Every lookup this request answers (several once held lookups merge).
  std::vector<Lookup> lookups;
};

// static
std::unique_ptr<V4GetHashProtocolManager> V4GetHashProtocolManager::Create(
    scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
    const StoreSet& stores_to_check,
    const V4ProtocolConfig& config) {
  return std::unique_ptr<V4GetHashProtocolManager>(
      new V4GetHashProtocolManager(std::move(url_loader_factory), stores_to_check, config));
}

V4GetHashProtocolManager::V4GetHashProtocolManager(
    scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
    const StoreSet& stores_to_check,
    const V4ProtocolConfig& config)
    : config_(config),
      url_loader_factory_(std::move(url_loader_factory)),
      clock_(base::DefaultClock::GetInstance()) {
  // Sets remove repeats among the stores. GetHashRequest sends the three lists and
  // ParseHashResponse drops matches outside them. As they are kept apart, a mixed combination can
  // pass: stores OSX/URL/MALWARE and ALL_PLATFORMS/URL/SCAM_WEB3 also let OSX/URL/SCAM_WEB3
  // through. OnURLLoaderComplete then sorts that out by comparing whole list identifiers.
  std::set<PlatformType> platforms;
  std::set<ThreatEntryType> entry_types;
  std::set<ThreatType> threat_types;
  for (const ListIdentifier& store : stores_to_check) {
    platforms.insert(store.platform_type());
    entry_types.insert(store.threat_entry_type());
    threat_types.insert(store.threat_type());
  }
  platform_types_.assign(platforms.begin(), platforms.end());
  threat_entry_types_.assign(entry_types.begin(), entry_types.end());
  threat_types_.assign(threat_types.begin(), threat_types.end());
}

V4GetHashProtocolManager::~V4GetHashProtocolManager() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
}

V4GetHashProtocolManager::Lookup::Lookup() = default;
V4GetHashProtocolManager::Lookup::Lookup(Lookup&&) = default;
V4GetHashProtocolManager::Lookup& V4GetHashProtocolManager::Lookup::operator=(Lookup&&) = default;
V4GetHashProtocolManager::Lookup::~Lookup() = default;

// Counts lookups tied to requests in flight, not the held ones; one merged request can add
// several.
size_t V4GetHashProtocolManager::waiting_lookups_for_tests() const {
  size_t count = 0;
  for (const auto& [loader, info] : pending_hash_requests_) count += info->lookups.size();
  return count;
}

// Drops an owner's held and in-flight lookups without running their callbacks. The requests
// themselves go on, so their answers are still cached and other lookups merged into them are still
// answered. A null owner is ignored, which keeps lookups made without an owner from being dropped
// together.
void V4GetHashProtocolManager::CancelLookups(const void* owner) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!owner) return;
  // Taken out before they are destroyed: a callback's bound state may call
  // back into this manager as it goes.
  std::vector<Lookup> dropped;
  auto take = [&](std::vector<Lookup>& lookups) {
    for (auto it = lookups.begin(); it != lookups.end();) {
      if (it->owner == owner) {
        dropped.push_back(std::move(*it));
        it = lookups.erase(it);
      } else {
        ++it;
      }
    }
  };
  take(held_lookups_);
  for (auto& [loader, info] : pending_hash_requests_) take(info->lookups);
  // Lookups of other owners may still be held and need the timer, so it stops only when none is
  // left.
  if (held_lookups_.empty()) wait_end_timer_.Stop();
}

// Takes up the held lookups when the timer fires. Each is read against the cache again, since a
// reply that arrived meanwhile may have answered it, and is then answered, held once more or sent.
void V4GetHashProtocolManager::OnWaitEnded() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::vector<Lookup> held;
  // Emptying the member first keeps lookups that Hold puts back out of the list being walked.
  held.swap(held_lookups_);
  const base::Time now = clock_->Now();
  // Lookups of one cache slot share one request, each prefix asked once.
  std::map<ExperimentCacheSlot, std::pair<std::set<HashPrefixStr>, std::vector<Lookup>>> by_slot;
  std::vector<Lookup> answered;
  for (Lookup& lookup : held) {
    // ReadCache appends, and hits from the earlier read may have expired while the lookup was
    // held, so they are cleared to avoid duplicates and stale results.
    lookup.cached_full_hash_infos.clear();
    std::set<HashPrefixStr> prefixes;
    ReadCache(lookup, now, &prefixes);
    if (prefixes.empty()) {
      answered.push_back(std::move(lookup));
    } else if (now <= next_gethash_time_) {
      // The wait grew meanwhile (a minimum wait the server set).
      Hold(std::move(lookup), now);
    } else {
      // Two lookups of one slot that need prefixes {A, B} and {B, C} go out as a single request
      // for A, B and C; the reply is matched to each lookup separately.
      auto& [slot_prefixes, slot_lookups] = by_slot[lookup.cache_slot];
      slot_prefixes.insert(prefixes.begin(), prefixes.end());
      slot_lookups.push_back(std::move(lookup));
    }
  }
  for (auto& [slot, group] : by_slot) {
    SendRequest(std::vector<HashPrefixStr>(group.first.begin(), group.first.end()),
                std::move(group.second), now);
  }
  // Last: an answer may destroy the caller's check, or ask again.
  auto weak = weak_factory_.GetWeakPtr();
  for (Lookup& lookup : answered) {
    std::move(lookup.callback).Run(lookup.cached_full_hash_infos, FullHashLookupStatus::kComplete);
    if (!weak) return;
  }
}

// Adds what the slot's cache can answer to the lookup and collects the prefixes it cannot. A
// prefix needs no request when the same full hash on the same list has a live positive entry, or
// when the entry lacks that hash and its negative expiry is still ahead. Expiry times are
// exclusive: an entry expiring exactly now is asked again.
void V4GetHashProtocolManager::ReadCache(Lookup& lookup, base::Time now,
                                         std::set<HashPrefixStr>* prefixes_to_request) {
  // Each slot reads its own cache; none is copied over another, which would
  // hand one arm's answers to the others (and drop the ordinary ones).
  const FullHashCache& cache = CacheToRead(lookup.cache_slot);
  for (const auto& [full_hash, store_and_prefixes] : lookup.matches) {
    for (const StoreAndHashPrefix& entry : store_and_prefixes) {
      // The sample is 1 for a live positive entry, 2 for a live negative one and 0 when the prefix
      // must be requested. It is recorded per pair of full hash and store entry, so one prefix can
      // count several times.
      int sample = 0;
      auto it = cache.find(entry.hash_prefix);
      if (it == cache.end()) {
        prefixes_to_request->insert(entry.hash_prefix);
      } else {
        const CachedHashPrefixInfo& cached = it->second;
        const FullHashInfo* info = nullptr;
        for (const FullHashInfo& candidate : cached.full_hash_infos) {
          if (candidate.full_hash == full_hash && candidate.list_id == entry.list_id) {
            info = &candidate;
            break;
          }
        }
        if (info) {
          // A listed hash that has expired is asked again even if the negative expiry is still
          // ahead: that expiry covers hashes the reply left out, not one it named.
          if (info->positive_expiry > now) {
            lookup.cached_full_hash_infos.push_back(*info);
            sample = 1;
          } else {
            prefixes_to_request->insert(entry.hash_prefix);
          }
        } else if (cached.negative_expiry > now) {
          sample = 2;
        } else {
          // An expired "no match" says nothing any more.
          prefixes_to_request->insert(entry.hash_prefix);
        }
      }
      base::UmaHistogramExactLinear("SafeBrowsing.V4GetHash.CacheHit.Result", sample, 3);
    }
  }
}

// Parks a lookup until the wait ends. When kMaxHeldLookups are already parked, the callback runs
// inside this call instead.
void V4GetHashProtocolManager::Hold(Lookup lookup, base::Time now) {
  if (held_lookups_.size() >= kMaxHeldLookups) {
    // Not held without a bound, and not safe either: unconfirmed.
    std::move(lookup.callback).Run(lookup.cached_full_hash_infos,
                                   FullHashLookupStatus::kIncomplete);
    return;
  }
  held_lookups_.push_back(std::move(lookup));
  // A running timer is left alone even if the wait has grown since it was started; OnWaitEnded
  // notices that and holds the lookup again.
  if (!wait_end_timer_.IsRunning()) {
    // Just past the wait's end (the end itself still belongs to it).
    const base::TimeDelta delay =
        std::max(next_gethash_time_ - now + base::Milliseconds(1), kMinHoldDelay);
    // A wait ending 500 ms from now gives a delay of 501 ms, unless kMinHoldDelay is longer. The
    // unretained pointer relies on the timer being a member, whose destruction cancels the pending
    // task.
    wait_end_timer_.Start(FROM_HERE, delay,
                          base::BindOnce(&V4GetHashProtocolManager::OnWaitEnded,
                                         base::Unretained(this)));
  }
}

// Entry point of a lookup. The callback runs before this returns when the cache covers everything,
// when there is no loader factory or when too many lookups are held; otherwise it runs later,
// after a reply or a wait. Callers must cope with both.
void V4GetHashProtocolManager::GetFullHashes(
    const FullHashMatchMap& full_hash_to_store_and_hash_prefixes,
    const std::vector<std::string>& list_client_states, FullHashCallback callback,
    ExperimentCacheSlot cache_slot, const void* owner) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const base::Time now = clock_->Now();
  Lookup lookup;
  lookup.matches = full_hash_to_store_and_hash_prefixes;
  lookup.list_client_states = list_client_states;
  lookup.callback = std::move(callback);
  lookup.cache_slot = cache_slot;
  lookup.owner = owner;
  std::set<HashPrefixStr> prefixes_to_request;
  ReadCache(lookup, now, &prefixes_to_request);
  base::UmaHistogramBoolean("SafeBrowsing.V4GetHash.CacheFullyHit", prefixes_to_request.empty());
  if (prefixes_to_request.empty()) {
    std::move(lookup.callback).Run(lookup.cached_full_hash_infos, FullHashLookupStatus::kComplete);
    return;
  }
  if (!url_loader_factory_) {
    // Without a network the unanswered prefixes stay unconfirmed.
    std::move(lookup.callback).Run(lookup.cached_full_hash_infos,
                                   FullHashLookupStatus::kIncomplete);
    return;
  }
  // A null next_gethash_time_ means no wait, as a null time lies before the current clock value.
  // The error count tells the two kinds of wait apart: a 200 reply sets it to zero, so a wait
  // without errors comes from the server's minimum wait.
  if (now <= next_gethash_time_) {
    if (gethash_error_count_) {
      RecordGetHashResult(BACKOFF_ERROR);
      ++gethash_back_off_error_count_;
    } else {
      RecordGetHashResult(MIN_WAIT_DURATION_ERROR);
    }
    // The unanswered prefixes are not known to be safe: the lookup waits
    // for the end of the wait and asks then, instead of answering safe.
    Hold(std::move(lookup), now);
    return;
  }
  std::vector<Lookup> lookups;
  lookups.push_back(std::move(lookup));
  SendRequest(std::vector<HashPrefixStr>(prefixes_to_request.begin(), prefixes_to_request.end()),
              std::move(lookups), now);
}

// Sends one request on behalf of the given lookups. There must be at least one and they must share
// a cache slot, because the slot and the client states are read from the last of them.
void V4GetHashProtocolManager::SendRequest(const std::vector<HashPrefixStr>& prefixes,
                                           std::vector<Lookup> lookups, base::Time now) {
  const std::string request_text = GetHashRequest(prefixes, lookups.back().list_client_states);
  VLOG(1) << "#TSB: GetHashUrlAndHeaders";
  auto resource_request = std::make_unique<network::ResourceRequest>();
  GetRequestUrlAndHeaders(request_text, "fullHashes:find", &resource_request->url,
                          &resource_request->headers);
  // Bypassing the HTTP cache keeps a stored reply from outliving the expiry times that the caches
  // here go by.
  resource_request->load_flags = net::LOAD_DISABLE_CACHE;
  resource_request->credentials_mode = network::mojom::CredentialsMode::kOmit;
  auto info = std::make_unique<FullHashRequestInfo>();
  info->loader = network::SimpleURLLoader::Create(std::move(resource_request), kGetHashAnnotation);
  info->loader->SetTimeoutDuration(kRequestTimeout);
  // Taken before the info moves into the map, as this pointer is both the map key and the argument
  // by which OnURLLoaderComplete finds the request again.
  network::SimpleURLLoader* loader = info->loader.get();
  info->network_start_time = now;
  info->prefixes_requested = prefixes;
  info->cache_slot = lookups.back().cache_slot;
  info->lookups = std::move(lookups);
  pending_hash_requests_[loader] = std::move(info);
  // The weak pointer drops the completion if the manager is gone. A body larger than
  // kMaxFullHashResponseSize fails the load and so takes the error path.
  loader->DownloadToString(url_loader_factory_.get(),
                           base::BindOnce(&V4GetHashProtocolManager::OnURLLoaderComplete,
                                          weak_factory_.GetWeakPtr(), loader),
                           kMaxFullHashResponseSize);
  base::UmaHistogramCustomCounts("SafeBrowsing.V4GetHash.CountOfPrefixes",
                                 static_cast<int>(prefixes.size()), 1, 100, 50);
}

// Each request names the types of all checked stores, whichever lists the prefixes matched, so a
// reply may include lists that a lookup did not ask about. The serialized message is returned as
// URL-safe base64 text.
std::string V4GetHashProtocolManager::GetHashRequest(
    const std::vector<HashPrefixStr>& prefixes_to_request,
    const std::vector<std::string>& list_client_states) {
  FindFullHashesRequest request;
  SetClientInfoFromConfig(request.mutable_client(), config_);
  for (const std::string& state : list_client_states) request.add_client_states(state);
  ThreatInfo* info = request.mutable_threat_info();
  for (ThreatType type : threat_types_) info->add_threat_types(type);
  for (PlatformType type : platform_types_) info->add_platform_types(type);
  for (ThreatEntryType type : threat_entry_types_) info->add_threat_entry_types(type);
  for (const HashPrefixStr& prefix : prefixes_to_request) {
    info->add_threat_entries()->set_hash(prefix);
  }
  return Base64UrlEncodeWithPadding(request.SerializeAsString());
}

// Looks up a URL's origin, without its path, on the API blocklist. No local store is consulted:
// each full hash is paired with its own first kMinHashPrefixLength bytes as if a store had
// matched, so GetFullHashes can handle it like any other lookup. Permissions from several results
// merge into one set, where repeats collapse.
void V4GetHashProtocolManager::GetApiMetadata(const GURL& url,
                                              const std::vector<std::string>& list_client_states,
                                              ThreatMetadataForApiCallback api_callback) {
  std::vector<FullHashStr> full_hashes;
  UrlToFullHashes(url.DeprecatedGetOriginAsURL(), &full_hashes);
  FullHashMatchMap matches;
  const ListIdentifier api_list(OSX, URL, API_BLOCKLIST);
  for (const FullHashStr& full_hash : full_hashes) {
    matches[full_hash].emplace_back(api_list, full_hash.substr(0, kMinHashPrefixLength));
  }
  GetFullHashes(matches, list_client_states,
                base::BindOnce(
                    [](ThreatMetadataForApiCallback api_callback,
                       const std::vector<FullHashInfo>& infos, FullHashLookupStatus) {
                      ThreatMetadata metadata;
                      for (const FullHashInfo& info : infos) {
                        metadata.api_permissions.insert(info.metadata.api_permissions.begin(),
                                                        info.metadata.api_permissions.end());
                      }
                      std::move(api_callback).Run(metadata);
                    },
                    std::move(api_callback)),
                ExperimentCacheSlot::kOrdinarySlot);
}

// Settles one request in a fixed order: wait state, parsing, caching, handing out results,
// callbacks. The lookups share the request's status, so after a failure each gets kIncomplete with
// just the hits its cache had given.
void V4GetHashProtocolManager::OnURLLoaderComplete(network::SimpleURLLoader* loader,
                                                   std::optional<std::string> body) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto it = pending_hash_requests_.find(loader);
  if (it == pending_hash_requests_.end()) return;
  // Moving the info out keeps the loader, which is still read below, alive until this returns, and
  // takes the request off the map before a callback can start another.
  std::unique_ptr<FullHashRequestInfo> info = std::move(it->second);
  pending_hash_requests_.erase(it);

  int response_code = 0;
  if (loader->ResponseInfo() && loader->ResponseInfo()->headers) {
    response_code = loader->ResponseInfo()->headers->response_code();
  }
  const int net_error = loader->NetError();
  // HTTP failures are recorded by status code and transport failures by net error. Net errors are
  // negative, so the two cannot collide in one histogram.
  base::UmaHistogramSparse(
      "SafeBrowsing.V4GetHash.Network.Result",
      net_error == net::OK || net_error == net::ERR_HTTP_RESPONSE_CODE_FAILURE ? response_code
                                                                              : net_error);
  const base::Time now = clock_->Now();
  std::vector<FullHashInfo> full_hash_infos;
  base::Time negative_cache_expire;
  FullHashLookupStatus status = FullHashLookupStatus::kIncomplete;
  bool parsed = false;
  if (net_error == net::OK && response_code == 200) {
    RecordGetHashResult(STATUS_200);
    if (gethash_error_count_) {
      base::UmaHistogramCustomCounts("SafeBrowsing.V4GetHash.Result.BackoffErrorCount",
                                     static_cast<int>(gethash_back_off_error_count_), 1, 100, 50);
    }
    // A 200 reply ends the back-off even if its body then fails to parse. The reset must come
    // before ParseHashResponse, which may store a new minimum wait in next_gethash_time_ that a
    // later reset would wipe out.
    gethash_error_count_ = 0;
    gethash_back_off_error_count_ = 0;
    gethash_back_off_mult_ = 1;
    next_gethash_time_ = base::Time();
    parsed = ParseHashResponse(body.value_or(std::string()), &full_hash_infos,
                               &negative_cache_expire);
    if (parsed) {
      status = FullHashLookupStatus::kComplete;
    } else {
      // Parsing stops at the first malformed match and may have added earlier ones already; a
      // broken reply must yield none of them.
      full_hash_infos.clear();
      RecordGetHashResult(PARSE_ERROR);
    }
  } else if ((net_error == net::ERR_NETWORK_CHANGED ||
              net_error == net::ERR_INTERNET_DISCONNECTED) &&
             (response_code == 200 || response_code == 0)) {
    // A lost or changed connection says nothing about the server, so no back-off is started and
    // the next lookup is not delayed by this failure.
    RecordGetHashResult(NETWORK_CHANGED_OR_DISCONNECTED);
  } else {
    HandleGetHashError(now);
    RecordGetHashResult(net_error != net::OK && net_error != net::ERR_HTTP_RESPONSE_CODE_FAILURE
                            ? NETWORK_ERROR
                            : HTTP_ERROR);
  }
  base::UmaHistogramCustomTimes("SafeBrowsing.V4GetHash.Network.Time",
                                now - info->network_start_time, base::Milliseconds(1),
                                base::Hours(1), 50);
  // Only a well-formed answer is cached: a malformed one says nothing about
  // the prefixes, so they must not turn into negative entries.
  if (parsed) {
    UpdateCache(info->prefixes_requested, full_hash_infos, negative_cache_expire, info->cache_slot);
  }
  bool appended = false;
  // A result reaches a lookup only if the lookup holds the same full hash with the same list; a
  // match that merely shares the prefix is cached but not reported. The inner break adds a result
  // once even when two prefixes of that hash came from one list.
  for (Lookup& lookup : info->lookups) {
    for (const FullHashInfo& result : full_hash_infos) {
      auto match = lookup.matches.find(result.full_hash);
      if (match == lookup.matches.end()) continue;
      for (const StoreAndHashPrefix& entry : match->second) {
        if (entry.list_id == result.list_id) {
          lookup.cached_full_hash_infos.push_back(result);
          appended = true;
          break;
        }
      }
    }
  }
  // Bucket 0 is no results, 1 is at least one result that a lookup wanted, and 2 is results that
  // no lookup wanted.
  base::UmaHistogramExactLinear("SafeBrowsing.V4GetHash.Check.Result",
                                full_hash_infos.empty() ? 0 : (appended ? 1 : 2), 3);
  auto weak = weak_factory_.GetWeakPtr();
  for (Lookup& lookup : info->lookups) {
    std::move(lookup.callback).Run(lookup.cached_full_hash_infos, status);
    if (!weak) return;
  }
}

// The two counters are passed by pointer so that they carry over from one failure to the next; a
// 200 reply sets them back to 0 and 1.
void V4GetHashProtocolManager::HandleGetHashError(const base::Time& now) {
  const base::TimeDelta wait = GetNextBackOffInterval(&gethash_error_count_,
                                                      &gethash_back_off_mult_);
  next_gethash_time_ = now + wait;
}

// Fills the results and the negative expiry from a reply body. It returns false at the first match
// that lacks a required part and leaves the outputs partly filled, so the caller must disregard
// them then.
bool V4GetHashProtocolManager::ParseHashResponse(const std::string& data,
                                                 std::vector<FullHashInfo>* full_hash_infos,
                                                 base::Time* negative_cache_expire) {
  FindFullHashesResponse response;
  if (!response.ParseFromString(data)) {
    RecordParseGetHashResult(PARSE_FROM_STRING_ERROR);
    return false;
  }
  const base::Time now = clock_->Now();
  *negative_cache_expire = now + BoundedServerDuration(response.negative_cache_duration());
  if (response.has_minimum_wait_duration()) {
    // Set before the matches are read, so the server's minimum wait holds even if a malformed
    // match fails the reply.
    next_gethash_time_ = now + BoundedServerDuration(response.minimum_wait_duration());
  }
  for (const ThreatMatch& match : response.matches()) {
    if (!match.has_platform_type()) {
      RecordParseGetHashResult(UNEXPECTED_PLATFORM_TYPE_ERROR);
      return false;
    }
    if (!match.has_threat_entry_type()) {
      RecordParseGetHashResult(UNEXPECTED_THREAT_ENTRY_TYPE_ERROR);
      return false;
    }
    if (!match.has_threat_type()) {
      RecordParseGetHashResult(UNEXPECTED_THREAT_TYPE_ERROR);
      return false;
    }
    if (!match.has_threat()) {
      RecordParseGetHashResult(NO_THREAT_ERROR);
      return false;
    }
    const ListIdentifier list_id(match.platform_type(), match.threat_entry_type(),
                                 match.threat_type());
    // A match outside the requested types is skipped without failing the reply, so the remaining
    // matches still count.
    if (!Contains(platform_types_, list_id.platform_type()) ||
        !Contains(threat_entry_types_, list_id.threat_entry_type()) ||
        !Contains(threat_types_, list_id.threat_type())) {
      continue;
    }
    // Without a cache duration the match is dated one second into the past. It still reaches the
    // lookups waiting for this reply, which do not check the expiry, but ReadCache will find it
    // expired and ask again.
    const base::Time positive_expiry = match.has_cache_duration()
                                           ? now + BoundedServerDuration(match.cache_duration())
                                           : now - base::Seconds(1);
    FullHashInfo info(match.threat().hash(), list_id, positive_expiry);
    ParseMetadata(match, &info.metadata);
    full_hash_infos->push_back(std::move(info));
  }
  return true;
}

// Reads key and value pairs whose meaning depends on the threat type. An unexpected value is
// recorded but does not fail the match, so the threat is still reported with its pattern type left
// as it was.
void V4GetHashProtocolManager::ParseMetadata(const ThreatMatch& match, ThreatMetadata* metadata) {
  const auto& entries = match.threat_entry_metadata().entries();
  switch (match.threat_type()) {
    case MALWARE:
    case POTENTIALLY_HARMFUL_APPLICATION:
      for (const auto& entry : entries) {
        // Other keys are passed over and the first fitting one decides; entries after it are not
        // read.
        if (entry.key() != "pha_pattern_type" && entry.key() != "malware_threat_type") continue;
        if (entry.value() == "LANDING") {
          metadata->threat_pattern_type = ThreatPatternType::MALWARE_LANDING;
        } else if (entry.value() == "DISTRIBUTION") {
          metadata->threat_pattern_type = ThreatPatternType::MALWARE_DISTRIBUTION;
        } else {
          RecordParseGetHashResult(INCONSISTENT_METADATA_ERROR);
        }
        break;
      }
      break;
    case SOCIAL_ENGINEERING_URLS:
      for (const auto& entry : entries) {
        if (entry.key() != "se_pattern_type") continue;
        if (entry.value() == "SOCIAL_ENGINEERING_ADS") {
          metadata->threat_pattern_type = ThreatPatternType::SOCIAL_ENGINEERING_ADS;
        } else if (entry.value() == "SOCIAL_ENGINEERING_LANDING") {
          metadata->threat_pattern_type = ThreatPatternType::SOCIAL_ENGINEERING_LANDING;
        } else if (entry.value() == "PHISHING") {
          metadata->threat_pattern_type = ThreatPatternType::PHISHING;
        } else {
          RecordParseGetHashResult(INCONSISTENT_METADATA_ERROR);
        }
        break;
      }
      break;
    case API_BLOCKLIST:
      if (!match.has_threat_entry_metadata()) {
        RecordParseGetHashResult(NO_METADATA_ERROR);
        break;
      }
      for (const auto& entry : entries) {
        // The break below leaves only the loop over entries. With permission=a, other=b,
        // permission=c the result keeps a and never reaches c.
        if (entry.key() != "permission") {
          RecordParseGetHashResult(INCONSISTENT_METADATA_ERROR);
          break;
        }
        metadata->api_permissions.insert(entry.value());
      }
      break;
    case SUBRESOURCE_FILTER:
      for (const auto& entry : entries) {
        // Only the exact value warn gives WARN; any other value, an empty one included, gives
        // ENFORCE. If a key repeats, its last entry wins.
        const SubresourceFilterLevel level = entry.value() == "warn"
                                                 ? SubresourceFilterLevel::WARN
                                                 : SubresourceFilterLevel::ENFORCE;
        if (entry.key() == "sf_absv") {
          metadata->subresource_filter_match[SubresourceFilterType::ABUSIVE] = level;
        } else if (entry.key() == "sf_bas") {
          metadata->subresource_filter_match[SubresourceFilterType::BETTER_ADS] = level;
        }
      }
      break;
    default:
      // Types without a case have no metadata to take over. A single entry passes unrecorded, two
      // or more are recorded, and the match is kept either way.
      if (entries.size() >= 2) RecordParseGetHashResult(UNEXPECTED_THREAT_TYPE_ERROR);
      break;
  }
}

// With the experiment off, all slots share one cache. With it on, the ordinary and full-URL slots
// read that same cache while the other two arms each read their own. A value outside the enum is
// logged and falls back to the shared cache.
const FullHashCache& V4GetHashProtocolManager::CacheToRead(ExperimentCacheSlot cache_slot) const {
  if (!lookup_mechanism_experiment_enabled_) return full_hash_cache_;
  switch (cache_slot) {
    case ExperimentCacheSlot::kOrdinarySlot:
    case ExperimentCacheSlot::kFullUrlArmSlot:
      return full_hash_cache_;
    case ExperimentCacheSlot::kHashPrefixArmSlot:
      return hash_prefix_arm_cache_;
    case ExperimentCacheSlot::kLocalListArmSlot:
      return local_list_arm_cache_;
  }
  LOG(ERROR) << "Unknown experiment cache slot " << static_cast<int>(cache_slot);
  return full_hash_cache_;
}

// Writes a reply to the caches its slot feeds. With the experiment on, an ordinary reply fills all
// three, while an arm's reply goes only to the cache that arm reads, so the arms gain nothing from
// each other's requests.
void V4GetHashProtocolManager::UpdateCache(const std::vector<HashPrefixStr>& prefixes_requested,
                                           const std::vector<FullHashInfo>& full_hash_infos,
                                           const base::Time& negative_cache_expire,
                                           ExperimentCacheSlot cache_slot) {
  std::vector<FullHashCache*> targets;
  if (!lookup_mechanism_experiment_enabled_) {
    targets = {&full_hash_cache_};
  } else {
    switch (cache_slot) {
      case ExperimentCacheSlot::kOrdinarySlot:
        targets = {&full_hash_cache_, &hash_prefix_arm_cache_, &local_list_arm_cache_};
        break;
      case ExperimentCacheSlot::kFullUrlArmSlot:
        targets = {&full_hash_cache_};
        break;
      case ExperimentCacheSlot::kHashPrefixArmSlot:
        targets = {&hash_prefix_arm_cache_};
        break;
      case ExperimentCacheSlot::kLocalListArmSlot:
        targets = {&local_list_arm_cache_};
        break;
    }
  }
  // Empty only when no case matched, that is for a value outside the enum; nothing from this reply
  // is cached then.
  if (targets.empty()) {
    LOG(ERROR) << "Unknown experiment cache slot " << static_cast<int>(cache_slot);
    base::debug::DumpWithoutCrashing();
    return;
  }
  for (FullHashCache* cache : targets) {
    UpdateOneCache(cache, prefixes_requested, full_hash_infos, negative_cache_expire);
    TrimCache(cache);
  }
}

// Replaces what was known about each requested prefix. A prefix without results still gets an
// entry, with an empty list, and that is what answers "no match" until the negative expiry. A hash
// that starts with two requested prefixes of different lengths is filed under both.
void V4GetHashProtocolManager::UpdateOneCache(FullHashCache* cache,
                                              const std::vector<HashPrefixStr>& prefixes_requested,
                                              const std::vector<FullHashInfo>& full_hash_infos,
                                              const base::Time& negative_cache_expire) {
  for (const HashPrefixStr& prefix : prefixes_requested) {
    CachedHashPrefixInfo& cached = (*cache)[prefix];
    cached.full_hash_infos.clear();
    cached.negative_expiry = negative_cache_expire;
    for (const FullHashInfo& info : full_hash_infos) {
      if (info.full_hash.compare(0, prefix.size(), prefix) == 0) {
        cached.full_hash_infos.push_back(info);
      }
    }
  }
}

// Removes entries in the order they expire: first as many as exceed the limit, live or not, then
// any others already expired. With 3 entries too many and 5 expired, all 5 go; with 1 expired, it
// goes along with the 2 live ones nearest their end. Losing a live entry costs another request,
// not a wrong answer.
void V4GetHashProtocolManager::TrimCache(FullHashCache* cache) {
  if (cache->size() <= kMaxCachedPrefixes) return;
  // An entry answers nothing once its negative expiry and every full hash's
  // positive expiry have passed: dropping it changes no answer.
  const base::Time now = clock_->Now();
  std::vector<std::pair<base::Time, HashPrefixStr>> by_death;
  by_death.reserve(cache->size());
  for (const auto& [prefix, cached] : *cache) {
    base::Time dies = cached.negative_expiry;
    for (const FullHashInfo& info : cached.full_hash_infos) {
      dies = std::max(dies, info.positive_expiry);
    }
    by_death.emplace_back(dies, prefix);
  }
  std::sort(by_death.begin(), by_death.end());
  const size_t excess = cache->size() - kMaxCachedPrefixes;
  for (size_t i = 0; i < by_death.size(); ++i) {
    if (i >= excess && by_death[i].first > now) break;
    cache->erase(by_death[i].second);
  }
}

}  // namespace talvex_safe_browsing
