// Every permission decision of a profile that is to be undone later, by
// content-settings type and expiration key, mirrored into the dictionary
// preference "permission_lifetime.expirations" so that it survives a
// restart:
//
//   { "<type's registered name>": { "<key text>": [ {"ro": spec,
//                                                    "eo": spec (when it differs),
//                                                    "cs": setting}, ... ] } }
//
// Damaged content is skipped element by element on load; only entries of
// types the registry no longer knows are removed from the preference. The
// store never touches content settings: its owner, the lifetime manager,
// resets what the removals give back. A plain member of that manager; UI
// thread.
#ifndef COMPONENTS_PERMISSIONS_PERMISSION_EXPIRATIONS_H_
#define COMPONENTS_PERMISSIONS_PERMISSION_EXPIRATIONS_H_

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/memory/raw_ptr.h"
#include "components/durezevi_content_settings/core/common/content_settings_types.h"
#include "components/permissions/permission_expiration_key.h"
#include "components/permissions/permission_origins_record.h"

class PrefService;

namespace permissions {

inline constexpr char kPermissionLifetimeRootPref[] = "permission_lifetime";
inline constexpr char kPermissionLifetimeExpirationsPref[] = "permission_lifetime.expirations";

class PermissionExpirations {
 public:
  using ExpiringPermissions = std::vector<PermissionOrigins>;
  using KeyMap = std::map<PermissionExpirationKey, ExpiringPermissions>;
  using TypeMap = std::map<ContentSettingsType, KeyMap>;
  // What a removal took out: per type, in key order and list order.
  using ExpiredPermissions = std::map<ContentSettingsType, ExpiringPermissions>;

  // Loads the preference; without `prefs` the store lives in memory only.
  explicit PermissionExpirations(PrefService* prefs);
  PermissionExpirations(const PermissionExpirations&) = delete;
  PermissionExpirations& operator=(const PermissionExpirations&) = delete;
  ~PermissionExpirations();

  void AddExpiringPermission(ContentSettingsType type, const PermissionExpirationKey& key,
                             PermissionOrigins origins);
  // Removes from every list of `type` each record `predicate` holds for;
  // true when anything was removed.
  bool RemoveExpiringPermissions(ContentSettingsType type,
                                 const std::function<bool(const PermissionOrigins&)>& predicate);
  // Every time key at or before `time`, in every type.
  ExpiredPermissions RemoveExpiredPermissions(base::Time time);
  // The key of `domain`, in every type.
  ExpiredPermissions RemoveExpiredPermissions(const std::string& domain);
  // Every domain key, in every type.
  ExpiredPermissions RemoveAllDomainPermissions();

  const TypeMap& expirations() const { return expirations_; }

 private:
  void Load();
  // Mirrors the lists of `keys` of `type` into the preference.
  void Write(ContentSettingsType type, const std::vector<PermissionExpirationKey>& keys);
  // Takes out, in every type, the keys [first, last) that `range` picks.
  ExpiredPermissions RemoveRange(
      const std::function<std::pair<KeyMap::iterator, KeyMap::iterator>(KeyMap&)>& range);

  raw_ptr<PrefService> prefs_;
  TypeMap expirations_;
};

}  // namespace permissions

#endif  // COMPONENTS_PERMISSIONS_PERMISSION_EXPIRATIONS_H_
