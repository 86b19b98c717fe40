#include "browser/ui/views/shields/shields_panel_bubble.h"

#include <utility>

#include "redoze/browser/ui/views/bubble/webui_bubble_dialog_view.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/profiles/profile.h"

ShieldsPanelBubbleManager::ShieldsPanelBubbleManager(views::View* anchor, Profile* profile,
                                                     const GURL& page_url)
    : anchor_(anchor), profile_(profile), page_url_(page_url) {}

ShieldsPanelBubbleManager::~ShieldsPanelBubbleManager() {
  CloseBubble();
}

void ShieldsPanelBubbleManager::ShowBubble() {
  if (bubble_widget_) {
    return;
  }
  views::Widget* host = anchor_->GetWidget();
  if (!host) {
    return;
  }
  if (!contents_) {
    contents_ = content::WebContents::Create(content::WebContents::CreateParams(profile_));
    ShieldsPanelEmbedder::SetForWebContents(contents_.get(),
                                            embedder_weak_factory_.GetWeakPtr());
    contents_->GetController().LoadURL(page_url_);
  }
  bubble_widget_ = host->AddOwnedChildWidget(views::BubbleDialogDelegateView::CreateBubble(
      std::make_unique<WebUIBubbleDialogView>(anchor_, contents_.get(),
                                       gfx::Size(kPanelWidth, kPanelHeight))));
  bubble_widget_->AddObserver(this);
  bubble_widget_->Show();
}

void ShieldsPanelBubbleManager::CloseBubble() {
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

void ShieldsPanelBubbleManager::ShowUI() {
  ShowBubble();
}

void ShieldsPanelBubbleManager::CloseUI() {
  CloseBubble();
}

void ShieldsPanelBubbleManager::OnWidgetDestroying(views::Widget* widget) {
  if (widget == bubble_widget_) {
    widget->RemoveObserver(this);
    bubble_widget_ = nullptr;
  }
}
