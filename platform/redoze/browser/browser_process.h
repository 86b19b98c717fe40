// The browser process's holder of browser-wide state: local state, the
// profile manager, the application locale. Exactly one exists while the
// browser runs; code reaches it through g_browser_process.
//
// Lives on the UI thread.
#ifndef REDOZE_BROWSER_BROWSER_PROCESS_H_
#define REDOZE_BROWSER_BROWSER_PROCESS_H_

#include <memory>
#include <string>

#include "base/memory/scoped_refptr.h"

class PrefService;
class ProfileManager;
class StubResolverConfigReader;
class UpgradeDetector;

namespace network {
class SharedURLLoaderFactory;
}

namespace network_time {
class NetworkTimeTracker;
}

class BrowserProcess {
 public:
  BrowserProcess();
  BrowserProcess(const BrowserProcess&) = delete;
  BrowserProcess& operator=(const BrowserProcess&) = delete;
  virtual ~BrowserProcess();

  virtual PrefService* local_state() = 0;
  virtual ProfileManager* profile_manager() = 0;
  virtual const std::string& GetApplicationLocale() = 0;
  virtual void SetApplicationLocale(const std::string& locale) = 0;
  // The browser-wide estimate of the network's time, made on first use.
  virtual network_time::NetworkTimeTracker* network_time_tracker() = 0;
  // The system network context's loader factory (not bound to a profile),
  // made on first use.
  virtual scoped_refptr<network::SharedURLLoaderFactory>
  system_shared_url_loader_factory() = 0;
  // True once the browser has begun tearing down.
  virtual bool IsShuttingDown() = 0;
  // The secure-DNS settings the network service resolves with; null where
  // the process keeps none.
  virtual StubResolverConfigReader* stub_resolver_config_reader() { return nullptr; }
  // The account of the browser's own updates, made on first use.
  UpgradeDetector* upgrade_detector();

 private:
  std::unique_ptr<UpgradeDetector> upgrade_detector_;
};

// The process's browser process, or null outside a running browser.
extern BrowserProcess* g_browser_process;

#endif  // REDOZE_BROWSER_BROWSER_PROCESS_H_
