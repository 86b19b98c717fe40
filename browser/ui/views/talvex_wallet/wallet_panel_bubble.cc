#include "browser/ui/views/talvex_wallet/wallet_panel_bubble.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/task/sequenced_task_runner.h"

#include "browser/ui/views/page_bubble_view.h"
#include "browser/ui/views/talvex_wallet/panel_deactivation_guard.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "redoze/browser/ui/views/frame/browser_view.h"
#include "redoze/browser/ui/views/frame/contents_web_view.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/profiles/profile.h"

WalletPanelBubbleManager::WalletPanelBubbleManager(views::View* anchor, Profile* profile)
    : anchor_(anchor), profile_(profile) {}

WalletPanelBubbleManager::~WalletPanelBubbleManager() {
  CloseBubble();
}

void WalletPanelBubbleManager::ShowBubble(content::WebContents* tab, const GURL& url) {
  if (bubble_widget_) {
    return;
  }
  views::Widget* host = anchor_ ? anchor_->GetWidget() : nullptr;
  if (!host || !url.is_valid()) {
    return;
  }
  tab_ = tab ? std::make_unique<TabWatcher>(tab) : nullptr;
  close_on_deactivate_ = true;
  // A fresh page for every showing: what it shows belongs to this tab now.
  contents_ = content::WebContents::Create(content::WebContents::CreateParams(profile_));
  WalletPanelEmbedder::SetForWebContents(contents_.get(), embedder_weak_factory_.GetWeakPtr());
  contents_->SetDelegate(this);
  contents_->GetController().LoadURL(url);
  auto bubble = std::make_unique<PageBubbleView>(anchor_, contents_.get(),
                                                 gfx::Size(kPanelWidth, kPanelHeight));
  bubble_view_ = bubble.get();
  bubble_view_->set_close_on_deactivate(close_on_deactivate_);
  bubble_widget_ =
      host->AddOwnedChildWidget(views::BubbleDialogDelegateView::CreateBubble(std::move(bubble)));
  bubble_widget_->AddObserver(this);
  bubble_widget_->Show();
  // The page has the focus in its bubble; the guard watches it from here.
  bubble_view_->web_view()->RequestFocus();
  guard_.reset();
  guard_ = PanelDeactivationGuard::Create(bubble_view_, AnchorBrowser());
}

Browser* WalletPanelBubbleManager::AnchorBrowser() const {
  views::Widget* widget = anchor_ ? anchor_->GetWidget() : nullptr;
  BrowserView* view = widget ? BrowserView::GetBrowserViewForWidget(widget->GetTopLevelWidget())
                             : nullptr;
  return view ? view->browser() : nullptr;
}

std::vector<content::WebContents*> WalletPanelBubbleManager::GetPopups() const {
  std::vector<content::WebContents*> open;
  for (const base::WeakPtr<content::WebContents>& popup : popups_) {
    if (popup) {
      open.push_back(popup.get());
    }
  }
  return open;
}

void WalletPanelBubbleManager::AddNewContents(content::WebContents* source,
                                              std::unique_ptr<content::WebContents> new_contents,
                                              const GURL& target_url,
                                              WindowOpenDisposition disposition,
                                              const content::NewWindowRequest& request,
                                              bool* was_blocked) {
  Browser* browser = AnchorBrowser();
  if (source != contents_.get() || !browser || !new_contents) {
    if (was_blocked) {
      *was_blocked = true;
    }
    return;
  }
  // Remembered first: showing the new window may take the activation and
  // close the panel before the browser returns.
  popups_.push_back(new_contents->GetWeakPtr());
  browser->AddNewContents(source, std::move(new_contents), target_url, disposition, request,
                          was_blocked);
}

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

void WalletPanelBubbleManager::OnBubbleGone() {
  guard_.reset();
  bubble_view_ = nullptr;
  // Whatever the page opened goes with it, from a task of its own (the
  // panel may close while a window it opened is still being shown);
  // windows the user closed are simply gone from the list.
  if (!popups_.empty()) {
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(&ClosePopups, std::move(popups_)));
    popups_.clear();
  }
}

void WalletPanelBubbleManager::CloseBubble() {
  if (!bubble_widget_) {
    return;
  }
  views::Widget* widget = bubble_widget_;
  widget->RemoveObserver(this);
  bubble_widget_ = nullptr;
  if (!widget->IsClosed()) {
    widget->Close();
  }
  OnBubbleGone();
}

void WalletPanelBubbleManager::ShowUI() {
  if (bubble_widget_) {
    bubble_widget_->Show();
  }
}

void WalletPanelBubbleManager::CloseUI() {
  CloseBubble();
}

void WalletPanelBubbleManager::SetCloseOnDeactivate(bool close) {
  close_on_deactivate_ = close;
  if (PageBubbleView* bubble = bubble_view()) {
    bubble->set_close_on_deactivate(close);
  }
  // A later refocus of the page brings back its latest choice.
  if (guard_ && guard_->saved_close_on_deactivate()) {
    guard_->ReplaceSaved(close);
  }
}

content::WebContents* WalletPanelBubbleManager::GetActiveTab() {
  return tab_ ? tab_->tab() : nullptr;
}

void WalletPanelBubbleManager::OnWidgetClosing(views::Widget* widget) {
  OnWidgetDestroying(widget);
}

void WalletPanelBubbleManager::OnWidgetDestroying(views::Widget* widget) {
  if (widget == bubble_widget_) {
    widget->RemoveObserver(this);
    bubble_widget_ = nullptr;
    OnBubbleGone();
  }
}
