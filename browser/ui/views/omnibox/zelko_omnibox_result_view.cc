/*
 * Shows a popup row either the platform's way or, for a search-engine promotion match, as a banner
 * in place of the platform's contents. SetMatch() first undoes what an earlier promotion did to
 * the row, lets the platform fill it, then builds a fresh banner if the new match asks for one.
 * Selection changes go through the base class and then to the banner through
 * UpdatePromotionSelection(), which needs promotion_view_ to be set.
 */
#include "browser/ui/views/omnibox/zelko_omnibox_result_view.h"

#include "browser/ui/views/omnibox/zelko_search_conversion_promotion_view.h"
#include "redoze/browser/browser_process.h"
#include "components/omnibox/browser/autocomplete_provider_client.h"
#include "components/omnibox/browser/omnibox_controller.h"
#include "components/omnibox/browser/omnibox_edit_model.h"
#include "components/zelko_search_conversion/promotion_match.h"
#include "redoze/browser/ui/views/omnibox/omnibox_popup_view_views.h"
#include "ui/views/layout/box_layout.h"

ZelkoOmniboxResultView::~ZelkoOmniboxResultView() {
  promotion_view_ = nullptr;
}

void ZelkoOmniboxResultView::SetMatch(const AutocompleteMatch& match) {
  // 1.
  if (promotion_view_) {
    RemoveChildView(promotion_view_);
    promotion_view_ = nullptr;
  }
  // 2.-4. The platform's row.
  SetLayoutManager(std::unique_ptr<views::LayoutManager>());
  // A promotion hides the platform's children, so a row reused for an ordinary match would stay
  // blank unless they are shown again.
  for (views::View* child : children()) {
    child->SetVisible(true);
  }
  OmniboxResultView::SetMatch(match);
  // 5.
  const search_conversion::ConversionType type =
      search_conversion::GetSearchPromotionTypeFromMatch(this->match());
  if (type == search_conversion::ConversionType::kNone) {
    return;
  }
  // 6.-7.
  for (views::View* child : children()) {
    // Runs before the banner is added; otherwise the loop would hide the banner too.
    child->SetVisible(false);
  }
  SetLayoutManager(std::make_unique<views::BoxLayout>(views::BoxLayout::Orientation::kVertical));
  OmniboxController* controller = popup() ? popup()->controller() : nullptr;
  AutocompleteProviderClient* client =
      controller ? controller->autocomplete_controller()->autocomplete_provider_client() : nullptr;
  promotion_view_ = AddChildView(std::make_unique<ZelkoSearchConversionPromotionView>(
      this, g_browser_process ? g_browser_process->local_state() : nullptr,
      client ? client->GetPrefs() : nullptr));
  // 8.-9.
  promotion_view_->SetTypeAndInput(
      type, controller ? controller->autocomplete_controller()->input().text() : std::u16string());
  // The banner is new, so a row that is already selected has to pass its state on here.
  UpdatePromotionSelection();
  InvalidateLayout();
}

void ZelkoOmniboxResultView::OnSelectionStateChanged() {
  OmniboxResultView::OnSelectionStateChanged();
  if (promotion_view_ && search_conversion::GetSearchPromotionTypeFromMatch(match()) !=
                             search_conversion::ConversionType::kNone) {
    UpdatePromotionSelection();
  }
}

void ZelkoOmniboxResultView::UpdatePromotionSelection() {
  // Selected as a plain line: not while the keyboard's focus is on one of
  // the row's buttons.
  OmniboxEditModel* model = popup() ? popup()->model() : nullptr;
  // A selected row with focused_action() set passes false, and the banner keeps its thin border
  // unless hovered.
  promotion_view_->set_selected(IsSelected() && !(model && model->focused_action()));
  promotion_view_->UpdateState();
}

BEGIN_METADATA(ZelkoOmniboxResultView, "browser/ui/views/omnibox/zelko_omnibox_result_view")
