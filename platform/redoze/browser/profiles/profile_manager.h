// Owns the browser's loaded profiles and creates them on request: a profile
// directory below the user-data directory is loaded (or started), its
// preferences set up, its keyed services made, and observers told.
//
// The creation order, per profile:
//   1. the profile and its preferences (declared, read, migrated);
//   2. InitProfileUserPrefs;
//   3. the keyed services made with the context;
//   4. DoFinalInitForServices; the profile joins the attributes storage;
//   5. observers' OnProfileAdded.
//
// Lives on the UI thread; owned by the browser-process object.
#ifndef REDOZE_BROWSER_PROFILES_PROFILE_MANAGER_H_
#define REDOZE_BROWSER_PROFILES_PROFILE_MANAGER_H_

#include <memory>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/observer_list.h"
#include "redoze/browser/profiles/profile_manager_observer.h"

class Profile;
class ProfileAttributesStorage;
class ProfileImpl;

class ProfileManager {
 public:
  // The folder of the initial profile, under the user-data directory.
  static constexpr char kInitialProfile[] = "Default";
  static constexpr char kGuestProfileDir[] = "Guest Profile";
  static constexpr char kSystemProfileDir[] = "System Profile";

  explicit ProfileManager(const base::FilePath& user_data_dir);
  ProfileManager(const ProfileManager&) = delete;
  ProfileManager& operator=(const ProfileManager&) = delete;
  virtual ~ProfileManager();

  // The profile in `profile_dir`, loading or creating it now. Null when the
  // directory may not hold a profile.
  Profile* GetProfile(const base::FilePath& profile_dir);
  // A loaded profile, or null.
  Profile* GetProfileByPath(const base::FilePath& profile_dir) const;
  // Loads the profile and runs `callback` with it (or its primary
  // off-the-record profile when `incognito`), or with null when it cannot.
  virtual void LoadProfileByPath(const base::FilePath& profile_path,
                                 bool incognito,
                                 base::OnceCallback<void(Profile*)> callback);

  base::FilePath GetInitialProfileDir() const;
  // The profile the browser opens at start: the initial profile.
  Profile* GetLastUsedProfile();
  // Loaded regular profiles, in the order they were loaded.
  std::vector<Profile*> GetLoadedProfiles() const;

  const base::FilePath& user_data_dir() const { return user_data_dir_; }
  ProfileAttributesStorage& GetProfileAttributesStorage();

  // Marks a loaded profile for deletion and tells the observers, so that
  // its services stop using it; false when it is not loaded. The files go
  // when the profile is no longer in use.
  bool MarkProfileForDeletion(const base::FilePath& profile_dir);
  bool IsProfileMarkedForDeletion(const base::FilePath& profile_dir) const;

  void AddObserver(ProfileManagerObserver* observer);
  void RemoveObserver(ProfileManagerObserver* observer);

 protected:
  // Sets the preferences of a new or loaded profile (step 2). The platform's
  // step sets the guest and system profiles' preferences.
  virtual void InitProfileUserPrefs(Profile* profile);
  // Whether `path` may hold a profile: directly under the user-data
  // directory.
  virtual bool IsAllowedProfilePath(const base::FilePath& path) const;
  // The services that start when a profile is ready (step 4).
  virtual void DoFinalInitForServices(Profile* profile, bool go_off_the_record);
  // Preferences of guest and system profiles, which are nobody's own.
  virtual void SetNonPersonalProfilePrefs(Profile* profile);

  // Whether DoFinalInitForServices starts the services (false in tests that
  // want bare profiles).
  bool do_final_services_init_ = true;

 private:
  Profile* CreateAndInitializeProfile(const base::FilePath& profile_dir);
  void DoFinalInit(Profile* profile, bool go_off_the_record);

  const base::FilePath user_data_dir_;
  std::unique_ptr<ProfileAttributesStorage> storage_;
  std::vector<std::unique_ptr<ProfileImpl>> profiles_;
  std::vector<base::FilePath> marked_for_deletion_;
  base::ObserverList<ProfileManagerObserver>::Unchecked observers_;
};

#endif  // REDOZE_BROWSER_PROFILES_PROFILE_MANAGER_H_
