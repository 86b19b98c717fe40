/*
 * Builds the tab strip region with its brand view and tab search button, and adjusts the base
 * class's layout around the tab strip container. Each Layout pass refreshes the container's
 * margins, runs the base layout, then moves the new-tab button relative to where the container
 * ended up. The view hierarchy owns the brand view; brand_view_ only refers to it.
 */
#include "browser/ui/views/frame/zelko_tab_strip_region_view.h"

#include "browser/ui/tabs/vertical_tab_utils.h"
#include "browser/ui/ui_features.h"
#include "browser/ui/views/tabs/zelko_tab_context_menu_contents.h"
#include "browser/ui/views/tabs/zelko_tab_search_button.h"
#include "browser/ui/views/tabs/zelko_tab_strip.h"
#include "framework/resources/locale_message_ids.h"
#include "redoze/browser/ui/browser.h"
#include "ui/base/l10n/l10n_util.h"
#include "ui/views/widget/widget.h"

ZelkoTabStripRegionView::ZelkoTabStripRegionView(Browser* browser)
    : TabStripRegionView(browser,
                         std::make_unique<ZelkoTabStrip>(std::make_unique<ZelkoBrowserTabStripController>(
                             browser->tab_strip_model(), browser))) {
  // The brand view stands first; with the 2023 refresh look (the default)
  // the region keeps no room for it, so it is not laid out.
  brand_view_ = AddChildViewAt(std::make_unique<TalvexBrandView>(browser), 0);
  brand_view_->SetTooltipText(l10n_util::GetStringUTF16(IDS_TALVEX_BRAND_NAME));
  ReplaceTabSearchButton(
      std::make_unique<ZelkoTabSearchButton>(tab_strip()->controller(), TabStripControlButton::Edge::kNone));
}

void ZelkoTabStripRegionView::UpdateEmbedderViewsVisibility(bool visible) {
  brand_view_->SetVisible(visible);
}

ZelkoTabStripRegionView::~ZelkoTabStripRegionView() {
  brand_view_ = nullptr;
}

void ZelkoTabStripRegionView::UpdateContainerMargins() {
  // 1. The platform's rules first.
  TabStripRegionView::UpdateContainerMargins();
  views::View* container = tab_strip_container();
  // 2.-3. Only the trailing margin is kept, and only with horizontal tabs.
  int left = 0;
  int right = 0;
  const bool vertical = tabs::utils::ShouldShowVerticalTabs(browser());
  if (!vertical) {
    // Reads back the margin left by the base call, which therefore has to run first. The
    // SetProperty below replaces all four sides, so top and bottom become 0.
    right = container->GetProperty(views::kMarginsKey)->right();
  }
  // 4. A small leading margin, except in full screen.
  if (base::FeatureList::IsEnabled(zelko::features::kZelkoHorizontalTabsUpdate)) {
    const views::Widget* widget = GetWidget();
    // A region not yet in a widget counts as not full screen, so with horizontal tabs it gets the
    // 3 pixel margin.
    const bool fullscreen = widget && widget->IsFullscreen();
    left = vertical || fullscreen ? 0 : 3;
  }
  // 5.
  container->SetProperty(views::kMarginsKey, gfx::Insets::TLBR(0, left, 0, right));
}

void ZelkoTabStripRegionView::Layout() {
  UpdateContainerMargins();
  TabStripRegionView::Layout();
  if (TabStripControlButton* button = new_tab_button()) {
    const int gap = base::FeatureList::IsEnabled(zelko::features::kZelkoHorizontalTabsUpdate)
                        ? kNewTabButtonGap
                        : kPlatformNewTabButtonGap;
    views::View* container = tab_strip_container();
    // Must follow the base layout, because it uses the container's final bounds: a container at x
    // 3, 200 wide, with the gap of 4 puts the button at 207. Only x changes; the button keeps its
    // y and size.
    button->SetBounds(container->x() + container->width() + gap, button->y(), button->width(),
                      button->height());
  }
}

BEGIN_METADATA(ZelkoTabStripRegionView, "browser/ui/views/frame/zelko_tab_strip_region_view")
