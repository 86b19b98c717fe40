// A page of a tab asked for a precise (high-accuracy) location, which the
// browser answers with a prompt. Renderer frames report each request over
// their frame interface; the prompt reads the count.
//
// Lives on the UI thread, as long as its tab; made on the first report.
#ifndef BROWSER_RENDERER_HOST_PAGE_REQUEST_TAB_HELPERS_H_
#define BROWSER_RENDERER_HOST_PAGE_REQUEST_TAB_HELPERS_H_

#include "base/sequence_checker.h"
#include "common/zelko_geolocation_permission.mojom.h"
#include "content/public/browser/web_contents_user_data.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/receiver_set.h"

namespace content {
class RenderFrameHost;
}

class GeolocationAccuracyTabHelper
    : public content::WebContentsUserData<GeolocationAccuracyTabHelper>,
      public geolocation::mojom::ZelkoGeolocationPermission {
 public:
  static void Bind(content::RenderFrameHost* frame,
                   mojo::PendingReceiver<geolocation::mojom::ZelkoGeolocationPermission> receiver);
  ~GeolocationAccuracyTabHelper() override;

  // Reports of a page switching to high accuracy, since the tab opened.
  int high_accuracy_requests() const { return high_accuracy_requests_; }

  // geolocation::mojom::ZelkoGeolocationPermission:
  void ReportHighAccuracyRequest(bool high_accuracy) override;

 private:
  friend class content::WebContentsUserData<GeolocationAccuracyTabHelper>;
  explicit GeolocationAccuracyTabHelper(content::WebContents* web_contents);

  int high_accuracy_requests_ = 0;
  mojo::ReceiverSet<geolocation::mojom::ZelkoGeolocationPermission> receivers_;
  SEQUENCE_CHECKER(sequence_checker_);

 public:
  WEB_CONTENTS_USER_DATA_KEY_DECL();
};

#endif  // BROWSER_RENDERER_HOST_PAGE_REQUEST_TAB_HELPERS_H_
