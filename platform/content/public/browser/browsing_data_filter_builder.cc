/*
 * Collects origins and registrable domains, then answers whether a URL or a bare host falls inside
 * the removal. Domain entries are canonicalised as they are added and lookups canonicalise their
 * input too, so plain set comparison is enough. Both match methods first work out a single fact,
 * whether the site is listed, and only then apply the mode, so the two modes give opposite answers
 * for the same entries.
 */
#include "content/public/browser/browsing_data_filter_builder.h"

#include <algorithm>
#include <optional>

#include "net/base/registry_controlled_domains/registry_controlled_domain.h"
#include "url/url_util.h"

namespace content {
namespace {

// The key a domain entry is compared with: the registrable domain of the
// host, or the host itself when it has none.
std::string DomainKey(std::string_view canonical_host) {
  std::string domain = net::registry_controlled_domains::GetDomainAndRegistry(
      canonical_host, net::registry_controlled_domains::INCLUDE_PRIVATE_REGISTRIES);
  return domain.empty() ? std::string(canonical_host) : domain;
}

}  // namespace

// static
std::unique_ptr<BrowsingDataFilterBuilder> BrowsingDataFilterBuilder::Create(Mode mode) {
  return std::unique_ptr<BrowsingDataFilterBuilder>(new BrowsingDataFilterBuilder(mode));
}

BrowsingDataFilterBuilder::BrowsingDataFilterBuilder(Mode mode) : mode_(mode) {}

BrowsingDataFilterBuilder::~BrowsingDataFilterBuilder() = default;

void BrowsingDataFilterBuilder::AddOrigin(const url::Origin& origin) {
  // A builder given nothing but opaque origins stays empty, so in preserve mode it still matches
  // everything.
  if (!origin.opaque()) {
    origins_.insert(origin);
  }
}

void BrowsingDataFilterBuilder::AddRegisterableDomain(std::string_view domain) {
  if (std::optional<std::string> host = url::CanonicalizeHost(domain);
      host && !host->empty()) {
    domains_.insert(*std::move(host));
  }
}

bool BrowsingDataFilterBuilder::MatchesAllOriginsAndDomains() const {
  return mode_ == Mode::kPreserve && IsEmpty();
}

bool BrowsingDataFilterBuilder::MatchesNothing() const {
  return mode_ == Mode::kDelete && IsEmpty();
}

bool BrowsingDataFilterBuilder::IsListed(std::string_view host, const url::Origin* origin) const {
  if (origin ? origins_.contains(*origin)
             : std::any_of(origins_.begin(), origins_.end(),
                           [host](const url::Origin& listed) { return listed.host() == host; })) {
    return true;
  }
  return !host.empty() && domains_.contains(DomainKey(host));
}

bool BrowsingDataFilterBuilder::MatchesURL(const GURL& url) const {
  const url::Origin origin = url::Origin::Create(url);
  // An opaque origin, such as a data: URL's, counts as unlisted, so preserve mode selects it.
  const bool listed = !origin.opaque() && IsListed(origin.host(), &origin);
  return mode_ == Mode::kDelete ? listed : !listed;
}

bool BrowsingDataFilterBuilder::MatchesHost(std::string_view host) const {
  std::optional<std::string> canonical = url::CanonicalizeHost(host);
  const bool listed = canonical && !canonical->empty() && IsListed(*canonical, nullptr);
  return mode_ == Mode::kDelete ? listed : !listed;
}

std::unique_ptr<BrowsingDataFilterBuilder> BrowsingDataFilterBuilder::Copy() const {
  std::unique_ptr<BrowsingDataFilterBuilder> copy = Create(mode_);
  copy->origins_ = origins_;
  copy->domains_ = domains_;
  return copy;
}

}  // namespace content
