// Whether IPFS is available for a browser context, and the context's IPFS
// service (none means IPFS is off for it).
#ifndef BROWSER_IPFS_IPFS_SERVICE_FACTORY_H_
#define BROWSER_IPFS_IPFS_SERVICE_FACTORY_H_

#include <memory>

class KeyedService;

namespace content {
class BrowserContext;
}

namespace user_prefs {
class PrefRegistrySyncable;
}

namespace ipfs {

class IpfsService;
class ZelkoIpfsClientUpdater;

inline constexpr char kIpfsServiceName[] = "IpfsService";

// The browser's channel number (stable 4, beta 3, dev 2, nightly 1,
// unknown 0), which decides the local node's ports.
int GetIpfsChannel();

// Not a Tor window, a regular profile, not switched off by policy, and the
// feature on.
bool IsIpfsEnabled(content::BrowserContext* context);

class IpfsServiceFactory {
 public:
  // The context's service, made on first use; null when IPFS is off for it.
  static IpfsService* GetForContext(content::BrowserContext* context);

  // The factory list's build and preference hooks. `client_updater` is the
  // browser's node program component (null: none); it must outlive the
  // service.
  static std::unique_ptr<KeyedService> BuildServiceInstance(
      content::BrowserContext* context, ZelkoIpfsClientUpdater* client_updater);
  static void RegisterProfilePrefs(user_prefs::PrefRegistrySyncable* registry);
};

}  // namespace ipfs

#endif  // BROWSER_IPFS_IPFS_SERVICE_FACTORY_H_
