// The tab's wallet panel delegate: the bubble manager of one panel page
// for one tab, anchored where the tab's window shows the wallet (its
// toolbar's wallet button, the button's backup anchor while the button is
// off the toolbar, or the toolbar of a window without a tab strip).
//
// Owned by the tab's WalletTabHelper; UI thread.
#ifndef BROWSER_UI_WALLET_BUBBLE_MANAGER_DELEGATE_IMPL_H_
#define BROWSER_UI_WALLET_BUBBLE_MANAGER_DELEGATE_IMPL_H_

#include <memory>
#include <vector>

#include "browser/talvex_wallet/wallet_bubble_manager_delegate.h"
#include "url/gurl.h"

class WalletPanelBubbleManager;

namespace views {
class View;
}

class WalletPanelBubbleDelegate : public zelko::WalletBubbleManagerDelegate {
 public:
  WalletPanelBubbleDelegate(content::WebContents* web_contents, const GURL& panel_url);
  WalletPanelBubbleDelegate(const WalletPanelBubbleDelegate&) = delete;
  WalletPanelBubbleDelegate& operator=(const WalletPanelBubbleDelegate&) = delete;
  ~WalletPanelBubbleDelegate() override;

  // zelko::WalletBubbleManagerDelegate:
  void ShowBubble() override;
  void CloseBubble() override;
  bool IsShowingBubble() override;
  bool IsBubbleClosed() override;
  content::WebContents* GetBubbleWebContents() override;
  std::vector<content::WebContents*> GetPopups() override;
  void SetCloseOnDeactivate(bool close) override;

  // The delegate `tab`'s wallet helper holds now, or null.
  static WalletPanelBubbleDelegate* FromTab(content::WebContents* tab);

  const GURL& panel_url() const { return panel_url_; }
  WalletPanelBubbleManager* manager() const { return manager_.get(); }

 private:
  content::WebContents* const web_contents_;
  const GURL panel_url_;
  std::unique_ptr<WalletPanelBubbleManager> manager_;
};

#endif  // BROWSER_UI_WALLET_BUBBLE_MANAGER_DELEGATE_IMPL_H_
