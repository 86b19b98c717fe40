// A tab's domain-blocking state: whether the user chose to proceed past the
// warning (until the next response), and the first-party ephemeral storage
// token of the blocked site it loads in standard mode.
//
// Per-tab user data; UI thread.
#ifndef COMPONENTS_TALVEX_SHIELDS_CONTENT_BROWSER_DOMAIN_BLOCK_TAB_STATE_H_
#define COMPONENTS_TALVEX_SHIELDS_CONTENT_BROWSER_DOMAIN_BLOCK_TAB_STATE_H_

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "components/talvex_shields/browser/first_party_ephemeral_storage_token.h"
#include "content/public/browser/web_contents_user_data.h"
#include "url/gurl.h"

namespace talvex_shields {

class DomainBlockTabState : public content::WebContentsUserData<DomainBlockTabState> {
 public:
  static DomainBlockTabState* GetOrCreate(content::WebContents* web_contents);
  ~DomainBlockTabState() override;

  // Takes `url`'s site token (the new one first, so that two URLs of one
  // site keep it) and runs `callback` once it has its answer; at once for
  // an IP host, without a token.
  void EnableEphemeralStorage(zelko_shields::FirstPartyEphemeralStorageSwitch* service,
                              const GURL& url, base::OnceClosure callback);
  void ReleaseToken() { token_.Release(); }
  bool has_token() const { return token_.has_token(); }

  bool is_proceeding = false;

  WEB_CONTENTS_USER_DATA_KEY_DECL();

 private:
  friend class content::WebContentsUserData<DomainBlockTabState>;
  explicit DomainBlockTabState(content::WebContents* web_contents);

  zelko_shields::FirstPartyEphemeralStorageTokenHolder token_;
};

}  // namespace talvex_shields

#endif  // COMPONENTS_TALVEX_SHIELDS_CONTENT_BROWSER_DOMAIN_BLOCK_TAB_STATE_H_
