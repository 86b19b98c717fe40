/*
 * Opens the bubble as a child widget of the browser window, at most one per window.
 * ShowIfNotOffTheRecordProfile() turns down the cases where it must not appear, then builds the
 * bubble and shows it before returning. GetOpenBubble() searches the window's open dialogs by
 * type, so no pointer to the bubble is kept here that could go stale.
 */
#include "redoze/browser/ui/views/session_crashed_bubble_view.h"

#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "ui/views/controls/label.h"
#include "ui/views/layout/box_layout.h"
#include "ui/views/widget/widget.h"

// static
bool SessionCrashedBubbleView::ShowIfNotOffTheRecordProfile(Browser* browser,
                                                            bool skip_tab_checking) {
  if (!browser || browser->profile()->IsOffTheRecord()) {
    return false;
  }
  if (!skip_tab_checking && !browser->tab_strip_model()->GetActiveWebContents()) {
    return false;
  }
  views::Widget* window = browser->window()->GetWidget();
  // A bubble that is already open also gives false, so a second call does not stack another. The
  // window is tested first, so the search runs only with a widget.
  if (!window || GetOpenBubble(browser)) {
    return false;
  }
  auto bubble = std::make_unique<SessionCrashedBubbleView>(window->GetRootView());
  views::Widget* widget =
      window->AddOwnedChildWidget(views::BubbleDialogDelegateView::CreateBubble(std::move(bubble)));
  widget->Show();
  return true;
}

// static
SessionCrashedBubbleView* SessionCrashedBubbleView::GetOpenBubble(Browser* browser) {
  return browser ? FindOpenDialog<SessionCrashedBubbleView>(browser->window()->GetWidget())
                 : nullptr;
}

SessionCrashedBubbleView::SessionCrashedBubbleView(views::View* anchor_view)
    : BubbleDialogDelegateView(anchor_view, Arrow::kTopRight) {
  SetTitle(kTitle);
  // The dialog gets a single button, the OK one under another label.
  SetButtons(kOk);
  SetButtonLabel(kOk, u"Restore");
  SetLayoutManager(std::make_unique<views::BoxLayout>(views::BoxLayout::Orientation::kVertical));
  AddChildView(std::make_unique<views::Label>(kMessage));
}

SessionCrashedBubbleView::~SessionCrashedBubbleView() = default;

BEGIN_METADATA(SessionCrashedBubbleView, "redoze/browser/ui/views/session_crashed_bubble_view")
