// The built-in table of popular site domains the top-sites provider offers
// while the user types an address: lower case, without scheme.
#ifndef COMPONENTS_OMNIBOX_BROWSER_TOP_SITES_TABLE_H_
#define COMPONENTS_OMNIBOX_BROWSER_TOP_SITES_TABLE_H_

#include <array>
#include <cstddef>

namespace omnibox {

inline constexpr size_t kTopSitesCount = 502;
extern const std::array<const char*, kTopSitesCount> kTopSites;

}  // namespace omnibox

#endif  // COMPONENTS_OMNIBOX_BROWSER_TOP_SITES_TABLE_H_
