#include "browser/ui/views/frame/vertical_tab_strip_region_view.h"

VerticalTabStripScrollContentsView::VerticalTabStripScrollContentsView() = default;
VerticalTabStripScrollContentsView::~VerticalTabStripScrollContentsView() = default;
BEGIN_METADATA(VerticalTabStripScrollContentsView, "browser/ui/views/frame/vertical_tab_strip_region_view")

HeaderView::HeaderView() = default;
HeaderView::~HeaderView() = default;
BEGIN_METADATA(HeaderView, "browser/ui/views/frame/vertical_tab_strip_region_view")
