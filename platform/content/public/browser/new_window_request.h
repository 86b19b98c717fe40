// One page's request for a new window (window.open()), as the browser
// checks it: who asks, what it asks for, and how the new window relates to
// its opener. Filled by the content layer from the renderer's request;
// the renderer's part is never trusted beyond what it asks for.
#ifndef CONTENT_PUBLIC_BROWSER_NEW_WINDOW_REQUEST_H_
#define CONTENT_PUBLIC_BROWSER_NEW_WINDOW_REQUEST_H_

#include <string>

#include "content/public/browser/open_url_params.h"
#include "content/public/browser/referrer.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace content {

struct NewWindowRequest {
  // What opens the window.
  enum class ContainerType {
    // A script's window.open().
    kNormal = 0,
    // A link's target or a form's.
    kBackground = 1,
  };

  // The opener's document and its tab's top-level document.
  GURL opener_url;
  GURL opener_top_level_url;
  // The origin the request comes from (the opener's document's).
  url::Origin source_origin;
  ContainerType container_type = ContainerType::kNormal;
  // Valid; "about:blank" for a blank window.
  GURL target_url;
  // What the new window's first load sends (none with "noreferrer").
  Referrer referrer;
  std::string frame_name;
  WindowOpenDisposition disposition = WindowOpenDisposition::NEW_FOREGROUND_TAB;
  // The features string as the page gave it.
  std::string features;
  // The user's act opens it: the renderer's claim, believed only when the
  // browser delivered the user's input to the opener moments before (the
  // act is then used up).
  bool user_gesture = false;
  // "noopener" (or "noreferrer"): the new window has no opener.
  bool opener_suppressed = false;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_NEW_WINDOW_REQUEST_H_
