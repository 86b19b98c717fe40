#include "components/talvex_safe_browsing/core/browser/verdict_cache_manager.h"

#include <algorithm>
#include <vector>

#include "base/metrics/histogram_functions.h"
#include "base/rand_util.h"
#include "base/strings/string_split.h"
#include "components/talvex_safe_browsing/core/browser/db/v4_protocol_manager_util.h"

namespace talvex_safe_browsing {
namespace {

using RTThreatInfo = RTLookupResponse::ThreatInfo;

// The host of a cache expression ("host/path/").
std::string HostOfCacheExpression(const std::string& expression) {
  return GURL("http://" + expression).host();
}

size_t CountParts(const std::string& text, char separator) {
  return base::SplitString(text, std::string(1, separator), base::KEEP_WHITESPACE,
                           base::SPLIT_WANT_NONEMPTY)
      .size();
}

bool Expired(base::Time receive_time, const RTThreatInfo& info, base::Time now) {
  return now > receive_time + base::Seconds(static_cast<int32_t>(info.cache_duration_sec()));
}

}  // namespace

VerdictCacheManager::VerdictCacheManager() : creation_time_(base::Time::Now()) {}

VerdictCacheManager::~VerdictCacheManager() = default;

void VerdictCacheManager::StoreRealTimeVerdicts(const RTLookupResponse& response,
                                                base::Time receive_time) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (shut_down_) {
    return;
  }
  std::vector<std::string> handled;
  for (const RTThreatInfo& info : response.threat_infos()) {
    const std::string& expression = info.cache_expression_using_match_type();
    if (info.cache_expression_match_type() == RTThreatInfo::MATCH_TYPE_UNSPECIFIED ||
        std::find(handled.begin(), handled.end(), expression) != handled.end()) {
      continue;  // The first threat info of an expression wins.
    }
    handled.push_back(expression);
    if (CountRealTimeVerdicts() >= kMaxRealTimeVerdicts) {
      break;  // A server cannot grow the cache without bound.
    }
    real_time_verdicts_[HostOfCacheExpression(expression)][expression] = {receive_time, info};
  }
  base::UmaHistogramCustomCounts("SafeBrowsing.RT.CacheManager.RealTimeVerdictCount",
                                 static_cast<int>(CountRealTimeVerdicts()), 1, 10000, 50);
}

RTThreatInfo::LookupVerdictType VerdictCacheManager::LookUpRealTimeVerdict(
    const GURL& url, RTThreatInfo* threat_info, std::optional<bool>* from_past_session) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (shut_down_) {
    return RTThreatInfo::VERDICT_TYPE_UNSPECIFIED;
  }
  std::string host;
  std::string path;
  CanonicalizeUrl(url, &host, &path, nullptr);
  std::vector<std::string> hosts;
  GenerateHostVariants(host, &hosts);
  const base::Time now = base::Time::Now();
  const Entry* best = nullptr;
  int best_host_depth = -1;
  for (const std::string& variant : hosts) {
    auto host_entries = real_time_verdicts_.find(variant);
    if (host_entries == real_time_verdicts_.end()) {
      continue;
    }
    const int host_depth = static_cast<int>(CountParts(variant, '.'));
    std::vector<std::string> paths;
    GeneratePathVariants(path, std::string(), &paths);
    const Entry* chosen = nullptr;
    int best_path_depth = -1;
    for (const auto& [expression, entry] : host_entries->second) {
      const size_t slash = expression.find('/');
      const std::string expression_path =
          slash == std::string::npos ? std::string() : expression.substr(slash);
      const int path_depth = static_cast<int>(CountParts(expression_path, '/'));
      const bool exact = expression_path == path && variant == host;
      if (path_depth <= best_path_depth ||
          std::find(paths.begin(), paths.end(), expression_path) == paths.end() ||
          (entry.threat_info.cache_expression_match_type() == RTThreatInfo::EXACT_MATCH &&
           !exact) ||
          Expired(entry.receive_time, entry.threat_info, now)) {
        continue;
      }
      chosen = &entry;
      best_path_depth = path_depth;
    }
    if (chosen && host_depth > best_host_depth) {
      best = chosen;
      best_host_depth = host_depth;
    }
  }
  if (!best) {
    return RTThreatInfo::VERDICT_TYPE_UNSPECIFIED;
  }
  *threat_info = best->threat_info;
  if (from_past_session) {
    *from_past_session = best->receive_time < creation_time_;
  }
  return threat_info->verdict_type();
}

size_t VerdictCacheManager::CountRealTimeVerdicts() const {
  size_t count = 0;
  for (const auto& [host, entries] : real_time_verdicts_) {
    count += entries.size();
  }
  return count;
}

RedozeUserPopulation::PageLoadToken VerdictCacheManager::MintPageLoadToken(const GURL& url) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  RedozeUserPopulation::PageLoadToken token;
  token.set_token_source(RedozeUserPopulation::PageLoadToken::CLIENT_GENERATION);
  token.set_token_time_msec((base::Time::Now() - base::Time::UnixEpoch()).InMilliseconds());
  token.set_token_value(base::RandBytesAsString(kPageLoadTokenBytes));
  page_load_tokens_[url.host()] = token;
  return token;
}

RedozeUserPopulation::PageLoadToken VerdictCacheManager::FindPageLoadToken(const GURL& url) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto it = page_load_tokens_.find(url.host());
  if (it == page_load_tokens_.end()) {
    return RedozeUserPopulation::PageLoadToken();
  }
  const base::TimeDelta age = base::Time::Now() - base::Time::UnixEpoch() -
                              base::Milliseconds(it->second.token_time_msec());
  const bool expired = age > kPageLoadTokenLifetime;
  base::UmaHistogramBoolean("SafeBrowsing.PageLoadToken.HasExpired", expired);
  return expired ? RedozeUserPopulation::PageLoadToken() : it->second;
}

void VerdictCacheManager::ClearPageLoadTokens() {
  page_load_tokens_.clear();
}

void VerdictCacheManager::Shutdown() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  shut_down_ = true;
  weak_factory_.InvalidateWeakPtrs();
}

}  // namespace talvex_safe_browsing
