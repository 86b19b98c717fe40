// The bubble that shows the wallet panel page under the toolbar's wallet
// button (or, while the button is hidden, under its fallback anchor): each
// showing loads the panel page afresh in web contents of its own, for the
// tab that was active when it opened, and the bubble is the page's host for
// its show, close and close-on-deactivate requests.
//
// Closing on deactivation follows the page's choice, held back by a
// PanelDeactivationGuard while the focus is outside the page. Windows the
// panel page opens go into the panel's browser window and are closed with
// the panel.
//
// Owned by the wallet button; UI thread.
#ifndef BROWSER_UI_VIEWS_TALVEX_WALLET_WALLET_PANEL_BUBBLE_H_
#define BROWSER_UI_VIEWS_TALVEX_WALLET_WALLET_PANEL_BUBBLE_H_

#include <memory>
#include <vector>

#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "browser/ui/webui/talvex_wallet/wallet_panel_embedder.h"
#include "content/public/browser/web_contents_delegate.h"
#include "content/public/browser/web_contents_observer.h"
#include "ui/views/widget/widget.h"
#include "url/gurl.h"

class Browser;
class PageBubbleView;
class PanelDeactivationGuard;
class Profile;

namespace views {
class View;
}

class WalletPanelBubbleManager : public WalletPanelEmbedder,
                                 public views::WidgetObserver,
                                 public content::WebContentsDelegate {
 public:
  static constexpr int kPanelWidth = 320;
  static constexpr int kPanelHeight = 400;
  static constexpr char kPanelUrl[] = "redoze://wallet-panel.top-redoze/";

  WalletPanelBubbleManager(views::View* anchor, Profile* profile);
  WalletPanelBubbleManager(const WalletPanelBubbleManager&) = delete;
  WalletPanelBubbleManager& operator=(const WalletPanelBubbleManager&) = delete;
  ~WalletPanelBubbleManager() override;

  // Opens the bubble with the panel at `url` for `tab`; nothing while one
  // is open.
  void ShowBubble(content::WebContents* tab, const GURL& url);
  void CloseBubble();
  views::Widget* bubble_widget() const { return bubble_widget_; }
  // The open (or last) panel page's contents.
  content::WebContents* contents() const { return contents_.get(); }
  // What the page asked for (true until it asks otherwise).
  bool close_on_deactivate() const { return close_on_deactivate_; }
  // The bubble's view while it is open, and the guard of that showing.
  PageBubbleView* bubble_view() const { return bubble_widget_ ? bubble_view_ : nullptr; }
  PanelDeactivationGuard* deactivation_guard() const { return guard_.get(); }
  // The windows the panel page opened while it showed, still open.
  std::vector<content::WebContents*> GetPopups() const;
  // What the bubble hangs from.
  views::View* anchor_view() const { return anchor_; }

  // WalletPanelEmbedder:
  void ShowUI() override;
  void CloseUI() override;
  void SetCloseOnDeactivate(bool close) override;
  content::WebContents* GetActiveTab() override;

  // views::WidgetObserver:
  void OnWidgetClosing(views::Widget* widget) override;
  void OnWidgetDestroying(views::Widget* widget) override;

  // content::WebContentsDelegate, for the panel page: what it opens goes
  // into the panel's window (a pop-up window or a tab), remembered until
  // the panel closes.
  void AddNewContents(content::WebContents* source,
                      std::unique_ptr<content::WebContents> new_contents, const GURL& target_url,
                      WindowOpenDisposition disposition, const content::NewWindowRequest& request,
                      bool* was_blocked) override;

 private:
  // Forgets the tab when it goes.
  class TabWatcher : public content::WebContentsObserver {
   public:
    explicit TabWatcher(content::WebContents* tab) : content::WebContentsObserver(tab) {}
    content::WebContents* tab() const { return web_contents(); }
  };

  // The browser window the anchor is in.
  Browser* AnchorBrowser() const;
  // The panel went: its guard, and every window its page opened.
  void OnBubbleGone();

  raw_ptr<views::View> anchor_;
  raw_ptr<Profile> profile_;
  std::unique_ptr<content::WebContents> contents_;
  std::unique_ptr<TabWatcher> tab_;
  raw_ptr<views::Widget> bubble_widget_ = nullptr;
  raw_ptr<PageBubbleView> bubble_view_ = nullptr;
  std::unique_ptr<PanelDeactivationGuard> guard_;
  std::vector<base::WeakPtr<content::WebContents>> popups_;
  bool close_on_deactivate_ = true;
  base::WeakPtrFactory<WalletPanelEmbedder> embedder_weak_factory_{this};
};

#endif  // BROWSER_UI_VIEWS_TALVEX_WALLET_WALLET_PANEL_BUBBLE_H_
