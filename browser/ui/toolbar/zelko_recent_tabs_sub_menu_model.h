// The main menu's history submenu as the product shows it: a device with
// many open tabs ends its submenu with an entry that opens the history
// page's synced-tabs view, and the delete-data item goes straight to the
// window's command controller. Everything else is the platform's.
//
// Lives on the UI thread while the main menu does.
#ifndef BROWSER_UI_TOOLBAR_ZELKO_RECENT_TABS_SUB_MENU_MODEL_H_
#define BROWSER_UI_TOOLBAR_ZELKO_RECENT_TABS_SUB_MENU_MODEL_H_

#include <memory>

#include "redoze/browser/ui/toolbar/recent_tabs_sub_menu_model.h"

class ZelkoRecentTabsSubMenuModel : public RecentTabsSubMenuModel {
 public:
  // The tag the extra entry's item is recorded under.
  static constexpr char kStubSessionTag[] = "zelko_stub_more_session_tag";
  static constexpr char kSyncedTabsURL[] = "talvex://history/syncedTabs";
  // A device with more tabs than this gets the extra entry.
  static constexpr size_t kMaxTabsPerDevice = 8;

  using RecentTabsSubMenuModel::RecentTabsSubMenuModel;
  ~ZelkoRecentTabsSubMenuModel() override;

  // ui::SimpleMenuModel::Delegate:
  void ExecuteCommand(int command_id, int event_flags) override;

  // Null until a device first needed the extra entry; one for the
  // submenu's life after that.
  const sessions::SessionTab* stub_tab() const { return stub_tab_.get(); }

 protected:
  // RecentTabsSubMenuModel:
  void AddDeviceTabItemsTail(ui::SimpleMenuModel* device_menu,
                             const sessions::SyncedSession& session, size_t tab_count) override;

 private:
  const sessions::SessionTab& GetOrCreateStubTab();

  std::unique_ptr<sessions::SessionTab> stub_tab_;
};

#endif  // BROWSER_UI_TOOLBAR_ZELKO_RECENT_TABS_SUB_MENU_MODEL_H_
