/*
 * Builds the region's child views once and then places them by hand. The constructor makes the
 * strip before the buttons, because both buttons take its controller. Layout works from the
 * trailing edge inward: the search button's place limits the room for the tabs, and the width the
 * tabs really take decides where the new-tab button goes. The view tree owns the children, so the
 * members are plain pointers into it.
 */
#include "redoze/browser/ui/views/tabs/tab_strip_region_view.h"

#include <algorithm>

#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "redoze/browser/ui/tab_strip_model.h"

TabStripRegionView::TabStripRegionView(Browser* browser, std::unique_ptr<TabStrip> tab_strip)
    : browser_(browser) {
  tab_strip_container_ = AddChildView(std::make_unique<views::View>());
  // Only a strip made here gets Init; one passed in is added as it is.
  if (!tab_strip) {
    tab_strip = std::make_unique<TabStrip>(
        std::make_unique<BrowserTabStripController>(browser->tab_strip_model(), browser));
    tab_strip->Init();
  }
  tab_strip_ = tab_strip_container_->AddChildView(std::move(tab_strip));
  new_tab_button_ = AddChildView(std::make_unique<TabStripControlButton>(
      tab_strip_->controller(),
      base::BindRepeating(
          [](Browser* browser) { browser->AddTabAt(GURL(), -1, /*foreground=*/true); }, browser),
      kNewTabIcon));
  new_tab_button_->SetTooltipText(u"New tab");
  tab_search_container_ = AddChildView(std::make_unique<views::View>());
  tab_search_button_ = tab_search_container_->AddChildView(std::make_unique<TabSearchButton>(
      tab_strip_->controller(), TabStripControlButton::Edge::kNone));
}

// `button` must not be null. The visibility is read first because RemoveChildViewT hands back
// ownership of the old button, which is dropped here and so destroys it.
void TabStripRegionView::ReplaceTabSearchButton(std::unique_ptr<TabSearchButton> button) {
  const bool visible = tab_search_button_->GetVisible();
  tab_search_container_->RemoveChildViewT(tab_search_button_);
  tab_search_button_ = tab_search_container_->AddChildView(std::move(button));
  tab_search_button_->SetVisible(visible);
  InvalidateLayout();
}

TabStripRegionView::~TabStripRegionView() = default;

void TabStripRegionView::UpdateContainerMargins() {
  // Room at the end for the buttons that follow the tabs.
  tab_strip_container_->SetProperty(views::kMarginsKey, gfx::Insets::TLBR(0, 0, 0, 8));
}

gfx::Size TabStripRegionView::CalculatePreferredSize() const {
  if (vertical_) {
    return tab_strip_->GetPreferredSize();
  }
  return gfx::Size(tab_strip_->GetPreferredSize().width() + 100, kHeight);
}

// Leaves the strip as wide as `room`, so Layout has to set its bounds again from the result.
int TabStripRegionView::GetTabsWidth(int room) {
  // The tabs share `room`; the strip then takes only what they use.
  tab_strip_->SetBounds(0, 0, room, height());
  tab_strip_->tab_container()->InvalidateIdealBounds();
  return std::min(room, tab_strip_->GetPreferredSize().width());
}

void TabStripRegionView::SetVertical(bool vertical) {
  vertical_ = vertical;
  InvalidateLayout();
}

void TabStripRegionView::Layout() {
  // The strip fills the region; the margins and the bounds of both buttons stay as they were.
  if (vertical_) {
    tab_strip_container_->SetBoundsRect(GetLocalBounds());
    tab_strip_->SetBoundsRect(GetLocalBounds());
    tab_strip_->Layout();
    LayoutImmediatelyIfNeeded();
    return;
  }
  UpdateContainerMargins();
  // Relies on the call above having set the property, so an override of UpdateContainerMargins
  // must set it too.
  const gfx::Insets margins = *tab_strip_container_->GetProperty(views::kMarginsKey);
  const int button = 28;
  const int search_x = width() - 8 - button;
  tab_search_container_->SetBounds(search_x, (height() - button) / 2 + 2, button, button);
  tab_search_button_->SetBounds(0, 0, button, button);
  // With a width of 800, no leading inset and the margins set above, search_x is 764 and room is
  // 716. Tabs that use 300 put the new-tab button at 308; tabs that use all 716 put it at 724,
  // ending 12 short of the search button. In a very narrow window room stops at 0 instead of going
  // negative.
  const int start = leading_inset_ + margins.left();
  // The tabs take what is left before the new-tab button and the search.
  const int room = std::max(0, search_x - 8 - button - 4 - margins.right() - start);
  const int tabs_width = GetTabsWidth(room);
  tab_strip_container_->SetBounds(start, 0, tabs_width, height());
  tab_strip_->SetBounds(0, 0, tabs_width, height());
  tab_strip_->Layout();
  new_tab_button_->SetBounds(start + tabs_width + margins.right(), (height() - button) / 2 + 2,
                             button, button);
  LayoutImmediatelyIfNeeded();
}

BEGIN_METADATA(TabStripRegionView, "redoze/browser/ui/views/frame/tab_strip_region_view")
