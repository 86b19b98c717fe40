// One request for the network service: method, URL, headers, load flags,
// credentials mode and body.
//
// Value type; copyable.
#ifndef SERVICES_NETWORK_PUBLIC_CPP_RESOURCE_REQUEST_H_
#define SERVICES_NETWORK_PUBLIC_CPP_RESOURCE_REQUEST_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/files/file_path.h"
#include "base/memory/ref_counted.h"
#include "base/memory/scoped_refptr.h"
#include "net/base/isolation_info.h"
#include "net/base/request_priority.h"
#include "net/http/http_request_headers.h"
#include "net/url_request/referrer_policy.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace network {

namespace mojom {

// Whether cookies and HTTP authentication go with the request.
enum class CredentialsMode {
  kOmit,
  kSameOrigin,
  kInclude,
};

enum class RedirectMode {
  kFollow,
  kError,
  kManual,
};

}  // namespace mojom

// The body of an upload: a sequence of in-memory bytes and ranges of files.
// A file range is read only while the body is sent (see UploadBodyReader),
// so a body may be far larger than what the browser holds in memory; the
// file must still hold the whole range then, or the load fails with
// net::ERR_UPLOAD_FILE_CHANGED.
class ResourceRequestBody : public base::RefCountedThreadSafe<ResourceRequestBody> {
 public:
  struct Element {
    enum class Type { kBytes, kFile };
    Type type = Type::kBytes;
    std::string bytes;  // kBytes
    base::FilePath path;  // kFile: the range [offset, offset + length)
    uint64_t offset = 0;
    uint64_t length = 0;
    // When false, a file that has become a symbolic link by the time the
    // body is sent is refused (net::ERR_UPLOAD_FILE_CHANGED) instead of
    // followed: for files found by a folder walk that left links out.
    bool follow_link = true;
    // When set (with `follow_link` false), `path` must lie below this folder
    // and no component of it below the folder may be a link when the body is
    // sent: a sub-folder swapped for a link after a folder walk is refused
    // (net::ERR_UPLOAD_FILE_CHANGED) instead of sending a file from outside
    // the folder. The folder itself is opened as given.
    base::FilePath no_links_below;
  };

  static scoped_refptr<ResourceRequestBody> CreateFromBytes(std::string_view bytes);

  ResourceRequestBody();
  ResourceRequestBody(const ResourceRequestBody&) = delete;
  ResourceRequestBody& operator=(const ResourceRequestBody&) = delete;

  // Adjacent byte pieces join into one element.
  void AppendBytes(std::string_view bytes);
  void AppendFileRange(const base::FilePath& path, uint64_t offset, uint64_t length,
                       bool follow_link = true,
                       const base::FilePath& no_links_below = base::FilePath());

  const std::vector<Element>& elements() const { return elements_; }
  // Every element's length, in all.
  uint64_t size() const { return size_; }
  bool has_file_ranges() const { return has_file_ranges_; }
  // The whole body of one without file ranges; with file ranges, only their
  // in-memory pieces (read the rest with UploadBodyReader).
  std::string bytes() const;

 private:
  friend class base::RefCountedThreadSafe<ResourceRequestBody>;
  ~ResourceRequestBody();

  std::vector<Element> elements_;
  uint64_t size_ = 0;
  bool has_file_ranges_ = false;
};

struct ResourceRequest {
  // What only the browser may say about a request: the frame it is for.
  struct TrustedParams {
    net::IsolationInfo isolation_info;
  };

  ResourceRequest();
  ResourceRequest(const ResourceRequest&);
  ResourceRequest& operator=(const ResourceRequest&);
  ~ResourceRequest();

  std::string method = net::HttpRequestHeaders::kGetMethod;
  GURL url;
  GURL referrer;
  net::ReferrerPolicy referrer_policy =
      net::ReferrerPolicy::REDUCE_GRANULARITY_ON_TRANSITION_CROSS_ORIGIN;
  // The top-level page's site the request's cookies belong to ("" none).
  GURL site_for_cookies;
  // A main frame's site for cookies follows its redirects.
  bool update_first_party_url_on_redirect = false;
  std::optional<url::Origin> request_initiator;
  // A navigation's request: whether the user's gesture started it, and the
  // URLs that led to it so far (its own first URL last).
  bool has_user_gesture = false;
  std::vector<GURL> navigation_redirect_chain;
  // The origin of the isolated world (an extension's content script) whose
  // script made the request; none for a page's own requests.
  std::optional<url::Origin> isolated_world_origin;
  std::optional<TrustedParams> trusted_params;
  net::HttpRequestHeaders headers;
  int load_flags = 0;
  mojom::CredentialsMode credentials_mode = mojom::CredentialsMode::kInclude;
  mojom::RedirectMode redirect_mode = mojom::RedirectMode::kFollow;
  scoped_refptr<ResourceRequestBody> request_body;
  // The platform's resource type number: 0 main frame, 1 sub frame, other
  // numbers for subresources.
  int resource_type = 0;
  // Ask for the TLS connection's details (URLResponseHead::ssl_info) with
  // an https response.
  bool send_ssl_info = false;
  // Where the request queues for a connection to its host; unset: from
  // `resource_type` (documents, style sheets and fonts first, images and
  // prefetches last).
  std::optional<net::RequestPriority> priority;
  // Where the request may connect. kPublicOnly, for URLs an outside party
  // chose (a name service's gateway list, say), refuses loopback and
  // local-network addresses however the host name resolves, on every hop:
  // ERR_BLOCKED_BY_PRIVATE_NETWORK_ACCESS_CHECKS.
  enum class AddressSpacePolicy { kAny, kPublicOnly };
  AddressSpacePolicy address_space_policy = AddressSpacePolicy::kAny;
  // Asked, on the network's own thread, before each redirect is followed
  // (the requesting document's policy, say); false ends the load with
  // ERR_BLOCKED_BY_CSP before the next hop leaves. Immutable and shared.
  class RedirectCheck {
   public:
    virtual ~RedirectCheck() = default;
    virtual bool MayFollow(const GURL& url) const = 0;
  };
  std::shared_ptr<const RedirectCheck> redirect_check;
};

}  // namespace network

#endif  // SERVICES_NETWORK_PUBLIC_CPP_RESOURCE_REQUEST_H_
