/*
 * Runs a set of autocomplete providers on one input and merges their matches into a single sorted
 * result for observers. The constructor builds the providers chosen by a bit mask, and an optional
 * process-wide embedder can replace or add to them. Start() hands the input to each provider and
 * merges what they have at once; later matches arrive through OnProviderUpdate(), which merges
 * again. Both paths go through UpdateResult(), which also adds tab-switch actions before observers
 * are told.
 */
#include "components/omnibox/browser/autocomplete_controller.h"

#include <utility>

#include "base/metrics/histogram_functions.h"
#include "base/time/time.h"
#include "components/omnibox/browser/actions/omnibox_action.h"
#include "components/omnibox/browser/bookmark_provider.h"
#include "components/omnibox/browser/history_quick_provider.h"
#include "components/omnibox/browser/history_url_provider.h"
#include "components/omnibox/browser/local_history_zero_suggest_provider.h"
#include "components/omnibox/browser/search_provider.h"
#include "components/omnibox/browser/shortcuts_provider.h"

namespace {

// Not owned. Providers are chosen when a controller is built, so a change affects only later
// controllers there, while the result hooks use whichever embedder is set at the time.
AutocompleteControllerEmbedder* g_embedder = nullptr;

// Parses nothing: the input an idle controller answers for.
class NoSchemes : public AutocompleteSchemeClassifier {
 public:
  metrics::OmniboxInputType GetInputTypeForScheme(const std::string&) const override {
    return metrics::OmniboxInputType::UNKNOWN;
  }
};

AutocompleteInput EmptyInput() {
  // Static because the input is built with a reference to the classifier, which thus stays valid
  // for as long as the input may need it.
  static const NoSchemes classifier;
  return AutocompleteInput(std::u16string(), metrics::PageClassification::OTHER, classifier);
}

}  // namespace

AutocompleteControllerEmbedder* SetAutocompleteControllerEmbedder(
    AutocompleteControllerEmbedder* embedder) {
  // Returning the previous embedder lets a caller put it back afterwards.
  AutocompleteControllerEmbedder* previous = g_embedder;
  g_embedder = embedder;
  return previous;
}

AutocompleteControllerEmbedder* GetAutocompleteControllerEmbedder() {
  return g_embedder;
}

AutocompleteController::AutocompleteController(std::unique_ptr<AutocompleteProviderClient> client,
                                               int provider_types)
    : client_(std::move(client)), input_(EmptyInput()) {
  // The platform's order: bookmarks, history, search (and the embedder's
  // after it), shortcuts, on-focus history.
  for (const int type :
       {AutocompleteProvider::TYPE_BOOKMARK, AutocompleteProvider::TYPE_HISTORY_QUICK,
        AutocompleteProvider::TYPE_HISTORY_URL, AutocompleteProvider::TYPE_SEARCH,
        AutocompleteProvider::TYPE_SHORTCUTS,
        AutocompleteProvider::TYPE_ZERO_SUGGEST_LOCAL_HISTORY}) {
    // A mask with only the bookmark and search bits yields the bookmark provider, the search
    // provider, and then whatever the embedder adds.
    if (!(provider_types & type)) {
      continue;
    }
    AddProvider(type, this);
    if (type == AutocompleteProvider::TYPE_SEARCH && g_embedder) {
      g_embedder->AddProvidersAfterSearch(client_.get(), this, &providers_);
    }
  }
}

AutocompleteController::~AutocompleteController() {
  // Providers are reference-counted and may outlive the controller, which some of them were given
  // as their listener, so they are stopped first.
  for (const scoped_refptr<AutocompleteProvider>& provider : providers_) {
    provider->Stop(/*clear_cached_results=*/true, /*due_to_user_inactivity=*/false);
  }
}

void AutocompleteController::AddProvider(int type, AutocompleteProviderListener* listener) {
  AutocompleteProviderClient* client = client_.get();
  // The embedder has the first say; a null answer falls back to the platform's own class below.
  scoped_refptr<AutocompleteProvider> provider =
      g_embedder ? g_embedder->CreateProvider(type, client, listener) : nullptr;
  if (!provider) {
    // Each type in the constructor's list needs a case here unless the embedder supplies it,
    // because a null provider would be stored and then dereferenced by Start().
    switch (type) {
      case AutocompleteProvider::TYPE_BOOKMARK:
        provider = base::MakeRefCounted<BookmarkProvider>(client);
        break;
      case AutocompleteProvider::TYPE_HISTORY_QUICK:
        provider = base::MakeRefCounted<HistoryQuickProvider>(client);
        break;
      case AutocompleteProvider::TYPE_HISTORY_URL:
        provider = base::MakeRefCounted<HistoryURLProvider>(client, listener);
        break;
      case AutocompleteProvider::TYPE_SEARCH:
        provider = base::MakeRefCounted<SearchProvider>(client, listener);
        break;
      case AutocompleteProvider::TYPE_SHORTCUTS:
        provider = base::MakeRefCounted<ShortcutsProvider>(client);
        break;
      case AutocompleteProvider::TYPE_ZERO_SUGGEST_LOCAL_HISTORY:
        provider = base::MakeRefCounted<LocalHistoryZeroSuggestProvider>(client, listener);
        break;
    }
  }
  // The embedder's classes derive from the platform's: the controller's
  // direct references reach them.
  switch (type) {
    case AutocompleteProvider::TYPE_BOOKMARK:
      bookmark_provider_ = static_cast<BookmarkProvider*>(provider.get());
      break;
    case AutocompleteProvider::TYPE_HISTORY_QUICK:
      history_quick_provider_ = static_cast<HistoryQuickProvider*>(provider.get());
      break;
    case AutocompleteProvider::TYPE_HISTORY_URL:
      history_url_provider_ = static_cast<HistoryURLProvider*>(provider.get());
      break;
  }
  providers_.push_back(std::move(provider));
}

void AutocompleteController::Start(const AutocompleteInput& input) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Compared before input_ is overwritten, as afterwards the two would always be equal. The first
  // Start() is compared with the empty input set by the constructor.
  const bool minimal_changes = input.text() == input_.text() &&
                               input.focus_type() == input_.focus_type() &&
                               input.type() == input_.type();
  input_ = input;
  for (const scoped_refptr<AutocompleteProvider>& provider : providers_) {
    provider->Start(input_, minimal_changes);
  }
  UpdateResult();
}

void AutocompleteController::Stop(bool clear_result) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  for (const scoped_refptr<AutocompleteProvider>& provider : providers_) {
    provider->Stop(clear_result, /*due_to_user_inactivity=*/false);
  }
  // Observers hear of a stop only when it really removed matches. Without `clear_result` the
  // current result stays in place.
  if (clear_result && !result_.empty()) {
    result_.Reset();
    for (Observer& observer : observers_) {
      observer.OnResultChanged(this, true);
    }
  }
}

bool AutocompleteController::done() const {
  for (const scoped_refptr<AutocompleteProvider>& provider : providers_) {
    if (!provider->done()) {
      return false;
    }
  }
  // Also reached when there are no providers, so an empty controller counts as done.
  return true;
}

void AutocompleteController::AddObserver(Observer* observer) {
  observers_.AddObserver(observer);
}

void AutocompleteController::RemoveObserver(Observer* observer) {
  observers_.RemoveObserver(observer);
}

void AutocompleteController::OnProviderUpdate(bool updated_matches,
                                              const AutocompleteProvider* provider) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // An update without new matches triggers no merge and no notification.
  if (updated_matches) {
    UpdateResult();
  }
}

void AutocompleteController::UpdateResult() {
  // Taken before result_ is replaced, for the comparison further down. An empty URL stands for
  // having had no result.
  const GURL old_default =
      result_.empty() ? GURL() : result_.match_at(0).destination_url;
  AutocompleteResult result;
  for (const scoped_refptr<AutocompleteProvider>& provider : providers_) {
    // The result is rebuilt from every provider's current matches, not just those of the one that
    // reported, so matches a provider has withdrawn disappear.
    result.AppendMatches(provider->matches());
  }
  result.SortAndCull();
  if (g_embedder) {
    g_embedder->OnResultMerged(input_, &result);
  }
  result_ = std::move(result);
  // Works on result_, so it must follow the move, and it comes before the notification so that
  // observers see the tab-switch actions.
  ConvertOpenTabMatches();
  // True when the result goes from empty to filled or back, or when the first match leads to
  // another URL. A change lower down the list leaves it false, yet observers are still notified.
  const bool default_changed =
      result_.empty() != old_default.is_empty() ||
      (!result_.empty() && result_.match_at(0).destination_url != old_default);
  for (Observer& observer : observers_) {
    observer.OnResultChanged(this, default_changed);
  }
}

void AutocompleteController::ConvertOpenTabMatches() {
  const base::TimeTicks start = base::TimeTicks::Now();
  for (AutocompleteMatch& match : result_) {
    // A match already checked keeps its earlier answer, which avoids asking the client again.
    if (match.has_tab_match_checked || !match.destination_url.is_valid()) {
      continue;
    }
    match.has_tab_match_checked = true;
    // Without a client no tab counts as open.
    match.has_tab_match = client_ && client_->IsTabOpenWithURL(match.destination_url);
    // A match may already carry a tab-switch action, and a second one would duplicate it.
    if (match.has_tab_match && !match.GetActionWithId(
                                   static_cast<int>(OmniboxActionId::kTabSwitch))) {
      match.actions.push_back(base::MakeRefCounted<TabSwitchAction>(match.destination_url));
    }
  }
  // Recorded before the embedder's hook, so the hook's own time is not included.
  base::UmaHistogramTimes("Omnibox.TabMatchTime", base::TimeTicks::Now() - start);
  if (g_embedder) {
    g_embedder->OnTabMatchesConverted(&result_);
  }
}
