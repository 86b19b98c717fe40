#include "browser/referrals/talvex_referrals_service_delegate.h"

#include "base/functional/bind.h"
#include "browser/keyed_services/talvex_auth_service_factories.h"
#include "components/prefs/pref_service.h"
#include "redoze/browser/browser_process.h"
#include "redoze/browser/first_run/first_run.h"
#include "redoze/browser/profiles/profile.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

TalvexReferralsServiceDelegate::TalvexReferralsServiceDelegate(
    zelko_referrals::ZelkoReferralsService* service)
    : service_(service) {
  if (g_browser_process) {
    if (ProfileManager* manager = g_browser_process->profile_manager()) {
      profile_manager_observation_.Observe(manager);
    }
  }
}

TalvexReferralsServiceDelegate::~TalvexReferralsServiceDelegate() {
  UnwatchAllProfiles();
  profile_manager_observation_.Reset();
}

// static
base::Time TalvexReferralsServiceDelegate::ReadFirstRunTime() {
  return first_run::GetFirstRunSentinelCreationTime();
}

std::string TalvexReferralsServiceDelegate::StoredAccountId() const {
  PrefService* local_state = g_browser_process ? g_browser_process->local_state() : nullptr;
  return local_state ? local_state->GetString(zelko_referrals::kReferralAccountId)
                     : std::string();
}

bool TalvexReferralsServiceDelegate::ShouldWatch() const {
  if (!active_service_ || active_service_->auth_manager()->account().account_id.empty()) {
    return true;
  }
  const std::string stored = StoredAccountId();
  return stored.empty() || stored != active_service_->auth_manager()->account().email;
}

void TalvexReferralsServiceDelegate::ClearActiveService() {
  active_service_ = nullptr;
  account_email_.clear();
}

void TalvexReferralsServiceDelegate::WatchProfile(Profile* profile) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!profile || profile->IsSystemProfile()) {
    return;
  }
  talvex_auth::TalvexAuthService* auth = zelko::GetTalvexReferralsAuthServiceForContext(profile);
  if (!auth) {
    return;  // Profiles that have none (off the record).
  }
  if (!ShouldWatch()) {
    return;
  }
  auth->AddObserver(this);
  observed_profiles_[profile] = auth;
  // An account signed in before the profile was watched counts as a change.
  if (!auth->auth_manager()->account().IsEmpty()) {
    OnAccountChanged(auth);
  }
}

void TalvexReferralsServiceDelegate::UnwatchProfile(Profile* profile) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!profile || profile->IsSystemProfile()) {
    return;
  }
  // The service it was watched through (asking the factory again could
  // make one for a profile that is going).
  auto it = observed_profiles_.find(profile);
  if (it == observed_profiles_.end()) {
    return;
  }
  talvex_auth::TalvexAuthService* auth = it->second;
  observed_profiles_.erase(it);
  if (auth == active_service_) {
    ClearActiveService();
  }
  auth->RemoveObserver(this);
}

void TalvexReferralsServiceDelegate::UnwatchAllProfiles() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  while (!observed_profiles_.empty()) {
    UnwatchProfile(observed_profiles_.begin()->first);
  }
}

void TalvexReferralsServiceDelegate::OnAccountChanged(talvex_auth::TalvexAuthService* auth) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const signin::CoreAccountInfo& account = auth->auth_manager()->account();
  // 1. Another service replaces the active one only when it holds the
  // stored referral account.
  if (active_service_ && active_service_ != auth) {
    const std::string stored = StoredAccountId();
    if (stored.empty() || account.account_id.empty() || account.email != stored) {
      return;
    }
  }
  if (!account.account_id.empty()) {
    active_service_ = auth;
    account_email_ = account.email;
    service_->Start();
    return;
  }
  if (auth == active_service_) {
    ClearActiveService();
  }
}

void TalvexReferralsServiceDelegate::OnAccountServiceShutdown(
    talvex_auth::TalvexAuthService* auth) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (auth == active_service_) {
    ClearActiveService();
  }
  auth->RemoveObserver(this);
  std::erase_if(observed_profiles_, [auth](const auto& entry) { return entry.second == auth; });
}

void TalvexReferralsServiceDelegate::OnProfileAdded(Profile* profile) {
  WatchProfile(profile);
}

void TalvexReferralsServiceDelegate::OnProfileMarkedForPermanentDeletion(Profile* profile) {
  UnwatchProfile(profile);
}

void TalvexReferralsServiceDelegate::OnProfileManagerDestroying() {
  UnwatchAllProfiles();
  profile_manager_observation_.Reset();
}

base::FilePath TalvexReferralsServiceDelegate::GetUserDataDirectory() {
  ProfileManager* manager = g_browser_process ? g_browser_process->profile_manager() : nullptr;
  return manager ? manager->user_data_dir() : base::FilePath();
}

bool TalvexReferralsServiceDelegate::IsAccountServiceReady() {
  return active_service_ && active_service_->auth_manager()->is_ready();
}

bool TalvexReferralsServiceDelegate::IsAuthenticated() {
  return active_service_ && !active_service_->auth_manager()->account().account_id.empty();
}

std::string TalvexReferralsServiceDelegate::GetAccountToken() {
  return IsAuthenticated() ? active_service_->auth_manager()->token_info().access_token
                           : std::string();
}

bool TalvexReferralsServiceDelegate::IsAccountTokenValid() {
  return active_service_ && active_service_->auth_manager()->IsTokenValid();
}

void TalvexReferralsServiceDelegate::RequestAccessToken(
    base::OnceCallback<void(std::string)> callback) {
  if (!active_service_) {
    // No account, no token: answered at once with none.
    std::move(callback).Run(std::string());
    return;
  }
  active_service_->auth_manager()->RequestAccessToken(std::move(callback), /*force=*/true);
}

std::string TalvexReferralsServiceDelegate::GetAccountId() {
  return account_email_;
}

scoped_refptr<network::SharedURLLoaderFactory>
TalvexReferralsServiceDelegate::GetURLLoaderFactory() {
  return g_browser_process ? g_browser_process->system_shared_url_loader_factory() : nullptr;
}

base::RepeatingCallback<base::Time()> TalvexReferralsServiceDelegate::GetFirstRunTimeSource() {
  return base::BindRepeating(&TalvexReferralsServiceDelegate::ReadFirstRunTime);
}
