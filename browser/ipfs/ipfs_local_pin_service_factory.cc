/*
 * Finds a context's local pin service by name through the shared service factory, and builds it on
 * top of the context's IPFS service.
 */
#include "browser/ipfs/ipfs_local_pin_service_factory.h"

#include "browser/ipfs/ipfs_service_factory.h"
#include "browser/keyed_services/product_service_factory.h"
#include "components/ipfs/ipfs_service.h"
#include "components/ipfs/pin/ipfs_local_pin_service.h"
#include "redoze/browser/profiles/profile.h"

namespace ipfs {

// static
IpfsLocalPinService* IpfsLocalPinServiceFactory::GetForContext(
    content::BrowserContext* context) {
  // Tested on each call, before the lookup, so a context for which IPFS has since been switched
  // off gets null even if its service was already built.
  if (!IsIpfsEnabled(context)) {
    return nullptr;
  }
  return static_cast<IpfsLocalPinService*>(
      zelko::ProductServiceFactory::GetServiceForContext(kIpfsLocalPinServiceName, context));
}

// static
std::unique_ptr<KeyedService> IpfsLocalPinServiceFactory::BuildServiceInstance(
    content::BrowserContext* context) {
  // This call may itself create the IPFS service, so that one exists before the pin service that
  // receives its pointer.
  IpfsService* ipfs_service = IpfsServiceFactory::GetForContext(context);
  if (!ipfs_service) {
    return nullptr;
  }
  return std::make_unique<IpfsLocalPinService>(Profile::FromBrowserContext(context)->GetPrefs(),
                                               ipfs_service);
}

}  // namespace ipfs
