/*
 * Builds a profile's permission lifetime manager from its content settings map, its preferences
 * and, optionally, a monitor of origins. Lookups go through the product's factory by service name
 * and cast the result to the concrete type, so name and type must stay matched. Preference
 * registration is separate from building and does not depend on the features.
 */
#include "browser/permissions/permission_lifetime_manager_factory.h"

#include <utility>

#include "base/feature_list.h"
#include "base/functional/bind.h"
#include "browser/keyed_services/product_service_factory.h"
#include "browser/ui/views/permission_bubble/zelko_permission_prompt_controls.h"
#include "browser/zelko_features.h"
#include "components/ephemeral_storage/ephemeral_storage_features.h"
#include "components/ephemeral_storage/ephemeral_storage_service.h"
#include "components/permissions/permission_lifetime_manager.h"
#include "components/permissions/permission_origin_lifetime_monitor_impl.h"
#include "redoze/browser/content_settings/host_content_settings_map_factory.h"
#include "redoze/browser/profiles/profile.h"

namespace zelko {
namespace {

// Bound into the origin monitor as a getter, so the ephemeral storage service is looked up when
// the monitor asks, not while this service is being built.
ephemeral_storage::EphemeralStorageService* EphemeralStorageServiceOf(
    content::BrowserContext* context) {
  return static_cast<ephemeral_storage::EphemeralStorageService*>(
      ProductServiceFactory::GetServiceForContext("EphemeralStorageService", context));
}

}  // namespace

// static
permissions::PermissionLifetimeManager* PermissionLifetimeManagerFactory::GetForBrowserContext(
    content::BrowserContext* context) {
  return static_cast<permissions::PermissionLifetimeManager*>(
      ProductServiceFactory::GetServiceForContext(kServiceName, context));
}

// static
permissions::PermissionDecisionRecorder*
PermissionLifetimeManagerFactory::GetRecorderForBrowserContext(content::BrowserContext* context) {
  // The manager is itself the recorder: this is an implicit conversion to its base class, and null
  // stays null.
  return GetForBrowserContext(context);
}

// static
std::unique_ptr<KeyedService> PermissionLifetimeManagerFactory::BuildServiceInstance(
    content::BrowserContext* context) {
  // 1.
  if (!base::FeatureList::IsEnabled(features::kPermissionLifetime)) {
    // With the feature off there is no manager, so users of both getters must cope with null.
    return nullptr;
  }
  // 2.
  std::unique_ptr<permissions::PermissionOriginLifetimeMonitor> monitor;
  // Without ephemeral storage the monitor stays null and the manager is still built.
  if (base::FeatureList::IsEnabled(ephemeral_storage::features::kEphemeralStorage)) {
    monitor = std::make_unique<permissions::PermissionOriginLifetimeMonitorImpl>(
        context, base::BindRepeating(&EphemeralStorageServiceOf));
  }
  // 3.
  Profile* profile = Profile::FromBrowserContext(context);
  HostContentSettingsMap* map = HostContentSettingsMapFactory::GetForProfile(profile);
  // No manager can be made without a settings map; a monitor built above is destroyed on this
  // return.
  if (!map) {
    return nullptr;
  }
  // 4.
  return std::make_unique<permissions::PermissionLifetimeManager>(map, profile->GetPrefs(),
                                                                  std::move(monitor));
}

// static
void PermissionLifetimeManagerFactory::RegisterProfilePrefs(
    user_prefs::PrefRegistrySyncable* registry) {
  permissions::PermissionLifetimeManager::RegisterProfilePrefs(registry);
  // The addresses the prompt's footnote links to.
  RegisterPermissionPromptProfilePrefs(registry);
}

}  // namespace zelko
