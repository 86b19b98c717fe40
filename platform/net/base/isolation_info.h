// What a request's shared network state (connections, caches, cookies of
// partitioned kinds) is keyed by: the top-level frame's site and the
// requesting frame's origin. Browser-side loaders that know the frame give
// it with their requests (as trusted parameters); renderers cannot.
#ifndef NET_BASE_ISOLATION_INFO_H_
#define NET_BASE_ISOLATION_INFO_H_

#include <optional>
#include <string>

#include "url/gurl.h"
#include "url/origin.h"

namespace net {

// The top-level site a request's network state is partitioned under;
// empty for a request without one.
class NetworkAnonymizationKey {
 public:
  NetworkAnonymizationKey() = default;
  // The site ("scheme://registrable domain", or the host where there is
  // none) of `top_frame_origin`; empty for an opaque origin.
  static NetworkAnonymizationKey CreateFromTopFrameOrigin(const url::Origin& top_frame_origin);

  bool IsEmpty() const { return !top_frame_site_.has_value(); }
  const std::optional<std::string>& top_frame_site() const { return top_frame_site_; }
  std::string ToDebugString() const { return top_frame_site_.value_or("null"); }

  bool operator==(const NetworkAnonymizationKey&) const = default;

 private:
  std::optional<std::string> top_frame_site_;
};

class IsolationInfo {
 public:
  enum class RequestType { kMainFrame, kSubFrame, kOther };

  IsolationInfo() = default;
  static IsolationInfo Create(RequestType request_type, const url::Origin& top_frame_origin,
                              const url::Origin& frame_origin, const GURL& site_for_cookies);

  // The isolation of the same request after a redirect to `new_origin`: a
  // main frame is its own top frame again; a sub-frame keeps its top frame;
  // anything else keeps everything.
  IsolationInfo CreateForRedirect(const url::Origin& new_origin) const;

  RequestType request_type() const { return request_type_; }
  const std::optional<url::Origin>& top_frame_origin() const { return top_frame_origin_; }
  const std::optional<url::Origin>& frame_origin() const { return frame_origin_; }
  const GURL& site_for_cookies() const { return site_for_cookies_; }
  const NetworkAnonymizationKey& network_anonymization_key() const {
    return network_anonymization_key_;
  }

 private:
  RequestType request_type_ = RequestType::kOther;
  std::optional<url::Origin> top_frame_origin_;
  std::optional<url::Origin> frame_origin_;
  GURL site_for_cookies_;
  NetworkAnonymizationKey network_anonymization_key_;
};

}  // namespace net

#endif  // NET_BASE_ISOLATION_INFO_H_
