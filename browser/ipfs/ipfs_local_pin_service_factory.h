// Each IPFS profile's local pin service, over its IPFS service; none where
// the profile has no IPFS.
#ifndef BROWSER_IPFS_IPFS_LOCAL_PIN_SERVICE_FACTORY_H_
#define BROWSER_IPFS_IPFS_LOCAL_PIN_SERVICE_FACTORY_H_

#include <memory>

class KeyedService;

namespace content {
class BrowserContext;
}

namespace ipfs {

class IpfsLocalPinService;

class IpfsLocalPinServiceFactory {
 public:
  // The context's service, made on first use; null without IPFS.
  static IpfsLocalPinService* GetForContext(content::BrowserContext* context);
  // The factory list's build hook.
  static std::unique_ptr<KeyedService> BuildServiceInstance(content::BrowserContext* context);
};

}  // namespace ipfs

#endif  // BROWSER_IPFS_IPFS_LOCAL_PIN_SERVICE_FACTORY_H_
