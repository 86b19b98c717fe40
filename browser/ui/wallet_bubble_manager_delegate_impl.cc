#include "browser/ui/wallet_bubble_manager_delegate_impl.h"

#include "browser/talvex_wallet/wallet_tab_helper.h"
#include "browser/ui/views/frame/zelko_browser_view.h"
#include "browser/ui/views/talvex_wallet/wallet_panel_bubble.h"
#include "browser/ui/views/toolbar/wallet_button.h"
#include "browser/ui/views/toolbar/zelko_toolbar_view.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/tab_strip_model.h"

namespace {

constexpr char kShowWalletIconOnToolbar[] = "zelko.wallet.show_wallet_icon_on_toolbar";

// Where the panel hangs in `browser`'s window: a window without a tab
// strip (a popup, an app) has no wallet button, so its toolbar at the top;
// a tabbed window's wallet button while the user keeps it on the toolbar,
// else the button's backup anchor.
views::View* PanelAnchorIn(Browser* browser) {
  ZelkoBrowserView* view = browser ? ZelkoBrowserView::From(browser->window()) : nullptr;
  if (!view) {
    return nullptr;
  }
  if (!browser->is_type_normal()) {
    return view->toolbar();
  }
  auto* toolbar = dynamic_cast<ZelkoToolbarView*>(view->toolbar());
  WalletButton* button = toolbar ? toolbar->wallet_button() : nullptr;
  if (!button) {
    return nullptr;
  }
  PrefService* prefs = button->profile() ? button->profile()->GetPrefs() : nullptr;
  const bool on_toolbar = !prefs || prefs->GetBoolean(kShowWalletIconOnToolbar);
  return on_toolbar || !button->fallback_anchor() ? button : button->fallback_anchor();
}

}  // namespace

namespace zelko {

// static
std::unique_ptr<WalletBubbleManagerDelegate> WalletBubbleManagerDelegate::Create(
    content::WebContents* web_contents, const GURL& panel_url) {
  return std::make_unique<WalletPanelBubbleDelegate>(web_contents, panel_url);
}

}  // namespace zelko

WalletPanelBubbleDelegate::WalletPanelBubbleDelegate(content::WebContents* web_contents,
                                                     const GURL& panel_url)
    : web_contents_(web_contents), panel_url_(panel_url) {
  Browser* browser = FindBrowserWithTab(web_contents_);
  Profile* profile = browser ? browser->profile()
                             : Profile::FromBrowserContext(web_contents_->GetBrowserContext());
  manager_ = std::make_unique<WalletPanelBubbleManager>(PanelAnchorIn(browser), browser, profile,
                                                        panel_url_);
}

// static
WalletPanelBubbleDelegate* WalletPanelBubbleDelegate::FromTab(content::WebContents* tab) {
  zelko::WalletTabHelper* helper = tab ? zelko::WalletTabHelper::FromWebContents(tab) : nullptr;
  // The helper's delegates are all made by Create above.
  return helper ? static_cast<WalletPanelBubbleDelegate*>(helper->bubble_delegate()) : nullptr;
}

WalletPanelBubbleDelegate::~WalletPanelBubbleDelegate() {
  CloseBubble();
  manager_.reset();
}

void WalletPanelBubbleDelegate::ShowBubble() {
  // Only for the tab the user looks at: the active tab of the last active
  // window.
  Browser* browser = BrowserList::GetInstance()->GetLastActive();
  if (!browser || browser->tab_strip_model()->GetActiveWebContents() != web_contents_) {
    return;
  }
  manager_->ShowBubble(std::nullopt, WalletPanelBubbleManager::Arrow::kTopRight);
}

void WalletPanelBubbleDelegate::CloseBubble() {
  if (manager_ && manager_->bubble_view()) {
    manager_->CloseBubble();
  }
}

bool WalletPanelBubbleDelegate::IsShowingBubble() {
  return manager_->bubble_view() && manager_->bubble_widget();
}

bool WalletPanelBubbleDelegate::IsBubbleClosed() {
  views::Widget* widget = manager_->bubble_widget();
  return !manager_->bubble_view() || !widget || widget->IsClosed();
}

content::WebContents* WalletPanelBubbleDelegate::GetBubbleWebContents() {
  return manager_->bubble_web_contents();
}

std::vector<content::WebContents*> WalletPanelBubbleDelegate::GetPopups() {
  return manager_->GetPopups();
}

void WalletPanelBubbleDelegate::SetCloseOnDeactivate(bool close) {
  manager_->SetCloseOnDeactivate(close);
}
