// The one ZelkoComponent::Delegate of the browser process, over the
// platform's component update service.
#ifndef COMPONENTS_ZELKO_COMPONENT_UPDATER_ZELKO_COMPONENT_UPDATER_DELEGATE_H_
#define COMPONENTS_ZELKO_COMPONENT_UPDATER_ZELKO_COMPONENT_UPDATER_DELEGATE_H_

#include <string>

#include "components/zelko_component_updater/zelko_component.h"

namespace component_updater {
class ComponentUpdateService;
}

namespace zelko_component_updater {

// Holds raw pointers to the service and the preferences and owns neither, so it has to be
// destroyed before both. The unit test fixture shows the order: delegate first, then service.
class ZelkoComponentUpdaterDelegate : public ZelkoComponent::Delegate {
 public:
  // `updater` and `local_state` must be set and outlive the delegate.
  ZelkoComponentUpdaterDelegate(component_updater::ComponentUpdateService* updater,
                                PrefService* local_state, const std::string& locale);
  ZelkoComponentUpdaterDelegate(const ZelkoComponentUpdaterDelegate&) = delete;
  ZelkoComponentUpdaterDelegate& operator=(const ZelkoComponentUpdaterDelegate&) = delete;
  ~ZelkoComponentUpdaterDelegate() override;

  // Returns before the registration is complete; `registered_callback` reports the end.
  void Register(const std::string& component_name, const std::string& component_base64_public_key,
                base::OnceClosure registered_callback,
                ZelkoComponent::ReadyCallback ready_callback) override;
  [[nodiscard]] bool Unregister(const std::string& component_id) override;
  // Needs the global on-demand updater to be set, in addition to the service given to the
  // constructor.
  void OnDemandUpdate(const std::string& component_id) override;
  void AddObserver(ZelkoComponent::ComponentObserver* observer) override;
  // An observer has to be removed before it is destroyed, since the service is handed a bare
  // pointer.
  void RemoveObserver(ZelkoComponent::ComponentObserver* observer) override;
  scoped_refptr<base::SequencedTaskRunner> GetTaskRunner() override;
  // The reference stays valid as long as the delegate does.
  const std::string& locale() const override;
  PrefService* local_state() override;

 private:
  component_updater::ComponentUpdateService* const component_updater_;
  PrefService* const local_state_;
  const std::string locale_;
  // Created once in the constructor and shared by the components using this delegate, which keeps
  // their tasks in one sequence.
  const scoped_refptr<base::SequencedTaskRunner> task_runner_;
};

}  // namespace zelko_component_updater

#endif  // COMPONENTS_ZELKO_COMPONENT_UPDATER_ZELKO_COMPONENT_UPDATER_DELEGATE_H_
