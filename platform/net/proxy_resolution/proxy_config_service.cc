/*
 * Holds one configuration and its availability in memory. SetConfig replaces the pair and pushes
 * it to observers, while GetLatestProxyConfig lets callers pull it.
 */
#include "net/proxy_resolution/proxy_config_service.h"

#include "base/task/sequenced_task_runner.h"

namespace net {

// static
std::unique_ptr<ProxyConfigService> ProxyConfigService::CreateSystemProxyConfigService(
    scoped_refptr<base::SequencedTaskRunner> /*main_task_runner*/) {
  // The task runner is ignored. Availability defaults to CONFIG_VALID, so the first query already
  // yields the direct configuration.
  return std::make_unique<ProxyConfigServiceFixed>(ProxyConfigWithAnnotation::CreateDirect());
}

ProxyConfigServiceFixed::ProxyConfigServiceFixed(const ProxyConfigWithAnnotation& config,
                                                 ConfigAvailability availability)
    : config_(config), availability_(availability) {}

ProxyConfigServiceFixed::~ProxyConfigServiceFixed() = default;

void ProxyConfigServiceFixed::SetConfig(const ProxyConfigWithAnnotation& config,
                                        ConfigAvailability availability) {
  config_ = config;
  availability_ = availability;
  // Both fields are stored first, so an observer calling GetLatestProxyConfig from its callback
  // reads the new pair. Setting an equal configuration notifies again.
  for (Observer& observer : observers_) {
    observer.OnProxyConfigChanged(config_, availability_);
  }
}

void ProxyConfigServiceFixed::AddObserver(Observer* observer) {
  // The current configuration is not replayed to a new observer.
  observers_.AddObserver(observer);
}

void ProxyConfigServiceFixed::RemoveObserver(Observer* observer) {
  observers_.RemoveObserver(observer);
}

ProxyConfigService::ConfigAvailability ProxyConfigServiceFixed::GetLatestProxyConfig(
    ProxyConfigWithAnnotation* config) {
  // When pending or unset, `*config` keeps the caller's old contents.
  if (availability_ == CONFIG_VALID) {
    *config = config_;
  }
  return availability_;
}

}  // namespace net
