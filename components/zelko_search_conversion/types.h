// The kinds of search-engine promotion. The omnibox offers only the banner
// kinds; the button and new-tab-page kinds keep their stored records.
#ifndef COMPONENTS_ZELKO_SEARCH_CONVERSION_TYPES_H_
#define COMPONENTS_ZELKO_SEARCH_CONVERSION_TYPES_H_

namespace search_conversion {

enum class ConversionType {
  kNone = 0,
  kButton = 1,
  kNTP = 2,
  kBannerB = 4,
  kBannerC = 5,
  kBannerD = 6,
};

}  // namespace search_conversion

#endif  // COMPONENTS_ZELKO_SEARCH_CONVERSION_TYPES_H_
