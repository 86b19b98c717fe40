/*
 * Answers HTTP Basic challenges in three separate steps that a caller joins up.
 * ParseBasicChallenge turns a 401 or 407 response into an origin and a realm, and those two form
 * the key under which HttpAuthCache keeps credentials. BasicAuthorizationValue then turns the
 * credentials into the header value to send back. The cache is bounded and evicts by the order of
 * Add calls, so a Lookup does not keep an entry alive.
 */
#include "net/http/http_auth.h"

#include "base/base64.h"
#include "base/strings/string_util.h"
#include "net/http/http_response_headers.h"

namespace net {
namespace {

// The value of `name`="..." (or a bare token) in a challenge's parameters.
std::optional<std::string> ChallengeParameter(std::string_view params, std::string_view name) {
  size_t i = 0;
  while (i < params.size()) {
    while (i < params.size() && (params[i] == ' ' || params[i] == ',' || params[i] == '\t')) ++i;
    const size_t key_start = i;
    while (i < params.size() && params[i] != '=' && params[i] != ',' && params[i] != ' ') ++i;
    const std::string_view key = params.substr(key_start, i - key_start);
    while (i < params.size() && params[i] == ' ') ++i;
    // A word without '=' is no parameter. The scan resumes at the next word or comma, so in `foo
    // realm=x` the word foo is passed over and realm is still found.
    if (i >= params.size() || params[i] != '=') {
      continue;
    }
    ++i;
    while (i < params.size() && params[i] == ' ') ++i;
    std::string value;
    if (i < params.size() && params[i] == '"') {
      ++i;
      while (i < params.size() && params[i] != '"') {
        // A backslash makes the next character literal, so `"a\"b"` yields a"b and the inner quote
        // does not end the value.
        if (params[i] == '\\' && i + 1 < params.size()) ++i;
        value += params[i++];
      }
      if (i >= params.size()) {
        return std::nullopt;  // Unterminated: a malformed challenge.
      }
      ++i;
    } else {
      while (i < params.size() && params[i] != ',' && params[i] != ' ') value += params[i++];
    }
    // The name is compared only after the value has been consumed. Text inside another quoted
    // value therefore can't match: `x="realm=y", realm="z"` gives z. The first match wins.
    if (base::EqualsCaseInsensitiveASCII(key, name)) {
      return value;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<AuthChallengeInfo> ParseBasicChallenge(const GURL& url,
                                                     const HttpResponseHeaders& headers) {
  const int code = headers.response_code();
  if ((code != 401 && code != 407) || !url.is_valid()) {
    return std::nullopt;
  }
  const bool proxy = code == 407;
  size_t iter = 0;
  while (std::optional<std::string_view> line = headers.EnumerateHeader(
             &iter, proxy ? "Proxy-Authenticate" : "WWW-Authenticate")) {
    const std::string_view challenge = base::TrimWhitespaceASCII(*line, base::TRIM_ALL);
    // The scheme must be the whole word, so "Basically" is passed over while "BASIC realm=x" is
    // taken.
    if (challenge.size() < 5 || !base::EqualsCaseInsensitiveASCII(challenge.substr(0, 5), "basic") ||
        (challenge.size() > 5 && challenge[5] != ' ')) {
      continue;
    }
    // An empty realm is accepted, since only an absent or malformed one gives nullopt. A rejected
    // item doesn't end the search, and a later Basic challenge may still be used.
    std::optional<std::string> realm = ChallengeParameter(challenge.substr(5), "realm");
    if (!realm || realm->size() > 1024) {
      continue;
    }
    AuthChallengeInfo info;
    info.is_proxy = proxy;
    info.challenger = url::Origin::Create(url);
    info.scheme = "basic";
    info.realm = std::move(*realm);
    info.challenge = std::string(challenge);
    info.path = url.path();
    return info;
  }
  return std::nullopt;
}

// User "a" with password "b" encodes "a:b" and gives "Basic YTpi".
std::string BasicAuthorizationValue(const AuthCredentials& credentials) {
  return "Basic " + base::Base64Encode(credentials.username + ":" + credentials.password);
}

HttpAuthCache::HttpAuthCache() = default;
HttpAuthCache::~HttpAuthCache() = default;

std::optional<AuthCredentials> HttpAuthCache::Lookup(const url::Origin& origin,
                                                     const std::string& realm) const {
  auto it = entries_.find({origin.Serialize(), realm});
  // Opaque origins all serialize to "null", so without this test unrelated ones would share a key.
  if (origin.opaque() || it == entries_.end()) {
    return std::nullopt;
  }
  return it->second.second;
}

void HttpAuthCache::Add(const url::Origin& origin, const std::string& realm,
                        const AuthCredentials& credentials) {
  if (origin.opaque()) {
    return;
  }
  // Adding an existing key replaces its credentials and gives it a new order number, which makes
  // it the newest entry again.
  entries_[{origin.Serialize(), realm}] = {next_order_++, credentials};
  // An Add grows the map by at most one, so at 257 entries one pass removes the lowest order
  // number. The entry just added has the highest number and stays.
  while (entries_.size() > kMaxEntries) {
    auto oldest = entries_.begin();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->second.first < oldest->second.first) oldest = it;
    }
    entries_.erase(oldest);
  }
}

void HttpAuthCache::Remove(const url::Origin& origin, const std::string& realm) {
  entries_.erase({origin.Serialize(), realm});
}

}  // namespace net
