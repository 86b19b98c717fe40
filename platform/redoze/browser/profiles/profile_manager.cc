/*
 * Loads profiles on request, keeps them in profiles_ and takes them through their start-up steps.
 * GetProfile returns a loaded profile if there is one; otherwise it checks the path and runs
 * CreateAndInitializeProfile, which ends in DoFinalInit. Profiles leave the list only in the
 * destructor, so a returned pointer stays valid until the manager goes away. Virtual steps let a
 * derived manager change the path rule, the start-up preferences and the services.
 */
#include "redoze/browser/profiles/profile_manager.h"

#include <algorithm>

#include "base/logging.h"
#include "redoze/browser/browser_process.h"
#include "redoze/browser/common/pref_names.h"
#include "redoze/browser/profiles/profile_attributes_storage.h"
#include "redoze/browser/profiles/profile_impl.h"
#include "redoze/browser/profiles/profile_manager_observer.h"
#include "components/keyed_service/content/browser_context_dependency_manager.h"
#include "components/prefs/pref_service.h"

// Local state is taken from the browser process at construction, so it must already exist there
// for attributes to be kept between runs. Without a browser process the storage works in memory.
ProfileManager::ProfileManager(const base::FilePath& user_data_dir)
    : user_data_dir_(user_data_dir),
      storage_(std::make_unique<ProfileAttributesStorage>(
          g_browser_process ? g_browser_process->local_state() : nullptr,
          user_data_dir)) {}

// Observers are called while every profile is still loaded. The explicit loop is needed because a
// vector does not promise to destroy its elements from last to first.
ProfileManager::~ProfileManager() {
  for (ProfileManagerObserver& observer : observers_) {
    observer.OnProfileManagerDestroying();
  }
  // Later profiles may use earlier ones' services: destroy in reverse.
  while (!profiles_.empty()) {
    profiles_.pop_back();
  }
}

Profile* ProfileManager::GetProfile(const base::FilePath& profile_dir) {
  if (Profile* loaded = GetProfileByPath(profile_dir)) {
    return loaded;
  }
  if (!IsAllowedProfilePath(profile_dir)) {
    LOG(ERROR) << "ProfileManager::GetProfile refuses " << profile_dir.value()
               << ": not inside the user-data directory";
    return nullptr;
  }
  return CreateAndInitializeProfile(profile_dir);
}

bool ProfileManager::MarkProfileForDeletion(const base::FilePath& profile_dir) {
  Profile* profile = GetProfileByPath(profile_dir);
  // A second call for the same directory also returns false, so observers hear of each marking
  // once. The path is recorded before they run, so IsProfileMarkedForDeletion is already true for
  // them.
  if (!profile || IsProfileMarkedForDeletion(profile_dir)) {
    return false;
  }
  marked_for_deletion_.push_back(profile_dir);
  for (ProfileManagerObserver& observer : observers_) {
    observer.OnProfileMarkedForPermanentDeletion(profile);
  }
  return true;
}

bool ProfileManager::IsProfileMarkedForDeletion(const base::FilePath& profile_dir) const {
  return std::find(marked_for_deletion_.begin(), marked_for_deletion_.end(), profile_dir) !=
         marked_for_deletion_.end();
}

Profile* ProfileManager::GetProfileByPath(
    const base::FilePath& profile_dir) const {
  for (const auto& profile : profiles_) {
    if (profile->GetPath() == profile_dir) {
      return profile.get();
    }
  }
  return nullptr;
}

// Everything happens synchronously: the callback has run by the time this returns, so callers must
// not count on a later turn of the message loop.
void ProfileManager::LoadProfileByPath(
    const base::FilePath& profile_path, bool incognito,
    base::OnceCallback<void(Profile*)> callback) {
  Profile* profile = GetProfile(profile_path);
  if (profile && incognito) {
    profile = profile->GetPrimaryOTRProfile(/*create_if_needed=*/true);
  }
  std::move(callback).Run(profile);
}

base::FilePath ProfileManager::GetInitialProfileDir() const {
  return user_data_dir_.Append(kInitialProfile);
}

Profile* ProfileManager::GetLastUsedProfile() {
  return GetProfile(GetInitialProfileDir());
}

std::vector<Profile*> ProfileManager::GetLoadedProfiles() const {
  std::vector<Profile*> result;
  for (const auto& profile : profiles_) {
    result.push_back(profile.get());
  }
  return result;
}

ProfileAttributesStorage& ProfileManager::GetProfileAttributesStorage() {
  return *storage_;
}

void ProfileManager::AddObserver(ProfileManagerObserver* observer) {
  observers_.AddObserver(observer);
}

void ProfileManager::RemoveObserver(ProfileManagerObserver* observer) {
  observers_.RemoveObserver(observer);
}

void ProfileManager::InitProfileUserPrefs(Profile* profile) {
  if (profile->IsGuestSession() || profile->IsSystemProfile()) {
    SetNonPersonalProfilePrefs(profile);
  }
}

// With /data as the user-data directory, /data/Default passes, while /data itself and /data/a/b
// fail because their parents differ. The parent of /data/.. is /data too, so only the
// ReferencesParent check stops it.
bool ProfileManager::IsAllowedProfilePath(const base::FilePath& path) const {
  return !path.ReferencesParent() && path.DirName() == user_data_dir_;
}

void ProfileManager::DoFinalInitForServices(Profile* profile,
                                            bool go_off_the_record) {}

// This runs at every load, so changes to these values in an earlier session are overwritten.
// ClearPref drops the user's value, leaving the default in force.
void ProfileManager::SetNonPersonalProfilePrefs(Profile* profile) {
  PrefService* prefs = profile->GetPrefs();
  prefs->SetBoolean(prefs::kSigninAllowed, false);
  prefs->SetBoolean(prefs::kEditBookmarksEnabled, false);
  prefs->SetBoolean(prefs::kShowBookmarkBar, false);
  prefs->ClearPref(prefs::kDefaultSearchProviderData);
}

Profile* ProfileManager::CreateAndInitializeProfile(
    const base::FilePath& profile_dir) {
  Profile::Kind kind = Profile::Kind::kRegular;
  // The folder name alone decides the kind, so "Guest Profile" and "System Profile" cannot serve
  // as folders of regular profiles.
  if (profile_dir.BaseName().value() == kGuestProfileDir) {
    kind = Profile::Kind::kGuest;
  } else if (profile_dir.BaseName().value() == kSystemProfileDir) {
    kind = Profile::Kind::kSystem;
  }
  VLOG(1) << "ProfileManager: loading the profile in " << profile_dir.value();

  // 1. The profile with its preferences.
  profiles_.push_back(ProfileImpl::Create(profile_dir, kind));
  Profile* profile = profiles_.back().get();

  // 2. Its preferences' start-up values.
  InitProfileUserPrefs(profile);

  // 3. The services made with the context.
  BrowserContextDependencyManager::GetInstance()->CreateBrowserContextServices(
      profile);

  DoFinalInit(profile, /*go_off_the_record=*/false);
  return profile;
}

void ProfileManager::DoFinalInit(Profile* profile, bool go_off_the_record) {
  DoFinalInitForServices(profile, go_off_the_record);
  // An entry restored from an earlier run is left alone, which keeps the user's chosen name. Guest
  // and system profiles get no entry. The first regular profile in an empty storage becomes
  // "Person 1". For a new profile the entry does not exist yet during DoFinalInitForServices, but
  // it does when observers run.
  if (!storage_->GetProfileAttributesWithPath(profile->GetPath()) &&
      profile->IsRegularProfile()) {
    storage_->AddProfile(profile->GetPath(),
                         storage_->ChooseNameForNewProfile(0),
                         /*is_using_default_name=*/true, /*icon_index=*/0);
  }
  for (ProfileManagerObserver& observer : observers_) {
    observer.OnProfileAdded(profile);
  }
  VLOG(1) << "ProfileManager: profile ready: " << profile->GetPath().value();
}
