// A browser context's geolocation permission: a page's request goes to the
// embedder's delegate first, which may decide it alone (then nothing is
// looked up, stored or asked); otherwise the platform's rules apply: the
// stored decision, else the user is asked in the page's tab.
//
// Lives on the UI thread; owned by its browser context's permission manager.
#ifndef COMPONENTS_PERMISSIONS_GEOLOCATION_PERMISSION_CONTEXT_H_
#define COMPONENTS_PERMISSIONS_GEOLOCATION_PERMISSION_CONTEXT_H_

#include <memory>

#include "components/permissions/permission_context_base.h"

namespace permissions {

class GeolocationPermissionContext;

class GeolocationPermissionContextDelegate {
 public:
  virtual ~GeolocationPermissionContextDelegate() = default;
  // True when the delegate decided the request (it then took `callback`
  // and ran it or will); false leaves it to the context. The platform's
  // own delegate decides nothing.
  virtual bool DecidePermission(int request_id, const GURL& requesting_origin, bool user_gesture,
                                BrowserPermissionCallback* callback,
                                GeolocationPermissionContext* context);
};

class GeolocationPermissionContext : public PermissionContextBase {
 public:
  GeolocationPermissionContext(content::BrowserContext* browser_context, SettingsGetter settings,
                               std::unique_ptr<GeolocationPermissionContextDelegate> delegate);
  ~GeolocationPermissionContext() override;

  // PermissionContextBase:
  void RequestPermission(PermissionRequestData data, BrowserPermissionCallback callback) override;

 private:
  std::unique_ptr<GeolocationPermissionContextDelegate> delegate_;
};

}  // namespace permissions

#endif  // COMPONENTS_PERMISSIONS_GEOLOCATION_PERMISSION_CONTEXT_H_
