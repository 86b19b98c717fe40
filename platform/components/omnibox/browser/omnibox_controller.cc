/*
 * Relays between the edit model and the autocomplete controller: a start request goes down to the
 * providers, and result changes come back up through the observation made in the constructor.
 */
#include "components/omnibox/browser/omnibox_controller.h"

#include "base/logging.h"
#include "components/omnibox/browser/omnibox_edit_model.h"

OmniboxController::OmniboxController(
    OmniboxEditModel* edit_model, std::unique_ptr<AutocompleteController> autocomplete_controller)
    : edit_model_(edit_model), autocomplete_controller_(std::move(autocomplete_controller)) {
  CHECK(edit_model_);
  CHECK(autocomplete_controller_);
  observation_.Observe(autocomplete_controller_.get());
}

OmniboxController::~OmniboxController() = default;

void OmniboxController::StartAutocomplete(const AutocompleteInput& input) {
  AutocompleteControllerEmbedder* embedder = GetAutocompleteControllerEmbedder();
  // A null embedder vetoes nothing, so autocomplete starts.
  if (embedder &&
      !embedder->ShouldStartAutocomplete(autocomplete_controller_->autocomplete_provider_client())) {
    ClearPopupKeywordMode();
    return;
  }
  ClearPopupKeywordMode();
  ++starts_;
  autocomplete_controller_->Start(input);
}

void OmniboxController::ClearPopupKeywordMode() {
  keyword_mode_ = false;
}

void OmniboxController::OnResultChanged(AutocompleteController* controller,
                                        bool default_match_changed) {
  // The model takes the result before the callback runs, so a redraw reads the new lines and popup
  // state, not the previous ones.
  edit_model_->SetResult(controller->result());
  if (result_changed_callback_) {
    result_changed_callback_();
  }
}
