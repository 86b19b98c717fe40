#include "browser/ui/views/shields/shields_panel_bubble.h"

#include <utility>

#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/views/frame/contents_web_view.h"
#include "ui/views/layout/box_layout.h"
#include "ui/views/window/dialog_delegate.h"

namespace {

// The bubble: the panel page and nothing else (no title, no buttons).
class ShieldsPanelBubbleView : public views::BubbleDialogDelegateView {
  METADATA_HEADER(ShieldsPanelBubbleView, views::BubbleDialogDelegateView)

 public:
  ShieldsPanelBubbleView(views::View* anchor, content::WebContents* contents)
      : BubbleDialogDelegateView(anchor, Arrow::kTopRight) {
    SetButtons(0);
    SetLayoutManager(std::make_unique<views::BoxLayout>(views::BoxLayout::Orientation::kVertical));
    auto* web_view = AddChildView(std::make_unique<ContentsWebView>());
    web_view->SetPreferredSize(gfx::Size(ShieldsPanelBubbleManager::kPanelWidth,
                                         ShieldsPanelBubbleManager::kPanelHeight));
    web_view->SetWebContents(contents);
  }
  ~ShieldsPanelBubbleView() override = default;
};

BEGIN_METADATA(ShieldsPanelBubbleView, "browser/ui/views/shields/shields_panel_bubble")

}  // namespace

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
      std::make_unique<ShieldsPanelBubbleView>(anchor_, contents_.get())));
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
