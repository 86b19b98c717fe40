/*
 * Splits a data URL at its first comma into metadata and body, then decodes the body. The metadata
 * yields the type, the charset and the base64 mark, with defaults for a missing or malformed type
 * and a missing charset. The body is percent-decoded first and base64-decoded only if marked.
 */
#include "net/base/data_url.h"

#include <string_view>
#include <vector>

#include "base/base64.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "net/http/http_util.h"
#include "url/gurl.h"
#include "url/percent_encoding.h"

namespace net {

// static
bool DataURL::Parse(const GURL& url, std::string* mime_type, std::string* charset,
                    std::string* data) {
  if (!url.is_valid() || !url.SchemeIs("data")) {
    return false;
  }
  std::string_view spec = url.spec();
  spec.remove_prefix(std::string_view("data:").size());
  if (size_t hash = spec.find('#'); hash != std::string_view::npos) {
    spec = spec.substr(0, hash);
  }
  const size_t comma = spec.find(',');
  if (comma == std::string_view::npos) {
    return false;
  }
  std::vector<std::string_view> meta =
      base::SplitStringPiece(spec.substr(0, comma), ";", base::TRIM_WHITESPACE,
                             base::SPLIT_WANT_ALL);
  bool base64 = false;
  mime_type->clear();
  charset->clear();
  for (size_t i = 0; i < meta.size(); ++i) {
    std::string_view part = meta[i];
    // The first part is the type even when empty: ";base64" gives an empty type and then the mark,
    // while "base64" alone is read as a malformed type.
    if (i == 0) {
      *mime_type = base::ToLowerASCII(part);
      continue;
    }
    // The mark counts only as the last part; elsewhere it is ignored like an unknown parameter.
    if (i + 1 == meta.size() && base::ToLowerASCII(part) == "base64") {
      base64 = true;
      continue;
    }
    std::string lower = base::ToLowerASCII(part);
    if (lower.starts_with("charset=")) {
      *charset = lower.substr(std::string_view("charset=").size());
    }
  }
  const size_t slash = mime_type->find('/');
  // Both sides of the slash must be non-empty tokens. A replaced type does not discard the charset
  // already read.
  if (slash == std::string::npos || slash == 0 || slash + 1 == mime_type->size() ||
      !HttpUtil::IsToken(std::string_view(*mime_type).substr(0, slash)) ||
      !HttpUtil::IsToken(std::string_view(*mime_type).substr(slash + 1))) {
    *mime_type = "text/plain";
  }
  if (charset->empty()) {
    *charset = "US-ASCII";
  }

  std::string decoded = url::internal::PercentDecode(spec.substr(comma + 1));
  if (!base64) {
    *data = std::move(decoded);
    return true;
  }
  // Whitespace is removed after percent-decoding, so an escaped line break such as %0A is dropped
  // too.
  std::string compact;
  for (char c : decoded) {
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f') {
      compact.push_back(c);
    }
  }
  std::optional<std::vector<uint8_t>> bytes = base::Base64Decode(compact);
  if (!bytes) {
    return false;
  }
  data->assign(bytes->begin(), bytes->end());
  return true;
}

}  // namespace net
