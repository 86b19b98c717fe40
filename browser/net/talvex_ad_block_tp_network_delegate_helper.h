// The ad-block step of the before-URL-request chain. For every subresource
// request (and WebSocket handshake) of a page whose shields are up and whose
// site does not allow ads, it asks the ad-block service on the service's own
// sequence whether the lists block, redirect or rewrite the request, and
// writes the answer into the request record. When the first answer does not
// block, the host's canonical name may be resolved and checked once more, so
// that a tracker behind a first-party alias is still caught.
#ifndef BROWSER_NET_TALVEX_AD_BLOCK_TP_NETWORK_DELEGATE_HELPER_H_
#define BROWSER_NET_TALVEX_AD_BLOCK_TP_NETWORK_DELEGATE_HELPER_H_

#include <memory>
#include <optional>
#include <string>

#include "base/feature_list.h"
#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/time/time.h"
#include "browser/net/zelko_request_info.h"
#include "components/talvex_shields/browser/ad_block_request.h"
#include "components/talvex_shields/browser/ad_block_service.h"
#include "net/proxy_resolution/proxy_config_service.h"
#include "url/gurl.h"

namespace base {
class SequencedTaskRunner;
}

namespace talvex_shields {
class AdBlockService;
}

namespace zelko {

BASE_DECLARE_FEATURE(kZelkoAdblockCnameUncloaking);

// Resolves the canonical name of a host, for a request of the top-level
// site `key` (the resolver keeps each site's answers apart). Answers once
// with the first DNS alias (the empty text when there is none), or nothing
// on failure.
class CnameResolver {
 public:
  virtual ~CnameResolver() = default;
  virtual void ResolveCanonicalName(
      const GURL& url, const net::NetworkAnonymizationKey& key,
      base::OnceCallback<void(std::optional<std::string>)> callback) = 0;
};

// What the hook needs of the browser around it. The browser's delegate
// reaches the hooks through the record's sources (`RequestContextSources::
// ad_block`); its methods are called on the UI thread. The steps after a
// check hold it weakly: at shutdown a check's reply may come once the
// delegate is gone, and then only lets the request go on.
class AdBlockHookDelegate {
 public:
  virtual ~AdBlockHookDelegate() = default;
  // The browser's service; null when there is none (nothing is checked).
  virtual talvex_shields::AdBlockService* GetAdBlockService() = 0;
  // The resolver for the frame's tab; null when the frame has no tab.
  virtual CnameResolver* GetCnameResolver(const ZelkoRequestInfo& ctx) = 0;
  // False where canonical names must not be looked up: Tor windows, or when
  // a proxy would carry the request.
  virtual bool MayUncloak(const ZelkoRequestInfo& ctx) = 0;
  // Records a blocked resource in the tab's shields data.
  virtual void ReportBlockedResource(const GURL& url, int frame_tree_node_id) = 0;
  // Initiators under this registrable domain are always checked
  // aggressively; empty for none.
  virtual std::string AggressiveInitiatorDomain() { return std::string(); }

  base::WeakPtr<AdBlockHookDelegate> AsWeakPtr() { return weak_factory_.GetWeakPtr(); }

 private:
  base::WeakPtrFactory<AdBlockHookDelegate> weak_factory_{this};
};

// Whether a canonical-name lookup may run under the profile's latest proxy
// state: not when one proxy list carries every scheme, nor when a proxy
// applies to https requests. A pending or unset state, and a configuration
// without fixed servers, allow it.
bool ProxyConfigAllowsCnameLookup(net::ProxyConfigService::ConfigAvailability availability,
                                  const net::ProxyConfig& config);

// How long a canonical-name resolution may take before the chain goes on
// without it.
inline constexpr base::TimeDelta kCnameResolutionTimeout = base::Seconds(5);

// The outcome of earlier checks of the same request.
struct MatchFlags {
  bool did_match_rule = false;
  bool did_match_exception = false;
  bool did_match_important = false;
};

// The hook as installed in the chain: net::ERR_IO_PENDING when a check
// started, net::OK when the request passes unchecked.
int OnBeforeURLRequest_AdBlockPreCheck(const HookContinuation& next,
                                       std::shared_ptr<ZelkoRequestInfo> ctx);

// Runs on the service's sequence, possibly after the service is gone (the
// checker outlives it there); writes `ctx`. `mode` is the blocking mode the
// hook worked out on the UI thread.
MatchFlags CheckRequestOnAdBlockSequence(talvex_shields::AdBlockService::RequestChecker checker,
                                         std::shared_ptr<ZelkoRequestInfo> ctx,
                                         MatchFlags previous,
                                         std::optional<GURL> canonical_url,
                                         talvex_shields::BlockingMode mode);

}  // namespace zelko

#endif  // BROWSER_NET_TALVEX_AD_BLOCK_TP_NETWORK_DELEGATE_HELPER_H_
