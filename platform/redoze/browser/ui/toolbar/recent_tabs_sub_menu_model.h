// The main menu's history submenu: the history page and the delete-data
// item, the profile's recently closed tabs and windows (a closed window is
// a submenu of its tabs), then the tabs of the user's other devices, one
// submenu per device, or a line saying there are none. The submenu is its
// own delegate; it follows the closed-tab list while it lives.
//
// Other devices come from the profile's open-tabs source, which sync feeds;
// this build has no sync, so the browser's own source is empty.
//
// Lives on the UI thread while the main menu does.
#ifndef REDOZE_BROWSER_UI_TOOLBAR_RECENT_TABS_SUB_MENU_MODEL_H_
#define REDOZE_BROWSER_UI_TOOLBAR_RECENT_TABS_SUB_MENU_MODEL_H_

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "components/sessions/core/session_id.h"
#include "components/sessions/core/session_types.h"
#include "components/sessions/core/tab_restore_types.h"
#include "components/sessions/core/tab_restore_service_observer.h"
#include "ui/base/models/simple_menu_model.h"
#include "url/gurl.h"

class Browser;

namespace sessions {
class TabRestoreService;
}

class RecentTabsSubMenuModel : public ui::SimpleMenuModel,
                               public ui::SimpleMenuModel::Delegate,
                               public sessions::TabRestoreServiceObserver {
 public:
  // Command ids of the submenu's tab, window and device items: among the
  // main menu's dynamic ids (0xE000 up), clear of the bookmark items' range.
  static constexpr int kFirstItemCommandId = 0xF000;
  static constexpr int kLastItemCommandId = 0xF000 + 199;
  static constexpr size_t kMaxLocalEntries = 8;
  static constexpr size_t kMaxDevices = 8;

  // What an item that opens a tab recorded when it was added.
  struct TabItem {
    std::string session_tag;  // empty for the profile's own closed tabs
    sessions::SessionID tab_id = sessions::SessionID::InvalidValue();
    std::u16string title;
    GURL url;
  };

  // `accelerator_provider` (the main menu) gives the items' shortcuts; it
  // and `browser` outlive the submenu.
  RecentTabsSubMenuModel(const ui::SimpleMenuModel::Delegate* accelerator_provider,
                         Browser* browser);
  RecentTabsSubMenuModel(const RecentTabsSubMenuModel&) = delete;
  RecentTabsSubMenuModel& operator=(const RecentTabsSubMenuModel&) = delete;
  ~RecentTabsSubMenuModel() override;

  // Builds the submenu; call once after construction.
  void Init();
  Browser* browser() const { return browser_; }
  // The tab item `command_id` names; null for any other command.
  const TabItem* GetTabItem(int command_id) const;
  // The submenus of the closed windows and of the devices, in menu order.
  const std::vector<std::unique_ptr<ui::SimpleMenuModel>>& sub_menus() const {
    return sub_menus_;
  }

  // ui::SimpleMenuModel::Delegate:
  bool IsCommandIdEnabled(int command_id) const override;
  std::optional<ui::Accelerator> GetAcceleratorForCommandId(int command_id) const override;
  void ExecuteCommand(int command_id, int event_flags) override;

  // sessions::TabRestoreServiceObserver:
  void TabRestoreServiceChanged(sessions::TabRestoreService* service) override;
  void TabRestoreServiceDestroyed(sessions::TabRestoreService* service) override;

 protected:
  // The other devices' open tabs; null when the profile has none to show
  // (no sync here).
  virtual const sessions::OpenTabsUIDelegate* GetOpenTabsUIDelegate() const;
  // Runs after a device's tab items went into `device_menu`; `tab_count` is
  // how many the device has.
  virtual void AddDeviceTabItemsTail(ui::SimpleMenuModel* device_menu,
                                     const sessions::SyncedSession& session, size_t tab_count) {}
  // Adds an item for `tab` to `model`, recorded under `session_tag`, with
  // the next free command id. False when the ids ran out or the tab shows
  // nothing.
  bool AddTabItem(ui::SimpleMenuModel* model, const std::string& session_tag,
                  const sessions::SessionTab& tab);
  // Builds the submenu again from the current state.
  void Build();

 private:
  void BuildLocalEntries();
  void BuildDevices();
  int NextCommandId();
  bool AddLocalTabItem(ui::SimpleMenuModel* model, const sessions::tab_restore::Tab& tab);

  const ui::SimpleMenuModel::Delegate* const accelerator_provider_;
  Browser* const browser_;
  sessions::TabRestoreService* tab_restore_service_ = nullptr;
  int next_command_id_ = kFirstItemCommandId;
  std::map<int, TabItem> tab_items_;
  // Closed-window items to the window entry they restore.
  std::map<int, sessions::SessionID> window_items_;
  std::vector<std::unique_ptr<ui::SimpleMenuModel>> sub_menus_;
  std::vector<std::unique_ptr<ui::SimpleMenuModel>> retired_sub_menus_;
};

#endif  // REDOZE_BROWSER_UI_TOOLBAR_RECENT_TABS_SUB_MENU_MODEL_H_
