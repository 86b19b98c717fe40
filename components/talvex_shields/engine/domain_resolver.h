// The registrable-domain resolver that the browser side installs for the
// engine, and the page-URL parser that uses it.
#ifndef COMPONENTS_TALVEX_SHIELDS_ENGINE_DOMAIN_RESOLVER_H_
#define COMPONENTS_TALVEX_SHIELDS_ENGINE_DOMAIN_RESOLVER_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace adblock {

// Byte range of a host's registrable domain inside the host text. An empty
// range at the host's end means it has none.
struct DomainRange {
  uint32_t start = 0;
  uint32_t end = 0;
};

class DomainResolver {
 public:
  virtual ~DomainResolver() = default;
  // Never fails; must return start <= end <= host.size().
  virtual DomainRange GetHostDomain(std::string_view host) const = 0;
};

// Installs `resolver` process-wide when none is installed yet (thread-safe,
// once, never undone) and returns nothing; otherwise hands it back.
[[nodiscard]] std::unique_ptr<DomainResolver> install_domain_resolver(
    std::unique_ptr<DomainResolver> resolver);
// The installed resolver, or null.
const DomainResolver* installed_domain_resolver();

// A page URL's serialization with the offsets of its host and, relative to
// the host, of the host's registrable domain.
struct ParsedPageUrl {
  std::string url;
  size_t host_start = 0;
  size_t host_end = 0;
  DomainRange domain;

  std::string_view host() const {
    return std::string_view(url).substr(host_start, host_end - host_start);
  }
  std::string_view domain_text() const {
    return host().substr(domain.start, domain.end - domain.start);
  }
};

// Parses the scheme and authority of `url` as the URL standard's basic
// parser does (special schemes, user information, port, IDNA host); nothing
// for text without a scheme, for "file" URLs and for invalid hosts. The
// registrable domain comes from `resolver` (the installed one when null;
// with none, the whole host is taken as its own registrable domain).
[[nodiscard]] std::optional<ParsedPageUrl> parse_page_url(
    std::string_view url, const DomainResolver* resolver = nullptr);

}  // namespace adblock

#endif  // COMPONENTS_TALVEX_SHIELDS_ENGINE_DOMAIN_RESOLVER_H_
