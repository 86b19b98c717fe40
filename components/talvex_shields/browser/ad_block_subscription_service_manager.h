// The user's filter-list subscriptions: one record per list URL in local
// state, one filters provider per enabled list (additional engine), and
// downloads when the user adds or refreshes a list and whenever it expires.
// Failed downloads keep the previous list and are retried at every hourly
// check.
//
// Main thread.
#ifndef COMPONENTS_TALVEX_SHIELDS_BROWSER_AD_BLOCK_SUBSCRIPTION_SERVICE_MANAGER_H_
#define COMPONENTS_TALVEX_SHIELDS_BROWSER_AD_BLOCK_SUBSCRIPTION_SERVICE_MANAGER_H_

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "base/values.h"
#include "components/talvex_shields/browser/ad_block_subscription_download_manager.h"
#include "components/talvex_shields/engine/bridge.h"
#include "url/gurl.h"

class PrefService;

namespace talvex_shields {

class AdBlockFiltersProviderManager;
class AdBlockSubscriptionFiltersProvider;

struct SubscriptionInfo {
  static constexpr uint16_t kDefaultExpiresHours = 7 * 24;
  static constexpr uint16_t kMaxExpiresHours = 14 * 24;

  SubscriptionInfo();
  SubscriptionInfo(const SubscriptionInfo&);
  SubscriptionInfo& operator=(const SubscriptionInfo&);
  ~SubscriptionInfo();

  GURL subscription_url;
  base::Time last_update_attempt;
  base::Time last_successful_update_attempt;
  bool enabled = false;
  std::optional<std::string> homepage;
  std::optional<std::string> title;
  uint16_t expires = kDefaultExpiresHours;
  // Why the last download failed, when it did (this run only).
  std::optional<SubscriptionDownloadError> last_download_error;
};

class SubscriptionServiceObserver : public base::CheckedObserver {
 public:
  virtual void OnSubscriptionsChanged() = 0;
};

enum class SubscriptionUrlError {
  kInvalid,            // not a URL
  kUnsupportedScheme,  // only http and https lists are fetched
  kHasCredentials,     // user names and passwords never go into a URL
};

// Why `url` cannot be a subscription, or nullopt when it can.
std::optional<SubscriptionUrlError> CheckSubscriptionUrl(const GURL& url);

class AdBlockSubscriptionServiceManager {
 public:
  // Runs its callback once the download manager exists.
  using DownloadManagerGetter = base::RepeatingCallback<void(
      base::OnceCallback<void(base::WeakPtr<AdBlockSubscriptionDownloadManager>)>)>;

  static constexpr char kCacheDirName[] = "FilterListSubscriptionCache";
  static constexpr base::TimeDelta kInitialUpdateCheckDelay = base::Seconds(60);
  static constexpr base::TimeDelta kUpdateCheckInterval = base::Hours(1);

  // `local_state` and `filters_provider_manager` (which the lists'
  // providers register with) outlive the manager.
  AdBlockSubscriptionServiceManager(PrefService* local_state, DownloadManagerGetter getter,
                                    const base::FilePath& profile_dir,
                                    AdBlockFiltersProviderManager* filters_provider_manager);
  AdBlockSubscriptionServiceManager(const AdBlockSubscriptionServiceManager&) = delete;
  AdBlockSubscriptionServiceManager& operator=(const AdBlockSubscriptionServiceManager&) =
      delete;
  ~AdBlockSubscriptionServiceManager();

  // Adds the list and downloads it when the download manager is ready. A
  // URL with a running list is left as it is; a disabled one starts anew.
  [[nodiscard]] std::optional<SubscriptionUrlError> CreateSubscription(const GURL& list_url);
  void EnableSubscription(const GURL& list_url, bool enabled);
  void DeleteSubscription(const GURL& list_url);
  void RefreshSubscription(const GURL& list_url);
  // Ordered by URL text.
  std::vector<SubscriptionInfo> GetSubscriptions() const;
  std::optional<SubscriptionInfo> GetSubscription(const GURL& list_url) const;

  // The list's directory: named after the SHA-256 of the URL text (URL-safe
  // base64), never after the URL itself.
  base::FilePath SubscriptionDirectory(const GURL& list_url) const;

  void AddObserver(SubscriptionServiceObserver* observer);
  void RemoveObserver(SubscriptionServiceObserver* observer);

 private:
  void AttachDownloadManager(base::WeakPtr<AdBlockSubscriptionDownloadManager> download_manager);
  bool CanDownload() const;
  void CheckSubscriptionsForUpdate();
  void StartProvider(const GURL& list_url, bool notify);
  void HandleListDownloaded(const GURL& list_url);
  void HandleListDownloadFailed(const GURL& list_url, SubscriptionDownloadError error);
  void HandleListMetadata(const GURL& list_url, const adblock::ListHeader& metadata);
  void WriteSubscriptionRecord(const SubscriptionInfo& info);
  void RefreshCachedSubscriptions();
  std::optional<SubscriptionInfo> ReadRecord(const GURL& list_url) const;
  void NotifyObservers();

  PrefService* const local_state_;
  const base::FilePath cache_dir_;
  AdBlockFiltersProviderManager* const filters_provider_manager_;
  base::Value::Dict cached_subscriptions_;
  // Download errors of this run, by URL text.
  std::map<std::string, SubscriptionDownloadError> download_errors_;
  std::map<GURL, std::unique_ptr<AdBlockSubscriptionFiltersProvider>> providers_;
  base::WeakPtr<AdBlockSubscriptionDownloadManager> download_manager_;
  base::OneShotTimer first_update_timer_;
  base::RepeatingTimer update_timer_;
  base::ObserverList<SubscriptionServiceObserver> observers_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<AdBlockSubscriptionServiceManager> weak_factory_{this};
};

}  // namespace talvex_shields

#endif  // COMPONENTS_TALVEX_SHIELDS_BROWSER_AD_BLOCK_SUBSCRIPTION_SERVICE_MANAGER_H_
