/*
 * Reads a refresh string with one index that only moves forward: over the delay, a separator, and
 * then an optional URL with its prefix and quotes. Text that breaks the form, or a URL that does
 * not resolve, gives nullopt; a missing URL leaves the base in place.
 */
#include "renderer/frame/meta_refresh.h"

#include <algorithm>
#include <string>

namespace content {
namespace {

bool IsAsciiWhitespace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}
bool IsAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::optional<MetaRefresh> ParseMetaRefresh(std::string_view input, const GURL& base) {
  size_t at = 0;
  const auto skip_whitespace = [&] {
    while (at < input.size() && IsAsciiWhitespace(input[at])) {
      ++at;
    }
  };
  skip_whitespace();
  // The delay: whole seconds, then any digits and dots, which count for
  // nothing.
  const size_t digits_start = at;
  while (at < input.size() && IsAsciiDigit(input[at])) {
    ++at;
  }
  constexpr int64_t kMaxSeconds = 24 * 60 * 60;
  int64_t seconds = 0;
  if (at == digits_start) {
    // With no digit in front only a dot is let through: ".5" counts as zero seconds, while "-1"
    // does not parse.
    if (at >= input.size() || input[at] != '.') {
      return std::nullopt;
    }
  } else {
    // Stops as soon as the value passes a day, so a long run of digits can't overflow: twenty
    // nines stop at 99999, which is then cut to 86400.
    for (size_t i = digits_start; i < at && seconds <= kMaxSeconds; ++i) {
      seconds = seconds * 10 + (input[i] - '0');
    }
  }
  while (at < input.size() && (IsAsciiDigit(input[at]) || input[at] == '.')) {
    ++at;
  }
  MetaRefresh refresh{base::Seconds(std::min(seconds, kMaxSeconds)), base};
  if (at >= input.size()) {
    return refresh;
  }
  // "5x" ends here, as a delay must be followed by a separator or whitespace.
  if (input[at] != ';' && input[at] != ',' && !IsAsciiWhitespace(input[at])) {
    return std::nullopt;
  }
  skip_whitespace();
  if (at < input.size() && (input[at] == ';' || input[at] == ',')) {
    ++at;
  }
  skip_whitespace();
  if (at >= input.size()) {
    return refresh;
  }
  // "url=" (any case, spaces around "=") may come first; then the URL,
  // perhaps quoted.
  std::string_view url = input.substr(at);
  if (url.size() >= 3 && (url[0] == 'u' || url[0] == 'U') && (url[1] == 'r' || url[1] == 'R') &&
      (url[2] == 'l' || url[2] == 'L')) {
    size_t after = 3;
    while (after < url.size() && IsAsciiWhitespace(url[after])) {
      ++after;
    }
    // Without "=" the letters belong to the URL itself, so "3; urls.html" names a page called
    // urls.html.
    if (after < url.size() && url[after] == '=') {
      ++after;
      while (after < url.size() && IsAsciiWhitespace(url[after])) {
        ++after;
      }
      url = url.substr(after);
    }
  }
  if (!url.empty() && (url[0] == '\'' || url[0] == '"')) {
    const char quote = url[0];
    url = url.substr(1);
    // Text after the closing quote is dropped; with no closing quote the rest of the string is the
    // URL.
    if (const size_t end = url.find(quote); end != std::string_view::npos) {
      url = url.substr(0, end);
    }
  }
  refresh.url = base.Resolve(std::string(url));
  if (!refresh.url.is_valid()) {
    return std::nullopt;
  }
  return refresh;
}

}  // namespace content
