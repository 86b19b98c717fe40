// Answers the referral service's questions about the browser: its user-data
// directory, its network, the installation's first run, and the account the
// referral is made for. It watches every regular profile's referral account
// service, makes the first one whose account signs in the active one (or,
// after a restart, the one holding the stored referral account), and starts
// the referral service then. Without an active account it reports none, and
// the service stays idle.
//
// Owned by the referral service; lives on the UI thread.
#ifndef BROWSER_REFERRALS_TALVEX_REFERRALS_SERVICE_DELEGATE_H_
#define BROWSER_REFERRALS_TALVEX_REFERRALS_SERVICE_DELEGATE_H_

#include <map>
#include <string>

#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "base/scoped_observation.h"
#include "base/sequence_checker.h"
#include "components/talvex_auth/talvex_auth_service.h"
#include "components/zelko_referrals/zelko_referrals_service.h"
#include "redoze/browser/profiles/profile_manager.h"
#include "redoze/browser/profiles/profile_manager_observer.h"

class Profile;

class TalvexReferralsServiceDelegate
    : public zelko_referrals::ZelkoReferralsService::Delegate,
      public ProfileManagerObserver,
      public talvex_auth::TalvexAuthService::Observer {
 public:
  // `service` owns the delegate. Profiles loaded before the delegate exists
  // are not looked at.
  explicit TalvexReferralsServiceDelegate(zelko_referrals::ZelkoReferralsService* service);
  TalvexReferralsServiceDelegate(const TalvexReferralsServiceDelegate&) = delete;
  TalvexReferralsServiceDelegate& operator=(const TalvexReferralsServiceDelegate&) = delete;
  ~TalvexReferralsServiceDelegate() override;

  // The creation time of the first-run sentinel; null when it is missing.
  static base::Time ReadFirstRunTime();

  void WatchProfile(Profile* profile);
  void UnwatchProfile(Profile* profile);
  void UnwatchAllProfiles();

  // The account service in use, or null.
  talvex_auth::TalvexAuthService* active_service() { return active_service_; }

  // zelko_referrals::ZelkoReferralsService::Delegate:
  base::FilePath GetUserDataDirectory() override;
  bool IsAccountServiceReady() override;
  bool IsAuthenticated() override;
  std::string GetAccountToken() override;
  bool IsAccountTokenValid() override;
  void RequestAccessToken(base::OnceCallback<void(std::string)> callback) override;
  std::string GetAccountId() override;
  scoped_refptr<network::SharedURLLoaderFactory> GetURLLoaderFactory() override;
  base::RepeatingCallback<base::Time()> GetFirstRunTimeSource() override;

  // ProfileManagerObserver:
  void OnProfileAdded(Profile* profile) override;
  void OnProfileMarkedForPermanentDeletion(Profile* profile) override;
  void OnProfileManagerDestroying() override;

  // talvex_auth::TalvexAuthService::Observer:
  void OnAccountChanged(talvex_auth::TalvexAuthService* service) override;
  void OnAccountServiceShutdown(talvex_auth::TalvexAuthService* service) override;

 private:
  // False only when the active service already holds the stored referral
  // account.
  bool ShouldWatch() const;
  std::string StoredAccountId() const;
  void ClearActiveService();

  SEQUENCE_CHECKER(sequence_checker_);
  const raw_ptr<zelko_referrals::ZelkoReferralsService> service_;
  raw_ptr<talvex_auth::TalvexAuthService> active_service_ = nullptr;
  // The e-mail address of the active account; empty without one.
  std::string account_email_;
  base::ScopedObservation<ProfileManager, ProfileManagerObserver> profile_manager_observation_{
      this};
  // The watched profiles and their account services. A service that shuts
  // down takes its profile out, so no profile here outlives its services.
  std::map<Profile*, raw_ptr<talvex_auth::TalvexAuthService>> observed_profiles_;
  base::WeakPtrFactory<TalvexReferralsServiceDelegate> weak_factory_{this};
};

#endif  // BROWSER_REFERRALS_TALVEX_REFERRALS_SERVICE_DELEGATE_H_
