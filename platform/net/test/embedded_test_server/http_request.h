// A request as the embedded test server received it.
#ifndef NET_TEST_EMBEDDED_TEST_SERVER_HTTP_REQUEST_H_
#define NET_TEST_EMBEDDED_TEST_SERVER_HTTP_REQUEST_H_

#include <map>
#include <string>
#include <vector>

#include "base/strings/string_util.h"
#include "url/gurl.h"

namespace net::test_server {

enum Method {
  METHOD_UNKNOWN,
  METHOD_GET,
  METHOD_HEAD,
  METHOD_POST,
  METHOD_PUT,
  METHOD_DELETE,
  METHOD_PATCH,
  METHOD_CONNECT,
  METHOD_OPTIONS,
};

struct HttpRequest {
  struct CaseInsensitiveStringComparator {
    bool operator()(const std::string& a, const std::string& b) const {
      return base::CompareCaseInsensitiveASCII(a, b) < 0;
    }
  };
  using HeaderMap = std::map<std::string, std::string, CaseInsensitiveStringComparator>;

  HttpRequest();
  HttpRequest(const HttpRequest&);
  ~HttpRequest();

  // The full URL of the request.
  GURL GetURL() const { return base_url.Resolve(relative_url); }

  // The Host header's name without its port, then the path and query:
  // "a.test/api?x=1" (what tests key their request logs by, since loopback
  // servers answer several host names on one port).
  std::string HostAndPath() const {
    auto host = headers.find("Host");
    const std::string name = host == headers.end() ? "" : host->second;
    return name.substr(0, name.find(':')) + relative_url;
  }

  // Path and query, e.g. "/api?x=1".
  std::string relative_url;
  GURL base_url;
  Method method = METHOD_UNKNOWN;
  std::string method_string;
  // The header lines as received.
  std::string all_headers;
  HeaderMap headers;
  std::string content;
  bool has_content = false;
  // A multipart/form-data body, as the server's parser read it into its
  // parts (by name: the parser keeps no other order); `content` is then
  // empty.
  struct FormPart {
    std::string name;
    std::string filename;
    std::string content_type;
    std::string content;
  };
  std::vector<FormPart> form_parts;
};

}  // namespace net::test_server

#endif  // NET_TEST_EMBEDDED_TEST_SERVER_HTTP_REQUEST_H_
