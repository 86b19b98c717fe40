// The browser's component update service: components register here and are
// kept current by periodic and on-demand checks through the update client.
#ifndef COMPONENTS_COMPONENT_UPDATER_COMPONENT_UPDATER_SERVICE_H_
#define COMPONENTS_COMPONENT_UPDATER_COMPONENT_UPDATER_SERVICE_H_

#include <memory>
#include <string>
#include <vector>

#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "components/update_client/update_client.h"

namespace update_client {
class Configurator;
}

namespace component_updater {

class OnDemandUpdater {
 public:
  enum class Priority { BACKGROUND = 0, FOREGROUND = 1 };

  virtual ~OnDemandUpdater() = default;

  // Updates all `ids` in one go. When one of them is not registered nothing
  // is updated and `callback` gets INVALID_ARGUMENT on a later turn.
  virtual void OnDemandUpdate(const std::vector<std::string>& ids, Priority priority,
                              update_client::Callback callback) = 0;
  // Updates `id` now; an id that is not registered gets INVALID_ARGUMENT.
  virtual void OnDemandUpdate(const std::string& id, Priority priority,
                              update_client::Callback callback) = 0;
};

class ComponentUpdateService {
 public:
  using Observer = update_client::UpdateClient::Observer;

  virtual ~ComponentUpdateService() = default;

  virtual void AddObserver(Observer* observer) = 0;
  virtual void RemoveObserver(Observer* observer) = 0;

  // False when the component is invalid or already registered.
  virtual bool RegisterComponent(const update_client::CrxComponent& component) = 0;
  // False when `id` is not registered.
  virtual bool UnregisterComponent(const std::string& id) = 0;
  virtual std::vector<std::string> GetComponentIDs() const = 0;
  virtual bool GetComponentDetails(const std::string& id,
                                   update_client::CrxUpdateItem* item) const = 0;
  virtual OnDemandUpdater& GetOnDemandUpdater() = 0;

  // Registration finishes on a later turn; it holds the service only weakly
  // so that a service destroyed in between is not touched.
  base::WeakPtr<ComponentUpdateService> AsWeakPtr() { return weak_factory_.GetWeakPtr(); }

 private:
  base::WeakPtrFactory<ComponentUpdateService> weak_factory_{this};
};

// Checks InitialDelay() after construction, then every NextCheckDelay().
std::unique_ptr<ComponentUpdateService> ComponentUpdateServiceFactory(
    scoped_refptr<update_client::Configurator> config,
    scoped_refptr<update_client::UpdateClient> update_client);

}  // namespace component_updater

#endif  // COMPONENTS_COMPONENT_UPDATER_COMPONENT_UPDATER_SERVICE_H_
