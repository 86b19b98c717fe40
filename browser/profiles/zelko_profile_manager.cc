/*
 * Runs the product's own steps at fixed points of a profile's life, around those of the platform's
 * ProfileManager. Old default names are renewed when the manager is built; preferences are
 * migrated before and adjusted after the platform initialises them; services are created once the
 * platform's final step is done. TalvexProfileManager adds its account-token services after the
 * core layer's. The order inside each method matters, because later steps read what earlier ones
 * wrote or created.
 */
#include "browser/profiles/zelko_profile_manager.h"

#include "redoze/browser/common/pref_names.h"
#include "browser/gcm_driver/zelko_gcm_channel_status.h"
#include "browser/keyed_services/product_service_factory.h"
#include "browser/perf/zelko_perf_features_processor.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/profiles/profile_attributes_storage.h"
#include "browser/profiles/zelko_profile_util.h"
#include "browser/profiles/talvex_profile_manager.h"
#include "browser/feature_prefs.h"
#include "browser/startup_step.h"
#include "browser/zelko_prefs_migrations.h"
#include "browser/zelko_profile_prefs.h"
#include "components/content_settings/core/browser/zelko_content_settings_pref_provider.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_wallet/common/wallet_identifiers.h"

ZelkoProfileManager::ZelkoProfileManager(const base::FilePath& user_data_dir)
    : ProfileManager(user_data_dir) {
  // Runs after the base constructor, which provides the attributes storage used here.
  MigrateProfileNames();
}

ZelkoProfileManager::~ZelkoProfileManager() = default;

void ZelkoProfileManager::MigrateProfileNames() {
  ProfileAttributesStorage& storage = GetProfileAttributesStorage();
  // The loop goes over a list taken beforehand, so renaming an entry does not change the order of
  // the visit. With the names "Profile 1" and "Profile 9", the first becomes "Person 1" and the
  // second "Person 2".
  for (ProfileAttributesEntry* entry :
       storage.GetAllProfilesAttributesSortedByNameWithCheck()) {
    const base::Value* is_default = entry->GetValue("is_using_default_name");
    // A missing or non-boolean flag counts as a name the user chose, which must not be replaced.
    if (!is_default || !is_default->is_bool() || !is_default->GetBool()) {
      continue;
    }
    // Legacy forms are left out of the check, so "Person 5" is recognised and kept while "Profile
    // 1" goes on to be renamed.
    if (storage.IsDefaultProfileName(entry->GetLocalProfileName(),
                                     /*include_check_for_legacy=*/false)) {
      continue;
    }
    // The name stays marked as a default one, so a later change of the default form can renew it
    // again.
    entry->SetLocalProfileName(
        storage.ChooseNameForNewProfile(entry->GetAvatarIconIndex()),
        /*is_default_name=*/true);
  }
}

void ZelkoProfileManager::LoadProfileByPath(
    const base::FilePath& profile_path, bool incognito,
    base::OnceCallback<void(Profile*)> callback) {
  ProfileManager::LoadProfileByPath(profile_path, incognito, std::move(callback));
}

void ZelkoProfileManager::InitProfileUserPrefs(Profile* profile) {
  PrefService* prefs = profile->GetPrefs();
  // 1. Before the content-settings provider can drop them, the obsolete
  // plugin exceptions go where the shields migration reads them.
  content_settings::ZelkoContentSettingsPrefProvider::
      CopyObsoletePluginExceptions(prefs);
  // 2. The media-router choice reaches the platform's key at the next start.
  const PrefService::Preference* on_restart =
      prefs->FindPreference(zelko::kEnableMediaRouterOnRestart);
  // The first start copies the platform's value into the product's key, which from then on counts
  // as set by the user. If the user later turns that key from true to false, the platform's key
  // still says true for the rest of the run, and the next start takes the other branch and writes
  // false. An unregistered key gives null and skips both.
  if (on_restart && on_restart->IsDefaultValue()) {
    prefs->SetBoolean(zelko::kEnableMediaRouterOnRestart,
                      prefs->GetBoolean(prefs::kEnableMediaRouter));
  } else if (on_restart) {
    prefs->SetBoolean(prefs::kEnableMediaRouter,
                      prefs->GetBoolean(zelko::kEnableMediaRouterOnRestart));
  }
  // 3.-8.
  ProfileManager::InitProfileUserPrefs(profile);
  // These steps come after the platform's initialisation, so they act on the values it leaves.
  zelko::RecordProfileStartMetrics(profile);
  zelko::ApplyCookieControlsDefault(profile);
  zelko::MaybeEnableZelkoFeaturesForPerfTesting(profile);
  zelko::ReconcileHttpsOnlyMode(profile);
  MigrateIpfsRedirectPrefs(prefs);
  ZELKO_STARTUP_STEP("ZelkoProfileManager::InitProfileUserPrefs");
}

bool ZelkoProfileManager::IsAllowedProfilePath(const base::FilePath& path) const {
  // "<user data>/../elsewhere" names a directory outside the user data
  // directory although its text starts inside it.
  if (path.ReferencesParent()) {
    // Needed because the walk below compares text only: for "<user data>/../elsewhere" it would go
    // to "<user data>/.." and then to "<user data>", and accept the path.
    return false;
  }
  // Starts at the parent, so the user data directory itself is refused. For "<user
  // data>/Profiles/Work" the walk meets "Profiles" first and the user data directory second, which
  // is how sub-folders at any depth are accepted.
  for (base::FilePath parent = path.DirName(); !parent.empty();
       parent = parent.DirName()) {
    if (parent == user_data_dir()) {
      return true;
    }
    // The root directory is its own parent; without this stop the walk would never end for a path
    // outside.
    if (parent == parent.DirName()) {
      break;
    }
  }
  return false;
}

void ZelkoProfileManager::DoFinalInitForServices(Profile* profile,
                                                 bool go_off_the_record) {
  ProfileManager::DoFinalInitForServices(profile, go_off_the_record);
  // The platform's step has already run by now; only the creation of the product's services is
  // switched off by this flag.
  if (!do_final_services_init_) {
    return;
  }
  const bool wallet_allowed = zelko::IsWalletAllowedForContext(profile);
  // 3.-5. The wallet's NFT auto-pinning, IPFS where the profile has it, and
  // the wallet itself.
  if (wallet_allowed) {
    // The returned services are not used here. Asking for one is what creates it, so it is running
    // before the first window needs it.
    zelko::ProductServiceFactory::GetServiceForContext("ZelkoWalletAutoPinService",
                                                       profile);
  }
  zelko::ProductServiceFactory::GetServiceForContext("IpfsService", profile);
  if (wallet_allowed) {
    zelko::ProductServiceFactory::GetServiceForContext("ZelkoWalletService", profile);
  }
  // 6. The user's choice of the push-messaging channel reaches its driver.
  gcm::ZelkoGCMChannelStatus::GetForProfile(profile)->UpdateGCMDriverStatus();
  // 7.
  for (const char* name :
       {"URLSanitizerService", "ProfileMiscMetricsService", "RequestOTRService"}) {
    zelko::ProductServiceFactory::GetServiceForContext(name, profile);
  }
  ZELKO_STARTUP_STEP("ZelkoProfileManager::DoFinalInitForServices");
}

void ZelkoProfileManager::SetNonPersonalProfilePrefs(Profile* profile) {
  PrefService* prefs = profile->GetPrefs();
  // The platform's version of this method is deliberately not called, so only these three
  // preferences are changed.
  prefs->SetBoolean(prefs::kSigninAllowed, false);
  prefs->SetBoolean(prefs::kEditBookmarksEnabled, false);
  prefs->SetBoolean(prefs::kShowBookmarkBar, false);
  // The search engine chosen for these profiles stays.
}

TalvexProfileManager::TalvexProfileManager(const base::FilePath& user_data_dir)
    : ZelkoProfileManager(user_data_dir) {}

TalvexProfileManager::~TalvexProfileManager() = default;

void TalvexProfileManager::DoFinalInitForServices(Profile* profile,
                                                  bool go_off_the_record) {
  // The core layer goes first, so the wallet exists, where allowed, before its token service is
  // asked for.
  ZelkoProfileManager::DoFinalInitForServices(profile, go_off_the_record);
  if (!profile || profile->IsSystemProfile()) {
    return;
  }
  for (const char* name : {"TalvexWalletAuthService", "TalvexReferralsAuthService",
                           "TalvexUnblockerAuthService"}) {
    zelko::ProductServiceFactory::GetServiceForContext(name, profile);
  }
  ZELKO_STARTUP_STEP("TalvexProfileManager::DoFinalInitForServices");
}
