// Whether a page of a tab asked for a precise (high-accuracy) position,
// which the location prompt tells the user. The tab's frames report it
// over their associated interface; the last report wins, whichever frame
// sent it, and a new page starts without one.
//
// Lives on the UI thread, as long as its tab; made by the tab-helper step.
#ifndef BROWSER_RENDERER_HOST_PAGE_REQUEST_TAB_HELPERS_H_
#define BROWSER_RENDERER_HOST_PAGE_REQUEST_TAB_HELPERS_H_

#include <map>
#include <memory>

#include "base/sequence_checker.h"
#include "common/zelko_geolocation_permission.mojom.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/browser/web_contents_user_data.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/receiver_set.h"

namespace content {
class RenderFrameHost;
}

class GeolocationAccuracyTabHelper
    : public content::WebContentsObserver,
      public geolocation::mojom::ZelkoGeolocationPermission,
      public content::WebContentsUserData<GeolocationAccuracyTabHelper> {
 public:
  // Binds a frame's receiver to its tab's helper; a tab without one closes
  // the pipe.
  static void BindGeolocationPermission(
      mojo::PendingReceiver<geolocation::mojom::ZelkoGeolocationPermission> receiver,
      content::RenderFrameHost* frame);
  ~GeolocationAccuracyTabHelper() override;

  bool high_accuracy_requested() const { return high_accuracy_requested_; }

  // geolocation::mojom::ZelkoGeolocationPermission:
  void SetHighAccuracyRequested(bool enable_high_accuracy) override;

  // content::WebContentsObserver: a new page of the tab.
  void DidFinishNavigation(content::NavigationHandle* handle) override;

 private:
  friend class content::WebContentsUserData<GeolocationAccuracyTabHelper>;
  explicit GeolocationAccuracyTabHelper(content::WebContents* web_contents);

  mojo::ReceiverSet<geolocation::mojom::ZelkoGeolocationPermission> receivers_;
  bool high_accuracy_requested_ = false;
  SEQUENCE_CHECKER(sequence_checker_);

 public:
  WEB_CONTENTS_USER_DATA_KEY_DECL();
};

#endif  // BROWSER_RENDERER_HOST_PAGE_REQUEST_TAB_HELPERS_H_
