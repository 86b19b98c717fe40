/*
 * Checks a URL by sending 4-byte prefixes of its hashes to a search server and comparing the full
 * hashes that come back. StartLookup answers from the cache if it can; otherwise the query goes
 * out sealed through a relay, or directly for some experiments. Both routes meet in
 * OnSearchAnswer, which validates, filters and caches the answer before Finish posts the result. A
 * Lookup object owned by the pending callback carries the state from step to step. The backoff
 * operator is told of failures and successes and can hold back further requests.
 */
#include "components/talvex_safe_browsing/core/browser/hashprefix_realtime/hash_realtime_service.h"

#include <limits>
#include <utility>

#include "base/feature_list.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/metrics/histogram_functions.h"
#include "components/talvex_safe_browsing/core/browser/db/v4_protocol_manager_util.h"
#include "components/talvex_safe_browsing/core/browser/hashprefix_realtime/binary_http.h"
#include "components/talvex_safe_browsing/core/browser/hashprefix_realtime/oblivious_http.h"
#include "components/talvex_safe_browsing/core/browser/diagnostics_recorder.h"
#include "components/talvex_safe_browsing/core/browser/hashprefix_realtime/ohttp_key_service.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_features.h"
#include "components/talvex_safe_browsing/core/browser/utils/network_result.h"
#include "net/base/load_flags.h"
#include "net/base/net_errors.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/simple_url_loader.h"

namespace talvex_safe_browsing {
namespace {

// The search asked directly, and sealed through the relay.
constexpr net::NetworkTrafficAnnotationTag kDirectSearchAnnotation =
    net::DefineNetworkTrafficAnnotationWithHashCode(46027236, R"(
      semantics { sender: "Safe Browsing" description: "Asks for full hashes of URL prefixes." }
      policy { cookies_allowed: NO })");
constexpr net::NetworkTrafficAnnotationTag kRelayedSearchAnnotation =
    net::DefineNetworkTrafficAnnotationWithHashCode(91747274, R"(
      semantics { sender: "Safe Browsing"
                  description: "Asks, through an oblivious HTTP relay, for full hashes of URL prefixes." }
      policy { cookies_allowed: NO })");

// These numbers go into the OperationResult histogram as they are, so they must keep their
// meaning, and a new one must stay below the bound of 8 given there.
enum OperationResult {
  kSuccess = 0,
  kParseError = 1,
  kNoCacheDuration = 2,
  kIncorrectFullHashLength = 3,
  kRetriableError = 4,
  kNetworkError = 5,
  kHttpError = 6,
};

// Wider than IsRelevant: a detail of type API_ABUSE, for instance, is known and gets cached, yet
// does not change the verdict. Details of types outside this list are dropped before caching.
bool IsKnownThreatType(int type) {
  return type == V5::THREAT_TYPE_UNSPECIFIED || type == V5::MALWARE ||
         type == V5::SOCIAL_ENGINEERING || type == V5::UNWANTED_SOFTWARE ||
         type == V5::POTENTIALLY_HARMFUL_APPLICATION || type == V5::API_ABUSE ||
         type == V5::TRICK_TO_BILL || type == V5::ABUSIVE_EXPERIENCE_VIOLATION ||
         type == V5::BETTER_ADS_VIOLATION;
}

bool HasAttribute(const V5::FullHash::FullHashDetail& detail, int attribute) {
  for (int value : detail.attributes()) {
    if (value == attribute) return true;
  }
  return false;
}

// A canary detail counts only for social engineering and only without FRAME_ONLY. Without the
// canary attribute, the threat type alone decides.
bool IsRelevant(const V5::FullHash::FullHashDetail& detail) {
  if (HasAttribute(detail, V5::CANARY)) {
    return detail.threat_type() == V5::SOCIAL_ENGINEERING &&
           !HasAttribute(detail, V5::FRAME_ONLY);
  }
  return detail.threat_type() == V5::MALWARE || detail.threat_type() == V5::SOCIAL_ENGINEERING ||
         detail.threat_type() == V5::UNWANTED_SOFTWARE || detail.threat_type() == V5::TRICK_TO_BILL;
}

// The lower number wins: unwanted software (1) outranks a canary (4), which outranks billing (15).
// The canary test comes first because such a detail also has the type SOCIAL_ENGINEERING and would
// otherwise be rated 0 as phishing.
std::pair<int, SBThreatType> SeverityOf(const V5::FullHash::FullHashDetail& detail) {
  if (HasAttribute(detail, V5::CANARY)) return {4, SB_THREAT_TYPE_SUSPICIOUS_SITE};
  switch (detail.threat_type()) {
    case V5::MALWARE: return {0, SB_THREAT_TYPE_URL_MALWARE};
    case V5::SOCIAL_ENGINEERING: return {0, SB_THREAT_TYPE_URL_PHISHING};
    case V5::UNWANTED_SOFTWARE: return {1, SB_THREAT_TYPE_URL_UNWANTED};
    case V5::TRICK_TO_BILL: return {15, SB_THREAT_TYPE_BILLING};
    default: return {std::numeric_limits<int>::max(), SB_THREAT_TYPE_SAFE};
  }
}

// What the transport alone says of an answer.
OperationResult TransportResult(int net_error, int response_code, bool has_body) {
  // A lost or changed network says nothing about the server, so OnSearchAnswer fails such a lookup
  // without reporting an error to the backoff.
  if (net_error == net::ERR_NETWORK_CHANGED || net_error == net::ERR_INTERNET_DISCONNECTED) {
    return kRetriableError;
  }
  // ERR_HTTP_RESPONSE_CODE_FAILURE is let through because a response did arrive: a 404 then ends
  // as kHttpError below, not as kNetworkError.
  if (net_error != net::OK && net_error != net::ERR_HTTP_RESPONSE_CODE_FAILURE) {
    return kNetworkError;
  }
  return response_code == 200 && has_body ? kSuccess : kHttpError;
}

std::set<std::string> PrefixesOf(const GURL& url) {
  std::vector<FullHashStr> full_hashes;
  UrlToFullHashes(url, &full_hashes);
  // A set, since two full hashes may share their first 4 bytes; it also makes the prefixes come
  // out sorted.
  std::set<std::string> prefixes;
  for (const FullHashStr& full_hash : full_hashes) {
    prefixes.insert(full_hash.substr(0, 4));
  }
  return prefixes;
}

}  // namespace

// Compares the given hashes with all those computed for the URL and returns the gravest relevant
// threat, or SB_THREAT_TYPE_SAFE if nothing matches. StartLookup uses it on the cached hashes
// alone, OnSearchAnswer on cached and new ones together.
SBThreatType DetermineSBThreatType(const GURL& url, const std::vector<V5::FullHash>& full_hashes) {
  std::vector<FullHashStr> own;
  UrlToFullHashes(url, &own);
  const std::set<std::string> own_set(own.begin(), own.end());
  SBThreatType result = SB_THREAT_TYPE_SAFE;
  int best = std::numeric_limits<int>::max();
  for (const V5::FullHash& full_hash : full_hashes) {
    // Many URLs can share a 4-byte prefix, so a returned hash counts only if all of it equals one
    // of the URL's own.
    if (!own_set.count(full_hash.full_hash())) continue;
    for (const V5::FullHash::FullHashDetail& detail : full_hash.full_hash_details()) {
      if (!IsRelevant(detail)) continue;
      const auto [severity, type] = SeverityOf(detail);
      if (severity < best) {  // A tie keeps the earlier detail.
        best = severity;
        result = type;
      }
    }
  }
  return result;
}

// State of one lookup, passed along by unique_ptr from callback to callback. If a pending callback
// is dropped, as after Shutdown, the lookup goes with it and its own callback is not run.
struct HashRealTimeService::Lookup {
  GURL url;
  std::vector<std::string> missing;
  std::vector<V5::FullHash> cached;
  SBThreatType cached_threat_type = SB_THREAT_TYPE_SAFE;
  HPRTLookupResponseCallback callback;
  scoped_refptr<base::SequencedTaskRunner> callback_task_runner;
  std::optional<ohttp::ClientRequestContext> ohttp;
  std::string key;
  std::optional<SBThreatType> verdict;
  // The diagnostics page's token of this lookup's ping, while one listens.
  std::optional<int32_t> diagnostics_token;
};

// The cache and the key service are held by pointer and either may be null. They must stay valid
// until Shutdown lets go of them.
HashRealTimeService::HashRealTimeService(
    scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory, HashRealTimeCache* cache,
    OhttpKeyService* ohttp_key_service, GURL relay_url, GURL search_url)
    : url_loader_factory_(std::move(url_loader_factory)),
      cache_(cache),
      ohttp_key_service_(ohttp_key_service),
      relay_url_(std::move(relay_url)),
      search_url_(std::move(search_url)) {}

HashRealTimeService::~HashRealTimeService() = default;

// static
bool HashRealTimeService::IsHashRealTimeLookupEligible(bool is_off_the_record,
                                                       const PrefService* prefs) {
  // Not offered by this system, whatever the profile says.
  return false;
}

// Tries the cache, then the backoff, then the network, in that order. The result is posted to
// `task_runner`, so the callback does not run inside this call even if the cache has everything.
void HashRealTimeService::StartLookup(const GURL& url, bool for_experiment,
                                      HPRTLookupResponseCallback callback,
                                      scoped_refptr<base::SequencedTaskRunner> task_runner) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // After Shutdown the callback is dropped without an answer.
  if (shut_down_) {
    return;
  }
  auto lookup = std::make_unique<Lookup>();
  lookup->url = url;
  lookup->callback = std::move(callback);
  lookup->callback_task_runner = std::move(task_runner);
  const std::set<std::string> prefixes = PrefixesOf(url);
  const auto found = cache_ ? cache_->SearchCache(prefixes)
                            : std::map<std::string, std::vector<V5::FullHash>>();
  for (const std::string& prefix : prefixes) {
    auto it = found.find(prefix);
    // Only a prefix absent from the result is asked for. One that is present with no hashes is a
    // valid answer, meaning that the server knew nothing under it.
    if (it == found.end()) {
      lookup->missing.push_back(prefix);
    } else {
      lookup->cached.insert(lookup->cached.end(), it->second.begin(), it->second.end());
    }
  }
  base::UmaHistogramBoolean("SafeBrowsing.HPRT.CacheHitAllPrefixes", lookup->missing.empty());
  // Computed before any request, since Finish passes it on even if the lookup fails later.
  lookup->cached_threat_type = DetermineSBThreatType(url, lookup->cached);
  if (lookup->missing.empty()) {
    lookup->verdict = lookup->cached_threat_type;
    Finish(std::move(lookup), true);
    return;
  }
  const bool backing_off = backoff_operator_.IsBackingOff();
  base::UmaHistogramBoolean("SafeBrowsing.HPRT.BackoffState", backing_off);
  // Checked after the cache, so URLs that are fully cached still get a verdict while requests are
  // held back.
  if (backing_off) {
    Finish(std::move(lookup), false);
    return;
  }
  base::UmaHistogramCustomCounts("SafeBrowsing.HPRT.Request.CountOfPrefixes",
                                 static_cast<int>(lookup->missing.size()), 1, 100, 50);
  // The direct search shows the server who is asking, so it takes both an experiment lookup and a
  // disabled feature. All others need the relay, and without a key service they fail rather than
  // fall back to the direct search.
  if (for_experiment &&
      !base::FeatureList::IsEnabled(kTalvexSafeBrowsingHashRealTimeOverOhttp)) {
    SearchDirectly(std::move(lookup));
    return;
  }
  if (!ohttp_key_service_) {
    Finish(std::move(lookup), false);
    return;
  }
  // The weak pointer keeps the callback from running on a service that is gone or shut down; the
  // same holds for both loader callbacks.
  ohttp_key_service_->GetOhttpKey(base::BindOnce(&HashRealTimeService::OnGetOhttpKey,
                                                 weak_factory_.GetWeakPtr(), std::move(lookup)));
}

void HashRealTimeService::OnGetOhttpKey(std::unique_ptr<Lookup> lookup,
                                        std::optional<std::string> key) {
  base::UmaHistogramBoolean("SafeBrowsing.HPRT.HasOhttpKey", key.has_value());
  // A key that is absent and one that does not parse are treated alike: the error is reported to
  // the backoff and the lookup fails.
  std::optional<ohttp::KeyConfig> config = key ? ohttp::ParseKeyConfig(*key) : std::nullopt;
  if (!config) {
    backoff_operator_.ReportError();
    Finish(std::move(lookup), false);
    return;
  }
  // The real search request, which is encoded and sealed as a whole; the relay gets it only as the
  // encrypted upload body.
  bhttp::Request inner;
  inner.method = "GET";
  inner.scheme = search_url_.scheme();
  // The port is added only if the URL spells one out, so a search URL on its scheme's default port
  // yields the bare host.
  inner.authority = search_url_.host() +
                    (search_url_.has_port() ? ":" + search_url_.port() : std::string());
  inner.path = SearchPathAndQuery(lookup->missing);
  lookup->ohttp = ohttp::ClientRequestContext::Create(*config, bhttp::EncodeRequest(inner));
  if (!lookup->ohttp) {
    backoff_operator_.ReportError();
    Finish(std::move(lookup), false);
    return;
  }
  // Kept so that OnRelayAnswer can tell the key service which key the response belongs to.
  lookup->key = *key;
  // The diagnostics page gets the prefixes in plain form, so the request is rebuilt for it only
  // while someone listens. The token later ties the response to this ping.
  if (DiagnosticsRecorder* recorder = DiagnosticsRecorder::GetInstance();
      recorder->HasListener()) {
    V5::SearchHashesRequest search;
    for (const std::string& prefix : lookup->missing) search.add_hash_prefixes(prefix);
    lookup->diagnostics_token = recorder->AddHashLookupPing(search, relay_url_.spec(), *key);
  }
  auto request = std::make_unique<network::ResourceRequest>();
  request->url = relay_url_;
  request->method = "POST";
  request->load_flags = net::LOAD_DISABLE_CACHE;
  // No cookies go with the request, in line with the traffic annotation; they would let the relay
  // link lookups to a user.
  request->credentials_mode = network::mojom::CredentialsMode::kOmit;
  std::unique_ptr<network::SimpleURLLoader> loader =
      network::SimpleURLLoader::Create(std::move(request), kRelayedSearchAnnotation);
  loader->AttachStringForUpload(lookup->ohttp->encapsulated_request(), "message/ohttp-req");
  loader->SetTimeoutDuration(kRequestTimeout);
  network::SimpleURLLoader* raw = loader.get();
  // The map owns the loader while the request runs, and the answer callback erases it by this
  // pointer. Dropping the loader earlier would cancel the request.
  loaders_[raw] = std::move(loader);
  raw->DownloadToString(url_loader_factory_.get(),
                        base::BindOnce(&HashRealTimeService::OnRelayAnswer,
                                       weak_factory_.GetWeakPtr(), raw, std::move(lookup)),
                        kMaxResponseBytes);
}

// Builds the query shared by both routes: the relay route puts it into the sealed inner request,
// the direct one resolves it against the search URL. Only the prefixes are sent, not the URL
// itself.
std::string HashRealTimeService::SearchPathAndQuery(
    const std::vector<std::string>& prefixes) const {
  V5::SearchHashesRequest search;
  for (const std::string& prefix : prefixes) {
    search.add_hash_prefixes(prefix);
  }
  std::string serialized;
  search.SerializeToString(&serialized);
  std::string path_and_query = search_url_.path() + "?$req=" +
                               Base64UrlEncodeWithPadding(serialized) +
                               "&$ct=application/x-protobuf";
  // The key parameter is left out completely if there is no API key, and is escaped because it
  // lands in a query string.
  const std::string api_key = GetAPIKey();
  if (!api_key.empty()) {
    path_and_query += "&key=" + EscapeQueryValue(api_key);
  }
  return path_and_query;
}

void HashRealTimeService::SearchDirectly(std::unique_ptr<Lookup> lookup) {
  auto request = std::make_unique<network::ResourceRequest>();
  // The argument starts with the search URL's own path, so resolving it keeps scheme, host and
  // port and replaces path and query.
  request->url = search_url_.Resolve(SearchPathAndQuery(lookup->missing));
  request->method = "GET";
  request->load_flags = net::LOAD_DISABLE_CACHE;
  request->credentials_mode = network::mojom::CredentialsMode::kOmit;
  std::unique_ptr<network::SimpleURLLoader> loader =
      network::SimpleURLLoader::Create(std::move(request), kDirectSearchAnnotation);
  loader->SetTimeoutDuration(kRequestTimeout);
  network::SimpleURLLoader* raw = loader.get();
  loaders_[raw] = std::move(loader);
  raw->DownloadToString(url_loader_factory_.get(),
                        base::BindOnce(&HashRealTimeService::OnDirectAnswer,
                                       weak_factory_.GetWeakPtr(), raw, std::move(lookup)),
                        kMaxResponseBytes);
}

void HashRealTimeService::OnDirectAnswer(network::SimpleURLLoader* loader,
                                         std::unique_ptr<Lookup> lookup,
                                         std::optional<std::string> body) {
  // The error and the response code are read before the erase, which destroys the loader.
  const OperationResult result =
      TransportResult(loader->NetError(), ResponseCodeOf(*loader), body.has_value());
  loaders_.erase(loader);
  OnSearchAnswer(std::move(lookup), result, body.value_or(std::string()));
}

// Looks at two layers: the relay's own HTTP answer first, then the sealed response inside it. The
// search counts as successful only if both report status 200.
void HashRealTimeService::OnRelayAnswer(network::SimpleURLLoader* loader,
                                        std::unique_ptr<Lookup> lookup,
                                        std::optional<std::string> body) {
  const int relay_code = ResponseCodeOf(*loader);
  OperationResult result = TransportResult(loader->NetError(), relay_code, body.has_value());
  loaders_.erase(loader);
  std::optional<bhttp::Response> inner;
  if (result == kSuccess) {
    // Opening needs the context that sealed this very request, which is why the lookup carries it
    // along.
    std::optional<std::string> opened = lookup->ohttp->OpenResponse(*body);
    inner = opened ? bhttp::DecodeResponse(*opened) : std::nullopt;
    // A body that cannot be opened or decoded counts as a network error; a decoded one with
    // another status, such as 404, as an HTTP error.
    result = !inner ? kNetworkError : inner->status != 200 ? kHttpError : kSuccess;
  }
  if (ohttp_key_service_) {
    // An inner status exists only if the relay answered 200, so it is the more telling one and is
    // passed on when there is one; otherwise the relay's own code is.
    ohttp_key_service_->NotifyLookupResponse(lookup->key, inner ? inner->status : relay_code,
                                             nullptr);
  }
  OnSearchAnswer(std::move(lookup), result, inner ? inner->content : std::string());
}

// Common end of both routes. `transport_result` is an OperationResult, and `content` is parsed
// only if it is kSuccess.
void HashRealTimeService::OnSearchAnswer(std::unique_ptr<Lookup> lookup, int transport_result,
                                         const std::string& content) {
  int result = transport_result;
  V5::SearchHashesResponse response;
  if (result == kSuccess) {
    if (!response.ParseFromString(content)) {
      result = kParseError;
    } else if (!response.has_cache_duration()) {
      // Without a duration there is no telling how long the answer may be cached, so it is
      // refused.
      result = kNoCacheDuration;
    } else {
      for (const V5::FullHash& full_hash : response.full_hashes()) {
        // One hash that is not 32 bytes long spoils the whole answer. Past this check, taking the
        // first 4 bytes below is always possible.
        if (full_hash.full_hash().size() != 32) result = kIncorrectFullHashLength;
      }
    }
  }
  base::UmaHistogramExactLinear("SafeBrowsing.HPRT.OperationResult", result, 8);
  if (result == kSuccess && lookup->diagnostics_token) {
    DiagnosticsRecorder::GetInstance()->AddHashLookupResponse(*lookup->diagnostics_token,
                                                              response);
  }
  // Ends the lookup before the ReportError below, so going offline does not push the service
  // towards backing off.
  if (result == kRetriableError) {
    Finish(std::move(lookup), false);
    return;
  }
  if (result != kSuccess) {
    backoff_operator_.ReportError();
    Finish(std::move(lookup), false);
    return;
  }
  // Reported once the answer has passed all checks; a 200 with unusable content counts as an error
  // above.
  backoff_operator_.ReportSuccessfulRequest();
  // Only what was asked for, with the threat types and attributes known.
  std::vector<V5::FullHash> full_hashes;
  bool unmatched = false;
  for (const V5::FullHash& full_hash : response.full_hashes()) {
    const std::string prefix = full_hash.full_hash().substr(0, 4);
    // Hashes under prefixes that were not requested are skipped and only noted in the histogram.
    // The rest of the answer is still used.
    if (std::find(lookup->missing.begin(), lookup->missing.end(), prefix) ==
        lookup->missing.end()) {
      unmatched = true;
      continue;
    }
    V5::FullHash kept;
    kept.set_full_hash(full_hash.full_hash());
    // A detail stays only if its type and all its attributes are known, since an unknown attribute
    // might change what the detail means. The hash is kept even if it loses all its details, and
    // then has no effect on the verdict.
    for (const V5::FullHash::FullHashDetail& detail : full_hash.full_hash_details()) {
      bool known = IsKnownThreatType(detail.threat_type());
      for (int attribute : detail.attributes()) {
        known &= attribute >= V5::THREAT_ATTRIBUTE_UNSPECIFIED && attribute <= V5::FRAME_ONLY;
      }
      if (known) *kept.add_full_hash_details() = detail;
    }
    full_hashes.push_back(std::move(kept));
  }
  base::UmaHistogramBoolean("SafeBrowsing.HPRT.FoundUnmatchedFullHashes", unmatched);
  if (cache_) {
    // Passes on all prefixes asked for, so those without a returned hash are cached as empty
    // answers. Only whole seconds of the duration count.
    cache_->CacheSearchHashesResponse(lookup->missing, full_hashes,
                                      base::Seconds(response.cache_duration().seconds()));
  }
  // The verdict needs both parts: with three prefixes cached and one fetched, the threat may lie
  // in either. Cached hashes come first, so they win a tie in severity.
  lookup->cached.insert(lookup->cached.end(), full_hashes.begin(), full_hashes.end());
  lookup->verdict = DetermineSBThreatType(lookup->url, lookup->cached);
  Finish(std::move(lookup), true);
}

// Last step of each lookup that gets an answer. On failure the verdict is empty, which differs
// from SAFE, and the caller still receives the threat type found in the cache.
void HashRealTimeService::Finish(std::unique_ptr<Lookup> lookup, bool successful) {
  lookup->callback_task_runner->PostTask(
      FROM_HERE, base::BindOnce(std::move(lookup->callback), successful,
                                successful ? lookup->verdict : std::nullopt,
                                lookup->cached_threat_type));
}

// Lookups in flight end here without an answer: invalidating the weak pointers disarms their
// callbacks, and clearing the loaders cancels the requests. The cache and the key service are not
// used afterwards, so they may be destroyed once this returns.
void HashRealTimeService::Shutdown() {
  shut_down_ = true;
  weak_factory_.InvalidateWeakPtrs();
  loaders_.clear();
  cache_ = nullptr;
  ohttp_key_service_ = nullptr;
}

}  // namespace talvex_safe_browsing
