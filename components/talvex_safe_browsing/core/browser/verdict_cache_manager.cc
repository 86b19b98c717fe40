#include "components/talvex_safe_browsing/core/browser/verdict_cache_manager.h"

#include <algorithm>
#include <vector>

#include "base/functional/bind.h"
#include "base/metrics/histogram_functions.h"
#include "base/rand_util.h"
#include "base/strings/string_split.h"
#include "base/task/sequenced_task_runner.h"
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

// The whole 64-bit duration; a negative one has expired, and one past a
// century is a century (which keeps the sum finite).
base::TimeDelta CacheDurationOf(const RTThreatInfo& info) {
  constexpr int64_t kCentury = int64_t{100} * 365 * 24 * 60 * 60;
  return base::Seconds(std::clamp<int64_t>(info.cache_duration_sec(), 0, kCentury));
}

bool Expired(base::Time receive_time, const RTThreatInfo& info, base::Time now) {
  return now > receive_time + CacheDurationOf(info);
}

}  // namespace

VerdictCacheManager::VerdictCacheManager(history::HistoryService* history,
                                         CleanUpSchedule schedule)
    : creation_time_(base::Time::Now()), schedule_(schedule) {
  if (history) {
    history_observation_.Observe(history);
  }
  if (schedule_ == CleanUpSchedule::kPeriodic) {
    // Late enough not to compete with start-up.
    clean_up_timer_.Start(FROM_HERE, kFirstCleanUpDelay,
                          base::BindOnce(&VerdictCacheManager::RunCleanUp, base::Unretained(this)));
  }
}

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
    auto& host_entries = real_time_verdicts_[HostOfCacheExpression(expression)];
    // A server cannot grow the cache without bound: a new expression beyond
    // the bound pushes out the oldest verdict.
    if (!host_entries.count(expression) && CountRealTimeVerdicts() >= kMaxRealTimeVerdicts) {
      EvictOldestVerdict();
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

void VerdictCacheManager::EvictOldestVerdict() {
  auto oldest_host = real_time_verdicts_.end();
  std::map<std::string, Entry>::iterator oldest;
  for (auto host = real_time_verdicts_.begin(); host != real_time_verdicts_.end(); ++host) {
    for (auto entry = host->second.begin(); entry != host->second.end(); ++entry) {
      if (oldest_host == real_time_verdicts_.end() ||
          entry->second.receive_time < oldest->second.receive_time) {
        oldest_host = host;
        oldest = entry;
      }
    }
  }
  if (oldest_host == real_time_verdicts_.end()) {
    return;
  }
  oldest_host->second.erase(oldest);
  if (oldest_host->second.empty()) {
    real_time_verdicts_.erase(oldest_host);
  }
}

void VerdictCacheManager::RunCleanUp() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (shut_down_) {
    return;
  }
  const base::TimeTicks start = base::TimeTicks::Now();
  const base::Time now = base::Time::Now();
  // 1. Real-time verdicts: expired, or older than the cap.
  size_t hosts_changed = 0;
  for (auto host = real_time_verdicts_.begin();
       host != real_time_verdicts_.end() && hosts_changed < kMaxHostsCleanedPerRun;) {
    const size_t before = host->second.size();
    std::erase_if(host->second, [now](const auto& item) {
      const Entry& entry = item.second;
      return Expired(entry.receive_time, entry.threat_info, now) ||
             now > entry.receive_time + kMaxVerdictAge;
    });
    if (host->second.size() != before) {
      ++hosts_changed;
    }
    host = host->second.empty() ? real_time_verdicts_.erase(host) : std::next(host);
  }
  // 2. Page-load tokens past their lifetime.
  const base::TimeDelta since_epoch = now - base::Time::UnixEpoch();
  std::erase_if(page_load_tokens_, [since_epoch](const auto& item) {
    return since_epoch - base::Milliseconds(item.second.token_time_msec()) >
           kPageLoadTokenLifetime;
  });
  base::UmaHistogramCustomCounts("SafeBrowsing.PageLoadToken.TokenCount",
                                 static_cast<int>(page_load_tokens_.size()), 1, 10000, 50);
  // 3. The hash-prefix real-time answers.
  hash_realtime_cache_.ClearExpiredResults();
  // 4. The next run.
  if (schedule_ == CleanUpSchedule::kPeriodic) {
    clean_up_timer_.Start(FROM_HERE, kCleanUpInterval,
                          base::BindOnce(&VerdictCacheManager::RunCleanUp, base::Unretained(this)));
  }
  base::UmaHistogramTimes("SafeBrowsing.RT.CacheManager.CleanUpTime",
                          base::TimeTicks::Now() - start);
}

void VerdictCacheManager::OnHistoryDeletions(history::HistoryService*,
                                             const history::DeletionInfo& deletion_info) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&VerdictCacheManager::RemoveVerdictsOfDeletedUrls,
                                weak_factory_.GetWeakPtr(), deletion_info.all_history,
                                deletion_info.deleted_urls));
}

void VerdictCacheManager::RemoveVerdictsOfDeletedUrls(bool all_history,
                                                      const std::vector<GURL>& urls) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (shut_down_) {
    return;
  }
  if (all_history) {
    real_time_verdicts_.clear();
    return;
  }
  // A deleted URL takes its whole host's verdicts with it.
  for (const GURL& url : urls) {
    if (url.is_valid()) {
      real_time_verdicts_.erase(url.host());
    }
  }
}

void VerdictCacheManager::Shutdown() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  RunCleanUp();
  clean_up_timer_.Stop();
  history_observation_.Reset();
  shut_down_ = true;
  weak_factory_.InvalidateWeakPtrs();
}

}  // namespace talvex_safe_browsing
