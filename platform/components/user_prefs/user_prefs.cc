/*
 * Attaches a preference service to a context by wrapping its pointer in a user-data entry, which
 * Set replaces or removes and Get looks up.
 */
#include "components/user_prefs/user_prefs.h"

#include <memory>

namespace user_prefs {

namespace {
// Its address is the key.
const char kUserPrefsKey[] = "UserPrefs";
}  // namespace

UserPrefs::UserPrefs(PrefService* prefs) : prefs_(prefs) {}

UserPrefs::~UserPrefs() = default;

// static
PrefService* UserPrefs::Get(const base::SupportsUserData* context) {
  if (!context) {
    return nullptr;
  }
  const auto* data = static_cast<const UserPrefs*>(context->GetUserData(kUserPrefsKey));
  return data ? data->prefs_ : nullptr;
}

// static
void UserPrefs::Set(base::SupportsUserData* context, PrefService* prefs) {
  if (!context) {
    return;
  }
  // Removing the entry makes a later Get return null.
  if (!prefs) {
    context->RemoveUserData(kUserPrefsKey);
    return;
  }
  // The constructor is private, out of std::make_unique's reach.
  context->SetUserData(kUserPrefsKey, std::unique_ptr<UserPrefs>(new UserPrefs(prefs)));
}

}  // namespace user_prefs
