// A tab's IPFS side: after each committed main-frame navigation it finds
// the page's IPFS counterpart (a gateway page's ipfs:// or ipns:// source,
// the "x-ipfs-path" response header, or the host's DNSLink record), then
// either sends the tab there (automatic redirection) or keeps it for the
// location bar and offers the promotion infobar. A redirected page that
// fails gets the fallback infobar back to where it started; the first
// public-gateway page seen in ask mode offers to make the browser the
// system's handler of ipfs:// and ipns://.
//
// One per tab of a profile with an IPFS service. Lives on the UI thread;
// DNSLink answers and infobar buttons hold weak pointers and do nothing
// once the helper is gone.
#ifndef BROWSER_IPFS_IPFS_TAB_HELPER_H_
#define BROWSER_IPFS_IPFS_TAB_HELPER_H_

#include <memory>
#include <optional>
#include <string>

#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "browser/ipfs/import/ipfs_import_controller.h"
#include "components/ipfs/ipfs_utils.h"
#include "components/prefs/pref_change_registrar.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/browser/web_contents_user_data.h"
#include "url/gurl.h"

class PrefService;
class ZelkoGlobalInfobarService;

namespace ipfs {

class IpfsHostResolver;

// Navigation user data of the helper's own loads.
inline constexpr char kIpfsFallbackOriginalUrlKey[] = "ipfs-fallback-original-url";
inline constexpr char kIpfsFallbackBlockRedirectKey[] =
    "ipfs-fallback-block-redirect-for-nav-entry-id";
inline constexpr char kIpfsCompanionEnabledPref[] = "zelko.ipfs_companion_enabled";

class IpfsTabHelper : public content::WebContentsObserver,
                      public IpfsImportController,
                      public content::WebContentsUserData<IpfsTabHelper> {
 public:
  // Attaches a helper when the tab's profile has an IPFS service; true
  // when the tab has one afterwards.
  static bool MaybeCreateForWebContents(content::WebContents* web_contents);

  IpfsTabHelper(const IpfsTabHelper&) = delete;
  IpfsTabHelper& operator=(const IpfsTabHelper&) = delete;
  ~IpfsTabHelper() override;

  // The address the location bar offers for the current page: the
  // resolved IPFS address with the page's query and fragment; empty when
  // the page has none.
  GURL GetIpfsResolvedURL() const;

  // The promotion infobar's answer: opens `url` in place of the page.
  void OpenIpfsResolvedURL(const GURL& url);
  // The fallback infobar's answer: back to `url`, not redirected again.
  void FallbackToOriginalURL(const GURL& url);

  IpfsHostResolver* host_resolver_for_testing() { return resolver_.get(); }

  // content::WebContentsObserver:
  void DidFinishNavigation(content::NavigationHandle* handle) override;

 private:
  friend class content::WebContentsUserData<IpfsTabHelper>;
  explicit IpfsTabHelper(content::WebContents* web_contents);

  bool IsResolveMethod(IpfsResolveMethod method) const;
  bool IsAutoRedirectEnabled() const;
  // The page's gateway source (step: gateway source), none for pages on
  // the node's API, the active gateway or a localhost name.
  std::optional<GURL> GatewaySourceOf(const GURL& url) const;
  void CheckDNSLinkRecord(const GURL& url, std::optional<std::string> header, bool blocked);
  void HostResolvedCallback(const GURL& page_url, const GURL& url,
                            const std::optional<std::string>& header, bool blocked,
                            const std::string& host, const std::optional<std::string>& dnslink);
  void UpdateDnsLinkButtonState();
  void UpdateLocationBar();
  bool CanResolveURL(const GURL& url) const;
  void LoadUrl(const GURL& url);
  void StartRedirection(const GURL& page_url, const GURL& url);
  void ShowAlwaysStartInfobar();
  void SetupIpfsProtocolHandler(const std::string& scheme);
  void OnPromoAnswered(bool enable_auto_redirect);
  GURL CurrentPageURL() const;

  PrefService* const prefs_;
  PrefChangeRegistrar pref_change_registrar_;
  ZelkoGlobalInfobarService* const global_infobar_service_;
  GURL resolved_ipfs_url_;
  std::unique_ptr<IpfsHostResolver> resolver_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<IpfsTabHelper> weak_factory_{this};

 public:
  WEB_CONTENTS_USER_DATA_KEY_DECL();
};

}  // namespace ipfs

#endif  // BROWSER_IPFS_IPFS_TAB_HELPER_H_
