/*
 * Fits the popup and its frame to a window that shows vertical tabs without its title.
 * PopupDropsTopShadow decides this for both: GetTargetBounds cuts the shadow's top inset off the
 * popup's bounds, and UpdateShadowBorder gives the frame a top inset of 0. Both must use the same
 * test and the same elevation, or the cut and the border would not match. The preference members
 * run UpdateShadowBorder again when a setting changes.
 */
#include "browser/ui/views/omnibox/zelko_omnibox_popup_view_views.h"

#include <algorithm>

#include "base/functional/bind.h"
#include "browser/ui/tabs/vertical_tab_utils.h"
#include "browser/ui/views/omnibox/zelko_omnibox_result_view.h"
#include "components/prefs/pref_service.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/views/location_bar/location_bar_view.h"

bool PopupDropsTopShadow(const Browser* browser) {
  return browser && tabs::utils::ShouldShowVerticalTabs(browser) &&
         !tabs::utils::ShouldShowWindowTitleForVerticalTabs(browser);
}

ZelkoOmniboxPopupViewViews::~ZelkoOmniboxPopupViewViews() = default;

gfx::Rect ZelkoOmniboxPopupViewViews::GetTargetBounds() const {
  gfx::Rect bounds = OmniboxPopupViewViews::GetTargetBounds();
  if (PopupDropsTopShadow(location_bar()->browser())) {
    const int top = BubbleBorder::GetBorderAndShadowInsets(RoundedOmniboxResultsFrame::kElevation)
                        .top();
    // The bottom edge stays where it was: with a top inset of 10, y 50 and height 200 become y 60
    // and height 190. A popup shorter than the inset gets height 0, not a negative one.
    bounds.set_y(bounds.y() + top);
    bounds.set_height(std::max(0, bounds.height() - top));
  }
  return bounds;
}

std::unique_ptr<OmniboxResultView> ZelkoOmniboxPopupViewViews::CreateResultView(size_t line) {
  return std::make_unique<ZelkoOmniboxResultView>(this, line);
}

std::unique_ptr<RoundedOmniboxResultsFrame> ZelkoOmniboxPopupViewViews::CreateResultsFrame() {
  return std::make_unique<ZelkoRoundedOmniboxResultsFrame>(this, location_bar());
}

BEGIN_METADATA(ZelkoOmniboxPopupViewViews,
               "browser/ui/views/omnibox/zelko_omnibox_popup_view_views")

ZelkoRoundedOmniboxResultsFrame::ZelkoRoundedOmniboxResultsFrame(views::View* contents,
                                                                 LocationBarView* location_bar)
    : RoundedOmniboxResultsFrame(contents, location_bar), browser_(location_bar->browser()) {
  // The preference members only report later changes, so the first border is built here.
  UpdateShadowBorder();
  // An incognito window follows the preferences of its original profile.
  PrefService* prefs =
      browser_ ? browser_->profile()->GetOriginalProfile()->GetPrefs() : nullptr;
  // Unretained holds because the members that keep this callback belong to the frame and are
  // destroyed with it.
  const base::RepeatingClosure update = base::BindRepeating(
      &ZelkoRoundedOmniboxResultsFrame::UpdateShadowBorder, base::Unretained(this));
  for (auto [member, name] :
       {std::pair{&vertical_tabs_enabled_, "zelko.tabs.vertical_tabs_enabled"},
        std::pair{&show_title_, "zelko.tabs.vertical_tabs_show_title_on_window"}}) {
    // A preference that is not registered is skipped, and its member stays unbound.
    if (prefs && prefs->FindPreference(name)) {
      member->Init(name, prefs, update);
    }
  }
}

ZelkoRoundedOmniboxResultsFrame::~ZelkoRoundedOmniboxResultsFrame() {
  browser_ = nullptr;
  show_title_.Destroy();
  vertical_tabs_enabled_.Destroy();
}

void ZelkoRoundedOmniboxResultsFrame::UpdateShadowBorder() {
  ++border_updates_;
  auto border = std::make_unique<BubbleBorder>(kElevation, kZelkoCornerRadius, 0x1F000000);
  if (PopupDropsTopShadow(browser_)) {
    const gfx::Insets insets = BubbleBorder::GetBorderAndShadowInsets(kElevation);
    border->SetInsetsOverride(gfx::Insets::TLBR(0, insets.left(), insets.bottom(), insets.right()));
  }
  SetBorder(std::move(border));
  // The new border may have other insets, so the contents have to be laid out again.
  InvalidateLayout();
}

BEGIN_METADATA(ZelkoRoundedOmniboxResultsFrame,
               "browser/ui/views/omnibox/zelko_omnibox_popup_view_views")
