#include "browser/ui/views/talvex_wallet/wallet_button_context_menu.h"

#include "components/prefs/pref_service.h"

namespace {
constexpr char kShowWalletIconOnToolbar[] = "zelko.wallet.show_wallet_icon_on_toolbar";
}  // namespace

WalletButtonContextMenu::WalletButtonContextMenu(PrefService* prefs)
    : ui::SimpleMenuModel(this), prefs_(prefs) {
  AddItem(kHideWalletButtonCommand, kHideWalletButtonLabel);
}

WalletButtonContextMenu::~WalletButtonContextMenu() = default;

void WalletButtonContextMenu::ExecuteCommand(int command_id, int event_flags) {
  if (command_id == kHideWalletButtonCommand && prefs_) {
    prefs_->SetBoolean(kShowWalletIconOnToolbar, false);
  }
}
