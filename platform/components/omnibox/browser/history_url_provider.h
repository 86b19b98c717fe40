// Addresses: the typed address itself (within Start) and, when the provider
// may search the history, its pages whose address holds the text, those
// that start with it first (a pass posted after Start, reported to the
// listeners when it is done).
#ifndef COMPONENTS_OMNIBOX_BROWSER_HISTORY_URL_PROVIDER_H_
#define COMPONENTS_OMNIBOX_BROWSER_HISTORY_URL_PROVIDER_H_

#include "base/memory/weak_ptr.h"
#include "components/omnibox/browser/autocomplete_provider.h"
#include "components/omnibox/browser/autocomplete_provider_client.h"
#include "components/omnibox/browser/history_text_index.h"

class HistoryURLProvider : public AutocompleteProvider {
 public:
  static constexpr int kWhatYouTypedRelevance = 1200;
  static constexpr int kPrefixRelevance = 1410;
  static constexpr int kSubstringRelevance = 800;

  HistoryURLProvider(AutocompleteProviderClient* client, AutocompleteProviderListener* listener);

  // AutocompleteProvider:
  void Start(const AutocompleteInput& input, bool minimal_changes) override;
  void Stop(bool clear_cached_results, bool due_to_user_inactivity) override;

  // Whether Start schedules the pass over the whole history.
  void set_search_url_database(bool search) { search_url_database_ = search; }
  bool search_url_database() const { return search_url_database_; }
  // How many passes over the whole history ran (for tests of the gate).
  int full_passes_run() const { return full_passes_run_; }

 protected:
  ~HistoryURLProvider() override;

 private:
  void RunFullPass(std::u16string text);

  AutocompleteProviderClient* const client_;
  bool search_url_database_ = true;
  int full_passes_run_ = 0;
  HistoryTextIndex index_;
  base::WeakPtrFactory<HistoryURLProvider> weak_factory_{this};
};

// The text of an address as the user would type it: no scheme, no "www.".
std::u16string StripURLForMatching(const GURL& url);
// The same for typed text (lower-cased).
std::u16string StripTextForMatching(std::u16string_view text);

#endif  // COMPONENTS_OMNIBOX_BROWSER_HISTORY_URL_PROVIDER_H_
