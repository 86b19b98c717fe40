/*
 * Keeps what one tab must remember between navigations, so that a choice made on the warning page
 * or a token taken for a site is still there when the next load is checked.
 */
#include "components/talvex_shields/content/browser/domain_block_tab_state.h"

#include <utility>

namespace talvex_shields {

WEB_CONTENTS_USER_DATA_KEY_IMPL(DomainBlockTabState);

// static
DomainBlockTabState* DomainBlockTabState::GetOrCreate(content::WebContents* web_contents) {
  // Does nothing when the tab already has its state, so flag and token survive repeated calls.
  CreateForWebContents(web_contents);
  return FromWebContents(web_contents);
}

DomainBlockTabState::DomainBlockTabState(content::WebContents* web_contents)
    : content::WebContentsUserData<DomainBlockTabState>(*web_contents) {}

DomainBlockTabState::~DomainBlockTabState() = default;

void DomainBlockTabState::EnableEphemeralStorage(
    zelko_shields::FirstPartyEphemeralStorageSwitch* service, const GURL& url,
    base::OnceClosure callback) {
  // 1. An IP host gets no token.
  if (url.is_valid() && url.HostIsIPAddress()) {
    std::move(callback).Run();
    return;
  }
  // 2.-3.
  token_.Take(service, url, std::move(callback));
}

}  // namespace talvex_shields
