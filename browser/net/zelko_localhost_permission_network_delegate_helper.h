// The localhost-access step of the before-URL-request chain: a public page
// may not reach services on the user's own machine unless the user allowed
// it. Sites on the permission component's allow-list may ask; the request
// itself fails, and the tab reloads once the user grants the permission.
#ifndef BROWSER_NET_ZELKO_LOCALHOST_PERMISSION_NETWORK_DELEGATE_HELPER_H_
#define BROWSER_NET_ZELKO_LOCALHOST_PERMISSION_NETWORK_DELEGATE_HELPER_H_

#include <memory>
#include <optional>
#include <string_view>

#include "browser/net/zelko_request_info.h"

namespace zelko {

// What the hook needs of the localhost-access permission. Present only while
// the browser process has its localhost-permission component.
class LocalhostAccessDelegate {
 public:
  enum class PermissionStatus { kGranted, kDenied, kAsk };

  virtual ~LocalhostAccessDelegate() = default;
  // Whether the site is on the component's allow-list of sites that may ask.
  virtual bool CanAskForPermission(const GURL& site) = 0;
  // The permission status of the current document of the frame's tab;
  // nothing when the frame has no tab.
  virtual std::optional<PermissionStatus> GetTabPermissionStatus(int frame_tree_node_id) = 0;
  // Whether the site's localhost-access content setting is allow.
  virtual bool IsAllowedByContentSetting(const GURL& site) = 0;
  // Asks the user, as for a user gesture, for the tab's current document;
  // reloads the tab (checking for re-posts) when the first answer grants it.
  virtual void RequestPermissionAndReloadOnGrant(int frame_tree_node_id) = 0;
};

// "localhost", its sub-domains, 127.0.0.0/8, [::1] and 0.0.0.0.
bool IsLocalhostHost(std::string_view host);

// net::OK or net::ERR_ACCESS_DENIED.
int OnBeforeURLRequest_LocalhostAccess(const HookContinuation& next,
                                       std::shared_ptr<ZelkoRequestInfo> ctx);

}  // namespace zelko

#endif  // BROWSER_NET_ZELKO_LOCALHOST_PERMISSION_NETWORK_DELEGATE_HELPER_H_
