// Runs the omnibox's providers over one input and merges their matches into
// one result: sorted by relevance, one line per destination, at most
// AutocompleteResult::kMaxMatches lines, the pages open in a tab marked
// with a tab-switch action. Providers that answer later (a pass over the
// whole history) update the result when they report.
//
// An embedder changes which classes the providers are, adds its own after
// the search provider, and adds steps to the result update through the
// process's AutocompleteControllerEmbedder.
//
// Lives on the UI thread.
#ifndef COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_CONTROLLER_H_
#define COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_CONTROLLER_H_

#include <memory>
#include <vector>

#include "base/memory/scoped_refptr.h"
#include "base/observer_list.h"
#include "base/observer_list_types.h"
#include "base/sequence_checker.h"
#include "components/omnibox/browser/autocomplete_input.h"
#include "components/omnibox/browser/autocomplete_match.h"
#include "components/omnibox/browser/autocomplete_provider.h"
#include "components/omnibox/browser/autocomplete_provider_client.h"

class AutocompleteController;
class BookmarkProvider;
class HistoryQuickProvider;
class HistoryURLProvider;

// What an embedder changes in every controller of the process.
class AutocompleteControllerEmbedder {
 public:
  virtual ~AutocompleteControllerEmbedder() = default;

  // The provider of one platform kind; null: the platform's class.
  virtual scoped_refptr<AutocompleteProvider> CreateProvider(
      int type, AutocompleteProviderClient* client, AutocompleteProviderListener* listener) {
    return nullptr;
  }
  // Providers that follow the search provider (made only when the search
  // kind is asked for).
  virtual void AddProvidersAfterSearch(
      AutocompleteProviderClient* client, AutocompleteController* controller,
      std::vector<scoped_refptr<AutocompleteProvider>>* providers) {}
  // After the result was merged, sorted and culled, before the open-tab
  // step.
  virtual void OnResultMerged(const AutocompleteInput& input, AutocompleteResult* result) {}
  // After the open-tab step.
  virtual void OnTabMatchesConverted(AutocompleteResult* result) {}
  // Whether the omnibox may start its providers for this profile now.
  virtual bool ShouldStartAutocomplete(AutocompleteProviderClient* client) { return true; }
};

// Installs `embedder` (not owned; null removes it); returns the previous one.
AutocompleteControllerEmbedder* SetAutocompleteControllerEmbedder(
    AutocompleteControllerEmbedder* embedder);
AutocompleteControllerEmbedder* GetAutocompleteControllerEmbedder();

class AutocompleteController : public AutocompleteProviderListener {
 public:
  using Providers = std::vector<scoped_refptr<AutocompleteProvider>>;

  // The kinds the omnibox of a window asks for.
  static constexpr int kDefaultProviders =
      AutocompleteProvider::TYPE_BOOKMARK | AutocompleteProvider::TYPE_HISTORY_QUICK |
      AutocompleteProvider::TYPE_HISTORY_URL | AutocompleteProvider::TYPE_SEARCH |
      AutocompleteProvider::TYPE_SHORTCUTS | AutocompleteProvider::TYPE_ZERO_SUGGEST_LOCAL_HISTORY;
  // The typed address and the search for the text: what classification
  // needs.
  static constexpr int TYPE_URL_WHAT_YOU_TYPED = AutocompleteProvider::TYPE_HISTORY_URL;
  static constexpr int TYPE_SEARCH = AutocompleteProvider::TYPE_SEARCH;

  class Observer : public base::CheckedObserver {
   public:
    virtual void OnResultChanged(AutocompleteController* controller,
                                 bool default_match_changed) = 0;
  };

  AutocompleteController(std::unique_ptr<AutocompleteProviderClient> client,
                         int provider_types);
  AutocompleteController(const AutocompleteController&) = delete;
  AutocompleteController& operator=(const AutocompleteController&) = delete;
  ~AutocompleteController() override;

  // Starts every provider with `input` and makes the result of what they
  // answered at once (empty for empty input without an on-focus request).
  void Start(const AutocompleteInput& input);
  // Stops the providers; `clear_result` empties the result too.
  void Stop(bool clear_result);

  const AutocompleteInput& input() const { return input_; }
  const AutocompleteResult& result() const { return result_; }
  bool done() const;
  const Providers& providers() const { return providers_; }
  AutocompleteProviderClient* autocomplete_provider_client() const { return client_.get(); }
  AutocompleteProviderClient* client() const { return client_.get(); }
  BookmarkProvider* bookmark_provider() const { return bookmark_provider_; }
  HistoryURLProvider* history_url_provider() const { return history_url_provider_; }
  HistoryQuickProvider* history_quick_provider() const { return history_quick_provider_; }

  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);

  // AutocompleteProviderListener:
  void OnProviderUpdate(bool updated_matches, const AutocompleteProvider* provider) override;

 private:
  void AddProvider(int type, AutocompleteProviderListener* listener);
  void UpdateResult();
  // Marks the matches whose page is open in a tab and gives them a
  // tab-switch action.
  void ConvertOpenTabMatches();

  SEQUENCE_CHECKER(sequence_checker_);
  const std::unique_ptr<AutocompleteProviderClient> client_;
  Providers providers_;
  BookmarkProvider* bookmark_provider_ = nullptr;
  HistoryURLProvider* history_url_provider_ = nullptr;
  HistoryQuickProvider* history_quick_provider_ = nullptr;
  AutocompleteInput input_;
  AutocompleteResult result_;
  base::ObserverList<Observer> observers_;
};

#endif  // COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_CONTROLLER_H_
