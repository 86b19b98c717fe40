// The product's omnibox popup and its frame: with vertical tabs shown and
// the window title hidden the popup starts lower by the shadow's top
// inset and the frame reserves none there; the frame's corners are 16 and
// it follows the two vertical-tab preferences at once. Its rows are the
// product's, which draw a promotion line as the promotion banner.
//
// Live on the UI thread.
#ifndef BROWSER_UI_VIEWS_OMNIBOX_ZELKO_OMNIBOX_POPUP_VIEW_VIEWS_H_
#define BROWSER_UI_VIEWS_OMNIBOX_ZELKO_OMNIBOX_POPUP_VIEW_VIEWS_H_

#include "components/prefs/pref_member.h"
#include "redoze/browser/ui/views/omnibox/omnibox_popup_view_views.h"
#include "redoze/browser/ui/views/omnibox/rounded_omnibox_results_frame.h"

class Browser;

class ZelkoOmniboxPopupViewViews : public OmniboxPopupViewViews {
  METADATA_HEADER(ZelkoOmniboxPopupViewViews, OmniboxPopupViewViews)

 public:
  using OmniboxPopupViewViews::OmniboxPopupViewViews;
  ~ZelkoOmniboxPopupViewViews() override;

  // OmniboxPopupViewViews:
  gfx::Rect GetTargetBounds() const override;

 protected:
  std::unique_ptr<OmniboxResultView> CreateResultView(size_t line) override;
  std::unique_ptr<RoundedOmniboxResultsFrame> CreateResultsFrame() override;
};

class ZelkoRoundedOmniboxResultsFrame : public RoundedOmniboxResultsFrame {
  METADATA_HEADER(ZelkoRoundedOmniboxResultsFrame, RoundedOmniboxResultsFrame)

 public:
  static constexpr int kZelkoCornerRadius = 16;

  ZelkoRoundedOmniboxResultsFrame(views::View* contents, LocationBarView* location_bar);
  ~ZelkoRoundedOmniboxResultsFrame() override;

  // Rebuilds the border for the window's vertical-tab state.
  void UpdateShadowBorder();
  int border_updates() const { return border_updates_; }

 private:
  BooleanPrefMember vertical_tabs_enabled_;
  BooleanPrefMember show_title_;
  Browser* browser_;
  int border_updates_ = 0;
};

// Vertical tabs shown without the window title: the popup moves up into
// the frame's shadow room.
bool PopupDropsTopShadow(const Browser* browser);

#endif  // BROWSER_UI_VIEWS_OMNIBOX_ZELKO_OMNIBOX_POPUP_VIEW_VIEWS_H_
