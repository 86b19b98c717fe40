/*
 * Chooses who builds a profile's permission manager: an installed builder function if there is
 * one, otherwise the platform path, which fills a map with one context per permission type. Each
 * context gets a callback that finds the profile's content settings when asked, so no map pointer
 * is held here.
 */
#include "redoze/browser/permissions/permission_manager_factory.h"

#include <utility>

#include "base/functional/bind.h"
#include "components/permissions/geolocation_permission_context.h"
#include "redoze/browser/content_settings/host_content_settings_map_factory.h"
#include "redoze/browser/profiles/profile.h"

namespace {

// One process-wide choice, read anew at each build. Changing it does not touch managers that
// profiles already hold.
PermissionManagerFactory::Builder g_embedder_builder = nullptr;

// A free function with the profile as its only argument, so SettingsGetterOf can bind that
// argument and leave a callback that takes none. The bound pointer is unretained: the profile must
// outlive every copy of the callback.
HostContentSettingsMap* ContentSettingsOfProfile(Profile* profile) {
  return HostContentSettingsMapFactory::GetForProfile(profile);
}

}  // namespace

// static
permissions::PermissionContextBase::SettingsGetter PermissionManagerFactory::SettingsGetterOf(
    Profile* profile) {
  // The map is the profile's keyed service: looked up at each question.
  return base::BindRepeating(&ContentSettingsOfProfile, base::Unretained(profile));
}

// static
permissions::PermissionManager::ContextMap PermissionManagerFactory::CreatePlatformContexts(
    Profile* profile) {
  permissions::PermissionManager::ContextMap contexts;
  contexts[ContentSettingsType::GEOLOCATION] =
      std::make_unique<permissions::GeolocationPermissionContext>(
          profile, SettingsGetterOf(profile),
          std::make_unique<permissions::GeolocationPermissionContextDelegate>());
  contexts[ContentSettingsType::NOTIFICATIONS] =
      std::make_unique<permissions::PermissionContextBase>(
          profile, ContentSettingsType::NOTIFICATIONS, SettingsGetterOf(profile));
  for (ContentSettingsType media :
       {ContentSettingsType::MEDIASTREAM_MIC, ContentSettingsType::MEDIASTREAM_CAMERA}) {
    contexts[media] = std::make_unique<permissions::PermissionContextBase>(
        profile, media, SettingsGetterOf(profile));
  }
  return contexts;
}

// static
std::unique_ptr<permissions::PermissionManager> PermissionManagerFactory::BuildForProfile(
    Profile* profile) {
  // The builder's result is returned as it is; the platform contexts are not merged in. A builder
  // that wants them has to call CreatePlatformContexts itself.
  if (g_embedder_builder) {
    return g_embedder_builder(profile);
  }
  return std::make_unique<permissions::PermissionManager>(profile,
                                                          CreatePlatformContexts(profile));
}

// static
void PermissionManagerFactory::SetEmbedderBuilder(Builder builder) {
  g_embedder_builder = builder;
}
