#include "browser/ui/views/toolbar/wallet_button.h"

WalletButton::WalletButton(views::View* fallback_anchor, Profile* profile)
    : ToolbarButton(PressedCallback(), Icon::kWallet),
      fallback_anchor_(fallback_anchor),
      profile_(profile) {
  SetTooltipText(u"Wallet");
}

WalletButton::~WalletButton() = default;

void WalletButton::UpdateImageAndText(bool activated) {
  activated_ = activated;
  ++image_updates_;
  SchedulePaint();
}

BEGIN_METADATA(WalletButton, "browser/ui/views/toolbar/wallet_button")
