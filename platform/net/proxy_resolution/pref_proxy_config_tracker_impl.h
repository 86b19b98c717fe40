// The proxy configuration a profile (or local state) asks for: the
// "proxy-server" / "no-proxy-server" switches, else the "proxy" preference
// (a dictionary with "mode" and, for fixed servers, "server"). The tracking
// service it makes reports that configuration where it is set and the
// wrapped (system) service's otherwise, and tells its observers of changes
// from either side.
//
// Lives on the UI thread.
#ifndef NET_PROXY_RESOLUTION_PREF_PROXY_CONFIG_TRACKER_IMPL_H_
#define NET_PROXY_RESOLUTION_PREF_PROXY_CONFIG_TRACKER_IMPL_H_

#include <memory>

#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "components/prefs/pref_change_registrar.h"
#include "net/proxy_resolution/proxy_config_service.h"

class PrefRegistrySimple;
class PrefService;

namespace base {
class SequencedTaskRunner;
}

namespace proxy_config {
namespace prefs {
inline constexpr char kProxy[] = "proxy";
}  // namespace prefs
}  // namespace proxy_config

namespace switches {
inline constexpr char kProxyServer[] = "proxy-server";
inline constexpr char kNoProxyServer[] = "no-proxy-server";
}  // namespace switches

class PrefProxyConfigTrackerImpl {
 public:
  // `io_task_runner` may be null: the tracking service then lives on this
  // sequence too.
  PrefProxyConfigTrackerImpl(PrefService* pref_service,
                             scoped_refptr<base::SequencedTaskRunner> io_task_runner);
  PrefProxyConfigTrackerImpl(const PrefProxyConfigTrackerImpl&) = delete;
  PrefProxyConfigTrackerImpl& operator=(const PrefProxyConfigTrackerImpl&) = delete;
  ~PrefProxyConfigTrackerImpl();

  static void RegisterPrefs(PrefRegistrySimple* registry);

  // What the command line and `pref_service` ask for. CONFIG_UNSET when
  // neither does (or the mode is "system" or unknown).
  static net::ProxyConfigService::ConfigAvailability ReadPrefConfig(
      const PrefService* pref_service, net::ProxyConfigWithAnnotation* config);

  // Wraps `base_service`; one tracking service per tracker.
  std::unique_ptr<net::ProxyConfigService> CreateTrackingProxyConfigService(
      std::unique_ptr<net::ProxyConfigService> base_service);

  // Stops following the preferences (before they go away).
  void DetachFromPrefService();

  class TrackingService;

 private:
  void OnProxyPrefChanged();

  PrefService* pref_service_;
  PrefChangeRegistrar registrar_;
  net::ProxyConfigWithAnnotation pref_config_;
  net::ProxyConfigService::ConfigAvailability pref_availability_;
  base::WeakPtr<TrackingService> tracking_service_;
};

#endif  // NET_PROXY_RESOLUTION_PREF_PROXY_CONFIG_TRACKER_IMPL_H_
