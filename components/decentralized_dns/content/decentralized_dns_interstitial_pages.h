// The two warning pages of decentralised names, shown in place of the
// navigation that needs the user's decision:
//  - the opt-in page, before the first navigation to a name of a service
//    whose resolve method is still "ask": resolve such names, or not;
//  - the ENS off-chain consent page, when an ENS name can be resolved only
//    through the resolver's gateway and the user has not decided whether
//    gateways may be asked.
// A decision is stored in local state and the tab reloads; the new
// navigation meets a decided setting and is not stopped again.
//
// Owned by the tab's security-interstitial helper; UI thread.
#ifndef COMPONENTS_DECENTRALIZED_DNS_CONTENT_DECENTRALIZED_DNS_INTERSTITIAL_PAGES_H_
#define COMPONENTS_DECENTRALIZED_DNS_CONTENT_DECENTRALIZED_DNS_INTERSTITIAL_PAGES_H_

#include <memory>
#include <string>

#include "base/memory/raw_ptr.h"
#include "components/security_interstitials/content/security_interstitial_controller_client.h"
#include "components/security_interstitials/content/security_interstitial_page.h"

class PrefService;

namespace decentralized_dns {

// What the opt-in page's buttons do: enabled (proceed) or disabled (don't
// proceed) for the service of the request's host, then reload.
class DecentralizedDnsOptInController
    : public security_interstitials::SecurityInterstitialControllerClient {
 public:
  DecentralizedDnsOptInController(content::WebContents* web_contents, const GURL& request_url,
                                  PrefService* user_prefs, PrefService* local_state,
                                  const std::string& locale);
  ~DecentralizedDnsOptInController() override;

  void Proceed() override;
  void DontProceed();

 private:
  void StoreAndReload(int value);

  const GURL request_url_;
  raw_ptr<PrefService> local_state_;
};

// What the consent page's buttons do: off-chain lookups enabled or
// disabled, then reload.
class EnsOffchainConsentController
    : public security_interstitials::SecurityInterstitialControllerClient {
 public:
  EnsOffchainConsentController(content::WebContents* web_contents, const GURL& request_url,
                               PrefService* user_prefs, PrefService* local_state,
                               const std::string& locale);
  ~EnsOffchainConsentController() override;

  void Proceed() override;
  void DontProceed();

 private:
  void StoreAndReload(int value);

  const GURL request_url_;
  raw_ptr<PrefService> local_state_;
};

class DecentralizedDnsOptInPage : public security_interstitials::SecurityInterstitialPage {
 public:
  static const TypeID kTypeForTesting;

  DecentralizedDnsOptInPage(content::WebContents* web_contents, const GURL& request_url,
                            std::unique_ptr<DecentralizedDnsOptInController> controller);
  ~DecentralizedDnsOptInPage() override;

  void CommandReceived(const std::string& command) override;
  TypeID GetTypeForTesting() override { return kTypeForTesting; }

 protected:
  void PopulateInterstitialStrings(base::Value::Dict& load_time_data) override;

 private:
  DecentralizedDnsOptInController* client() const;
};

class EnsOffchainConsentPage : public security_interstitials::SecurityInterstitialPage {
 public:
  static const TypeID kTypeForTesting;

  EnsOffchainConsentPage(content::WebContents* web_contents, const GURL& request_url,
                         std::unique_ptr<EnsOffchainConsentController> controller);
  ~EnsOffchainConsentPage() override;

  void CommandReceived(const std::string& command) override;
  TypeID GetTypeForTesting() override { return kTypeForTesting; }

 protected:
  void PopulateInterstitialStrings(base::Value::Dict& load_time_data) override;

 private:
  EnsOffchainConsentController* client() const;
};

}  // namespace decentralized_dns

#endif  // COMPONENTS_DECENTRALIZED_DNS_CONTENT_DECENTRALIZED_DNS_INTERSTITIAL_PAGES_H_
