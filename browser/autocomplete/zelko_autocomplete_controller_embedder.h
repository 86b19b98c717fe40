// The product's changes to every autocomplete controller: the gated
// subclasses of the platform's bookmark, history and shortcut providers;
// after the search provider, the command palette (feature ZelkoCommander),
// the top sites and, outside private windows, the search-engine promotion;
// the promotion's place and the commands-only mode after ":>" in each
// result; the open-tab lines that switch to their tab by default; and the
// user's switch that keeps autocomplete from starting at all.
//
// The process's one embedder; lives on the UI thread.
#ifndef BROWSER_AUTOCOMPLETE_ZELKO_AUTOCOMPLETE_CONTROLLER_EMBEDDER_H_
#define BROWSER_AUTOCOMPLETE_ZELKO_AUTOCOMPLETE_CONTROLLER_EMBEDDER_H_

#include "components/omnibox/browser/actions/omnibox_action.h"
#include "components/omnibox/browser/autocomplete_controller.h"
#include "ui/gfx/vector_icon.h"

// A window's tab with a plus: the open-in-current-tab button's icon.
extern const gfx::VectorIcon kMirvelWindowTabNewIcon;

// Opens the line's page in the current tab (the button of a line that
// switches to its tab by default).
class OpenInCurrentTabAction : public OmniboxAction {
 public:
  explicit OpenInCurrentTabAction(GURL url);
  void Execute(ExecutionContext& context) const override;
  const gfx::VectorIcon* GetVectorIcon() const override;

 private:
  ~OpenInCurrentTabAction() override;
};

class ZelkoAutocompleteControllerEmbedder : public AutocompleteControllerEmbedder {
 public:
  static ZelkoAutocompleteControllerEmbedder* GetInstance();

  scoped_refptr<AutocompleteProvider> CreateProvider(
      int type, AutocompleteProviderClient* client,
      AutocompleteProviderListener* listener) override;
  void AddProvidersAfterSearch(AutocompleteProviderClient* client,
                               AutocompleteController* controller,
                               std::vector<scoped_refptr<AutocompleteProvider>>* providers) override;
  void OnResultMerged(const AutocompleteInput& input, AutocompleteResult* result) override;
  void OnTabMatchesConverted(AutocompleteResult* result) override;
  bool ShouldStartAutocomplete(AutocompleteProviderClient* client) override;
};

class ScopedAutocompleteControllerEmbedder {
 public:
  explicit ScopedAutocompleteControllerEmbedder(AutocompleteControllerEmbedder* embedder)
      : previous_(SetAutocompleteControllerEmbedder(embedder)) {}
  ScopedAutocompleteControllerEmbedder(const ScopedAutocompleteControllerEmbedder&) = delete;
  ScopedAutocompleteControllerEmbedder& operator=(const ScopedAutocompleteControllerEmbedder&) =
      delete;
  ~ScopedAutocompleteControllerEmbedder() { SetAutocompleteControllerEmbedder(previous_); }

 private:
  AutocompleteControllerEmbedder* previous_;
};

#endif  // BROWSER_AUTOCOMPLETE_ZELKO_AUTOCOMPLETE_CONTROLLER_EMBEDDER_H_
