#include "browser/renderer_host/page_request_tab_helpers.h"

#include <utility>

#include "content/public/browser/render_frame_host.h"

WEB_CONTENTS_USER_DATA_KEY_IMPL(GeolocationAccuracyTabHelper);

// static
void GeolocationAccuracyTabHelper::Bind(
    content::RenderFrameHost* frame,
    mojo::PendingReceiver<geolocation::mojom::ZelkoGeolocationPermission> receiver) {
  content::WebContents* tab = frame->GetWebContents();
  CreateForWebContents(tab);
  FromWebContents(tab)->receivers_.Add(FromWebContents(tab), std::move(receiver));
}

GeolocationAccuracyTabHelper::GeolocationAccuracyTabHelper(content::WebContents* web_contents)
    : content::WebContentsUserData<GeolocationAccuracyTabHelper>(*web_contents) {}

GeolocationAccuracyTabHelper::~GeolocationAccuracyTabHelper() = default;

void GeolocationAccuracyTabHelper::ReportHighAccuracyRequest(bool high_accuracy) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (high_accuracy) {
    ++high_accuracy_requests_;
  }
}
