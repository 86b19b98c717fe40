// Builds each profile's permission manager: the platform's, with its own
// permission contexts, unless the embedder has put a builder of its own in
// place. Set before the first profile asks; a profile asks once, on first
// use of its permissions.
#ifndef REDOZE_BROWSER_PERMISSIONS_PERMISSION_MANAGER_FACTORY_H_
#define REDOZE_BROWSER_PERMISSIONS_PERMISSION_MANAGER_FACTORY_H_

#include <memory>

#include "components/permissions/permission_manager.h"

class Profile;

class PermissionManagerFactory {
 public:
  using Builder = std::unique_ptr<permissions::PermissionManager> (*)(Profile* profile);

  static std::unique_ptr<permissions::PermissionManager> BuildForProfile(Profile* profile);
  // Null puts the platform's builder back.
  static void SetEmbedderBuilder(Builder builder);

  // The platform's contexts of `profile`: geolocation and notifications.
  static permissions::PermissionManager::ContextMap CreatePlatformContexts(Profile* profile);
  // What every context reads its decisions from.
  static permissions::PermissionContextBase::SettingsGetter SettingsGetterOf(Profile* profile);
};

#endif  // REDOZE_BROWSER_PERMISSIONS_PERMISSION_MANAGER_FACTORY_H_
