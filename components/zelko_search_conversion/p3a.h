// Private statistics of the search-engine promotion: whether each kind was
// shown and followed, each action counted once per installation in the
// local-state dictionary "zelko.zelko_search_conversion.action_statuses",
// and the per-kind histograms recomputed from it on every new action.
//
// Lives on the UI thread (local state's sequence).
#ifndef COMPONENTS_ZELKO_SEARCH_CONVERSION_P3A_H_
#define COMPONENTS_ZELKO_SEARCH_CONVERSION_P3A_H_

#include <string_view>

#include "components/zelko_search_conversion/types.h"

class PrefRegistrySimple;
class PrefService;

namespace search_conversion::p3a {

inline constexpr char kActionStatusesPref[] = "zelko.zelko_search_conversion.action_statuses";
inline constexpr char kDefaultChangedPref[] = "zelko.zelko_search_conversion.default_changed";
inline constexpr char kSwitchEngineHistogram[] = "Zelko.Search.SwitchEngine";

void RegisterSearchConversionLocalStatePrefs(PrefRegistrySimple* registry);

// Kinds other than the button, new-tab-page and banner kinds are ignored.
void RecordPromoShown(PrefService* local_state, ConversionType type);
void RecordPromoTrigger(PrefService* local_state, ConversionType type);
// The shared step: marks `key` done (once) and updates the histograms.
void RecordPromoAction(PrefService* local_state, std::string_view key);

}  // namespace search_conversion::p3a

#endif  // COMPONENTS_ZELKO_SEARCH_CONVERSION_P3A_H_
