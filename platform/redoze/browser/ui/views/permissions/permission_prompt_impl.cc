/*
 * Ties together a tab's prompt, the window's tab strip and the bubble's widget, which can end in
 * different orders. Notices from the strip drive the bubble: ShowBubble() makes it when the tab is
 * first active, and later brings the hidden one back. Notices from the widget lead to
 * ForgetBubble(), which clears both bubble pointers together. The browser and the delegate are
 * held weakly, as either can go before the prompt does.
 */
#include "redoze/browser/ui/views/permissions/permission_prompt_impl.h"

#include <memory>
#include <utility>

#include "base/functional/bind.h"
#include "base/task/sequenced_task_runner.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "redoze/browser/ui/views/frame/browser_view.h"
#include "redoze/browser/ui/views/frame/contents_web_view.h"
#include "redoze/browser/ui/views/permissions/permission_prompt_bubble_base_view.h"
#include "redoze/browser/ui/views/location_bar/location_bar_view.h"
#include "redoze/browser/ui/views/toolbar/toolbar_view.h"

namespace {

// Where the bubble points: the address field, as the request is the
// page's; the page's top edge while the toolbar is hidden (full screen).
views::View* AnchorOf(BrowserView* browser_view) {
  if (browser_view->IsToolbarVisible() && browser_view->toolbar() &&
      browser_view->toolbar()->location_bar() &&
      browser_view->toolbar()->location_bar()->GetVisible()) {
    return browser_view->toolbar()->location_bar();
  }
  return browser_view->contents_web_view();
}

}  // namespace

// Both the browser view and the delegate must be non-null here, as each is dereferenced at once.
// For a tab in the background no bubble is made yet; the strip's notice of its activation makes
// it.
PermissionPromptImpl::PermissionPromptImpl(BrowserView* browser_view,
                                           content::WebContents* web_contents,
                                           permissions::PermissionPrompt::Delegate* delegate)
    : browser_(browser_view->browser()->AsWeakPtr()),
      web_contents_(web_contents),
      delegate_(delegate->GetWeakPtr()) {
  browser_->tab_strip_model()->AddObserver(this);
  if (browser_->tab_strip_model()->GetActiveWebContents() == web_contents_) {
    ShowBubble();
  }
}

PermissionPromptImpl::~PermissionPromptImpl() {
  // A window that went first leaves the weak pointer null, and there is no strip left to stop
  // observing.
  if (browser_) {
    browser_->tab_strip_model()->RemoveObserver(this);
  }
  if (bubble_) {
    // The order matters: forgetting the bubble first stops the widget's notices, so closing it
    // cannot call back into a prompt that is being destroyed. The local copy is needed because
    // ForgetBubble() nulls the member.
    PermissionPromptBubbleBaseView* bubble = bubble_;
    ForgetBubble();
    bubble->CloseWithoutAnswer();
  }
}

void PermissionPromptImpl::ShowBubble() {
  if (bubble_widget_) {
    if (!bubble_widget_->IsVisible()) {
      // Back with its tab, under a pointer that was busy with another.
      bubble_->RestartInputProtection();
      bubble_widget_->Show();
    }
    return;
  }
  permissions::PermissionPrompt::Delegate* delegate = delegate_.get();
  BrowserView* browser_view =
      browser_ ? BrowserView::GetBrowserViewForWidget(browser_->window()->GetWidget()) : nullptr;
  // Nothing is recorded on this way out, so the next activation of the tab tries again.
  if (!delegate || !browser_view || !browser_view->GetWidget()) {
    return;
  }
  views::Widget* window = browser_view->GetWidget();
  // The anchor's place on screen is the laid-out window's.
  window->LayoutRootViewIfNecessary();
  views::View* anchor = AnchorOf(browser_view);
  std::unique_ptr<PermissionPromptBubbleBaseView> bubble;
  if (PermissionPromptBubbleTwoOriginView::ShouldShowFor(delegate->Requests())) {
    bubble = std::make_unique<PermissionPromptBubbleTwoOriginView>(browser_.get(), delegate_,
                                                                   anchor);
  } else {
    bubble = std::make_unique<PermissionPromptBubbleOneOriginView>(browser_.get(), delegate_,
                                                                   anchor);
  }
  // The plain pointer is taken before the bubble is moved into its widget; it stays valid until
  // ForgetBubble() runs on the widget's closing or destruction.
  bubble_ = bubble.get();
  bubble_widget_ =
      window->AddOwnedChildWidget(views::BubbleDialogDelegateView::CreateBubble(std::move(bubble)));
  bubble_widget_->AddObserver(this);
  bubble_widget_->Show();
}

void PermissionPromptImpl::ForgetBubble() {
  if (bubble_widget_) {
    bubble_widget_->RemoveObserver(this);
  }
  bubble_widget_ = nullptr;
  bubble_ = nullptr;
}

void PermissionPromptImpl::OnTabStripModelChanged(TabStripModel* tab_strip_model,
                                                  const TabStripModelChange& change,
                                                  const TabStripSelectionChange& selection) {
  // Only a tab that leaves the strip alive is handled here. One that is about to be deleted falls
  // through to the selection check, which at most hides the bubble.
  if (const TabStripModelChange::Remove* remove = change.GetRemove()) {
    for (const TabStripModelChange::ContentsWithIndex& removed : remove->contents) {
      if (removed.contents == web_contents_ && !remove->will_be_deleted) {
        // Moved to another window, which knows nothing of this prompt. The
        // answer waits until the strip's notice is over.
        base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
            FROM_HERE, base::BindOnce(&PermissionPromptImpl::DismissForMovedTab,
                                      weak_factory_.GetWeakPtr()));
        if (bubble_widget_) {
          bubble_widget_->Hide();
        }
        // The selection part of the same change is skipped, as the bubble is already hidden and
        // the prompt is about to be dismissed.
        return;
      }
    }
  }
  if (!selection.active_tab_changed()) {
    return;
  }
  if (selection.new_contents == web_contents_) {
    ShowBubble();
  } else if (selection.old_contents == web_contents_ && bubble_widget_) {
    bubble_widget_->Hide();
  }
}

// Runs from a posted task bound to a weak pointer, so it does not run if the prompt was destroyed
// meanwhile. No member may be touched after Dismiss().
void PermissionPromptImpl::DismissForMovedTab() {
  if (permissions::PermissionPrompt::Delegate* delegate = delegate_.get()) {
    delegate->Dismiss();  // destroys this prompt
  }
}

void PermissionPromptImpl::OnWidgetClosing(views::Widget* widget) {
  // Closed by its buttons or by the user: the bubble has told the delegate.
  ForgetBubble();
}

void PermissionPromptImpl::OnWidgetDestroying(views::Widget* widget) {
  // The window goes with its bubbles.
  ForgetBubble();
}
