#include "browser/ui/views/talvex_wallet/wallet_panel_bubble.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/task/sequenced_task_runner.h"
#include "browser/ui/views/talvex_wallet/panel_deactivation_guard.h"
#include "browser/ui/views/talvex_wallet/wallet_webui_bubble_dialog_view.h"
#include "content/public/browser/web_contents.h"
#include "framework/resources/locale_message_ids.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "redoze/browser/ui/views/frame/browser_view.h"
#include "redoze/browser/ui/views/frame/contents_web_view.h"
#include "ui/base/l10n/l10n_util.h"
#include "ui/views/controls/button/button.h"

namespace {

void ClosePopups(std::vector<base::WeakPtr<content::WebContents>> popups) {
  for (const base::WeakPtr<content::WebContents>& popup : popups) {
    Browser* browser = popup ? FindBrowserWithTab(popup.get()) : nullptr;
    if (!browser) {
      continue;
    }
    const int index = browser->tab_strip_model()->GetIndexOfWebContents(popup.get());
    if (index != TabStripModel::kNoTab) {
      browser->tab_strip_model()->CloseWebContentsAt(index, TabStripModel::CLOSE_NONE);
    }
  }
}

}  // namespace

WalletPanelBubbleManager::WalletPanelBubbleManager(views::View* anchor,
                                                   Browser* browser,
                                                   Profile* profile,
                                                   const GURL& url)
    : WebUIBubbleManagerImpl<WalletPanelUI>(anchor,
                                            profile,
                                            url,
                                            l10n_util::GetStringUTF16(IDS_WALLET_PANEL_TITLE),
                                            /*force_load_on_create=*/false),
      browser_(browser ? browser->AsWeakPtr() : nullptr),
      wallet_anchor_view_(anchor) {}

WalletPanelBubbleManager::~WalletPanelBubbleManager() {
  CloseBubble();
}

content::WebContents* WalletPanelBubbleManager::contents() const {
  return cached_contents_wrapper() ? cached_contents_wrapper()->web_contents() : nullptr;
}

WalletWebUIBubbleDialogView* WalletPanelBubbleManager::bubble_view() const {
  return bubble_widget() ? static_cast<WalletWebUIBubbleDialogView*>(wallet_bubble_view_.get())
                         : nullptr;
}

base::WeakPtr<WebUIBubbleDialogView> WalletPanelBubbleManager::CreateWebUIBubbleDialog(
    const std::optional<gfx::Rect>& anchor, Arrow arrow) {
  // 1. The page's contents wrapper, made once; the panel's own bubble
  // shows it (no standard bubble is made and closed first).
  WebUIContentsWrapper* wrapper = GetOrCreateContentsWrapper();
  // 2. The wallet's bubble over it, in a bubble widget of the anchor's;
  // the bubble becomes the page's embedder.
  auto bubble = std::make_unique<WalletWebUIBubbleDialogView>(wallet_anchor_view_,
                                                              wrapper->GetWeakPtr(), anchor, arrow);
  wallet_bubble_view_ = bubble->GetWeakPtr();
  // The wallet button looks pressed while its panel shows.
  bubble->SetHighlightedButton(dynamic_cast<views::Button*>(wallet_anchor_view_));
  WalletWebUIBubbleDialogView* view = bubble.get();
  if (!CreateBubbleWidget(std::move(bubble))) {
    return nullptr;
  }
  // 3. A new guard for this showing (the old one goes first).
  guard_.reset();
  guard_ = PanelDeactivationGuard::Create(view, browser_.get());
  bubble_web_contents_ = view->web_view() ? view->web_view()->GetWebContents() : nullptr;
  // 4. What the page opens goes into the panel's window, and the page's
  // close-on-deactivate choice comes back to this manager.
  if (WalletPanelUI* panel = contents_wrapper()->GetWebUIController(); panel && browser_) {
    wrapper->SetWebContentsDelegateForNewContents(browser_);
    panel->set_deactivation_callback(base::BindRepeating(
        &WalletPanelBubbleManager::SetCloseOnDeactivate, weak_factory_.GetWeakPtr()));
  }
  return view->GetWeakPtr();
}

std::vector<content::WebContents*> WalletPanelBubbleManager::GetPopups() const {
  return cached_contents_wrapper() ? cached_contents_wrapper()->GetPopups()
                                   : std::vector<content::WebContents*>();
}

void WalletPanelBubbleManager::OnWidgetDestroying(views::Widget* widget) {
  if (widget == bubble_widget() || (wallet_bubble_view_ && wallet_bubble_view_->GetWidget() == widget)) {
    guard_.reset();
    // Whatever the page opened goes with it, from a task of its own (the
    // panel may close while a window it opened is still being shown);
    // windows the user closed are simply gone from the list.
    if (WebUIContentsWrapper* wrapper = cached_contents_wrapper()) {
      std::vector<base::WeakPtr<content::WebContents>> popups;
      for (content::WebContents* popup : wrapper->GetPopups()) {
        popups.push_back(popup->GetWeakPtr());
      }
      wrapper->ClearPopups();
      if (!popups.empty()) {
        base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
            FROM_HERE, base::BindOnce(&ClosePopups, std::move(popups)));
      }
    }
  }
  WebUIBubbleManagerImpl<WalletPanelUI>::OnWidgetDestroying(widget);
}

void WalletPanelBubbleManager::SetCloseOnDeactivate(bool close) {
  if (wallet_bubble_view_) {
    wallet_bubble_view_->set_close_on_deactivate(close);
  }
  if (guard_ && guard_->saved_close_on_deactivate()) {
    guard_->ReplaceSaved(close);
  }
}
