// A tab's request-off-the-record state: whether the user has just chosen
// on the interstitial (the next start and redirect checks are skipped),
// whether an interstitial has been shown in it (the response-header check
// then never shows another), whether it is off the record, and the token
// that keeps the site's first-party storage ephemeral.
//
// Per-tab user data; UI thread.
#ifndef COMPONENTS_REQUEST_OTR_BROWSER_REQUEST_OTR_TAB_STORAGE_H_
#define COMPONENTS_REQUEST_OTR_BROWSER_REQUEST_OTR_TAB_STORAGE_H_

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "components/talvex_shields/browser/first_party_ephemeral_storage_token.h"
#include "content/public/browser/web_contents_user_data.h"
#include "url/gurl.h"

namespace request_otr {

class RequestOTRTabStorage : public content::WebContentsUserData<RequestOTRTabStorage> {
 public:
  // None while the feature is off.
  static RequestOTRTabStorage* GetOrCreate(content::WebContents* web_contents);

  ~RequestOTRTabStorage() override;

  // Takes the site's token (letting go of the one held before) and runs
  // `callback` once it has its answer.
  void MaybeEnable1PES(zelko_shields::FirstPartyEphemeralStorageSwitch* service, const GURL& url,
                       base::OnceClosure callback);

  bool decided = false;
  bool interstitial_shown = false;
  bool requested_otr = false;
  // The site's wish to be opened off the record awaits the user's answer
  // (the tab's infobar offers it).
  bool offer_pending = false;

  WEB_CONTENTS_USER_DATA_KEY_DECL();

 private:
  friend class content::WebContentsUserData<RequestOTRTabStorage>;
  explicit RequestOTRTabStorage(content::WebContents* web_contents);

  zelko_shields::FirstPartyEphemeralStorageTokenHolder token_;
};

}  // namespace request_otr

#endif  // COMPONENTS_REQUEST_OTR_BROWSER_REQUEST_OTR_TAB_STORAGE_H_
