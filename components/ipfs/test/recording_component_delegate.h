// Stands for the component updater in tests of component consumers: records
// registrations and observers, and lets the test say when a version of the
// last registered component is ready.
#ifndef COMPONENTS_IPFS_TEST_RECORDING_COMPONENT_DELEGATE_H_
#define COMPONENTS_IPFS_TEST_RECORDING_COMPONENT_DELEGATE_H_

#include <algorithm>
#include <string>
#include <vector>

#include "base/memory/scoped_refptr.h"
#include "base/task/sequenced_task_runner.h"
#include "components/zelko_component_updater/zelko_component.h"

namespace ipfs::test {

class RecordingComponentDelegate : public zelko_component_updater::ZelkoComponent::Delegate {
 public:
  using ComponentObserver = zelko_component_updater::ZelkoComponent::ComponentObserver;

  // The key and the registered closure are dropped, and the closure never runs, so a consumer
  // under test must not wait for it. Each call adds a name but replaces the callback: after two
  // components, names has both while ready belongs to the second.
  void Register(const std::string& name, const std::string& key, base::OnceClosure registered,
                zelko_component_updater::ZelkoComponent::ReadyCallback ready) override {
    names.push_back(name);
    this->ready = std::move(ready);
  }
  // Reports success but leaves names and ready as they were.
  bool Unregister(const std::string&) override { return true; }
  void OnDemandUpdate(const std::string&) override {}
  void AddObserver(ComponentObserver* observer) override { observers.push_back(observer); }
  // Takes out every entry of the observer, so one added twice is gone after one call; an unknown
  // one changes nothing.
  void RemoveObserver(ComponentObserver* observer) override {
    observers.erase(std::remove(observers.begin(), observers.end(), observer), observers.end());
  }
  // Work runs on the caller's own sequence, so the test needs a task environment.
  scoped_refptr<base::SequencedTaskRunner> GetTaskRunner() override {
    return base::SequencedTaskRunner::GetCurrentDefault();
  }
  const std::string& locale() const override { return locale_; }
  PrefService* local_state() override { return nullptr; }

  std::vector<std::string> names;
  zelko_component_updater::ZelkoComponent::ReadyCallback ready;
  std::vector<ComponentObserver*> observers;

 private:
  std::string locale_ = "en-US";
};

}  // namespace ipfs::test

#endif  // COMPONENTS_IPFS_TEST_RECORDING_COMPONENT_DELEGATE_H_
