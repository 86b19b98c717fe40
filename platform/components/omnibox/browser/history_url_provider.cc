/*
 * Produces address matches in two steps that share matches_ and done_. Start adds the typed
 * address at once and, if allowed, posts RunFullPass, which appends history pages on the same
 * sequence and then notifies the listeners. Weak pointers tie the posted pass to the latest Start:
 * a new Start or a Stop cancels it. The stripping helpers give typed text and stored addresses one
 * common form, which other providers and the history index use too.
 */
#include "components/omnibox/browser/history_url_provider.h"

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"
#include "base/task/sequenced_task_runner.h"
#include "components/history/core/browser/history_service.h"

std::u16string StripURLForMatching(const GURL& url) {
  return StripTextForMatching(base::UTF8ToUTF16(url.spec()));
}

std::u16string StripTextForMatching(std::u16string_view typed) {
  std::u16string text = base::ToLowerASCII(typed);
  for (const std::u16string_view prefix : {u"https://", u"http://"}) {
    if (text.starts_with(prefix)) {
      text = text.substr(prefix.size());
      break;
    }
  }
  if (text.starts_with(u"www.")) {
    text = text.substr(4);
  }
  return text;
}

HistoryURLProvider::HistoryURLProvider(AutocompleteProviderClient* client,
                                       AutocompleteProviderListener* listener)
    : AutocompleteProvider(TYPE_HISTORY_URL), client_(client) {
  AddListener(listener);
}

HistoryURLProvider::~HistoryURLProvider() = default;

void HistoryURLProvider::Start(const AutocompleteInput& input, bool minimal_changes) {
  // A pass still queued for the previous input would otherwise append its pages to the new
  // matches.
  weak_factory_.InvalidateWeakPtrs();
  matches_.clear();
  done_ = true;
  if (input.IsZeroSuggest() || input.type() == metrics::OmniboxInputType::EMPTY) {
    return;
  }
  if (input.type() == metrics::OmniboxInputType::URL && input.canonicalized_url().is_valid()) {
    AutocompleteMatch what_you_typed(this, kWhatYouTypedRelevance, false,
                                     AutocompleteMatchType::URL_WHAT_YOU_TYPED);
    what_you_typed.destination_url = input.canonicalized_url();
    what_you_typed.fill_into_edit = input.text();
    what_you_typed.contents = input.text();
    what_you_typed.contents_class = {ACMatchClassification(0, ACMatchClassification::URL)};
    what_you_typed.allowed_to_be_default_match = true;
    matches_.push_back(std::move(what_you_typed));
  }
  history::HistoryService* history = client_->GetHistoryService();
  const std::u16string text = StripTextForMatching(input.text());
  if (history && search_url_database_) {
    // Set only when a pass is really posted, so every other path through Start leaves the provider
    // done.
    done_ = false;
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(&HistoryURLProvider::RunFullPass,
                                  weak_factory_.GetWeakPtr(), text));
  }
}

void HistoryURLProvider::Stop(bool clear_cached_results, bool due_to_user_inactivity) {
  // The base class only sets the flag and clears matches; the queued pass has to be cancelled here
  // or it would still run and notify.
  weak_factory_.InvalidateWeakPtrs();
  AutocompleteProvider::Stop(clear_cached_results, due_to_user_inactivity);
}

void HistoryURLProvider::RunFullPass(std::u16string text) {
  ++full_passes_run_;
  // Set before any notification, so a listener that asks done() from its callback sees the
  // finished state.
  done_ = true;
  // Asked for again because the pass runs later than Start and the service may be gone by then.
  history::HistoryService* history = client_->GetHistoryService();
  if (!history) {
    // Listeners are told even when nothing was added, since this is how they learn that the pass
    // has ended.
    NotifyListeners(false);
    return;
  }
  bool updated = false;
  // Each kind counts down on its own: two prefix pages get 1410 and 1409, above the typed address
  // at 1200, and an inner hit between them gets 800.
  int prefix_count = 0;
  int inner_count = 0;
  for (const HistoryTextIndex::Entry& entry : index_.Get(history)) {
    // The typed address from Start counts too, so with a limit of three at most two pages join it.
    if (matches_.size() >= provider_max_matches_) {
      break;
    }
    const history::URLRow& row = *entry.row;
    const std::u16string& stripped = entry.stripped_url;
    const size_t found = stripped.find(text);
    if (found == std::u16string::npos) {
      continue;
    }
    // A page whose address starts with the text may lead (and be
    // completed inline); one that holds it elsewhere ranks low.
    const int relevance = found == 0 ? kPrefixRelevance - prefix_count++
                                     : kSubstringRelevance - inner_count++;
    AutocompleteMatch match(this, relevance, true, AutocompleteMatchType::HISTORY_URL);
    match.destination_url = row.url;
    match.fill_into_edit = stripped;
    match.contents = stripped;
    match.contents_class = AutocompleteMatch::ClassifyLocationInString(
        found, text.size(), stripped.size(), ACMatchClassification::URL);
    match.description = row.title;
    match.allowed_to_be_default_match = found == 0;
    matches_.push_back(std::move(match));
    updated = true;
  }
  NotifyListeners(updated);
}
