/*
 * Adds usage counting to the omnibox: searches per profile over a sliding week, and choices of
 * promoted suggestions. Accepting a search match raises today's count in search_storage_, then
 * RecordSearchEventP3A turns the week's sum into a histogram bucket. Opening a promotion is
 * counted separately, in local state. The search count lives in a profile preference, which
 * RegisterProfilePrefs has to register before a client is built.
 */
#include "browser/ui/omnibox/zelko_omnibox_client.h"

#include <algorithm>

#include "base/metrics/histogram_macros.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "components/zelko_search_conversion/p3a.h"
#include "components/zelko_search_conversion/promotion_match.h"
#include "redoze/browser/browser_process.h"
#include "redoze/browser/profiles/profile.h"

namespace {

constexpr size_t kSearchCountDays = 7;

}  // namespace

ZelkoOmniboxClient::ZelkoOmniboxClient(LocationBar* location_bar, Browser* browser,
                                       Profile* profile)
    : RedozeOmniboxClient(location_bar, browser, profile),
      scheme_classifier_(profile),
      search_storage_(profile->GetPrefs(), kSearchCountPref, kSearchCountDays) {
  // The week's count as it stands, without counting anything.
  RecordSearchEventP3A();
}

ZelkoOmniboxClient::~ZelkoOmniboxClient() = default;

// static
void ZelkoOmniboxClient::RegisterProfilePrefs(user_prefs::PrefRegistrySyncable* registry) {
  registry->RegisterListPref(kSearchCountPref);
}

void ZelkoOmniboxClient::OnURLOpenedFromOmnibox(OmniboxLog* log) {
  // The first line is the default match, never a promotion.
  if (!log || !log->result || log->selected_line == 0 ||
      log->selected_line >= log->result->size()) {
    return;
  }
  const search_conversion::ConversionType type = search_conversion::GetSearchPromotionTypeFromMatch(
      log->result->match_at(log->selected_line));
  // These counts go to local state, so nothing is recorded where there is no browser process
  // object or no local state.
  if (type != search_conversion::ConversionType::kNone && g_browser_process &&
      g_browser_process->local_state()) {
    search_conversion::p3a::RecordPromoTrigger(g_browser_process->local_state(), type);
  }
}

void ZelkoOmniboxClient::OnAutocompleteAccept(const GURL& destination_url,
                                              WindowOpenDisposition disposition,
                                              ui::PageTransition transition,
                                              AutocompleteMatchType::Type match_type,
                                              base::TimeTicks match_selection_timestamp,
                                              const AutocompleteMatch& match) {
  if (AutocompleteMatch::IsSearchType(match.type)) {
    // Counted before recording, so that the reported sum includes this search.
    search_storage_.AddToToday(1);
    RecordSearchEventP3A();
  }
  RedozeOmniboxClient::OnAutocompleteAccept(destination_url, disposition, transition, match_type,
                                            match_selection_timestamp, match);
}

void ZelkoOmniboxClient::RecordSearchEventP3A() {
  // The 64-bit sum is capped first; a larger value would not survive the narrowing to int.
  const int sum = static_cast<int>(
      std::min<uint64_t>(search_storage_.GetPeriodSum(), std::numeric_limits<int>::max()));
  // The bounds must ascend, and each includes its own value. If they were 1, 5 and 10, a sum of 5
  // would give index 1, 6 would give 2 and 11 would give 3, one past the last bound, hence the
  // extra bucket below.
  const auto bucket = std::lower_bound(kSearchCountBuckets.begin(), kSearchCountBuckets.end(), sum);
  UMA_HISTOGRAM_EXACT_LINEAR(kSearchCountHistogram, bucket - kSearchCountBuckets.begin(),
                             kSearchCountBuckets.size() + 1);
}
