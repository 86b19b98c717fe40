// The factory of the unblocking proxy's service: "TalvexUnblockerService",
// made with each of the user's own profiles (none for guest and system
// profiles; private windows share their regular profile's), after the
// "TalvexUnblockerAuthService" it depends on. Lives on the UI thread.
#ifndef BROWSER_KEYED_SERVICES_TALVEX_UNBLOCKER_SERVICE_FACTORY_H_
#define BROWSER_KEYED_SERVICES_TALVEX_UNBLOCKER_SERVICE_FACTORY_H_

#include "browser/keyed_services/product_service_factory.h"
#include "components/talvex_unblocker/talvex_unblocker_service.h"

class Profile;

namespace zelko {

// The description start-up builds the factory from.
const ProductServiceSpec& TalvexUnblockerServiceSpec();

class TalvexUnblockerServiceFactory {
 public:
  // The factory, made (and registered) on the first call.
  static ProductServiceFactory* GetInstance();
  // The profile's service; null for profiles that get none.
  static talvex_unblocker::TalvexUnblockerService* GetForProfile(Profile* profile);
};

}  // namespace zelko

#endif  // BROWSER_KEYED_SERVICES_TALVEX_UNBLOCKER_SERVICE_FACTORY_H_
