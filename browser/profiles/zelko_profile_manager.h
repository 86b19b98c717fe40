// The product's profile managers: the core layer's changes (profile names,
// preferences at initialisation, profiles in sub-folders, services started
// when a profile is ready, guest and system profile preferences) and, on top,
// the product layer's (the account-token services).
#ifndef BROWSER_PROFILES_ZELKO_PROFILE_MANAGER_H_
#define BROWSER_PROFILES_ZELKO_PROFILE_MANAGER_H_

#include "redoze/browser/profiles/profile_manager.h"

class ZelkoProfileManager : public ProfileManager {
 public:
  explicit ZelkoProfileManager(const base::FilePath& user_data_dir);
  ~ZelkoProfileManager() override;

  void LoadProfileByPath(const base::FilePath& profile_path, bool incognito,
                         base::OnceCallback<void(Profile*)> callback) override;

 protected:
  void InitProfileUserPrefs(Profile* profile) override;
  bool IsAllowedProfilePath(const base::FilePath& path) const override;
  void DoFinalInitForServices(Profile* profile, bool go_off_the_record) override;
  void SetNonPersonalProfilePrefs(Profile* profile) override;

 private:
  // Profiles still named in an older default format get the current one.
  void MigrateProfileNames();
};

#endif  // BROWSER_PROFILES_ZELKO_PROFILE_MANAGER_H_
