// The bookmark bar's three-choice submenu (always, never, only on the new
// tab page) and the main menu's bookmarks submenu that hosts it in place of
// the platform's on/off toggle.
#ifndef BROWSER_UI_TOOLBAR_BOOKMARK_SUB_MENU_MODELS_H_
#define BROWSER_UI_TOOLBAR_BOOKMARK_SUB_MENU_MODELS_H_

#include <memory>

#include "redoze/browser/ui/toolbar/app_menu_model.h"
#include "ui/base/models/simple_menu_model.h"

class Profile;

class BookmarkBarSubMenuModel : public ui::SimpleMenuModel, public ui::SimpleMenuModel::Delegate {
 public:
  explicit BookmarkBarSubMenuModel(Profile* profile);
  ~BookmarkBarSubMenuModel() override;

  // ui::SimpleMenuModel::Delegate:
  bool IsCommandIdChecked(int command_id) const override;
  bool IsCommandIdEnabled(int command_id) const override;
  void ExecuteCommand(int command_id, int event_flags) override;

 private:
  Profile* const profile_;
};

class ZelkoBookmarkSubMenuModel : public BookmarkSubMenuModel {
 public:
  using BookmarkSubMenuModel::BookmarkSubMenuModel;
  ~ZelkoBookmarkSubMenuModel() override;

  // Replaces the platform's bookmarks-bar toggle by the three-choice
  // submenu; does nothing when the toggle is not there.
  void Build();
  BookmarkBarSubMenuModel* bookmark_bar_sub_menu() const { return bookmark_bar_menu_.get(); }

 private:
  std::unique_ptr<BookmarkBarSubMenuModel> bookmark_bar_menu_;
};

// When the sidebar shows: always, on mouse-over or never.
class SidebarShowOptionsMenuModel : public ui::SimpleMenuModel,
                                    public ui::SimpleMenuModel::Delegate {
 public:
  explicit SidebarShowOptionsMenuModel(Browser* browser);
  ~SidebarShowOptionsMenuModel() override;

  // ui::SimpleMenuModel::Delegate:
  bool IsCommandIdChecked(int command_id) const override;
  void ExecuteCommand(int command_id, int event_flags) override;

 private:
  Browser* const browser_;
};

#endif  // BROWSER_UI_TOOLBAR_BOOKMARK_SUB_MENU_MODELS_H_
