// The window's main menu as the platform builds it: tabs and windows, the
// profile, history, downloads, bookmarks and extensions, the page's tools,
// More tools, edit, settings and exit; above them, while an update is
// staged, the row that opens the relaunch dialog. Its own delegate: items are enabled
// and run through the window's command controller. Submenu models are
// owned by the model.
//
// Lives on the UI thread while the menu is built or shown.
#ifndef REDOZE_BROWSER_UI_TOOLBAR_APP_MENU_MODEL_H_
#define REDOZE_BROWSER_UI_TOOLBAR_APP_MENU_MODEL_H_

#include <memory>
#include <vector>

// The row that opens the relaunch dialog of a staged update.
inline constexpr int IDS_RELAUNCH_TO_UPDATE = 20021;

#include "redoze/browser/ui/toolbar/recent_tabs_sub_menu_model.h"
#include "ui/base/models/simple_menu_model.h"

class Browser;

// The bookmarks submenu of the main menu.
class BookmarkSubMenuModel : public ui::SimpleMenuModel {
 public:
  BookmarkSubMenuModel(ui::SimpleMenuModel::Delegate* delegate, Browser* browser);
  ~BookmarkSubMenuModel() override;

  Browser* browser() const { return browser_; }

 private:
  Browser* const browser_;
  std::unique_ptr<ui::SimpleMenuModel> reading_list_model_;
};

class AppMenuModel : public ui::SimpleMenuModel, public ui::SimpleMenuModel::Delegate {
 public:
  explicit AppMenuModel(Browser* browser);
  AppMenuModel(const AppMenuModel&) = delete;
  AppMenuModel& operator=(const AppMenuModel&) = delete;
  ~AppMenuModel() override;

  // Builds the menu; call once.
  void Init();
  Browser* browser() const { return browser_; }

  // ui::SimpleMenuModel::Delegate:
  bool IsCommandIdEnabled(int command_id) const override;
  void ExecuteCommand(int command_id, int event_flags) override;
  std::optional<ui::Accelerator> GetAcceleratorForCommandId(int command_id) const override;

 protected:
  virtual void Build();
  // Keeps `model` alive as long as the menu.
  ui::SimpleMenuModel* AddOwnedSubMenu(std::unique_ptr<ui::SimpleMenuModel> model);
  const std::vector<std::unique_ptr<ui::SimpleMenuModel>>& sub_menus() const { return sub_menus_; }
  // Makes the bookmarks submenu (the product makes its own).
  virtual std::unique_ptr<BookmarkSubMenuModel> CreateBookmarkSubMenuModel();
  BookmarkSubMenuModel* bookmark_sub_menu_model() const { return bookmark_sub_menu_model_; }
  // Makes the history submenu, for profiles that keep history (the product
  // makes its own).
  virtual std::unique_ptr<RecentTabsSubMenuModel> CreateRecentTabsSubMenuModel();

 public:
  // Null for off-the-record windows.
  RecentTabsSubMenuModel* recent_tabs_sub_menu_model() const {
    return recent_tabs_sub_menu_model_;
  }

 private:
  Browser* const browser_;
  std::vector<std::unique_ptr<ui::SimpleMenuModel>> sub_menus_;
  BookmarkSubMenuModel* bookmark_sub_menu_model_ = nullptr;
  RecentTabsSubMenuModel* recent_tabs_sub_menu_model_ = nullptr;
};

#endif  // REDOZE_BROWSER_UI_TOOLBAR_APP_MENU_MODEL_H_
