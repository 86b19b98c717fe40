// Features that decide which hooks the request handler installs. They are
// read once per browser context, when its handler builds its chains.
#ifndef BROWSER_NET_ZELKO_NETWORK_FEATURES_H_
#define BROWSER_NET_ZELKO_NETWORK_FEATURES_H_

#include "base/feature_list.h"
#include "components/ipfs/features.h"
#include "components/talvex_shields/browser/features.h"

namespace zelko {

// IPFS support: ipfs:// and ipns:// requests go to a gateway (on); the one
// feature of the IPFS component.
using ipfs::features::kIpfs;
// The "Sec-GPC" request header on every page request (on).
BASE_DECLARE_FEATURE(kZelkoGlobalPrivacyControl);
// A reduced "Accept-Language" header (on).
BASE_DECLARE_FEATURE(kZelkoReduceLanguage);
// A request the ad-block hook blocked asks the page to collapse the element
// that made it.
BASE_DECLARE_FEATURE(kZelkoAdblockCollapseBlockedElements);
// Public pages need a permission to reach the user's own machine (off); one
// feature with the shields' localhost rules.
using zelko_shields::features::kZelkoLocalhostAccessPermission;

}  // namespace zelko

#endif  // BROWSER_NET_ZELKO_NETWORK_FEATURES_H_
