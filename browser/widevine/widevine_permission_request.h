// The prompt that asks the user to install Widevine for a tab's site.
// Owned by the tab's permission request manager once added.
#ifndef BROWSER_WIDEVINE_WIDEVINE_PERMISSION_REQUEST_H_
#define BROWSER_WIDEVINE_WIDEVINE_PERMISSION_REQUEST_H_

#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "components/permissions/permission_request_manager.h"
#include "url/gurl.h"

namespace content {
class WebContents;
}

class WidevinePermissionRequest : public permissions::PermissionRequest {
 public:
  // `for_restart`: the request follows an install that needs a browser
  // restart; pages' requests pass false.
  WidevinePermissionRequest(content::WebContents* web_contents, bool for_restart);
  WidevinePermissionRequest(const WidevinePermissionRequest&) = delete;
  WidevinePermissionRequest& operator=(const WidevinePermissionRequest&) = delete;
  ~WidevinePermissionRequest() override;

  // The prompt's "don't ask again" box (unticked when the prompt opens):
  // a block with it ticked stops the question for the profile.
  void set_dont_ask_widevine_install(bool dont_ask) { set_dont_ask_again(dont_ask); }

  // permissions::PermissionRequest:
  void PermissionGranted() override;
  void PermissionDenied() override;

 private:
  base::WeakPtr<content::WebContents> web_contents_;
  const bool for_restart_;
};

#endif  // BROWSER_WIDEVINE_WIDEVINE_PERMISSION_REQUEST_H_
