// Joins a window's omnibox edit model to its autocomplete controller: the
// model asks it to start the providers, and it hands every new result back
// to the model (and to whoever watches the popup).
//
// Lives on the UI thread; owned by the window's location bar with the model.
#ifndef COMPONENTS_OMNIBOX_BROWSER_OMNIBOX_CONTROLLER_H_
#define COMPONENTS_OMNIBOX_BROWSER_OMNIBOX_CONTROLLER_H_

#include <functional>
#include <memory>

#include "base/scoped_observation.h"
#include "components/omnibox/browser/autocomplete_controller.h"

class OmniboxEditModel;

class OmniboxController : public AutocompleteController::Observer {
 public:
  // `edit_model` outlives the controller.
  OmniboxController(OmniboxEditModel* edit_model,
                    std::unique_ptr<AutocompleteController> autocomplete_controller);
  OmniboxController(const OmniboxController&) = delete;
  OmniboxController& operator=(const OmniboxController&) = delete;
  ~OmniboxController() override;

  // Starts the providers for `input`, unless the embedder keeps
  // autocomplete off for the profile (then only the keyword mode ends).
  void StartAutocomplete(const AutocompleteInput& input);
  void ClearPopupKeywordMode();
  // Runs after every result change (the popup view redraws).
  void set_result_changed_callback(std::function<void()> callback) {
    result_changed_callback_ = std::move(callback);
  }

  OmniboxEditModel* edit_model() const { return edit_model_; }
  AutocompleteController* autocomplete_controller() const {
    return autocomplete_controller_.get();
  }
  int starts_for_testing() const { return starts_; }

  // AutocompleteController::Observer:
  void OnResultChanged(AutocompleteController* controller, bool default_match_changed) override;

 private:
  OmniboxEditModel* const edit_model_;
  std::unique_ptr<AutocompleteController> autocomplete_controller_;
  std::function<void()> result_changed_callback_;
  bool keyword_mode_ = false;
  int starts_ = 0;
  base::ScopedObservation<AutocompleteController, AutocompleteController::Observer> observation_{
      this};
};

#endif  // COMPONENTS_OMNIBOX_BROWSER_OMNIBOX_CONTROLLER_H_
