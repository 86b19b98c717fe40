// An internal page shown in a tab: its controller and the interfaces the
// page's main frame may bind (the page handlers the controller offers).
// The tab makes one when a main-frame navigation to a "redoze://" URL
// starts, keeps it when that navigation commits and drops it when another
// document commits.
//
// Owned by its WebContents; lives on the UI thread.
#ifndef CONTENT_PUBLIC_BROWSER_WEB_UI_H_
#define CONTENT_PUBLIC_BROWSER_WEB_UI_H_

#include <memory>

#include "base/sequence_checker.h"
#include "content/public/common/interface_registry.h"
#include "url/gurl.h"

namespace content {

class WebContents;
class WebUIController;

class WebUI {
 public:
  // The page of `url` in `web_contents`; null when `url` is not an internal
  // page or the installed factory makes no controller for it.
  static std::unique_ptr<WebUI> CreateForURL(WebContents* web_contents, const GURL& url);

  WebUI(WebContents* web_contents, const GURL& url);
  WebUI(const WebUI&) = delete;
  WebUI& operator=(const WebUI&) = delete;
  ~WebUI();

  WebContents* GetWebContents() const { return web_contents_; }
  WebUIController* GetController() const { return controller_.get(); }
  const GURL& url() const { return url_; }

  // Where the controller offers its page handlers; the page's main frame
  // binds from it before the embedder's binders.
  InterfaceRegistry& interfaces() { return interfaces_; }

 private:
  WebContents* const web_contents_;
  const GURL url_;
  InterfaceRegistry interfaces_;
  std::unique_ptr<WebUIController> controller_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_WEB_UI_H_
