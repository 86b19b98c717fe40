/*
 * Puts an optional delegate in front of the request flow of PermissionContextBase.
 * RequestPermission offers a request to the delegate and passes it on to the base class when there
 * is no delegate or the delegate answers false. The callback is lent by pointer, so it can still
 * be moved on after a refusal to decide.
 */
#include "components/permissions/geolocation_permission_context.h"

#include <utility>

namespace permissions {

bool GeolocationPermissionContextDelegate::DecidePermission(
    int request_id, const GURL& requesting_origin, bool user_gesture,
    BrowserPermissionCallback* callback, GeolocationPermissionContext* context) {
  // Leaves `callback` untouched, as a false answer requires: the caller then moves it into the
  // base class.
  return false;
}

GeolocationPermissionContext::GeolocationPermissionContext(
    content::BrowserContext* browser_context, SettingsGetter settings,
    std::unique_ptr<GeolocationPermissionContextDelegate> delegate)
    : PermissionContextBase(browser_context, ContentSettingsType::GEOLOCATION,
                            std::move(settings)),
      delegate_(std::move(delegate)) {}

GeolocationPermissionContext::~GeolocationPermissionContext() = default;

void GeolocationPermissionContext::RequestPermission(PermissionRequestData data,
                                                     BrowserPermissionCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The delegate's rules come before every other rule.
  if (delegate_ &&
      delegate_->DecidePermission(static_cast<int>(data.id.request_local_id()),
                                  data.requesting_origin, data.user_gesture, &callback, this)) {
    return;
  }
  PermissionContextBase::RequestPermission(std::move(data), std::move(callback));
}

}  // namespace permissions
