// The status line and header lines of an HTTP response, parsed from the text
// the server sent. Lines may end in "\r\n", "\n" or NUL; folded lines are
// joined; lines without a colon are dropped. Names keep their case as
// received and are compared without regard to ASCII case.
//
// Shared between sequences through scoped_refptr; not thread-safe to modify
// once shared.
#ifndef NET_HTTP_HTTP_RESPONSE_HEADERS_H_
#define NET_HTTP_HTTP_RESPONSE_HEADERS_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/memory/ref_counted.h"
#include "base/memory/scoped_refptr.h"

namespace net {

class HttpResponseHeaders : public base::RefCountedThreadSafe<HttpResponseHeaders> {
 public:
  // Parses `raw_headers`. A missing or malformed status line becomes
  // "HTTP/1.0 200 OK"; a status line without a code gets 200.
  explicit HttpResponseHeaders(std::string_view raw_headers);

  // As the constructor, but nothing when the text has no "HTTP/" status
  // line with a three-digit code.
  static scoped_refptr<HttpResponseHeaders> TryToCreate(std::string_view raw_headers);

  HttpResponseHeaders(const HttpResponseHeaders&) = delete;
  HttpResponseHeaders& operator=(const HttpResponseHeaders&) = delete;

  int response_code() const { return response_code_; }
  // "HTTP/1.1 200 OK".
  std::string GetStatusLine() const;
  // "OK".
  const std::string& GetStatusText() const { return status_text_; }
  // "HTTP/1.1".
  const std::string& GetHttpVersion() const { return http_version_; }
  // Replaces the status line (e.g. "HTTP/1.1 304 Not Modified").
  void ReplaceStatusLine(std::string_view new_status);

  // Every value of `name`, joined with ", "; nothing when absent.
  std::optional<std::string> GetNormalizedHeader(std::string_view name) const;
  bool HasHeader(std::string_view name) const;
  // True when one of the comma-separated values of `name` equals `value`
  // (ASCII case ignored).
  bool HasHeaderValue(std::string_view name, std::string_view value) const;

  // Walks every header line in order. `iter` starts at 0.
  bool EnumerateHeaderLines(size_t* iter, std::string* name, std::string* value) const;
  // Walks the values of one header. `iter` starts at 0.
  std::optional<std::string_view> EnumerateHeader(size_t* iter, std::string_view name) const;

  // Appends a line. Names that are not tokens and values holding CR, LF or
  // NUL are refused (returns false).
  bool AddHeader(std::string_view name, std::string_view value);
  // Removes every line of `name`, then adds one.
  bool SetHeader(std::string_view name, std::string_view value);
  void RemoveHeader(std::string_view name);
  void RemoveHeaderLine(std::string_view name, std::string_view value);

  // From the last Content-Type line, lower-cased; false when there is none.
  bool GetMimeType(std::string* mime_type) const;
  bool GetCharset(std::string* charset) const;
  bool GetMimeTypeAndCharset(std::string* mime_type, std::string* charset) const;

  // The Content-Length value, or -1 when absent or not a number.
  int64_t GetContentLength() const;

  static bool IsRedirectResponseCode(int response_code);
  // True for a redirect status with a Location header, given in `location`.
  bool IsRedirect(std::string* location) const;

  // Status line and headers, each line ending in "\r\n", then "\r\n".
  std::string ToString() const;

 private:
  friend class base::RefCountedThreadSafe<HttpResponseHeaders>;
  ~HttpResponseHeaders();

  bool ParseStatusLine(std::string_view line);
  std::optional<std::string> LastValue(std::string_view name) const;

  std::string http_version_ = "HTTP/1.0";
  int response_code_ = 200;
  std::string status_text_ = "OK";
  std::vector<std::pair<std::string, std::string>> lines_;
  bool has_valid_status_line_ = false;
};

}  // namespace net

#endif  // NET_HTTP_HTTP_RESPONSE_HEADERS_H_
