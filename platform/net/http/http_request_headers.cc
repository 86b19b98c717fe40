/*
 * Keeps request headers as a flat list that is searched linearly and holds at most one entry per
 * name. SetHeader upholds that rule: it is the only place that appends, and it validates and looks
 * up the name first. MergeFrom and SetHeaderIfMissing go through it, so their entries meet the
 * same conditions, and ToString can write the list out without further checks.
 */
#include "net/http/http_request_headers.h"

#include <algorithm>

#include "base/logging.h"
#include "base/strings/string_util.h"
#include "net/http/http_util.h"

namespace net {

HttpRequestHeaders::HttpRequestHeaders() = default;
HttpRequestHeaders::HttpRequestHeaders(const HttpRequestHeaders&) = default;
HttpRequestHeaders::HttpRequestHeaders(HttpRequestHeaders&&) noexcept = default;
HttpRequestHeaders& HttpRequestHeaders::operator=(const HttpRequestHeaders&) = default;
HttpRequestHeaders& HttpRequestHeaders::operator=(HttpRequestHeaders&&) noexcept = default;
HttpRequestHeaders::~HttpRequestHeaders() = default;

HttpRequestHeaders::HeaderVector::iterator HttpRequestHeaders::Find(std::string_view key) {
  return std::find_if(headers_.begin(), headers_.end(), [key](const HeaderKeyValuePair& h) {
    return base::EqualsCaseInsensitiveASCII(h.key, key);
  });
}

HttpRequestHeaders::HeaderVector::const_iterator HttpRequestHeaders::Find(
    std::string_view key) const {
  return std::find_if(headers_.begin(), headers_.end(), [key](const HeaderKeyValuePair& h) {
    return base::EqualsCaseInsensitiveASCII(h.key, key);
  });
}

bool HttpRequestHeaders::HasHeader(std::string_view key) const {
  return Find(key) != headers_.end();
}

std::optional<std::string> HttpRequestHeaders::GetHeader(std::string_view key) const {
  auto it = Find(key);
  if (it == headers_.end()) return std::nullopt;
  return it->value;
}

// Both parts are checked before the list is touched. The log line leaves out the name and value,
// which may hold private data.
bool HttpRequestHeaders::SetHeader(std::string_view key, std::string_view value) {
  if (!HttpUtil::IsValidHeaderName(key) || !HttpUtil::IsValidHeaderValue(value)) {
    LOG(ERROR) << "refusing an invalid request header";
    return false;
  }
  auto it = Find(key);
  if (it != headers_.end()) {
    // Only the value changes. The entry keeps its position and the spelling of its first set:
    // "Accept" stays "Accept" after a set of "accept".
    it->value = std::string(value);
  } else {
    headers_.push_back({std::string(key), std::string(value)});
  }
  return true;
}

bool HttpRequestHeaders::SetHeaderIfMissing(std::string_view key, std::string_view value) {
  // True here means the header is present, not that `value` was stored. In this case `value` isn't
  // validated either.
  if (HasHeader(key)) return true;
  return SetHeader(key, value);
}

void HttpRequestHeaders::RemoveHeader(std::string_view key) {
  auto it = Find(key);
  // Erasing one entry is enough because names are unique in the list.
  if (it != headers_.end()) headers_.erase(it);
}

void HttpRequestHeaders::MergeFrom(const HttpRequestHeaders& other) {
  // Values from `other` win, and names new to this list are appended in the order of `other`. The
  // results of SetHeader can be ignored because the entries of `other` passed the same checks when
  // they were set.
  for (const HeaderKeyValuePair& header : other.headers_) SetHeader(header.key, header.value);
}

std::string HttpRequestHeaders::ToString() const {
  std::string out;
  for (const HeaderKeyValuePair& header : headers_) {
    out += header.key + ": " + header.value + "\r\n";
  }
  // With no headers, the result is just the blank line "\r\n".
  return out + "\r\n";
}

}  // namespace net
