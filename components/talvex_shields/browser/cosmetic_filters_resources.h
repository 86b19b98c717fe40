// The browser side of the renderer's cosmetic-filter questions: which
// selectors hide the elements with the page's classes and ids, and which
// cosmetic resources apply to a page. One object per binding; it keeps no
// state between calls.
//
// Lives on the ad-block service's sequence (AdBlockService::task_runner()),
// where the engines are used.
#ifndef COMPONENTS_TALVEX_SHIELDS_BROWSER_COSMETIC_FILTERS_RESOURCES_H_
#define COMPONENTS_TALVEX_SHIELDS_BROWSER_COSMETIC_FILTERS_RESOURCES_H_

#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/values.h"

namespace talvex_shields {

class AdBlockService;

class CosmeticFiltersResources {
 public:
  using ReplyCallback = base::OnceCallback<void(base::Value)>;

  // `ad_block_service` outlives the object.
  explicit CosmeticFiltersResources(AdBlockService* ad_block_service);
  CosmeticFiltersResources(const CosmeticFiltersResources&) = delete;
  CosmeticFiltersResources& operator=(const CosmeticFiltersResources&) = delete;
  ~CosmeticFiltersResources();

  // `input` is a JSON object with the arrays "classes" and "ids". Replies
  // with "hide_selectors" (default engine) and "force_hide_selectors"
  // (additional engine); an empty dictionary for input that is no object.
  void HiddenClassIdSelectors(const std::string& input,
                              const std::vector<std::string>& exceptions,
                              ReplyCallback callback);
  void UrlCosmeticResources(const std::string& url, bool aggressive_blocking,
                            ReplyCallback callback);

 private:
  AdBlockService* const ad_block_service_;
};

}  // namespace talvex_shields

#endif  // COMPONENTS_TALVEX_SHIELDS_BROWSER_COSMETIC_FILTERS_RESOURCES_H_
