// The bubble a window shows after the browser did not shut down cleanly:
// it says so and offers to restore the previous session's pages. It opens
// over the window's widget, which keeps it.
#ifndef REDOZE_BROWSER_UI_VIEWS_SESSION_CRASHED_BUBBLE_VIEW_H_
#define REDOZE_BROWSER_UI_VIEWS_SESSION_CRASHED_BUBBLE_VIEW_H_

#include "ui/views/window/dialog_delegate.h"

class Browser;

class SessionCrashedBubbleView : public views::BubbleDialogDelegateView {
  METADATA_HEADER(SessionCrashedBubbleView, views::BubbleDialogDelegateView)

 public:
  static constexpr char16_t kTitle[] = u"Restore pages?";
  static constexpr char16_t kMessage[] = u"Talvex didn't shut down correctly.";

  // Shows the bubble in `browser`'s window unless the window is private or
  // has no widget, or (without `skip_tab_checking`) has no tab. True when
  // it was shown.
  static bool ShowIfNotOffTheRecordProfile(Browser* browser, bool skip_tab_checking);
  // The bubble open in `browser`'s window, or null.
  static SessionCrashedBubbleView* GetOpenBubble(Browser* browser);

  explicit SessionCrashedBubbleView(views::View* anchor_view);
  ~SessionCrashedBubbleView() override;
};

#endif  // REDOZE_BROWSER_UI_VIEWS_SESSION_CRASHED_BUBBLE_VIEW_H_
