/*
 * Works out a proxy configuration from command-line switches or the proxy preference and lays it
 * over another ProxyConfigService. The tracker reads the setting when built and again on a
 * preference change, keeps a copy, and pushes it through a weak pointer to the TrackingService it
 * created. That service holds its own copy, answers from it while it is CONFIG_VALID and otherwise
 * asks the service it wraps. Changes from either side go through NotifyEffectiveConfig, which
 * sends observers the result of that same lookup.
 */
#include "net/proxy_resolution/pref_proxy_config_tracker_impl.h"

#include <string>
#include <utility>

#include "base/command_line.h"
#include "base/functional/bind.h"
#include "base/values.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "net/traffic_annotation/network_traffic_annotation.h"

namespace {

constexpr net::NetworkTrafficAnnotationTag kSettingsAnnotation =
    net::DefineNetworkTrafficAnnotation("proxy_config_settings", R"(
      semantics { sender: "Proxy settings"
        description: "Requests sent through the proxy the user or the command line set." }
      policy { setting: "The proxy preference and the proxy switches." })");

net::ProxyConfigWithAnnotation Annotated(const net::ProxyConfig& config) {
  return net::ProxyConfigWithAnnotation(config, kSettingsAnnotation);
}

}  // namespace

// The preferred configuration where set, else the wrapped service's.
class PrefProxyConfigTrackerImpl::TrackingService : public net::ProxyConfigService,
                                                    public net::ProxyConfigService::Observer {
 public:
  using ServiceObserver = net::ProxyConfigService::Observer;

  TrackingService(std::unique_ptr<net::ProxyConfigService> base_service,
                  const net::ProxyConfigWithAnnotation& pref_config,
                  ConfigAvailability pref_availability)
      : base_service_(std::move(base_service)),
        pref_config_(pref_config),
        pref_availability_(pref_availability) {
    base_service_->AddObserver(this);
  }
  // Members are destroyed after this body runs, so the base service is still alive to take the
  // removal.
  ~TrackingService() override { base_service_->RemoveObserver(this); }

  void UpdatePrefConfig(const net::ProxyConfigWithAnnotation& config,
                        ConfigAvailability availability) {
    // Both fields change before the notification, because NotifyEffectiveConfig reads them back
    // through GetLatestProxyConfig.
    pref_config_ = config;
    pref_availability_ = availability;
    NotifyEffectiveConfig();
  }

  base::WeakPtr<TrackingService> AsWeakPtr() { return weak_factory_.GetWeakPtr(); }

  // net::ProxyConfigService:
  void AddObserver(ServiceObserver* observer) override { observers_.AddObserver(observer); }
  void RemoveObserver(ServiceObserver* observer) override {
    observers_.RemoveObserver(observer);
  }
  ConfigAvailability GetLatestProxyConfig(net::ProxyConfigWithAnnotation* config) override {
    if (pref_availability_ == CONFIG_VALID) {
      *config = pref_config_;
      return CONFIG_VALID;
    }
    return base_service_->GetLatestProxyConfig(config);
  }

  // net::ProxyConfigService::Observer:
  void OnProxyConfigChanged(const net::ProxyConfigWithAnnotation&,
                            ConfigAvailability) override {
    // A set preference hides the system's changes.
    if (pref_availability_ != CONFIG_VALID) {
      // The arguments are ignored and the base service is asked again, so observers get the same
      // answer as a direct caller.
      NotifyEffectiveConfig();
    }
  }

 private:
  void NotifyEffectiveConfig() {
    net::ProxyConfigWithAnnotation config;
    ConfigAvailability availability = GetLatestProxyConfig(&config);
    for (ServiceObserver& observer : observers_) {
      observer.OnProxyConfigChanged(config, availability);
    }
  }

  std::unique_ptr<net::ProxyConfigService> base_service_;
  net::ProxyConfigWithAnnotation pref_config_;
  ConfigAvailability pref_availability_;
  base::ObserverList<ServiceObserver>::Unchecked observers_;
  // Declared last so that it is destroyed first, which invalidates the tracker's weak pointer
  // before the other members go.
  base::WeakPtrFactory<TrackingService> weak_factory_{this};
};

PrefProxyConfigTrackerImpl::PrefProxyConfigTrackerImpl(
    PrefService* pref_service, scoped_refptr<base::SequencedTaskRunner> /*io_task_runner*/)
    : pref_service_(pref_service) {
  pref_availability_ = ReadPrefConfig(pref_service_, &pref_config_);
  if (pref_service_ && pref_service_->FindPreference(proxy_config::prefs::kProxy)) {
    registrar_.Init(pref_service_);
    // The callback can hold a bare this because registrar_ is a member and drops its subscription
    // when the tracker is destroyed.
    registrar_.Add(proxy_config::prefs::kProxy,
                   base::BindRepeating(&PrefProxyConfigTrackerImpl::OnProxyPrefChanged,
                                       base::Unretained(this)));
  }
}

PrefProxyConfigTrackerImpl::~PrefProxyConfigTrackerImpl() = default;

// static
void PrefProxyConfigTrackerImpl::RegisterPrefs(PrefRegistrySimple* registry) {
  registry->RegisterDictionaryPref(proxy_config::prefs::kProxy);
}

// static
net::ProxyConfigService::ConfigAvailability PrefProxyConfigTrackerImpl::ReadPrefConfig(
    const PrefService* pref_service, net::ProxyConfigWithAnnotation* config) {
  using Service = net::ProxyConfigService;
  // ForCurrentProcess needs an initialized command line; without one, the preference alone
  // decides.
  if (base::CommandLine::InitializedForCurrentProcess()) {
    const base::CommandLine& command_line = *base::CommandLine::ForCurrentProcess();
    // Checked before the server switch, so it wins when both are given.
    if (command_line.HasSwitch(switches::kNoProxyServer)) {
      *config = Annotated(net::ProxyConfig::CreateDirect());
      return Service::CONFIG_VALID;
    }
    std::string servers = command_line.GetSwitchValueASCII(switches::kProxyServer);
    // A missing switch and one without a value both give an empty string and fall through to the
    // preference.
    if (!servers.empty()) {
      net::ProxyConfig fixed;
      fixed.proxy_rules().ParseFromString(servers);
      *config = Annotated(fixed);
      return Service::CONFIG_VALID;
    }
  }
  if (!pref_service || !pref_service->FindPreference(proxy_config::prefs::kProxy)) {
    return Service::CONFIG_UNSET;
  }
  const base::Value::Dict& dict = pref_service->GetDict(proxy_config::prefs::kProxy);
  // FindString gives null when the key is missing or does not hold a string. The CONFIG_UNSET
  // returns leave *config untouched.
  const std::string* mode = dict.FindString("mode");
  if (!mode) {
    return Service::CONFIG_UNSET;
  }
  if (*mode == "direct") {
    *config = Annotated(net::ProxyConfig::CreateDirect());
    return Service::CONFIG_VALID;
  }
  if (*mode == "auto_detect") {
    *config = Annotated(net::ProxyConfig::CreateAutoDetect());
    return Service::CONFIG_VALID;
  }
  if (*mode == "pac_script") {
    const std::string* pac_url = dict.FindString("pac_url");
    // A missing pac_url becomes an empty GURL, which is not valid, so it takes the same exit as a
    // malformed one.
    GURL url(pac_url ? *pac_url : std::string());
    if (!url.is_valid()) {
      return Service::CONFIG_UNSET;
    }
    *config = Annotated(net::ProxyConfig::CreateFromCustomPacURL(url));
    return Service::CONFIG_VALID;
  }
  if (*mode == "fixed_servers") {
    const std::string* server = dict.FindString("server");
    // Empty rules would count as direct, so a missing server yields to the base service instead of
    // turning the proxy off.
    if (!server || server->empty()) {
      return Service::CONFIG_UNSET;
    }
    net::ProxyConfig fixed;
    fixed.proxy_rules().ParseFromString(*server);
    *config = Annotated(fixed);
    return Service::CONFIG_VALID;
  }
  // "system" and anything unknown: the system's settings decide.
  return Service::CONFIG_UNSET;
}

std::unique_ptr<net::ProxyConfigService>
PrefProxyConfigTrackerImpl::CreateTrackingProxyConfigService(
    std::unique_ptr<net::ProxyConfigService> base_service) {
  // The new service starts from the tracker's current copy; later changes reach it through
  // tracking_service_, which a second call would point at the newer service.
  auto service =
      std::make_unique<TrackingService>(std::move(base_service), pref_config_, pref_availability_);
  tracking_service_ = service->AsWeakPtr();
  return service;
}

void PrefProxyConfigTrackerImpl::DetachFromPrefService() {
  registrar_.RemoveAll();
  pref_service_ = nullptr;
}

void PrefProxyConfigTrackerImpl::OnProxyPrefChanged() {
  if (!pref_service_) {
    return;
  }
  // A fresh object matters because an unset result writes nothing: going from fixed_servers to
  // system leaves a default configuration here, not the old server.
  net::ProxyConfigWithAnnotation config;
  net::ProxyConfigService::ConfigAvailability availability =
      ReadPrefConfig(pref_service_, &config);
  pref_config_ = config;
  pref_availability_ = availability;
  // The owner of the service may already have destroyed it, in which case the weak pointer tests
  // false.
  if (tracking_service_) {
    tracking_service_->UpdatePrefConfig(pref_config_, pref_availability_);
  }
}
