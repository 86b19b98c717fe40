/*
 * Forwards what product components ask for to the platform's component update service.
 * Registration goes through RegisterComponent(), which wraps the key in an installer policy;
 * unregistering and observers go straight to the service. On-demand updates take another path,
 * through the process-wide updater.
 */
#include "components/zelko_component_updater/zelko_component_updater_delegate.h"

#include "base/logging.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/thread_pool.h"
#include "components/component_updater/component_updater_service.h"
#include "components/zelko_component_updater/zelko_component_installer.h"
#include "components/zelko_component_updater/zelko_on_demand_updater.h"

namespace zelko_component_updater {

// The runner may do blocking file work and runs its tasks one after another in posting order.
// Tasks that have not started at shutdown are skipped, so work that must reach the disk does not
// belong on it.
ZelkoComponentUpdaterDelegate::ZelkoComponentUpdaterDelegate(
    component_updater::ComponentUpdateService* updater, PrefService* local_state,
    const std::string& locale)
    : component_updater_(updater),
      local_state_(local_state),
      locale_(locale),
      task_runner_(base::ThreadPool::CreateSequencedTaskRunner(
          {base::MayBlock(), base::TaskShutdownBehavior::SKIP_ON_SHUTDOWN})) {
  CHECK(component_updater_);
  CHECK(local_state_);
}

ZelkoComponentUpdaterDelegate::~ZelkoComponentUpdaterDelegate() = default;

void ZelkoComponentUpdaterDelegate::Register(const std::string& component_name,
                                             const std::string& component_base64_public_key,
                                             base::OnceClosure registered_callback,
                                             ZelkoComponent::ReadyCallback ready_callback) {
  RegisterComponent(component_updater_, component_name, component_base64_public_key,
                    std::move(registered_callback), std::move(ready_callback));
}

bool ZelkoComponentUpdaterDelegate::Unregister(const std::string& component_id) {
  return component_updater_->UnregisterComponent(component_id);
}

// Does not use `component_updater_`: the global on-demand updater has to be set before a
// registration finishes, and has to belong to the same service for the id to be known there.
void ZelkoComponentUpdaterDelegate::OnDemandUpdate(const std::string& component_id) {
  GlobalOnDemandUpdate(component_id);
}

void ZelkoComponentUpdaterDelegate::AddObserver(ZelkoComponent::ComponentObserver* observer) {
  component_updater_->AddObserver(observer);
}

void ZelkoComponentUpdaterDelegate::RemoveObserver(ZelkoComponent::ComponentObserver* observer) {
  component_updater_->RemoveObserver(observer);
}

// Hands out the same runner on each call, so a slow task of one component delays those of the
// others.
scoped_refptr<base::SequencedTaskRunner> ZelkoComponentUpdaterDelegate::GetTaskRunner() {
  return task_runner_;
}

const std::string& ZelkoComponentUpdaterDelegate::locale() const {
  return locale_;
}

PrefService* ZelkoComponentUpdaterDelegate::local_state() {
  return local_state_;
}

}  // namespace zelko_component_updater
