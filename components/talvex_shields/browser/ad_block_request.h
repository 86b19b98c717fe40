// A request as the ad-block service and its engines check it, and the two
// choices around a check: which engine, and how strictly.
#ifndef COMPONENTS_TALVEX_SHIELDS_BROWSER_AD_BLOCK_REQUEST_H_
#define COMPONENTS_TALVEX_SHIELDS_BROWSER_AD_BLOCK_REQUEST_H_

#include <string_view>

#include "content/public/common/resource_type.h"

class GURL;

namespace talvex_shields {

// The service's two engines: the default one holds the product's default
// lists, the additional one everything the user or the catalogue adds.
enum class EngineRole { kDefault, kAdditional };

// Standard blocking asks the default engine about third-party requests
// only; aggressive blocking asks it about every request.
enum class BlockingMode { kStandard, kAggressive };

// What earlier checks of the same request found: a request that is not
// blocked may be checked once more under its host's canonical name.
enum class PreviousMatch {
  kNone,
  kRule,       // a blocking filter matched, no exception
  kException,  // an exception filter matched
};

// Borrowed for the call: `url` and `tab_host` outlive it.
struct AdBlockRequest {
  const GURL& url;
  content::ResourceType resource_type;
  // The host of the page that made the request, taken up to its first NUL.
  std::string_view tab_host;
  BlockingMode mode = BlockingMode::kStandard;
  PreviousMatch previous = PreviousMatch::kNone;
};

}  // namespace talvex_shields

#endif  // COMPONENTS_TALVEX_SHIELDS_BROWSER_AD_BLOCK_REQUEST_H_
