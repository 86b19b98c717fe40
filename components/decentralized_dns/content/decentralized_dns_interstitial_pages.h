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

// The buttons of a decision page: proceed and don't proceed each store a
// value in local state, then the tab reloads.
class DecisionController : public security_interstitials::SecurityInterstitialControllerClient {
 public:
  ~DecisionController() override;

  void Proceed() override;
  void DontProceed();

 protected:
  DecisionController(content::WebContents* web_contents, const GURL& request_url,
                     PrefService* user_prefs, PrefService* local_state,
                     const std::string& locale, int proceed_value, int dont_proceed_value);
  // Stores `value`; false when there is nothing to store for the request.
  virtual bool Store(PrefService* local_state, int value) = 0;
  const GURL& request_url() const { return request_url_; }

 private:
  void StoreAndReload(int value);

  const GURL request_url_;
  raw_ptr<PrefService> local_state_;
  const int proceed_value_;
  const int dont_proceed_value_;
};

// The opt-in page's: enabled or disabled for the service of the request's
// host.
class DecentralizedDnsOptInController : public DecisionController {
 public:
  DecentralizedDnsOptInController(content::WebContents* web_contents, const GURL& request_url,
                                  PrefService* user_prefs, PrefService* local_state,
                                  const std::string& locale);

 private:
  bool Store(PrefService* local_state, int value) override;
};

// The consent page's: off-chain lookups enabled or disabled.
class EnsOffchainConsentController : public DecisionController {
 public:
  EnsOffchainConsentController(content::WebContents* web_contents, const GURL& request_url,
                               PrefService* user_prefs, PrefService* local_state,
                               const std::string& locale);

 private:
  bool Store(PrefService* local_state, int value) override;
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
  std::string GetHTMLTemplate() const override;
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
  std::string GetHTMLTemplate() const override;
};

}  // namespace decentralized_dns

#endif  // COMPONENTS_DECENTRALIZED_DNS_CONTENT_DECENTRALIZED_DNS_INTERSTITIAL_PAGES_H_
