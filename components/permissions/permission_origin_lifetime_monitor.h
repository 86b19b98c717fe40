// Tells the lifetime manager when the last page of a registrable domain is
// gone, for the domains it asked about: the end of an "until the site is
// closed" decision.
#ifndef COMPONENTS_PERMISSIONS_PERMISSION_ORIGIN_LIFETIME_MONITOR_H_
#define COMPONENTS_PERMISSIONS_PERMISSION_ORIGIN_LIFETIME_MONITOR_H_

#include <string>

#include "base/functional/callback.h"
#include "url/gurl.h"

namespace permissions {

class PermissionOriginLifetimeMonitor {
 public:
  virtual ~PermissionOriginLifetimeMonitor() = default;

  // Replaces the callback that hears each domain whose pages are gone.
  virtual void SetOnPermissionOriginDestroyedCallback(
      base::RepeatingCallback<void(const std::string&)> callback) = 0;
  // Starts watching the domain of `requesting_origin` and returns it (empty
  // when the origin has none to watch).
  virtual std::string SubscribeToPermissionOriginDestruction(const GURL& requesting_origin) = 0;
};

}  // namespace permissions

#endif  // COMPONENTS_PERMISSIONS_PERMISSION_ORIGIN_LIFETIME_MONITOR_H_
