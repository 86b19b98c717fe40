// The controller of the IPFS interstitial pages: proceeding turns on the
// automatic fallback to the public gateway and opens the request there.
// Owned by its page; UI thread.
#ifndef COMPONENTS_IPFS_IPFS_INTERSTITIAL_CONTROLLER_CLIENT_H_
#define COMPONENTS_IPFS_IPFS_INTERSTITIAL_CONTROLLER_CLIENT_H_

#include <string>

#include "components/security_interstitials/content/security_interstitial_controller_client.h"
#include "url/gurl.h"

namespace ipfs {

class IpfsInterstitialControllerClient
    : public security_interstitials::SecurityInterstitialControllerClient {
 public:
  IpfsInterstitialControllerClient(content::WebContents* web_contents, const GURL& request_url,
                                   PrefService* prefs, const std::string& locale);
  ~IpfsInterstitialControllerClient() override;

  void Proceed() override;
  // Opens `url` in this tab, as a link.
  void OpenUrlInCurrentTab(const GURL& url);
  void OpenUrlInNewForegroundTab(const GURL& url);

 private:
  const GURL request_url_;
};

}  // namespace ipfs

#endif  // COMPONENTS_IPFS_IPFS_INTERSTITIAL_CONTROLLER_CLIENT_H_
