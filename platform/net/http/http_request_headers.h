// The header lines of an HTTP request, in the order they were set. Names are
// compared without regard to ASCII case; setting a name again replaces its
// value in place.
//
// Value type; copyable; thread-compatible.
#ifndef NET_HTTP_HTTP_REQUEST_HEADERS_H_
#define NET_HTTP_HTTP_REQUEST_HEADERS_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace net {

class HttpRequestHeaders {
 public:
  struct HeaderKeyValuePair {
    std::string key;
    std::string value;
    friend bool operator==(const HeaderKeyValuePair&, const HeaderKeyValuePair&) = default;
  };
  using HeaderVector = std::vector<HeaderKeyValuePair>;

  static constexpr char kGetMethod[] = "GET";
  static constexpr char kHeadMethod[] = "HEAD";
  static constexpr char kPostMethod[] = "POST";
  static constexpr char kPutMethod[] = "PUT";
  static constexpr char kDeleteMethod[] = "DELETE";
  static constexpr char kOptionsMethod[] = "OPTIONS";
  static constexpr char kPatchMethod[] = "PATCH";

  static constexpr char kAccept[] = "Accept";
  static constexpr char kAcceptEncoding[] = "Accept-Encoding";
  static constexpr char kAcceptLanguage[] = "Accept-Language";
  static constexpr char kAuthorization[] = "Authorization";
  static constexpr char kCacheControl[] = "Cache-Control";
  static constexpr char kConnection[] = "Connection";
  static constexpr char kContentLength[] = "Content-Length";
  static constexpr char kContentType[] = "Content-Type";
  static constexpr char kCookie[] = "Cookie";
  static constexpr char kHost[] = "Host";
  static constexpr char kOrigin[] = "Origin";
  static constexpr char kPragma[] = "Pragma";
  static constexpr char kRange[] = "Range";
  static constexpr char kReferer[] = "Referer";
  static constexpr char kUserAgent[] = "User-Agent";

  HttpRequestHeaders();
  HttpRequestHeaders(const HttpRequestHeaders&);
  HttpRequestHeaders(HttpRequestHeaders&&) noexcept;
  HttpRequestHeaders& operator=(const HttpRequestHeaders&);
  HttpRequestHeaders& operator=(HttpRequestHeaders&&) noexcept;
  ~HttpRequestHeaders();

  bool IsEmpty() const { return headers_.empty(); }
  bool HasHeader(std::string_view key) const;
  std::optional<std::string> GetHeader(std::string_view key) const;

  // Sets `key` to `value`. A name that is not a token or a value holding
  // CR, LF or NUL is refused (returns false, nothing changes): such input
  // would smuggle extra header lines into the request.
  bool SetHeader(std::string_view key, std::string_view value);
  bool SetHeaderIfMissing(std::string_view key, std::string_view value);
  void RemoveHeader(std::string_view key);
  void Clear() { headers_.clear(); }

  // Sets every header of `other` here.
  void MergeFrom(const HttpRequestHeaders& other);

  // "Name: value\r\n" per header, then "\r\n".
  std::string ToString() const;

  const HeaderVector& GetHeaderVector() const { return headers_; }

  friend bool operator==(const HttpRequestHeaders&, const HttpRequestHeaders&) = default;

 private:
  HeaderVector::iterator Find(std::string_view key);
  HeaderVector::const_iterator Find(std::string_view key) const;

  HeaderVector headers_;
};

}  // namespace net

#endif  // NET_HTTP_HTTP_REQUEST_HEADERS_H_
