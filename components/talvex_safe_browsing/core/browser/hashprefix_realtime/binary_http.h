// Known-length binary HTTP messages, the inner messages of oblivious HTTP:
// a request (method, scheme, authority, path, content) and a response
// (status and content). Fields are not carried; reading skips them.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_HASHPREFIX_REALTIME_BINARY_HTTP_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_HASHPREFIX_REALTIME_BINARY_HTTP_H_

#include <optional>
#include <string>
#include <string_view>

namespace talvex_safe_browsing::bhttp {

struct Request {
  std::string method;
  std::string scheme;
  std::string authority;
  std::string path;
  std::string content;
};

struct Response {
  int status = 0;
  std::string content;
};

std::string EncodeRequest(const Request& request);
std::string EncodeResponse(const Response& response);
// None for anything that is not one well-formed message of that kind.
std::optional<Request> DecodeRequest(std::string_view bytes);
std::optional<Response> DecodeResponse(std::string_view bytes);

}  // namespace talvex_safe_browsing::bhttp

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_HASHPREFIX_REALTIME_BINARY_HTTP_H_
