/*
 * Turns the activation of a sidebar item into a change of the model's active index, for panel
 * items, or into a tab switch or navigation, for the others. The items belong to the profile's
 * service, while the model and the active index belong to this controller. The service is observed
 * from construction on, but the view arrives later through SetSidebar, which also initializes the
 * model. Tabs are matched by what they visibly show: by host for built-in items, by full URL for
 * web items.
 */
#include "browser/ui/sidebar/sidebar_controller.h"

#include "browser/ui/sidebar/sidebar.h"
#include "browser/ui/sidebar/sidebar_model.h"
#include "browser/ui/sidebar/sidebar_service_factory.h"
#include "browser/ui/sidebar/sidebar_utils.h"
#include "components/prefs/pref_service.h"
#include "components/sidebar/browser/features.h"
#include "components/sidebar/browser/pref_names.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_entry.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/history/history_service_factory.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "url/gurl.h"

namespace sidebar {

namespace {

GURL VisibleURLOf(content::WebContents* contents) {
  // The visible entry may be a navigation that has not committed yet, so a tab still on its way to
  // a page can already match it.
  content::NavigationEntry* entry = contents->GetController().GetVisibleEntry();
  return entry ? entry->GetVirtualURL() : GURL();
}

}  // namespace

SidebarController::SidebarController(Browser* browser, Profile* profile)
    : browser_(browser),
      profile_(profile),
      service_(SidebarServiceFactory::GetForProfile(profile)),
      model_(std::make_unique<SidebarModel>(profile)) {
  service_observation_.Observe(service_);
}

SidebarController::~SidebarController() {
  // Observation ends first, so that no service notification can reach a controller whose model is
  // already gone.
  service_observation_.Reset();
  sidebar_ = nullptr;
  model_.reset();
  browser_ = nullptr;
}

void SidebarController::SetSidebar(Sidebar* sidebar) {
  if (!sidebar) {
    return;
  }
  sidebar_ = sidebar;
  model_->Init(HistoryServiceFactory::GetForBrowserContext(profile_));
}

void SidebarController::OnShowSidebarOptionChanged(SidebarService::ShowSidebarOption option) {
  // The service may report a change before SetSidebar has supplied a view.
  if (sidebar_) {
    sidebar_->SetSidebarShowOption(option);
  }
}

void SidebarController::ActivateItemAt(std::optional<size_t> index,
                                       WindowOpenDisposition disposition) {
  // No index means that nothing shall be active; the model is touched only if something was.
  if (!index) {
    if (model_->active_index()) {
      model_->SetActiveIndex(std::nullopt);
    }
    return;
  }
  const auto& items = service_->items();
  // An index past the end is a caller's error and ends the process; it is not ignored.
  CHECK_LT(*index, items.size());
  // A copy, so the item stays valid even if the service's list changes while the steps below run.
  const SidebarItem item = items[*index];
  if (item.open_in_panel) {
    // Activating the item that is already active leaves it so; this is not a toggle.
    if (model_->active_index() != index) {
      model_->SetActiveIndex(index);
    }
    if (features::ShouldOpenOneShotMirvelPanel() &&
        item.built_in_item_type == SidebarItem::BuiltInItemType::kMirvelChat) {
      profile_->GetPrefs()->SetBoolean(kMirvelPanelOneShotShot, true);
    }
    return;
  }
  // An explicit disposition skips the search for an existing tab. Apart from a new window, each
  // one becomes a new tab, in front unless a background tab was asked for.
  if (disposition != WindowOpenDisposition::CURRENT_TAB) {
    if (disposition == WindowOpenDisposition::NEW_WINDOW) {
      Browser* window = Browser::Create(Browser::CreateParams(profile_, /*user_gesture=*/true));
      window->AddTabAt(item.url, -1, /*foreground=*/true);
      window->window()->Show();
      return;
    }
    browser_->AddTabAt(item.url, -1,
                       /*foreground=*/disposition != WindowOpenDisposition::NEW_BACKGROUND_TAB);
    return;
  }
  TabStripModel* tabs = browser_->tab_strip_model();
  if (item.is_built_in()) {
    // Cycle through this window's tabs of the item's site, then look in
    // the profile's other windows.
    const std::vector<int> here = GetTabIndicesWithHost(browser_, item.url.host());
    if (!here.empty()) {
      // Takes the first match to the right of the active tab, else wraps to the leftmost. With
      // matches at 1 and 4, active tab 1 leads to 4, and active tab 4 leads back to 1.
      int target = here.front();
      for (int i : here) {
        if (i > tabs->active_index()) {
          target = i;
          break;
        }
      }
      tabs->ActivateTabAt(target);
      return;
    }
    for (Browser* other : FindAllTabbedBrowsersWithProfile(profile_)) {
      if (other == browser_) {
        continue;
      }
      // In another window the leftmost match is taken without cycling, and the window is raised so
      // the user sees the switch.
      const std::vector<int> there = GetTabIndicesWithHost(other, item.url.host());
      if (!there.empty()) {
        other->tab_strip_model()->ActivateTabAt(there.front());
        other->window()->Activate();
        return;
      }
    }
    NavigateInCurrentTab(item.url);
    return;
  }
  // A web item: the tab that already shows the page, else the current tab.
  for (int i = 0; i < tabs->count(); ++i) {
    // The full URL has to be equal: another page of the same site does not count, unlike for
    // built-in items.
    if (VisibleURLOf(tabs->GetWebContentsAt(i)) == item.url) {
      tabs->ActivateTabAt(i);
      return;
    }
  }
  NavigateInCurrentTab(item.url);
}

void SidebarController::NavigateInCurrentTab(const GURL& url) {
  content::WebContents* contents = browser_->tab_strip_model()->GetActiveWebContents();
  // With no active tab there is nothing to navigate, so the page gets a tab of its own.
  if (!contents) {
    browser_->AddTabAt(url, -1, /*foreground=*/true);
    return;
  }
  contents->GetController().LoadURL(url);
}

void SidebarController::AddItemWithCurrentTab() {
  // Must come first: the lines below use the active tab without a null test.
  if (!CanAddCurrentActiveTabToSidebar(browser_)) {
    return;
  }
  content::WebContents* contents = browser_->tab_strip_model()->GetActiveWebContents();
  service_->AddItem(SidebarItem::CreateWebItem(VisibleURLOf(contents), contents->GetTitle()));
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

// Indices come out in ascending order; the cycling in ActivateItemAt depends on that to find the
// next tab and the leftmost one.
std::vector<int> GetTabIndicesWithHost(Browser* browser, const std::string& host) {
  std::vector<int> indices;
  TabStripModel* model = browser->tab_strip_model();
  for (int i = 0; i < model->count(); ++i) {
    if (VisibleURLOf(model->GetWebContentsAt(i)).host() == host) {
      indices.push_back(i);
    }
  }
  return indices;
}

}  // namespace sidebar
