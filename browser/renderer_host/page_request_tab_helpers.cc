/*
 * Connects each frame's pipe to the one helper of its tab, so reports from different frames write
 * the same flag, until a new main-frame document clears it.
 */
#include "browser/renderer_host/page_request_tab_helpers.h"

#include <utility>

#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"

WEB_CONTENTS_USER_DATA_KEY_IMPL(GeolocationAccuracyTabHelper);

// static
void GeolocationAccuracyTabHelper::BindGeolocationPermission(
    mojo::PendingReceiver<geolocation::mojom::ZelkoGeolocationPermission> receiver,
    content::RenderFrameHost* frame) {
  // 1.-2. Without a tab or its helper the receiver is dropped: the renderer
  // sees the pipe close.
  content::WebContents* tab = frame ? frame->GetWebContents() : nullptr;
  // FromWebContents only looks up: it creates nothing and gives null until CreateForWebContents
  // has run for this tab.
  GeolocationAccuracyTabHelper* helper = tab ? FromWebContents(tab) : nullptr;
  if (!helper) {
    return;
  }
  // 3.
  helper->receivers_.Add(helper, std::move(receiver));
}

GeolocationAccuracyTabHelper::GeolocationAccuracyTabHelper(content::WebContents* web_contents)
    : content::WebContentsObserver(web_contents),
      content::WebContentsUserData<GeolocationAccuracyTabHelper>(*web_contents) {}

GeolocationAccuracyTabHelper::~GeolocationAccuracyTabHelper() = default;

void GeolocationAccuracyTabHelper::SetHighAccuracyRequested(bool enable_high_accuracy) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Plain assignment: true from one frame, then false from another, ends as false.
  high_accuracy_requested_ = enable_high_accuracy;
}

void GeolocationAccuracyTabHelper::DidFinishNavigation(content::NavigationHandle* handle) {
  // A download or a 204 response never commits, and a fragment change or pushState keeps the
  // document, so the flag survives these, as it does a subframe's navigation.
  if (handle->IsInMainFrame() && handle->HasCommitted() && !handle->IsSameDocument()) {
    high_accuracy_requested_ = false;
  }
}
