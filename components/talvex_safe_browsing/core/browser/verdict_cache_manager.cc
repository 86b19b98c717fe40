/*
 * Keeps safe-browsing answers so that a URL need not be looked up again while its verdict lasts.
 * Real-time and password verdicts live in content settings as one dictionary per host, with a
 * receipt time and a Base64-encoded proto for each cache expression; page-load tokens and
 * hash-prefix answers are held in members. Store methods read a copy of a host's dictionary,
 * change it and write it back, keeping counters in step. A timed clean-up prunes expired entries
 * and re-arms itself, history deletions remove whole hosts, and Shutdown cleans up one last time
 * before letting go of its collaborators.
 */
#include "components/talvex_safe_browsing/core/browser/verdict_cache_manager.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "base/base64.h"
#include "base/command_line.h"
#include "base/functional/bind.h"
#include "base/metrics/histogram_functions.h"
#include "base/rand_util.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "base/task/sequenced_task_runner.h"
#include "components/durezevi_content_settings/core/browser/host_content_settings_map.h"
#include "components/durezevi_content_settings/core/common/content_settings_types.h"
#include "components/talvex_safe_browsing/core/browser/db/v4_protocol_manager_util.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_prefs.h"

namespace talvex_safe_browsing {
namespace {

using RTThreatInfo = RTLookupResponse::ThreatInfo;

constexpr ContentSettingsType kRealTimeType = ContentSettingsType::SAFE_BROWSING_URL_CHECK_DATA;
constexpr ContentSettingsType kPasswordType = ContentSettingsType::PASSWORD_PROTECTION;

// Keys of the stored values.
constexpr char kRealTimeUrlCacheKey[] = "real_time_url_cache_key";
// In a host's password dictionary, on-focus verdicts sit under this one key and password-reuse
// verdicts under the account type written as a number. Code that walks the dictionary therefore
// counts every other key as password reuse. Stored entries can outlive a session, so a renamed key
// would leave earlier ones out of reach.
constexpr char kPasswordOnFocusCacheKey[] = "password_on_focus_cache_key";
constexpr char kCacheCreationTime[] = "cache_creation_time";
constexpr char kRealTimeThreatInfoProto[] = "rt_threat_info_proto";
constexpr char kClientSideDetectionType[] = "client_side_detection_type_cache_key";
constexpr char kVerdictProto[] = "verdict_proto";

// Shared by all managers in the process, and atomic so that it can be read from any thread. It is
// set as soon as one of the switches carries a valid URL.
std::atomic<bool> g_has_artificial_verdicts{false};

GURL HostKeyUrl(const GURL& url) {
  return GURL("http://" + url.host());
}

// An expression such as "a.test/login" has no scheme, so one is put in front to make it parse
// before the host is taken.
GURL HostKeyUrlOfCacheExpression(const std::string& expression) {
  return HostKeyUrl(GURL("http://" + expression));
}

// Measures how specific a host or path is. Empty pieces are dropped, so "a.b.test" counts 3,
// "/x/y/" counts 2 and "/" counts 0.
size_t CountParts(const std::string& text, char separator) {
  return base::SplitString(text, std::string(1, separator), base::KEEP_WHITESPACE,
                           base::SPLIT_WANT_NONEMPTY)
      .size();
}

// Receipt times are kept as whole seconds since the Unix epoch, in 32 bits.
int ReceiptSeconds(base::Time time) {
  // The fraction is cut off, so 1000.9 becomes 1000. The result is an int because that is the
  // integer type a base::Value holds.
  return static_cast<int>(static_cast<int64_t>(time.InSecondsFSinceUnixEpoch()));
}

// The whole 64-bit duration; a negative one has expired, and one past a
// century is a century (which keeps the sum finite).
double DurationSeconds(int64_t duration) {
  constexpr int64_t kCentury = int64_t{100} * 365 * 24 * 60 * 60;
  return static_cast<double>(std::clamp<int64_t>(duration, 0, kCentury));
}

// One stored real-time entry, read back; none when it cannot be read.
struct RealTimeEntry {
  int receipt_seconds = 0;
  RTThreatInfo threat_info;
};

// A stored entry's receipt time and answer; none when it cannot be read.
template <typename Proto>
std::optional<std::pair<int, Proto>> ReadEntry(const base::Value& value, const char* proto_key) {
  const base::Value::Dict* entry = value.GetIfDict();
  if (!entry) return std::nullopt;
  std::optional<int> receipt = entry->FindInt(kCacheCreationTime);
  const std::string* proto = entry->FindString(proto_key);
  std::string bytes;
  Proto parsed;
  // The tests run left to right and stop at the first failure: proto is dereferenced only once it
  // is known to be non-null, and bytes is parsed only after decoding has filled it. A damaged
  // entry thus gives nullopt, not a half-read answer.
  if (!receipt || !proto || !base::Base64Decode(*proto, &bytes) || !parsed.ParseFromString(bytes)) {
    return std::nullopt;
  }
  return std::make_pair(*receipt, std::move(parsed));
}

std::optional<RealTimeEntry> ReadRealTimeEntry(const base::Value& value) {
  auto read = ReadEntry<RTThreatInfo>(value, kRealTimeThreatInfoProto);
  if (!read) return std::nullopt;
  return RealTimeEntry{read->first, std::move(read->second)};
}

std::optional<std::pair<int, LoginReputationClientResponse>> ReadPasswordEntry(
    const base::Value& value) {
  return ReadEntry<LoginReputationClientResponse>(value, kVerdictProto);
}

// The last moment of the period still counts as fresh: with receipt 1000 and duration 300, time
// 1300.0 is fresh and 1300.5 has expired. The sum is done in double, so a long duration cannot
// overflow an int.
bool Expired(int receipt_seconds, int64_t duration, double now_seconds) {
  return now_seconds > receipt_seconds + DurationSeconds(duration);
}

}  // namespace

bool HasArtificialVerdicts() {
  return g_has_artificial_verdicts.load();
}

void ResetArtificialVerdictsForTesting() {
  g_has_artificial_verdicts = false;
}

// The state at construction is the baseline, so the first notification runs the callback only if
// history sync has changed since then. A null source is accepted and nothing is observed.
HistorySyncObserver::HistorySyncObserver(HistorySyncSource* source) : source_(source) {
  if (source_) {
    history_sync_enabled_ = source_->IsHistorySyncEnabled();
    source_->AddObserver(this);
  }
}

HistorySyncObserver::~HistorySyncObserver() {
  StopObserving();
}

void HistorySyncObserver::OnSyncStateChanged() {
  if (!source_) return;
  const bool enabled = source_->IsHistorySyncEnabled();
  // A notification that leaves history sync as it was stops here. Without this test it would run
  // the callback, through which the manager clears its page-load tokens.
  if (enabled == history_sync_enabled_) return;
  history_sync_enabled_ = enabled;
  if (callback_) callback_.Run();
}

void HistorySyncObserver::OnSyncShutdown() {
  StopObserving();
}

// Reached from both OnSyncShutdown and the destructor. Clearing source_ turns a second call into a
// no-op, so the observer is not removed twice and a source that has shut down is not touched
// again.
void HistorySyncObserver::StopObserving() {
  if (source_) source_->RemoveObserver(this);
  source_ = nullptr;
}

// The history service, content settings, prefs and sync observer may each be null; the part that
// depends on it is then left out. InjectArtificialVerdicts comes last because it stores through
// the members set up before it.
VerdictCacheManager::VerdictCacheManager(history::HistoryService* history,
                                         HostContentSettingsMap* content_settings,
                                         PrefService* prefs,
                                         std::unique_ptr<HistorySyncObserver> history_sync)
    : content_settings_(content_settings),
      history_sync_observer_(std::move(history_sync)),
      creation_time_(base::Time::Now()) {
  if (history) {
    history_observation_.Observe(history);
  }
  // A private profile's verdicts go whole with its session.
  if (content_settings_ && !content_settings_->IsOffTheRecord()) {
    ScheduleNextCleanUpAfterInterval(kFirstCleanUpDelay);
  }
  if (prefs) {
    // A token belongs to the protection level it was made under.
    pref_change_registrar_.Init(prefs);
    for (const char* pref : {prefs::kSafeBrowsingEnhanced, prefs::kSafeBrowsingEnabled}) {
      pref_change_registrar_.Add(
          pref, base::BindRepeating(&VerdictCacheManager::ClearPageLoadTokens,
                                    weak_factory_.GetWeakPtr(),
                                    PageLoadTokenClearReason::kSafeBrowsingSettingChanged));
    }
  }
  if (history_sync_observer_) {
    history_sync_observer_->SetCallback(base::BindRepeating(
        &VerdictCacheManager::ClearPageLoadTokens, weak_factory_.GetWeakPtr(),
        PageLoadTokenClearReason::kHistorySyncChanged));
  }
  InjectArtificialVerdicts();
}

VerdictCacheManager::~VerdictCacheManager() = default;

// Returns a copy, so changes reach the settings only through SetHostValue. A host with nothing
// stored, a value that is not a dictionary and a manager without content settings all give an
// empty dictionary, which spares callers a separate case.
base::Value::Dict VerdictCacheManager::HostValue(ContentSettingsType type,
                                                 const GURL& key_url) const {
  if (!content_settings_) return base::Value::Dict();
  base::Value value = content_settings_->GetWebsiteSetting(key_url, GURL(), type);
  return value.is_dict() ? std::move(value).TakeDict() : base::Value::Dict();
}

// Replaces the host's whole value, so the caller has to pass back the entries it wants to keep. An
// empty dictionary is written as a none value, which deletes the setting instead of leaving an
// empty record.
void VerdictCacheManager::SetHostValue(ContentSettingsType type, const GURL& key_url,
                                       base::Value::Dict value) {
  if (!content_settings_) return;
  content_settings_->SetWebsiteSettingDefaultScope(
      key_url, GURL(), type, value.empty() ? base::Value() : base::Value(std::move(value)));
}

// Plants a phishing verdict for each of three command-line switches that carries a valid URL, one
// switch per kind of cache. The verdicts go in through the same store calls as real answers, so
// look-ups need no special case for them.
void VerdictCacheManager::InjectArtificialVerdicts() {
  if (!base::CommandLine::InitializedForCurrentProcess()) return;
  const base::CommandLine* command_line = base::CommandLine::ForCurrentProcess();
  auto switch_url = [&](const char* name) -> std::optional<GURL> {
    if (!command_line->HasSwitch(name)) return std::nullopt;
    const GURL url(command_line->GetSwitchValueASCII(name));
    if (!url.is_valid()) return std::nullopt;
    g_has_artificial_verdicts = true;
    return url;
  };
  // Everything after the scheme and its colon: "//host/path".
  auto content_of = [](const GURL& url) {
    const std::string& spec = url.spec();
    std::string content = spec.substr(spec.find(':') + 1);
    while (content.starts_with("/")) content.erase(0, 1);
    return content;
  };
  if (std::optional<GURL> url = switch_url(kMarkAsRealTimePhishing)) {
    RTLookupResponse response;
    RTThreatInfo* info = response.add_threat_infos();
    info->set_verdict_type(RTThreatInfo::DANGEROUS);
    info->set_threat_type(RTThreatInfo::SOCIAL_ENGINEERING);
    info->set_cache_duration_sec(kArtificialVerdictDuration.InSeconds());
    info->set_cache_expression_using_match_type(content_of(*url));
    info->set_cache_expression_match_type(RTThreatInfo::EXACT_MATCH);
    // The settings may still hold verdicts for this host from an earlier session. Removing them
    // first keeps them from competing with the planted one.
    RemoveVerdictsOfDeletedUrls(false, {*url});
    StoreRealTimeVerdicts(response, base::Time::Now());
  }
  if (std::optional<GURL> url = switch_url(kMarkAsPhishGuardPhishing)) {
    LoginReputationClientResponse verdict;
    verdict.set_verdict_type(LoginReputationClientResponse::PHISHING);
    verdict.set_cache_expression(content_of(*url));
    verdict.set_cache_duration_sec(kArtificialVerdictDuration.InSeconds());
    StorePasswordVerdict(PasswordTrigger::kPasswordReuse, kArtificialPasswordAccountType, verdict,
                         base::Time::Now());
  }
  if (std::optional<GURL> url = switch_url(kMarkAsHashPrefixRealTimePhishing)) {
    std::vector<FullHashStr> full_hashes;
    UrlToFullHashes(*url, &full_hashes);
    if (!full_hashes.empty()) {
      std::vector<std::string> prefixes;
      // The first 4 bytes of each full hash are its prefix. A URL can yield several hashes, one
      // per host and path expression; all their prefixes are passed as searched for, but only the
      // first full hash is given as a match.
      for (const FullHashStr& full_hash : full_hashes) prefixes.push_back(full_hash.substr(0, 4));
      V5::FullHash match;
      match.set_full_hash(full_hashes.front());
      match.add_full_hash_details()->set_threat_type(V5::SOCIAL_ENGINEERING);
      hash_realtime_cache_.CacheSearchHashesResponse(prefixes, {match},
                                                     kArtificialVerdictDuration);
    }
  }
}

// The host's dictionary is read, changed and written back once per threat info, so several
// expressions of one host build on each other's writes. An expression already stored is
// overwritten and leaves the count alone; only a new one raises it or can cause an eviction.
void VerdictCacheManager::StoreRealTimeVerdicts(const RTLookupResponse& response,
                                                base::Time receive_time) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (shut_down_) {
    return;
  }
  std::vector<std::string> handled;
  for (const RTThreatInfo& info : response.threat_infos()) {
    const std::string& expression = info.cache_expression_using_match_type();
    // An info without a match type is skipped before it is remembered in handled, so a later info
    // with the same expression and a match type is still stored.
    if (info.cache_expression_match_type() == RTThreatInfo::MATCH_TYPE_UNSPECIFIED ||
        std::find(handled.begin(), handled.end(), expression) != handled.end()) {
      continue;  // The first threat info of an expression wins.
    }
    handled.push_back(expression);
    const GURL key = HostKeyUrlOfCacheExpression(expression);
    base::Value::Dict host = HostValue(kRealTimeType, key);
    const bool is_new = !host.EnsureDict(kRealTimeUrlCacheKey)->contains(expression);
    if (is_new) {
      // A server cannot grow the cache without bound: a new expression
      // beyond the bound pushes out the oldest verdict.
      if (CountRealTimeVerdicts() >= kMaxRealTimeVerdicts) {
        EvictOldestRealTimeVerdict();
        // The evicted verdict may belong to this same host. Without a fresh read, writing back the
        // copy taken earlier would bring it back.
        host = HostValue(kRealTimeType, key);
      }
      // When an eviction has just taken one verdict away, adding the new one leaves the total
      // where it was.
      real_time_count_ = CountRealTimeVerdicts() + 1;
    }
    std::string serialized;
    base::Value::Dict entry;
    entry.Set(kCacheCreationTime, ReceiptSeconds(receive_time));
    entry.Set(kRealTimeThreatInfoProto,
              info.SerializeToString(&serialized) ? base::Base64Encode(serialized) : "");
    entry.Set(kClientSideDetectionType, static_cast<int>(response.client_side_detection_type()));
    host.EnsureDict(kRealTimeUrlCacheKey)->Set(expression, std::move(entry));
    SetHostValue(kRealTimeType, key, std::move(host));
  }
  base::UmaHistogramCustomCounts("SafeBrowsing.RT.CacheManager.RealTimeVerdictCount",
                                 static_cast<int>(CountRealTimeVerdicts()), 1, 10000, 50);
}

// Scans every stored host for the smallest receipt time. An entry that is not a dictionary or has
// no receipt time counts as 0 and so goes ahead of readable ones; among equal times the first one
// found goes.
void VerdictCacheManager::EvictOldestRealTimeVerdict() {
  if (!content_settings_) return;
  std::optional<int> oldest_receipt;
  GURL oldest_host;
  std::string oldest_expression;
  for (const ContentSettingPatternSource& setting :
       content_settings_->GetSettingsForOneType(kRealTimeType)) {
    const base::Value::Dict* host = setting.setting_value.GetIfDict();
    const base::Value::Dict* entries = host ? host->FindDict(kRealTimeUrlCacheKey) : nullptr;
    if (!entries) continue;
    for (const auto [expression, value] : *entries) {
      const base::Value::Dict* entry = value.GetIfDict();
      const int receipt = entry ? entry->FindInt(kCacheCreationTime).value_or(0) : 0;
      if (!oldest_receipt || receipt < *oldest_receipt) {
        oldest_receipt = receipt;
        // The key is rebuilt from the expression in the same way as when storing, so that
        // HostValue below finds the dictionary this entry came from.
        oldest_host = HostKeyUrlOfCacheExpression(expression);
        oldest_expression = expression;
      }
    }
  }
  if (!oldest_receipt) return;
  base::Value::Dict host = HostValue(kRealTimeType, oldest_host);
  // The count drops only if the entry was really removed, which keeps it in line with the
  // settings. When the last entry goes, the inner dictionary goes with it, so an otherwise empty
  // host is deleted by SetHostValue.
  if (base::Value::Dict* entries = host.FindDict(kRealTimeUrlCacheKey);
      entries && entries->Remove(oldest_expression)) {
    if (entries->empty()) host.Remove(kRealTimeUrlCacheKey);
    if (real_time_count_ && *real_time_count_ > 0) --*real_time_count_;
  }
  SetHostValue(kRealTimeType, oldest_host, std::move(host));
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
  const double now = base::Time::Now().InSecondsFSinceUnixEpoch();
  const int creation_seconds = ReceiptSeconds(creation_time_);
  std::optional<RealTimeEntry> best;
  bool best_from_past = false;
  int best_host_depth = -1;
  for (const std::string& variant : hosts) {
    const int host_depth = static_cast<int>(CountParts(variant, '.'));
    const base::Value::Dict stored = HostValue(kRealTimeType, GURL("http://" + variant + path));
    const base::Value::Dict* entries = stored.FindDict(kRealTimeUrlCacheKey);
    if (!entries) {
      continue;
    }
    std::vector<std::string> paths;
    GeneratePathVariants(path, std::string(), &paths);
    std::optional<RealTimeEntry> chosen;
    bool chosen_from_past = false;
    // Starts below 0 because the root path "/" has depth 0 and must still be able to win.
    int best_path_depth = -1;
    for (const auto [expression, value] : *entries) {
      std::optional<RealTimeEntry> entry = ReadRealTimeEntry(value);
      if (!entry) continue;
      const std::string& cached = entry->threat_info.cache_expression_using_match_type();
      const size_t slash = cached.find('/');
      const std::string expression_path =
          slash == std::string::npos ? std::string() : cached.substr(slash);
      const int path_depth = static_cast<int>(CountParts(expression_path, '/'));
      const bool exact = expression_path == path && variant == host;
      if (path_depth <= best_path_depth ||
          std::find(paths.begin(), paths.end(), expression_path) == paths.end() ||
          (entry->threat_info.cache_expression_match_type() == RTThreatInfo::EXACT_MATCH &&
           !exact) ||
          Expired(entry->receipt_seconds, entry->threat_info.cache_duration_sec(), now)) {
        continue;
      }
      // Both times are whole seconds, so a verdict received in the same second in which the
      // manager was created counts as belonging to this session.
      chosen_from_past = entry->receipt_seconds < creation_seconds;
      chosen = std::move(entry);
      // Raised only by an entry that passed all the tests, so an expired deep entry does not hide
      // a fresh one with a shorter path.
      best_path_depth = path_depth;
    }
    if (chosen && host_depth > best_host_depth) {
      best = std::move(chosen);
      best_from_past = chosen_from_past;
      best_host_depth = host_depth;
    }
  }
  if (!best) {
    return RTThreatInfo::VERDICT_TYPE_UNSPECIFIED;
  }
  *threat_info = best->threat_info;
  if (from_past_session) {
    *from_past_session = best_from_past;
  }
  return threat_info->verdict_type();
}

// The first call scans all hosts and later calls return the kept number, so methods that add or
// remove entries have to adjust real_time_count_ themselves.
size_t VerdictCacheManager::CountRealTimeVerdicts() {
  if (shut_down_ || !content_settings_) return 0;
  if (real_time_count_) return *real_time_count_;
  size_t count = 0;
  for (const ContentSettingPatternSource& setting :
       content_settings_->GetSettingsForOneType(kRealTimeType)) {
    const base::Value::Dict* host = setting.setting_value.GetIfDict();
    if (const base::Value::Dict* entries = host ? host->FindDict(kRealTimeUrlCacheKey) : nullptr) {
      count += entries->size();
    }
  }
  real_time_count_ = count;
  return count;
}

// The expression is the key inside a sub-dictionary chosen by trigger and account type, so one
// expression can hold an on-focus verdict and a separate password-reuse verdict for each account
// type. Storing the same combination again overwrites it.
void VerdictCacheManager::StorePasswordVerdict(PasswordTrigger trigger, int account_type,
                                               const LoginReputationClientResponse& verdict,
                                               base::Time receive_time) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (shut_down_) return;
  const GURL key = HostKeyUrlOfCacheExpression(verdict.cache_expression());
  base::Value::Dict host = HostValue(kPasswordType, key);
  const std::string sub_key = trigger == PasswordTrigger::kOnFocus
                                  ? std::string(kPasswordOnFocusCacheKey)
                                  : base::NumberToString(account_type);
  base::Value::Dict* entries = host.EnsureDict(sub_key);
  if (!entries->contains(verdict.cache_expression())) {
    // The count is taken before the entry is written. If it is not yet known,
    // CountPasswordVerdicts scans the settings, and a scan after the write would already include
    // this entry, making the added 1 one too many.
    const size_t count = CountPasswordVerdicts(trigger) + 1;
    (trigger == PasswordTrigger::kOnFocus ? on_focus_count_ : password_reuse_count_) = count;
  }
  std::string serialized;
  base::Value::Dict entry;
  entry.Set(kCacheCreationTime, ReceiptSeconds(receive_time));
  entry.Set(kVerdictProto,
            verdict.SerializeToString(&serialized) ? base::Base64Encode(serialized) : "");
  host.EnsureDict(sub_key)->Set(verdict.cache_expression(), std::move(entry));
  SetHostValue(kPasswordType, key, std::move(host));
}

// Fills both counters in one pass, as both triggers share a settings type. They are set to 0
// before the early return, so that CountPasswordVerdicts can dereference its counter even without
// content settings.
void VerdictCacheManager::CountPasswordVerdictsByScan() {
  on_focus_count_ = 0;
  password_reuse_count_ = 0;
  if (!content_settings_) return;
  for (const ContentSettingPatternSource& setting :
       content_settings_->GetSettingsForOneType(kPasswordType)) {
    const base::Value::Dict* host = setting.setting_value.GetIfDict();
    if (!host) continue;
    for (const auto [key, value] : *host) {
      if (const base::Value::Dict* entries = value.GetIfDict()) {
        (key == kPasswordOnFocusCacheKey ? *on_focus_count_ : *password_reuse_count_) +=
            entries->size();
      }
    }
  }
}

size_t VerdictCacheManager::CountPasswordVerdicts(PasswordTrigger trigger) {
  if (shut_down_) return 0;
  // A reference to the member, not a copy, so that the number written by the scan is the one
  // returned below.
  std::optional<size_t>& count =
      trigger == PasswordTrigger::kOnFocus ? on_focus_count_ : password_reuse_count_;
  if (!count) CountPasswordVerdictsByScan();
  return *count;
}

// Reads one host's share straight from the settings, without touching the counters.
// RemoveVerdictsOfDeletedUrls subtracts it from the totals.
size_t VerdictCacheManager::CountPasswordVerdictsOfHost(const GURL& key_url,
                                                        PasswordTrigger trigger) const {
  const base::Value::Dict host = HostValue(kPasswordType, key_url);
  size_t count = 0;
  for (const auto [key, value] : host) {
    const base::Value::Dict* entries = value.GetIfDict();
    if (!entries) continue;
    // Matches when both sides are true (the on-focus key with the on-focus trigger) or both false
    // (an account-type key with the password-reuse trigger).
    if ((key == kPasswordOnFocusCacheKey) == (trigger == PasswordTrigger::kOnFocus)) {
      count += entries->size();
    }
  }
  return count;
}

// page_load_tokens_ is kept sorted by host, with one token per host. The result is the host's
// entry or the place to insert it: with a.test and c.test held, b.test gives the position of
// c.test. It can be end() or another host's entry, so callers must check both before using it.
std::vector<std::pair<std::string, RedozeUserPopulation::PageLoadToken>>::iterator
VerdictCacheManager::TokenSlot(const std::string& host) {
  return std::lower_bound(page_load_tokens_.begin(), page_load_tokens_.end(), host,
                          [](const auto& item, const std::string& key) {
                            return item.first < key;
                          });
}

// Makes a new random token for the URL's host. An existing token is replaced, even if it has not
// expired, and a new host is inserted at its slot, which keeps the list sorted for the binary
// search.
RedozeUserPopulation::PageLoadToken VerdictCacheManager::MintPageLoadToken(const GURL& url) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  RedozeUserPopulation::PageLoadToken token;
  token.set_token_source(RedozeUserPopulation::PageLoadToken::CLIENT_GENERATION);
  token.set_token_time_msec((base::Time::Now() - base::Time::UnixEpoch()).InMilliseconds());
  token.set_token_value(base::RandBytesAsString(kPageLoadTokenBytes));
  const std::string host = url.host();
  auto it = TokenSlot(host);
  if (it != page_load_tokens_.end() && it->first == host) {
    it->second = token;
  } else {
    page_load_tokens_.insert(it, {host, token});
  }
  return token;
}

// Gives an empty token for an unknown host and for an expired token. The expired one stays in the
// list until it is replaced, cleared or erased by RunCleanUp. Both histograms are recorded before
// the choice, so they cover expired tokens too.
RedozeUserPopulation::PageLoadToken VerdictCacheManager::FindPageLoadToken(const GURL& url) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const std::string host = url.host();
  auto it = TokenSlot(host);
  if (it == page_load_tokens_.end() || it->first != host) {
    return RedozeUserPopulation::PageLoadToken();
  }
  const base::TimeDelta age = base::Time::Now() - base::Time::UnixEpoch() -
                              base::Milliseconds(it->second.token_time_msec());
  // A token exactly kPageLoadTokenLifetime old is still handed out. RunCleanUp makes the same
  // comparison, so it does not erase a token this method would return.
  const bool expired = age > kPageLoadTokenLifetime;
  base::UmaHistogramCustomTimes("SafeBrowsing.PageLoadToken.Duration", age,
                                base::Milliseconds(1), base::Hours(1), 50);
  base::UmaHistogramBoolean("SafeBrowsing.PageLoadToken.HasExpired", expired);
  return expired ? RedozeUserPopulation::PageLoadToken() : it->second;
}

void VerdictCacheManager::ClearPageLoadTokens(PageLoadTokenClearReason reason) {
  base::UmaHistogramEnumeration("SafeBrowsing.PageLoadToken.ClearReason", reason);
  page_load_tokens_.clear();
}

// Applies two limits: the duration a verdict carries, and kMaxVerdictAge, which ends a verdict
// whose own duration is longer. Entries that cannot be read are dropped as well. RunCleanUp takes
// the returned number off its counters.
size_t VerdictCacheManager::PruneExpiredEntries(base::Value::Dict& entries,
                                                bool real_time) const {
  const double now = base::Time::Now().InSecondsFSinceUnixEpoch();
  const double max_age = kMaxVerdictAge.InSecondsF();
  // Expressions are collected first and removed after the loop, because erasing from the
  // dictionary while iterating over it would invalidate the iterator.
  std::vector<std::string> dead;
  for (const auto [expression, value] : entries) {
    int receipt = 0;
    int64_t duration = 0;
    if (real_time) {
      std::optional<RealTimeEntry> entry = ReadRealTimeEntry(value);
      if (!entry) {
        dead.push_back(expression);
        continue;
      }
      receipt = entry->receipt_seconds;
      duration = entry->threat_info.cache_duration_sec();
    } else {
      auto entry = ReadPasswordEntry(value);
      if (!entry) {
        dead.push_back(expression);
        continue;
      }
      receipt = entry->first;
      duration = entry->second.cache_duration_sec();
    }
    if (Expired(receipt, duration, now) || now > receipt + max_age) {
      dead.push_back(expression);
    }
  }
  for (const std::string& expression : dead) entries.Remove(expression);
  return dead.size();
}

// Runs from the timer and once more from Shutdown. Each of the two passes over the settings stops
// after kMaxHostsCleanedPerRun writes, and the remaining hosts wait for a later run.
// LookUpRealTimeVerdict tests expiry itself, so a real-time entry left over this way is not
// returned.
void VerdictCacheManager::RunCleanUp() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (shut_down_) {
    return;
  }
  const base::TimeTicks start = base::TimeTicks::Now();
  // 1. Password-protection verdicts.
  if (content_settings_ && (CountPasswordVerdicts(PasswordTrigger::kOnFocus) ||
                            CountPasswordVerdicts(PasswordTrigger::kPasswordReuse))) {
    // Counts settings written, not hosts visited, so hosts with nothing to remove do not use up
    // the allowance and the run can get past them.
    size_t writes = 0;
    for (ContentSettingPatternSource& setting :
         content_settings_->GetSettingsForOneType(kPasswordType)) {
      if (writes >= kMaxHostsCleanedPerRun) break;
      if (!setting.setting_value.is_dict()) continue;
      base::Value::Dict host = std::move(setting.setting_value).TakeDict();
      bool removed = false;
      std::vector<std::string> emptied;
      for (auto [key, value] : host) {
        base::Value::Dict* entries = value.GetIfDict();
        if (!entries) continue;
        const size_t gone = PruneExpiredEntries(*entries, /*real_time=*/false);
        std::optional<size_t>& count =
            key == kPasswordOnFocusCacheKey ? on_focus_count_ : password_reuse_count_;
        // The counter is unsigned and would wrap round to a huge number if more were taken off
        // than it holds. With a count of 2 and 3 entries gone, it ends at 0.
        if (count) *count -= std::min(*count, gone);
        removed = removed || gone > 0;
        if (entries->empty()) emptied.push_back(key);
      }
      for (const std::string& key : emptied) host.Remove(key);
      if (host.empty() || removed) {
        // The patterns come from the setting itself, so the write replaces or deletes that same
        // record instead of creating one under a newly derived pattern.
        content_settings_->SetWebsiteSettingCustomScope(
            setting.primary_pattern, setting.secondary_pattern, kPasswordType,
            host.empty() ? base::Value() : base::Value(std::move(host)));
        ++writes;
      }
    }
  }
  // 2. Real-time verdicts: expired, or older than the cap.
  if (content_settings_ && CountRealTimeVerdicts()) {
    size_t writes = 0;
    for (ContentSettingPatternSource& setting :
         content_settings_->GetSettingsForOneType(kRealTimeType)) {
      if (writes >= kMaxHostsCleanedPerRun) break;
      if (!setting.setting_value.is_dict()) continue;
      base::Value::Dict host = std::move(setting.setting_value).TakeDict();
      size_t gone = 0;
      std::vector<std::string> emptied;
      for (auto [key, value] : host) {
        base::Value::Dict* entries = value.GetIfDict();
        if (!entries) continue;
        gone += PruneExpiredEntries(*entries, /*real_time=*/true);
        if (entries->empty()) emptied.push_back(key);
      }
      for (const std::string& key : emptied) host.Remove(key);
      if (real_time_count_) *real_time_count_ -= std::min(*real_time_count_, gone);
      // A host that lost nothing is not rewritten. One whose dictionary is empty goes on even if
      // nothing was pruned, so that its setting is deleted.
      if (gone == 0 && !host.empty()) continue;
      content_settings_->SetWebsiteSettingCustomScope(
          setting.primary_pattern, setting.secondary_pattern, kRealTimeType,
          host.empty() ? base::Value() : base::Value(std::move(host)));
      ++writes;
    }
  }
  // 3. Page-load tokens past their lifetime.
  const base::TimeDelta since_epoch = base::Time::Now() - base::Time::UnixEpoch();
  std::erase_if(page_load_tokens_, [since_epoch](const auto& item) {
    return since_epoch - base::Milliseconds(item.second.token_time_msec()) >
           kPageLoadTokenLifetime;
  });
  base::UmaHistogramCustomCounts("SafeBrowsing.PageLoadToken.TokenCount",
                                 static_cast<int>(page_load_tokens_.size()), 1, 10000, 50);
  // 4. The hash-prefix real-time answers.
  hash_realtime_cache_.ClearExpiredResults();
  // 5. The next run.
  if (content_settings_ && !content_settings_->IsOffTheRecord()) {
    // The timer fires once per start, so each run has to arm the next one.
    ScheduleNextCleanUpAfterInterval(kCleanUpInterval);
  }
  base::UmaHistogramTimes("SafeBrowsing.RT.CacheManager.CleanUpTime",
                          base::TimeTicks::Now() - start);
}

void VerdictCacheManager::ScheduleNextCleanUpAfterInterval(base::TimeDelta interval) {
  // The timer is a member: its task dies with the manager.
  clean_up_timer_.Start(FROM_HERE, interval,
                        base::BindOnce(&VerdictCacheManager::RunCleanUp, base::Unretained(this)));
}

// The removal is posted, not run inside the history service's notification. BindOnce copies the
// flag and the URLs, because deletion_info is only a reference to the caller's object. The weak
// pointer drops the task if the manager has been shut down or destroyed by the time it would run.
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
  if (shut_down_ || !content_settings_) {
    return;
  }
  if (all_history) {
    content_settings_->ClearSettingsForOneType(kPasswordType);
    content_settings_->ClearSettingsForOneType(kRealTimeType);
    // With both settings types cleared the totals are known, so 0 is stored and the next count
    // needs no scan.
    on_focus_count_ = 0;
    password_reuse_count_ = 0;
    real_time_count_ = 0;
    return;
  }
  // A deleted URL takes its whole host's verdicts with it.
  for (const GURL& url : urls) {
    if (!url.is_valid()) continue;
    const GURL key = HostKeyUrl(url);
    // The totals are lowered before the values are cleared below, because the host's share is read
    // from the settings. With 5 verdicts in total and 2 for this host, 3 remain. A second URL of
    // the same host finds nothing left and subtracts 0.
    on_focus_count_ = CountPasswordVerdicts(PasswordTrigger::kOnFocus) -
                      CountPasswordVerdictsOfHost(key, PasswordTrigger::kOnFocus);
    password_reuse_count_ = CountPasswordVerdicts(PasswordTrigger::kPasswordReuse) -
                            CountPasswordVerdictsOfHost(key, PasswordTrigger::kPasswordReuse);
    const base::Value::Dict host = HostValue(kRealTimeType, key);
    const base::Value::Dict* entries = host.FindDict(kRealTimeUrlCacheKey);
    real_time_count_ = CountRealTimeVerdicts() - (entries ? entries->size() : 0);
    SetHostValue(kPasswordType, key, base::Value::Dict());
    SetHostValue(kRealTimeType, key, base::Value::Dict());
  }
}

// The order matters. RunCleanUp needs content_settings_ and returns at once when shut_down_ is
// set, so it goes first; it may also re-arm the timer, so Stop has to follow it. Invalidating the
// weak pointers drops history deletions that are still queued.
void VerdictCacheManager::Shutdown() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  RunCleanUp();
  clean_up_timer_.Stop();
  history_observation_.Reset();
  pref_change_registrar_.RemoveAll();
  // Destroying the observer also detaches it from its sync source, so no further change there can
  // call back into the manager.
  history_sync_observer_.reset();
  content_settings_ = nullptr;
  shut_down_ = true;
  weak_factory_.InvalidateWeakPtrs();
}

}  // namespace talvex_safe_browsing
