// HTTP authentication: a server's (or proxy's) challenge, the credentials
// that answer it, and the session's cache of credentials by protection
// space. Only the Basic scheme is answered; credentials live in memory for
// the session and are never written out or logged.
#ifndef NET_HTTP_HTTP_AUTH_H_
#define NET_HTTP_HTTP_AUTH_H_

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "url/gurl.h"
#include "url/origin.h"

namespace net {

class HttpResponseHeaders;

struct AuthChallengeInfo {
  // 407 from a proxy rather than 401 from the server.
  bool is_proxy = false;
  // Who challenges: the server's (or proxy's) origin.
  url::Origin challenger;
  // "basic", lower-case.
  std::string scheme;
  std::string realm;
  // The challenge as the header gave it.
  std::string challenge;
  // The path of the request that met it.
  std::string path;
};

struct AuthCredentials {
  AuthCredentials() = default;
  AuthCredentials(std::string username, std::string password)
      : username(std::move(username)), password(std::move(password)) {}
  std::string username;
  std::string password;
  friend bool operator==(const AuthCredentials&, const AuthCredentials&) = default;
};

// The Basic challenge of a 401 (WWW-Authenticate) or 407
// (Proxy-Authenticate) answer to `url`: none when the answer is no
// challenge or offers no Basic scheme with a realm.
std::optional<AuthChallengeInfo> ParseBasicChallenge(const GURL& url,
                                                     const HttpResponseHeaders& headers);

// "Basic <base64 of user:password>".
std::string BasicAuthorizationValue(const AuthCredentials& credentials);

// Credentials by protection space (the challenger's origin and realm), for
// the session. Owned by its storage partition; one sequence.
class HttpAuthCache {
 public:
  HttpAuthCache();
  HttpAuthCache(const HttpAuthCache&) = delete;
  HttpAuthCache& operator=(const HttpAuthCache&) = delete;
  ~HttpAuthCache();

  std::optional<AuthCredentials> Lookup(const url::Origin& origin, const std::string& realm) const;
  void Add(const url::Origin& origin, const std::string& realm, const AuthCredentials& credentials);
  void Remove(const url::Origin& origin, const std::string& realm);
  void Clear() { entries_.clear(); }
  size_t size() const { return entries_.size(); }

  // Protection spaces kept at most; the oldest goes first.
  static constexpr size_t kMaxEntries = 256;

 private:
  std::map<std::pair<std::string, std::string>, std::pair<uint64_t, AuthCredentials>> entries_;
  uint64_t next_order_ = 0;
};

}  // namespace net

#endif  // NET_HTTP_HTTP_AUTH_H_
