// Registrable domains ("eTLD+1") and registries (public suffixes) of hosts,
// over libpsl and the system's public suffix list.
//
// The list is read once, on first use, from the Debian publicsuffix file
// (falling back to libpsl's built-in copy when the file is missing), and is
// immutable afterwards: every function here is thread-safe.
//
// Hosts are canonical (as GURL gives them). IP addresses have no registry.
// A single trailing dot is kept in the results ("example.com." gives
// "example.com."); hosts ending in several dots have no registry.
#ifndef NET_BASE_REGISTRY_CONTROLLED_DOMAINS_REGISTRY_CONTROLLED_DOMAIN_H_
#define NET_BASE_REGISTRY_CONTROLLED_DOMAINS_REGISTRY_CONTROLLED_DOMAIN_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class GURL;
namespace url {
class Origin;
}

namespace net::registry_controlled_domains {

// Whether the private section of the list (rules added by the owners of
// domains, e.g. hosting services) counts as registries.
enum PrivateRegistryFilter {
  EXCLUDE_PRIVATE_REGISTRIES = 0,
  INCLUDE_PRIVATE_REGISTRIES,
};

// Whether a top-level label with no rule counts as a registry.
enum UnknownRegistryFilter {
  EXCLUDE_UNKNOWN_REGISTRIES = 0,
  INCLUDE_UNKNOWN_REGISTRIES,
};

// The registrable domain: the registry plus the label before it, e.g.
// "example.co.uk" for "www.example.co.uk". Unknown top-level labels count as
// registries. Empty when the host is itself a registry, an IP address, has no
// registry, or is not valid.
std::string GetDomainAndRegistry(const GURL& gurl, PrivateRegistryFilter filter);
std::string GetDomainAndRegistry(const url::Origin& origin,
                                 PrivateRegistryFilter filter);
// `host` is canonicalised first.
std::string GetDomainAndRegistry(std::string_view host,
                                 PrivateRegistryFilter filter);

// True when both hosts are equal or have the same non-empty registrable
// domain. Opaque origins and URLs without host never match.
bool SameDomainOrHost(const GURL& gurl1, const GURL& gurl2,
                      PrivateRegistryFilter filter);
bool SameDomainOrHost(const url::Origin& origin1, const url::Origin& origin2,
                      PrivateRegistryFilter filter);
bool SameDomainOrHost(const url::Origin& origin1,
                      const std::optional<url::Origin>& origin2,
                      PrivateRegistryFilter filter);
bool SameDomainOrHost(const GURL& gurl, const url::Origin& origin,
                      PrivateRegistryFilter filter);

// The length in bytes of the registry at the end of the URL's host,
// including one trailing dot. std::string::npos when the URL is invalid or
// has no host; 0 when the host is an IP address, is itself a registry, ends
// in several dots, or has an unknown top-level label and `unknown_filter` is
// EXCLUDE_UNKNOWN_REGISTRIES (with INCLUDE_UNKNOWN_REGISTRIES that label is
// the registry).
size_t GetRegistryLength(const GURL& gurl, UnknownRegistryFilter unknown_filter,
                         PrivateRegistryFilter private_filter);

// As GetRegistryLength, for a host that is canonicalised first
// (std::string::npos when it does not canonicalise).
size_t GetHostRegistryLength(std::string_view host,
                             UnknownRegistryFilter unknown_filter,
                             PrivateRegistryFilter private_filter);

// As GetRegistryLength, for a host that is already canonical.
size_t GetCanonicalHostRegistryLength(std::string_view canon_host,
                                      UnknownRegistryFilter unknown_filter,
                                      PrivateRegistryFilter private_filter);

// True when the host has a registry and at least one label before it.
bool HostHasRegistryControlledDomain(std::string_view host,
                                     UnknownRegistryFilter unknown_filter,
                                     PrivateRegistryFilter private_filter);

}  // namespace net::registry_controlled_domains

#endif  // NET_BASE_REGISTRY_CONTROLLED_DOMAINS_REGISTRY_CONTROLLED_DOMAIN_H_
