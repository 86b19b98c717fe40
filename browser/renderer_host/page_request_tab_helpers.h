// What pages of a tab asked for that the browser answers with a prompt: a
// precise (high-accuracy) location, and the Widevine key system (the
// media-license opt-in). Renderer frames report each request over their
// frame interfaces; the prompts read the counts.
//
// Both live on the UI thread, as long as their tab; made on the first
// report.
#ifndef BROWSER_RENDERER_HOST_PAGE_REQUEST_TAB_HELPERS_H_
#define BROWSER_RENDERER_HOST_PAGE_REQUEST_TAB_HELPERS_H_

#include "base/sequence_checker.h"
#include "common/zelko_geolocation_permission.mojom.h"
#include "components/talvex_drm/talvex_drm.mojom.h"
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

class WidevineRequestTabHelper : public content::WebContentsUserData<WidevineRequestTabHelper>,
                                 public talvex_drm::mojom::TalvexDRM {
 public:
  static void Bind(content::RenderFrameHost* frame,
                   mojo::PendingReceiver<talvex_drm::mojom::TalvexDRM> receiver);
  ~WidevineRequestTabHelper() override;

  // Page requests of the Widevine key system, since the tab opened.
  int widevine_requests() const { return widevine_requests_; }

  // talvex_drm::mojom::TalvexDRM:
  void NotifyWidevineRequest() override;

 private:
  friend class content::WebContentsUserData<WidevineRequestTabHelper>;
  explicit WidevineRequestTabHelper(content::WebContents* web_contents);

  int widevine_requests_ = 0;
  mojo::ReceiverSet<talvex_drm::mojom::TalvexDRM> receivers_;
  SEQUENCE_CHECKER(sequence_checker_);

 public:
  WEB_CONTENTS_USER_DATA_KEY_DECL();
};

#endif  // BROWSER_RENDERER_HOST_PAGE_REQUEST_TAB_HELPERS_H_
