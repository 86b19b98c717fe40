// Tells a profile's ephemeral-storage service which ephemeral storage
// domain its tab shows: it holds the tab's reference to the domain's
// TLDEphemeralLifetime, switching when a main-frame, cross-document
// navigation to another domain is about to commit (taking the new one
// before letting go of the old), and letting go when the tab closes. It
// records per host whether shields were up (and cookies not allowed) when
// a page of the host committed.
//
// Per-tab user data and observer of its tab; UI thread.
#ifndef COMPONENTS_EPHEMERAL_STORAGE_EPHEMERAL_STORAGE_TAB_HELPER_H_
#define COMPONENTS_EPHEMERAL_STORAGE_EPHEMERAL_STORAGE_TAB_HELPER_H_

#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "components/ephemeral_storage/tld_ephemeral_lifetime.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/browser/web_contents_user_data.h"
#include "url/gurl.h"

class HostContentSettingsMap;

namespace content_settings {
class CookieSettings;
}

namespace ephemeral_storage {

class EphemeralStorageService;

class EphemeralStorageTabHelper : public content::WebContentsObserver,
                                  public content::WebContentsUserData<EphemeralStorageTabHelper> {
 public:
  ~EphemeralStorageTabHelper() override;

  // The domain the tab shows now (for tests and the service's hooks).
  TLDEphemeralLifetime* lifetime() const { return lifetime_.get(); }

  WEB_CONTENTS_USER_DATA_KEY_DECL();

 private:
  friend class content::WebContentsUserData<EphemeralStorageTabHelper>;
  // `service`, `map` and `cookie_settings` (each may be null) outlive the
  // tab.
  EphemeralStorageTabHelper(content::WebContents* web_contents, EphemeralStorageService* service,
                            HostContentSettingsMap* map,
                            content_settings::CookieSettings* cookie_settings);

  // content::WebContentsObserver:
  void ReadyToCommitNavigation(content::NavigationHandle* navigation_handle) override;

  void UpdateShieldsState(const GURL& url);

  EphemeralStorageService* const service_;
  HostContentSettingsMap* const map_;
  content_settings::CookieSettings* const cookie_settings_;
  scoped_refptr<TLDEphemeralLifetime> lifetime_;
};

}  // namespace ephemeral_storage

#endif  // COMPONENTS_EPHEMERAL_STORAGE_EPHEMERAL_STORAGE_TAB_HELPER_H_
