// Whether the profile's signed-in account is enrolled in the identity
// provider's advanced-protection programme. Takes the answer from the
// identity manager at start and from its account notifications, confirms it
// about once a day by fetching an access token and reading the service
// flags of the identity token that comes with it, keeps the time of the last
// confirmation in "safebrowsing.advanced_protection_last_refresh", and tells
// its observers whenever the status is established again.
//
// Per profile (a keyed service); UI thread.
#ifndef BROWSER_SAFE_BROWSING_ADVANCED_PROTECTION_STATUS_MANAGER_H_
#define BROWSER_SAFE_BROWSING_ADVANCED_PROTECTION_STATUS_MANAGER_H_

#include <memory>
#include <string>

#include "base/memory/raw_ptr.h"
#include "base/observer_list.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "components/keyed_service/core/keyed_service.h"
#include "redoze/browser/signin/identity_manager.h"

class PrefRegistrySimple;
class PrefService;

namespace signin {
class AccessTokenFetcher;
}

namespace safe_browsing {

class AdvancedProtectionStatusManager : public KeyedService,
                                        public signin::IdentityManager::Observer {
 public:
  static constexpr char kLastRefreshPref[] = "safebrowsing.advanced_protection_last_refresh";
  static constexpr char kConsumerName[] = "advanced_protection_status_manager";
  // The provider's OAuth login scope.
  static constexpr char kOAuthLoginScope[] = "https://accounts.rozido.com/accounts/OAuthLogin";
  static constexpr base::TimeDelta kRefreshPeriod = base::Days(1);
  static constexpr base::TimeDelta kRetryDelay = base::Minutes(5);
  static constexpr base::TimeDelta kMinimumRefreshDelay = base::Minutes(1);

  class StatusObserver : public base::CheckedObserver {
   public:
    virtual void OnAdvancedProtectionStatusChanged(bool enrolled) = 0;
  };

  static void RegisterProfilePrefs(PrefRegistrySimple* registry);

  // `identity_manager` may be null (a profile without accounts).
  AdvancedProtectionStatusManager(PrefService* prefs, signin::IdentityManager* identity_manager,
                                  base::TimeDelta minimum_delay);
  AdvancedProtectionStatusManager(const AdvancedProtectionStatusManager&) = delete;
  AdvancedProtectionStatusManager& operator=(const AdvancedProtectionStatusManager&) = delete;
  ~AdvancedProtectionStatusManager() override;

  bool IsUnderAdvancedProtection() const { return is_under_advanced_protection_; }

  void AddObserver(StatusObserver* observer) { observers_.AddObserver(observer); }
  void RemoveObserver(StatusObserver* observer) { observers_.RemoveObserver(observer); }

  // KeyedService:
  void Shutdown() override;

  // signin::IdentityManager::Observer:
  void OnPrimaryAccountChanged(const signin::CoreAccountInfo& account) override;
  void OnExtendedAccountInfoUpdated(const signin::AccountInfo& info) override;
  void OnExtendedAccountInfoRemoved(const signin::AccountInfo& info) override;

  bool IsRefreshScheduledForTesting() const { return refresh_timer_.IsRunning(); }
  base::TimeDelta GetNextRefreshDelayForTesting() const;
  base::Time last_refresh_for_testing() const { return last_refresh_; }

 private:
  void RefreshOnStartUp();
  void ScheduleNextRefresh();
  void RefreshStatus();
  void OnAccessTokenFetchComplete(std::string account_id, signin::AuthError error,
                                  signin::AccessTokenInfo info);
  void ConfirmEnrolled();
  void ConfirmNotEnrolled();
  void UpdateLastRefreshTime();
  void NotifyObservers();
  bool AccountEnrolled(const signin::CoreAccountInfo& account) const;

  const raw_ptr<PrefService> prefs_;
  raw_ptr<signin::IdentityManager> identity_manager_;
  std::unique_ptr<signin::AccessTokenFetcher> access_token_fetcher_;
  bool is_under_advanced_protection_ = false;
  base::OneShotTimer refresh_timer_;
  base::TimeTicks refresh_scheduled_at_;
  base::TimeDelta refresh_delay_;
  base::Time last_refresh_;
  const base::TimeDelta minimum_delay_;
  // The primary account at the sign-in level as last seen.
  std::string primary_account_id_;
  base::ObserverList<StatusObserver> observers_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace safe_browsing

#endif  // BROWSER_SAFE_BROWSING_ADVANCED_PROTECTION_STATUS_MANAGER_H_
