/*
 * Fills in the description of a URL load: the constructor takes five values, and the remaining
 * fields keep their declared defaults until assigned, as FromNavigationHandle does.
 */
#include "content/public/browser/open_url_params.h"

#include "content/public/browser/navigation_handle.h"

namespace content {

OpenURLParams::OpenURLParams(const GURL& url, const Referrer& referrer,
                             WindowOpenDisposition disposition, ui::PageTransition transition,
                             bool is_renderer_initiated)
    : url(url),
      referrer(referrer),
      disposition(disposition),
      transition(transition),
      is_renderer_initiated(is_renderer_initiated) {}

OpenURLParams::OpenURLParams(const OpenURLParams&) = default;
OpenURLParams& OpenURLParams::operator=(const OpenURLParams&) = default;
OpenURLParams::~OpenURLParams() = default;

// static
OpenURLParams OpenURLParams::FromNavigationHandle(NavigationHandle* handle) {
  OpenURLParams params(handle->GetURL(), handle->GetReferrer(),
                       WindowOpenDisposition::CURRENT_TAB, handle->GetPageTransition(),
                       handle->IsRendererInitiated());
  // The constructor has no parameters for these four. Without this line the id would stay 0, which
  // means the main frame, so a sub-frame's navigation would be repeated in the wrong frame.
  // extra_headers stays empty.
  params.frame_tree_node_id = handle->GetFrameTreeNodeId();
  params.initiator_origin = handle->GetInitiatorOrigin();
  params.user_gesture = handle->HasUserGesture();
  params.redirect_chain = handle->GetRedirectChain();
  return params;
}

}  // namespace content
