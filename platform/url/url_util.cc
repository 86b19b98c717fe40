/*
 * Answers questions about URL schemes and hosts: whether a scheme is standard, which port it
 * defaults to, and whether a host lies under a domain or is an IP literal. Scheme lookups try the
 * six built-in names first, then a process-wide set that registration fills under one mutex. Host
 * canonicalisation and IPv4 parsing are handed to the internal host parser.
 */
#include "url/url_util.h"

#include <algorithm>
#include <mutex>
#include <set>

#include "base/strings/string_util.h"
#include "url/url_constants.h"
#include "url/url_host_parser.h"

namespace url {
namespace {

struct SchemeRegistry {
  std::mutex lock;
  // The transparent comparator lets find() take a string_view without building a std::string.
  std::set<std::string, std::less<>> added;
};

SchemeRegistry& GetSchemeRegistry() {
  // Built on first use and never destroyed, so a lookup during process exit still finds a live
  // mutex and set.
  static SchemeRegistry* const registry = new SchemeRegistry();
  return *registry;
}

bool IsSpecialScheme(std::string_view scheme) {
  return scheme == kHttpScheme || scheme == kHttpsScheme ||
         scheme == kWsScheme || scheme == kWssScheme ||
         scheme == kFtpScheme || scheme == kFileScheme;
}

char ToLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

}  // namespace

bool IsStandardScheme(std::string_view scheme) {
  if (IsSpecialScheme(scheme)) return true;
  SchemeRegistry& registry = GetSchemeRegistry();
  std::lock_guard<std::mutex> hold(registry.lock);
  return registry.added.find(scheme) != registry.added.end();
}

bool AddStandardScheme(std::string_view scheme) {
  // A name must start with a letter: "a1+" passes, "1a" does not. Upper case is refused, since
  // lookups compare exactly.
  if (scheme.empty() || !base::IsAsciiLower(scheme[0])) return false;
  for (char c : scheme) {
    const bool ok = base::IsAsciiLower(c) || base::IsAsciiDigit(c) || c == '+' || c == '-' ||
                    c == '.';
    if (!ok) return false;
  }
  SchemeRegistry& registry = GetSchemeRegistry();
  std::lock_guard<std::mutex> hold(registry.lock);
  // Registering a name twice leaves the set as it is and still returns true.
  registry.added.emplace(scheme);
  return true;
}

void ClearAddedStandardSchemesForTesting() {
  SchemeRegistry& registry = GetSchemeRegistry();
  std::lock_guard<std::mutex> hold(registry.lock);
  registry.added.clear();
}

int DefaultPortForScheme(std::string_view scheme) {
  if (scheme == kHttpScheme || scheme == kWsScheme) return 80;
  if (scheme == kHttpsScheme || scheme == kWssScheme) return 443;
  if (scheme == kFtpScheme) return 21;
  return PORT_UNSPECIFIED;
}

bool DomainIs(std::string_view canonical_host,
              std::string_view canonical_domain) {
  if (canonical_host.empty() || canonical_domain.empty()) return false;
  // A final dot on just one side is dropped, so "a.com." compares with "a.com" as "a.com". When
  // both sides have one, both keep it.
  if (canonical_host.back() == '.' && canonical_domain.back() != '.') {
    canonical_host.remove_suffix(1);
  }
  if (canonical_domain.back() == '.' && canonical_host.back() != '.') {
    canonical_domain.remove_suffix(1);
  }
  if (canonical_host.size() < canonical_domain.size()) return false;
  const std::string_view tail =
      canonical_host.substr(canonical_host.size() - canonical_domain.size());
  if (!std::equal(tail.begin(), tail.end(), canonical_domain.begin(),
                  canonical_domain.end(),
                  [](char a, char b) { return ToLower(a) == ToLower(b); })) {
    return false;
  }
  // The match must start at a label boundary (or the domain begins with a
  // dot itself).
  return canonical_host.size() == canonical_domain.size() ||
         canonical_domain.front() == '.' ||
         canonical_host[canonical_host.size() - canonical_domain.size() - 1] ==
             '.';
}

std::optional<std::string> CanonicalizeHost(std::string_view host) {
  return internal::ParseHost(host, internal::HostKind::kDomainOrIPv4);
}

bool HostIsIPAddress(std::string_view canonical_host) {
  // The brackets alone decide here; the text between them is not parsed, so the caller must pass a
  // canonical host.
  if (canonical_host.size() >= 2 && canonical_host.front() == '[' &&
      canonical_host.back() == ']') {
    return true;
  }
  if (canonical_host.empty() || !internal::EndsInANumber(canonical_host)) {
    return false;
  }
  return internal::ParseIPv4(canonical_host).has_value();
}

}  // namespace url
