// A profile's geolocation permission: a page's request goes to the
// embedder's delegate first, which may decide it alone (then nobody is
// asked); otherwise the user is asked in the page's tab.
//
// Lives on the UI thread; owned by its profile's permission manager.
#ifndef COMPONENTS_PERMISSIONS_GEOLOCATION_PERMISSION_CONTEXT_H_
#define COMPONENTS_PERMISSIONS_GEOLOCATION_PERMISSION_CONTEXT_H_

#include <memory>

#include "base/functional/callback.h"
#include "base/sequence_checker.h"
#include "components/durezevi_content_settings/core/common/content_settings.h"
#include "url/gurl.h"

namespace content {
class WebContents;
}

namespace permissions {

using BrowserPermissionCallback = base::OnceCallback<void(ContentSetting)>;

class GeolocationPermissionContext;

class GeolocationPermissionContextDelegate {
 public:
  virtual ~GeolocationPermissionContextDelegate() = default;
  // True when the delegate decided the request (it then took `callback`
  // and ran it or will); false lets the context ask the user. The
  // platform's own rules decide nothing here.
  virtual bool DecidePermission(int request_id, const GURL& requesting_origin, bool user_gesture,
                                BrowserPermissionCallback* callback,
                                GeolocationPermissionContext* context);
};

class GeolocationPermissionContext {
 public:
  explicit GeolocationPermissionContext(
      std::unique_ptr<GeolocationPermissionContextDelegate> delegate);
  GeolocationPermissionContext(const GeolocationPermissionContext&) = delete;
  GeolocationPermissionContext& operator=(const GeolocationPermissionContext&) = delete;
  ~GeolocationPermissionContext();

  // A page of `requesting_origin` in `tab` asks for the position;
  // `callback` gets the answer (block when there is no tab to ask in).
  void RequestPermission(content::WebContents* tab, int request_id,
                         const GURL& requesting_origin, bool user_gesture,
                         BrowserPermissionCallback callback);

 private:
  std::unique_ptr<GeolocationPermissionContextDelegate> delegate_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace permissions

#endif  // COMPONENTS_PERMISSIONS_GEOLOCATION_PERMISSION_CONTEXT_H_
