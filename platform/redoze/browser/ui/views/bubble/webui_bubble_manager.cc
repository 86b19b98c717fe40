/*
 * Runs the life of one bubble at a time over a contents wrapper that outlasts it. Showing obtains
 * the wrapper, builds a view over it, hands the view to a child widget of the anchor's widget and
 * observes that widget. Closing, from here or from the widget's side, ends in OnWidgetDestroying,
 * which clears the state so that the next showing starts afresh.
 */
#include "redoze/browser/ui/views/bubble/webui_bubble_manager.h"

#include <utility>

#include "redoze/browser/ui/views/bubble/webui_contents_wrapper_service.h"
#include "redoze/browser/ui/views/frame/contents_web_view.h"

WebUIBubbleManager::WebUIBubbleManager(views::View* anchor_view, Profile* profile,
                                       const GURL& webui_url, std::u16string task_manager_label,
                                       bool force_load_on_create)
    : anchor_view_(anchor_view),
      profile_(profile),
      webui_url_(webui_url),
      task_manager_label_(std::move(task_manager_label)) {
  (void)force_load_on_create;
}

WebUIBubbleManager::~WebUIBubbleManager() {
  // Runs while the manager's own wrapper is still alive, as members are destroyed after this body.
  CloseBubble();
}

WebUIContentsWrapper* WebUIBubbleManager::GetOrCreateContentsWrapper() {
  WebUIContentsWrapperService* service =
      base::FeatureList::IsEnabled(features::kWebUIBubblePerProfilePersistence) && profile_
          ? WebUIContentsWrapperServiceFactory::GetForProfile(profile_, true)
          : nullptr;
  if (service) {
    WebUIContentsWrapper* kept = service->GetWebUIContentsWrapperFromURL(webui_url_);
    if (!kept) {
      service->SetWebUIContentsWrapperForURL(webui_url_, CreateContentsWrapper());
      // The new wrapper was moved into the service, so the pointer to use is fetched back from it.
      kept = service->GetWebUIContentsWrapperFromURL(webui_url_);
    }
    // Held weakly because the service owns it.
    persistent_contents_wrapper_ = kept ? kept->GetWeakPtr() : nullptr;
    return kept;
  }
  if (!cached_contents_wrapper_) {
    cached_contents_wrapper_ = CreateContentsWrapper();
  }
  return cached_contents_wrapper_.get();
}

views::Widget* WebUIBubbleManager::CreateBubbleWidget(std::unique_ptr<WebUIBubbleDialogView> bubble) {
  views::Widget* host = anchor_view_ ? anchor_view_->GetWidget() : nullptr;
  if (!host) {
    return nullptr;
  }
  return host->AddOwnedChildWidget(views::BubbleDialogDelegateView::CreateBubble(std::move(bubble)));
}

base::WeakPtr<WebUIBubbleDialogView> WebUIBubbleManager::CreateWebUIBubbleDialog(
    const std::optional<gfx::Rect>& anchor, Arrow arrow) {
  WebUIContentsWrapper* wrapper = GetOrCreateContentsWrapper();
  auto bubble = std::make_unique<WebUIBubbleDialogView>(anchor_view_, wrapper->GetWeakPtr(),
                                                        anchor, arrow);
  // Taken before the view is moved away. Moving the owning pointer does not move the view, so the
  // reference stays good, and it turns null if the view is destroyed.
  base::WeakPtr<WebUIBubbleDialogView> view = bubble->GetWeakPtr();
  return CreateBubbleWidget(std::move(bubble)) ? view : nullptr;
}

bool WebUIBubbleManager::ShowBubble(const std::optional<gfx::Rect>& anchor, Arrow arrow) {
  if (bubble_view_ && bubble_widget_) {
    return true;
  }
  if (!anchor_view_ || !anchor_view_->GetWidget() || !webui_url_.is_valid()) {
    return false;
  }
  bubble_view_ = CreateWebUIBubbleDialog(anchor, arrow);
  // A subclass may supply the view, so its widget is checked before anything is recorded as
  // showing.
  views::Widget* widget = bubble_view_ ? bubble_view_->GetWidget() : nullptr;
  if (!widget) {
    bubble_view_ = nullptr;
    return false;
  }
  bubble_widget_ = widget;
  // Observed before it is shown, so a close during showing is not missed.
  bubble_widget_->AddObserver(this);
  bubble_widget_->Show();
  // The page has the focus in its bubble.
  bubble_view_->web_view()->RequestFocus();
  return true;
}

void WebUIBubbleManager::CloseBubble() {
  // The local copy matters: closing may call back and clear the member, and the comparison below
  // then sees that the cleanup is done.
  views::Widget* widget = bubble_widget_;
  if (!widget) {
    return;
  }
  if (!widget->IsClosed()) {
    widget->Close();
  }
  // A widget that closed without telling its observers is done with too.
  if (bubble_widget_ == widget) {
    OnWidgetDestroying(widget);
  }
}

views::Widget* WebUIBubbleManager::GetBubbleWidget() const {
  // The view reference is weak, so a bubble whose view has died reports no widget.
  return bubble_view_ ? bubble_widget_ : nullptr;
}

void WebUIBubbleManager::OnWidgetDestroying(views::Widget* widget) {
  // Closing and destroying both lead here; the first call clears the member, and a second one for
  // the same widget stops at this test.
  if (widget != bubble_widget_) {
    return;
  }
  widget->RemoveObserver(this);
  bubble_widget_ = nullptr;
  bubble_view_ = nullptr;
}
