// Shown when the local node fails to start or to answer: its one button
// turns on the automatic fallback and opens the address on the public
// gateway. Owned by the tab's interstitial helper; UI thread.
#ifndef COMPONENTS_IPFS_IPFS_NOT_CONNECTED_PAGE_H_
#define COMPONENTS_IPFS_IPFS_NOT_CONNECTED_PAGE_H_

#include <memory>
#include <string>

#include "components/ipfs/ipfs_interstitial_controller_client.h"
#include "components/security_interstitials/content/security_interstitial_page.h"

namespace ipfs {

class IpfsNotConnectedPage : public security_interstitials::SecurityInterstitialPage {
 public:
  static const TypeID kTypeForTesting;

  IpfsNotConnectedPage(content::WebContents* web_contents, const GURL& request_url,
                       std::unique_ptr<IpfsInterstitialControllerClient> controller);
  ~IpfsNotConnectedPage() override;

  // SecurityInterstitialPage:
  void CommandReceived(const std::string& command) override;
  TypeID GetTypeForTesting() override { return kTypeForTesting; }

 protected:
  void PopulateInterstitialStrings(base::Value::Dict& load_time_data) override;
  std::string GetHTMLTemplate() const override;
};

}  // namespace ipfs

#endif  // COMPONENTS_IPFS_IPFS_NOT_CONNECTED_PAGE_H_
