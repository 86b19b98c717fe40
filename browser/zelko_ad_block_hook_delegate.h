// The ad-block request hook's view of the browser: the process-wide
// service, the profile's Tor and proxy state (which decide whether a host's
// canonical name may be looked up), the tab's storage partition for that
// lookup, and the tab's shields data for what the hook blocked.
//
// Lives on the UI thread; owned by the content client, which outlives every
// request.
#ifndef BROWSER_ZELKO_AD_BLOCK_HOOK_DELEGATE_H_
#define BROWSER_ZELKO_AD_BLOCK_HOOK_DELEGATE_H_

#include "base/sequence_checker.h"
#include "browser/net/talvex_ad_block_tp_network_delegate_helper.h"

class ZelkoAdBlockHookDelegate : public zelko::AdBlockHookDelegate {
 public:
  ZelkoAdBlockHookDelegate();
  ZelkoAdBlockHookDelegate(const ZelkoAdBlockHookDelegate&) = delete;
  ZelkoAdBlockHookDelegate& operator=(const ZelkoAdBlockHookDelegate&) = delete;
  ~ZelkoAdBlockHookDelegate() override;

  // zelko::AdBlockHookDelegate:
  talvex_shields::AdBlockService* GetAdBlockService() override;
  // The resolver of the default storage partition of the frame's tab's
  // profile; null when the frame has no tab.
  zelko::CnameResolver* GetCnameResolver(const zelko::ZelkoRequestInfo& ctx) override;
  // Not for Tor windows, nor while the profile's proxy settings would carry
  // the request; other off-the-record profiles are uncloaked as usual.
  bool MayUncloak(const zelko::ZelkoRequestInfo& ctx) override;
  void ReportBlockedResource(const GURL& url, int frame_tree_node_id) override;

 private:
  SEQUENCE_CHECKER(sequence_checker_);
};

#endif  // BROWSER_ZELKO_AD_BLOCK_HOOK_DELEGATE_H_
