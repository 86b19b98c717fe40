// The product's tab search button, in the horizontal strip and (as the
// vertical strip's search button's base) in the vertical one: the toolbar's
// icon colour in active and inactive windows alike, the caret under the
// newer look, and a bubble host whose arrow its owner may choose.
//
// Lives on the UI thread.
#ifndef BROWSER_UI_VIEWS_TABS_ZELKO_TAB_SEARCH_BUTTON_H_
#define BROWSER_UI_VIEWS_TABS_ZELKO_TAB_SEARCH_BUTTON_H_

#include <optional>

#include "redoze/browser/ui/views/tabs/tab_search_button.h"

class ZelkoTabSearchBubbleHost : public TabSearchBubbleHost {
 public:
  // In full screen the bubble stands this far right of and below the
  // window's top-left corner.
  static constexpr int kFullscreenBubbleInset = 8;

  using TabSearchBubbleHost::TabSearchBubbleHost;
  ~ZelkoTabSearchBubbleHost() override;

  // Unset keeps the platform's arrow and placement; a change reaches the next
  // bubble.
  std::optional<views::BubbleDialogDelegateView::Arrow>& bubble_arrow() { return bubble_arrow_; }

  // TabSearchBubbleHost:
  bool ShowTabSearchBubble(bool triggered_by_keyboard_shortcut = false) override;

 private:
  std::optional<views::BubbleDialogDelegateView::Arrow> bubble_arrow_;
};

class ZelkoTabSearchButton : public TabSearchButton {
  METADATA_HEADER(ZelkoTabSearchButton, TabSearchButton)

 public:
  static constexpr int kCornerRadius = 4;

  ZelkoTabSearchButton(BrowserTabStripController* controller, Edge flat_edge);
  ~ZelkoTabSearchButton() override;

  ZelkoTabSearchBubbleHost* zelko_bubble_host() const;

  // TabStripControlButton_DurezeviImpl:
  // Tighter corners than the strip's round control buttons, at any size.
  int GetCornerRadius() const override;
  void UpdateColors() override;
};

#endif  // BROWSER_UI_VIEWS_TABS_ZELKO_TAB_SEARCH_BUTTON_H_
