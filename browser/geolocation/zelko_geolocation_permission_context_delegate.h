// The product's rule in front of the platform's geolocation rules: a Tor
// window never learns the position; nothing is stored and nobody is asked.
//
// Lives on the UI thread; owned by its profile's geolocation permission
// context.
#ifndef BROWSER_GEOLOCATION_ZELKO_GEOLOCATION_PERMISSION_CONTEXT_DELEGATE_H_
#define BROWSER_GEOLOCATION_ZELKO_GEOLOCATION_PERMISSION_CONTEXT_DELEGATE_H_

#include <memory>

#include "components/permissions/geolocation_permission_context.h"
#include "redoze/browser/geolocation/geolocation_permission_context_delegate.h"

class Profile;

class ZelkoGeolocationPermissionContextDelegate : public GeolocationPermissionContextDelegate {
 public:
  explicit ZelkoGeolocationPermissionContextDelegate(Profile* profile);
  ~ZelkoGeolocationPermissionContextDelegate() override;

  // The profile's geolocation permission context with this delegate.
  static std::unique_ptr<permissions::GeolocationPermissionContext> CreateContextForProfile(
      Profile* profile);

  bool DecidePermission(int request_id, const GURL& requesting_origin, bool user_gesture,
                        permissions::BrowserPermissionCallback* callback,
                        permissions::GeolocationPermissionContext* context) override;

 private:
  Profile* const profile_;
};

#endif  // BROWSER_GEOLOCATION_ZELKO_GEOLOCATION_PERMISSION_CONTEXT_DELEGATE_H_
