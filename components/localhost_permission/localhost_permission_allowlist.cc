#include "components/localhost_permission/localhost_permission_allowlist.h"

#include "base/strings/string_split.h"
#include "net/base/registry_controlled_domains/registry_controlled_domain.h"

namespace localhost_permission {
namespace {

std::string RegistrableDomain(const GURL& url) {
  return net::registry_controlled_domains::GetDomainAndRegistry(
      url, net::registry_controlled_domains::EXCLUDE_PRIVATE_REGISTRIES);
}

}  // namespace

std::set<std::string> ParseLocalhostPermissionAllowlist(std::string_view text) {
  std::set<std::string> allowlist;
  for (const std::string& line :
       base::SplitString(text, "\n", base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY)) {
    if (line.starts_with("#")) {
      continue;
    }
    const GURL url("https://" + line);
    if (!url.is_valid()) {
      continue;
    }
    // A host without a registrable domain would add "", which every such
    // host (every IP address, "localhost") would match.
    std::string domain = RegistrableDomain(url);
    if (!domain.empty()) {
      allowlist.insert(std::move(domain));
    }
  }
  return allowlist;
}

LocalhostPermissionAllowlist::LocalhostPermissionAllowlist(
    https_upgrade_exceptions::LocalDataUpdaterService* service)
    : LocalhostPermissionComponent(service) {
  AddObserver(this);
}

LocalhostPermissionAllowlist::~LocalhostPermissionAllowlist() {
  RemoveObserver(this);
}

void LocalhostPermissionAllowlist::OnRulesReady(const std::string& text) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The consumer hands over no empty text: a delivery without the file
  // keeps the list in force.
  allowlist_ = ParseLocalhostPermissionAllowlist(text);
}

bool LocalhostPermissionAllowlist::CanAskForPermission(const GURL& url) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const std::string domain = RegistrableDomain(url);
  return !domain.empty() && allowlist_.contains(domain);
}

}  // namespace localhost_permission
