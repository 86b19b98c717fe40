#include "browser/ui/sidebar/sidebar_controller.h"

#include "content/public/browser/web_contents.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "url/gurl.h"

namespace sidebar {

SidebarController::SidebarController(Browser* browser, Profile* profile)
    : browser_(browser), profile_(profile) {}

SidebarController::~SidebarController() {
  sidebar_ = nullptr;
  browser_ = nullptr;
}

bool SidebarController::AnyBrowserHasMatchingTab(const GURL& url) const {
  const std::string host = url.host();
  for (Browser* browser : FindAllTabbedBrowsersWithProfile(profile_)) {
    if (!GetTabIndicesWithHost(browser, host).empty()) {
      return true;
    }
  }
  return false;
}

std::vector<int> GetTabIndicesWithHost(Browser* browser, const std::string& host) {
  std::vector<int> indices;
  TabStripModel* model = browser->tab_strip_model();
  for (int i = 0; i < model->count(); ++i) {
    if (model->GetWebContentsAt(i)->GetVisibleURL().host() == host) {
      indices.push_back(i);
    }
  }
  return indices;
}

}  // namespace sidebar
