/*
 * Parses a response's header block into a status line and an ordered list of name and value pairs,
 * then answers queries from that list. Repeated names stay as separate lines, and each accessor
 * picks its own view of them: the values joined, the last line only, or the single items between
 * commas. Parsing is lenient and skips what it can't read, whereas AddHeader and SetHeader refuse
 * invalid input. Names are matched by a linear scan each time, so edits need no index to be
 * updated.
 */
#include "net/http/http_response_headers.h"

#include <algorithm>

#include "base/strings/string_util.h"
#include "net/http/http_util.h"

namespace net {
namespace {

// The returned views point into `raw`, which must outlive them.
std::vector<std::string_view> SplitLines(std::string_view raw) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i <= raw.size(); ++i) {
    // Running to i == raw.size() closes a last line that has no terminator: "a\r\nb" gives "a" and
    // "b". Empty input gives one empty line.
    if (i == raw.size() || raw[i] == '\n' || raw[i] == '\0') {
      std::string_view line = raw.substr(start, i - start);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      lines.push_back(line);
      start = i + 1;
    }
  }
  return lines;
}

}  // namespace

HttpResponseHeaders::HttpResponseHeaders(std::string_view raw_headers) {
  std::vector<std::string_view> lines = SplitLines(raw_headers);
  size_t first_header = 0;
  // If the first line is no status line, it is parsed as a header instead and the default status
  // members stand.
  if (!lines.empty() && ParseStatusLine(lines[0])) {
    first_header = 1;
    has_valid_status_line_ = true;
  }
  for (size_t i = first_header; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    if (line.empty()) {
      // The empty line ends the header block.
      if (i == 0) continue;
      break;
    }
    // With no header stored yet there is nothing to continue, so an indented line is then parsed
    // as a header of its own.
    if ((line.front() == ' ' || line.front() == '\t') && !lines_.empty()) {
      // A folded line continues the previous value.
      const std::string_view continuation = HttpUtil::TrimLWS(line);
      if (!continuation.empty()) {
        // The line break and indentation become one space: "A: x" followed by "  y" is stored as
        // "x y". A continuation after an empty value gets no leading space.
        if (!lines_.back().second.empty()) lines_.back().second += " ";
        lines_.back().second += std::string(continuation);
      }
      continue;
    }
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view name = HttpUtil::TrimLWS(line.substr(0, colon));
    if (!HttpUtil::IsValidHeaderName(name)) continue;
    lines_.emplace_back(std::string(name),
                        std::string(HttpUtil::TrimLWS(line.substr(colon + 1))));
  }
}

HttpResponseHeaders::~HttpResponseHeaders() = default;

scoped_refptr<HttpResponseHeaders> HttpResponseHeaders::TryToCreate(
    std::string_view raw_headers) {
  auto headers = base::MakeRefCounted<HttpResponseHeaders>(raw_headers);
  // The constructor falls back to defaults and can't report failure, so the flag it sets is what
  // tells a parsed status from a default one.
  if (!headers->has_valid_status_line_) return nullptr;
  return headers;
}

// The members are assigned only at the end, once the whole line has been accepted. A refused line
// thus leaves the earlier status intact, which the constructor and ReplaceStatusLine both depend
// on.
bool HttpResponseHeaders::ParseStatusLine(std::string_view line) {
  // "HTTP/1.1 200 OK": the version, a three-digit code, and the reason.
  if (line.size() < 5 || !base::EqualsCaseInsensitiveASCII(line.substr(0, 5), "HTTP/")) {
    return false;
  }
  const size_t version_end = line.find(' ');
  std::string version(line.substr(0, version_end));
  // The prefix matched in any case, so "http/1.1" is stored as "HTTP/1.1".
  version.replace(0, 4, "HTTP");
  int code = 200;
  std::string text = "OK";
  if (version_end != std::string_view::npos) {
    std::string_view rest = HttpUtil::TrimLWS(line.substr(version_end + 1));
    size_t digits = 0;
    while (digits < rest.size() && base::IsAsciiDigit(rest[digits])) ++digits;
    // The run of digits must be exactly three long: "20" and "2000" are both refused. This also
    // makes the indexing of rest[0] to rest[2] valid.
    if (digits != 3) return false;
    code = (rest[0] - '0') * 100 + (rest[1] - '0') * 10 + (rest[2] - '0');
    text = std::string(HttpUtil::TrimLWS(rest.substr(3)));
  } else {
    return false;
  }
  http_version_ = std::move(version);
  response_code_ = code;
  status_text_ = std::move(text);
  return true;
}

std::string HttpResponseHeaders::GetStatusLine() const {
  // Always three digits, as parsed.
  std::string code = std::to_string(response_code_);
  // A code received as "007" is stored as 7 and gets its two zeros back here. The min keeps the
  // unsigned subtraction from wrapping.
  code.insert(0, 3 - std::min<size_t>(3, code.size()), '0');
  std::string line = http_version_ + " " + code;
  if (!status_text_.empty()) line += " " + status_text_;
  return line;
}

void HttpResponseHeaders::ReplaceStatusLine(std::string_view new_status) {
  // A malformed `new_status` is ignored without notice, and the old status line stays. The header
  // lines are not touched either way.
  ParseStatusLine(new_status);
}

// Lines are joined whole and in order: "A: 1" and "A: 2" give "1, 2". A header present with an
// empty value gives an empty string, not nullopt.
std::optional<std::string> HttpResponseHeaders::GetNormalizedHeader(std::string_view name) const {
  std::optional<std::string> result;
  for (const auto& [line_name, value] : lines_) {
    if (!base::EqualsCaseInsensitiveASCII(line_name, name)) continue;
    if (result) {
      *result += ", " + value;
    } else {
      result = value;
    }
  }
  return result;
}

std::optional<std::string> HttpResponseHeaders::LastValue(std::string_view name) const {
  // The search runs backwards, so the last of several lines with the same name decides.
  for (auto it = lines_.rbegin(); it != lines_.rend(); ++it) {
    if (base::EqualsCaseInsensitiveASCII(it->first, name)) return it->second;
  }
  return std::nullopt;
}

bool HttpResponseHeaders::HasHeader(std::string_view name) const {
  return LastValue(name).has_value();
}

bool HttpResponseHeaders::HasHeaderValue(std::string_view name, std::string_view value) const {
  size_t iter = 0;
  while (std::optional<std::string_view> v = EnumerateHeader(&iter, name)) {
    // The whole item must match: "a;q=1" is not equal to "a".
    if (base::EqualsCaseInsensitiveASCII(*v, value)) return true;
  }
  return false;
}

bool HttpResponseHeaders::EnumerateHeaderLines(size_t* iter, std::string* name,
                                               std::string* value) const {
  // At the end, `name` and `value` keep what they held. `iter` is an index into the lines, so
  // removing lines during a walk shifts what it points to.
  if (*iter >= lines_.size()) return false;
  *name = lines_[*iter].first;
  *value = lines_[*iter].second;
  ++*iter;
  return true;
}

// Each call recounts from the first line until it reaches item `*iter`. With "A: x, y" and "A: z",
// the values 0, 1 and 2 give x, y and z, and 3 gives nullopt. The returned view points into the
// stored line, so it must not be used after the headers are changed.
std::optional<std::string_view> HttpResponseHeaders::EnumerateHeader(
    size_t* iter, std::string_view name) const {
  // `iter` counts values across the comma-separated lists of every line.
  size_t index = 0;
  for (const auto& [line_name, line_value] : lines_) {
    if (!base::EqualsCaseInsensitiveASCII(line_name, name)) continue;
    std::string_view rest = line_value;
    while (true) {
      const size_t comma = rest.find(',');
      const std::string_view item = HttpUtil::TrimLWS(rest.substr(0, comma));
      if (index++ == *iter) {
        ++*iter;
        // The item can be empty, as the middle one in "a,,b" is. Callers must therefore test the
        // optional, not the text, to find the end.
        return item;
      }
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
  }
  return std::nullopt;
}

bool HttpResponseHeaders::AddHeader(std::string_view name, std::string_view value) {
  if (!HttpUtil::IsValidHeaderName(name) || !HttpUtil::IsValidHeaderValue(value)) return false;
  lines_.emplace_back(std::string(name), std::string(HttpUtil::TrimLWS(value)));
  return true;
}

bool HttpResponseHeaders::SetHeader(std::string_view name, std::string_view value) {
  // Checked before the removal, although AddHeader checks again, so that a refused value doesn't
  // cost the existing lines.
  if (!HttpUtil::IsValidHeaderName(name) || !HttpUtil::IsValidHeaderValue(value)) return false;
  RemoveHeader(name);
  return AddHeader(name, value);
}

void HttpResponseHeaders::RemoveHeader(std::string_view name) {
  std::erase_if(lines_, [name](const auto& line) {
    return base::EqualsCaseInsensitiveASCII(line.first, name);
  });
}

// `value` is compared with the full stored line, not with its items: removing "b" leaves a line
// "a, b" in place.
void HttpResponseHeaders::RemoveHeaderLine(std::string_view name, std::string_view value) {
  std::erase_if(lines_, [name, value](const auto& line) {
    return base::EqualsCaseInsensitiveASCII(line.first, name) &&
           base::EqualsCaseInsensitiveASCII(line.second, value);
  });
}

bool HttpResponseHeaders::GetMimeTypeAndCharset(std::string* mime_type,
                                                std::string* charset) const {
  // Clearing first means that both outputs are empty, not stale, when there is no Content-Type.
  mime_type->clear();
  charset->clear();
  const std::optional<std::string> content_type = LastValue("Content-Type");
  if (!content_type) return false;
  HttpUtil::ParseContentType(*content_type, mime_type, charset);
  return !mime_type->empty();
}

bool HttpResponseHeaders::GetMimeType(std::string* mime_type) const {
  std::string charset;
  return GetMimeTypeAndCharset(mime_type, &charset);
}

bool HttpResponseHeaders::GetCharset(std::string* charset) const {
  std::string mime_type;
  // The result is ignored because success here depends on the charset alone.
  GetMimeTypeAndCharset(&mime_type, charset);
  return !charset->empty();
}

int64_t HttpResponseHeaders::GetContentLength() const {
  const std::optional<std::string> value = LastValue("Content-Length");
  // Eighteen digits stay below the int64_t limit of about 9.22e18, so the loop can't overflow. A
  // nineteen-digit number could.
  if (!value || value->empty() || value->size() > 18) return -1;
  int64_t length = 0;
  for (char c : *value) {
    // Signs, spaces and lists are rejected too: "+5" and "5, 5" both give -1.
    if (!base::IsAsciiDigit(c)) return -1;
    length = length * 10 + (c - '0');
  }
  return length;
}

// Other 3xx codes, such as 300 and 304, don't count as redirects.
bool HttpResponseHeaders::IsRedirectResponseCode(int response_code) {
  return response_code == 301 || response_code == 302 || response_code == 303 ||
         response_code == 307 || response_code == 308;
}

bool HttpResponseHeaders::IsRedirect(std::string* location) const {
  if (!IsRedirectResponseCode(response_code_)) return false;
  const std::optional<std::string> value = LastValue("Location");
  if (!value || value->empty()) return false;
  // `location` may be null when only the answer matters. It is written only on success, with the
  // header's text as received, so a relative reference is not resolved here.
  if (location) *location = *value;
  return true;
}

std::string HttpResponseHeaders::ToString() const {
  std::string out = GetStatusLine() + "\r\n";
  // Repeated names are written as separate lines in stored order, not joined.
  for (const auto& [name, value] : lines_) out += name + ": " + value + "\r\n";
  return out + "\r\n";
}

}  // namespace net
