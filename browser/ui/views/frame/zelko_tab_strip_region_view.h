// The product's horizontal tab strip region: the tab strip container keeps
// a small leading margin (none in full screen or with vertical tabs) and
// the new-tab button follows the tabs closely.
//
// Lives on the UI thread.
#ifndef BROWSER_UI_VIEWS_FRAME_ZELKO_TAB_STRIP_REGION_VIEW_H_
#define BROWSER_UI_VIEWS_FRAME_ZELKO_TAB_STRIP_REGION_VIEW_H_

#include "browser/ui/views/tabs/talvex_brand_view.h"
#include "redoze/browser/ui/views/tabs/tab_strip_region_view.h"

class ZelkoTabStripRegionView : public TabStripRegionView {
  METADATA_HEADER(ZelkoTabStripRegionView, TabStripRegionView)

 public:
  // The gap between the container and the new-tab button.
  static constexpr int kNewTabButtonGap = 4;
  static constexpr int kPlatformNewTabButtonGap = 8;

  explicit ZelkoTabStripRegionView(Browser* browser);
  ~ZelkoTabStripRegionView() override;

  TalvexBrandView* brand_view() const { return brand_view_; }

  // TabStripRegionView:
  void UpdateContainerMargins() override;
  void Layout() override;
  void UpdateEmbedderViewsVisibility(bool visible) override;

 private:
  TalvexBrandView* brand_view_ = nullptr;
};

#endif  // BROWSER_UI_VIEWS_FRAME_ZELKO_TAB_STRIP_REGION_VIEW_H_
