// The product's omnibox client of a window: it counts the searches started
// from the location bar over a rolling week and reports the week's count as
// a usage statistic (once when the window opens, and after every search),
// and it records when the user opens a search-engine promotion.
//
// Lives on the UI thread; one per location bar.
#ifndef BROWSER_UI_OMNIBOX_ZELKO_OMNIBOX_CLIENT_H_
#define BROWSER_UI_OMNIBOX_ZELKO_OMNIBOX_CLIENT_H_

#include <array>

#include "browser/autocomplete/zelko_autocomplete_scheme_classifier.h"
#include "components/misc_metrics/daily_value_storage.h"
#include "redoze/browser/ui/omnibox/redoze_omnibox_client.h"

namespace user_prefs {
class PrefRegistrySyncable;
}

class ZelkoOmniboxClient : public RedozeOmniboxClient {
 public:
  static constexpr char kSearchCountPref[] = "zelko.weekly_storage.search_count";
  static constexpr char kSearchCountHistogram[] = "Zelko.Omnibox.SearchCount.3";
  // Upper bounds of the reported buckets; above the last: bucket 7.
  static constexpr std::array<int, 7> kSearchCountBuckets = {0, 5, 10, 20, 50, 100, 500};

  ZelkoOmniboxClient(LocationBar* location_bar, Browser* browser, Profile* profile);
  ZelkoOmniboxClient(const ZelkoOmniboxClient&) = delete;
  ZelkoOmniboxClient& operator=(const ZelkoOmniboxClient&) = delete;
  ~ZelkoOmniboxClient() override;

  static void RegisterProfilePrefs(user_prefs::PrefRegistrySyncable* registry);

  // OmniboxClient:
  // The product's classifier, in place of the platform's.
  const AutocompleteSchemeClassifier* GetSchemeClassifier() const override {
    return &scheme_classifier_;
  }
  void OnURLOpenedFromOmnibox(OmniboxLog* log) override;
  void OnAutocompleteAccept(const GURL& destination_url, WindowOpenDisposition disposition,
                            ui::PageTransition transition, AutocompleteMatchType::Type match_type,
                            base::TimeTicks match_selection_timestamp,
                            const AutocompleteMatch& match) override;

 private:
  ZelkoAutocompleteSchemeClassifier scheme_classifier_;
  void RecordSearchEventP3A();

  misc_metrics::DailyValueStorage search_storage_;
};

#endif  // BROWSER_UI_OMNIBOX_ZELKO_OMNIBOX_CLIENT_H_
