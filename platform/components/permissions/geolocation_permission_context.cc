#include "components/permissions/geolocation_permission_context.h"

#include <utility>

#include "components/permissions/permission_request_manager.h"

namespace permissions {
namespace {

// The prompt in the tab: the user's answer goes to the page.
class GeolocationRequest : public PermissionRequest {
 public:
  explicit GeolocationRequest(BrowserPermissionCallback callback)
      : callback_(std::move(callback)) {}
  ~GeolocationRequest() override {
    // A prompt that goes unanswered (its tab closed) is a refusal.
    if (callback_) {
      std::move(callback_).Run(CONTENT_SETTING_BLOCK);
    }
  }
  void PermissionGranted() override { std::move(callback_).Run(CONTENT_SETTING_ALLOW); }
  void PermissionDenied() override { std::move(callback_).Run(CONTENT_SETTING_BLOCK); }

 private:
  BrowserPermissionCallback callback_;
};

}  // namespace

bool GeolocationPermissionContextDelegate::DecidePermission(
    int request_id, const GURL& requesting_origin, bool user_gesture,
    BrowserPermissionCallback* callback, GeolocationPermissionContext* context) {
  return false;
}

GeolocationPermissionContext::GeolocationPermissionContext(
    std::unique_ptr<GeolocationPermissionContextDelegate> delegate)
    : delegate_(std::move(delegate)) {}

GeolocationPermissionContext::~GeolocationPermissionContext() = default;

void GeolocationPermissionContext::RequestPermission(content::WebContents* tab, int request_id,
                                                     const GURL& requesting_origin,
                                                     bool user_gesture,
                                                     BrowserPermissionCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (delegate_ &&
      delegate_->DecidePermission(request_id, requesting_origin, user_gesture, &callback, this)) {
    return;
  }
  PermissionRequestManager* prompts = PermissionRequestManager::FromWebContents(tab);
  if (!prompts) {
    std::move(callback).Run(CONTENT_SETTING_BLOCK);
    return;
  }
  prompts->AddRequest(std::make_unique<GeolocationRequest>(std::move(callback)));
}

}  // namespace permissions
