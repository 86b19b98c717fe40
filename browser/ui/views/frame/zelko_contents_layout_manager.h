// The page area's layout in split view: with a second page showing, the
// area splits into two halves 4 pixels apart; the active page takes the
// trailing half when it is the second tab of its tile. Each half divides
// between its page and that page's docked developer tools. Without a
// second page, the platform's layout.
//
// Lives on the UI thread; owned by the contents container.
#ifndef BROWSER_UI_VIEWS_FRAME_ZELKO_CONTENTS_LAYOUT_MANAGER_H_
#define BROWSER_UI_VIEWS_FRAME_ZELKO_CONTENTS_LAYOUT_MANAGER_H_

#include "redoze/browser/ui/views/frame/contents_web_view.h"

class SplitViewBrowserData;

class ZelkoContentsLayoutManager : public ContentsLayoutManager {
 public:
  static constexpr int kSpacingBetweenContentsWebViews = 4;

  using ContentsLayoutManager::ContentsLayoutManager;
  ~ZelkoContentsLayoutManager() override;

  void set_split_view_data(SplitViewBrowserData* data) { split_view_data_ = data; }
  void SetSecondaryContentsView(views::View* view) { secondary_contents_view_ = view; }
  void SetSecondaryDevToolsView(views::View* view) { secondary_devtools_view_ = view; }
  void SetSecondaryDevToolsStrategy(const DevToolsContentsResizingStrategy& strategy) {
    secondary_devtools_strategy_ = strategy;
  }
  const DevToolsContentsResizingStrategy& secondary_devtools_strategy() const {
    return secondary_devtools_strategy_;
  }
  void set_active_on_trailing_side(bool trailing) { active_on_trailing_side_ = trailing; }
  bool active_on_trailing_side() const { return active_on_trailing_side_; }

  // The two halves of a host `width` wide: leading width, trailing x and
  // width.
  struct Halves {
    int leading_width;
    int trailing_x;
    int trailing_width;
  };
  static Halves SplitWidth(int width);

  // ContentsLayoutManager:
  void Layout(views::View* host) override;

 private:
  SplitViewBrowserData* split_view_data_ = nullptr;
  views::View* secondary_contents_view_ = nullptr;
  views::View* secondary_devtools_view_ = nullptr;
  DevToolsContentsResizingStrategy secondary_devtools_strategy_;
  bool active_on_trailing_side_ = false;
};

#endif  // BROWSER_UI_VIEWS_FRAME_ZELKO_CONTENTS_LAYOUT_MANAGER_H_
