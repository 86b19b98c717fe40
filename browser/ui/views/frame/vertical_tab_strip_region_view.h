// Inner views of the vertical tab strip region: the scrolling contents that
// hold the tabs and the header row above them. Their behaviour comes with
// the vertical tab strip; here they take their places in the views class
// tree.
#ifndef BROWSER_UI_VIEWS_FRAME_VERTICAL_TAB_STRIP_REGION_VIEW_H_
#define BROWSER_UI_VIEWS_FRAME_VERTICAL_TAB_STRIP_REGION_VIEW_H_

#include "ui/views/view.h"

class VerticalTabStripScrollContentsView : public views::View {
  METADATA_HEADER(VerticalTabStripScrollContentsView, views::View)

 public:
  VerticalTabStripScrollContentsView();
  ~VerticalTabStripScrollContentsView() override;
};

class HeaderView : public views::View {
  METADATA_HEADER(HeaderView, views::View)

 public:
  HeaderView();
  ~HeaderView() override;
};

#endif  // BROWSER_UI_VIEWS_FRAME_VERTICAL_TAB_STRIP_REGION_VIEW_H_
