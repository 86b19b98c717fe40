/*
 * Splits a host into its registry and the rest by asking libpsl for the suffix, then cuts out the
 * registrable domain or compares two of them. The public functions reduce a URL, origin or raw
 * host to a canonical host and pass it inward; IP addresses are turned away before the lookup.
 * Lookups share a process-wide pair of suffix lists and go through a per-thread cache. A length of
 * 0 means no usable registry and std::string::npos means no host, and callers have to tell the two
 * apart.
 */
#include "net/base/registry_controlled_domains/registry_controlled_domain.h"

#include <libpsl.h>

#include <array>
#include <cstdio>
#include <functional>
#include <optional>
#include <cstring>
#include <fstream>
#include <sstream>

#include "base/logging.h"
#include "url/gurl.h"
#include "url/origin.h"
#include "url/url_util.h"

namespace net::registry_controlled_domains {
namespace {

constexpr char kPublicSuffixListPath[] =
    "/usr/share/publicsuffix/public_suffix_list.dat";
constexpr char kPrivateSectionMarker[] = "===BEGIN PRIVATE DOMAINS===";

// The two views of the list: every rule, and the ICANN section alone.
struct SuffixLists {
  const psl_ctx_t* all = nullptr;
  const psl_ctx_t* icann = nullptr;
};

// The static's initialiser runs once while other threads wait for it, so the pointers can be read
// without a lock afterwards. The lists are kept for the life of the process.
const SuffixLists& GetSuffixLists() {
  static const SuffixLists lists = [] {
    SuffixLists loaded;
    std::ifstream file(kPublicSuffixListPath, std::ios::binary);
    std::ostringstream text;
    if (file) text << file.rdbuf();
    const std::string data = text.str();
    if (!data.empty()) {
      loaded.all = psl_load_file(kPublicSuffixListPath);
      // libpsl has no filter for the private section, so the ICANN view is
      // loaded from the part of the file before it.
      size_t private_start = data.find(kPrivateSectionMarker);
      // Without the marker private_start stays npos, substr takes the whole text, and both views
      // hold the same rules.
      if (private_start != std::string::npos) {
        // Cuts at the end of the line before the marker, so that no part of the marker's own line
        // is left in the ICANN text.
        private_start = data.rfind('\n', private_start);
        if (private_start == std::string::npos) private_start = 0;
      }
      std::string icann_text = data.substr(0, private_start);
      if (FILE* stream = fmemopen(icann_text.data(), icann_text.size(), "r")) {
        loaded.icann = psl_load_fp(stream);
        std::fclose(stream);
      }
    }
    // One missing view is enough to replace both, so the two filters answer from the same source.
    if (!loaded.all || !loaded.icann) {
      LOG(WARNING) << "public suffix list " << kPublicSuffixListPath
                   << " not readable; using the built-in list, which cannot "
                      "leave out private registries";
      loaded.all = psl_builtin();
      loaded.icann = psl_builtin();
    }
    return loaded;
  }();
  return lists;
}

// The registry length of a canonical, non-IP host.
size_t ComputeRegistryLengthOfDomain(std::string_view host,
                                     UnknownRegistryFilter unknown_filter,
                                     PrivateRegistryFilter private_filter) {
  // Leading dots are not part of any label.
  const size_t first = host.find_first_not_of('.');
  if (first == std::string_view::npos) return 0;
  host.remove_prefix(first);
  size_t trailing_dot = 0;
  if (host.back() == '.') {
    // Exactly one trailing dot is taken off for the lookup and counted again at the end:
    // "example.com." gives 3 + 1 = 4.
    if (host.size() >= 2 && host[host.size() - 2] == '.') return 0;
    host.remove_suffix(1);
    trailing_dot = 1;
  }

  const SuffixLists& lists = GetSuffixLists();
  const psl_ctx_t* list =
      private_filter == INCLUDE_PRIVATE_REGISTRIES ? lists.all : lists.icann;
  // psl_builtin() returns null when libpsl was built without a list.
  if (!list) return 0;
  const std::string domain(host);
  const char* suffix = psl_unregistrable_domain(list, domain.c_str());
  const size_t last_dot = domain.rfind('.');
  const char* last_label =
      domain.c_str() + (last_dot == std::string::npos ? 0 : last_dot + 1);
  size_t registry_length = suffix ? std::strlen(suffix) : 0;
  // libpsl returns a pointer into domain, so comparing addresses tells whether the suffix is just
  // the last label. Such a label may come from a real rule, as com does, or only from the default
  // rule "*", which covers any label; asking again without the star rule separates them. For
  // "foo.unknowntld" that second question fails, and the label counts as unknown.
  const bool unknown =
      !suffix || (suffix == last_label &&
                  !psl_is_public_suffix2(list, last_label,
                                         PSL_TYPE_ANY | PSL_TYPE_NO_STAR_RULE));
  if (unknown) {
    if (unknown_filter == EXCLUDE_UNKNOWN_REGISTRIES) return 0;
    registry_length = std::strlen(last_label);
  }
  // A registry as long as the host leaves no label before it: "co.uk" has 5 of 5 bytes and gives
  // 0.
  if (registry_length == 0 || registry_length >= domain.size()) return 0;
  return registry_length + trailing_dot;
}

// Every request asks about the same few hosts (the page's and its third
// parties') again and again, and a list lookup costs more than the rest of
// a same-site test. The lists never change in a process, so answers are
// kept in a small per-thread table: no lock, no stale entry.
class RegistryLengthCache {
 public:
  // The whole host and the filters are compared, so two hosts sharing a slot can cost a new lookup
  // but never give a wrong length.
  std::optional<size_t> Find(std::string_view host, int filters) const {
    const Entry& entry = entries_[Slot(host, filters)];
    if (entry.filters == filters && entry.host == host) return entry.length;
    return std::nullopt;
  }
  void Store(std::string_view host, int filters, size_t length) {
    // Bounds what a thread's table can hold; longer hosts are looked up each time.
    if (host.size() > kMaxCachedHostLength) return;
    Entry& entry = entries_[Slot(host, filters)];
    entry.host.assign(host);
    entry.filters = filters;
    entry.length = length;
  }

 private:
  static constexpr size_t kSlots = 256;
  static constexpr size_t kMaxCachedHostLength = 253;
  struct Entry {
    std::string host;
    // Matches no real filter value (0 to 3), so an unused entry is never taken for an answer.
    int filters = -1;
    size_t length = 0;
  };
  // The filters change only the low two bits of the hash, so the four filter combinations of one
  // host use four different slots and do not push each other out.
  static size_t Slot(std::string_view host, int filters) {
    return (std::hash<std::string_view>()(host) ^ static_cast<size_t>(filters)) % kSlots;
  }
  std::array<Entry, kSlots> entries_;
};

size_t RegistryLengthOfDomain(std::string_view host,
                              UnknownRegistryFilter unknown_filter,
                              PrivateRegistryFilter private_filter) {
  if (host.empty()) return std::string::npos;
  thread_local RegistryLengthCache cache;
  // Gives 0 to 3; unknown registries included and private ones excluded is 1 * 2 + 0 = 2.
  const int filters = static_cast<int>(unknown_filter) * 2 + static_cast<int>(private_filter);
  if (std::optional<size_t> cached = cache.Find(host, filters)) return *cached;
  const size_t length = ComputeRegistryLengthOfDomain(host, unknown_filter, private_filter);
  cache.Store(host, filters, length);
  return length;
}

std::string_view DomainAndRegistryOfCanonicalHost(std::string_view host,
                                                  PrivateRegistryFilter filter) {
  if (host.empty() || url::HostIsIPAddress(host)) return {};
  const size_t registry_length =
      RegistryLengthOfDomain(host, INCLUDE_UNKNOWN_REGISTRIES, filter);
  if (registry_length == 0 || registry_length == std::string::npos) return {};
  // The registry is preceded by a dot; the domain starts after the dot
  // before that.
  const size_t registry_dot = host.size() - registry_length - 1;
  const size_t domain_dot = registry_dot == 0 ? std::string_view::npos
                                              : host.rfind('.', registry_dot - 1);
  const size_t start = domain_dot == std::string_view::npos ? 0 : domain_dot + 1;
  // No bytes between the two dots means an empty label, which makes no domain.
  if (start >= registry_dot) return {};
  return host.substr(start);
}

std::string_view HostOf(const GURL& gurl) {
  return gurl.is_valid() ? gurl.host_piece() : std::string_view();
}

bool SameDomainOrCanonicalHost(std::string_view host1, std::string_view host2,
                               PrivateRegistryFilter filter) {
  if (host1.empty() || host2.empty()) return false;
  // Equal hosts match before any lookup, which lets IP addresses and registries such as "co.uk"
  // match themselves although their domain is empty.
  if (host1 == host2) return true;
  const std::string_view domain1 = DomainAndRegistryOfCanonicalHost(host1, filter);
  // Two different IP addresses both give an empty domain; without this test they would count as
  // the same site.
  return !domain1.empty() &&
         domain1 == DomainAndRegistryOfCanonicalHost(host2, filter);
}

}  // namespace

std::string GetDomainAndRegistry(const GURL& gurl, PrivateRegistryFilter filter) {
  if (!gurl.is_valid()) return std::string();
  return std::string(DomainAndRegistryOfCanonicalHost(gurl.host_piece(), filter));
}

std::string GetDomainAndRegistry(const url::Origin& origin,
                                 PrivateRegistryFilter filter) {
  return std::string(DomainAndRegistryOfCanonicalHost(origin.host(), filter));
}

std::string GetDomainAndRegistry(std::string_view host,
                                 PrivateRegistryFilter filter) {
  const std::optional<std::string> canonical = url::CanonicalizeHost(host);
  if (!canonical) return std::string();
  // The view points into canonical, so it is copied into a string before canonical goes out of
  // scope.
  return std::string(DomainAndRegistryOfCanonicalHost(*canonical, filter));
}

bool SameDomainOrHost(const GURL& gurl1, const GURL& gurl2,
                      PrivateRegistryFilter filter) {
  return SameDomainOrCanonicalHost(HostOf(gurl1), HostOf(gurl2), filter);
}

bool SameDomainOrHost(const url::Origin& origin1, const url::Origin& origin2,
                      PrivateRegistryFilter filter) {
  return SameDomainOrCanonicalHost(origin1.host(), origin2.host(), filter);
}

bool SameDomainOrHost(const url::Origin& origin1,
                      const std::optional<url::Origin>& origin2,
                      PrivateRegistryFilter filter) {
  return origin2.has_value() && SameDomainOrHost(origin1, *origin2, filter);
}

bool SameDomainOrHost(const GURL& gurl, const url::Origin& origin,
                      PrivateRegistryFilter filter) {
  return SameDomainOrCanonicalHost(HostOf(gurl), origin.host(), filter);
}

size_t GetRegistryLength(const GURL& gurl, UnknownRegistryFilter unknown_filter,
                         PrivateRegistryFilter private_filter) {
  if (!gurl.is_valid() || gurl.host_piece().empty()) return std::string::npos;
  if (gurl.HostIsIPAddress()) return 0;
  return RegistryLengthOfDomain(gurl.host_piece(), unknown_filter, private_filter);
}

size_t GetHostRegistryLength(std::string_view host,
                             UnknownRegistryFilter unknown_filter,
                             PrivateRegistryFilter private_filter) {
  const std::optional<std::string> canonical = url::CanonicalizeHost(host);
  if (!canonical) return std::string::npos;
  return GetCanonicalHostRegistryLength(*canonical, unknown_filter, private_filter);
}

size_t GetCanonicalHostRegistryLength(std::string_view canon_host,
                                      UnknownRegistryFilter unknown_filter,
                                      PrivateRegistryFilter private_filter) {
  if (canon_host.empty()) return std::string::npos;
  if (url::HostIsIPAddress(canon_host)) return 0;
  return RegistryLengthOfDomain(canon_host, unknown_filter, private_filter);
}

bool HostHasRegistryControlledDomain(std::string_view host,
                                     UnknownRegistryFilter unknown_filter,
                                     PrivateRegistryFilter private_filter) {
  const size_t length = GetHostRegistryLength(host, unknown_filter, private_filter);
  // npos is a large non-zero value, so testing for 0 alone would report a registry for a host that
  // does not canonicalise.
  return length != 0 && length != std::string::npos;
}

}  // namespace net::registry_controlled_domains
