// The source of a proxy configuration, with observers told of each change.
// The stand-in has no operating-system proxy settings: the system service
// reports direct connections until someone sets a configuration.
//
// Lives on the sequence that made it.
#ifndef NET_PROXY_RESOLUTION_PROXY_CONFIG_SERVICE_H_
#define NET_PROXY_RESOLUTION_PROXY_CONFIG_SERVICE_H_

#include <memory>

#include "base/memory/scoped_refptr.h"
#include "base/observer_list.h"
#include "net/proxy_resolution/proxy_config.h"

namespace base {
class SequencedTaskRunner;
}

namespace net {

class ProxyConfigService {
 public:
  enum ConfigAvailability {
    CONFIG_PENDING,  // Not known yet; a notification follows.
    CONFIG_VALID,    // The configuration given is the one to use.
    CONFIG_UNSET,    // This source has no opinion.
  };

  class Observer {
   public:
    virtual void OnProxyConfigChanged(const ProxyConfigWithAnnotation& config,
                                      ConfigAvailability availability) = 0;

   protected:
    virtual ~Observer() = default;
  };

  // The system's proxy settings, for `main_task_runner`'s sequence.
  static std::unique_ptr<ProxyConfigService> CreateSystemProxyConfigService(
      scoped_refptr<base::SequencedTaskRunner> main_task_runner);

  virtual ~ProxyConfigService() = default;

  virtual void AddObserver(Observer* observer) = 0;
  virtual void RemoveObserver(Observer* observer) = 0;
  // Fills `config` when the answer is CONFIG_VALID.
  virtual ConfigAvailability GetLatestProxyConfig(ProxyConfigWithAnnotation* config) = 0;
};

// A configuration held in memory; SetConfig tells the observers.
class ProxyConfigServiceFixed : public ProxyConfigService {
 public:
  explicit ProxyConfigServiceFixed(const ProxyConfigWithAnnotation& config,
                                   ConfigAvailability availability = CONFIG_VALID);
  ProxyConfigServiceFixed(const ProxyConfigServiceFixed&) = delete;
  ProxyConfigServiceFixed& operator=(const ProxyConfigServiceFixed&) = delete;
  ~ProxyConfigServiceFixed() override;

  void SetConfig(const ProxyConfigWithAnnotation& config,
                 ConfigAvailability availability = CONFIG_VALID);

  // ProxyConfigService:
  void AddObserver(Observer* observer) override;
  void RemoveObserver(Observer* observer) override;
  ConfigAvailability GetLatestProxyConfig(ProxyConfigWithAnnotation* config) override;

 private:
  ProxyConfigWithAnnotation config_;
  ConfigAvailability availability_;
  base::ObserverList<Observer>::Unchecked observers_;
};

}  // namespace net

#endif  // NET_PROXY_RESOLUTION_PROXY_CONFIG_SERVICE_H_
