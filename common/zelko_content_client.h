// The product's content client, in every process: the platform's, with the
// product's addition appended to one of the platform's page resources.
#ifndef COMMON_ZELKO_CONTENT_CLIENT_H_
#define COMMON_ZELKO_CONTENT_CLIENT_H_

#include <string>

#include "content/public/common/content_client.h"

class ZelkoContentClient : public content::ContentClient {
 public:
  // The platform's page resource that carries the product's addition, and
  // the addition (written to read correctly right after it).
  static constexpr int kExtendedPlatformResourceId = 24012;
  static constexpr int kProductAdditionResourceId = 62092;

  // content::ContentClient:
  std::string GetDataResourceBytes(int resource_id) const override;
};

#endif  // COMMON_ZELKO_CONTENT_CLIENT_H_
