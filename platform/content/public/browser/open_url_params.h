// A request to open a URL in a tab, as pages and browser features make it.
#ifndef CONTENT_PUBLIC_BROWSER_OPEN_URL_PARAMS_H_
#define CONTENT_PUBLIC_BROWSER_OPEN_URL_PARAMS_H_

#include <optional>
#include <string>
#include <vector>

#include "content/public/browser/referrer.h"
#include "ui/base/page_transition_types.h"
#include "ui/base/window_open_disposition.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace content {

class NavigationHandle;

// The one disposition type of the layers above, under content's name.
using ::WindowOpenDisposition;

struct OpenURLParams {
  OpenURLParams(const GURL& url, const Referrer& referrer, WindowOpenDisposition disposition,
                ui::PageTransition transition, bool is_renderer_initiated);
  OpenURLParams(const OpenURLParams&);
  OpenURLParams& operator=(const OpenURLParams&);
  ~OpenURLParams();

  // The parameters that repeat `handle`'s navigation: its URL, frame,
  // referrer, initiator, transition, gesture and redirect chain, in the
  // current tab.
  static OpenURLParams FromNavigationHandle(NavigationHandle* handle);

  GURL url;
  Referrer referrer;
  // 0: the tab's main frame.
  int frame_tree_node_id = 0;
  WindowOpenDisposition disposition = WindowOpenDisposition::CURRENT_TAB;
  ui::PageTransition transition = ui::PAGE_TRANSITION_LINK;
  bool is_renderer_initiated = false;
  std::optional<url::Origin> initiator_origin;
  bool user_gesture = false;
  std::vector<GURL> redirect_chain;
  // "Name: value\r\n" lines.
  std::string extra_headers;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_OPEN_URL_PARAMS_H_
