// The part of the ad-block service that switches the lists of its catalogue:
// the catalogue arrives with a data component some time after start, and a
// list can be switched on only once the catalogue holds it. The ad-block
// service provides it once its component service manager exists.
//
// Lives on the UI thread.
#ifndef BROWSER_PERF_AD_BLOCK_CATALOG_LISTS_H_
#define BROWSER_PERF_AD_BLOCK_CATALOG_LISTS_H_

#include <string>
#include <string_view>

#include "base/memory/weak_ptr.h"

namespace zelko {

class AdBlockCatalogLists {
 public:
  virtual ~AdBlockCatalogLists() = default;

  // False until the service has set up its manager of catalogue lists.
  virtual bool HasComponentServiceManager() const = 0;
  // Whether the catalogue holds the list `uuid` (compared exactly); false
  // until the catalogue has been loaded.
  virtual bool HasFilterList(std::string_view uuid) const = 0;
  // Switches the list on or off and records the choice in the ad-block
  // preferences.
  virtual void EnableFilterList(const std::string& uuid, bool enabled) = 0;

  virtual base::WeakPtr<AdBlockCatalogLists> AsWeakPtr() = 0;
};

}  // namespace zelko

#endif  // BROWSER_PERF_AD_BLOCK_CATALOG_LISTS_H_
