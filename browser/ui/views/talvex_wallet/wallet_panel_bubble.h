// The bubble that shows the wallet panel page under the toolbar's wallet
// button (or, while the button is hidden, under its fallback anchor; in a
// window without a tab strip, under its toolbar), for the tab that was
// active when it opened. The page lives in the manager's contents wrapper;
// each showing makes a WalletWebUIBubbleDialogView over it, which is the
// page's host (show, close, its file chooser), and the manager is the
// page's embedder for its close-on-deactivate choice and its tab.
//
// Closing on deactivation follows the page's choice, held back by a
// PanelDeactivationGuard while the focus is outside the page. Windows the
// panel page opens go into the panel's browser window and are closed with
// the panel.
//
// Owned by the wallet button (or the tab's wallet helper); UI thread.
#ifndef BROWSER_UI_VIEWS_TALVEX_WALLET_WALLET_PANEL_BUBBLE_H_
#define BROWSER_UI_VIEWS_TALVEX_WALLET_WALLET_PANEL_BUBBLE_H_

#include <memory>
#include <vector>

#include "base/memory/weak_ptr.h"
#include "browser/ui/webui/talvex_wallet/wallet_panel_embedder.h"
#include "browser/ui/webui/talvex_wallet/wallet_panel_ui.h"
#include "content/public/browser/web_contents_observer.h"
#include "redoze/browser/ui/views/bubble/webui_bubble_manager.h"
#include "url/gurl.h"

class Browser;
class PanelDeactivationGuard;
class Profile;
class WalletWebUIBubbleDialogView;

class WalletPanelBubbleManager : public WebUIBubbleManagerImpl<WalletPanelUI>,
                                 public WalletPanelEmbedder {
 public:
  static constexpr int kPanelWidth = WalletPanelUI::kBubbleSize.width();
  static constexpr int kPanelHeight = WalletPanelUI::kBubbleSize.height();
  static constexpr char kPanelUrl[] = "redoze://wallet-panel.top-redoze/";

  // The panel page at `url`, under `anchor`.
  WalletPanelBubbleManager(views::View* anchor, Profile* profile, const GURL& url = GURL(kPanelUrl));
  WalletPanelBubbleManager(const WalletPanelBubbleManager&) = delete;
  WalletPanelBubbleManager& operator=(const WalletPanelBubbleManager&) = delete;
  ~WalletPanelBubbleManager() override;

  // Opens the bubble for `tab`; nothing while one is open.
  void ShowBubbleFor(content::WebContents* tab);
  views::Widget* bubble_widget() const { return GetBubbleWidget(); }
  // The panel page's contents (made with the first showing).
  content::WebContents* contents() const;
  // What the page asked for (true until it asks otherwise).
  bool close_on_deactivate() const { return close_on_deactivate_; }
  // The bubble's view while it is open, and the guard of that showing.
  WalletWebUIBubbleDialogView* bubble_view() const;
  PanelDeactivationGuard* deactivation_guard() const { return guard_.get(); }
  // The windows the panel page opened while it showed, still open.
  std::vector<content::WebContents*> GetPopups() const;
  void SetCloseOnDeactivate(bool close) override;

  // WebUIBubbleManager:
  base::WeakPtr<WebUIBubbleDialogView> CreateWebUIBubbleDialog(const std::optional<gfx::Rect>& anchor,
                                                               Arrow arrow) override;
  void OnWidgetDestroying(views::Widget* widget) override;

  // WalletPanelEmbedder:
  void ShowUI() override;
  void CloseUI() override;
  content::WebContents* GetActiveTab() override;

 private:
  // Forgets the tab when it goes.
  class TabWatcher : public content::WebContentsObserver {
   public:
    explicit TabWatcher(content::WebContents* tab) : content::WebContentsObserver(tab) {}
    content::WebContents* tab() const { return web_contents(); }
  };

  // The browser window the anchor is in.
  Browser* AnchorBrowser() const;

  std::unique_ptr<TabWatcher> tab_;
  // A WalletWebUIBubbleDialogView.
  base::WeakPtr<WebUIBubbleDialogView> wallet_bubble_view_;
  std::unique_ptr<PanelDeactivationGuard> guard_;
  bool close_on_deactivate_ = true;
  base::WeakPtrFactory<WalletPanelEmbedder> embedder_weak_factory_{this};
};

#endif  // BROWSER_UI_VIEWS_TALVEX_WALLET_WALLET_PANEL_BUBBLE_H_
