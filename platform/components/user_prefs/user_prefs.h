// The user-preference service of a browser context (or of anything else
// that carries user data), for code that knows the context only as such:
// its owner sets it once, everyone else reads it. The service is not owned.
#ifndef COMPONENTS_USER_PREFS_USER_PREFS_H_
#define COMPONENTS_USER_PREFS_USER_PREFS_H_

#include "base/supports_user_data.h"

class PrefService;

namespace user_prefs {

class UserPrefs : public base::SupportsUserData::Data {
 public:
  UserPrefs(const UserPrefs&) = delete;
  UserPrefs& operator=(const UserPrefs&) = delete;
  ~UserPrefs() override;

  // Null when nothing was set for `context`.
  static PrefService* Get(const base::SupportsUserData* context);
  // `prefs` must outlive the context's user data (or be set anew).
  static void Set(base::SupportsUserData* context, PrefService* prefs);

 private:
  explicit UserPrefs(PrefService* prefs);

  PrefService* const prefs_;
};

}  // namespace user_prefs

#endif  // COMPONENTS_USER_PREFS_USER_PREFS_H_
