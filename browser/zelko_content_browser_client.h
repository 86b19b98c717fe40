// The core layer of the product's content browser client: the product's main
// parts and extra part, and the product's keyed-service factory lists.
#ifndef BROWSER_ZELKO_CONTENT_BROWSER_CLIENT_H_
#define BROWSER_ZELKO_CONTENT_BROWSER_CLIENT_H_

#include "browser/durezevi_content_browser_client.h"

class ZelkoContentBrowserClient : public DurezeviContentBrowserClient {
 public:
  ZelkoContentBrowserClient();
  ~ZelkoContentBrowserClient() override;

  std::unique_ptr<content::BrowserMainParts> CreateBrowserMainParts(
      bool is_integration_test) override;

 protected:
  std::unique_ptr<DurezeviBrowserMainParts> CreateDurezeviBrowserMainParts(
      bool is_integration_test) override;
  void EnsureEmbedderKeyedServiceFactoriesBuilt() override;
};

// The product layer, over the core layer.
class TalvexContentBrowserClient : public ZelkoContentBrowserClient {
 public:
  TalvexContentBrowserClient();
  ~TalvexContentBrowserClient() override;
};

#endif  // BROWSER_ZELKO_CONTENT_BROWSER_CLIENT_H_
