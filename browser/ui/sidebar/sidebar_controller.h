// A normal window's tie to the sidebar: the window, its sidebar view once
// the window view hands it over, and the open-tab lookups the sidebar's
// items use. The sidebar model and service are the sidebar's own.
//
// Lives on the UI thread; owned by its ZelkoBrowser.
#ifndef BROWSER_UI_SIDEBAR_SIDEBAR_CONTROLLER_H_
#define BROWSER_UI_SIDEBAR_SIDEBAR_CONTROLLER_H_

#include <string>
#include <vector>

#include "base/memory/weak_ptr.h"

class Browser;
class GURL;
class Profile;

namespace sidebar {

class Sidebar;

class SidebarController {
 public:
  SidebarController(Browser* browser, Profile* profile);
  SidebarController(const SidebarController&) = delete;
  SidebarController& operator=(const SidebarController&) = delete;
  ~SidebarController();

  Browser* browser() const { return browser_; }
  Profile* profile() const { return profile_; }
  void SetSidebar(Sidebar* sidebar) { sidebar_ = sidebar; }
  Sidebar* sidebar() const { return sidebar_; }

  // Whether a tabbed window of this profile shows a page on `url`'s host.
  bool AnyBrowserHasMatchingTab(const GURL& url) const;

 private:
  Browser* browser_;
  Profile* profile_;
  Sidebar* sidebar_ = nullptr;
  base::WeakPtrFactory<SidebarController> weak_factory_{this};
};

// The tabs of `browser` whose page has exactly `host`, ascending.
std::vector<int> GetTabIndicesWithHost(Browser* browser, const std::string& host);

}  // namespace sidebar

#endif  // BROWSER_UI_SIDEBAR_SIDEBAR_CONTROLLER_H_
