// The omnibox banner that offers to make the promoted search engine the
// default, and which banner it shows ("banner_type": "type_B", "type_C" or
// "type_D").
#ifndef COMPONENTS_ZELKO_SEARCH_CONVERSION_FEATURES_H_
#define COMPONENTS_ZELKO_SEARCH_CONVERSION_FEATURES_H_

#include "base/feature_list.h"

namespace search_conversion::features {

BASE_DECLARE_FEATURE(kOmniboxBanner);
inline constexpr char kBannerTypeParamName[] = "banner_type";

}  // namespace search_conversion::features

#endif  // COMPONENTS_ZELKO_SEARCH_CONVERSION_FEATURES_H_
