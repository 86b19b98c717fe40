/*
 * Switches the bubble's close-on-deactivate setting as focus moves, fed by two sources: blur and
 * focus of the bubble's web view, and focus changes in the browser window's own focus manager. The
 * two meet in saved_: a blur fills it, and either the page's focus or a move to a view in the
 * window empties it and puts the setting back. While it is empty, focus changes in the window are
 * ignored.
 */
#include "browser/ui/views/talvex_wallet/panel_deactivation_guard.h"

#include "redoze/browser/ui/views/bubble/webui_bubble_dialog_view.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/views/frame/browser_view.h"
#include "redoze/browser/ui/views/frame/contents_web_view.h"
#include "ui/views/widget/widget.h"

// static
std::unique_ptr<PanelDeactivationGuard> PanelDeactivationGuard::Create(WebUIBubbleDialogView* bubble,
                                                                       Browser* browser) {
  if (!bubble || !browser || !browser->window()) {
    return nullptr;
  }
  views::Widget* window_widget = browser->window()->GetWidget();
  BrowserView* browser_view = window_widget ? BrowserView::GetBrowserViewForWidget(
                                                  window_widget->GetTopLevelWidget())
                                            : nullptr;
  // Any step of this chain can give null, and each null ends in the one check below, so the
  // constructor may dereference the focus manager.
  views::Widget* widget = browser_view ? browser_view->GetWidget() : nullptr;
  views::FocusManager* focus_manager = widget ? widget->GetFocusManager() : nullptr;
  if (!focus_manager) {
    return nullptr;
  }
  std::unique_ptr<PanelDeactivationGuard> guard(new PanelDeactivationGuard(bubble, focus_manager));
  if (bubble->web_view()) {
    guard->StartObserving();
  }
  return guard;
}

PanelDeactivationGuard::PanelDeactivationGuard(WebUIBubbleDialogView* bubble,
                                               views::FocusManager* focus_manager)
    : bubble_(bubble), focus_manager_(focus_manager->GetWeakPtr()) {}

PanelDeactivationGuard::~PanelDeactivationGuard() {
  StopObserving();
}

void PanelDeactivationGuard::OnViewBlurred(views::View* observed_view) {
  // Read before the next line turns the setting off; in the other order the guard would remember
  // its own false.
  saved_ = BubbleShouldCloseOnDeactivate();
  SetBubbleCloseOnDeactivate(false);
}

void PanelDeactivationGuard::OnViewFocused(views::View* observed_view) {
  if (saved_) {
    SetBubbleCloseOnDeactivate(*saved_);
    saved_.reset();
  }
}

void PanelDeactivationGuard::OnViewIsDeleting(views::View* observed_view) {
  // With bubble_ null afterwards, the helpers that change or close the bubble do nothing.
  StopObserving();
  bubble_ = nullptr;
}

void PanelDeactivationGuard::OnWillChangeFocus(views::View* focused_before,
                                               views::View* focused_now) {
  // A null focused_now means no view in the window takes the focus, so the setting stays held
  // back.
  if (!saved_ || !focused_now) {
    return;
  }
  // The user went back to the window itself: the panel behaves as if it
  // had been deactivated just now.
  const bool close = *saved_;
  // Emptied before closing, so a focus change that the closing itself causes finds nothing to act
  // on.
  saved_.reset();
  SetBubbleCloseOnDeactivate(close);
  if (close) {
    CloseBubble();
  }
}

void PanelDeactivationGuard::StartObserving() {
  web_view_observation_.Observe(bubble_->web_view());
  focus_manager_->AddFocusChangeListener(this);
}

void PanelDeactivationGuard::StopObserving() {
  web_view_observation_.Reset();
  // The pointer is weak because the focus manager may go first; while it lives, it must not keep a
  // listener that is being destroyed.
  if (focus_manager_) {
    focus_manager_->RemoveFocusChangeListener(this);
  }
}

void PanelDeactivationGuard::SetBubbleCloseOnDeactivate(bool close) {
  if (bubble_) {
    bubble_->set_close_on_deactivate(close);
  }
}

bool PanelDeactivationGuard::BubbleShouldCloseOnDeactivate() const {
  return bubble_ && bubble_->ShouldCloseOnDeactivate();
}

void PanelDeactivationGuard::CloseBubble() {
  if (views::Widget* widget = bubble_ ? bubble_->GetWidget() : nullptr) {
    widget->CloseWithReason(views::Widget::ClosedReason::kCloseButtonClicked);
  }
}
