/*
 * Builds the values that network state is partitioned by. Create stores the frame origins and
 * derives the key from the top frame's origin; CreateForRedirect goes through Create again for
 * frames, so key and origin stay in step.
 */
#include "net/base/isolation_info.h"

#include "net/base/registry_controlled_domains/registry_controlled_domain.h"

namespace net {

// static
NetworkAnonymizationKey NetworkAnonymizationKey::CreateFromTopFrameOrigin(
    const url::Origin& top_frame_origin) {
  NetworkAnonymizationKey key;
  if (top_frame_origin.opaque()) {
    return key;
  }
  std::string domain = registry_controlled_domains::GetDomainAndRegistry(
      top_frame_origin.host(), registry_controlled_domains::INCLUDE_PRIVATE_REGISTRIES);
  if (domain.empty()) {
    // IP addresses, single-label hosts such as localhost, and bare registries have no registrable
    // domain, so the host itself stands in.
    domain = top_frame_origin.host();
  }
  key.top_frame_site_ = top_frame_origin.scheme() + "://" + domain;
  return key;
}

// static
IsolationInfo IsolationInfo::Create(RequestType request_type, const url::Origin& top_frame_origin,
                                    const url::Origin& frame_origin,
                                    const GURL& site_for_cookies) {
  IsolationInfo info;
  info.request_type_ = request_type;
  info.top_frame_origin_ = top_frame_origin;
  info.frame_origin_ = frame_origin;
  info.site_for_cookies_ = site_for_cookies;
  info.network_anonymization_key_ =
      NetworkAnonymizationKey::CreateFromTopFrameOrigin(top_frame_origin);
  return info;
}

IsolationInfo IsolationInfo::CreateForRedirect(const url::Origin& new_origin) const {
  switch (request_type_) {
    case RequestType::kMainFrame:
      return Create(RequestType::kMainFrame, new_origin, new_origin, new_origin.GetURL());
    case RequestType::kSubFrame:
      // Without a stored top frame origin an opaque one is passed on, which leaves the key empty.
      return Create(RequestType::kSubFrame, top_frame_origin_.value_or(url::Origin()), new_origin,
                    site_for_cookies_);
    case RequestType::kOther:
      return *this;
  }
  return *this;
}

}  // namespace net
