/*
 * Keeps a tab holding the lifetime of the ephemeral storage domain it shows, and records the
 * shields state of hosts it commits. The constructor picks up a page the tab already shows;
 * ReadyToCommitNavigation then follows main-frame navigations. Both settle lifetime_ first and
 * call UpdateShieldsState last, so the state lands on the domain of the new page.
 */
#include "components/ephemeral_storage/ephemeral_storage_tab_helper.h"

#include "components/ephemeral_storage/ephemeral_storage_service.h"
#include "components/talvex_shields/browser/zelko_shields_util.h"
#include "content/public/browser/cookie_manager.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/web_contents.h"

namespace ephemeral_storage {

WEB_CONTENTS_USER_DATA_KEY_IMPL(EphemeralStorageTabHelper);

EphemeralStorageTabHelper::EphemeralStorageTabHelper(
    content::WebContents* web_contents, EphemeralStorageService* service,
    HostContentSettingsMap* map, content_settings::CookieSettings* cookie_settings)
    : content::WebContentsObserver(web_contents),
      content::WebContentsUserData<EphemeralStorageTabHelper>(*web_contents),
      service_(service),
      map_(map),
      cookie_settings_(cookie_settings) {
  // 4.2.-4.4.
  const GURL& url = web_contents->GetLastCommittedURL();
  // A tab that has committed nothing gets no lifetime here; its first main-frame navigation makes
  // one through the !lifetime_ test in ReadyToCommitNavigation.
  if (!url.is_empty()) {
    lifetime_ = TLDEphemeralLifetime::GetOrCreate(
        web_contents->GetBrowserContext(), service_, content::GetEphemeralStorageDomain(url),
        content::StoragePartitionConfig::CreateDefault());
  }
  UpdateShieldsState(url);
}

EphemeralStorageTabHelper::~EphemeralStorageTabHelper() = default;

void EphemeralStorageTabHelper::ReadyToCommitNavigation(content::NavigationHandle* handle) {
  // 5.1.
  if (!handle->IsInMainFrame() || handle->IsSameDocument()) {
    return;
  }
  // 5.2.-5.3. The new domain first, so that a domain another tab shows
  // never passes through its end.
  const GURL& url = handle->GetURL();
  const std::string new_domain = content::GetEphemeralStorageDomain(url);
  // The commit has not happened yet, so the last committed URL is still that of the page being
  // left.
  const std::string previous_domain =
      content::GetEphemeralStorageDomain(web_contents()->GetLastCommittedURL());
  if ((new_domain != previous_domain || !lifetime_) && !url.is_empty()) {
    scoped_refptr<TLDEphemeralLifetime> next = TLDEphemeralLifetime::GetOrCreate(
        web_contents()->GetBrowserContext(), service_, new_domain,
        content::StoragePartitionConfig::CreateDefault());
    // If this tab was the last holder of the old lifetime, that one's destructor runs here, with
    // the new one already held.
    lifetime_ = std::move(next);
  }
  // 5.4.
  UpdateShieldsState(url);
}

void EphemeralStorageTabHelper::UpdateShieldsState(const GURL& url) {
  if (!map_ || !lifetime_) {
    return;
  }
  // True needs both: shields up with cookies at ALLOW gives false, and so do shields down,
  // whatever the cookie setting.
  const bool enabled = zelko_shields::GetZelkoShieldsEnabled(map_, url) &&
                       zelko_shields::GetCookieControlType(map_, cookie_settings_, url) !=
                           zelko_shields::ALLOW;
  lifetime_->SetShieldsStateOnHost(url.host(), enabled);
}

}  // namespace ephemeral_storage
