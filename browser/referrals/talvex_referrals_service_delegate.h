// Answers the referral service's questions about the browser: its user-data
// directory, its network, the installation's first run. The account behind
// the referral comes from the profiles' referral account services; until one
// signs in the delegate reports no account, and the service stays idle.
//
// Owned by the referral service; lives on the UI thread.
#ifndef BROWSER_REFERRALS_TALVEX_REFERRALS_SERVICE_DELEGATE_H_
#define BROWSER_REFERRALS_TALVEX_REFERRALS_SERVICE_DELEGATE_H_

#include <string>

#include "components/zelko_referrals/zelko_referrals_service.h"

class TalvexReferralsServiceDelegate
    : public zelko_referrals::ZelkoReferralsService::Delegate {
 public:
  // `service` owns the delegate.
  explicit TalvexReferralsServiceDelegate(
      zelko_referrals::ZelkoReferralsService* service);
  ~TalvexReferralsServiceDelegate() override;

  // The creation time of the first-run sentinel; null when it is missing.
  static base::Time ReadFirstRunTime();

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

 private:
  zelko_referrals::ZelkoReferralsService* const service_;
  // The e-mail address of the active account; empty without one.
  std::string account_email_;
};

#endif  // BROWSER_REFERRALS_TALVEX_REFERRALS_SERVICE_DELEGATE_H_
