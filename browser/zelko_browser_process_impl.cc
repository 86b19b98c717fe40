#include "browser/zelko_browser_process_impl.h"

#include <cstdlib>

#include "base/functional/bind.h"
#include "browser/farbling_session_tokens.h"
#include "browser/profiles/talvex_profile_manager.h"
#include "browser/startup_step.h"
#include "browser/zelko_local_state_prefs.h"
#include "components/prefs/pref_service.h"

ZelkoBrowserProcess* g_zelko_browser_process = nullptr;

ZelkoBrowserProcessImpl::ZelkoBrowserProcessImpl(StartupData* startup_data)
    : BrowserProcessImpl(startup_data) {
  // 2. Both pointers before any service exists (the base set the platform's).
  g_zelko_browser_process = this;
  ZELKO_STARTUP_STEP("ZelkoBrowserProcessImpl constructed");
  // 3. The referral service's key.
  if (const char* key = std::getenv("ZELKO_STATS_API_KEY")) {
    referrals_api_key_ = key;
  }
  // 6. The usage ping is built with the profile manager: it exists from now.
  profile_manager();
}

ZelkoBrowserProcessImpl::~ZelkoBrowserProcessImpl() {
  local_state_change_registrar_.RemoveAll();
  g_zelko_browser_process = nullptr;
}

void ZelkoBrowserProcessImpl::Init() {
  BrowserProcessImpl::Init();
  ZELKO_STARTUP_STEP("ZelkoBrowserProcessImpl::Init");
  // Apply the theme type now and on every change of it.
  local_state_change_registrar_.Init(local_state());
  local_state_change_registrar_.Add(
      zelko::kDarkMode,
      base::BindRepeating(&ZelkoBrowserProcessImpl::OnThemeTypeChanged,
                          base::Unretained(this)));
  OnThemeTypeChanged();
}

void ZelkoBrowserProcessImpl::OnThemeTypeChanged() {
  VLOG(1) << "ZelkoBrowserProcessImpl: theme type "
          << local_state()->GetInteger(zelko::kDarkMode);
}

void ZelkoBrowserProcessImpl::StartServices() {
  if (services_started_) {
    return;
  }
  services_started_ = true;
  ZELKO_STARTUP_STEP("ZelkoBrowserProcessImpl::StartServices");
}

void ZelkoBrowserProcessImpl::StartTearDown() {
  ZELKO_STARTUP_STEP("ZelkoBrowserProcessImpl::StartTearDown");
  local_state_change_registrar_.RemoveAll();
  BrowserProcessImpl::StartTearDown();
}

void ZelkoBrowserProcessImpl::PostDestroyThreads() {
  BrowserProcessImpl::PostDestroyThreads();
  ZELKO_STARTUP_STEP("ZelkoBrowserProcessImpl::PostDestroyThreads");
}

ProfileManager* ZelkoBrowserProcessImpl::profile_manager() {
  if (!created_profile_manager_) {
    created_profile_manager_ = true;
    profile_manager_ = std::make_unique<TalvexProfileManager>(user_data_dir());
  }
  return profile_manager_.get();
}

zelko::FarblingSessionTokens& ZelkoBrowserProcessImpl::GetFarblingSessionTokens() {
  if (!farbling_session_tokens_) {
    farbling_session_tokens_ = std::make_unique<zelko::FarblingSessionTokens>();
  }
  return *farbling_session_tokens_;
}

const std::string& ZelkoBrowserProcessImpl::GetReferralsApiKey() const {
  return referrals_api_key_;
}
