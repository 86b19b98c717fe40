// Whether the omnibox offers to make the promoted search engine the
// default: never once dismissed, never while the promoted engine is the
// default, not for three days after "maybe later", and only in the banner
// kind the feature's parameter names. Also the address that performs the
// switch, the user's answers, and the preferences behind them.
//
// Lives on the UI thread.
#ifndef COMPONENTS_ZELKO_SEARCH_CONVERSION_UTILS_H_
#define COMPONENTS_ZELKO_SEARCH_CONVERSION_UTILS_H_

#include <string>
#include <string_view>

#include "base/time/time.h"
#include "components/zelko_search_conversion/types.h"
#include "url/gurl.h"

class PrefRegistrySimple;
class PrefService;
class TemplateURLService;

namespace search_conversion {

inline constexpr char kDismissedPref[] = "zelko.zelko_search_conversion.dismissed";
inline constexpr char kMaybeLaterClickedTimePref[] =
    "zelko.zelko_search_conversion.maybe_later_clicked_time";
inline constexpr char kShowNTPSearchPref[] = "zelko.zelko_search.show-ntp-search";
inline constexpr char kQueryCountPref[] = "zelko.zelko_search_conversion.query_count";
inline constexpr char kAlreadyChurnedPref[] = "zelko.zelko_search_conversion.already_churned";
// How long "maybe later" hides the promotion.
inline constexpr base::TimeDelta kMaybeLaterPeriod = base::Hours(72);
// The prepopulated ids of the promoted engine (its id with the lowest bit
// cleared).
inline constexpr int kPromotedEnginePrepopulateId = 10000;
// The promoted engine's host; a setting of the build.
inline constexpr char kPromotedSearchHost[] = "search.talvex.com";

void RegisterSearchConversionProfilePrefs(PrefRegistrySimple* registry);
// The booleans older versions kept per action, read once by the migration.
void RegisterObsoleteSearchConversionLocalStatePrefs(PrefRegistrySimple* registry);
// Moves the old per-action booleans into the action-status dictionary.
void MigrateObsoleteSearchConversionLocalStatePrefs(PrefService* local_state);

// The banner kind of the feature's "banner_type" parameter; none (logged)
// for any other value.
ConversionType GetConversionTypeFromBannerTypeParam(std::string_view param);
// What to offer now; none without a default engine.
ConversionType GetConversionType(PrefService* prefs, TemplateURLService* service);
// Searches for `text` on the promoted engine and asks it to become the
// default. The text is escaped as one query value, so it cannot add or cut
// parameters of the address.
GURL GetPromoURL(const std::u16string& text);

void SetDismissed(PrefService* prefs);
// Remembers now as the time of "maybe later".
void SetMaybeLater(PrefService* prefs);

}  // namespace search_conversion

#endif  // COMPONENTS_ZELKO_SEARCH_CONVERSION_UTILS_H_
