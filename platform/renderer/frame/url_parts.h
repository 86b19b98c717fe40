// The URL standard's API over the platform's URL parser: what a URL object
// and a link (<a>, <area>) read and set of their URL, and the
// application/x-www-form-urlencoded lists of a query or a form's body.
//
// A setter does what the standard's state-override parse of its part
// does: the value is read as that part alone (a host up to its port, a
// port's leading digits, a path with '?' and '#' its own) and put in
// with GURL::ReplaceComponents, whose parse canonicalises it; where the
// value does not fit its part the URL stays as it was (none).
//
// Plain functions of values; any thread.
#ifndef RENDERER_FRAME_URL_PARTS_H_
#define RENDERER_FRAME_URL_PARTS_H_

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "url/gurl.h"

namespace content {

enum class UrlPart {
  kProtocol,
  kUsername,
  kPassword,
  kHost,
  kHostname,
  kPort,
  kPathname,
  kSearch,
  kHash,
};

// `input` against `base` (which must parse itself); none when either
// does not parse.
[[nodiscard]] std::optional<GURL> ParseUrlAgainst(const std::string& input,
                                                  const std::optional<std::string>& base);
// The origin's serialization, "null" for an opaque one (a file URL's
// among them).
std::string UrlOriginOf(const GURL& url);
// The part as the API reads it ("https:", "host:8080", "?q", "#h"; "" for
// an empty query or fragment).
std::string UrlPartOf(const GURL& url, UrlPart part);
// The URL with its part set to `value`; none where it does not fit (the
// URL then stays as it was).
[[nodiscard]] std::optional<GURL> UrlWithPart(const GURL& url, UrlPart part,
                                              std::string_view value);
// What a protocol setter's value names: the scheme (lower case) before its
// first ':', or none where that is no scheme (the parse's failure, which
// a location setter throws for).
[[nodiscard]] std::optional<std::string> SchemeOfProtocol(std::string_view value);
// A URL whose host, hostname and pathname do not change: a non-special one
// whose path does not follow "scheme:" with '/' ("mailto:a@b").
bool UrlHasOpaquePath(const GURL& url);
// A URL whose username, password and port do not change: one with no host
// or an empty one, or a file URL.
bool UrlCannotHaveCredentialsOrPort(const GURL& url);

using FormPairs = std::vector<std::pair<std::string, std::string>>;
// The pairs of `text` ('&'-separated, '+' a space, "%XY" a byte, the bytes
// read as UTF-8 with U+FFFD for what is ill-formed), and the text of
// `pairs`.
FormPairs ParseFormUrlencoded(std::string_view text);
std::string SerializeFormUrlencoded(const FormPairs& pairs);

}  // namespace content

#endif  // RENDERER_FRAME_URL_PARTS_H_
