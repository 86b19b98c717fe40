// A tab's navigations: starting one, and the entry of the last one that
// committed. Owned by its WebContents; UI thread.
#ifndef CONTENT_PUBLIC_BROWSER_NAVIGATION_CONTROLLER_H_
#define CONTENT_PUBLIC_BROWSER_NAVIGATION_CONTROLLER_H_

#include <memory>

#include "url/gurl.h"

namespace content {

class NavigationEntry;
class WebContents;

class NavigationController {
 public:
  explicit NavigationController(WebContents* web_contents);
  NavigationController(const NavigationController&) = delete;
  NavigationController& operator=(const NavigationController&) = delete;
  ~NavigationController();

  // Navigates the main frame to `url`, replacing any load in progress. The
  // tab's observers hear of each load and of the end of loading.
  void LoadURL(const GURL& url);

  // Null until a main-frame navigation commits.
  NavigationEntry* GetLastCommittedEntry() const { return last_committed_entry_.get(); }

  // The main frame committed a document.
  void SetLastCommittedEntry(std::unique_ptr<NavigationEntry> entry);

 private:
  WebContents* const web_contents_;
  std::unique_ptr<NavigationEntry> last_committed_entry_;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_NAVIGATION_CONTROLLER_H_
