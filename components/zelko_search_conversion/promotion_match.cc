/*
 * Reads the promotion kind from an omnibox match's text property.
 */
#include "components/zelko_search_conversion/promotion_match.h"

#include "base/strings/string_number_conversions.h"
#include "components/omnibox/browser/autocomplete_match.h"

namespace search_conversion {

ConversionType GetSearchPromotionTypeFromMatch(const AutocompleteMatch& match) {
  int type = 0;
  // The return value decides, since a failed parse can still leave a partial number in `type`.
  if (!base::StringToInt(match.GetAdditionalInfo(kSearchPromotionTypeProperty), &type)) {
    return ConversionType::kNone;
  }
  return static_cast<ConversionType>(type);
}

}  // namespace search_conversion
