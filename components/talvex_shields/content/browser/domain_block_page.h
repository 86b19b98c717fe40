// The warning a tab shows instead of a page whose whole domain is on the
// ad-block lists, and its buttons: go back, proceed (the tab passes until
// its next response; with "don't warn again" the host gets an exception in
// the user's custom filters), and the box.
//
// Owned by the tab's interstitial helper; UI thread.
#ifndef COMPONENTS_TALVEX_SHIELDS_CONTENT_BROWSER_DOMAIN_BLOCK_PAGE_H_
#define COMPONENTS_TALVEX_SHIELDS_CONTENT_BROWSER_DOMAIN_BLOCK_PAGE_H_

#include <memory>
#include <string>

#include "base/memory/weak_ptr.h"
#include "components/security_interstitials/content/security_interstitial_controller_client.h"
#include "components/security_interstitials/content/security_interstitial_page.h"

namespace zelko_shields {
class FirstPartyEphemeralStorageSwitch;
}

namespace talvex_shields {

class AdBlockCustomFiltersProvider;

class DomainBlockInterstitialClient
    : public security_interstitials::SecurityInterstitialControllerClient {
 public:
  DomainBlockInterstitialClient(content::WebContents* web_contents, const GURL& request_url,
                                AdBlockCustomFiltersProvider* custom_filters,
                                zelko_shields::FirstPartyEphemeralStorageSwitch* ephemeral_storage,
                                PrefService* prefs, const std::string& locale);
  ~DomainBlockInterstitialClient() override;

  void Proceed() override;
  void set_dont_warn_again(bool value) { dont_warn_again_ = value; }

 private:
  void ReloadTab();

  const GURL request_url_;
  AdBlockCustomFiltersProvider* const custom_filters_;
  zelko_shields::FirstPartyEphemeralStorageSwitch* const ephemeral_storage_;
  bool dont_warn_again_ = false;
  base::WeakPtrFactory<DomainBlockInterstitialClient> weak_factory_{this};
};

class DomainBlockPage : public security_interstitials::SecurityInterstitialPage {
 public:
  static const TypeID kTypeForTesting;

  DomainBlockPage(content::WebContents* web_contents, const GURL& request_url,
                  std::unique_ptr<DomainBlockInterstitialClient> client);
  ~DomainBlockPage() override;

  void CommandReceived(const std::string& command) override;
  TypeID GetTypeForTesting() override { return kTypeForTesting; }

 protected:
  void PopulateInterstitialStrings(base::Value::Dict& load_time_data) override;
};

}  // namespace talvex_shields

#endif  // COMPONENTS_TALVEX_SHIELDS_CONTENT_BROWSER_DOMAIN_BLOCK_PAGE_H_
