// The product's utility-process client. Its services (the importer, IPFS and
// the wallet utilities) register here as their subsystems land.
#ifndef UTILITY_ZELKO_CONTENT_UTILITY_CLIENT_H_
#define UTILITY_ZELKO_CONTENT_UTILITY_CLIENT_H_

#include "content/public/utility/content_utility_client.h"

class ZelkoContentUtilityClient : public content::ContentUtilityClient {
 public:
  ZelkoContentUtilityClient() = default;
  ~ZelkoContentUtilityClient() override = default;

  // content::ContentUtilityClient:
  void RegisterMainThreadServices(mojo::ServiceFactory& services) override;
};

#endif  // UTILITY_ZELKO_CONTENT_UTILITY_CLIENT_H_
