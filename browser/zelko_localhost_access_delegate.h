// The localhost-access hook's view of one profile: the permission
// component's allow-list of sites that may ask, and the profile's localhost-access content setting,
// read for the site of the frame's tab.
//
// Lives on the UI thread, owned by the request sources of its context.
#ifndef BROWSER_ZELKO_LOCALHOST_ACCESS_DELEGATE_H_
#define BROWSER_ZELKO_LOCALHOST_ACCESS_DELEGATE_H_

#include <optional>

#include "base/sequence_checker.h"
#include "browser/net/zelko_localhost_permission_network_delegate_helper.h"

class HostContentSettingsMap;

namespace content {
class BrowserContext;
}

namespace localhost_permission {
class LocalhostPermissionAllowlist;
}

class ZelkoLocalhostAccessDelegate : public zelko::LocalhostAccessDelegate {
 public:
  // Both outlive the delegate.
  ZelkoLocalhostAccessDelegate(content::BrowserContext* context,
                               localhost_permission::LocalhostPermissionAllowlist* allowlist);
  ZelkoLocalhostAccessDelegate(const ZelkoLocalhostAccessDelegate&) = delete;
  ZelkoLocalhostAccessDelegate& operator=(const ZelkoLocalhostAccessDelegate&) = delete;
  ~ZelkoLocalhostAccessDelegate() override;

  // zelko::LocalhostAccessDelegate:
  bool CanAskForPermission(const GURL& site) override;
  // From the content setting of the tab's committed site: allow is granted,
  // block denied, anything else still to ask.
  std::optional<PermissionStatus> GetTabPermissionStatus(int frame_tree_node_id) override;
  bool IsAllowedByContentSetting(const GURL& site) override;
  // The platform has no permission prompt yet: nothing is asked, so the
  // request stays refused and the tab is not reloaded.
  void RequestPermissionAndReloadOnGrant(int frame_tree_node_id) override;

 private:
  HostContentSettingsMap* Map() const;

  content::BrowserContext* const context_;
  localhost_permission::LocalhostPermissionAllowlist* const allowlist_;
  SEQUENCE_CHECKER(sequence_checker_);
};

#endif  // BROWSER_ZELKO_LOCALHOST_ACCESS_DELEGATE_H_
