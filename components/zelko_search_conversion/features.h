// The omnibox banner that offers to make the promoted search engine the
// default, and which banner it shows ("banner_type": "type_B", "type_C" or
// "type_D"), with the address of its picture.
#ifndef COMPONENTS_ZELKO_SEARCH_CONVERSION_FEATURES_H_
#define COMPONENTS_ZELKO_SEARCH_CONVERSION_FEATURES_H_

#include "base/feature_list.h"

namespace search_conversion::features {

BASE_DECLARE_FEATURE(kOmniboxBanner);
inline constexpr char kBannerTypeParamName[] = "banner_type";
// Where the banner's decorative picture is fetched from (a PNG over http or
// https); without it the banner draws its own.
inline constexpr char kBannerImageUrlParamName[] = "banner_image_url";

}  // namespace search_conversion::features

#endif  // COMPONENTS_ZELKO_SEARCH_CONVERSION_FEATURES_H_
