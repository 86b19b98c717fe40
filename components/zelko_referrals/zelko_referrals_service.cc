#include "components/zelko_referrals/zelko_referrals_service.h"

#include <utility>

#include "base/logging.h"
#include "components/prefs/pref_service.h"

namespace zelko_referrals {
namespace {

// Stands for the referral server's built-in key; a build for release sets
// its own through the environment.
constexpr char kDefaultApiKey[] = "talvex-referrals-default-key";

}  // namespace

ZelkoReferralsService::ZelkoReferralsService(PrefService& local_state,
                                             std::string api_key,
                                             std::string platform)
    : local_state_(local_state),
      api_key_(api_key.empty() ? std::string(kDefaultApiKey) : std::move(api_key)),
      platform_(std::move(platform)) {}

ZelkoReferralsService::~ZelkoReferralsService() = default;

void ZelkoReferralsService::SetDelegate(std::unique_ptr<Delegate> delegate) {
  delegate_ = std::move(delegate);
}

void ZelkoReferralsService::Start() {
  if (started_ || !delegate_) {
    return;
  }
  started_ = true;
  first_run_time_ = delegate_->GetFirstRunTimeSource().Run();
  VLOG(1) << "Referrals: started for "
          << (local_state_.GetString(kReferralAccountId).empty() ? "a new"
                                                                 : "the stored")
          << " referral account";
}

}  // namespace zelko_referrals
