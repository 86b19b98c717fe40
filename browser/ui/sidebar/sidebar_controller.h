// A normal window's sidebar: the window's SidebarModel, the window view's
// sidebar once it is handed over, and the item operations (activate an
// item, add the active tab's page). Forwards changes of the show option to
// the sidebar.
//
// Lives on the UI thread; owned by its ZelkoBrowser.
#ifndef BROWSER_UI_SIDEBAR_SIDEBAR_CONTROLLER_H_
#define BROWSER_UI_SIDEBAR_SIDEBAR_CONTROLLER_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/memory/weak_ptr.h"
#include "base/scoped_observation.h"
#include "components/sidebar/browser/sidebar_service.h"
#include "ui/base/window_open_disposition.h"

class Browser;
class GURL;
class Profile;

namespace sidebar {

class Sidebar;
class SidebarModel;

class SidebarController : public SidebarService::Observer {
 public:
  SidebarController(Browser* browser, Profile* profile);
  SidebarController(const SidebarController&) = delete;
  SidebarController& operator=(const SidebarController&) = delete;
  ~SidebarController() override;

  Browser* browser() const { return browser_; }
  Profile* profile() const { return profile_; }
  SidebarModel* model() const { return model_.get(); }
  SidebarService* service() const { return service_; }
  Sidebar* sidebar() const { return sidebar_; }

  // Takes the window's sidebar and starts the model.
  void SetSidebar(Sidebar* sidebar);

  // An item was pressed (or its panel shown or hidden): nothing clears the
  // active item.
  void ActivateItemAt(std::optional<size_t> index,
                      WindowOpenDisposition disposition = WindowOpenDisposition::CURRENT_TAB);
  // Adds the active tab's page as a web item, when it may be added.
  void AddItemWithCurrentTab();

  // Whether a tabbed window of this profile shows a page on `url`'s host.
  bool AnyBrowserHasMatchingTab(const GURL& url) const;

  // SidebarService::Observer:
  void OnShowSidebarOptionChanged(SidebarService::ShowSidebarOption option) override;

 private:
  void NavigateInCurrentTab(const GURL& url);

  Browser* browser_;
  Profile* profile_;
  SidebarService* const service_;
  std::unique_ptr<SidebarModel> model_;
  Sidebar* sidebar_ = nullptr;
  base::ScopedObservation<SidebarService, SidebarService::Observer> service_observation_{this};
  base::WeakPtrFactory<SidebarController> weak_factory_{this};
};

// The tabs of `browser` whose page has exactly `host`, ascending.
std::vector<int> GetTabIndicesWithHost(Browser* browser, const std::string& host);

}  // namespace sidebar

#endif  // BROWSER_UI_SIDEBAR_SIDEBAR_CONTROLLER_H_
