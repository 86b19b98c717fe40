#ifndef BROWSER_PROFILES_TALVEX_PROFILE_MANAGER_H_
#define BROWSER_PROFILES_TALVEX_PROFILE_MANAGER_H_

#include "browser/profiles/zelko_profile_manager.h"

class TalvexProfileManager : public ZelkoProfileManager {
 public:
  explicit TalvexProfileManager(const base::FilePath& user_data_dir);
  ~TalvexProfileManager() override;

 protected:
  // The core layer's step, then the account-token services of every profile
  // but the system profile.
  void DoFinalInitForServices(Profile* profile, bool go_off_the_record) override;
};

#endif  // BROWSER_PROFILES_TALVEX_PROFILE_MANAGER_H_
