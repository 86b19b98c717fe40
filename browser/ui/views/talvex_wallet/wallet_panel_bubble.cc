#include "browser/ui/views/talvex_wallet/wallet_panel_bubble.h"

#include <utility>

#include "browser/ui/views/page_bubble_view.h"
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
  contents_->GetController().LoadURL(url);
  bubble_widget_ = host->AddOwnedChildWidget(views::BubbleDialogDelegateView::CreateBubble(
      std::make_unique<PageBubbleView>(anchor_, contents_.get(),
                                       gfx::Size(kPanelWidth, kPanelHeight))));
  bubble_widget_->AddObserver(this);
  bubble_widget_->Show();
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
}

content::WebContents* WalletPanelBubbleManager::GetActiveTab() {
  return tab_ ? tab_->tab() : nullptr;
}

void WalletPanelBubbleManager::OnWidgetDestroying(views::Widget* widget) {
  if (widget == bubble_widget_) {
    widget->RemoveObserver(this);
    bubble_widget_ = nullptr;
  }
}
