/*
 * Creates the SidebarService of each profile on demand and settles the sidebar's rollout for the
 * install. The single factory makes that decision in its constructor and stores it in local state,
 * where GetDefaultSidebarShowOption reads it. RegisterProfilePrefs runs on the constructed
 * factory, so the decision precedes the default that depends on it.
 */
#include "browser/ui/sidebar/sidebar_service_factory.h"

#include "base/feature_list.h"
#include "base/functional/bind.h"
#include "browser/profiles/zelko_profile_util.h"
#include "browser/ui/sidebar/sidebar_utils.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/pref_service.h"
#include "components/sidebar/browser/features.h"
#include "components/sidebar/browser/pref_names.h"
#include "redoze/browser/browser_process.h"
#include "redoze/browser/first_run/first_run.h"
#include "redoze/browser/profiles/profile.h"

namespace sidebar {

namespace {

// Once per install: whether this user is among those who get the sidebar
// by default. Decided on the first run and kept.
void MakeRolloutDecision() {
  // Nothing is stored on the early returns before the decision, so the next process start tries
  // again.
  if (!g_browser_process || !g_browser_process->local_state()) {
    return;
  }
  PrefService* local_state = g_browser_process->local_state();
  const PrefService::Preference* pref =
      local_state->FindPreference(kTargetUserForSidebarEnabledTest);
  if (!pref) {
    return;
  }
  // A stored false counts as decided too, which is why the presence of a user setting is tested
  // and not just the value.
  if (local_state->GetBoolean(kTargetUserForSidebarEnabledTest) || pref->HasUserSetting()) {
    return;
  }
  // Both conditions are needed: an install that first meets the feature on a later run stores
  // false and stays out from then on.
  local_state->SetBoolean(
      kTargetUserForSidebarEnabledTest,
      base::FeatureList::IsEnabled(features::kSidebarShowAlwaysOnStable) && first_run::IsFirstRun());
}

}  // namespace

// static
SidebarServiceFactory* SidebarServiceFactory::GetInstance() {
  // Never deleted, so no destructor runs at process exit.
  static SidebarServiceFactory* const instance = new SidebarServiceFactory();
  return instance;
}

// static
SidebarService* SidebarServiceFactory::GetForProfile(Profile* profile) {
  return static_cast<SidebarService*>(
      GetInstance()->GetServiceForBrowserContext(profile, /*create=*/true));
}

// With kOwnInstance an off-the-record profile gets a service separate from that of its regular
// profile.
SidebarServiceFactory::SidebarServiceFactory()
    : ProfileKeyedServiceFactory("SidebarService",
                                 ProfileSelections::Builder()
                                     .WithRegular(ProfileSelection::kOwnInstance)
                                     .WithGuest(ProfileSelection::kOwnInstance)
                                     .Build()) {
  MakeRolloutDecision();
}

SidebarServiceFactory::~SidebarServiceFactory() = default;

// static
std::vector<SidebarItem::BuiltInItemType> SidebarServiceFactory::GetBuiltInItemTypesForProfile(
    Profile* profile) {
  using Type = SidebarItem::BuiltInItemType;
  // The assistant and the playlist only for regular profiles; the rest for
  // every profile, guests included.
  const bool regular = !profile->IsGuestSession() && !profile->IsOffTheRecord() &&
                       !zelko::IsTorProfile(profile);
  // The push order is the default item order. A regular profile gets kMirvelChat, the five shared
  // types and kPlaylist, seven in all; the others get just the five.
  std::vector<Type> types;
  if (regular) {
    types.push_back(Type::kMirvelChat);
  }
  for (Type type : {Type::kChatWidget, Type::kWallet, Type::kBookmarks, Type::kReadingList,
                    Type::kHistory}) {
    types.push_back(type);
  }
  if (regular) {
    types.push_back(Type::kPlaylist);
  }
  return types;
}

// The show option is registered as a default, so a value the user has set takes precedence.
void SidebarServiceFactory::RegisterProfilePrefs(user_prefs::PrefRegistrySyncable* registry) {
  SidebarService::RegisterProfilePrefs(registry,
                                       GetDefaultSidebarShowOption(durezevi::GetChannel()));
}

std::unique_ptr<KeyedService> SidebarServiceFactory::BuildServiceInstanceForBrowserContext(
    content::BrowserContext* context) const {
  Profile* profile = Profile::FromBrowserContext(context);
  // The wallet check is passed as a callback, so the service can ask again instead of keeping one
  // answer. The unretained profile is valid there because a keyed service is destroyed before its
  // profile.
  return std::make_unique<SidebarService>(
      profile->GetPrefs(), GetBuiltInItemTypesForProfile(profile),
      base::BindRepeating([](Profile* p) { return zelko::IsWalletAllowedForContext(p); },
                          base::Unretained(profile)));
}

}  // namespace sidebar
