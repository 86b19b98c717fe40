// The wallet button's context menu: one item, which takes the button off
// the toolbar (the toolbar follows the preference it writes).
#ifndef BROWSER_UI_VIEWS_TALVEX_WALLET_WALLET_BUTTON_CONTEXT_MENU_H_
#define BROWSER_UI_VIEWS_TALVEX_WALLET_WALLET_BUTTON_CONTEXT_MENU_H_

#include "base/memory/raw_ptr.h"
#include "framework/resources/locale_message_ids.h"
#include "ui/base/models/simple_menu_model.h"

class PrefService;

class WalletButtonContextMenu : public ui::SimpleMenuModel, public ui::SimpleMenuModel::Delegate {
 public:
  static constexpr int kHideWalletButtonCommand = 0;
  // The item's text in the locale packs, and what it says while the packs
  // have none (views made without the product's resources).
  static constexpr int kHideWalletButtonLabelId = IDS_HIDE_WALLET_BUTTON;
  static constexpr char16_t kHideWalletButtonLabel[] = u"Hide the wallet button";

  explicit WalletButtonContextMenu(PrefService* prefs);
  ~WalletButtonContextMenu() override;

  // ui::SimpleMenuModel::Delegate:
  void ExecuteCommand(int command_id, int event_flags) override;

 private:
  raw_ptr<PrefService> prefs_;
};

#endif  // BROWSER_UI_VIEWS_TALVEX_WALLET_WALLET_BUTTON_CONTEXT_MENU_H_
