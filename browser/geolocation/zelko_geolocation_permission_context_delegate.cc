/*
 * Puts a Tor check in front of the platform's geolocation decision. CreateContextForProfile builds
 * a permission context that owns this delegate, and both are given the same profile, so the check
 * looks at the profile whose pages ask.
 */
#include "browser/geolocation/zelko_geolocation_permission_context_delegate.h"

#include <utility>

#include "browser/profiles/zelko_profile_util.h"
#include "redoze/browser/permissions/permission_manager_factory.h"

ZelkoGeolocationPermissionContextDelegate::ZelkoGeolocationPermissionContextDelegate(
    Profile* profile)
    : GeolocationPermissionContextDelegate(profile), profile_(profile) {}

ZelkoGeolocationPermissionContextDelegate::~ZelkoGeolocationPermissionContextDelegate() =
    default;

// static
std::unique_ptr<permissions::GeolocationPermissionContext>
ZelkoGeolocationPermissionContextDelegate::CreateContextForProfile(Profile* profile) {
  return std::make_unique<permissions::GeolocationPermissionContext>(
      profile, PermissionManagerFactory::SettingsGetterOf(profile),
      std::make_unique<ZelkoGeolocationPermissionContextDelegate>(profile));
}

// Returning true means the request is settled and the callback has been used.
bool ZelkoGeolocationPermissionContextDelegate::DecidePermission(
    int request_id, const GURL& requesting_origin, bool user_gesture,
    permissions::BrowserPermissionCallback* callback,
    permissions::GeolocationPermissionContext* context) {
  // 1. Before every other rule, extensions' included.
  if (zelko::IsTorProfile(profile_)) {
    // Running the callback consumes it, so this path must return instead of passing the same
    // callback on to the base class.
    std::move(*callback).Run(CONTENT_SETTING_BLOCK);
    return true;
  }
  // 2. The platform's rules (extension pages among them).
  return GeolocationPermissionContextDelegate::DecidePermission(
      request_id, requesting_origin, user_gesture, callback, context);
}
