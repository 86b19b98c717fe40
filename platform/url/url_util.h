// Scheme registry and small helpers over canonical URL parts.
//
// The "special" schemes of the URL standard (http, https, ws, wss, ftp,
// file) are always standard. The embedder may register further standard
// schemes at start-up (for its own page schemes); those are parsed with an
// authority, a canonical domain host and a normalised path, and their origins
// are tuples. Registration is process-wide and meant for start-up; lookups are
// thread-safe.
#ifndef URL_URL_UTIL_H_
#define URL_URL_UTIL_H_

#include <optional>
#include <string>
#include <string_view>

namespace url {

// True for the special schemes and for schemes registered below. `scheme`
// must be lower case.
bool IsStandardScheme(std::string_view scheme);

// Registers `scheme` (lower-case letters, digits, "+", "-", ".") as standard.
// Returns false when the text is not a valid scheme name.
[[nodiscard]] bool AddStandardScheme(std::string_view scheme);

// Removes every scheme added by AddStandardScheme (for tests).
void ClearAddedStandardSchemesForTesting();

// The default port of a scheme, or PORT_UNSPECIFIED when it has none.
int DefaultPortForScheme(std::string_view scheme);

// True when `canonical_host` equals `canonical_domain` or ends with "." and
// `canonical_domain`. ASCII case is ignored and one trailing dot on either
// side is not significant. An empty domain never matches.
bool DomainIs(std::string_view canonical_host,
              std::string_view canonical_domain);

// Canonicalises a host as it would be in a URL of a special scheme: IDNA to
// ASCII, lower case, IPv4 forms to dotted decimal, IPv6 in brackets to its
// compressed form. Returns nothing when the host is not valid.
std::optional<std::string> CanonicalizeHost(std::string_view host);

// True when `canonical_host` is an IPv4 literal or a bracketed IPv6 literal.
bool HostIsIPAddress(std::string_view canonical_host);

}  // namespace url

#endif  // URL_URL_UTIL_H_
