// The top strip of a window: the horizontal tab strip in its container (one
// Tab per tab of the window's tab strip model, sharing the width down to a
// minimum), the new-tab button after the last tab and the tab search button
// at the end. The container's kMarginsKey sets its room within the region.
//
// Lives on the UI thread.
#ifndef REDOZE_BROWSER_UI_VIEWS_TABS_TAB_STRIP_REGION_VIEW_H_
#define REDOZE_BROWSER_UI_VIEWS_TABS_TAB_STRIP_REGION_VIEW_H_

#include <memory>

#include "redoze/browser/ui/views/tabs/tab_search_button.h"
#include "redoze/browser/ui/views/tabs/tab_strip.h"
#include "redoze/browser/ui/views/tabs/tab_strip_control_button.h"
#include "ui/views/controls/button/button.h"
#include "ui/views/view.h"

class Browser;

class TabStripRegionView : public views::View {
  METADATA_HEADER(TabStripRegionView, views::View)

 public:
  static constexpr int kHeight = 40;

  // `tab_strip` is the window's strip; the platform's when null.
  explicit TabStripRegionView(Browser* browser, std::unique_ptr<TabStrip> tab_strip = nullptr);
  ~TabStripRegionView() override;

  // Shows the views an embedder adds beside the strip exactly when the
  // strip is horizontal (`visible`).
  virtual void UpdateEmbedderViewsVisibility(bool visible) {}

  Browser* browser() const { return browser_; }
  views::View* tab_strip_container() const { return tab_strip_container_; }
  TabStrip* tab_strip() const { return tab_strip_; }
  TabStripControlButton* new_tab_button() const { return new_tab_button_; }
  views::View* tab_search_container() const { return tab_search_container_; }
  TabSearchButton* tab_search_button() const { return tab_search_button_; }
  // A vertical region lays the strip out over its whole area (its own
  // buttons hidden); a horizontal one in a row with them.
  void SetVertical(bool vertical);
  bool vertical() const { return vertical_; }
  // Room kept at the leading edge for the window controls.
  void set_leading_inset(int inset) { leading_inset_ = inset; }

  // Sets the container's kMarginsKey by the platform's rules.
  virtual void UpdateContainerMargins();

  // views::View:
  void Layout() override;

 protected:
  gfx::Size CalculatePreferredSize() const override;
  // An embedder's tab search button in place of the platform's.
  void ReplaceTabSearchButton(std::unique_ptr<TabSearchButton> button);
  // The width the tabs take of `room` (the strip is sized to it).
  int GetTabsWidth(int room);

 private:
  Browser* const browser_;
  views::View* tab_strip_container_;
  TabStrip* tab_strip_;
  TabStripControlButton* new_tab_button_;
  views::View* tab_search_container_;
  TabSearchButton* tab_search_button_;
  int leading_inset_ = 0;
  bool vertical_ = false;
};

#endif  // REDOZE_BROWSER_UI_VIEWS_TABS_TAB_STRIP_REGION_VIEW_H_
