/*
 * Turns the cleanup of a domain's ephemeral storage into one call of the callback for a domain
 * that was subscribed. Subscribing reduces the origin to its domain, stores that in a set and, the
 * first time, starts observing the service. A cleanup event takes the domain out of the set and
 * runs the callback, so hearing of it again needs a new subscription.
 */
#include "components/permissions/permission_origin_lifetime_monitor_impl.h"

#include <utility>

#include "base/logging.h"
#include "components/permissions/permission_origins.h"
#include "content/public/browser/cookie_manager.h"
#include "url/origin.h"

namespace permissions {

PermissionOriginLifetimeMonitorImpl::PermissionOriginLifetimeMonitorImpl(
    content::BrowserContext* browser_context, ServiceGetter service_getter)
    : browser_context_(browser_context), service_getter_(std::move(service_getter)) {}

PermissionOriginLifetimeMonitorImpl::~PermissionOriginLifetimeMonitorImpl() {
  // Null when nothing was ever subscribed. Otherwise the service must still be alive here, and
  // would keep a dangling observer without this call.
  if (observed_) {
    observed_->RemoveObserver(this);
  }
}

// static
std::string PermissionOriginLifetimeMonitorImpl::DomainOf(const GURL& requesting_origin) {
  // 2. A wallet account origin stands for the site that asked.
  GURL url = requesting_origin;
  const url::Origin origin = url::Origin::Create(requesting_origin);
  for (RequestType type : {RequestType::kZelkoEthereum, RequestType::kZelkoSolana}) {
    if (std::optional<WalletPermissionOrigin> wallet =
            ParseWalletPermissionRequestingOrigin(type, origin, /*single=*/true)) {
      url = GURL(wallet->site_origin_serialization);
      break;
    }
  }
  // 3. The registrable domain, or the host.
  return content::GetEphemeralStorageDomain(url);
}

void PermissionOriginLifetimeMonitorImpl::SetOnPermissionOriginDestroyedCallback(
    base::RepeatingCallback<void(const std::string&)> callback) {
  callback_ = std::move(callback);
}

std::string PermissionOriginLifetimeMonitorImpl::SubscribeToPermissionOriginDestruction(
    const GURL& requesting_origin) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // 1. The service is observed from the first subscription on.
  if (!observed_) {
    observed_ = service_getter_.Run(browser_context_);
    CHECK(observed_);
    observed_->AddObserver(this);
  }
  // 2.-4.
  std::string domain = DomainOf(requesting_origin);
  if (!domain.empty()) {
    // A set, so two subscriptions to a domain before its cleanup lead to one report.
    subscribed_domains_.insert(domain);
  }
  return domain;
}

void PermissionOriginLifetimeMonitorImpl::OnEphemeralDomainDestroyed(const std::string& domain) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Reported once per subscription; unwatched domains are none of ours.
  if (subscribed_domains_.erase(domain) == 0) {
    return;
  }
  if (callback_) {
    callback_.Run(domain);
  }
}

void PermissionOriginLifetimeMonitorImpl::OnCleanupTLDEphemeralArea(
    const ephemeral_storage::TLDEphemeralAreaKey& key) {
  OnEphemeralDomainDestroyed(key.first);
}

}  // namespace permissions
