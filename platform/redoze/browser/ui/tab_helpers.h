// The helpers every tab gets when its web contents is set up: the
// platform's own, then the embedder's (ContentBrowserClient::
// AttachTabHelpers). Whoever makes a tab (a window's tab strip, a headless
// run) calls this once, before the tab's first navigation.
#ifndef REDOZE_BROWSER_UI_TAB_HELPERS_H_
#define REDOZE_BROWSER_UI_TAB_HELPERS_H_

namespace content {
class WebContents;
}

class TabHelpers {
 public:
  TabHelpers() = delete;

  static void AttachTabHelpers(content::WebContents* web_contents);
};

#endif  // REDOZE_BROWSER_UI_TAB_HELPERS_H_
