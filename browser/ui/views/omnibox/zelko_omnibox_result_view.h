// The product's popup line: an ordinary match the platform's way; a
// search-engine promotion match as the promotion banner in place of the
// platform's contents, its selected look following the popup's selection.
//
// Lives on the UI thread; owned by the popup's view tree.
#ifndef BROWSER_UI_VIEWS_OMNIBOX_ZELKO_OMNIBOX_RESULT_VIEW_H_
#define BROWSER_UI_VIEWS_OMNIBOX_ZELKO_OMNIBOX_RESULT_VIEW_H_

#include "redoze/browser/ui/views/omnibox/omnibox_result_view.h"

class ZelkoSearchConversionPromotionView;

class ZelkoOmniboxResultView : public OmniboxResultView {
  METADATA_HEADER(ZelkoOmniboxResultView, OmniboxResultView)

 public:
  using OmniboxResultView::OmniboxResultView;
  ~ZelkoOmniboxResultView() override;

  ZelkoSearchConversionPromotionView* promotion_view() const { return promotion_view_; }

  // OmniboxResultView:
  void SetMatch(const AutocompleteMatch& match) override;
  void OnSelectionStateChanged() override;

 private:
  void UpdatePromotionSelection();

  ZelkoSearchConversionPromotionView* promotion_view_ = nullptr;
};

#endif  // BROWSER_UI_VIEWS_OMNIBOX_ZELKO_OMNIBOX_RESULT_VIEW_H_
