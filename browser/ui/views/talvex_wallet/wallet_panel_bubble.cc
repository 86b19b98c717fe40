#include "browser/ui/views/talvex_wallet/wallet_panel_bubble.h"

#include <utility>

#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/views/frame/contents_web_view.h"
#include "ui/views/layout/box_layout.h"
#include "ui/views/window/dialog_delegate.h"

namespace {

// The bubble: the panel page and nothing else (no title, no buttons).
class WalletPanelBubbleView : public views::BubbleDialogDelegateView {
  METADATA_HEADER(WalletPanelBubbleView, views::BubbleDialogDelegateView)

 public:
  WalletPanelBubbleView(views::View* anchor, content::WebContents* contents)
      : BubbleDialogDelegateView(anchor, Arrow::kTopRight) {
    SetButtons(0);
    SetLayoutManager(std::make_unique<views::BoxLayout>(views::BoxLayout::Orientation::kVertical));
    auto* web_view = AddChildView(std::make_unique<ContentsWebView>());
    web_view->SetPreferredSize(gfx::Size(WalletPanelBubbleManager::kPanelWidth,
                                         WalletPanelBubbleManager::kPanelHeight));
    web_view->SetWebContents(contents);
  }
  ~WalletPanelBubbleView() override = default;
};

BEGIN_METADATA(WalletPanelBubbleView, "browser/ui/views/talvex_wallet/wallet_panel_bubble")

}  // namespace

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
      std::make_unique<WalletPanelBubbleView>(anchor_, contents_.get())));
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
