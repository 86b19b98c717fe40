// The browser's geolocation rules before any prompt: the extension-side
// decision object decides for an extension page (an enabled extension that
// holds the "geolocation" permission gets the position without being
// asked); everything else goes on to the context's normal handling.
//
// Lives on the UI thread; owned by its profile's geolocation permission
// context.
#ifndef REDOZE_BROWSER_GEOLOCATION_GEOLOCATION_PERMISSION_CONTEXT_DELEGATE_H_
#define REDOZE_BROWSER_GEOLOCATION_GEOLOCATION_PERMISSION_CONTEXT_DELEGATE_H_

#include "components/permissions/geolocation_permission_context.h"

class GURL;

namespace content {
class BrowserContext;
}

// Decides the geolocation requests of extension pages.
class GeolocationPermissionContextExtensions {
 public:
  explicit GeolocationPermissionContextExtensions(content::BrowserContext* context);

  // True when it decided (and ran `callback`): `requesting_origin` is an
  // enabled extension of the context that holds the permission.
  bool DecidePermission(const GURL& requesting_origin,
                        permissions::BrowserPermissionCallback* callback);

 private:
  content::BrowserContext* const context_;
};

class GeolocationPermissionContextDelegate
    : public permissions::GeolocationPermissionContextDelegate {
 public:
  explicit GeolocationPermissionContextDelegate(content::BrowserContext* context);
  ~GeolocationPermissionContextDelegate() override;

  bool DecidePermission(int request_id, const GURL& requesting_origin, bool user_gesture,
                        permissions::BrowserPermissionCallback* callback,
                        permissions::GeolocationPermissionContext* context) override;

 private:
  GeolocationPermissionContextExtensions extensions_context_;
};

#endif  // REDOZE_BROWSER_GEOLOCATION_GEOLOCATION_PERMISSION_CONTEXT_DELEGATE_H_
