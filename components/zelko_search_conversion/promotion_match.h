// The search-engine promotion kind an omnibox match carries, in its extra
// property "zelko_search_promotion_type_property".
#ifndef COMPONENTS_ZELKO_SEARCH_CONVERSION_PROMOTION_MATCH_H_
#define COMPONENTS_ZELKO_SEARCH_CONVERSION_PROMOTION_MATCH_H_

#include "components/zelko_search_conversion/types.h"

struct AutocompleteMatch;

namespace search_conversion {

inline constexpr char kSearchPromotionTypeProperty[] = "zelko_search_promotion_type_property";

// The property read as a decimal number; none (0) when absent or not a
// number.
ConversionType GetSearchPromotionTypeFromMatch(const AutocompleteMatch& match);

}  // namespace search_conversion

#endif  // COMPONENTS_ZELKO_SEARCH_CONVERSION_PROMOTION_MATCH_H_
