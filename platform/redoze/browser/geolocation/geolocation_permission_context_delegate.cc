/*
 * Grants geolocation to pages of enabled extensions that hold the permission, and leaves other
 * requests undecided. The delegate forwards to its extension-side member, which runs the callback
 * only when it grants; on false the callback is untouched and still the caller's to run.
 */
#include "redoze/browser/geolocation/geolocation_permission_context_delegate.h"

#include <utility>

#include "extensions/common/extension.h"
#include "redoze/browser/extensions/extension_registry.h"
#include "redoze/browser/extensions/extension_registry_factory.h"
#include "url/gurl.h"
#include "url/url_pattern.h"

GeolocationPermissionContextExtensions::GeolocationPermissionContextExtensions(
    content::BrowserContext* context)
    : context_(context) {}

bool GeolocationPermissionContextExtensions::DecidePermission(
    const GURL& requesting_origin, permissions::BrowserPermissionCallback* callback) {
  // A null or empty callback could not be run, so such a request is left undecided too.
  if (!requesting_origin.SchemeIs(URLPattern::kExtensionScheme) || !callback || !*callback) {
    return false;
  }
  extensions::ExtensionRegistry* registry =
      extensions::ExtensionRegistryFactory::GetForBrowserContext(context_);
  // The host part of an extension's origin is its id.
  const std::string id = requesting_origin.host();
  const extensions::Extension* extension =
      registry && registry->IsEnabled(id) ? registry->GetInstalledExtension(id) : nullptr;
  // A missing permission is not a denial: the request goes on undecided.
  if (!extension || !extension->HasAPIPermission("geolocation")) {
    return false;
  }
  // Running a once callback uses it up, so after true the caller must not run it again.
  std::move(*callback).Run(CONTENT_SETTING_ALLOW);
  return true;
}

GeolocationPermissionContextDelegate::GeolocationPermissionContextDelegate(
    content::BrowserContext* context)
    : extensions_context_(context) {}

GeolocationPermissionContextDelegate::~GeolocationPermissionContextDelegate() = default;

bool GeolocationPermissionContextDelegate::DecidePermission(
    int request_id, const GURL& requesting_origin, bool user_gesture,
    permissions::BrowserPermissionCallback* callback,
    permissions::GeolocationPermissionContext* context) {
  return extensions_context_.DecidePermission(requesting_origin, callback);
}
