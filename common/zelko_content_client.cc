/*
 * Serves resources through the platform's client unchanged, except for one page resource, whose
 * text is followed by the product's addition.
 */
#include "common/zelko_content_client.h"

std::string ZelkoContentClient::GetDataResourceBytes(int resource_id) const {
  if (resource_id != kExtendedPlatformResourceId) {
    return content::ContentClient::GetDataResourceBytes(resource_id);
  }
  // A missing addition leaves the platform's text alone.
  return content::ContentClient::GetDataResourceBytes(kExtendedPlatformResourceId) +
         content::ContentClient::GetDataResourceBytes(kProductAdditionResourceId);
}
