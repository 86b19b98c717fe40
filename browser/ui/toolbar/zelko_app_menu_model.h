// The product's main menu. The platform builds its menu first; then this
// model removes the items the product does not offer, moves downloads under
// the bookmarks, adds the wallet, IPFS, sidebar and help submenus and the
// command palette item, and puts the product's icons on every item it has
// one for. It enables and runs the IPFS items itself.
//
// IPNS key lists: each of the two lists (publish a file, publish a folder)
// shows at most kMaxIpnsKeysPerList keys, so that both lists stay within the
// ids 56100-56199 and no key item takes the id of another command.
//
// Lives on the UI thread while the menu is built or shown.
#ifndef BROWSER_UI_TOOLBAR_ZELKO_APP_MENU_MODEL_H_
#define BROWSER_UI_TOOLBAR_ZELKO_APP_MENU_MODEL_H_

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "redoze/browser/ui/toolbar/app_menu_model.h"

class ZelkoAppMenuModel : public AppMenuModel {
 public:
  static constexpr size_t kMaxIpnsKeysPerList = 50;
  // Key name to key id, as the node lists them.
  using IpnsKeys = std::map<std::string, std::string>;

  explicit ZelkoAppMenuModel(Browser* browser);
  ~ZelkoAppMenuModel() override;

  // AppMenuModel:
  bool IsCommandIdEnabled(int command_id) const override;
  void ExecuteCommand(int command_id, int event_flags) override;

  // The index where the product's top-level items go.
  size_t GetProductItemsIndex() const;
  // Adds the key list `command_id` to the IPFS share submenu, its items
  // numbered from `first_item_id`; at most kMaxIpnsKeysPerList keys are
  // listed. Returns how many.
  size_t AddIpnsKeysSubMenu(int command_id, const std::u16string& label, int first_item_id,
                            const IpnsKeys& keys);
  ui::SimpleMenuModel* GetIpnsKeysSubMenu(int command_id) const;
  // Sets the product's icon on every item of `model` that has one.
  static void ApplyAppMenuIcons(ui::SimpleMenuModel* model);

 protected:
  void Build() override;
  std::unique_ptr<BookmarkSubMenuModel> CreateBookmarkSubMenuModel() override;
  std::unique_ptr<RecentTabsSubMenuModel> CreateRecentTabsSubMenuModel() override;

 private:
  ui::SimpleMenuModel* FindSubMenu(int command_id) const;
  // The import items and the key items open the active tab's import dialog;
  // nothing happens in a tab without an IPFS helper.
  void ExecuteIpfsImport(int command_id);

  ui::SimpleMenuModel ipfs_submenu_model_;
  ui::SimpleMenuModel ipfs_share_submenu_model_;
  std::unordered_map<int, std::unique_ptr<ui::SimpleMenuModel>> key_sub_menus_;
};

#endif  // BROWSER_UI_TOOLBAR_ZELKO_APP_MENU_MODEL_H_
