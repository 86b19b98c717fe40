/*
 * Builds a one-item menu that is its own delegate: choosing the item writes false to a preference
 * and touches no view directly.
 */
#include "browser/ui/views/talvex_wallet/wallet_button_context_menu.h"

#include "components/l10n/common/locale_util.h"
#include "components/prefs/pref_service.h"
#include "ui/base/resource/resource_bundle.h"

namespace {

constexpr char kShowWalletIconOnToolbar[] = "zelko.wallet.show_wallet_icon_on_toolbar";

std::u16string HideLabel() {
  std::u16string label;
  // Without a shared bundle the lookup is skipped; that and an empty result both leave the label
  // empty, which selects the built-in text.
  if (ui::ResourceBundle::HasSharedInstance()) {
    label = zelko_l10n::GetLocalizedStringUTF16(WalletButtonContextMenu::kHideWalletButtonLabelId);
  }
  return label.empty() ? std::u16string(WalletButtonContextMenu::kHideWalletButtonLabel) : label;
}

}  // namespace

WalletButtonContextMenu::WalletButtonContextMenu(PrefService* prefs)
    : ui::SimpleMenuModel(this), prefs_(prefs) {
  AddItem(kHideWalletButtonCommand, HideLabel());
}

WalletButtonContextMenu::~WalletButtonContextMenu() = default;

void WalletButtonContextMenu::ExecuteCommand(int command_id, int event_flags) {
  // With null prefs the command does nothing.
  if (command_id == kHideWalletButtonCommand && prefs_) {
    prefs_->SetBoolean(kShowWalletIconOnToolbar, false);
  }
}
