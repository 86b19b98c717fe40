// User-agent client hints: what a request tells a site about the browser.
// Every request to a potentially trustworthy URL carries the low-entropy
// hints (the brand list with major versions, whether mobile, the
// platform); a site that asks with an "Accept-CH" response header on a
// top-level document also gets the high-entropy hints it names (full
// versions, platform version, architecture, bitness, model) on its own
// later requests. The values are the content browser client's
// (GetUserAgentMetadata); the opt-ins are kept in memory per context.
//
// UI thread.
#ifndef CONTENT_BROWSER_CLIENT_HINTS_CLIENT_HINTS_H_
#define CONTENT_BROWSER_CLIENT_HINTS_CLIENT_HINTS_H_

#include <string>
#include <vector>

class GURL;

namespace net {
class HttpRequestHeaders;
class HttpResponseHeaders;
}

namespace url {
class Origin;
}

namespace content {

class BrowserContext;
struct UserAgentBrandVersion;

class ClientHints {
 public:
  ClientHints() = delete;

  // Adds the hints a request to `url` from a page of `top_frame_origin`
  // carries in `context` (none for a URL that is not trustworthy).
  static void AddRequestHeaders(BrowserContext* context, const GURL& url,
                                const url::Origin& top_frame_origin,
                                net::HttpRequestHeaders* headers);
  // A top-level document's response: its "Accept-CH" names the hints its
  // origin wants from now on (an empty one withdraws them).
  static void PersistAcceptCH(BrowserContext* context, const GURL& url,
                              const net::HttpResponseHeaders& headers);

  // A brand list as its header writes it: "brand";v="version", ...
  static std::string SerializeBrandList(
      const std::vector<UserAgentBrandVersion>& brands);
};

}  // namespace content

#endif  // CONTENT_BROWSER_CLIENT_HINTS_CLIENT_HINTS_H_
