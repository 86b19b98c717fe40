// The origin lifetime monitor over the profile's ephemeral-storage service,
// which already tracks when a registrable domain's last page is gone (it
// cleans up the domain's ephemeral storage then). A domain is reported once
// per subscription; a wallet account origin is watched under the domain of
// the site that asked.
//
// Owned by the lifetime manager; UI thread.
#ifndef COMPONENTS_PERMISSIONS_PERMISSION_ORIGIN_LIFETIME_MONITOR_IMPL_H_
#define COMPONENTS_PERMISSIONS_PERMISSION_ORIGIN_LIFETIME_MONITOR_IMPL_H_

#include <set>
#include <string>

#include "base/memory/raw_ptr.h"
#include "base/sequence_checker.h"
#include "components/ephemeral_storage/ephemeral_storage_service.h"
#include "components/permissions/permission_origin_lifetime_monitor.h"

namespace content {
class BrowserContext;
}

namespace permissions {

class PermissionOriginLifetimeMonitorImpl
    : public PermissionOriginLifetimeMonitor,
      public ephemeral_storage::EphemeralStorageServiceObserver {
 public:
  // `service_getter` gives the context's ephemeral-storage service (made on
  // first use); it is asked at the first subscription.
  using ServiceGetter =
      base::RepeatingCallback<ephemeral_storage::EphemeralStorageService*(content::BrowserContext*)>;
  PermissionOriginLifetimeMonitorImpl(content::BrowserContext* browser_context,
                                      ServiceGetter service_getter);
  PermissionOriginLifetimeMonitorImpl(const PermissionOriginLifetimeMonitorImpl&) = delete;
  PermissionOriginLifetimeMonitorImpl& operator=(const PermissionOriginLifetimeMonitorImpl&) =
      delete;
  ~PermissionOriginLifetimeMonitorImpl() override;

  // The domain an origin is watched under: the registrable domain (private
  // registries included) of the site, or the host when there is none.
  static std::string DomainOf(const GURL& requesting_origin);

  // PermissionOriginLifetimeMonitor:
  void SetOnPermissionOriginDestroyedCallback(
      base::RepeatingCallback<void(const std::string&)> callback) override;
  std::string SubscribeToPermissionOriginDestruction(const GURL& requesting_origin) override;

  // The service cleaned up `domain`'s storage: its last page is gone.
  void OnEphemeralDomainDestroyed(const std::string& domain);

  // ephemeral_storage::EphemeralStorageServiceObserver:
  void OnCleanupTLDEphemeralArea(const ephemeral_storage::TLDEphemeralAreaKey& key) override;

 private:
  raw_ptr<content::BrowserContext> browser_context_;
  ServiceGetter service_getter_;
  raw_ptr<ephemeral_storage::EphemeralStorageService> observed_ = nullptr;
  base::RepeatingCallback<void(const std::string&)> callback_;
  std::set<std::string> subscribed_domains_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace permissions

#endif  // COMPONENTS_PERMISSIONS_PERMISSION_ORIGIN_LIFETIME_MONITOR_IMPL_H_
