#include "browser/ui/views/toolbar/wallet_button.h"

#include "base/functional/bind.h"
#include "browser/ui/views/talvex_wallet/wallet_panel_bubble.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/tab_strip_model.h"

WalletButton::WalletButton(views::View* fallback_anchor, Profile* profile)
    : ToolbarButton(PressedCallback(), Icon::kWallet),
      fallback_anchor_(fallback_anchor),
      profile_(profile) {
  SetTooltipText(u"Wallet");
  SetCallback(base::BindRepeating(&WalletButton::OnButtonPressed, base::Unretained(this)));
}

WalletButton::~WalletButton() {
  // The bubble hangs from this button: it goes first.
  bubble_manager_.reset();
}

void WalletButton::OnButtonPressed() {
  if (IsPanelShowing()) {
    ClosePanel();
    return;
  }
  // The panel is for the active tab of the last active window, whichever
  // window this button is in.
  Browser* browser = BrowserList::GetInstance()->GetLastActive();
  content::WebContents* tab = browser ? browser->tab_strip_model()->GetActiveWebContents() : nullptr;
  ShowPanel(tab);
}

void WalletButton::ShowPanel(content::WebContents* tab, const GURL& url) {
  if (IsPanelShowing()) {
    return;
  }
  // Hidden, the button lends the panel its fallback anchor.
  views::View* anchor = GetVisible() || !fallback_anchor_ ? this : fallback_anchor_;
  bubble_manager_ = std::make_unique<WalletPanelBubbleManager>(anchor, profile_);
  bubble_manager_->ShowBubble(tab, url.is_valid() ? url : GURL(WalletPanelBubbleManager::kPanelUrl));
  UpdateImageAndText(/*activated=*/IsPanelShowing());
}

void WalletButton::ClosePanel() {
  if (bubble_manager_) {
    bubble_manager_->CloseBubble();
  }
  UpdateImageAndText(/*activated=*/false);
}

bool WalletButton::IsPanelShowing() const {
  return bubble_manager_ && bubble_manager_->bubble_widget();
}

void WalletButton::UpdateImageAndText(bool activated) {
  activated_ = activated;
  ++image_updates_;
  SchedulePaint();
}

BEGIN_METADATA(WalletButton, "browser/ui/views/toolbar/wallet_button")
