// The bubble manager of the wallet panel page for one tab: the page lives
// in the manager's contents wrapper, made with the first showing and kept
// for every later one; each showing makes a WalletWebUIBubbleDialogView
// over it, which is the page's embedder (show, close, its file chooser),
// and hands the page's controller the manager's SetCloseOnDeactivate as
// its deactivation callback.
//
// Closing on deactivation follows the page's choice, held back by a
// PanelDeactivationGuard while the focus is outside the page. Windows the
// panel page opens go into the panel's browser window and are closed with
// the panel.
//
// Owned by the tab's WalletPanelBubbleDelegate; UI thread.
#ifndef BROWSER_UI_VIEWS_TALVEX_WALLET_WALLET_PANEL_BUBBLE_H_
#define BROWSER_UI_VIEWS_TALVEX_WALLET_WALLET_PANEL_BUBBLE_H_

#include <memory>
#include <vector>

#include "base/memory/weak_ptr.h"
#include "browser/ui/webui/talvex_wallet/wallet_panel_ui.h"
#include "redoze/browser/ui/views/bubble/webui_bubble_manager.h"
#include "url/gurl.h"

class Browser;
class PanelDeactivationGuard;
class Profile;
class WalletWebUIBubbleDialogView;

class WalletPanelBubbleManager : public WebUIBubbleManagerImpl<WalletPanelUI> {
 public:
  static constexpr int kPanelWidth = WalletPanelUI::kBubbleSize.width();
  static constexpr int kPanelHeight = WalletPanelUI::kBubbleSize.height();
  static constexpr char kPanelUrl[] = "redoze://wallet-panel.top-redoze/";

  // The panel page at `url`, under `anchor` in `browser`'s window.
  WalletPanelBubbleManager(views::View* anchor, Browser* browser, Profile* profile,
                           const GURL& url);
  WalletPanelBubbleManager(const WalletPanelBubbleManager&) = delete;
  WalletPanelBubbleManager& operator=(const WalletPanelBubbleManager&) = delete;
  ~WalletPanelBubbleManager() override;

  views::Widget* bubble_widget() const { return GetBubbleWidget(); }
  // The panel page's contents (made with the first showing).
  content::WebContents* contents() const;
  // The web contents of the last bubble's web view.
  content::WebContents* bubble_web_contents() const { return bubble_web_contents_; }
  // The bubble's view while it is open, and the guard of that showing.
  WalletWebUIBubbleDialogView* bubble_view() const;
  PanelDeactivationGuard* deactivation_guard() const { return guard_.get(); }
  // The windows the panel page opened while it showed, still open.
  std::vector<content::WebContents*> GetPopups() const;
  // The page's choice: whether the bubble closes when it loses the
  // activation. Also replaces what the guard holds back, so that a later
  // refocus of the page keeps the page's latest choice.
  void SetCloseOnDeactivate(bool close);

  // WebUIBubbleManager:
  base::WeakPtr<WebUIBubbleDialogView> CreateWebUIBubbleDialog(const std::optional<gfx::Rect>& anchor,
                                                               Arrow arrow) override;
  void OnWidgetDestroying(views::Widget* widget) override;

 private:
  base::WeakPtr<Browser> browser_;
  views::View* const wallet_anchor_view_;
  std::unique_ptr<PanelDeactivationGuard> guard_;
  // A WalletWebUIBubbleDialogView.
  base::WeakPtr<WebUIBubbleDialogView> wallet_bubble_view_;
  content::WebContents* bubble_web_contents_ = nullptr;
  base::WeakPtrFactory<WalletPanelBubbleManager> weak_factory_{this};
};

#endif  // BROWSER_UI_VIEWS_TALVEX_WALLET_WALLET_PANEL_BUBBLE_H_
