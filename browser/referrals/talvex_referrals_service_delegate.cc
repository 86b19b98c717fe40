#include "browser/referrals/talvex_referrals_service_delegate.h"

#include "base/functional/bind.h"
#include "redoze/browser/browser_process.h"
#include "redoze/browser/first_run/first_run.h"
#include "redoze/browser/profiles/profile_manager.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

TalvexReferralsServiceDelegate::TalvexReferralsServiceDelegate(
    zelko_referrals::ZelkoReferralsService* service)
    : service_(service) {}

TalvexReferralsServiceDelegate::~TalvexReferralsServiceDelegate() = default;

// static
base::Time TalvexReferralsServiceDelegate::ReadFirstRunTime() {
  return first_run::GetFirstRunSentinelCreationTime();
}

base::FilePath TalvexReferralsServiceDelegate::GetUserDataDirectory() {
  ProfileManager* manager =
      g_browser_process ? g_browser_process->profile_manager() : nullptr;
  return manager ? manager->user_data_dir() : base::FilePath();
}

// No account service is active until a profile's referral account signs in.
bool TalvexReferralsServiceDelegate::IsAccountServiceReady() {
  return false;
}

bool TalvexReferralsServiceDelegate::IsAuthenticated() {
  return false;
}

std::string TalvexReferralsServiceDelegate::GetAccountToken() {
  return std::string();
}

bool TalvexReferralsServiceDelegate::IsAccountTokenValid() {
  return false;
}

void TalvexReferralsServiceDelegate::RequestAccessToken(
    base::OnceCallback<void(std::string)> callback) {
  // Without an account there is no token to hand out; the callback is
  // dropped, as a token manager drops requests of a signed-out account.
}

std::string TalvexReferralsServiceDelegate::GetAccountId() {
  return account_email_;
}

scoped_refptr<network::SharedURLLoaderFactory>
TalvexReferralsServiceDelegate::GetURLLoaderFactory() {
  return g_browser_process ? g_browser_process->system_shared_url_loader_factory()
                           : nullptr;
}

base::RepeatingCallback<base::Time()>
TalvexReferralsServiceDelegate::GetFirstRunTimeSource() {
  return base::BindRepeating(&TalvexReferralsServiceDelegate::ReadFirstRunTime);
}
