// Remembers, per profile, what the safe-browsing servers said about sites,
// so that the same question is not asked again while the answer is valid:
// real-time URL verdicts and password-protection verdicts, each kept per
// host as a website setting of the profile's content settings (so they
// outlive a restart, and a verdict from an earlier run says so); and one
// page-load token per host, attached to lookups and reports so that the
// server can tie one page load's requests together.
//
// Verdicts are kept per host under their cache expressions ("host/path/"),
// each with its receipt time and the answer as sent; a lookup takes the
// most specific unexpired expression that covers the URL. Cache durations
// are read whole (64-bit seconds). A clean-up runs 120 s after creation
// (never for a private profile) and then every 30 minutes: it drops expired
// verdicts and any older than 7 days, whatever their duration said, and
// expired page-load tokens. At most kMaxRealTimeVerdicts real-time verdicts
// are kept: a new one beyond that pushes out the one received first.
// Deleting history deletes the verdicts of the deleted URLs' hosts (all of
// them with all history). Changing the safe-browsing level, or history
// sync, drops the page-load tokens. UI thread.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_VERDICT_CACHE_MANAGER_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_VERDICT_CACHE_MANAGER_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/scoped_observation.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "base/values.h"
#include "components/history/core/browser/history_service.h"
#include "components/keyed_service/core/keyed_service.h"
#include "components/prefs/pref_change_registrar.h"
#include "components/talvex_safe_browsing/core/browser/hashprefix_realtime/hash_realtime_cache.h"
#include "components/talvex_safe_browsing/core/common/proto/csd.pb.h"
#include "url/gurl.h"

class HostContentSettingsMap;
class PrefService;
enum class ContentSettingsType : int32_t;

namespace talvex_safe_browsing {

// What the manager needs of a sync service: whether history sync is on,
// and word when that may have changed.
class HistorySyncSource {
 public:
  class Observer {
   public:
    virtual ~Observer() = default;
    virtual void OnSyncStateChanged() = 0;
    virtual void OnSyncShutdown() = 0;
  };
  virtual ~HistorySyncSource() = default;
  virtual bool IsHistorySyncEnabled() const = 0;
  virtual void AddObserver(Observer* observer) = 0;
  virtual void RemoveObserver(Observer* observer) = 0;
};

// Runs its callback each time history sync turns on or off.
class HistorySyncObserver : public HistorySyncSource::Observer {
 public:
  // `source` may be null (no sync service): nothing ever changes then.
  explicit HistorySyncObserver(HistorySyncSource* source);
  HistorySyncObserver(const HistorySyncObserver&) = delete;
  HistorySyncObserver& operator=(const HistorySyncObserver&) = delete;
  ~HistorySyncObserver() override;

  void SetCallback(base::RepeatingClosure callback) { callback_ = std::move(callback); }

  // HistorySyncSource::Observer:
  void OnSyncStateChanged() override;
  void OnSyncShutdown() override;

 private:
  void StopObserving();

  HistorySyncSource* source_;
  bool history_sync_enabled_ = false;
  base::RepeatingClosure callback_;
};

// Why the page-load tokens were dropped (recorded only).
enum class PageLoadTokenClearReason {
  kSafeBrowsingSettingChanged = 0,
  kHistorySyncChanged = 2,
  kMaxValue = kHistorySyncChanged,
};

// Whether a testing switch made this browser treat some URL as a threat;
// the URL checker then skips its reputation tests.
bool HasArtificialVerdicts();
void ResetArtificialVerdictsForTesting();

class VerdictCacheManager : public KeyedService, public history::HistoryServiceObserver {
 public:
  // The password-protection triggers a verdict is kept for.
  enum class PasswordTrigger { kOnFocus = 1, kPasswordReuse = 2 };

  static constexpr base::TimeDelta kPageLoadTokenLifetime = base::Seconds(600);
  static constexpr size_t kPageLoadTokenBytes = 32;
  // Real-time verdicts kept at most; the oldest goes first. Each store
  // rewrites its host's setting among all of them: the bound keeps that
  // cheap.
  static constexpr size_t kMaxRealTimeVerdicts = 1000;
  // No verdict outlives this at clean-up, whatever its cache duration said.
  static constexpr base::TimeDelta kMaxVerdictAge = base::Days(7);
  static constexpr base::TimeDelta kFirstCleanUpDelay = base::Seconds(120);
  static constexpr base::TimeDelta kCleanUpInterval = base::Seconds(1800);
  // Host settings one clean-up rewrites or deletes per store, at most.
  static constexpr size_t kMaxHostsCleanedPerRun = 1000;
  // How long the verdicts the testing switches inject last.
  static constexpr base::TimeDelta kArtificialVerdictDuration = base::Seconds(3000);
  // The reused-password account type of the injected phish-guard verdict.
  static constexpr int kArtificialPasswordAccountType = 4;

  // Command-line switches, each naming a URL to treat as phishing.
  static constexpr char kMarkAsRealTimePhishing[] = "mark_as_real_time_phishing";
  static constexpr char kMarkAsPhishGuardPhishing[] = "mark_as_phish_guard_phishing";
  static constexpr char kMarkAsHashPrefixRealTimePhishing[] =
      "mark_as_hash_prefix_real_time_phishing";

  // `content_settings` keeps the verdicts and must outlive the manager's
  // shutdown; `history`, `prefs` and `history_sync` may be absent.
  VerdictCacheManager(history::HistoryService* history, HostContentSettingsMap* content_settings,
                      PrefService* prefs = nullptr,
                      std::unique_ptr<HistorySyncObserver> history_sync = nullptr);
  VerdictCacheManager(const VerdictCacheManager&) = delete;
  VerdictCacheManager& operator=(const VerdictCacheManager&) = delete;
  ~VerdictCacheManager() override;

  void StoreRealTimeVerdicts(const RTLookupResponse& response, base::Time receive_time);
  // The cached verdict type of `url` (0 when nothing usable is cached),
  // with its threat info; `from_past_session` says whether it was stored
  // by an earlier run of the browser.
  RTLookupResponse::ThreatInfo::LookupVerdictType LookUpRealTimeVerdict(
      const GURL& url, RTLookupResponse::ThreatInfo* threat_info,
      std::optional<bool>* from_past_session);
  size_t CountRealTimeVerdicts();

  // Password-protection verdicts: stored by the testing switch alone in
  // this browser; counted, pruned and deleted like the real-time ones.
  // `account_type` keys a password-reuse verdict.
  void StorePasswordVerdict(PasswordTrigger trigger, int account_type,
                            const LoginReputationClientResponse& verdict,
                            base::Time receive_time);
  size_t CountPasswordVerdicts(PasswordTrigger trigger);
  size_t CountPasswordVerdictsOfHost(const GURL& key_url, PasswordTrigger trigger) const;

  RedozeUserPopulation::PageLoadToken MintPageLoadToken(const GURL& url);
  // Empty when the host has none or it expired.
  RedozeUserPopulation::PageLoadToken FindPageLoadToken(const GURL& url);
  void ClearPageLoadTokens(PageLoadTokenClearReason reason);

  // Drops expired and too old verdicts and expired tokens, then schedules
  // the next run.
  void RunCleanUp();
  // Deletes the verdicts of the hosts of `urls`, or every verdict.
  void RemoveVerdictsOfDeletedUrls(bool all_history, const std::vector<GURL>& urls);

  // history::HistoryServiceObserver:
  void OnHistoryDeletions(history::HistoryService* history_service,
                          const history::DeletionInfo& deletion_info) override;

  // Cleans up a last time, stops observing, then stops storing and
  // answering.
  void Shutdown() override;

  // The hash-prefix real-time lookups' cache of this profile.
  HashRealTimeCache* hash_realtime_cache() { return &hash_realtime_cache_; }

  base::WeakPtr<VerdictCacheManager> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }

 private:
  base::Value::Dict HostValue(ContentSettingsType type, const GURL& key_url) const;
  void SetHostValue(ContentSettingsType type, const GURL& key_url, base::Value::Dict value);
  // Takes out the real-time verdict received first (to make room).
  void EvictOldestRealTimeVerdict();
  void CountPasswordVerdictsByScan();
  // Removes the expired and unreadable entries of one sub-dictionary;
  // answers how many went.
  size_t PruneExpiredEntries(base::Value::Dict& entries, bool real_time) const;
  void InjectArtificialVerdicts();
  // Where `host`'s token is, or would go, in the sorted token list.
  std::vector<std::pair<std::string, RedozeUserPopulation::PageLoadToken>>::iterator TokenSlot(
      const std::string& host);
  void ScheduleNextCleanUpAfterInterval(base::TimeDelta interval);

  std::optional<size_t> on_focus_count_;
  std::optional<size_t> password_reuse_count_;
  std::optional<size_t> real_time_count_;
  // Sorted by host, at most one token per host.
  std::vector<std::pair<std::string, RedozeUserPopulation::PageLoadToken>> page_load_tokens_;
  base::ScopedObservation<history::HistoryService, history::HistoryServiceObserver>
      history_observation_{this};
  HostContentSettingsMap* content_settings_;
  base::OneShotTimer clean_up_timer_;
  PrefChangeRegistrar pref_change_registrar_;
  std::unique_ptr<HistorySyncObserver> history_sync_observer_;
  HashRealTimeCache hash_realtime_cache_;
  bool shut_down_ = false;
  const base::Time creation_time_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<VerdictCacheManager> weak_factory_{this};
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_VERDICT_CACHE_MANAGER_H_
